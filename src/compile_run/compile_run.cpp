#include "compile_run/compile_run.h"

#include "compile_run/process_runner.h"
#include "compile_run/rules/java_commands.h"
#include "compile_run/rules/source_inspection.h"
#include "workspace/current_dir.h"
#include "workspace/editor.h"
#include "workspace/rules/paths.h"
#include "workspace/workspace.h"

namespace kelda {

namespace {

QString detectedPackage(const Workspace &ws)
{
    return QString::fromUtf8(DetectPackage(ws.editor->lines()));
}

// Shows the command where the user sees it, then starts it.
void echoAndStart(const Workspace &ws, ProcessComponent &process, const JavaCommand &command)
{
    if (!command.caption.isEmpty())
        ws.setCaption(command.caption);
    ws.showInOutput(command.echo);
    process.setExecutable(command.executable);
    for (const QString &argument : command.arguments)
        process.addParameter(argument);
    process.start();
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
    ws.PackageName = detectedPackage(ws);
    echoAndStart(ws, process,
                 classRunCommand(ws.profile, ws.JdkDir, launcherName, ws.CurrentFile, ws.PackageName));
}

} // namespace

void CompileCommand(Workspace &ws)
{
    if (!ws.editor->hasText())
        return;
    ws.editor->saveToFile(ws.CurrentFile);
    enterFolder(folderPart(ws.CurrentFile, ws.profile));
    ProcessComponent &javac = *ws.ProcessUTF8_1;
    javac.clearParameters();
    ws.PackageName = detectedPackage(ws);
    echoAndStart(ws, javac, javacCommand(ws.profile, ws.JdkDir, ws.JavacName, ws.CurrentFile, ws.PackageName));
    javac.waitForEnd();
}

void RunCommand(Workspace &ws)
{
    runClass(ws, ws.JavaName, false);
}

void CompileAndRunCommand(Workspace &ws)
{
    if (!ws.editor->hasText())
        return;
    CompileCommand(ws);
    RunCommand(ws);
}

void JarRunCommand(Workspace &ws)
{
    if (!ws.editor->hasText())
        return;
    enterFolder(folderPart(ws.CurrentFile, ws.profile));
    ws.CurrentFileName = fileNamePart(ws.CurrentFile, ws.profile);
    ProcessComponent &process = *ws.ProcessUTF8_4;
    process.clearParameters();
    echoAndStart(ws, process, jarRunCommand(ws.profile, ws.JdkDir, ws.CurrentFile));
}

void WindowedRunCommand(Workspace &ws)
{
    runClass(ws, windowedLauncherName(ws.profile, ws.JavawName, ws.JavaName), true);
}

} // namespace kelda
