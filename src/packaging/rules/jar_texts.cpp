/*
 * Builds what the jar tool is started with: the manifest lines, the argument list and a command
 * line to show. The process gets the argument list, not the echo, so the two may differ: the echo
 * keeps the class pattern where the arguments name the files.
 */
#include "packaging/rules/jar_texts.h"

#include "toolchain/rules/jdk_choice.h"
#include "base/rules/argument_checks.h"
#include "base/rules/paths.h"

#include <algorithm>

namespace kelda {

QString TopPackageName(QString packageName)
{
    // Cuts at the last dot until none is left: com.acme.app becomes com.acme, then com.
    while (packageName.contains(QLatin1Char('.')))
        packageName.truncate(packageName.lastIndexOf(QLatin1Char('.')));
    return packageName;
}

QString jarFileName(const QString &currentFileName)
{
    return classBaseName(currentFileName) + QStringLiteral(".jar");
}

QStringList manifestLines(const QString &mainClass)
{
    requirePlainLine(refusalTexts::jar, QStringLiteral("имени класса"), mainClass);
    // The jar tool ignores a last manifest line without a line break, so an empty line follows the
    // class.
    return {QStringLiteral("main-class: ") + mainClass, QString()};
}

namespace {

QStringList jarArguments(const JarBuild &build)
{
    const QString &packageName = build.packageName;
    const std::optional<QStringList> &classFiles = build.classFiles;
    // The archive name precedes the manifest name because f comes before m in the option.
    QStringList arguments{QStringLiteral("-cvfm"), jarFileName(build.sourceFileName),
                          QString::fromUtf16(kManifestFileName)};
    if (!packageName.isEmpty()) {
        arguments << TopPackageName(packageName);
    } else if (classFiles && !classFiles->isEmpty()) {
        QStringList sorted = *classFiles;
        std::sort(sorted.begin(), sorted.end());
        arguments << sorted;
    } else {
        arguments << QString::fromUtf16(kClassPattern);
    }
    arguments << build.extraEntries;
    // Blank lines of the list file arrive as empty entries and must not become arguments.
    arguments.removeAll(QString());
    // Starts at 1 to pass over -cvfm, the one argument meant to be an option.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        requireNoOptionLook(refusalTexts::jar, arguments[i]);
    return arguments;
}

QString jarEcho(const QString &jarTool, const JarBuild &build)
{
    QString echo = jarTool + QStringLiteral(" -cvfm ") + jarFileName(build.sourceFileName) + QLatin1Char(' ')
                   + QString::fromUtf16(kManifestFileName) + QLatin1Char(' ');
    echo += build.packageName.isEmpty() ? QString::fromUtf16(kClassPattern) + QLatin1Char(' ')
                                        : TopPackageName(build.packageName);
    for (const QString &entry : build.extraEntries)
        echo += QLatin1Char(' ') + entry;
    return echo;
}

} // namespace

ProcessStart jarBuildStart(const Profile &profile, const JarBuild &build, const WorkFolder &folder)
{
    ProcessStart start;
    start.mode = ProcessMode::PipedHiddenConsole;
    start.executable = toolPath(build.jdkDir, profile.binSubdir, QStringLiteral("jar"));
    start.arguments = jarArguments(build);
    start.workingDirectory = folder.path;
    start.echo = jarEcho(start.executable, build);
    return start;
}

} // namespace kelda
