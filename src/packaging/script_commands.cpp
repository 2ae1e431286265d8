#include "packaging/script_commands.h"

#include "workspace/process_runner.h"
#include "java/rules/source_inspection.h"
#include "packaging/rules/script_texts.h"
#include "workspace/current_dir.h"
#include "workspace/editor.h"
#include "workspace/rules/paths.h"
#include "workspace/text_file.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace kelda {

namespace {

// Steps both writers share: save the source, enter its folder, name the file.
void enterDocument(Workspace &ws)
{
    ws.editor->saveToFile(ws.CurrentFile);
    enterFolder(folderPart(ws.CurrentFile, ws.profile));
    ws.CurrentFileName = fileNamePart(ws.CurrentFile, ws.profile);
}

void writeAndStart(Workspace &ws, void (*writer)(Workspace &), const QString &scriptName)
{
    if (!ws.editor->hasText())
        return;
    ProcessComponent &console = *ws.ProcessUTF8_2;
    console.clearParameters();
    if (!ws.profile.isWin())
        return;
    writer(ws);
    // The script just written, in the document folder, which is current.
    console.setExecutable(QDir::toNativeSeparators(QFileInfo(scriptName).absoluteFilePath()));
    console.start();
}

} // namespace

void WriteCompileRunScript(Workspace &ws)
{
    enterDocument(ws);
    ws.PackageName = detectedPackageName(ws.editor->lines());
    writeWindowsTextFile(ws.profile.CompileRunScript,
                         compileRunScriptLines(ws.JdkDir, ws.profile.BinSubdir, ws.CurrentFileName, ws.PackageName));
}

void WriteRunScript(Workspace &ws)
{
    enterDocument(ws);
    const QString packageName = detectedPackageName(ws.editor->lines());
    ws.setCaption(classBaseName(ws.CurrentFileName));
    writeWindowsTextFile(ws.profile.RunScript,
                         runScriptLines(ws.JdkDir, ws.profile.BinSubdir, ws.JavaName, ws.CurrentFileName, packageName));
}

void compileRunScriptCommand(Workspace &ws)
{
    writeAndStart(ws, WriteCompileRunScript, ws.profile.CompileRunScript);
}

void runScriptCommand(Workspace &ws)
{
    writeAndStart(ws, WriteRunScript, ws.profile.RunScript);
}

} // namespace kelda
