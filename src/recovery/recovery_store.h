#pragma once

#include "recovery/rules/recovery_rules.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kelda {

// The recovery store on disk: a folder of copies, each written whole or not
// at all, readable by its owner alone, and a record of the copies the store
// wrote itself. Only the store's own copies are ever named or removed: a
// recorded one, or one of its own shape and mode the record lost (a record
// that could not be written); whatever else lies in the folder stays, and a
// name the record holds is used only when it is a bare name of the store's
// own shape. When the folder cannot be written, the copies go to a second one
// in the system's temporary folder. Nothing here throws or asks: a failure
// comes back as the system's reason, and the caller decides how to say so.
//
// Each running instance holds a lock of its own in the folders it writes; its
// copies are neither named nor removed by another instance while it runs.
// The record has a lock of its own, which nothing waits for longer than a
// frame of the window: a copy whose record cannot be taken now is written all
// the same, and its entry waits in memory for the next time the record is
// taken (or, should the run end first, for the next start, which reads the
// copy back from the folder).
//
// The store may be written from one thread besides the main one, never from
// two at once.
class RecoveryStore {
public:
    // The time a copy is made or rewritten at, and the time the bounds are
    // kept by: the system's clock unless one is given. Read under the
    // store's lock, on the thread that writes.
    using Clock = std::function<QDateTime()>;

    explicit RecoveryStore(QString folder, QString fallbackFolder = defaultFallbackFolder(), Clock clock = {});
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = default;
    RecoveryStore &operator=(const RecoveryStore &) = default;

    // "Kelda/recovery" in the user's data folder (XDG_DATA_HOME on Linux,
    // %LOCALAPPDATA% on Windows), never beside the program.
    static QString defaultFolder();
    // The folders of earlier versions' stores, which carried the version.
    static QStringList olderFolders();
    // A folder of this user's own in the system's temporary folder.
    static QString defaultFallbackFolder();

    const QString &folder() const;
    const QString &fallbackFolder() const;

    struct Written {
        QString path;   // the copy that holds the bytes; empty when none does
        QString reason; // why the first place failed, even when the second took it
        // The copy is written, but the record could not be: why. Its entry
        // is kept for the next time the record is taken.
        QString recordReason;
        bool reused = false; // an earlier copy held the same bytes already
    };
    // Writes a fresh copy of the bytes, named for the document. A copy that
    // already holds the same bytes is not written twice. A live copy stays this run's, to be rewritten
    // or removed, until it is released; any other is settled at once.
    Written writeNew(const QString &documentPath, CopyKind kind, const QByteArray &bytes, bool live) const;
    // Replaces this run's own copy at `path` with the bytes, atomically.
    Written rewrite(const QString &path, const QByteArray &bytes) const;
    // Removes this run's own copy.
    void remove(const QString &path) const;
    // This run lets go of its copy: from now on it is settled, an earlier
    // copy like any other.
    void release(const QString &path) const;
    // The copy holds a text dropped once more as it was (brought back from
    // it, and left unchanged): the next start names it again.
    void offerAgain(const QString &path) const;

    // Moves the copies of earlier versions' stores in, once.
    void takeIn(const QStringList &olderFolders) const;

    // Removes what a write cut short left in the folders (the temporary file
    // of a run killed while it wrote), never a running instance's.
    void sweepLeftovers() const;

    // The copies an earlier run left that no start named yet, newest first
    // (full paths with their record), the store's own copies the record lost
    // read back into it first. From now on they count as named, and this
    // run keeps them whatever the bounds.
    struct Found {
        QString path;
        RecordedCopy copy;
    };
    QList<Found> takeCopiesToName() const;

    // Removes recorded copies past the age, count and size bounds, by the
    // store's clock: a copy no start named goes only when the size bound
    // cannot be kept otherwise. A running instance's copies, those named at
    // this run's start and those in `keep` (full paths) stay. Returns the
    // copies no start had named that had to go (full paths).
    QStringList prune(const QStringList &keep = {}, const RecoveryBounds &bounds = {}) const;

    // Why the record could not be written or taken, the first time since
    // the last call; empty when it always could.
    QString takeRecordFailure() const;

    // The recorded copies of one of the two folders (for tests and checks).
    QList<RecordedCopy> record(const QString &folder) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace kelda
