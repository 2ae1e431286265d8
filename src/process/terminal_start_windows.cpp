#include "process/terminal_start.h"

namespace kelda {

// Windows makes a console window itself (CREATE_NEW_CONSOLE): no terminal.
bool startInTerminal(const ProcessStart &, const QProcessEnvironment &, const ExecutableFinder &, const QString &,
                     const LateFailureReport &, QObject *)
{
    return false;
}

} // namespace kelda
