/*
 * Works out where comment marks go in or come out, without changing the text itself. A first pass
 * over the lines picks one direction for the whole block, and a second records at most one edit
 * per line.
 */
#include "edit_commands/rules/line_comments.h"

namespace kelda {

namespace {

const QByteArray kMark = QByteArrayLiteral("//");

// The offset of the first non-blank, or the line's length.
int firstNonBlank(const QByteArray &line)
{
    int i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return i;
}

} // namespace

QList<CommentEdit> toggleLineComments(const QList<QByteArray> &lines, int firstLine)
{
    QList<CommentEdit> edits;
    bool anyText = false;
    bool allMarked = true;
    for (const QByteArray &line : lines) {
        const int at = firstNonBlank(line);
        if (at == line.size())
            continue;
        anyText = true;
        if (line.mid(at, kMark.size()) != kMark)
            allMarked = false;
    }
    // For "a" and "//b" allMarked is false, so both gain a mark and the second becomes "////b";
    // the next toggle takes one mark off each.
    const bool remove = anyText && allMarked;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int at = firstNonBlank(lines[i]);
        if (anyText && at == lines[i].size())
            continue;
        edits.append({firstLine + int(i), at, !remove});
    }
    return edits;
}

} // namespace kelda
