#include "compile_run/compile_run.h"

#include "workspace/process_runner.h"
#include "compile_run/rules/compile_report.h"
#include "compile_run/rules/java_commands.h"
#include "java/rules/source_inspection.h"
#include "workspace/current_dir.h"
#include "workspace/editor.h"
#include "workspace/rules/paths.h"
#include "workspace/workspace.h"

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

// Tells the pupil why the compile failed, with javac's own messages, and
// puts the caret on the line of the first error once they have read it.
void reportFailedCompile(const Workspace &ws, const ChildEnd &end)
{
    const CompileReport report = compileFailureReport(ws.profile, ws.CurrentFile, end);
    ws.reportError(report.text, report.detail);
    if (report.errorLine > 0 && report.errorLine <= ws.editor->lineCount())
        ws.editor->setCursorPosition(report.errorLine - 1, 0);
}

// Run and windowed run differ only in the launcher and in whether the folder
// is entered before or after the parameters are cleared.
void runClass(Workspace &ws, const QString &launcherName, bool enterFolderFirst)
{
    if (!ws.editor->hasText())
        return;
    ProcessComponent &process = *ws.ProcessUTF8_1;
    const QString folder = folderPart(ws.CurrentFile, ws.profile);
    if (enterFolderFirst)
        enterFolder(folder);
    process.clearParameters();
    if (!enterFolderFirst)
        enterFolder(folder);
    ws.CurrentFileName = fileNamePart(ws.CurrentFile, ws.profile);
    ws.PackageName = detectedPackageName(ws.editor->lines());
    echoAndStart(ws, process,
                 classRunCommand(ws.profile, ws.JdkDir, launcherName, ws.CurrentFile, ws.PackageName));
}

} // namespace

bool compileCommand(Workspace &ws)
{
    if (!ws.editor->hasText())
        return false;
    ws.editor->saveToFile(ws.CurrentFile);
    enterFolder(folderPart(ws.CurrentFile, ws.profile));
    ProcessComponent &javac = *ws.ProcessUTF8_1;
    javac.clearParameters();
    ws.PackageName = detectedPackageName(ws.editor->lines());
    echoAndStart(ws, javac, javacCommand(ws.profile, ws.JdkDir, ws.JavacName, ws.CurrentFile, ws.PackageName),
                 true);
    const ChildEnd end = javac.waitForEnd(
        [&ws]() { return ws.dialogs->askYesNo(ws.mainWindow, compileTexts::stopQuestion); });
    if (end.succeeded())
        return true;
    reportFailedCompile(ws, end);
    return false;
}

void runCommand(Workspace &ws)
{
    runClass(ws, ws.JavaName, false);
}

void compileAndRunCommand(Workspace &ws)
{
    if (!ws.editor->hasText())
        return;
    // Only what compiled runs: after a failed compile the class file is old.
    if (compileCommand(ws))
        runCommand(ws);
}

void jarRunCommand(Workspace &ws)
{
    if (!ws.editor->hasText())
        return;
    enterFolder(folderPart(ws.CurrentFile, ws.profile));
    ws.CurrentFileName = fileNamePart(ws.CurrentFile, ws.profile);
    ProcessComponent &process = *ws.ProcessUTF8_4;
    process.clearParameters();
    echoAndStart(ws, process, jarRunCommand(ws.profile, ws.JdkDir, ws.CurrentFile));
}

void windowedRunCommand(Workspace &ws)
{
    runClass(ws, windowedLauncherName(ws.profile, ws.JavawName, ws.JavaName), true);
}

} // namespace kelda
