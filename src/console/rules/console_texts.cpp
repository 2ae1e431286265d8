/*
 * Words the console's messages in Russian and shapes text for a terminal: it wraps and shortens
 * lines, builds escape sequences and picks a window title. The functions keep no state between
 * calls. The cutting and wrapping ones share one rule, that a UTF-8 character is a byte plus the
 * continuation bytes after it, so widths count characters while utf8Prefix counts bytes. System
 * errors arrive already sorted into Failure, and the two failure functions word the same value
 * differently for starting a program and for writing a file.
 */
#include "console/rules/console_texts.h"

#include <algorithm>

namespace kelda::console {

namespace {

// Starts with a blank, so it can follow a sentence's full stop directly.
constexpr std::string_view kPressEnter = " Нажмите Enter, чтобы закрыть окно.";

bool continuation(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; the cast keeps the test independent of
    // whether char is signed.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The characters of a line, each as its bytes.
std::vector<std::string_view> charactersOf(std::string_view line)
{
    std::vector<std::string_view> characters;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t end = i + 1;
        while (end < line.size() && continuation(line[end]))
            ++end;
        characters.push_back(line.substr(i, end - i));
        i = end;
    }
    return characters;
}

void wrapLine(std::string_view line, std::size_t width, std::string &out)
{
    const std::vector<std::string_view> characters = charactersOf(line);
    std::size_t start = 0;
    while (characters.size() - start > width) {
        // The last blank that leaves the line within the width.
        std::size_t cut = start + width;
        // The search starts one past the last character that fits, since a blank there lets the
        // line fill the whole width. With width 3, "ab cd" starts at c, steps back to the blank,
        // and gives "ab" and "cd".
        while (cut > start && characters[cut] != " ")
            --cut;
        std::size_t next = cut + 1;
        // No blank to break at: the word is split after exactly width characters and nothing is
        // dropped, so next equals cut. This also guarantees that start moves on.
        if (cut == start) {
            cut = start + width;
            next = cut;
        }
        for (std::size_t i = start; i < cut; ++i)
            out += characters[i];
        out += '\n';
        start = next;
        // Further blanks at the break are dropped too, so a continued line does not begin with
        // one.
        while (start < characters.size() && characters[start] == " ")
            ++start;
    }
    for (std::size_t i = start; i < characters.size(); ++i)
        out += characters[i];
}

std::string fileNameOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

std::string stopHint()
{
    return "Чтобы остановить программу, нажмите Ctrl+C или закройте это окно.";
}

std::string usageLine()
{
    return "kelda-console [--result=ФАЙЛ] ПРОГРАММА [АРГУМЕНТЫ...]: запускает программу в этом окне и ждёт Enter, "
           "когда она завершится.";
}

std::string exitLine(int exitCode)
{
    return "Программа завершилась (код " + std::to_string(exitCode) + ")." + std::string(kPressEnter);
}

std::string signalLine(int signal)
{
    return "Программа прервана (сигнал " + std::to_string(signal) + ")." + std::string(kPressEnter);
}

std::string interruptLine()
{
    return "Программа остановлена (Ctrl+C)." + std::string(kPressEnter);
}

std::string cannotStartLine(const std::string &program, const std::string &reason)
{
    return "Не удалось запустить " + program + ": " + reason + "." + std::string(kPressEnter);
}

std::string resultNotWrittenLine(const std::string &path, const std::string &reason)
{
    return "Kelda не узнает, как завершилась программа: не удалось записать файл " + path + " (" + reason + ").";
}

std::string startFailureText(Failure failure, const std::string &systemText)
{
    // Each Failure is named and there is no default, so a compiler can warn when a new value is
    // left unhandled. The values that break out use the system's own words.
    switch (failure) {
    case Failure::NotFound:
    case Failure::NotAFolder:
        return "программа не найдена";
    case Failure::AccessDenied:
        return "нет прав на запуск этой программы";
    case Failure::NotAProgram:
        return "этот файл не программа";
    case Failure::TooLong:
        return "слишком длинная команда";
    case Failure::OutOfMemory:
        return "не хватило памяти";
    case Failure::NoSpace:
    case Failure::ReadOnly:
    case Failure::Other:
        break;
    }
    return systemText;
}

std::string writeFailureText(Failure failure, const std::string &systemText)
{
    switch (failure) {
    case Failure::NotFound:
        return "нет такой папки";
    case Failure::NotAFolder:
        return "на его пути не папка, а файл";
    case Failure::AccessDenied:
        return "нет прав на запись";
    case Failure::TooLong:
        return "слишком длинное имя";
    case Failure::OutOfMemory:
        return "не хватило памяти";
    case Failure::NoSpace:
        return "на диске нет места";
    case Failure::ReadOnly:
        return "диск только для чтения";
    case Failure::NotAProgram:
    case Failure::Other:
        break;
    }
    return systemText;
}

bool endedByCtrlC(bool signalled, int code)
{
    constexpr int kSigint = 2;
    // The Windows status as a signed 32-bit exit code: 3221225786 - 4294967296 = -1073741510.
    constexpr int kControlCExit = int(0xC000013AU - 0x100000000LL);
    // For a signalled end the code is the signal's number, so it is compared with 2 alone; an
    // ordinary exit with code 2 is not taken for Ctrl+C.
    return signalled ? code == kSigint : code == 128 + kSigint || code == kControlCExit;
}

std::string_view utf8Prefix(std::string_view text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    // text[end] is the first byte left out. While it is a continuation byte the cut lies inside a
    // character, so it moves back to that character's first byte: two 2-byte letters cut at 3
    // bytes keep 2.
    while (end > 0 && continuation(text[end]))
        --end;
    return text.substr(0, end);
}

std::string_view wholeCharacters(std::string_view text)
{
    std::size_t lead = text.size();
    // Steps back over the trailing continuation bytes, at most four, so that text[lead - 1] is the
    // byte that should begin the last character.
    while (lead > 0 && text.size() - lead < 4 && continuation(text[lead - 1]))
        --lead;
    if (lead == 0)
        return text.substr(0, 0);
    --lead;
    const auto byte = static_cast<unsigned char>(text[lead]);
    // The first byte tells how long its character must be. For "a" followed by E2 80, lead is 1
    // and the length 3, but only 2 bytes are there, so just "a" remains.
    const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return text.size() - lead < length ? text.substr(0, lead) : text;
}

std::string shortened(std::string_view text, std::size_t characters)
{
    std::size_t end = 0;
    for (std::size_t counted = 0; end < text.size(); ++counted) {
        // Reached only while text is left, so a text of exactly this many characters comes back
        // whole, without the ellipsis.
        if (counted == characters)
            return std::string(text.substr(0, end)) + "…";
        ++end;
        while (end < text.size() && continuation(text[end]))
            ++end;
    }
    return std::string(text);
}

std::string wrapText(std::string_view text, int width)
{
    if (width < 2)
        return std::string(text);
    std::string out;
    while (true) {
        const std::size_t end = text.find('\n');
        // Each line is wrapped by itself, so line breaks already in the text stay, a final one
        // included.
        wrapLine(text.substr(0, end), std::size_t(width), out);
        if (end == std::string_view::npos)
            return out;
        out += '\n';
        text.remove_prefix(end + 1);
    }
}

std::string terminalReset()
{
    // The cursor is saved first: leaving an alternate screen restores the
    // cursor the normal one saved, and where no program entered one, that is
    // this very place. The attributes follow, since a restore brings back
    // the saved ones.
    return "\0337"                                        // save the cursor
           "\033[?1049l"                                  // the normal screen
           "\033[0m"                                      // plain text: no colour, no concealed text
           "\033(B\017"                                   // the ASCII character set, shifted in
           "\033[?25h"                                    // the cursor shown
           "\033[?7h"                                     // lines wrap at the edge
           "\033[4l"                                      // characters replace, not insert
           "\033[?1000l\033[?1002l\033[?1003l\033[?1006l" // no mouse reports
           "\033[?2004l"                                  // no bracketed paste
           "\033[?1l\033>";                               // the cursor and keypad keys as usual
}

std::string titleSequence(std::string_view title)
{
    std::string text = "\033]0;";
    for (const char c : utf8Prefix(title, 256)) {
        // An ESC or BEL inside the title would end the sequence early and spill the rest onto the
        // screen. The unsigned cast lets the bytes of non-ASCII letters through.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            text += c;
    }
    return text + "\007";
}

std::string programTitle(const std::vector<std::string> &arguments)
{
    if (arguments.empty())
        return {};
    // The launcher's options that take the next argument as their value.
    static const std::vector<std::string_view> valued = {"-cp",           "-classpath",
                                                         "--class-path",  "-p",
                                                         "--module-path", "--upgrade-module-path",
                                                         "--add-modules", "--limit-modules",
                                                         "--add-reads",   "--add-exports",
                                                         "--add-opens",   "--patch-module",
                                                         "--source"};
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // As the last argument these options have no value to read; the loop then ends and the
        // program's file name is used.
        if ((argument == "-jar" || argument == "-m" || argument == "--module") && i + 1 < arguments.size()) {
            const std::string &value = arguments[i + 1];
            if (argument == "-jar")
                return fileNameOf(value);
            // A module's value may be "module/pkg.Main", which gives "pkg.Main"; without a slash
            // the module's name itself is the title.
            const std::size_t slash = value.find('/');
            return slash == std::string::npos ? value : value.substr(slash + 1);
        }
        // The option's value must be skipped, or it would pass for the class: in "java -cp out
        // Hello" the step over "out" leads to "Hello".
        if (std::find(valued.begin(), valued.end(), argument) != valued.end()) {
            ++i;
            continue;
        }
        if (argument.empty() || argument[0] != '-')
            return argument;
    }
    return fileNameOf(arguments[0]);
}

} // namespace kelda::console
