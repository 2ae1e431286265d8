#include "editor/editor.h"

#include "editor/editor_attachment.h"
#include "editor/gutter_numbers.h"
#include "editor/java_lexer.h"
#include "editor/text_changes.h"
#include "base/text_file.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <Qsci/qscicommandset.h>

#include <QKeyEvent>
#include <QKeySequence>

#include <cstring>

namespace kelda {

namespace {

constexpr qreal kDefaultPointSize = 15.0 * 72.0 / 96.0; // 15 pixels at 96 dpi
// Our own undo action: the editor held no lines before the grouped edit.
constexpr int kNoLinesToken = 1;

// A document line break: CR LF, LF or CR.
inline bool isBreak(char c) { return c == '\n' || c == '\r'; }

// A font asked for as the editor shows text: any typewriter font stands in.
QFont typewriterFont(const QString &family)
{
    QFont f(family);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

// Every letter as wide as any other (the Cyrillic ones too, when asked), as
// the machine draws them: the font database's own flag is not to be trusted
// for that.
bool drawnMonospaced(const QFont &font, bool cyrillic)
{
    const QFontMetricsF m(font);
    const qreal width = m.horizontalAdvance(QLatin1Char('W'));
    return width > 0 && m.horizontalAdvance(QLatin1Char('i')) == width
           && (!cyrillic || m.horizontalAdvance(QString(QChar(0x0416))) == width); // Ж
}

// The family the editor's text is drawn in: Courier New where the machine
// has it or a font that stands in for it (as the machine's font
// configuration picks one for that name, then for a typewriter font of
// that name), else the first monospaced family the machine has, one with
// Cyrillic letters first: a configuration may put a proportional font in
// the place of a missing one, hint or not. The family found is named as it
// is, so that Scintilla, which takes a family's name alone, draws the same.
QString editorFamily()
{
    static const QString family = [] {
        const QString courier = QStringLiteral("Courier New");
        QList<QFont> candidates{QFont(courier), typewriterFont(courier),
                                typewriterFont(QFontDatabase::systemFont(QFontDatabase::FixedFont).family())};
        for (const QStringList &families :
             {QFontDatabase::families(QFontDatabase::Cyrillic), QFontDatabase::families()}) {
            for (const QString &f : families)
                candidates << typewriterFont(f);
        }
        for (const bool cyrillic : {true, false}) {
            for (const QFont &candidate : std::as_const(candidates)) {
                if (drawnMonospaced(candidate, cyrillic))
                    return QFontInfo(candidate).family();
            }
        }
        return courier;
    }();
    return family;
}

} // namespace

Editor::Editor(const Profile &profile, QWidget *parent)
    : QsciScintilla(parent), m_profile(profile), m_eol(profile.lineBreak())
{
    setUtf8(true);
    SendScintilla(SCI_SETEOLMODE, profile.isWin() ? SC_EOL_CRLF : SC_EOL_LF);

    setAutoIndent(true);
    setBraceMatching(SloppyBraceMatch);
    setEdgeMode(EdgeNone);
    setIndentationsUseTabs(false);
    setTabWidth(4);
    setTabIndents(true);
    setBackspaceUnindents(true);
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE);
    setFolding(NoFoldStyle);
    // The horizontal scroll bar follows the longest line seen, not a fixed width.
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);

    // Gutter: line numbers, then a thin bar marking changed and saved lines.
    setMarginType(gutter::lineNumberMargin, NumberMargin);
    setMarginLineNumbers(gutter::lineNumberMargin, true);
    setMarginMarkerMask(gutter::lineNumberMargin, 0);
    setMarginWidth(gutter::errorMargin, 0);

    m_lexer = new JavaLexer(this);
    setLexer(m_lexer);
    // The brace that matches the one at the caret stands on a background of
    // its own, and so does one that matches none.
    setMatchedBraceBackgroundColor(QColor(0xB8, 0xE6, 0xB8));
    setUnmatchedBraceBackgroundColor(QColor(0xFF, 0xC8, 0xC8));

    m_pointSize = kDefaultPointSize;
    applyFont();

    m_changes = new TextChanges(*this);
    connect(m_changes, &TextChanges::changing, this,
            [this](const TextChange &change) { notify([&](EditorAttachment &a) { a.textChanging(change); }); });
    connect(m_changes, &TextChanges::changed, this, &Editor::onTextChanged);
    connect(m_changes, &TextChanges::containerActionReplayed, this, &Editor::onContainerAction);
}

// What is attached goes with the editor's other children, as late as the
// accessible text may still be asked for; from here on it hears nothing.
Editor::~Editor()
{
    for (EditorAttachment *a : std::as_const(m_attachments))
        a->m_attached = false;
    m_attachments.clear();
}

// By index: an attachment made meanwhile hears the event too.
template <typename Event>
void Editor::notify(const Event &event)
{
    for (qsizetype i = 0; i < m_attachments.size(); ++i)
        event(*m_attachments[i]);
}

// --- raw access --------------------------------------------------------------

int Editor::docLength() const
{
    return int(SendScintilla(SCI_GETLENGTH));
}

QByteArray Editor::rawText() const
{
    const int n = docLength();
    if (n == 0)
        return QByteArray();
    const char *data = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArray(data, n);
}

void Editor::setRawText(const QByteArray &bytes)
{
    m_origin.clear(); // a text replaced as a whole is no file's until loaded or saved
    SendScintilla(SCI_CLEARALL);
    if (!bytes.isEmpty())
        SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    m_changes->flush();
}

int Editor::lineStart(int index) const
{
    return int(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(index)));
}

int Editor::lineEnd(int index) const
{
    return int(SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(index)));
}

void Editor::insertAt(int position, const QByteArray &bytes)
{
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(position), long(position));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
}

// --- line model --------------------------------------------------------------

int Editor::lineCount() const
{
    if (docLength() == 0)
        return m_noLines ? 0 : 1;
    return int(SendScintilla(SCI_GETLINECOUNT));
}

QByteArray Editor::line(int index) const
{
    if (index < 0 || index >= lineCount())
        return QByteArray();
    const int start = lineStart(index);
    const int end = lineEnd(index);
    if (end <= start)
        return QByteArray();
    QByteArray buffer(end - start + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, long(start), long(end), buffer.data());
    buffer.chop(1);
    return buffer;
}

QList<QByteArray> Editor::lines() const
{
    QList<QByteArray> result;
    const int n = docLength();
    if (n == 0) {
        if (!m_noLines)
            result.append(QByteArray());
        return result;
    }
    const char *data = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    result = splitLines(QByteArrayView(data, n));
    // In the document the text after the last break is always a line.
    if (isBreak(data[n - 1]))
        result.append(QByteArray());
    return result;
}

void Editor::replaceLine(int index, const QByteArray &text)
{
    if (index < 0)
        return;
    if (index >= lineCount()) {
        appendLine(text);
        return;
    }
    const int start = lineStart(index);
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), long(lineEnd(index)));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
    m_noLines = false;
}

void Editor::appendLine(const QByteArray &text)
{
    if (lineCount() == 0)
        insertAt(0, text);
    else
        insertAt(docLength(), m_eol + text);
    m_noLines = false;
}

void Editor::insertLine(int index, const QByteArray &text)
{
    const int count = lineCount();
    if (index >= count) {
        appendLine(text);
        return;
    }
    insertAt(lineStart(std::max(index, 0)), text + m_eol);
    m_noLines = false;
}

void Editor::clearLines()
{
    setRawText(QByteArray());
    m_noLines = true;
}

void Editor::setLines(const QList<QByteArray> &lines)
{
    QByteArray raw = joinLines(lines, m_eol);
    raw.chop(m_eol.size()); // the document keeps no break after its last line
    setRawText(raw);
    m_noLines = lines.isEmpty();
}

QByteArray Editor::wholeText() const
{
    return joinLines(lines(), m_profile.lineBreak());
}

void Editor::setWholeText(const QByteArray &text)
{
    setLines(splitLines(text));
}

void Editor::loadFromFile(const QString &path)
{
    const QByteArray bytes = readFileBytes(path); // fails before the text is touched
    notify([](EditorAttachment &a) { a.takingText(); });

    // Fast path: a file that uses the document's own line break throughout
    // goes in as it is, without its final break.
    const bool lfOnly = m_eol == "\n" && !bytes.contains('\r');
    if (lfOnly) {
        QByteArray raw = bytes;
        if (raw.endsWith('\n'))
            raw.chop(1);
        setRawText(raw);
        m_noLines = bytes.isEmpty();
    } else {
        setLines(splitLines(bytes));
    }
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    caretToStart();
    textTaken();
    m_origin = path;
    notify([](EditorAttachment &a) { a.textLoaded(); });
}

void Editor::saveToFile(const QString &path)
{
    const bool fromThatFile = !m_origin.isEmpty() && QFileInfo(m_origin) == QFileInfo(path);
    notify([&](EditorAttachment &a) { a.beforeSave(path, fromThatFile); });
    writeTextLines(path, lines(), m_profile.lineBreak());
    m_origin = path;
    SendScintilla(SCI_SETSAVEPOINT);
    flushChanges();
    notify([](EditorAttachment &a) { a.textSaved(); });
}

// The caret at the start and the view at the top, without laying out the
// first line: laid out before it is coloured, a line of megabytes in one
// style takes seconds to measure, and it is measured again once coloured.
void Editor::caretToStart()
{
    SendScintilla(SCI_SETEMPTYSELECTION, 0UL);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, 0UL);
    SendScintilla(SCI_SETXOFFSET, 0UL);
    // Up and Down keep to the column chosen last, measured here on an
    // ordinary first line; a first line of megabytes is not measured for it.
    constexpr int kMeasuredLineLength = 10000;
    if (lineEnd(0) < kMeasuredLineLength)
        SendScintilla(SCI_CHOOSECARETX);
}

int Editor::caretLine() const
{
    const int pos = int(SendScintilla(SCI_GETCURRENTPOS));
    return int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos))) + 1;
}

Editor::CaretPlace Editor::caretPlace() const
{
    CaretPlace c;
    const int pos = int(SendScintilla(SCI_GETCURRENTPOS));
    c.line = int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    c.column = pos - lineStart(c.line);
    const int main = int(SendScintilla(SCI_GETMAINSELECTION));
    c.virtualSpace = int(SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, static_cast<unsigned long>(main)));
    return c;
}

QRect Editor::cellRect(int line, int column) const
{
    const long pos = long(lineStart(line) + column);
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, pos));
    const int top = int(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, pos));
    const int height = int(SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    return QRect(x, top, 1, height);
}

void Editor::replaceInLine(int line, int start, int end, const QByteArray &text)
{
    const int lineStartPos = lineStart(line);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(lineStartPos + start), long(lineStartPos + end));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(lineStartPos + start + int(text.size())));
    SendScintilla(SCI_CHOOSECARETX);
}

void Editor::showReadOnly(const QList<QByteArray> &lines)
{
    setReadOnly(false);
    notify([](EditorAttachment &a) { a.takingText(); });
    setLines(lines);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    textTaken();
    caretToStart();
    setReadOnly(true);
}

void Editor::startEmpty()
{
    notify([](EditorAttachment &a) { a.takingText(); });
    clearLines();
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    caretToStart();
    textTaken();
}

Editor::EditGroup::EditGroup(Editor &editor) : m_editor(editor)
{
    const int pos = int(editor.SendScintilla(SCI_GETCURRENTPOS));
    m_line = int(editor.SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    m_column = pos - editor.lineStart(m_line);
    m_virtualSpace = int(editor.SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL));
    m_firstVisible = int(editor.SendScintilla(SCI_GETFIRSTVISIBLELINE));
    editor.SendScintilla(SCI_BEGINUNDOACTION);
    // Undoing the group must bring "no lines" back, not one empty line.
    if (editor.lineCount() == 0)
        editor.SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(kNoLinesToken), 0L);
}

Editor::EditGroup::~EditGroup()
{
    Editor &e = m_editor;
    e.SendScintilla(SCI_ENDUNDOACTION);
    const int lines = std::max(1, int(e.SendScintilla(SCI_GETLINECOUNT)));
    const int line = std::min(m_line, lines - 1);
    const int start = e.lineStart(line);
    const int length = e.lineEnd(line) - start;
    // The caret stays within its line: past the end of a line the edit
    // shortened it stands at the line's end, never in virtual space as far
    // as the old line was long (a column of a megabyte line there aborts the
    // editor control). Virtual space it stood in is kept only while the line
    // still ends where it did.
    const int real = std::min(m_column + m_virtualSpace, length);
    const int pos = start + real;
    e.SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pos));
    if (m_virtualSpace > 0 && length == m_column) {
        e.SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0UL, long(m_virtualSpace));
        e.SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0UL, long(m_virtualSpace));
    }
    e.SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(m_firstVisible));
    e.notify([](EditorAttachment &a) { a.editGroupEnded(); });
}

// --- font --------------------------------------------------------------------

QFont Editor::editorFont() const
{
    QFont f = typewriterFont(editorFamily());
    f.setPointSizeF(std::max<qreal>(m_pointSize, 1.0));
    return f;
}

QColor Editor::fontColour() const
{
    return QColor(Qt::black);
}

void Editor::setFontPointSize(qreal points)
{
    m_pointSize = points;
    applyFont();
}

void Editor::resetZoom()
{
    SendScintilla(SCI_SETZOOM, 0UL);
    setFontPointSize(kDefaultPointSize);
}

void Editor::applyFont()
{
    const QFont f = editorFont();
    m_lexer->setBaseFont(f);
    setMarginsFont(f);
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
}

void Editor::updateLineNumberWidth()
{
    int digits = 2;
    for (int n = std::max(1, lineCount()); n >= 100; n /= 10)
        ++digits;
    if (digits == m_lineNumberDigits)
        return;
    m_lineNumberDigits = digits;
    setMarginWidth(gutter::lineNumberMargin, QString(digits + 1, QLatin1Char('9')));
}

void Editor::releaseKey(const QKeySequence &keys)
{
    if (keys.isEmpty())
        return;
    const int key = keys[0].toCombined();
    m_windowKeys.insert(key);
    const int variants[] = {key, key & ~int(Qt::KeypadModifier)};
    for (int k : variants) {
        while (QsciCommand *command = standardCommands()->boundTo(k)) {
            if (command->key() == k)
                command->setKey(0);
            else
                command->setAlternateKey(0);
        }
    }
}

// --- keys ------------------------------------------------------------------

// A key a window command binds goes on to the window. A chord with Ctrl runs
// an editor command or nothing: it never types the character on its key
// (Ctrl+= would put "=" into the source). Ctrl together with Alt or AltGr
// keeps typing, since that is how AltGr arrives on Windows.
void Editor::keyPressEvent(QKeyEvent *event)
{
    if (m_windowKeys.contains(event->keyCombination().toCombined())) {
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrlChord = (mods & Qt::ControlModifier)
                           && !(mods & (Qt::AltModifier | Qt::GroupSwitchModifier));
    if (!ctrlChord || event->text().isEmpty()) {
        QsciScintilla::keyPressEvent(event);
        flushChanges();
        return;
    }
    QKeyEvent withoutText(event->type(), event->key(), mods, event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                          event->isAutoRepeat(), event->count(), event->device());
    withoutText.setAccepted(false);
    QsciScintilla::keyPressEvent(&withoutText);
    event->setAccepted(withoutText.isAccepted());
    flushChanges();
}

void Editor::inputMethodEvent(QInputMethodEvent *event)
{
    QsciScintilla::inputMethodEvent(event);
    flushChanges();
}

void Editor::flushChanges()
{
    m_changes->flush();
}

void Editor::setChangesKeepText(bool keep)
{
    m_changes->setKeepText(keep);
}

// --- completion --------------------------------------------------------------

void Editor::setCompletionItems(const QList<QByteArray> &items)
{
    m_completionItems = items;
    notify([](EditorAttachment &a) { a.completionItemsChanged(); });
}

// --- changes -----------------------------------------------------------------

// A text taken as a whole is no edit: every marker goes.
void Editor::textTaken()
{
    flushChanges();
    notify([](EditorAttachment &a) { a.textTaken(); });
    SendScintilla(SCI_MARKERDELETEALL, -1L);
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
}

void Editor::onContainerAction(int token, bool undone)
{
    if (undone && token == kNoLinesToken)
        m_noLines = docLength() == 0;
}

void Editor::onTextChanged(const TextChange &change)
{
    if (change.inserted)
        m_noLines = false;
    if (change.linesAdded != 0) {
        updateLineNumberWidth();
        emit linesChanged();
    }
    emit textChanged();
    notify([&](EditorAttachment &a) { a.textChanged(change); });
}

} // namespace kelda
