#pragma once

namespace kelda {

struct Workspace;

void CompileCommand(Workspace &ws);
void RunCommand(Workspace &ws);
void CompileAndRunCommand(Workspace &ws);
void JarRunCommand(Workspace &ws);
void WindowedRunCommand(Workspace &ws);

} // namespace kelda
