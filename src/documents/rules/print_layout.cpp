/*
 * Walks the lines down each page and records where the pages start.
 */
#include "documents/rules/print_layout.h"

#include <algorithm>

namespace kelda {

PrintLayout paginate(int lineCount, int lineHeight, int pageEnd)
{
    PrintLayout layout;
    layout.lineHeight = std::max(1, lineHeight);
    int y = PrintLayout::kTop;
    for (int line = 0; line < lineCount; ++line) {
        if (line == 0 || y >= pageEnd) {
            layout.pageStarts.append(line);
            y = PrintLayout::kTop;
        }
        y += layout.lineHeight;
    }
    return layout;
}

} // namespace kelda
