// The recovery store on disk: a copy is replaced whole or not at all, never
// through a link and readable by its owner alone; a store that cannot be
// written hands the copy to the second place or says why; only the store's
// own recorded copies are named or removed, never a running instance's, and
// each is named once.
#include "recovery/recovery_store.h"

#include "base/system_error.h"

#include "doubles.h"
#include "read_only_mounts.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace kelda;

namespace {

// Why no folder can be made read-only here; empty when one can.
QString g_namespace;

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The copies of the folder, the record's own files left out.
QStringList copiesIn(const QString &folder)
{
    QStringList names;
    for (const QString &name : filesIn(folder)) {
        if (!name.startsWith('.') && !name.startsWith("run-"))
            names << name;
    }
    return names;
}

// Makes the recorded copies as old as that, as if written then (and, with
// `named`, named at a start that has ended).
void ageRecord(const QString &folder, const QDateTime &made, bool named = false)
{
    QList<RecordedCopy> record = parseRecord(test::readBytes(folder + "/.copies"));
    for (RecordedCopy &c : record) {
        c.made = made;
        c.named = c.named || named;
    }
    test::writeBytes(folder + "/.copies", recordText(record));
}

#ifdef Q_OS_UNIX
mode_t modeOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}
#endif

} // namespace

class RecoveryStoreTest : public QObject {
    Q_OBJECT

private slots:
    void writesTheExactBytesOwnerOnlyAndReplacesAtomically()
    {
        QTemporaryDir dir;
        const RecoveryStore store(dir.filePath("data/recovery"), dir.filePath("fallback"));
        const QByteArray cp1251("\xcf\xf0\xe8\xe2\xe5\xf2\r\n\0tail", 14); // bytes as they are, NUL included
        const RecoveryStore::Written first = store.writeNew("/p/Hello.java", CopyKind::Text, cp1251, true);
        QCOMPARE(first.reason, QString());
        QVERIFY(first.path.startsWith(dir.filePath("data/recovery/Hello ")));
        QCOMPARE(test::readBytes(first.path), cp1251);
        QCOMPARE(store.rewrite(first.path, "second").reason, QString());
        QCOMPARE(test::readBytes(first.path), QByteArray("second"));
#ifdef Q_OS_UNIX
        QCOMPARE(modeOf(store.folder()), mode_t(0700));
        QCOMPARE(modeOf(first.path), mode_t(0600));
#endif

        // A write that fails half way (a full disk) leaves the earlier copy,
        // and says why in Russian.
        RecoveryStore::Written cut;
        if (test::withFileSizeLimit(400, [&] { cut = store.rewrite(first.path, QByteArray(4000, 'x')); })) {
            QCOMPARE(cut.path, QString());
            QCOMPARE(cut.reason, systemReasons::tooLarge);
            QCOMPARE(test::readBytes(first.path), QByteArray("second"));
        }
        QCOMPARE(copiesIn(store.folder()), QStringList{QFileInfo(first.path).fileName()});
        QCOMPARE(store.record(store.folder()).size(), 1);

        store.remove(first.path);
        QVERIFY(!QFile::exists(first.path));
        QVERIFY(store.record(store.folder()).isEmpty());
    }

#ifdef Q_OS_UNIX
    // A link planted at a copy's name is never written through: the copy
    // takes a fresh name, and nothing appears where the link points.
    void neverWritesThroughALink()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        QVERIFY(QDir().mkpath(folder));
        const QStringList planted{"Hello 2024-03-05 10-00-00.java", "Hello 2024-03-05 10-00-00 (2).java",
                                  "Hello 2024-03-05 10-00-00 (3).java"};
        for (int i = 0; i < planted.size(); ++i) {
            QVERIFY(::symlink(QFile::encodeName(dir.filePath("outside-%1").arg(i)).constData(),
                              QFile::encodeName(folder + '/' + planted[i]).constData()) == 0);
        }
        const QDateTime now(QDate(2024, 3, 5), QTime(10, 0, 0));
        const RecoveryStore store(folder, dir.filePath("fallback"), [now] { return now; });
        const RecoveryStore::Written w = store.writeNew("Hello.java", CopyKind::Text, "text", true);
        QCOMPARE(w.reason, QString());
        QCOMPARE(w.path, folder + "/Hello 2024-03-05 10-00-00 (4).java");
        QVERIFY(QFileInfo(w.path).isFile() && !QFileInfo(w.path).isSymLink());
        for (int i = 0; i < planted.size(); ++i)
            QVERIFY(!QFileInfo::exists(dir.filePath("outside-%1").arg(i)));
        QCOMPARE(store.record(folder).value(0).made, now);
    }

    // A "recovery" that is a link to a folder of pupils' files, or a file: the
    // copy goes to the second place, and nothing in the linked folder is
    // named or removed, not even a file named like a copy.
    void aStoreThatIsNoRealFolderIsNeverUsed()
    {
        QTemporaryDir dir;
        const QString pupils = dir.filePath("pupils");
        QVERIFY(QDir().mkpath(pupils));
        for (int i = 0; i < 20; ++i)
            test::writeBytes(pupils + QStringLiteral("/Task%1.java").arg(i), "class T {}");
        test::writeBytes(pupils + "/Hello 2020-01-01 10-00-00.java", "looks like a copy");
        const QString linked = dir.filePath("linked");
        QVERIFY(::symlink(QFile::encodeName(pupils).constData(), QFile::encodeName(linked).constData()) == 0);
        test::writeBytes(dir.filePath("plain"), "a file where the folder should be");

        for (const QString &folder : {linked, dir.filePath("plain")}) {
            const QString fallback = dir.filePath("fallback-" + QFileInfo(folder).fileName());
            const RecoveryStore store(folder, fallback);
            const RecoveryStore::Written w = store.writeNew("", CopyKind::Text, "unsaved", true);
            QVERIFY2(w.path.startsWith(fallback + '/'), qPrintable(w.path));
            QVERIFY(!w.reason.isEmpty());
            store.prune({}, RecoveryBounds{1, 1, 1});
            QCOMPARE(store.takeCopiesToName().size(), 0); // its own run's copy is not an earlier one
        }
        QCOMPARE(copiesIn(pupils).size(), 21);
        QCOMPARE(filesIn(pupils).size(), 21);

        // Neither place can be written: no copy, and the reason.
        const RecoveryStore nowhere(dir.filePath("plain"), dir.filePath("plain/too"));
        const RecoveryStore::Written none = nowhere.writeNew("", CopyKind::Text, "unsaved", true);
        QCOMPARE(none.path, QString());
        QVERIFY(!none.reason.isEmpty());
    }
#endif

    // Only recorded copies past the bounds go; a pupil's file in the folder
    // stays, whatever its name or age.
    void prunesOnlyItsOwnCopies()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        {
            const RecoveryStore earlier(folder, dir.filePath("fallback"));
            for (int i = 0; i < 3; ++i)
                QVERIFY(!earlier.writeNew(QStringLiteral("Old%1.java").arg(i), CopyKind::Text, QByteArray::number(i), false)
                             .path.isEmpty());
        }
        ageRecord(folder, QDateTime::currentDateTime().addDays(-40), true);
        test::writeBytes(folder + "/Saved.java", "a pupil saved this here");
        test::writeBytes(folder + "/Mine 2020-01-01 10-00-00.java", "named like a copy, never recorded");

        const RecoveryStore store(folder, dir.filePath("fallback"));
        const QString fresh = store.writeNew("New.java", CopyKind::Text, "new", false).path;
        store.prune();
        QCOMPARE(copiesIn(folder),
                 (QStringList{"Mine 2020-01-01 10-00-00.java", QFileInfo(fresh).fileName(), "Saved.java"}));
        QCOMPARE(store.record(folder).size(), 1);
    }

    // Two instances on one store: the second one's start neither names nor
    // removes the first one's live copy; once the first has ended, its copy
    // is an earlier copy like any other.
    void aRunningInstancesCopiesStay()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        auto first = std::make_unique<RecoveryStore>(folder, dir.filePath("fallback"));
        const QString live = first->writeNew("A.java", CopyKind::Text, "typing in A", true).path;
        QVERIFY(!live.isEmpty());
        ageRecord(folder, QDateTime::currentDateTime().addDays(-40));

        const RecoveryStore second(folder, dir.filePath("fallback"));
        QVERIFY(!second.writeNew("B.java", CopyKind::Text, "typing in B", false).path.isEmpty());
        second.prune();
        QVERIFY(QFile::exists(live));
        const QList<RecoveryStore::Found> named = second.takeCopiesToName();
        QCOMPARE(named.size(), 1);
        QVERIFY(named[0].path.contains("/B "));

        first.reset(); // A ends without a word (a crash leaves its lock to go stale the same way)
        const RecoveryStore third(folder, dir.filePath("fallback"));
        const QList<RecoveryStore::Found> later = third.takeCopiesToName();
        QCOMPARE(later.size(), 1);
        QCOMPARE(later[0].path, live);
        third.prune();
        QVERIFY(QFile::exists(live)); // named at this start: its line leads to it while this run lasts
        const RecoveryStore fourth(folder, dir.filePath("fallback"));
        fourth.prune();
        QVERIFY(!QFile::exists(live)); // 40 days old, named, and no longer anyone's
    }

    // A copy is named at one start only; the same bytes are kept once.
    void namedOnceAndKeptOnce()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        QString kept;
        {
            const RecoveryStore run(folder, dir.filePath("fallback"));
            kept = run.writeNew("/w/Hello.java", CopyKind::ReplacedFile, "class Hello {}", false).path;
            const RecoveryStore::Written again = run.writeNew("/w/Other.java", CopyKind::Text, "class Hello {}", true);
            QCOMPARE(again.path, kept);
            QVERIFY(again.reused);
        }
        QCOMPARE(copiesIn(folder).size(), 1);
        const RecoveryStore start(folder, dir.filePath("fallback"));
        const QList<RecoveryStore::Found> named = start.takeCopiesToName();
        QCOMPARE(named.size(), 1);
        QCOMPARE(named[0].path, kept);
        QCOMPARE(int(named[0].copy.kind), int(CopyKind::ReplacedFile));
        QVERIFY(start.takeCopiesToName().isEmpty());
        const RecoveryStore nextStart(folder, dir.filePath("fallback"));
        QVERIFY(nextStart.takeCopiesToName().isEmpty());
    }

    // The copies of an earlier version's store (its folder carried the
    // version) are taken in once and named; anything else there stays.
    void takesInAnEarlierVersionsCopies()
    {
        QTemporaryDir dir;
        const QString older = dir.filePath("Kelda-1.0-p-win-mini-fx/recovery");
        test::writeBytes(older + "/Hello 2026-01-02 03-04-05.java", "old copy");
        test::writeBytes(older + "/notes.txt", "not a copy");
        const RecoveryStore store(dir.filePath("Kelda/recovery"), dir.filePath("fallback"));
        store.takeIn({older});
        QCOMPARE(filesIn(older), QStringList{"notes.txt"});
        const QList<RecoveryStore::Found> named = store.takeCopiesToName();
        QCOMPARE(named.size(), 1);
        QCOMPARE(test::readBytes(named[0].path), QByteArray("old copy"));
        store.takeIn({older}); // nothing left to take
        QCOMPARE(copiesIn(store.folder()).size(), 1);
    }

    // A record edited by hand or damaged names files outside the store (an
    // absolute path, a "../" path), a file of another shape in it, or its
    // own lock: no start names them, no bound removes them, no change of a
    // copy reaches them.
    void aForgedRecordTouchesNothing()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("data/recovery");
        const QString pupil = dir.filePath("data/Task 2026-01-02 03-04-05.java"); // beside the store
        const QString elsewhere = dir.filePath("home/Hello 2026-01-02 03-04-05.java");
        test::writeBytes(pupil, "the pupil's task");
        test::writeBytes(elsewhere, "the pupil's hello");
        test::writeBytes(folder + "/notes.txt", "the pupil's notes");
        const QStringList forged{"../Task 2026-01-02 03-04-05.java", elsewhere, "notes.txt", ".copies", "..",
                                 "sub/../../Task 2026-01-02 03-04-05.java"};
        QByteArray record;
        for (const QString &name : forged)
            record += "kelda-copy-1\tt\t" + QByteArray(name == elsewhere ? "1" : "0") + "\t0\t3\t0102\t\t"
                      + name.toUtf8() + "\n";
        test::writeBytes(folder + "/.copies", record);

        const RecoveryStore store(folder, dir.filePath("fallback"), [] { return QDateTime::currentDateTime().addYears(5); });
        store.sweepLeftovers();
        QVERIFY(store.takeCopiesToName().isEmpty());
        QVERIFY(store.prune({}, RecoveryBounds{1, 1, 1}).isEmpty());
        for (const QString &path : {pupil, elsewhere, folder + "/" + forged[0]}) {
            store.remove(path);
            store.release(path);
            store.offerAgain(path);
            QVERIFY(!store.rewrite(path, "overwritten").reason.isEmpty());
        }
        QCOMPARE(test::readBytes(pupil), QByteArray("the pupil's task"));
        QCOMPARE(test::readBytes(elsewhere), QByteArray("the pupil's hello"));
        QCOMPARE(test::readBytes(folder + "/notes.txt"), QByteArray("the pupil's notes"));
        QVERIFY(store.record(folder).isEmpty());
    }

    // A start with a clock set back years (a dead battery), after a break of
    // months, or with more copies than the count: every copy is named
    // before any can go, and the run that named them keeps them.
    void noCopyGoesBeforeAStartNamedIt_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<qint64>("startDays"); // the clock at the next start, against the copies' time
        QTest::newRow("clock set back five years") << 5 << qint64(-5 * 365);
        QTest::newRow("a break of 40 days") << 5 << qint64(40);
        QTest::newRow("120 copies") << 120 << qint64(0);
    }
    void noCopyGoesBeforeAStartNamedIt()
    {
        QFETCH(int, copies);
        QFETCH(qint64, startDays);
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        const QDateTime made(QDate(2026, 3, 10), QTime(9, 0));
        QDateTime now = made;
        const RecoveryStore::Clock clock = [&now] { return now; };
        {
            const RecoveryStore lesson(folder, dir.filePath("fallback"), clock);
            for (int i = 0; i < copies; ++i) {
                now = made.addSecs(i);
                QVERIFY(!lesson.writeNew(QStringLiteral("/w/T%1.java").arg(i), CopyKind::Text,
                                         QByteArray::number(i), false).path.isEmpty());
                lesson.prune();
            }
            QCOMPARE(copiesIn(folder).size(), copies); // none was named: none went
        }
        now = made.addDays(startDays);
        {
            const RecoveryStore start(folder, dir.filePath("fallback"), clock);
            start.sweepLeftovers();
            QCOMPARE(start.takeCopiesToName().size(), copies);
            QVERIFY(start.prune().isEmpty());
            QCOMPARE(copiesIn(folder).size(), copies);
            QVERIFY(!start.writeNew("/w/New.java", CopyKind::Text, "new", false).path.isEmpty());
            start.prune();
            QCOMPARE(copiesIn(folder).size(), copies + 1); // its lines still lead to them
        }
        // A start after that keeps the bounds with the copies named before
        // (and names the one written since).
        now = made.addDays(startDays + 1);
        const RecoveryStore next(folder, dir.filePath("fallback"), clock);
        QCOMPARE(next.takeCopiesToName().size(), 1);
        next.prune();
        const int left = int(copiesIn(folder).size());
        if (startDays < 0)
            QCOMPARE(left, copies + 1); // the clock is still years before they were made: none is old
        else if (startDays > 30)
            QCOMPARE(left, 1); // older than 30 days: only the one named at this start stays
        else
            QCOMPARE(left, 100); // the oldest named ones past the count
    }

    // A record that cannot be written (a disk full for it, here a file size
    // the record outgrows): the copy is there, the reason is said, the next
    // write of the run records it, and a start after a run that never could
    // reads it back from the folder; a file of another mode is no copy.
    void aCopyWhoseRecordFailsIsFoundAgain()
    {
#ifndef Q_OS_UNIX
        QSKIP("no per-process file size limit");
#else
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        QString unrecorded;
        {
            const RecoveryStore run(folder, dir.filePath("fallback"));
            for (int i = 0; i < 6; ++i)
                QVERIFY(!run.writeNew(QStringLiteral("/w/Early%1.java").arg(i), CopyKind::Text,
                                      QByteArray::number(i), false).path.isEmpty());
            QVERIFY(test::readBytes(folder + "/.copies").size() > 700);
            RecoveryStore::Written w;
            QVERIFY(test::withFileSizeLimit(700, [&] { w = run.writeNew("/w/Late.java", CopyKind::Text, "late", true); }));
            QCOMPARE(w.reason, QString());
            QCOMPARE(w.recordReason, systemReasons::tooLarge);
            QCOMPARE(run.takeRecordFailure(), systemReasons::tooLarge);
            QCOMPARE(run.takeRecordFailure(), QString()); // said once
            QCOMPARE(test::readBytes(w.path), QByteArray("late"));
            QCOMPARE(run.record(folder).size(), 6);
            // Its own copy still: rewritten, then recorded with the next write.
            QVERIFY(test::withFileSizeLimit(700, [&] { QCOMPARE(run.rewrite(w.path, "later").path, w.path); }));
            QVERIFY(!run.writeNew("/w/Next.java", CopyKind::Text, "next", false).path.isEmpty());
            QCOMPARE(run.record(folder).size(), 8);

            QVERIFY(test::withFileSizeLimit(700, [&] {
                unrecorded = run.writeNew("/w/Lost.java", CopyKind::Text, "never recorded", false).path;
            }));
            QVERIFY(!unrecorded.isEmpty());
        } // ends before it could record it
        test::writeBytes(folder + "/Mine 2026-01-01 10-00-00.java", "a pupil's file, named like a copy");
        QVERIFY(modeOf(folder + "/Mine 2026-01-01 10-00-00.java") != 0600);
        const RecoveryStore start(folder, dir.filePath("fallback"));
        QStringList named;
        for (const RecoveryStore::Found &f : start.takeCopiesToName())
            named << QFileInfo(f.path).fileName();
        QVERIFY2(named.contains(QFileInfo(unrecorded).fileName()), qPrintable(named.join(", ")));
        QVERIFY(!named.contains("Mine 2026-01-01 10-00-00.java"));
        QCOMPARE(named.size(), 9);
        QCOMPARE(start.record(folder).size(), 9);
#endif
    }

    // A record lock that is never free (a folder in its place, an instance
    // that hangs holding it): a copy is written all the same, at once, and
    // the next start finds it.
    void aStuckLockDelaysNothing_data()
    {
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("a folder in the lock's place") << true;
        QTest::newRow("held by a hung instance") << false;
    }
    void aStuckLockDelaysNothing()
    {
        QFETCH(bool, folderInItsPlace);
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        QVERIFY(QDir().mkpath(folder));
        QLockFile held(folder + "/.copies.lock");
        held.setStaleLockTime(0);
        if (folderInItsPlace)
            QVERIFY(QDir().mkpath(folder + "/.copies.lock/inside"));
        else
            QVERIFY(held.tryLock(0));
        QString path;
        {
            const RecoveryStore store(folder, dir.filePath("fallback"));
            QElapsedTimer took;
            took.start();
            for (int i = 0; i < 20; ++i) {
                const RecoveryStore::Written w = store.writeNew("/w/Stuck.java", CopyKind::Text, QByteArray::number(i), true);
                QCOMPARE(w.reason, QString());
                QCOMPARE(w.recordReason, QString()); // waits for the lock, nothing to say yet
                path = w.path;
                QCOMPARE(store.rewrite(path, "again " + QByteArray::number(i)).path, path);
                store.release(path);
            }
            store.prune();
            // Not a measure of speed: a wait of seconds for the lock, forty
            // times over, would take minutes.
            QVERIFY2(took.elapsed() < 20000, qPrintable(QString::number(took.elapsed())));
        }
        QCOMPARE(copiesIn(folder).size(), 20);
        if (!folderInItsPlace)
            held.unlock();
        const RecoveryStore start(folder, dir.filePath("fallback"));
        QCOMPARE(start.takeCopiesToName().size(), 20);
        QCOMPARE(test::readBytes(path), QByteArray("again 19"));
    }

    // What a write killed half way left (its temporary file) goes at the
    // next start; what any other name holds stays, and so does a running
    // instance's.
    void aTornWriteIsSweptAtStart()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        const RecoveryStore running(folder, dir.filePath("fallback"));
        QVERIFY(!running.writeNew("/w/A.java", CopyKind::Text, "a", true).path.isEmpty());
        const QString own = QStringLiteral(".tmp-%1-0-abc").arg(QCoreApplication::applicationPid());
        const QStringList torn{".tmp-999999-0-1f", ".tmp-2-17-deadbeef"};
        const QStringList others{".tmp-notes", ".tmp-1-x-2", "tmp-3-0-1"};
        for (const QString &name : torn + others + QStringList{own})
            test::writeBytes(folder + "/" + name, "half a text");
        QVERIFY(QDir().mkpath(folder + "/.tmp-4-0-1")); // a folder of that name
        const RecoveryStore start(folder, dir.filePath("fallback"));
        start.sweepLeftovers();
        for (const QString &name : torn)
            QVERIFY2(!QFileInfo::exists(folder + "/" + name), qPrintable(name));
        for (const QString &name : others + QStringList{own, ".tmp-4-0-1"})
            QVERIFY2(QFileInfo::exists(folder + "/" + name), qPrintable(name));
        QCOMPARE(copiesIn(folder).size(), 2); // A's copy, and "tmp-3-0-1"
    }

    // A store the system refuses a new file in (a read-only disk, which
    // holds for root too): its run lock cannot be made, and the reason said
    // is the system's own, while the copy goes to the second place.
    void aLockRefusedSaysTheSystemsReason()
    {
        if (!g_namespace.isEmpty())
            QSKIP(qPrintable("no read-only folder can be made here: " + g_namespace));
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        test::ReadOnlyMounts mounts;
        QVERIFY(mounts.add(folder).isEmpty());
        const RecoveryStore store(folder, dir.filePath("fallback"));
        const RecoveryStore::Written w = store.writeNew("/w/Hello.java", CopyKind::Text, "text", true);
        QCOMPARE(w.reason, systemReasons::readOnly);
        QVERIFY(w.path.startsWith(dir.filePath("fallback") + "/"));
        mounts.clear();
    }

    // Past the size bound with no named copy left to take, the oldest
    // unseen ones go (never the newest), and the store says which.
    void theSizeBoundTakesUnseenCopiesLast()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        QDateTime now(QDate(2026, 3, 10), QTime(9, 0));
        const RecoveryStore::Clock clock = [&now] { return now; };
        {
            const RecoveryStore earlier(folder, dir.filePath("fallback"), clock);
            QVERIFY(!earlier.writeNew("/w/Seen.java", CopyKind::Text, QByteArray(100, 's'), false).path.isEmpty());
        }
        ageRecord(folder, now, true);
        const RecoveryStore run(folder, dir.filePath("fallback"), clock);
        QStringList unseen;
        for (int i = 0; i < 4; ++i) {
            now = now.addSecs(60);
            unseen << run.writeNew(QStringLiteral("/w/U%1.java").arg(i), CopyKind::Text, QByteArray(100, 'u' + i), false).path;
        }
        const QStringList dropped = run.prune({}, RecoveryBounds{30, 100, 250});
        QCOMPARE(dropped, unseen.mid(0, 2));
        QVERIFY(!QFileInfo::exists(folder + "/Seen 2026-03-10 09-00-00.java"));
        QCOMPARE(copiesIn(folder).size(), 2);
    }
};

int main(int argc, char **argv)
{
    g_namespace = test::enterOwnMountNamespace();
    QCoreApplication app(argc, argv);
    RecoveryStoreTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_recovery_store.moc"
