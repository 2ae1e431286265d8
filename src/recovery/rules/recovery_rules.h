#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelda {

// Rules of the recovery store, the per-user folder where Kelda keeps a copy of
// every text it would otherwise lose: unsaved text that a command replaces or
// the program leaves, and files that a save replaces.

// What a copy holds.
enum class CopyKind {
    Text,         // a text of the editor that was not saved
    ReplacedFile, // what a file held before a save replaced it
};

namespace recoveryTexts {
// What a copy of a text that never had a file name is called.
inline const QString unnamedText = QStringLiteral("Безымянный");
// The store's folder inside the user's data folder ("Kelda", without the
// program's version, so the copies outlive an upgrade).
inline const QString folderName = QStringLiteral("recovery");
inline const QString dataFolderName = QStringLiteral("Kelda");
// The start-up line for one copy: what happened and what to do.
QString copyLine(CopyKind kind, const QString &documentName, const QDateTime &made);
// The line after the first few: how many more copies, and where they are.
QString moreCopiesLine(int more, const QString &folder);
// The line said once a run when a copy cannot be written.
QString cannotKeepLine(const QString &path, const QString &reason);
// The line said once a run when the copy went to the second place.
QString keptElsewhereLine(const QString &elsewhere, const QString &path, const QString &reason);
// The questions asked when no copy can be written anywhere. "Да", the
// default answer, keeps everything.
QString keepTextQuestion(const QString &reason);
QString keepFileQuestion(const QString &path, const QString &reason);
// "копия", "копии" or "копий", as the number wants.
QString copiesWord(int count);
} // namespace recoveryTexts

// The longest name a file system takes, in bytes (UTF-8) or UTF-16 units.
inline constexpr int kMaxCopyNameBytes = 255;

// The name of a copy: the document's file name without ".java" (or the word
// for an unnamed text), the date and time, and ".java", so the open dialog's
// filter shows it. `attempt` 2, 3, ... tells apart copies made within the
// same second. Characters no file system takes in a name become "_", a
// folder part of the document's path never reaches the name, and the name
// part is cut on a character boundary so the whole name stays within
// kMaxCopyNameBytes bytes of UTF-8.
QString recoveryCopyName(const QString &documentPath, const QDateTime &when, int attempt = 1);

// A copy's name taken apart again; none for a name the store does not give.
struct CopyNameParts {
    QString documentName;
    QDateTime when; // the date and time the name shows, as UTC
    int attempt = 1;
};
std::optional<CopyNameParts> parseRecoveryCopyName(const QString &fileName);

// Whether a file name is one the store gives its copies.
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

// One line of the store's record: the record names the copies the store wrote
// itself, and only those are ever named at start or pruned.
struct RecordedCopy {
    QString name;
    CopyKind kind = CopyKind::Text;
    bool named = false;   // said at a start already
    QDateTime made;       // written last
    qint64 size = 0;
    QByteArray hash;      // of the bytes, to keep the same bytes once
    QString owner;        // the run that writes it; empty once that run ended
};

QByteArray recordText(const QList<RecordedCopy> &copies);
// The record's lines; a line that is not one (damaged, from elsewhere) is
// left out, and so is a name the store would not give.
QList<RecordedCopy> parseRecord(QByteArrayView text);

// The copies a start names: not named yet, not a running instance's, newest
// first.
QList<RecordedCopy> copiesToName(const QList<RecordedCopy> &record, const QSet<QString> &runningOwners);

// How many of them get a line of their own; the rest are counted.
inline constexpr int kCopiesNamedOneByOne = 3;

} // namespace kelda
