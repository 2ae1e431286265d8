#pragma once

namespace kelda {

struct Workspace;

void JshellCommand(Workspace &ws);
void SceneBuilderCommand(Workspace &ws);

} // namespace kelda
