#pragma once

#include "workspace/rules/profile.h"

#include <QString>

namespace kelda {

// The program the JShell command starts. Linux: JdkDir + BinSubdir + "./" +
// JshellName, also with an empty JdkDir ("/bin/./jshell"). Windows: the bare
// JshellName (found through the search path) without a JdkDir, else
// JdkDir + BinSubdir + JshellName. Empty for any other profile.
QString jshellPath(const Profile &profile, const QString &jdkDir);

// The designer's file name, also its command echo.
inline const QString kSceneBuilderName = QStringLiteral("SceneBuilder.exe");
// Where the designer is looked for and started from: ProgramDir + "SceneBuilder.exe".
QString sceneBuilderPath(const QString &programDir);

} // namespace kelda
