#pragma once

#include "base/rules/profile.h"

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
// A path as typed on the command line, made absolute against the folder the
// program was started in, so that it names the same file whatever folder is
// current later. An absolute path, an empty one, and on Windows a path on
// another drive ("D:x") stay as typed; "./" at its start is dropped. The
// folder is written with the profile's separators.
QString absolutePathFrom(const QString &startFolder, const QString &path, const Profile &profile);
// The file name without its last five characters (the ".java"); "" when the
// name has five characters or fewer.
QString classBaseName(const QString &fileName);
// package + "." + class, or the class alone without a package.
QString qualifiedClassName(const QString &packageName, const QString &baseName);

} // namespace kelda
