#include "packaging/jar_builder.h"

#include "workspace/process_runner.h"
#include "java/rules/source_inspection.h"
#include "packaging/extra_entries.h"
#include "packaging/rules/jar_texts.h"
#include "toolchain/rules/jdk_choice.h"
#include "workspace/current_dir.h"
#include "workspace/editor.h"
#include "workspace/rules/paths.h"
#include "workspace/text_file.h"
#include "workspace/workspace.h"

#include <QDir>

namespace kelda {

namespace {

// The Java launcher on Windows expands "*.class" itself; elsewhere the tool
// starts without a shell and would look for a file of that name.
#ifdef Q_OS_WIN
constexpr bool kJarToolExpandsClassPattern = true;
#else
constexpr bool kJarToolExpandsClassPattern = false;
#endif

std::optional<QStringList> classFilesForPattern()
{
    if (kJarToolExpandsClassPattern)
        return std::nullopt;
    return QDir(currentDir()).entryList({QString::fromUtf16(kClassPattern)}, QDir::Files, QDir::Name);
}

} // namespace

void buildJarCommand(Workspace &ws, ExtraEntries &extras)
{
    if (!ws.editor->hasText())
        return;
    if (ws.profile.isWin())
        BuildJar(ws, extras);
}

void BuildJar(Workspace &ws, ExtraEntries &extras)
{
    ProcessComponent &jar = *ws.ProcessUTF8_3;
    jar.clearParameters();
    enterFolder(folderPart(ws.CurrentFile, ws.profile));
    ws.CurrentFileName = fileNamePart(ws.CurrentFile, ws.profile);

    extras.loadIfExists(ExtraEntries::fileName());

    ws.editor->saveToFile(ws.CurrentFile);
    const QString baseName = classBaseName(ws.CurrentFileName);
    ws.PackageName = detectedPackageName(ws.editor->lines());

    writeWindowsTextFile(QString::fromUtf16(kManifestFileName),
                         manifestLines(qualifiedClassName(ws.PackageName, baseName)));

    const QString tool = toolPath(ws.JdkDir, ws.profile.BinSubdir, QStringLiteral("jar"));
    const QString jarFile = jarFileName(ws.CurrentFileName);
    const QStringList entries = extras.entries();
    jar.setExecutable(tool);
    const std::optional<QStringList> classFiles = ws.PackageName.isEmpty() ? classFilesForPattern() : std::nullopt;
    for (const QString &argument : jarArguments(jarFile, ws.PackageName, entries, classFiles))
        jar.addParameter(argument);
    ws.showInOutput(jarEcho(tool, jarFile, ws.PackageName, entries));
    jar.start();
}

} // namespace kelda
