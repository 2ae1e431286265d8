#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelda::store_files {

// The platform's half of the recovery store: the files and folders it
// writes, never through a link. Every failure comes back as the system's
// reason, "" meaning it went well.

// A plain file, no link.
bool isPlainFile(const QString &path);
// A plain file the store could have written: this user's, readable by its
// owner alone (where the system says who may read a file).
bool isOwnCopyFile(const QString &path);
// Something, a dangling link included, has the name.
bool nameTaken(const QString &path);
// The folder, made when missing (only its owner may enter it where the
// system says who may); "" when it is a real folder of this user's to write
// in.
QString ensureFolder(const QString &folder);
// Writes the bytes whole or not at all, through a temporary file of the
// store's own (temporaryPath) in the same folder; a fresh file never takes
// the place of anything that is there.
QString writeFile(const QString &path, const QByteArray &bytes, bool fresh);
// Why no new file can be made in the folder (the system's reason, found by
// trying); "" when one can.
QString creationFailure(const QString &folder);
// A folder of this user's own in the system's temporary folder.
QString ownTemporaryFolder();

// Shared by both halves and the store (recovery_store.cpp).
QString failure(const QString &reason);
QString notAFolderReason(const QString &folder);
// A fresh name for a write's temporary file in the folder:
// ".tmp-<process>-<count>-<random>".
QString temporaryPath(const QString &folder);
// The process whose write a name of that shape belongs to; none for any
// other name.
std::optional<qint64> temporaryFileProcess(const QString &name);

} // namespace kelda::store_files
