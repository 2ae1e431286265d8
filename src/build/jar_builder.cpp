/*
 * Takes the workspace and returns at once, leaving it as it was.
 */
#include "build/jar_builder.h"

#include "workspace/workspace.h"

namespace kelda {

void BuildJarCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

} // namespace kelda
