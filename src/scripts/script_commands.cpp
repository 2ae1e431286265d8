/*
 * Saves the open document, writes a batch script for it and starts that script. Each command hands
 * its writer and script name to writeAndStart, which checks the preconditions, runs the writer and
 * then launches the file from the document folder. A writer called on its own writes the script
 * without starting it.
 */
#include "scripts/script_commands.h"

#include "process/process_runner.h"
#include "java/rules/source_inspection.h"
#include "scripts/rules/script_texts.h"
#include "base/current_dir.h"
#include "editor/editor.h"
#include "base/rules/paths.h"
#include "base/text_file.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace kelda {

namespace {

// Steps both writers share: save the source, enter its folder; the file's
// name, for the script.
QString enterDocument(Workspace &ws)
{
    // Saved first, because javac reads the file and must find the text now in the editor.
    ws.editor->saveToFile(ws.currentFile);
    enterFolder(folderPart(ws.currentFile, ws.profile));
    return fileNamePart(ws.currentFile, ws.profile);
}

void writeAndStart(Workspace &ws, void (*writer)(Workspace &), const QString &scriptName)
{
    // With no text, or outside Windows, the command ends before the source is saved or a script
    // written.
    if (!ws.editor->hasText())
        return;
    if (!ws.profile.isWin())
        return;
    // A refused name throws out of the writer, so the start below is not reached; the source has
    // already been saved by then.
    writer(ws);
    // The script just written, in the document folder.
    const QString folder = enterFolder(folderPart(ws.currentFile, ws.profile));
    const QString script = QDir::toNativeSeparators(QFileInfo(QDir(folder), scriptName).absoluteFilePath());
    ws.processes->start(scriptStart(script, WorkFolder{folder}));
}

// The document's names as the scripts give them.
ScriptNames scriptNames(const Workspace &ws, const QString &fileName)
{
    return {.jdkDir = ws.jdkDir,
            .binSubdir = ws.profile.binSubdir,
            .fileName = fileName,
            .packageName = detectedPackageName(ws.editor->lines())};
}

} // namespace

void WriteCompileRunScript(Workspace &ws)
{
    const QString fileName = enterDocument(ws);
    // The lines are built before the write is called, so a refused name leaves an earlier script
    // file as it was.
    writeWindowsTextFile(ws.profile.compileRunScript, compileRunScriptLines(scriptNames(ws, fileName)));
}

void WriteRunScript(Workspace &ws)
{
    const QString fileName = enterDocument(ws);
    const ScriptNames names = scriptNames(ws, fileName);
    ws.setCaption(classBaseName(fileName));
    writeWindowsTextFile(ws.profile.runScript, runScriptLines(names, ws.javaName));
}

void compileRunScriptCommand(Workspace &ws)
{
    // The name must be the one the writer itself writes to, or a different file would be started.
    writeAndStart(ws, WriteCompileRunScript, ws.profile.compileRunScript);
}

void runScriptCommand(Workspace &ws)
{
    writeAndStart(ws, WriteRunScript, ws.profile.runScript);
}

} // namespace kelda
