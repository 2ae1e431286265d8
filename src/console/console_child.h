#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kelda::console {

// The platform's half of the console program: how the child starts in this
// console, how text reaches the pupil and how the window waits.

// How the child ended.
struct ChildOutcome {
    bool started = false;
    std::string command;    // the program's command line, as the pupil would read it (UTF-8)
    std::string startError; // why it did not start, in the system's words
    bool signalled = false; // ended by a signal (POSIX only): `code` is the signal
    int code = 0;
};

// Makes the console show what the child and this program write, Cyrillic
// included, and read what is typed the way the child decodes it.
void prepareConsole();

// Starts the program named by our own arguments after our name, exactly as
// given, in the current directory, with this console's input and output and
// a pipe for its error output: each piece read there is written to this
// console's error output at once and handed to `onError`. Returns once the
// child has ended and its error output is closed.
ChildOutcome runChild(int argc, char **argv, const std::function<void(std::string_view)> &onError);

// The error output's bytes as UTF-8 (they come in the system's code page on
// Windows).
std::string errorTextAsUtf8(const std::string &bytes);

// Writes UTF-8 text to this console's output.
void say(const std::string &text);

// Waits until the pupil presses Enter (or the input ends); what was typed
// before the wait is dropped.
void waitForEnter();

// Whether a file of that name lies in the current directory.
bool fileInCurrentFolder(const std::string &name);

} // namespace kelda::console
