/*
 * Turns a finished run's RunEnd into the keyed text the editor reads. The version line, the ending
 * and the code come first, then whichever groups of fields the ending and the crash's kind call
 * for, then the closing line. Values pass through one helper that cuts and escapes them, so each
 * field takes exactly one line.
 */
#include "console/rules/run_result_text.h"

#include "console/rules/console_texts.h"

namespace kelda::console {

namespace {

void field(std::string &text, std::string_view key, std::string_view value, std::size_t limit)
{
    // Both hex digits are always written, in lower case: byte 0x1B gives digits[1] and digits[11],
    // so "\x1b".
    static const char digits[] = "0123456789abcdef";
    text += key;
    text += ' ';
    for (const char c : utf8Prefix(value, limit)) {
        // Without the cast, a signed char would make the bytes of Cyrillic text negative, and the
        // test below 0x20 would escape them as control characters.
        const auto byte = static_cast<unsigned char>(c);
        // Doubling the backslash keeps a value that holds a backslash and an "n" distinct from one
        // holding a real line break.
        if (c == '\\')
            text += "\\\\";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else if (c == '\t')
            text += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            text += std::string("\\x") + digits[byte >> 4] + digits[byte & 0xF];
        else
            text += c;
    }
    text += '\n';
}

std::string_view endingName(RunEnding ending)
{
    switch (ending) {
    case RunEnding::Exited:
        return "exited";
    case RunEnding::Signalled:
        return "signalled";
    case RunEnding::Interrupted:
        return "interrupted";
    case RunEnding::Closed:
        return "closed";
    case RunEnding::NotStarted:
        return "not-started";
    }
    // Reached only by a value outside the enumerators.
    return "exited";
}

} // namespace

std::string runResultText(const RunEnd &end)
{
    // Each value's bound, in bytes before escaping (at most four bytes each
    // after it): together far below kRunResultLimit.
    constexpr std::size_t kShort = 1024;
    constexpr std::size_t kLong = 4096;
    std::string text = "kelda-run-result 1\n";
    field(text, "ending", endingName(end.ending), kShort);
    field(text, "code", std::to_string(end.code), kShort);
    if (end.ending == RunEnding::NotStarted) {
        field(text, "program", end.program, kLong);
        field(text, "start-error", end.startError, kShort);
    }
    const CrashReading &crash = end.crash;
    if (crash.kind == CrashReading::Kind::Exception) {
        field(text, "exception", crash.exceptionClass, kShort);
        field(text, "message", crash.message, kShort);
        field(text, "summary", crash.summary, kShort);
        field(text, "explanation", crash.explanation, kLong);
        // A path over the bound is left out whole, together with its line, because a cut path
        // would name another file: 4096 bytes still pass, 4097 do not.
        if (crash.place && crash.place->path.size() <= kLong) {
            field(text, "file", crash.place->path, kLong);
            field(text, "line", std::to_string(crash.place->line), kShort);
        }
    } else if (crash.kind == CrashReading::Kind::Launcher) {
        field(text, "launcher-error", crash.summary, kShort);
        field(text, "explanation", crash.explanation, kLong);
    }
    return text + "end\n";
}

} // namespace kelda::console
