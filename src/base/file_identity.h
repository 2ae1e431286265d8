#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace kelda {

// The platform's half of a save: what makes a file the file it is, and how
// the text goes into the file itself when a new file would not be it.

inline const QString notPlainFileText = QStringLiteral("Это не обычный файл");

// What a save must know of the file that is there.
struct OldFile {
    bool exists = false;
    bool plain = true;
    int writeRefusal = 0; // why the file may not be written, 0 when it may
    // Only an in-place write keeps it the same file: it has other names (hard
    // links) or belongs to another user.
    bool sharedIdentity = false;
    qint64 group = -1; // the owning group, where the system has one
};

OldFile inspectOldFile(const QString &target);

// Gives the new file, before it takes the old one's place, what made the old
// one what it was: its group, its ACLs and extended attributes. False when
// that cannot be done: the caller writes in place instead.
bool takeOldIdentity(QSaveFile &file, const OldFile &old, const QString &target);

// Writes the text into the file itself, with the room for it reserved first
// where the file system can, and the old text put back when a write fails.
// Throws KeldaError naming `path` and the system's reason.
void writeInPlace(const QString &path, const QString &target, const QByteArray &bytes);

} // namespace kelda
