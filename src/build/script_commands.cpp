/*
 * Both commands return without using the workspace; Q_UNUSED only prevents compiler warnings.
 */
#include "build/script_commands.h"

#include "workspace/workspace.h"

namespace kelda {

void CompileRunScriptCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

void RunScriptCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

} // namespace kelda
