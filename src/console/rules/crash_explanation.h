#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelda::console {

// A source file in the pupil's folder, named relative to it with "/" between
// the folders ("Hello.java", or "com/example/Hello.java" below it): its line
// count, kUncountedLines when it is too long to count, nothing when no such
// regular file is there.
using SourceLines = std::function<std::optional<long>(const std::string &relativePath)>;
constexpr long kUncountedLines = -1;

// Where a crash happened in the pupil's files.
struct SourcePlace {
    std::string path; // relative to the pupil's folder, "/" between folders
    long line = 0;    // counted from 1
};

// What java's error output says about how the program ended.
struct CrashReading {
    enum class Kind { None, Exception, Launcher };
    Kind kind = Kind::None;
    std::string exceptionClass; // "java.lang.ArithmeticException"; empty for the launcher
    std::string message;        // the exception's message, cut short where long
    std::string summary;        // a few Russian words: "деление на ноль"; may be empty
    std::string explanation;    // the Russian explanation, whole sentences; may be empty
    std::optional<SourcePlace> place;
};

// Reads the end of java's error output (UTF-8) after it ended with an error:
// the last uncaught exception with its explanation and the place in the
// pupil's file (the innermost frame of its stack trace whose source lies in
// the pupil's folder and has that line), or the launcher's own error. The
// place comes from the trace's frames, never from the message, even when the
// message holds lines that look like frames.
CrashReading readCrash(std::string_view errorText, const SourceLines &sourceLines);

// What the console shows under java's error output for it, UTF-8 lines each
// ending in a line break; empty when there is nothing to add. `separator`
// goes between the folders of a place's path.
std::string crashLines(const CrashReading &reading, char separator);

// The error output as the console keeps it for reading: every line cut to a
// bound (a message of a megabyte on one line keeps its start), the last
// uncaught exception's first line always kept, and of the rest the last lines
// within a bound.
class ErrorCapture {
public:
    static constexpr std::size_t kLineLimit = 4096;
    static constexpr std::size_t kKeptBytes = 1024 * 1024;

    void append(std::string_view bytes);
    // The kept lines, each ending in a line break but the unfinished last.
    std::string text() const;

private:
    void endLine();

    std::string m_line; // the line being read, up to its bound
    bool m_lineCut = false;
    std::optional<std::string> m_header;
    std::vector<std::string> m_lines; // after the header (all of them without one), from m_first
    std::size_t m_first = 0;
    std::size_t m_bytes = 0;
};

} // namespace kelda::console
