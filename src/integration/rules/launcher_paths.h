#pragma once

#include "process/rules/child_start.h"
#include "base/rules/profile.h"

#include <QString>

namespace kelda {

// The program the JShell command starts. Linux: jdkDir + binSubdir + "./" +
// jshellName, also with an empty jdkDir ("/bin/./jshell"). Windows: the bare
// jshellName (found through the search path) without a jdkDir, else
// jdkDir + binSubdir + jshellName. Empty for any other profile.
QString jshellPath(const Profile &profile, const QString &jdkDir);
// JShell in a console window of its own, in `folder`, with no arguments and
// awaited by nobody; the echo is its path.
ProcessStart jshellStart(const Profile &profile, const QString &jdkDir, const WorkFolder &folder);

// The designer's file name, also its command echo.
inline const QString kSceneBuilderName = QStringLiteral("SceneBuilder.exe");
// Where the designer is looked for and started from: programDir + "SceneBuilder.exe".
QString sceneBuilderPath(const QString &programDir);
// The designer from the program folder (`programDir`, ending in the
// separator), started in `folder`, the same folder as the system names it:
// piped, with no arguments and awaited by nobody; the echo is its file name.
ProcessStart sceneBuilderStart(const QString &programDir, const WorkFolder &folder);

} // namespace kelda
