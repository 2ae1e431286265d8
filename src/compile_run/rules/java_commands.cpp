/*
 * Builds the command for compiling a source and for running it as a class in a console, as a
 * windowed program or as a jar. Nothing is started here: each function checks the names that go on
 * the command line, then fills in a JavaCommand with executable, arguments, folder, environment,
 * echo and process mode. The two class runs share one builder and differ in launcher and mode,
 * while the compile and the jar run fill in their own.
 */
#include "compile_run/rules/java_commands.h"

#include "toolchain/rules/jdk_choice.h"
#include "toolchain/rules/jdk_hints.h"
#include "base/rules/argument_checks.h"
#include "base/rules/paths.h"

namespace kelda {

namespace {

// A run of the compiled class with this launcher, started the given way.
JavaCommand classRun(const Profile &profile, const JdkTools &tools, const QString &launcherName,
                     const JavaSource &source, const WorkFolder &folder)
{
    // The class name is the file's base name with the package in front, so Main.java in package
    // shapes runs as shapes.Main.
    const QString documentFolder = folderPart(source.file, profile);
    const QString className = qualifiedClassName(source.packageName, classBaseName(fileNamePart(source.file, profile)));
    requireNoOptionLook(refusalTexts::command, documentFolder);
    requireJavaClassName(refusalTexts::command, className);
    // java splits a class path at the platform's separator, so a folder
    // holding one ("Урок 1: циклы") would name other folders. The run starts
    // in the document folder, where "." names exactly it.
    const QString classPath =
        documentFolder.contains(classPathSeparator(profile)) ? QStringLiteral(".") : documentFolder;
    JavaCommand c;
    c.start.executable = toolPath(tools.jdkDir, profile.binSubdir, launcherName);
    c.start.arguments << QStringLiteral("-cp") << classPath << className;
    // A class path of "." is resolved against this folder, so it has to be the document folder
    // whenever that case is taken above.
    c.start.workingDirectory = folder.path;
    c.start.environment = jdkLocaleEnvironment(profile, tools);
    c.start.missingHint = missingJdkHint(tools.jdkDir, launcherName, profile);
    // Text for the pupil, joined with blanks and without quotes. The process gets the argument
    // list, where a folder with blanks in its name stays one argument.
    c.start.echo = c.start.executable + QStringLiteral(" -cp ") + classPath + QLatin1Char(' ') + className;
    if (!source.packageName.isEmpty())
        c.caption = className;
    return c;
}

// The console program a run starts the pupil's program in: kelda-console,
// beside the editor in its program folder (which ends in the separator).
QString consoleHostPath(const Profile &profile, const QString &programDir)
{
    return programDir + (profile.isWin() ? QStringLiteral("kelda-console.exe") : QStringLiteral("kelda-console"));
}

} // namespace

JavaCommand javacStart(const Profile &profile, const JdkTools &tools, const JavaSource &source,
                       const WorkFolder &folder, const QString &toolOptions)
{
    requireNoOptionLook(refusalTexts::command, source.file);
    JavaCommand c;
    c.start.mode = ProcessMode::PipedNoConsole;
    c.start.executable = toolPath(tools.jdkDir, profile.binSubdir, tools.javac);
    // With -d javac creates the package's folders beneath the working directory, so Main in
    // package shapes lands in ./shapes/Main.class. Without it the class file goes beside the
    // source.
    if (!source.packageName.isEmpty())
        c.start.arguments << QStringLiteral("-d") << QStringLiteral("./");
    // Names the encoding outright, so the platform's default does not decide how the source is
    // read.
    c.start.arguments << QStringLiteral("-encoding") << QStringLiteral("utf8") << source.file;
    c.start.workingDirectory = folder.path;
    c.start.awaited = true;
    c.start.environment = javacEnvironment(toolOptions) + jdkLocaleEnvironment(profile, tools);
    c.start.missingHint = missingJdkHint(tools.jdkDir, tools.javac, profile);
    // Repeats the arguments by hand; a change to them has to be made here too.
    c.start.echo = c.start.executable
                   + (source.packageName.isEmpty() ? QStringLiteral(" -encoding utf8 ")
                                                   : QStringLiteral(" -d ./ -encoding utf8 "))
                   + source.file;
    c.caption = source.file;
    return c;
}

QChar classPathSeparator(const Profile &profile)
{
    return profile.isWin() ? QLatin1Char(';') : QLatin1Char(':');
}

JavaCommand consoleRunStart(const Profile &profile, const JdkTools &tools, const JavaSource &source,
                            const WorkFolder &folder, const QString &programDir)
{
    JavaCommand c = classRun(profile, tools, tools.java, source, folder);
    c.start.mode = ProcessMode::OwnConsole;
    c.start.consoleHost = consoleHostPath(profile, programDir);
    return c;
}

JavaCommand windowedRunStart(const Profile &profile, const JdkTools &tools, const JavaSource &source,
                             const WorkFolder &folder)
{
    // On Windows javaw runs the program without a console window of its own; elsewhere the plain
    // java launcher is used.
    JavaCommand c = classRun(profile, tools, profile.isWin() ? tools.javaw : tools.java, source, folder);
    c.start.mode = ProcessMode::PipedShownConsole;
    return c;
}

JavaCommand jarRunStart(const Profile &profile, const JdkTools &tools, const JavaSource &source,
                        const WorkFolder &folder)
{
    const QString baseName = classBaseName(fileNamePart(source.file, profile));
    // The jar is looked for beside the source under its base name: Main.java leads to Main.jar. No
    // class name is passed, since java -jar takes the main class from the jar's manifest.
    const QString jar = folderPart(source.file, profile) + profile.pathSep + baseName + QStringLiteral(".jar");
    requireNoOptionLook(refusalTexts::command, jar);
    QString launcher = profile.jarLauncher;
    // The profile's launcher name may end in a blank, which cannot be part of the file name to
    // start. The echo below uses the profile's text unchanged.
    if (launcher.endsWith(QLatin1Char(' ')))
        launcher.chop(1);
    JavaCommand c;
    c.start.mode = ProcessMode::PipedNoConsole;
    c.start.executable = toolPath(tools.jdkDir, profile.binSubdir, launcher);
    c.start.arguments << QStringLiteral("-jar") << jar;
    c.start.workingDirectory = folder.path;
    c.start.environment = jdkLocaleEnvironment(profile, tools);
    c.start.missingHint = missingJdkHint(tools.jdkDir, launcher, profile);
    c.start.echo = toolPath(tools.jdkDir, profile.binSubdir, profile.jarLauncher) + QStringLiteral(" -jar ") + jar;
    c.caption = baseName + QStringLiteral(".jar");
    return c;
}

QStringList javacEnvironment(const QString &existingOptions)
{
    // The diagnostics are recognised by their English wording, so a javac speaking another
    // language would leave them unexplained.
    const QString english = QStringLiteral("-Duser.language=en -Duser.country=US");
    // The pupil's own options are kept and come first, because the last of two equal -D settings
    // wins: "-Xmx512m" becomes "-Xmx512m -Duser.language=en -Duser.country=US".
    const QString options = existingOptions.trimmed().isEmpty() ? english : existingOptions.trimmed() + QLatin1Char(' ') + english;
    return {QStringLiteral("JAVA_TOOL_OPTIONS=") + options};
}

QStringList jdkLocaleEnvironment(const Profile &profile, const JdkTools &tools)
{
    if (tools.inheritsUtf8Locale || profile.isWin())
        return {};
    // LC_ALL overrides LANG and the other LC_ variables, so this one entry settles the locale.
    return {QStringLiteral("LC_ALL=C.UTF-8")};
}

} // namespace kelda
