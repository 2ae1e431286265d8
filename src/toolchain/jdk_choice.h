#pragma once

#include "workspace/profile.h"

#include <QString>

namespace kelda {

// The JDK folder for a stored choice: empty stays empty (tools from the search
// path), "runtime" (exactly) is the folder "runtime" beside the program, any
// other text is the JDK folder as it stands.
QString JdkDirFromSetting(const QString &setting, const QString &programPath, const Profile &profile);

// The built-in JDK: the program's folder, the separator, "runtime".
QString builtInJdkDir(const QString &programPath, const Profile &profile);

// The program a JDK tool is started as: JdkDir + BinSubdir + name, or the bare
// name, found through the search path, when JdkDir is empty.
QString toolPath(const QString &jdkDir, const QString &binSubdir, const QString &toolName);

// The first line of a jdk.ini; empty when the file is missing, empty or
// unreadable (the default choice).
QString readJdkSetting(const QString &iniPath);

} // namespace kelda
