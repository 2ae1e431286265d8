// The recovery store's rules: how a copy is named, and which copies go when
// the store is past its bounds.
#include "recovery/rules/recovery_rules.h"

#include <QTest>

using namespace kelda;

namespace {

const QDateTime kNow(QDate(2026, 12, 16), QTime(12, 30, 5));

StoredCopy copy(const QString &name, int daysOld, qint64 size = 10, int secondsLater = 0)
{
    return {name, size, kNow.addDays(-daysOld).addSecs(secondsLater)};
}

} // namespace

class RecoveryRules : public QObject {
    Q_OBJECT

private slots:
    void copyNames_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<QString>("name");
        QTest::newRow("named") << "/home/pupil/Hello.java" << 1 << "Hello 2026-12-16 12-30-05.java";
        QTest::newRow("windows path") << "C:\\Уроки\\Задача.JAVA" << 1 << "Задача 2026-12-16 12-30-05.java";
        QTest::newRow("unnamed") << "" << 1 << "Безымянный 2026-12-16 12-30-05.java";
        QTest::newRow("same second") << "first.java" << 3 << "first 2026-12-16 12-30-05 (3).java";
        QTest::newRow("other extension") << "notes.txt" << 1 << "notes.txt 2026-12-16 12-30-05.java";
        QTest::newRow("unfit characters") << "a:b*c?\"d<e>|\x01.java" << 1 << "a_b_c__d_e___ 2026-12-16 12-30-05.java";
        QTest::newRow("dots only") << "/x/...java" << 1 << "Безымянный 2026-12-16 12-30-05.java";
        QTest::newRow("folder only") << "/x/y/" << 1 << "Безымянный 2026-12-16 12-30-05.java";
        QTest::newRow("long") << QString(200, 'x') + ".java" << 1 << QString(80, 'x') + " 2026-12-16 12-30-05.java";
    }

    void copyNames()
    {
        QFETCH(QString, document);
        QFETCH(int, attempt);
        QFETCH(QString, name);
        const QString made = recoveryCopyName(document, kNow, attempt);
        QCOMPARE(made, name);
        QVERIFY(isRecoveryCopyName(made));
        QVERIFY(!made.contains('/') && !made.contains('\\'));
    }

    void dropsPastTheBounds_data()
    {
        QTest::addColumn<QList<StoredCopy>>("copies");
        QTest::addColumn<QStringList>("keep");
        QTest::addColumn<QStringList>("dropped");
        QTest::newRow("all fresh") << QList<StoredCopy>{copy("a", 1), copy("b", 29)} << QStringList{}
                                   << QStringList{};
        QTest::newRow("older than 30 days")
            << QList<StoredCopy>{copy("new", 0), copy("old", 31), copy("edge", 30, 10, 60)} << QStringList{}
            << QStringList{"old"};
        QTest::newRow("kept though old") << QList<StoredCopy>{copy("new", 0), copy("old", 40)} << QStringList{"old"}
                                         << QStringList{};
        QTest::newRow("newest stays though old") << QList<StoredCopy>{copy("only", 90)} << QStringList{}
                                                 << QStringList{};
        QTest::newRow("over the size, oldest first")
            << QList<StoredCopy>{copy("c", 1, 60 << 20), copy("a", 3, 30 << 20), copy("b", 2, 30 << 20)}
            << QStringList{} << QStringList{"a"};
        QTest::newRow("one huge copy stays") << QList<StoredCopy>{copy("big", 1, 500LL << 20)} << QStringList{}
                                             << QStringList{};
    }

    void dropsPastTheBounds()
    {
        QFETCH(QList<StoredCopy>, copies);
        QFETCH(QStringList, keep);
        QFETCH(QStringList, dropped);
        QCOMPARE(copiesToDrop(copies, kNow, keep), dropped);
    }

    void dropsTheOldestPastTheCount()
    {
        QList<StoredCopy> copies;
        for (int i = 0; i < 103; ++i)
            copies.append(copy(QString::number(i), 0, 1, -i)); // "102" is the oldest
        QCOMPARE(copiesToDrop(copies, kNow), (QStringList{"102", "101", "100"}));
        QCOMPARE(copiesToDrop(copies, kNow, {"101"}), (QStringList{"102", "100", "99"}));
        QCOMPARE(newestCopy(copies)->name, QString("0"));
        QVERIFY(newestCopy({}) == nullptr);
    }
};

QTEST_APPLESS_MAIN(RecoveryRules)
#include "test_recovery_rules.moc"
