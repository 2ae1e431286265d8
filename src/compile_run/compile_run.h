#pragma once

namespace kelda {

struct Workspace;

// Saves, runs javac and waits for it. A failed compile is reported with
// javac's messages; true when javac ended with code 0.
bool CompileCommand(Workspace &ws);
void RunCommand(Workspace &ws);
void CompileAndRunCommand(Workspace &ws);
void JarRunCommand(Workspace &ws);
void WindowedRunCommand(Workspace &ws);

} // namespace kelda
