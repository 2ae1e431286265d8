/*
 * Joins folders and file names into launch paths by plain concatenation; no separator is added
 * between programDir and the file name, so programDir must end with one.
 */
#include "integration/rules/launcher_paths.h"

namespace kelda {

QString jshellPath(const Profile &profile, const QString &jdkDir)
{
    if (profile.osName == QLatin1String("linux"))
        return jdkDir + profile.binSubdir + QStringLiteral("./") + profile.jshellName;
    if (profile.osName == QLatin1String("win"))
        return jdkDir.isEmpty() ? profile.jshellName : jdkDir + profile.binSubdir + profile.jshellName;
    return QString();
}

QString sceneBuilderPath(const QString &programDir)
{
    return programDir + kSceneBuilderName;
}

} // namespace kelda
