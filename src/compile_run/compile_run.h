#pragma once

namespace kelda {

class ErrorMarks;
class JavacArchive;
struct Workspace;

// Saves, runs javac and waits for it. The output pane then says below the
// echo how it ended, with a line for each error and warning that leads to its
// place. A failed compile is reported with javac's messages, each explained;
// errors and warnings in the source are marked in the editor, and a compile
// that worked marks its warnings only. True when javac ended with code 0.
// javac's JVM starts with the options and the archive `archive` has for the
// JDK in force; the command line and the echo are javac's own.
bool compileCommand(Workspace &ws, ErrorMarks &marks, JavacArchive &archive);
void runCommand(Workspace &ws);
void compileAndRunCommand(Workspace &ws, ErrorMarks &marks, JavacArchive &archive);
void jarRunCommand(Workspace &ws);
void windowedRunCommand(Workspace &ws);

// After start-up and after the JDK changed: the archive for javac of the JDK
// in force is made in the background (or checked, when it is there), for
// javac started as the compile starts it.
void prepareJavacArchive(const Workspace &ws, JavacArchive &archive);

} // namespace kelda
