#pragma once

#include "base/rules/profile.h"

#include <QByteArray>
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

// A file name as a Unix system gives it (an argument, a listing) in the
// program's text: UTF-8 decoded, and each byte that is no part of UTF-8 kept
// as a character of its own (U+DC80 plus the byte: a lone half of a surrogate
// pair, which no UTF-8 name decodes to), so that the name reaches the system
// again byte for byte. Qt's own decoding puts U+FFFD there, which names
// another file, or none.
QString fileNameFromBytes(const QByteArray &bytes);
// The bytes of such a name for the system; for a name fileNameFromBytes
// made, exactly the bytes it was made of.
QByteArray fileNameBytes(const QString &name);
// Whether the name holds a byte that is no part of UTF-8, which only the
// program's own file calls reach (Qt's file classes see another name).
bool holdsForeignBytes(const QString &name);

} // namespace kelda
