/*
 * Takes the workspace and leaves it unchanged; Q_UNUSED only prevents a compiler warning.
 */
#include "build/console_pause.h"

#include "workspace/workspace.h"

namespace kelda {

void InsertConsolePause(Workspace &ws)
{
    Q_UNUSED(ws);
}

} // namespace kelda
