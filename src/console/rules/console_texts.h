#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelda::console {

// The console's own words and what it sends its terminal, UTF-8.

// The line said before the program starts: how to stop it.
std::string stopHint();
// The usage line, when no program is given.
std::string usageLine();

// The line the console shows once the program has ended, with the request
// to press Enter.
std::string exitLine(int exitCode);
std::string signalLine(int signal);
std::string interruptLine();
std::string cannotStartLine(const std::string &program, const std::string &reason);
// Said when the result could not be handed to the editor.
std::string resultNotWrittenLine(const std::string &path, const std::string &reason);

// The system's reasons both systems share, each half's error codes sorted
// into them.
enum class Failure { NotFound, NotAFolder, AccessDenied, NotAProgram, TooLong, OutOfMemory, NoSpace, ReadOnly, Other };
// Why a program did not start, or a file could not be written, in Russian;
// `systemText` (the system's own words) for any other reason.
std::string startFailureText(Failure failure, const std::string &systemText);
std::string writeFailureText(Failure failure, const std::string &systemText);

// Whether the program's end is the one Ctrl+C gives: ended by SIGINT, or the
// code java and Windows give then (130, 0xC000013A).
bool endedByCtrlC(bool signalled, int code);

// The longest start of `text` of at most `bytes` bytes that ends at a
// character's end.
std::string_view utf8Prefix(std::string_view text, std::size_t bytes);
// `text` without a character its end cuts short.
std::string_view wholeCharacters(std::string_view text);
// At most `characters` characters of `text`; a text cut short ends in "…".
std::string shortened(std::string_view text, std::size_t characters);

// `text` with every line longer than `width` characters broken at blanks
// (the blank at a break dropped); a word longer than a whole line is broken
// where the line ends. A width below 2 leaves the text as it is.
std::string wrapText(std::string_view text, int width);

// Sent to a terminal before the console's own lines, so that whatever state
// the program left it in (concealed or coloured text, the alternate screen,
// a hidden cursor, another character set, mouse reports) they are seen.
std::string terminalReset();
// Sets a terminal window's title; control characters of `title` are left out.
std::string titleSequence(std::string_view title);

// The program's name for the window's title: the class a java command line
// runs ("com.example.Hello"), the jar's file name for "-jar", else the
// program's file name. `arguments` starts with the program itself.
std::string programTitle(const std::vector<std::string> &arguments);

} // namespace kelda::console
