#include "compile_run/compile_run.h"

#include "compile_run/error_marks.h"
#include "process/process_runner.h"
#include "compile_run/rules/compile_report.h"
#include "compile_run/rules/java_commands.h"
#include "java/rules/source_inspection.h"
#include "base/current_dir.h"
#include "editor/editor.h"
#include "base/rules/paths.h"
#include "workspace/workspace.h"

#include <algorithm>

namespace kelda {

namespace {

// Shows the command where the user sees it, then starts it.
void echoAndStart(const Workspace &ws, ProcessComponent &process, const JavaCommand &command,
                  bool awaited = false)
{
    if (!command.caption.isEmpty())
        ws.setCaption(command.caption);
    ws.showInOutput(command.echo);
    process.setExecutable(command.executable);
    for (const QString &argument : command.arguments)
        process.addParameter(argument);
    if (awaited)
        process.startAwaited();
    else
        process.start();
}

// Marks what javac found in the source, each with its explanation.
void markDiagnostics(const Workspace &ws, ErrorMarks &marks, const QList<JavacDiagnostic> &diagnostics)
{
    QList<ErrorMarks::Mark> shown;
    for (const JavacDiagnostic &d : diagnostics) {
        if (d.line == 0 || !sameSourceFile(ws.profile, d.file, ws.currentFile))
            continue;
        ErrorMarks::Mark mark;
        mark.line = d.line - 1;
        mark.column = d.column;
        mark.warning = !d.isError();
        mark.text = markText(d);
        shown.append(mark);
    }
    marks.show(shown);
}

// Tells the pupil why the compile failed, with javac's own messages
// explained, and puts the caret where they chose to go, else on the first
// error in the source.
void reportFailedCompile(const Workspace &ws, ErrorMarks &marks, const ChildEnd &end)
{
    const CompileReport report = compileFailureReport(ws.profile, ws.currentFile, end);
    markDiagnostics(ws, marks, report.diagnostics);
    const ReportDetail detail = reportDetail(ws.profile, ws.currentFile, report);
    const int chosen = ws.reportError(report.text, detail);
    const int target = chosen >= 0 ? chosen : detail.startEntry;
    if (target < 0 || target >= report.diagnostics.size())
        return;
    const JavacDiagnostic &d = report.diagnostics[target];
    if (d.line < 1 || d.line > ws.editor->lineCount() || !sameSourceFile(ws.profile, d.file, ws.currentFile))
        return;
    // javac counts characters; past the line's end the caret would wrap to
    // the next line.
    const int length = int(QString::fromUtf8(ws.editor->line(d.line - 1)).size());
    ws.editor->setCursorPosition(d.line - 1, std::clamp(d.column, 0, length));
}

// Run and windowed run differ only in the launcher and in whether the folder
// is entered before or after the parameters are cleared.
void runClass(Workspace &ws, const QString &launcherName, bool enterFolderFirst)
{
    if (!ws.editor->hasText())
        return;
    ProcessComponent &process = *ws.ProcessUTF8_1;
    const QString folder = folderPart(ws.currentFile, ws.profile);
    if (enterFolderFirst)
        enterFolder(folder);
    process.clearParameters();
    if (!enterFolderFirst)
        enterFolder(folder);
    const QString packageName = detectedPackageName(ws.editor->lines());
    echoAndStart(ws, process,
                 classRunCommand(ws.profile, ws.jdkDir, launcherName, ws.currentFile, packageName));
}

} // namespace

bool compileCommand(Workspace &ws, ErrorMarks &marks)
{
    if (!ws.editor->hasText())
        return false;
    ws.editor->saveToFile(ws.currentFile);
    enterFolder(folderPart(ws.currentFile, ws.profile));
    ProcessComponent &javac = *ws.ProcessUTF8_1;
    javac.clearParameters();
    const QString packageName = detectedPackageName(ws.editor->lines());
    echoAndStart(ws, javac, javacCommand(ws.profile, ws.jdkDir, ws.javacName, ws.currentFile, packageName),
                 true);
    const ChildEnd end = javac.waitForEnd(
        [&ws]() { return ws.dialogs->askYesNo(ws.mainWindow, compileTexts::stopQuestion); });
    if (end.succeeded()) {
        marks.clear();
        return true;
    }
    reportFailedCompile(ws, marks, end);
    return false;
}

void runCommand(Workspace &ws)
{
    runClass(ws, ws.javaName, false);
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
    enterFolder(folderPart(ws.currentFile, ws.profile));
    ProcessComponent &process = *ws.ProcessUTF8_4;
    process.clearParameters();
    echoAndStart(ws, process, jarRunCommand(ws.profile, ws.jdkDir, ws.currentFile));
}

void windowedRunCommand(Workspace &ws)
{
    runClass(ws, windowedLauncherName(ws.profile, ws.javawName, ws.javaName), true);
}

} // namespace kelda
