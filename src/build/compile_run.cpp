/*
 * Each command here takes the workspace and returns without touching it; Q_UNUSED only keeps the
 * compiler from warning about the parameter.
 */
#include "build/compile_run.h"

#include "workspace/workspace.h"

namespace kelda {

void CompileCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

void RunCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

void CompileAndRunCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

void JarRunCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

void WindowedRunCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

} // namespace kelda
