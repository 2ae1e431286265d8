#include "compile_run/compile_run.h"

#include "compile_run/error_marks.h"
#include "process/process_runner.h"
#include "compile_run/rules/compile_report.h"
#include "compile_run/rules/java_commands.h"
#include "compile_run/rules/javac_explanations.h"
#include "java/rules/source_inspection.h"
#include "base/current_dir.h"
#include "editor/editor.h"
#include "base/rules/paths.h"
#include "workspace/output_places.h"
#include "workspace/workspace.h"

#include <algorithm>
#include <climits>

namespace kelda {

namespace {

// Shows the command where the user sees it, then starts it in `folder`.
// Returns the child. `environment` ("NAME=value") is set for the child only.
int echoAndStart(const Workspace &ws, ProcessMode mode, const JavaCommand &command, const QString &folder,
                 bool awaited = false, const QString &consoleHost = QString(), const QStringList &environment = {})
{
    if (!command.caption.isEmpty())
        ws.setCaption(command.caption);
    ws.showInOutput(command.echo);
    ProcessStart start;
    start.mode = mode;
    start.executable = command.executable;
    start.arguments = command.arguments;
    start.workingDirectory = folder;
    start.consoleHost = consoleHost;
    start.awaited = awaited;
    start.environment = environment;
    return ws.processes->start(start);
}

// javac's column in the editor's characters.
int editorColumn(const Workspace &ws, const JavacDiagnostic &d)
{
    const int column = diagnosticColumn(d);
    if (column < 0)
        return column;
    return characterColumn(QString::fromUtf8(ws.editor->line(d.line - 1)), column);
}

// Marks what javac found in the source, each with its explanation.
void markDiagnostics(const Workspace &ws, ErrorMarks &marks, const QList<JavacDiagnostic> &diagnostics,
                     const QStringList &names)
{
    QList<ErrorMarks::Mark> shown;
    for (const JavacDiagnostic &d : diagnostics) {
        if (d.line == 0 || !sameSourceFile(ws.profile, d.file, ws.currentFile))
            continue;
        ErrorMarks::Mark mark;
        mark.line = d.line - 1;
        mark.column = editorColumn(ws, d);
        mark.warning = !d.isError();
        mark.text = markText(d, names);
        shown.append(mark);
    }
    marks.show(shown);
}

// Says below the echo how the compile ended, a line for each of javac's
// findings, leading to its place.
void sayOutcome(const Workspace &ws, const ChildEnd &end, const QList<QByteArray> &compiled)
{
    QList<OutputLine> lines;
    for (const OutcomeLine &o : compileOutcome(ws.profile, ws.currentFile, detectedPackageName(compiled), end, compiled))
        lines.append(OutputLine{o.text, o.line - 1, o.column});
    ws.sayLines(lines);
}

// Tells the pupil why the compile failed, with javac's own messages
// explained, and puts the caret where they chose to go, else on the first
// error in the source.
void reportFailedCompile(const Workspace &ws, ErrorMarks &marks, const ChildEnd &end, const QStringList &names)
{
    CompileReport report = compileFailureReport(ws.profile, ws.currentFile, end);
    report.sourceNames = names;
    markDiagnostics(ws, marks, report.diagnostics, names);
    const ReportDetail detail = reportDetail(ws.profile, ws.currentFile, report);
    const int chosen = ws.reportError(report.text, detail);
    const int target = chosen >= 0 ? chosen : detail.startEntry;
    if (target < 0 || target >= report.diagnostics.size())
        return;
    const JavacDiagnostic &d = report.diagnostics[target];
    if (d.line < 1 || d.line > ws.editor->lineCount() || !sameSourceFile(ws.profile, d.file, ws.currentFile))
        return;
    // Past the line's end the caret would wrap to the next line.
    const int length = characterColumn(QString::fromUtf8(ws.editor->line(d.line - 1)), INT_MAX);
    ws.editor->setCursorPosition(d.line - 1, std::clamp(editorColumn(ws, d), 0, length));
}

// Run and windowed run differ in the launcher and in where the program
// runs: the run in a console of its own, under the console program that
// shows how it ended; the windowed run without one.
void runClass(Workspace &ws, const QString &launcherName, bool inConsole)
{
    if (!ws.editor->hasText())
        return;
    const QString folder = enterFolder(folderPart(ws.currentFile, ws.profile));
    const QString packageName = detectedPackageName(ws.editor->lines());
    const JavaCommand command = classRunCommand(ws.profile, ws.jdkDir, launcherName, ws.currentFile, packageName);
    if (inConsole)
        echoAndStart(ws, ProcessMode::OwnConsole, command, folder, false, consoleHostPath(ws.profile, ws.programDir));
    else
        echoAndStart(ws, ProcessMode::PipedShownConsole, command, folder);
}

} // namespace

bool compileCommand(Workspace &ws, ErrorMarks &marks)
{
    if (!ws.editor->hasText())
        return false;
    ws.editor->saveToFile(ws.currentFile);
    const QString folder = enterFolder(folderPart(ws.currentFile, ws.profile));
    const QList<QByteArray> compiled = ws.editor->lines();
    const QString packageName = detectedPackageName(compiled);
    // No console window: javac's output comes to the report. javac speaks
    // English on any system, so that what it says is read and explained the
    // same everywhere.
    const int javac =
        echoAndStart(ws, ProcessMode::PipedNoConsole,
                     javacCommand(ws.profile, ws.jdkDir, ws.javacName, ws.currentFile, packageName), folder, true,
                     QString(), javacEnvironment(qEnvironmentVariable("JAVA_TOOL_OPTIONS")));
    const ChildEnd end = ws.processes->waitForEnd(
        javac, [&ws]() { return ws.dialogs->askYesNo(ws.mainWindow, compileTexts::stopQuestion); });
    const QStringList names = sourceNames(compiled);
    sayOutcome(ws, end, compiled);
    if (end.succeeded()) {
        // Warnings only: marked, and said in the pane; no window.
        markDiagnostics(ws, marks, parseJavacDiagnostics(javacOutputText(end)), names);
        return true;
    }
    reportFailedCompile(ws, marks, end, names);
    return false;
}

void runCommand(Workspace &ws)
{
    runClass(ws, ws.javaName, true);
}

void compileAndRunCommand(Workspace &ws, ErrorMarks &marks)
{
    if (!ws.editor->hasText())
        return;
    // Only what compiled runs: after a failed compile the class file is old.
    if (compileCommand(ws, marks))
        runCommand(ws);
}

void jarRunCommand(Workspace &ws)
{
    if (!ws.editor->hasText())
        return;
    const QString folder = enterFolder(folderPart(ws.currentFile, ws.profile));
    echoAndStart(ws, ProcessMode::PipedNoConsole, jarRunCommand(ws.profile, ws.jdkDir, ws.currentFile), folder);
}

void windowedRunCommand(Workspace &ws)
{
    runClass(ws, windowedLauncherName(ws.profile, ws.javawName, ws.javaName), false);
}

} // namespace kelda
