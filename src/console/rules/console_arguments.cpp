/*
 * Separates the console's own options from the program that follows them, and cuts a raw Windows
 * command line into arguments. On a list, readConsoleCall stops at the first argument that
 * takeConsoleOption refuses. On a raw line, afterProgramName gives the first position to read from
 * and each result's next gives the following one, until windowsArgument returns nothing.
 */
#include "console/rules/console_arguments.h"

namespace kelda::console {

namespace {

constexpr std::string_view kResultOption = "--result=";

bool blank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

std::size_t skipBlanks(std::wstring_view line, std::size_t at)
{
    while (at < line.size() && blank(line[at]))
        ++at;
    return at;
}

} // namespace

bool takeConsoleOption(std::string_view argument, ConsoleOptions &options)
{
    // A bare "--result=" is refused as well, so it ends the options and counts as the program's
    // name.
    if (argument.substr(0, kResultOption.size()) != kResultOption || argument.size() == kResultOption.size())
        return false;
    options.resultPath = std::string(argument.substr(kResultOption.size()));
    return true;
}

ConsoleCall readConsoleCall(const std::vector<std::string> &arguments)
{
    ConsoleCall call;
    while (call.program < arguments.size() && takeConsoleOption(arguments[call.program], call.options))
        ++call.program;
    return call;
}

std::size_t afterProgramName(std::wstring_view line)
{
    std::size_t at = 0;
    if (!line.empty() && line[0] == L'"') {
        const std::size_t close = line.find(L'"', 1);
        at = close == std::wstring_view::npos ? line.size() : close + 1;
    }
    // Text stuck to the closing quote still belongs to the name: in "a b"c d the next argument
    // starts at d.
    while (at < line.size() && !blank(line[at]))
        ++at;
    return skipBlanks(line, at);
}

std::optional<WindowsArgument> windowsArgument(std::wstring_view line, std::size_t from)
{
    if (from >= line.size() || blank(line[from]))
        return std::nullopt;
    WindowsArgument argument;
    bool quoted = false;
    std::size_t at = from;
    while (at < line.size() && (quoted || !blank(line[at]))) {
        if (line[at] == L'\\') {
            std::size_t slashes = 0;
            while (at < line.size() && line[at] == L'\\') {
                ++slashes;
                ++at;
            }
            // Three backslashes and a quote give one backslash and a literal quote. Two and a
            // quote give one backslash and leave the quote for the next pass, which opens or
            // closes quoting.
            if (at < line.size() && line[at] == L'"') {
                argument.value.append(slashes / 2, L'\\');
                if (slashes % 2 == 1) {
                    argument.value += L'"';
                    ++at;
                }
            } else {
                argument.value.append(slashes, L'\\');
            }
            continue;
        }
        if (line[at] == L'"') {
            if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
                argument.value += L'"';
                at += 2;
                continue;
            }
            quoted = !quoted;
            ++at;
            continue;
        }
        argument.value += line[at];
        ++at;
    }
    argument.next = skipBlanks(line, at);
    return argument;
}

} // namespace kelda::console
