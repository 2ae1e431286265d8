/*
 * Declares a command on the workspace, which a forward declaration suffices to pass by reference.
 */
#pragma once

namespace kelda {

struct Workspace;

void InsertConsolePause(Workspace &ws);

} // namespace kelda
