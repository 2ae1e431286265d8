// kelda-console: the window a pupil's program runs in. It starts the program
// given on its command line in this console, passes the program's error
// output through as it comes, and once the program has ended says how, with
// a crash explained, tells the editor the same when asked to, and waits for
// Enter so the window stays until read. When the window goes, the program
// goes with it.
//
//   kelda-console [--result=FILE] PROGRAM [ARGUMENTS...]
#include "console/console_child.h"
#include "console/rules/console_texts.h"
#include "console/rules/crash_explanation.h"
#include "console/rules/run_result_text.h"

#include <algorithm>

using namespace kelda::console;

namespace {

// A source file longer than this is not counted: any line is taken as in it.
constexpr std::size_t kCountedSourceBytes = 16 * 1024 * 1024;

std::optional<long> sourceLines(const std::string &relativePath)
{
    const std::optional<std::string> text = readPupilFile(relativePath, kCountedSourceBytes + 1);
    if (!text)
        return std::nullopt;
    if (text->size() > kCountedSourceBytes)
        return kUncountedLines;
    const long breaks = long(std::count(text->begin(), text->end(), '\n'));
    return breaks + (text->empty() || text->back() == '\n' ? 0 : 1);
}

RunEnd runEnd(const ChildOutcome &outcome, const CrashReading &crash)
{
    RunEnd end;
    end.code = outcome.code;
    end.crash = crash;
    if (!outcome.started) {
        end.ending = RunEnding::NotStarted;
        end.program = outcome.command;
        end.startError = outcome.startError;
    } else if (outcome.hungUp) {
        end.ending = RunEnding::Closed;
    } else if (endedByCtrlC(outcome.signalled, outcome.code)) {
        end.ending = RunEnding::Interrupted;
    } else if (outcome.signalled) {
        end.ending = RunEnding::Signalled;
    }
    return end;
}

std::string endLine(const RunEnd &end)
{
    switch (end.ending) {
    case RunEnding::NotStarted:
        return cannotStartLine(end.program, end.startError);
    case RunEnding::Interrupted:
        return interruptLine();
    case RunEnding::Signalled:
        return signalLine(end.code);
    case RunEnding::Exited:
    case RunEnding::Closed:
        break;
    }
    return exitLine(end.code);
}

} // namespace

int main(int argc, char **argv)
{
    prepareConsole();
    const ConsoleCommand command = readCommand(argc, argv);
    if (command.program.empty()) {
        say(usageLine() + "\n");
        return 2;
    }
    setTitle(programTitle(command.program));
    say(wrapText(stopHint(), terminalWidth() - 1) + "\n");

    ErrorCapture errors;
    const ChildOutcome outcome = runChild(command, [&errors](std::string_view bytes) { errors.append(bytes); });
    CrashReading crash;
    if (outcome.started && !outcome.hungUp && !endedByCtrlC(outcome.signalled, outcome.code)
        && (outcome.signalled || outcome.code != 0))
        crash = readCrash(errorTextAsUtf8(errors.text()), sourceLines);
    const RunEnd end = runEnd(outcome, crash);

    std::string text = "\n";
    text += crashLines(crash, pathSeparator());
    if (!command.options.resultPath.empty()) {
        const std::string failure = writeWholeFile(command.options.resultPath, runResultText(end));
        if (!failure.empty())
            text += resultNotWrittenLine(command.options.resultPath, failure) + "\n";
    }
    if (outcome.hungUp) {
        endProgramGroup();
        return 1;
    }
    restoreTerminal();
    say(wrapText(text + endLine(end), terminalWidth() - 1) + "\n");
    waitForEnter();
    endProgramGroup();
    return outcome.started && !outcome.signalled ? outcome.code : 1;
}
