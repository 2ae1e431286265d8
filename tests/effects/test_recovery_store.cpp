// The recovery store on disk: a copy is replaced whole or not at all, a store
// that cannot be written says why, and the bounds remove the oldest copies.
#include "recovery/recovery_store.h"

#include "doubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelda;

namespace {

void setAge(const QString &path, const QDateTime &modified)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

class RecoveryStoreTest : public QObject {
    Q_OBJECT

private slots:
    void writesTheExactBytesAndReplacesAtomically()
    {
        QTemporaryDir dir;
        const RecoveryStore store(dir.filePath("data/recovery")); // made on the first write
        const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
        const QString path = store.newCopyPath("/p/Hello.java", when);
        QCOMPARE(path, dir.filePath("data/recovery/Hello 2026-01-02 03-04-05.java"));

        const QByteArray cp1251("\xcf\xf0\xe8\xe2\xe5\xf2\r\n\0tail", 14); // bytes as they are, NUL included
        QCOMPARE(store.write(path, cp1251), QString());
        QCOMPARE(test::readBytes(path), cp1251);
        QCOMPARE(store.write(path, "second"), QString());
        QCOMPARE(test::readBytes(path), QByteArray("second"));

        // The name is taken now: the next copy of that second gets another.
        QCOMPARE(store.newCopyPath("/p/Hello.java", when), dir.filePath("data/recovery/Hello 2026-01-02 03-04-05 (2).java"));

        // A write that fails half way (a full disk) leaves the earlier copy.
        QString reason;
        const bool limited = test::withFileSizeLimit(64, [&] { reason = store.write(path, QByteArray(1000, 'x')); });
        if (limited) {
            QVERIFY2(!reason.isEmpty(), test::readBytes(path).constData());
            QCOMPARE(test::readBytes(path), QByteArray("second"));
        }
        QCOMPARE(QDir(store.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Hello 2026-01-02 03-04-05.java"});

        store.remove(path);
        QVERIFY(!QFile::exists(path));
        QVERIFY(store.copies().isEmpty());
    }

    void aStoreThatCannotBeWrittenSaysWhy()
    {
        QTemporaryDir dir;
        test::writeBytes(dir.filePath("blocked"), "a file where the folder should be");
        const RecoveryStore store(dir.filePath("blocked/recovery"));
        const QString path = store.newCopyPath("", QDateTime::currentDateTime());
        QVERIFY(!store.write(path, "text").isEmpty());
        QVERIFY(store.copies().isEmpty());
        store.prune(QDateTime::currentDateTime()); // nothing there, nothing done
    }

    void pruneRemovesOldCopiesAndKeepsOtherFiles()
    {
        QTemporaryDir dir;
        const RecoveryStore store(dir.path());
        const QDateTime now = QDateTime::currentDateTime();
        const QStringList names{"old 1.java", "old 2.java", "fresh.java", "live.java"};
        for (const QString &name : names)
            QCOMPARE(store.write(dir.filePath(name), "x"), QString());
        setAge(dir.filePath("old 1.java"), now.addDays(-31));
        setAge(dir.filePath("old 2.java"), now.addDays(-45));
        setAge(dir.filePath("live.java"), now.addDays(-60));
        test::writeBytes(dir.filePath("notes.txt"), "not a copy");
        setAge(dir.filePath("notes.txt"), now.addDays(-90));

        store.prune(now, {dir.filePath("live.java")});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"fresh.java", "live.java", "notes.txt"}));
        QCOMPARE(store.copies().size(), 2);

        // The count bound: the oldest go first.
        for (int i = 0; i < 101; ++i) {
            const QString path = dir.filePath(QStringLiteral("n%1.java").arg(i, 3, 10, QChar('0')));
            QCOMPARE(store.write(path, "x"), QString());
            setAge(path, now.addSecs(-1000 + i));
        }
        store.prune(now);
        const QStringList left = QDir(dir.path()).entryList({"*.java"}, QDir::Files, QDir::Name);
        QCOMPARE(left.size(), 100);
        QVERIFY(!left.contains("live.java")); // 60 days old, no longer kept
        QVERIFY(!left.contains("n000.java"));
        QVERIFY(!left.contains("n001.java"));
        QVERIFY(left.contains("fresh.java"));
    }
};

QTEST_GUILESS_MAIN(RecoveryStoreTest)
#include "test_recovery_store.moc"
