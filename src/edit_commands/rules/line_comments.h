#pragma once

#include <QByteArray>
#include <QList>

namespace kelda {

// One edit of a line: "//" put in at `offset` (a byte of the line), or the
// two bytes "//" there taken out.
struct CommentEdit {
    int line = 0; // as counted by the caller
    int offset = 0;
    bool add = true;
    friend bool operator==(const CommentEdit &, const CommentEdit &) = default;
};

// Comments the lines in or out, the first of them being line `firstLine`:
// "//" goes in at the first non-blank of each line that has one; when every
// such line starts with "//" there, it comes out of each instead. Lines of
// blanks only are left alone, unless every line is such: then each gets
// "//" at its end. Blanks are spaces and tabs.
QList<CommentEdit> toggleLineComments(const QList<QByteArray> &lines, int firstLine);

} // namespace kelda
