#include "integration/launchers.h"

#include "workspace/workspace.h"

namespace kelda {

void JshellCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

void SceneBuilderCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

} // namespace kelda
