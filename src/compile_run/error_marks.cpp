/*
 * Keeps a compile's findings visible in a Scintilla editor as margin signs and squiggles, and
 * hands out their text as tooltips. show() clears the old marks and places the new ones; from then
 * on a mark's marker handle, not its stored line, says where it stands. The editor's modification
 * signal drops marks on lines about to be edited, and its dwell signal looks up the text under the
 * pointer. Sign, squiggle and list entry are placed and removed together, and the margin's width
 * depends on whether the list is empty.
 */
#include "compile_run/error_marks.h"

#include "editor/editor.h"
#include "editor/gutter_numbers.h"
#include "java/rules/java_tokenizer.h"

#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace kelda {

namespace {

using gutter::errorIndicator;
using gutter::errorMarker;
using gutter::warningIndicator;
using gutter::warningMarker;

constexpr int kDwellMilliseconds = 400;

const QColor kErrorColour(0xD0, 0x1F, 0x1F);
const QColor kWarningColour(0xE0, 0x8A, 0x00);

// The stretch under javac's caret: the word that starts there (after the dot
// of a member), else one character; at the end of the line, the last
// character. Empty on an empty
// line or without a caret.
std::pair<int, int> underline(const Editor &e, int line, int column)
{
    if (column < 0)
        return {0, 0};
    const auto send = [&e](unsigned int message, unsigned long w, long l = 0) {
        return int(e.SendScintilla(message, w, l));
    };
    const int start = send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const int end = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    if (start >= end)
        return {0, 0};
    // column counts characters while Scintilla positions count bytes, so the walk goes by
    // SCI_POSITIONAFTER, which passes a multi-byte character in one step. A column beyond the text
    // stops at the line's end.
    int pos = start;
    for (int i = 0; i < column && pos < end; ++i)
        pos = send(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
    if (pos >= end)
        pos = send(QsciScintillaBase::SCI_POSITIONBEFORE, static_cast<unsigned long>(end));
    // javac points at the dot of a member ("s.length"): the member's name is
    // what is wrong.
    if (char(send(QsciScintillaBase::SCI_GETCHARAT, static_cast<unsigned long>(pos))) == '.' && pos + 1 < end
        && isJavaIdentifierByte(static_cast<unsigned char>(send(QsciScintillaBase::SCI_GETCHARAT, static_cast<unsigned long>(pos + 1)))))
        ++pos;
    // With "s.length" at the start of the document and column 1, pos has moved from the dot at 1
    // to 2, and stop runs on to 8: the range is {2, 8}, its end exclusive.
    int stop = pos;
    const auto byteAt = [&send](int p) {
        return static_cast<unsigned char>(send(QsciScintillaBase::SCI_GETCHARAT, static_cast<unsigned long>(p)));
    };
    while (stop < end && isJavaIdentifierByte(byteAt(stop)))
        ++stop;
    // No word starts here, as at a bracket or an operator: one whole character is taken, so the
    // range is not empty.
    if (stop == pos)
        stop = send(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
    return {pos, std::min(stop, end)};
}

} // namespace

ErrorMarks::ErrorMarks(Editor &editor) : QObject(&editor), m_editor(editor)
{
    m_editor.setMarginType(gutter::errorMargin, QsciScintilla::SymbolMargin);
    m_editor.setMarginMarkerMask(gutter::errorMargin,
                                 gutter::markerBit(errorMarker) | gutter::markerBit(warningMarker));
    // No width until updateGutter() finds a mark to show.
    m_editor.setMarginWidth(gutter::errorMargin, 0);
    m_editor.markerDefine(QsciScintilla::Circle, errorMarker);
    m_editor.setMarkerBackgroundColor(kErrorColour, errorMarker);
    m_editor.setMarkerForegroundColor(kErrorColour.darker(130), errorMarker);
    m_editor.markerDefine(QsciScintilla::RightTriangle, warningMarker);
    m_editor.setMarkerBackgroundColor(kWarningColour, warningMarker);
    m_editor.setMarkerForegroundColor(kWarningColour.darker(130), warningMarker);

    for (const auto &[indicator, colour] : {std::pair{errorIndicator, kErrorColour}, std::pair{warningIndicator, kWarningColour}}) {
        m_editor.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, static_cast<unsigned long>(indicator),
                               long(QsciScintillaBase::INDIC_SQUIGGLE));
        m_editor.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(indicator), colour);
        m_editor.SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, static_cast<unsigned long>(indicator), 1L);
    }

    // Scintilla sends no dwell notifications until a dwell time is set; its default is to wait
    // forever.
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, static_cast<unsigned long>(kDwellMilliseconds));
    connect(&m_editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                onModified(position, type, length);
            });
    connect(&m_editor, &QsciScintillaBase::SCN_DWELLSTART, this, &ErrorMarks::onDwellStart);
    connect(&m_editor, &QsciScintillaBase::SCN_DWELLEND, this, []() { QToolTip::hideText(); });
}

void ErrorMarks::show(const QList<Mark> &marks)
{
    clear();
    const int lines = int(m_editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    for (const Mark &mark : marks) {
        if (mark.line < 0 || mark.line >= lines)
            continue;
        Placed p;
        p.mark = mark;
        // Each mark keeps its own handle, so two marks on one line can be found and deleted
        // separately.
        p.handle = int(m_editor.SendScintilla(QsciScintillaBase::SCI_MARKERADD, static_cast<unsigned long>(mark.line),
                                              long(mark.warning ? warningMarker : errorMarker)));
        setUnderline(p, mark.line, true);
        m_marks.append(p);
    }
    updateGutter();
}

void ErrorMarks::clear()
{
    // The list is emptied first, so updateGutter() below finds no marks and folds the margin away;
    // the local copy still has the handles needed to undo the drawing.
    const QList<Placed> marks = std::exchange(m_marks, {});
    for (const Placed &p : marks) {
        const int line = lineOf(p);
        if (line < 0)
            continue;
        setUnderline(p, line, false);
        m_editor.SendScintilla(QsciScintillaBase::SCI_MARKERDELETEHANDLE, static_cast<unsigned long>(p.handle));
    }
    updateGutter();
}

QList<ErrorMarks::Mark> ErrorMarks::standing() const
{
    QList<Mark> marks;
    for (const Placed &p : m_marks) {
        Mark mark = p.mark;
        mark.line = lineOf(p);
        if (mark.line >= 0)
            marks.append(mark);
    }
    return marks;
}

QString ErrorMarks::textAt(int position, bool inGutter) const
{
    if (position < 0)
        return QString();
    const int line = int(m_editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                                static_cast<unsigned long>(position)));
    QStringList texts;
    for (const Placed &p : m_marks) {
        if (lineOf(p) != line)
            continue;
        // The underline is worked out afresh from the line as it stands now, since edits further
        // up shift its byte positions.
        const auto [start, end] = underline(m_editor, line, p.mark.column);
        // start < end keeps the empty range {0, 0} from matching position 0. The position just
        // behind the last character still counts as over the underline.
        if (inGutter || (position >= start && position <= end && start < end))
            texts.append(p.mark.text);
    }
    texts.removeDuplicates();
    return texts.join(QStringLiteral("\n\n"));
}

int ErrorMarks::lineOf(const Placed &p) const
{
    return int(m_editor.SendScintilla(QsciScintillaBase::SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(p.handle)));
}

void ErrorMarks::setUnderline(const Placed &p, int line, bool on)
{
    const int indicator = p.mark.warning ? warningIndicator : errorIndicator;
    // Filling and clearing both act on Scintilla's current indicator, so it has to be chosen
    // first.
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
    if (on) {
        const auto [start, end] = underline(m_editor, line, p.mark.column);
        if (start < end)
            m_editor.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start),
                                   long(end - start));
        return;
    }
    // Clearing takes the whole line, so the squiggles of other marks of the same kind on it go
    // too. That fits because clear() and forgetLines() remove all marks of a line together.
    const int start = int(m_editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    const int end = int(m_editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    if (start < end)
        m_editor.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start),
                               long(end - start));
}

// The marks on lines [first, last] go, sign and underline.
void ErrorMarks::forgetLines(int first, int last)
{
    bool changed = false;
    // Backwards, so removeAt() does not shift the entries still to be visited.
    for (qsizetype i = m_marks.size() - 1; i >= 0; --i) {
        const int line = lineOf(m_marks[i]);
        // Both ends of the range are inclusive. A mark whose handle is gone (-1) is not skipped:
        // it has no line left to stand on and is dropped from the list.
        if (line >= 0 && (line < first || line > last))
            continue;
        if (line >= 0) {
            setUnderline(m_marks[i], line, false);
            m_editor.SendScintilla(QsciScintillaBase::SCI_MARKERDELETEHANDLE,
                                   static_cast<unsigned long>(m_marks[i].handle));
        }
        m_marks.removeAt(i);
        changed = true;
    }
    if (changed)
        updateGutter();
}

void ErrorMarks::onModified(int position, int type, int length)
{
    if (m_marks.isEmpty())
        return;
    // Both announcements used below come before the change, so position, line numbers and marker
    // handles all refer to the same text. Other modification types match neither bit and leave the
    // marks alone.
    const auto lineAt = [this](int pos) {
        return int(m_editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    };
    // Text going out: every line it touches is edited. Text coming in: the
    // line it lands on, taken before it comes (the editor has Scintilla
    // announce insertions only then); a line break splits that line, and
    // the lines it makes are new.
    if (type & QsciScintillaBase::SC_MOD_BEFOREDELETE)
        forgetLines(lineAt(position), lineAt(position + length));
    else if (type & QsciScintillaBase::SC_MOD_BEFOREINSERT)
        forgetLines(lineAt(position), lineAt(position));
}

void ErrorMarks::onDwellStart(int position, int x, int y)
{
    // The margins' widths added up give the x where the text area begins: with widths 40, 16 and
    // three zeros, an x from 0 to 55 is in the gutter.
    int gutter = 0;
    for (int margin = 0; margin < 5; ++margin)
        gutter += m_editor.marginWidth(margin);
    const bool inGutter = x >= 0 && x < gutter;
    // Over a margin only the line matters, so the position is taken anew at the text's left edge,
    // at the pointer's height.
    if (inGutter)
        position = int(m_editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT,
                                              static_cast<unsigned long>(gutter), long(y)));
    const QString text = textAt(position, inGutter);
    if (text.isEmpty())
        return;
    // As rich text, so a long explanation wraps.
    QToolTip::showText(m_editor.viewport()->mapToGlobal(QPoint(x, y)),
                       Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), m_editor.viewport());
}

// The gutter's column for the signs is there only while a mark is.
void ErrorMarks::updateGutter()
{
    // Four fifths of the text height, but at least 12 pixels: a height of 20 gives 16, a height of
    // 14 gives 11 and so 12.
    const int width = m_marks.isEmpty()
                          ? 0
                          : std::max(12, int(m_editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL)) * 4 / 5);
    if (m_editor.marginWidth(gutter::errorMargin) != width)
        m_editor.setMarginWidth(gutter::errorMargin, width);
}

} // namespace kelda
