#pragma once

#include "console/rules/crash_explanation.h"

#include <cstddef>
#include <string>

namespace kelda::console {

// How a run ended, as the console hands it to the editor: a small text file
// the editor reads, named by the editor for the run.
//
//   kelda-run-result 1
//   ending exited
//   code 1
//   exception java.lang.ArithmeticException
//   message / by zero
//   summary деление на ноль
//   explanation деление на ноль. Целое число нельзя делить на 0 …
//   file Hello.java
//   line 9
//   end
//
// The first line names the format and its version; "end" closes a whole
// file. Each line between is a key, one blank and a value in UTF-8, with
// "\\", "\n", "\r", "\t" and "\xHH" standing for a backslash, the line
// breaks, a tab and any other control character. Every value is cut to a
// bound, so the whole stays within kRunResultLimit bytes. Keys a reader does
// not know it skips.
//
// ending       exited, signalled (code is the signal), interrupted (Ctrl+C),
//              closed (the console's window went, or it was told to end),
//              not-started (java did not start: program, start-error)
// exception    the uncaught exception's class, with message, summary and
//              explanation; launcher-error instead for the launcher's own
//              error (its summary), with explanation
// file, line   the place in the pupil's files, relative to the folder the
//              program ran in ("/" between folders); only with an exception
enum class RunEnding { Exited, Signalled, Interrupted, Closed, NotStarted };

struct RunEnd {
    RunEnding ending = RunEnding::Exited;
    int code = 0;
    std::string program;    // not started: the command
    std::string startError; // not started: why
    CrashReading crash;
};

constexpr std::size_t kRunResultLimit = 64 * 1024;

std::string runResultText(const RunEnd &end);

} // namespace kelda::console
