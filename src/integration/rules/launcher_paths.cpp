/*
 * Builds each start as plain data: a path function picks the executable, and the start function
 * adds the process mode, the given folder and the echo. Nothing is run here.
 */
#include "integration/rules/launcher_paths.h"

namespace kelda {

QString jshellPath(const Profile &profile, const QString &jdkDir)
{
    if (profile.osName == QLatin1String("linux"))
        return jdkDir + profile.binSubdir + QStringLiteral("./") + profile.jshellName;
    // Without a JDK folder binSubdir must go too, or the name would become a path and not be
    // searched for.
    if (profile.osName == QLatin1String("win"))
        return jdkDir.isEmpty() ? profile.jshellName : jdkDir + profile.binSubdir + profile.jshellName;
    return QString();
}

ProcessStart jshellStart(const Profile &profile, const QString &jdkDir, const WorkFolder &folder)
{
    ProcessStart start;
    start.mode = ProcessMode::OwnConsole;
    start.executable = jshellPath(profile, jdkDir);
    start.workingDirectory = folder.path;
    // Set even when the profile gave no path, then to an empty text.
    start.echo = start.executable;
    return start;
}

QString sceneBuilderPath(const QString &programDir)
{
    return programDir + kSceneBuilderName;
}

ProcessStart sceneBuilderStart(const QString &programDir, const WorkFolder &folder)
{
    ProcessStart start;
    start.mode = ProcessMode::PipedShownConsole;
    start.executable = sceneBuilderPath(programDir);
    start.workingDirectory = folder.path;
    start.echo = kSceneBuilderName;
    return start;
}

} // namespace kelda
