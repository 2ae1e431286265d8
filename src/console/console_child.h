#pragma once

#include "console/rules/console_arguments.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelda::console {

// The platform's half of the console program: how the child starts in this
// console and ends with it, how text reaches the pupil and how the window
// waits.

// What the console was asked to run: its own options, and the program with
// its arguments as UTF-8 text (the first is the program; none when it was
// given no program). The program gets its arguments as the console got
// them, unchanged.
struct ConsoleCommand {
    ConsoleOptions options;
    std::vector<std::string> program;
};
ConsoleCommand readCommand(int argc, char **argv);

// How the child ended.
struct ChildOutcome {
    bool started = false;
    std::string command;    // the program, as the pupil would read it (UTF-8)
    std::string startError; // why it did not start, in Russian where the reason is a common one
    bool signalled = false; // ended by a signal (POSIX only): `code` is the signal
    int code = 0;
    bool hungUp = false; // the window went or the console was told to end, and the child with it
};

// Makes the console show what the child and this program write, Cyrillic
// included, read what is typed the way the child decodes it, and notice when
// its window goes or it is told to end. Notes the terminal's state for
// restoreTerminal.
void prepareConsole();

// The window's title.
void setTitle(const std::string &title);

// The terminal's width in characters; 0 when the output is no terminal.
int terminalWidth();

// Undoes what the program did to the terminal (its attributes, screen,
// cursor, modes), so that the console's own lines are seen, and drops what
// was typed and not read while the program ran; nothing when the output is
// no terminal.
void restoreTerminal();

// Starts the program in the current directory, with this console's input
// and output and a pipe for its error output: each piece read there is
// written to this console's error output at once and handed to `onError`.
// The child and whatever it starts end together when the console goes. Returns
// once the child has ended and what was left in the pipe is read (a bounded
// while: a process the child started may hold the pipe open).
ChildOutcome runChild(const ConsoleCommand &command, const std::function<void(std::string_view)> &onError);

// The error output's bytes as UTF-8 (they come in the system's code page on
// Windows).
std::string errorTextAsUtf8(const std::string &bytes);

// Writes UTF-8 text to this console's output.
void say(const std::string &text);

// Waits until the pupil presses Enter (or the input ends). False when the
// window went or the console was told to end meanwhile.
bool waitForEnter();

// Ends whatever is left of what the child started: asked first, then made to.
void endProgramGroup();

// The start of a regular file below the current directory (`relativePath`
// with "/" between folders), at most `limit` bytes; nothing when there is
// none.
std::optional<std::string> readPupilFile(const std::string &relativePath, std::size_t limit);

// What separates folders in a path the pupil reads.
char pathSeparator();

// Writes `text` to `path` at once or not at all: another program that
// watches the folder sees the whole file or none. Makes the file's own
// folder when it is missing. Empty on success, else why not (Russian).
std::string writeWholeFile(const std::string &path, const std::string &text);

} // namespace kelda::console
