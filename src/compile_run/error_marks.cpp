#include "compile_run/error_marks.h"

#include "editor/editor.h"
#include "editor/gutter_numbers.h"
#include "editor/text_changes.h"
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

} // namespace

ErrorMarks::ErrorMarks(Editor &editor) : EditorAttachment(editor)
{
    editor.setMarginType(gutter::errorMargin, QsciScintilla::SymbolMargin);
    editor.setMarginMarkerMask(gutter::errorMargin, gutter::markerBit(errorMarker) | gutter::markerBit(warningMarker));
    updateGutter();
    editor.markerDefine(QsciScintilla::Circle, errorMarker);
    editor.setMarkerBackgroundColor(kErrorColour, errorMarker);
    editor.setMarkerForegroundColor(kErrorColour.darker(130), errorMarker);
    editor.markerDefine(QsciScintilla::RightTriangle, warningMarker);
    editor.setMarkerBackgroundColor(kWarningColour, warningMarker);
    editor.setMarkerForegroundColor(kWarningColour.darker(130), warningMarker);

    for (const auto &[indicator, colour] : {std::pair{errorIndicator, kErrorColour}, std::pair{warningIndicator, kWarningColour}}) {
        send(QsciScintillaBase::SCI_INDICSETSTYLE, static_cast<unsigned long>(indicator),
             long(QsciScintillaBase::INDIC_SQUIGGLE));
        editor.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(indicator), colour);
        send(QsciScintillaBase::SCI_INDICSETUNDER, static_cast<unsigned long>(indicator), 1L);
    }

    send(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, static_cast<unsigned long>(kDwellMilliseconds));
    connect(&editor, &QsciScintillaBase::SCN_DWELLSTART, this, &ErrorMarks::onDwellStart);
    connect(&editor, &QsciScintillaBase::SCN_DWELLEND, this, []() { QToolTip::hideText(); });
}

void ErrorMarks::show(const QList<Mark> &marks)
{
    clear();
    const int lines = int(send(QsciScintillaBase::SCI_GETLINECOUNT));
    for (const Mark &mark : marks) {
        if (mark.line < 0 || mark.line >= lines)
            continue;
        Placed p;
        p.mark = mark;
        p.handle = int(send(QsciScintillaBase::SCI_MARKERADD, static_cast<unsigned long>(mark.line),
                            long(mark.warning ? warningMarker : errorMarker)));
        setUnderline(p, mark.line, true);
        m_marks.append(p);
    }
    updateGutter();
}

void ErrorMarks::clear()
{
    const QList<Placed> marks = std::exchange(m_marks, {});
    for (const Placed &p : marks) {
        const int line = lineOf(p);
        if (line < 0)
            continue;
        setUnderline(p, line, false);
        send(QsciScintillaBase::SCI_MARKERDELETEHANDLE, static_cast<unsigned long>(p.handle));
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
    const int line = lineAt(position);
    QStringList texts;
    for (const Placed &p : m_marks) {
        if (lineOf(p) != line)
            continue;
        const auto [start, end] = underline(line, p.mark);
        if (inGutter || (position >= start && position <= end && start < end))
            texts.append(p.mark.text);
    }
    texts.removeDuplicates();
    return texts.join(QStringLiteral("\n\n"));
}

int ErrorMarks::lineOf(const Placed &p) const
{
    return int(send(QsciScintillaBase::SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(p.handle)));
}

int ErrorMarks::lineAt(int position) const
{
    return int(send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
}

// The stretch under the mark: as many characters as it says, within the
// line; else, under javac's caret, the word that starts there (after the dot
// of a member), else one character; at the end of the line, the last
// character. Empty on an empty line or without a caret.
std::pair<int, int> ErrorMarks::underline(int line, const Mark &mark) const
{
    const int column = mark.column;
    if (column < 0)
        return {0, 0};
    const auto at = [this](unsigned int message, int position) {
        return int(send(message, static_cast<unsigned long>(position)));
    };
    const int start = at(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const int end = at(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    if (start >= end)
        return {0, 0};
    int pos = start;
    for (int i = 0; i < column && pos < end; ++i)
        pos = at(QsciScintillaBase::SCI_POSITIONAFTER, pos);
    if (pos >= end)
        pos = at(QsciScintillaBase::SCI_POSITIONBEFORE, end);
    if (mark.length > 0) {
        int stop = pos;
        for (int i = 0; i < mark.length && stop < end; ++i)
            stop = at(QsciScintillaBase::SCI_POSITIONAFTER, stop);
        return {pos, std::min(stop, end)};
    }
    const auto byteAt = [&at](int p) { return static_cast<unsigned char>(at(QsciScintillaBase::SCI_GETCHARAT, p)); };
    // javac points at the dot of a member ("s.length"): the member's name is
    // what is wrong.
    if (byteAt(pos) == '.' && pos + 1 < end && isJavaIdentifierByte(byteAt(pos + 1)))
        ++pos;
    int stop = pos;
    while (stop < end && isJavaIdentifierByte(byteAt(stop)))
        ++stop;
    if (stop == pos)
        stop = at(QsciScintillaBase::SCI_POSITIONAFTER, pos);
    return {pos, std::min(stop, end)};
}

void ErrorMarks::setUnderline(const Placed &p, int line, bool on)
{
    const int indicator = p.mark.warning ? warningIndicator : errorIndicator;
    send(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
    if (on) {
        const auto [start, end] = underline(line, p.mark);
        if (start < end)
            send(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), long(end - start));
        return;
    }
    const int start = int(send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    const int end = int(send(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    if (start < end)
        send(QsciScintillaBase::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start), long(end - start));
}

// The marks on lines [first, last] go, sign and underline.
void ErrorMarks::forgetLines(int first, int last)
{
    bool changed = false;
    for (qsizetype i = m_marks.size() - 1; i >= 0; --i) {
        const int line = lineOf(m_marks[i]);
        if (line >= 0 && (line < first || line > last))
            continue;
        if (line >= 0) {
            setUnderline(m_marks[i], line, false);
            send(QsciScintillaBase::SCI_MARKERDELETEHANDLE, static_cast<unsigned long>(m_marks[i].handle));
        }
        m_marks.removeAt(i);
        changed = true;
    }
    if (changed)
        updateGutter();
}

void ErrorMarks::textChanging(const TextChange &change)
{
    if (m_marks.isEmpty())
        return;
    // Text going out: every line it touches is edited. Text coming in: the
    // line it lands on, taken before it comes; a line break splits that
    // line, and the lines it makes are new.
    if (change.inserted)
        forgetLines(change.firstLine, change.firstLine);
    else
        forgetLines(change.firstLine, lineAt(change.position + change.length));
}

void ErrorMarks::onDwellStart(int position, int x, int y)
{
    int gutter = 0;
    for (int margin = 0; margin < 5; ++margin)
        gutter += editor().marginWidth(margin);
    const bool inGutter = x >= 0 && x < gutter;
    if (inGutter)
        position = int(send(QsciScintillaBase::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(gutter), long(y)));
    const QString text = textAt(position, inGutter);
    if (text.isEmpty())
        return;
    // As rich text, so a long explanation wraps.
    QToolTip::showText(editor().viewport()->mapToGlobal(QPoint(x, y)),
                       Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), editor().viewport());
}

// The gutter's column for the signs keeps its width whether marks are there
// or not, so the text does not move sideways when they come or go; it
// follows the font's height as the marks are shown or cleared.
void ErrorMarks::updateGutter()
{
    const int width = std::max(12, int(send(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL)) * 4 / 5);
    if (editor().marginWidth(gutter::errorMargin) != width)
        editor().setMarginWidth(gutter::errorMargin, width);
}

} // namespace kelda
