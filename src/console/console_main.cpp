// kelda-console: the window a pupil's program runs in. It starts the program
// given on its command line in this console, passes the program's error
// output through as it comes, and once the program has ended says how, with
// a crash explained, and waits for Enter so the window stays until read.
//
//   kelda-console PROGRAM [ARGUMENTS...]
#include "console/console_child.h"
#include "console/rules/crash_explanation.h"

using namespace kelda::console;

namespace {

// Enough for the deepest stack trace java prints (1024 frames) and more.
constexpr std::size_t kErrorTailBytes = 512 * 1024;

} // namespace

int main(int argc, char **argv)
{
    prepareConsole();
    if (argc < 2) {
        say("kelda-console ПРОГРАММА [АРГУМЕНТЫ...]: запускает программу в этом окне и ждёт Enter, "
            "когда она завершится.\n");
        return 2;
    }
    Tail errors(kErrorTailBytes);
    const ChildOutcome outcome = runChild(argc, argv, [&errors](std::string_view bytes) { errors.append(bytes); });

    std::string text = "\n";
    if (!outcome.started) {
        text += cannotStartLine(outcome.command, outcome.startError);
    } else {
        if (outcome.signalled || outcome.code != 0)
            text += explainCrash(errorTextAsUtf8(errors.text()), fileInCurrentFolder);
        text += outcome.signalled ? signalLine(outcome.code) : exitLine(outcome.code);
    }
    say(text + "\n");
    waitForEnter();
    return outcome.started && !outcome.signalled ? outcome.code : 1;
}
