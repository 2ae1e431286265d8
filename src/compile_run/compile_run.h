#pragma once

namespace kelda {

struct Workspace;

// Saves, runs javac and waits for it. A failed compile is reported with
// javac's messages; true when javac ended with code 0.
bool compileCommand(Workspace &ws);
void runCommand(Workspace &ws);
void compileAndRunCommand(Workspace &ws);
void jarRunCommand(Workspace &ws);
void windowedRunCommand(Workspace &ws);

} // namespace kelda
