#pragma once

#include "workspace/rules/profile.h"

#include <QString>

namespace kelda {

// Path rules: plain text, separators of the profile (the Windows profile also
// accepts "/"). Nothing here touches the file system.

// Folder part of a path without its trailing separator ("" when none).
QString folderPart(const QString &path, const Profile &profile);
// File-name part of a path, extension included.
QString fileNamePart(const QString &path, const Profile &profile);
// The folder part followed by the separator; the separator alone when the
// path has no folder part.
QString folderWithSeparator(const QString &path, const Profile &profile);
// The file name without its last five characters (the ".java"); "" when the
// name has five characters or fewer.
QString classBaseName(const QString &fileName);
// package + "." + class, or the class alone without a package.
QString qualifiedClassName(const QString &packageName, const QString &baseName);

} // namespace kelda
