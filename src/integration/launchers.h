/*
 * Entry points that start JShell and SceneBuilder as separate processes.
 */
#pragma once

namespace kelda {

struct Workspace;

void jshellCommand(Workspace &ws);
void sceneBuilderCommand(Workspace &ws);

} // namespace kelda
