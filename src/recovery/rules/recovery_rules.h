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
// The start-up line for one copy: what happened, where the text came from
// (the document's folder, when it had one) and what to do. The time has its
// seconds, so two copies of one document made in the same minute read apart;
// `copyName`, when given, names the copy's file after the time, for copies
// alike even in that.
QString copyLine(CopyKind kind, const QString &documentName, const QString &folder, const QDateTime &made,
                 const QString &copyName = QString());
// The line after the first few: how many more copies, and where they are.
QString moreCopiesLine(int more, const QString &folder);
// The line said once a run when a copy cannot be written.
QString cannotKeepLine(const QString &path, const QString &reason);
// The line said once a run when the copy went to the second place.
QString keptElsewhereLine(const QString &elsewhere, const QString &path, const QString &reason);
// The line said once a run when the copy is written but the record of the
// copies is not: the copy stays in its folder and a later start finds it.
QString notRecordedLine(const QString &folder, const QString &reason);
// The line said when the store's size bound took copies that no start had
// named yet.
QString unnamedDroppedLine(const QStringList &names, const QString &folder);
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

// Whether a file name is one the store gives its copies: of the shape
// above, and exactly what recoveryCopyName makes of its parts. So it is a
// bare name within the folder (no separator, no "..", no drive, nothing
// absolute) of at most kMaxCopyNameBytes bytes; anything else a record may
// hold is no copy of the store's.
bool isRecoveryCopyName(const QString &fileName);

struct StoredCopy {
    QString name;
    qint64 size = 0;
    QDateTime modified;
    bool named = true; // said at a start that has ended: the bounds may take it
};

struct RecoveryBounds {
    int maxAgeDays = 30;
    int maxCopies = 100;
    qint64 maxBytes = 100LL * 1024 * 1024;
};

// Which copies to remove. Only a copy that a start named may go by its age
// or the count: every such copy older than the age bound (by the clock now;
// one made "later" than now, under a clock set back, is not old), then the
// oldest until the count and the size bounds hold. A copy no start named yet
// goes only when the size bound cannot be kept otherwise, the oldest first.
// The copies named in `keep` stay whatever their age, and so does the newest
// copy.
struct CopiesToDrop {
    QStringList named;   // oldest first
    QStringList unnamed; // oldest first: the size bound took them unseen
    QStringList all() const { return named + unnamed; }
};
CopiesToDrop copiesToDrop(const QList<StoredCopy> &copies, const QDateTime &now, const QStringList &keep = {},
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
    QString origin;       // the document's path it was made of; empty for a text without one
};

// The record: a line for each copy and, for a copy made of a document with a
// path, a line of its own naming that path (which an earlier version reading
// the record leaves out without losing the copy).
QByteArray recordText(const QList<RecordedCopy> &copies);
// The record's lines; a line that is not one (damaged, from elsewhere) is
// left out, and so is a name the store would not give, whatever else the
// line holds: an absolute path, a "../" or a name of another shape is never
// read as a copy.
QList<RecordedCopy> parseRecord(QByteArrayView text);

// The copies a start names: not named yet, not a running instance's, newest
// first.
QList<RecordedCopy> copiesToName(const QList<RecordedCopy> &record, const QSet<QString> &runningOwners);

// How many of them get a line of their own; the rest are counted.
inline constexpr int kCopiesNamedOneByOne = 3;

} // namespace kelda
