#pragma once

#include <QList>

namespace kelda {

// The page layout of a printout, in the printer's own units.
struct PrintLayout {
    static constexpr int kLeft = 100;  // left edge of every line
    static constexpr int kTop = 100;   // top of the first line of every page

    // Index of the first line of each page; empty when there are no lines.
    QList<int> pageStarts;
    int lineHeight = 1;

    int pageCount() const { return int(pageStarts.size()); }
    // Top of the line on its page.
    int lineTop(int line, int page) const { return kTop + (line - pageStarts[page]) * lineHeight; }
};

// Lines go down the page one line height apart from the top; once the next
// line would start at or below the page end, it starts a new page. A line is
// printed as long as its top lies above the page end, so the last line of a
// page may reach past it. At least one line goes on every page, however small
// the page.
PrintLayout paginate(int lineCount, int lineHeight, int pageEnd);

} // namespace kelda
