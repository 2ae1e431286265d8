/*
 * Builds the program, arguments, echo line and caption for compiling a source, running its class
 * and running its jar, and the environment entry javac is started with. The command builders keep
 * no state and start no process: they check the outside text first, so a refused name leaves no
 * half-filled command, and then fill a JavaCommand. Arguments stay separate strings, while the
 * echo is put together by hand beside them for reading, unquoted, so a change to one has to be
 * repeated in the other.
 */
#include "compile_run/rules/java_commands.h"

#include "toolchain/rules/jdk_choice.h"
#include "base/rules/argument_checks.h"
#include "base/rules/paths.h"

namespace kelda {

JavaCommand javacCommand(const Profile &profile, const QString &jdkDir, const QString &javacName,
                         const QString &sourceFile, const QString &packageName)
{
    requireNoOptionLook(refusalTexts::command, sourceFile);
    JavaCommand c;
    c.executable = toolPath(jdkDir, profile.binSubdir, javacName);
    if (!packageName.isEmpty())
        c.arguments << QStringLiteral("-d") << QStringLiteral("./");
    c.arguments << QStringLiteral("-encoding") << QStringLiteral("utf8") << sourceFile;
    c.echo = c.executable + (packageName.isEmpty() ? QStringLiteral(" -encoding utf8 ")
                                                   : QStringLiteral(" -d ./ -encoding utf8 "))
             + sourceFile;
    c.caption = sourceFile;
    return c;
}

QChar classPathSeparator(const Profile &profile)
{
    return profile.isWin() ? QLatin1Char(';') : QLatin1Char(':');
}

JavaCommand classRunCommand(const Profile &profile, const QString &jdkDir, const QString &launcherName,
                            const QString &sourceFile, const QString &packageName)
{
    const QString folder = folderPart(sourceFile, profile);
    const QString className = qualifiedClassName(packageName, classBaseName(fileNamePart(sourceFile, profile)));
    // The folder itself is checked, not the class path made from it below: on Linux "-a:b" is
    // refused although "." would be passed in its place.
    requireNoOptionLook(refusalTexts::command, folder);
    requireJavaClassName(refusalTexts::command, className);
    // java splits a class path at the platform's separator, so a folder
    // holding one ("Урок 1: циклы") would name other folders. The run starts
    // in the document folder, where "." names exactly it.
    const QString classPath = folder.contains(classPathSeparator(profile)) ? QStringLiteral(".") : folder;
    JavaCommand c;
    c.executable = toolPath(jdkDir, profile.binSubdir, launcherName);
    c.arguments << QStringLiteral("-cp") << classPath << className;
    c.echo = c.executable + QStringLiteral(" -cp ") + classPath + QLatin1Char(' ') + className;
    if (!packageName.isEmpty())
        c.caption = className;
    return c;
}

JavaCommand jarRunCommand(const Profile &profile, const QString &jdkDir, const QString &sourceFile)
{
    const QString baseName = classBaseName(fileNamePart(sourceFile, profile));
    const QString jar = folderPart(sourceFile, profile) + profile.pathSep + baseName + QStringLiteral(".jar");
    requireNoOptionLook(refusalTexts::command, jar);
    QString launcher = profile.jarLauncher;
    // The blank is for the echo alone. Left on, it would become part of the program's file name.
    // One blank is dropped, so the profile's name may end in at most one.
    if (launcher.endsWith(QLatin1Char(' ')))
        launcher.chop(1);
    JavaCommand c;
    c.executable = toolPath(jdkDir, profile.binSubdir, launcher);
    c.arguments << QStringLiteral("-jar") << jar;
    c.echo = toolPath(jdkDir, profile.binSubdir, profile.jarLauncher) + QStringLiteral(" -jar ") + jar;
    c.caption = baseName + QStringLiteral(".jar");
    return c;
}

QString windowedLauncherName(const Profile &profile, const QString &javawName, const QString &javaName)
{
    return profile.isWin() ? javawName : javaName;
}

QString consoleHostPath(const Profile &profile, const QString &programDir)
{
    return programDir + (profile.isWin() ? QStringLiteral("kelda-console.exe") : QStringLiteral("kelda-console"));
}

// readHeader in javac_diagnostics.cpp matches the English words error, warning and Note, so it
// depends on this entry. When a -D property is given twice the Java runtime keeps the later one:
// "-Duser.language=ru" becomes "-Duser.language=ru -Duser.language=en -Duser.country=US", and
// English wins.
QStringList javacEnvironment(const QString &existingOptions)
{
    const QString english = QStringLiteral("-Duser.language=en -Duser.country=US");
    // Options made of blanks alone count as none, so the value does not begin with a stray blank.
    const QString options = existingOptions.trimmed().isEmpty() ? english : existingOptions.trimmed() + QLatin1Char(' ') + english;
    return {QStringLiteral("JAVA_TOOL_OPTIONS=") + options};
}

} // namespace kelda
