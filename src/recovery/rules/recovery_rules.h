#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelda {

// Rules of the recovery store, the per-user folder where Kelda keeps a copy of
// every text it would otherwise lose: unsaved text that a command replaces or
// the program leaves, and files that a save replaces.

namespace recoveryTexts {
// What a copy of a text that never had a file name is called.
inline const QString unnamedText = QStringLiteral("Безымянный");
// The store's folder inside the user's application data folder.
inline const QString folderName = QStringLiteral("recovery");
// The line at start naming the newest copy an earlier run left.
QString earlierCopiesLine(const QString &newestPath, int count);
// The line said once a run when a copy cannot be written.
QString cannotKeepLine(const QString &path, const QString &reason);
} // namespace recoveryTexts

// The name of a copy: the document's file name without ".java" (or the word
// for an unnamed text), the date and time, and ".java", so the open dialog's
// filter shows it. `attempt` 2, 3, ... tells apart copies made within the
// same second. Characters no file system takes in a name become "_", and a
// folder part of the document's path never reaches the name.
QString recoveryCopyName(const QString &documentPath, const QDateTime &when, int attempt = 1);

// Whether a file in the store is a copy (a ".java" file).
bool isRecoveryCopyName(const QString &fileName);

struct StoredCopy {
    QString name;
    qint64 size = 0;
    QDateTime modified;
};

struct RecoveryBounds {
    int maxAgeDays = 30;
    int maxCopies = 100;
    qint64 maxBytes = 100LL * 1024 * 1024;
};

// Which copies to remove: every copy older than the age bound, then the
// oldest until both the count and the size bounds hold. The copies named in
// `keep` stay whatever their age, and so does the newest copy.
QStringList copiesToDrop(const QList<StoredCopy> &copies, const QDateTime &now, const QStringList &keep = {},
                         const RecoveryBounds &bounds = {});

// The newest copy (latest modified, then the greatest name); none when the
// list is empty.
const StoredCopy *newestCopy(const QList<StoredCopy> &copies);

} // namespace kelda
