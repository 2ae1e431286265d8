#pragma once

namespace kelda {

class ErrorMarks;
struct Workspace;

// Saves, runs javac and waits for it. The output pane then says below the
// echo how it ended, with a line for each error and warning that leads to its
// place. A failed compile is reported with javac's messages, each explained;
// errors and warnings in the source are marked in the editor, and a compile
// that worked marks its warnings only. True when javac ended with code 0.
bool compileCommand(Workspace &ws, ErrorMarks &marks);
void runCommand(Workspace &ws);
void compileAndRunCommand(Workspace &ws, ErrorMarks &marks);
void jarRunCommand(Workspace &ws);
void windowedRunCommand(Workspace &ws);

} // namespace kelda
