#pragma once

#include "recovery/rules/recovery_rules.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelda {

// The recovery store on disk: one folder of copies, each written whole or not
// at all. Nothing here throws or asks: a failure comes back as the system's
// reason, and the caller decides how to say so.
class RecoveryStore {
public:
    explicit RecoveryStore(QString folder);

    // "recovery" in the user's application data folder (XDG_DATA_HOME on
    // Linux, %LOCALAPPDATA% on Windows), never beside the program.
    static QString defaultFolder();

    const QString &folder() const { return m_folder; }

    // A path for a new copy of the document's text that no copy uses yet.
    QString newCopyPath(const QString &documentPath, const QDateTime &when) const;

    // Replaces the copy atomically: a write that fails, or a crash during it,
    // leaves the earlier copy as it was. Returns the reason of a failure, or
    // an empty text.
    QString write(const QString &path, const QByteArray &bytes) const;
    void remove(const QString &path) const;

    // The copies in the store; none when the folder does not exist.
    QList<StoredCopy> copies() const;
    // Removes the copies past the age, count and size bounds, oldest first;
    // the copies named in `keep` (full paths) stay.
    void prune(const QDateTime &now, const QStringList &keep = {}, const RecoveryBounds &bounds = {}) const;

private:
    QString m_folder;
};

} // namespace kelda
