/*
 * Wraps a Scintilla control as a Java source editor and presents its document as a list of lines.
 * Text edits, whether typed or made here, come back through onModified, which maintains the line
 * number margin and the change marks; m_loading holds the marks off while a whole text is put in.
 * Typed characters also reach onCharAdded, which marks a line for trimming until Enter or
 * onUpdateUi finds the caret gone. An empty document may stand for no lines or for one empty line,
 * and m_noLines tells which, so code that empties the text must also settle that flag.
 */
#include "workspace/editor.h"

#include "workspace/java_lexer.h"
#include "workspace/text_file.h"

#include <Qsci/qscicommandset.h>

#include <QKeyEvent>
#include <QKeySequence>

#include <cstring>

namespace kelda {

namespace {

// Comes to 11.25 points.
constexpr qreal kDefaultPointSize = 15.0 * 72.0 / 96.0; // 15 pixels at 96 dpi
// Our own undo action: the editor held no lines before the grouped edit.
constexpr int kNoLinesToken = 1;

// A document line break: CR LF, LF or CR.
inline bool isBreak(char c) { return c == '\n' || c == '\r'; }

} // namespace

Editor::Editor(const Profile &profile, QWidget *parent)
    : QsciScintilla(parent), m_profile(profile), m_eol(profile.lineBreak())
{
    // Positions in the document are byte offsets, so columns here count UTF-8 bytes: a Cyrillic
    // letter takes two.
    setUtf8(true);
    // Sets the break that Enter inserts; lines added by code use m_eol instead, so the two must
    // agree.
    SendScintilla(SCI_SETEOLMODE, profile.isWin() ? SC_EOL_CRLF : SC_EOL_LF);

    setAutoIndent(true);
    setBraceMatching(SloppyBraceMatch);
    setEdgeMode(EdgeNone);
    setIndentationsUseTabs(false);
    setTabWidth(4);
    setTabIndents(true);
    setBackspaceUnindents(true);
    // The caret may stand beyond the end of a line, so a byte position alone does not describe its
    // place; caretPlace and EditGroup read the virtual space as well.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE);
    setFolding(NoFoldStyle);
    // The horizontal scroll bar follows the longest line seen, not a fixed width.
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    // Tracking only widens the range and never narrows it, which is why the width starts at one
    // pixel.
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);

    // Gutter: line numbers, then a thin bar marking changed and saved lines.
    setMarginType(0, NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginMarkerMask(0, 0);
    setMarginType(1, SymbolMargin);
    setMarginWidth(1, 5);
    setMarginMarkerMask(1, (1 << ChangedMarker) | (1 << SavedMarker));
    setMarginWidth(2, 0);
    markerDefine(FullRectangle, ChangedMarker);
    setMarkerBackgroundColor(QColor(0xF5, 0xC2, 0x11), ChangedMarker);
    setMarkerForegroundColor(QColor(0xF5, 0xC2, 0x11), ChangedMarker);
    markerDefine(FullRectangle, SavedMarker);
    setMarkerBackgroundColor(QColor(0x2E, 0xB8, 0x4B), SavedMarker);
    setMarkerForegroundColor(QColor(0x2E, 0xB8, 0x4B), SavedMarker);
    // Never drawn: it only remembers the line to trim, and as a marker it moves along with that
    // line when lines are added or removed above it.
    markerDefine(Invisible, TrimMarker);

    m_lexer = new JavaLexer(this);
    setLexer(m_lexer);

    // applyFont reads both the lexer and this size, so they have to be set before it runs.
    m_pointSize = kDefaultPointSize;
    applyFont();

    // Styling and the lexer's line states change on every line of a file
    // being coloured; nobody here listens for that, so Scintilla need not
    // announce it.
    SendScintilla(SCI_SETMODEVENTMASK,
                  static_cast<unsigned long>(SC_MODEVENTMASKALL & ~(SC_MOD_CHANGESTYLE | SC_MOD_CHANGELINESTATE)));
    // onModified depends on the insert, delete and container events, which the mask above still
    // lets through.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int, int linesAdded, int, int, int, int token,
                   int) { onModified(position, type, linesAdded, token); });
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &Editor::onCharAdded);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &Editor::onUpdateUi);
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
    // Scintilla's pointer holds only until the document changes, so the bytes are copied at once.
    const char *data = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArray(data, n);
}

// Replaces the whole document. Inserted text clears m_noLines through onModified, but emptying the
// document leaves the flag as it was, so callers set it after this call, not before.
void Editor::setRawText(const QByteArray &bytes)
{
    ++m_quiet;
    SendScintilla(SCI_CLEARALL);
    if (!bytes.isEmpty())
        SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    --m_quiet;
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
    ++m_quiet;
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(position), long(position));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    --m_quiet;
}

// --- line model --------------------------------------------------------------

int Editor::lineCount() const
{
    // Scintilla reports one line even for an empty document, so this case is decided by the flag.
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
    // Scintilla writes a terminating zero after the text; the extra byte makes room for it and is
    // then cut off.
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

// Replaces the text of a line and leaves its break alone. A negative index is ignored, and one
// past the end appends a single line without filling the gap.
void Editor::replaceLine(int index, const QByteArray &text)
{
    if (index < 0)
        return;
    if (index >= lineCount()) {
        appendLine(text);
        return;
    }
    const int start = lineStart(index);
    ++m_quiet;
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), long(lineEnd(index)));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
    --m_quiet;
    m_noLines = false;
}

// The break goes in front of the new line, except for the first one: with LF, appending "a" and
// then "b" to no lines gives "a" and then "a\nb".
void Editor::appendLine(const QByteArray &text)
{
    if (lineCount() == 0)
        insertAt(0, text);
    else
        insertAt(docLength(), m_eol + text);
    // Appending an empty line to no lines inserts no bytes, so onModified is not told and the flag
    // has to be cleared here.
    m_noLines = false;
}

void Editor::insertLine(int index, const QByteArray &text)
{
    const int count = lineCount();
    if (index >= count) {
        appendLine(text);
        return;
    }
    // A negative index counts as 0. The break follows the new text and pushes the old line down.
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
    // Set after the text because inserting clears the flag. An empty list and a list of one empty
    // line both leave an empty document, and only this keeps them apart.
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
    ++m_loading;

    // Fast path: a file that uses the document's own line break throughout
    // goes in as it is, without its final break.
    const bool lfOnly = m_eol == "\n" && !bytes.contains('\r');
    // With another line break in m_eol, or a CR anywhere in the file, the text is split and
    // rejoined with m_eol instead.
    if (lfOnly) {
        QByteArray raw = bytes;
        if (raw.endsWith('\n'))
            raw.chop(1);
        setRawText(raw);
        // An empty file has no lines; a file holding just "\n" also leaves the document empty, but
        // counts as one empty line.
        m_noLines = bytes.isEmpty();
    } else {
        setLines(splitLines(bytes));
    }
    --m_loading;
    // Runs after the text is in, so that undo cannot lead back to the previous document and the
    // loaded text counts as unmodified.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0UL);
    resetMarks();
    emit textLoaded();
}

void Editor::saveToFile(const QString &path)
{
    // Writing comes first: if it throws, the save point and the change marks still show the text
    // as unsaved.
    writeTextLines(path, lines(), m_profile.lineBreak());
    SendScintilla(SCI_SETSAVEPOINT);
    // Changed lines are now saved lines.
    const unsigned long changedMask = 1UL << ChangedMarker;
    // Each search starts on the line after the last hit and ends at -1. The changed marks stay in
    // place during the walk and are removed together afterwards.
    for (int l = int(SendScintilla(SCI_MARKERNEXT, 0UL, long(changedMask))); l >= 0;
         l = int(SendScintilla(SCI_MARKERNEXT, static_cast<unsigned long>(l + 1), long(changedMask)))) {
        SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(l), long(SavedMarker));
    }
    SendScintilla(SCI_MARKERDELETEALL, long(ChangedMarker));
    emit textSaved();
}

// Counts from 1, unlike the line in caretPlace and the index taken by the line methods, which
// count from 0.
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
    // Covers real bytes only; the distance beyond the end of the line is kept apart in
    // virtualSpace.
    c.column = pos - lineStart(c.line);
    const int main = int(SendScintilla(SCI_GETMAINSELECTION));
    c.virtualSpace = int(SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, static_cast<unsigned long>(main)));
    return c;
}

// Gives a one-pixel-wide strip at the left edge of a byte column. The column is not checked
// against the length of the line, so a larger one lands in a following line.
QRect Editor::cellRect(int line, int column) const
{
    const long pos = long(lineStart(line) + column);
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, pos));
    const int top = int(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, pos));
    const int height = int(SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    return QRect(x, top, 1, height);
}

// Start and end are byte columns. For a line starting at 100, start 4, end 6 and a five-byte text,
// bytes 104 to 106 are replaced and the caret goes to 109. The change is a single undo step.
void Editor::replaceInLine(int line, int start, int end, const QByteArray &text)
{
    const int lineStartPos = lineStart(line);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(lineStartPos + start), long(lineStartPos + end));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(lineStartPos + start + int(text.size())));
    // Makes later up and down moves aim for the new column, not the one held before.
    SendScintilla(SCI_CHOOSECARETX);
}

void Editor::showReadOnly(const QList<QByteArray> &lines)
{
    // Scintilla refuses changes to a read-only document, even from code, so the lock is lifted
    // while the text is replaced.
    setReadOnly(false);
    ++m_loading;
    setLines(lines);
    --m_loading;
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    resetMarks();
    SendScintilla(SCI_GOTOPOS, 0UL);
    setReadOnly(true);
}

// Opens an undo group for the lifetime of the object and remembers the caret and the scroll
// position. The column includes virtual space: a caret three cells past a ten-byte line is stored
// as 13.
Editor::EditGroup::EditGroup(Editor &editor) : m_editor(editor)
{
    const int pos = int(editor.SendScintilla(SCI_GETCURRENTPOS));
    m_line = int(editor.SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    m_column = pos - editor.lineStart(m_line)
               + int(editor.SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL));
    m_firstVisible = int(editor.SendScintilla(SCI_GETFIRSTVISIBLELINE));
    // The token below is the first action in the group. Undo runs backwards and so reaches it
    // last, when the inserted text is gone and onModified can test for an empty document.
    editor.SendScintilla(SCI_BEGINUNDOACTION);
    // Undoing the group must bring "no lines" back, not one empty line.
    if (editor.lineCount() == 0)
        editor.SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(kNoLinesToken), 0L);
    // Stays raised until the destructor. It is a counter because insertAt and others raise and
    // lower it again inside the group.
    ++editor.m_quiet;
}

Editor::EditGroup::~EditGroup()
{
    Editor &e = m_editor;
    --e.m_quiet;
    e.SendScintilla(SCI_ENDUNDOACTION);
    const int lines = std::max(1, int(e.SendScintilla(SCI_GETLINECOUNT)));
    // The edit may have left fewer lines, so the caret stays within the last one.
    const int line = std::min(m_line, lines - 1);
    const int start = e.lineStart(line);
    const int length = e.lineEnd(line) - start;
    // Splits the stored column again: 13 on a line that now has 8 bytes becomes position 8 plus 5
    // cells of virtual space.
    const int real = std::min(m_column, length);
    const int pos = start + real;
    e.SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pos));
    if (m_column > real) {
        e.SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0UL, long(m_column - real));
        e.SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0UL, long(m_column - real));
    }
    e.SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(m_firstVisible));
    // Forgets a line still waiting to be trimmed, so the next caret move does not cut blanks
    // there.
    e.SendScintilla(SCI_MARKERDELETEALL, long(TrimMarker));
}

// --- font --------------------------------------------------------------------

QFont Editor::editorFont() const
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    // Qt accepts only sizes above zero, so smaller values are raised here while m_pointSize keeps
    // what was set.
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

void Editor::applyFont()
{
    const QFont f = editorFont();
    m_lexer->setBaseFont(f);
    setMarginsFont(f);
    // The margin width depends on the font as well as on the digit count, so the remembered count
    // is dropped to force a new measurement.
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
}

void Editor::updateLineNumberWidth()
{
    // At least two digits: 99 lines give 2, 100 give 3 and 1000 give 4. One more "9" is measured
    // below as spare room.
    int digits = 2;
    for (int n = std::max(1, lineCount()); n >= 100; n /= 10)
        ++digits;
    if (digits == m_lineNumberDigits)
        return;
    m_lineNumberDigits = digits;
    setMarginWidth(0, QString(digits + 1, QLatin1Char('9')));
}

void Editor::releaseKey(const QKeySequence &keys)
{
    if (keys.isEmpty())
        return;
    // Only the first chord of a sequence is taken.
    const int key = keys[0].toCombined();
    m_windowKeys.insert(key);
    const int variants[] = {key, key & ~int(Qt::KeypadModifier)};
    for (int k : variants) {
        // boundTo yields one command at a time, and the key may be its main or its alternate one;
        // each pass clears the binding found until none is left.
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
        return;
    }
    // Key and modifiers are kept, so editor commands still match, but with no text there is
    // nothing to type.
    QKeyEvent withoutText(event->type(), event->key(), mods, event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                          event->isAutoRepeat(), event->count(), event->device());
    // A new key event starts out accepted. Clearing that lets the base class's own verdict show,
    // and it is passed on to the original event.
    withoutText.setAccepted(false);
    QsciScintilla::keyPressEvent(&withoutText);
    event->setAccepted(withoutText.isAccepted());
}

// --- completion --------------------------------------------------------------

void Editor::setCompletionItems(const QList<QByteArray> &items)
{
    m_completionItems = items;
    emit completionItemsChanged();
}

// --- change marks and trimming -----------------------------------------------

void Editor::resetMarks()
{
    // -1 removes markers of every kind, including a pending trim.
    SendScintilla(SCI_MARKERDELETEALL, -1L);
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
}

void Editor::onModified(int position, int type, int linesAdded, int token)
{
    if ((type & SC_MOD_CONTAINER) && (type & SC_PERFORMED_UNDO) && token == kNoLinesToken) {
        // The flag returns only if the undo really left the document empty.
        m_noLines = docLength() == 0;
        return;
    }
    if (!(type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    // Stands before the loading check, so it also takes effect while a text is being loaded.
    if (type & SC_MOD_INSERTTEXT)
        m_noLines = false;
    if (linesAdded != 0)
        updateLineNumberWidth();
    if (m_loading)
        return;
    const int first = int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
    const int last = first + std::max(0, linesAdded);
    for (int l = first; l <= last; ++l) {
        SendScintilla(SCI_MARKERDELETE, static_cast<unsigned long>(l), long(SavedMarker));
        SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(l), long(ChangedMarker));
    }
}

void Editor::onCharAdded(int ch)
{
    if (m_quiet)
        return;
    const int line = caretLine() - 1;
    // Only one line at a time waits to be trimmed.
    SendScintilla(SCI_MARKERDELETEALL, long(TrimMarker));
    if (ch == '\n' || ch == '\r') {
        // The caret has left the line where Enter was pressed.
        SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(line - 1), long(TrimMarker));
        trimPendingLine();
    } else {
        SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(line), long(TrimMarker));
    }
}

void Editor::onUpdateUi(int updated)
{
    if (!(updated & SC_UPDATE_SELECTION))
        return;
    const int pending = int(SendScintilla(SCI_MARKERNEXT, 0UL, long(1 << TrimMarker)));
    // While the caret is still on the marked line its blanks stay, or a space typed between two
    // words would be lost.
    if (pending >= 0 && pending != caretLine() - 1)
        trimPendingLine();
}

// Blanks typed at the end of a line are dropped once the caret leaves it.
void Editor::trimPendingLine()
{
    const int line = int(SendScintilla(SCI_MARKERNEXT, 0UL, long(1 << TrimMarker)));
    // The mark goes before the text is changed, so the edit below cannot start another trim of the
    // same line.
    SendScintilla(SCI_MARKERDELETEALL, long(TrimMarker));
    if (line < 0)
        return;
    const QByteArray text = this->line(line);
    // For "int x;" followed by two spaces and a tab, keep falls from 9 to 6 and the last three
    // bytes are removed. A line of nothing but blanks becomes empty.
    int keep = int(text.size());
    while (keep > 0 && (text[keep - 1] == ' ' || text[keep - 1] == '\t'))
        --keep;
    if (keep == text.size())
        return;
    const int start = lineStart(line);
    ++m_quiet;
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start + keep), long(lineEnd(line)));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(0), "");
    --m_quiet;
}

} // namespace kelda
