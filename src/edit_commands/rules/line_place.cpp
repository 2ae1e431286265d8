#include "edit_commands/rules/line_place.h"

#include <algorithm>
#include <climits>

namespace kelda {

namespace {

// A run of ASCII digits at `i`, as a number that stays at INT_MAX; -1 when
// no digit is there.
int digitsAt(QStringView text, qsizetype &i)
{
    const qsizetype start = i;
    long long value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        value = std::min<long long>(value * 10 + (text[i].unicode() - u'0'), INT_MAX);
        ++i;
    }
    return i == start ? -1 : int(value);
}

void skipBlanks(QStringView text, qsizetype &i)
{
    while (i < text.size() && text[i].isSpace())
        ++i;
}

} // namespace

std::optional<LinePlace> parseLinePlace(QStringView text)
{
    qsizetype i = 0;
    skipBlanks(text, i);
    LinePlace place;
    place.line = digitsAt(text, i);
    if (place.line < 0)
        return std::nullopt;
    skipBlanks(text, i);
    if (i < text.size() && text[i] == u':') {
        ++i;
        skipBlanks(text, i);
        // "42:" as javac writes a line: no column.
        if (i < text.size()) {
            place.column = digitsAt(text, i);
            if (place.column < 0)
                return std::nullopt;
            skipBlanks(text, i);
        }
    }
    if (i != text.size())
        return std::nullopt;
    return place;
}

int nearestLine(int line, int lineCount)
{
    return std::clamp(line, 1, std::max(1, lineCount));
}

int nearestColumn(int column, int lineWidth)
{
    return std::clamp(column, 1, std::max(0, lineWidth) + 1);
}

} // namespace kelda
