#pragma once

#include <QByteArray>
#include <QString>

namespace kelda::store_files {

// The platform's half of the recovery store: the files and folders it
// writes, never through a link. Every failure comes back as the system's
// reason, "" meaning it went well.

// A plain file, no link.
bool isPlainFile(const QString &path);
// Something, a dangling link included, has the name.
bool nameTaken(const QString &path);
// The folder, made when missing (only its owner may enter it where the
// system says who may); "" when it is a real folder of this user's to write
// in.
QString ensureFolder(const QString &folder);
// Writes the bytes whole or not at all; a fresh file never takes the place
// of anything that is there.
QString writeFile(const QString &path, const QByteArray &bytes, bool fresh);
// A folder of this user's own in the system's temporary folder.
QString ownTemporaryFolder();

// Shared by both halves and the store (recovery_store.cpp).
QString failure(const QString &reason);
QString notAFolderReason(const QString &folder);

} // namespace kelda::store_files
