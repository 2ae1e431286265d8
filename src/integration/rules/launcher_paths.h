#pragma once

#include "base/rules/profile.h"

#include <QString>

namespace kelda {

// The program the JShell command starts. Linux: jdkDir + binSubdir + "./" +
// jshellName, also with an empty jdkDir ("/bin/./jshell"). Windows: the bare
// jshellName (found through the search path) without a jdkDir, else
// jdkDir + binSubdir + jshellName. Empty for any other profile.
QString jshellPath(const Profile &profile, const QString &jdkDir);

// The designer's file name, also its command echo.
inline const QString kSceneBuilderName = QStringLiteral("SceneBuilder.exe");
// Where the designer is looked for and started from: programDir + "SceneBuilder.exe".
QString sceneBuilderPath(const QString &programDir);

} // namespace kelda
