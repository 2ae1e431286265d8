/*
 * Packs the open document into a jar: it enters the document's folder, reloads the extra entries,
 * saves the source, writes the manifest and starts the jar tool. The package name read from the
 * editor feeds both the manifest's main class and the choice of what is packed.
 */
#include "packaging/jar_builder.h"

#include "workspace/list_file.h"
#include "process/process_runner.h"
#include "java/rules/source_inspection.h"
#include "packaging/class_files.h"
#include "packaging/extra_entries.h"
#include "packaging/rules/jar_texts.h"
#include "base/current_dir.h"
#include "editor/editor.h"
#include "base/rules/paths.h"
#include "base/text_file.h"
#include "workspace/workspace.h"

namespace kelda {

void buildJarCommand(Workspace &ws, ExtraEntries &extras)
{
    if (!ws.editor->hasText())
        return;
    if (ws.profile.isWin())
        BuildJar(ws, extras);
}

void BuildJar(Workspace &ws, ExtraEntries &extras)
{
    // Comes first because the list file is named without a folder and is looked up in the current
    // directory.
    const QString folder = enterFolder(folderPart(ws.currentFile, ws.profile));
    const QString fileName = fileNamePart(ws.currentFile, ws.profile);

    // A list that cannot be read throws here, before the source or manifest is written.
    const bool listCut = extras.loadIfExists(ExtraEntries::fileName());

    ws.editor->saveToFile(ws.currentFile);
    const QString baseName = classBaseName(fileName);
    const QString packageName = detectedPackageName(ws.editor->lines());

    writeWindowsTextFile(QString::fromUtf16(kManifestFileName),
                         manifestLines(qualifiedClassName(packageName, baseName)));

    const ProcessStart jar = jarBuildStart(
        ws.profile,
        {.jdkDir = ws.jdkDir,
         .sourceFileName = fileName,
         .packageName = packageName,
         .extraEntries = extras.entries(),
         .classFiles = packageName.isEmpty() ? classFilesForPattern(folder) : std::nullopt},
        WorkFolder{folder});
    if (jar.echo)
        ws.showInOutput(*jar.echo);
    if (listCut)
        noteCutList(ws, ExtraEntries::fileName());
    ws.processes->start(jar);
}

} // namespace kelda
