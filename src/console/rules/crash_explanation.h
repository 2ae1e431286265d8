#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kelda::console {

// Whether a source file of that name (as a stack frame names it, "Hello.java")
// lies in the pupil's folder.
using PupilFile = std::function<bool(const std::string &fileName)>;

// What to add, in Russian, under what java wrote on its error output before
// it ended with an error: for an uncaught exception a short explanation and
// the place in the pupil's file (the first frame of the trace whose file lies
// in the pupil's folder); for the launcher's own errors what usually mends
// them. An exception the table does not know gets the place alone. Empty when
// there is nothing to add. `errorTail` is the end of java's error output as
// UTF-8; the result is UTF-8 lines, each ending in a line break.
std::string explainCrash(std::string_view errorTail, const PupilFile &isPupilFile);

// The line the console shows once the program has ended.
std::string exitLine(int exitCode);
std::string signalLine(int signal);
std::string cannotStartLine(const std::string &program, const std::string &reason);

// The end of a stream, at most `limit` bytes, cut at a line's start once it
// has overflowed.
class Tail {
public:
    explicit Tail(std::size_t limit) : m_limit(limit) {}
    void append(std::string_view bytes);
    const std::string &text() const { return m_text; }

private:
    std::size_t m_limit;
    std::string m_text;
};

} // namespace kelda::console
