#include "integration/rules/launcher_paths.h"

namespace kelda {

QString jshellPath(const Profile &profile, const QString &jdkDir)
{
    if (profile.OsName == QLatin1String("linux"))
        return jdkDir + profile.BinSubdir + QStringLiteral("./") + profile.JshellName;
    if (profile.OsName == QLatin1String("win"))
        return jdkDir.isEmpty() ? profile.JshellName : jdkDir + profile.BinSubdir + profile.JshellName;
    return QString();
}

QString sceneBuilderPath(const QString &programDir)
{
    return programDir + kSceneBuilderName;
}

} // namespace kelda
