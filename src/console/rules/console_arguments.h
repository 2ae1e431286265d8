#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelda::console {

// How the console is called:
//
//   kelda-console [--result=FILE] PROGRAM [ARGUMENTS...]
//
// Its own options come first, each one argument; the program and its
// arguments follow and reach the program exactly as they stand. With
// --result the console writes how the run ended to FILE (see
// run_result_text.h) before it waits for Enter.
struct ConsoleOptions {
    std::string resultPath;
};

// The console's own option, when `argument` is one: applied to `options`.
bool takeConsoleOption(std::string_view argument, ConsoleOptions &options);

// The arguments after the console's own name: its options, and the index of
// the program's name (the arguments' size when none is given).
struct ConsoleCall {
    ConsoleOptions options;
    std::size_t program = 0;
};
ConsoleCall readConsoleCall(const std::vector<std::string> &arguments);

// A Windows command line, read as the C runtime reads it. Where the program's
// name ends, with the blanks after it (the name itself runs to the next quote
// when quoted, else to the next blank).
std::size_t afterProgramName(std::wstring_view line);
// The argument that starts at `from` (no blank there), and where the next one
// starts: blanks separate arguments outside quotes; 2n backslashes and a
// quote give n backslashes and open or close a quote, 2n+1 and a quote give n
// and a quote; "" inside quotes is a quote.
struct WindowsArgument {
    std::wstring value;
    std::size_t next = 0;
};
std::optional<WindowsArgument> windowsArgument(std::wstring_view line, std::size_t from);

} // namespace kelda::console
