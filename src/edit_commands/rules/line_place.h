#pragma once

#include <QStringView>

#include <optional>

namespace kelda {

// A place typed into the go-to-line field: "42" or "42:8", blanks around
// allowed. Counted from 1; column 0 when none was given. Numbers past what
// an int holds stay at its largest value.
struct LinePlace {
    int line = 0;
    int column = 0;
    friend bool operator==(const LinePlace &, const LinePlace &) = default;
};
std::optional<LinePlace> parseLinePlace(QStringView text);

// The line nearest to `line` of a text with that many lines (1 when none).
int nearestLine(int line, int lineCount);
// The column nearest to `column` on a line that many columns wide: from 1
// to just past its end.
int nearestColumn(int column, int lineWidth);

} // namespace kelda
