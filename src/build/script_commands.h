/*
 * Declares two commands that receive the workspace by reference, without needing its full
 * definition.
 */
#pragma once

namespace kelda {

struct Workspace;

void CompileRunScriptCommand(Workspace &ws);
void RunScriptCommand(Workspace &ws);

} // namespace kelda
