#pragma once

namespace kelda {

class ErrorMarks;
struct Workspace;

// Saves, runs javac and waits for it. A failed compile is reported with
// javac's messages, each explained, and its errors and warnings in the source
// are marked in the editor; a successful one clears the marks. True when
// javac ended with code 0.
bool compileCommand(Workspace &ws, ErrorMarks &marks);
void runCommand(Workspace &ws);
void compileAndRunCommand(Workspace &ws, ErrorMarks &marks);
void jarRunCommand(Workspace &ws);
void windowedRunCommand(Workspace &ws);

} // namespace kelda
