#pragma once

#include "base/rules/profile.h"

#include <QString>

namespace kelda {

// What to do when a JDK tool (javac, java, javaw, jar, jshell) could not be
// started because it is not there: the line said below the start's own
// report ("Failed to execute … : 2"). `jdkDir` empty: the tool was looked for
// on the search path; otherwise in that JDK folder.
QString missingJdkHint(const QString &jdkDir, const QString &toolName, const Profile &profile);

} // namespace kelda
