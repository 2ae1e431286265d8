// The recovery store's rules: how a copy is named, and which copies go when
// the store is past its bounds.
#include "recovery/rules/recovery_rules.h"

#include <QTest>

using namespace kelda;

namespace {

// Checks the recovery store's rules on values built in memory: naming a copy and reading the name
// back, the start's messages, the record of copies, and the choice of copies to drop. Ages and
// recorded times are counted from the fixed moment kNow, which is also passed to the rules that
// need the present time, so results do not depend on the day of the run. Names from
// recoveryCopyName() go through parseRecoveryCopyName() and back again, so a change of the name
// format has to be made on both sides.
const QDateTime kNow(QDate(2026, 12, 16), QTime(12, 30, 5));

StoredCopy copy(const QString &name, int daysOld, qint64 size = 10, int secondsLater = 0, bool named = true)
{
    return {name, size, kNow.addDays(-daysOld).addSecs(secondsLater), named};
}

StoredCopy unseen(const QString &name, int daysOld, qint64 size = 10, int secondsLater = 0)
{
    return copy(name, daysOld, size, secondsLater, false);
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
        // Cut by bytes on a character boundary: 76 characters of 3 bytes
        // each, 57 of 4 (surrogate pairs kept whole), within 255 bytes.
        QTest::newRow("chinese") << "/w/" + QString(90, QChar(0x6f22)) + ".java" << 1
                                 << QString(76, QChar(0x6f22)) + " 2026-12-16 12-30-05.java";
        const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
        QTest::newRow("emoji") << emoji.repeated(70) << 12 << emoji.repeated(56) + " 2026-12-16 12-30-05 (12).java";
        QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + "a" << 1 << "_a 2026-12-16 12-30-05.java";
        QTest::newRow("blank after the extension") << "Hello.java " << 1 << "Hello 2026-12-16 12-30-05.java";
        QTest::newRow("extension twice") << "Main.java.JAVA" << 1 << "Main 2026-12-16 12-30-05.java";
        QTest::newRow("extension before a dot") << "Main.java." << 1 << "Main 2026-12-16 12-30-05.java";
        QTest::newRow("byte-order mark") << QString(QChar(0xfeff)) + "Main" << 1 << "_Main 2026-12-16 12-30-05.java";
        QTest::newRow("blank before a dot") << "Main ." << 1 << "Main 2026-12-16 12-30-05.java";
        QTest::newRow("cut before a dot") << QString(79, 'x') + ". y" << 1 << QString(79, 'x') + " 2026-12-16 12-30-05.java";
    }

    void copyNames()
    {
        QFETCH(QString, document);
        QFETCH(int, attempt);
        QFETCH(QString, name);
        const QString made = recoveryCopyName(document, kNow, attempt);
        QCOMPARE(made, name);
        QVERIFY(made.toUtf8().size() <= kMaxCopyNameBytes);
        QVERIFY(!made.contains('/') && !made.contains('\\'));
        const std::optional<CopyNameParts> parts = parseRecoveryCopyName(made);
        // A failed QVERIFY leaves the slot, so parts is not dereferenced below when the name could
        // not be read.
        QVERIFY(parts);
        QCOMPARE(parts->attempt, attempt);
        QCOMPARE(parts->when.toString("yyyy-MM-dd HH:mm:ss"), kNow.toString("yyyy-MM-dd HH:mm:ss"));
        // The document's name may have been cut or had characters replaced, so it is not compared
        // with the original. What must hold is that naming the parsed parts again gives the same
        // name.
        QCOMPARE(recoveryCopyName(parts->documentName, parts->when, attempt), made);
    }

    // A file the store did not name is never taken for a copy, and no name
    // a record may hold reaches past the store's folder.
    void otherNamesAreNoCopies()
    {
        for (const char *name : {"Hello.java", "notes.txt", "Hello 2026-12-16 12-30-05.txt",
                                 "Hello 2026-13-16 12-30-05.java", "Hello 2026-12-16 12-30-05 (1).java",
                                 " 2026-12-16 12-30-05.java", "Hello 2026-12-16 12-30-05 (02).java",
                                 "Hello 2026-12-16 12-30-05 (x).java", "Hello 2026-12-16 12-30-05 ().java",
                                 "Hello 2026-12-16 12-30-05(2).java", "Hello 2026-12-16 12-30-05 (1234567890).java",
                                 "Hello 2026-12-16 12:30:05.java", "Hello 2026-12-16 12-30-05.java\n",
                                 "Hello 2026-12-16 12-30-05 (2)x.java", "Hello 2026-12-16 12-30-05.JAVA",
                                 "Hello 2026-12-16 12-30-05 (٣).java",
                                 // of the shape, but no name the store makes
                                 "/home/pupil/Hello 2026-12-16 12-30-05.java", "../Hello 2026-12-16 12-30-05.java",
                                 "../../home/pupil/Task 2026-12-16 12-30-05.java", "a/b 2026-12-16 12-30-05.java",
                                 "..\\Hello 2026-12-16 12-30-05.java", "C:\\Уроки\\Hello 2026-12-16 12-30-05.java",
                                 "C:Hello 2026-12-16 12-30-05.java", ".. 2026-12-16 12-30-05.java",
                                 " Hello 2026-12-16 12-30-05.java", "Hello. 2026-12-16 12-30-05.java",
                                 "Hello.java 2026-12-16 12-30-05.java", "a\tb 2026-12-16 12-30-05.java"})
            QVERIFY2(!isRecoveryCopyName(QString::fromUtf8(name)), name);
        QVERIFY(!isRecoveryCopyName(QString(200, 'x') + " 2026-12-16 12-30-05.java")); // longer than it cuts
        // A document name may hold what the tail holds.
        for (const char *name : {"a (2) 2026-12-16 12-30-05.java", "a 2026-12-16 12-30-05 2026-12-16 12-30-05.java",
                                 "Hello 2026-12-16 12-30-05 (999999999).java", "...Hello 2026-12-16 12-30-05.java"})
            QVERIFY2(isRecoveryCopyName(QString::fromUtf8(name)), name);
    }

    // What the start says: what happened, where the text came from and what
    // to do, in plain words; the seconds tell two copies of a minute apart.
    void startLines()
    {
        const QDateTime made(QDate(2026, 12, 16), QTime(9, 5, 30));
        QCOMPARE(recoveryTexts::copyLine(CopyKind::Text, "Hello", "/home/pupil/Урок 1", made),
                 QString("Текст «Hello» из папки /home/pupil/Урок 1, не сохранённый 16.12.2026 в 09:05:30, можно "
                         "вернуть: дважды щёлкните по этой строке."));
        QCOMPARE(recoveryTexts::copyLine(CopyKind::Text, recoveryTexts::unnamedText, "", made),
                 QString("Текст без имени, не сохранённый 16.12.2026 в 09:05:30, можно вернуть: дважды щёлкните по "
                         "этой строке."));
        QCOMPARE(recoveryTexts::copyLine(CopyKind::ReplacedFile, "Hello", "C:\\Уроки", made),
                 QString("Прежний текст файла «Hello» из папки C:\\Уроки, заменённый 16.12.2026 в 09:05:30, можно "
                         "вернуть: дважды щёлкните по этой строке."));
        QCOMPARE(recoveryTexts::copyLine(CopyKind::Text, "Hello", "/w", made, "Hello 2026-12-16 09-05-30 (2).java"),
                 QString("Текст «Hello» из папки /w, не сохранённый 16.12.2026 в 09:05:30 (копия «Hello 2026-12-16 "
                         "09-05-30 (2).java»), можно вернуть: дважды щёлкните по этой строке."));
        // A folder of any length stands in the line cut in its middle.
        const QString deep = "/home/" + QString(5000, 'd') + "/lesson";
        const QString line = recoveryTexts::copyLine(CopyKind::Text, "Hello", deep, made);
        QVERIFY(line.size() < 600);
        QVERIFY(line.contains("из папки /home/ddd") && line.contains("dd…dd") && line.contains("ddd/lesson, "));
        QCOMPARE(recoveryTexts::moreCopiesLine(2, "/d"), QString("Ещё 2 копии в папке /d"));
        QCOMPARE(recoveryTexts::unnamedDroppedLine({"A 2026-12-16 09-05-30.java", "B 2026-12-16 09-05-31.java"}, "/d"),
                 QString("Папка копий /d переполнена (больше 100 МБ), и удалены 2 копии, которые ещё не показывались: "
                         "A 2026-12-16 09-05-30.java, B 2026-12-16 09-05-31.java. Сохраните нужные тексты в файлы."));
        const QList<QPair<int, QString>> words{{1, "копия"},  {2, "копии"},  {4, "копии"},  {5, "копий"},
                                               {11, "копий"}, {14, "копий"}, {21, "копия"}, {22, "копии"},
                                               {111, "копий"}};
        for (const auto &[count, word] : words)
            QCOMPARE(recoveryTexts::copiesWord(count), word);
    }

    // The start names each copy once, newest first, and none a running
    // instance still writes; the record reads back what was written and
    // skips what is not its own.
    void namedOnceFromTheRecord()
    {
        const auto recorded = [](const QString &name, int minutes, bool named, const QString &owner) {
            RecordedCopy c;
            c.name = name + " 2026-12-16 12-00-00.java";
            c.made = kNow.addSecs(60 * minutes);
            c.named = named;
            c.owner = owner;
            c.size = 3;
            c.hash = "\x01\x02";
            return c;
        };
        // "shown" is left out as already named and "live" because its owner is among the running
        // instances passed in. "ended" has an owner too, but one no longer running, so it is
        // named.
        const QList<RecordedCopy> record{recorded("old", 1, false, ""), recorded("shown", 2, true, ""),
                                         recorded("live", 3, false, "42-a"), recorded("ended", 4, false, "7-b"),
                                         recorded("new", 5, false, "")};
        QStringList names;
        for (const RecordedCopy &c : copiesToName(record, {"42-a"}))
            names << c.name.section(' ', 0, 0);
        QCOMPARE(names, (QStringList{"new", "ended", "old"}));

        QByteArray text = recordText(record);
        // The count is checked first, so that index 2 on the next line is sure to exist.
        QCOMPARE(parseRecord(text).size(), record.size());
        QCOMPARE(parseRecord(text)[2].owner, QString("42-a"));
        // None of the three added lines may be read as a copy: the first lacks the tag, the second
        // names a file that is no copy, and the third has "x" where the second has "t".
        text += "garbage\nkelda-copy-1\tt\t0\t1\t1\t\t\tnotes.txt\nkelda-copy-1\tx\t0\t1\t1\t\t\tA 2026-12-16 12-00-00.java\n";
        QCOMPARE(parseRecord(text).size(), record.size());
    }

    // A record edited by hand or damaged: a line naming anything but a bare
    // copy name of the store's own shape is no copy, whatever else it holds.
    void forgedRecordLinesAreNoCopies()
    {
        const QByteArray good = "kelda-copy-1\tt\t1\t1765000000000\t3\t0102\t\tHello 2026-12-16 12-00-00.java\n";
        QCOMPARE(parseRecord(good).size(), 1);
        for (const QByteArray &name : QList<QByteArray>{
                 "/home/pupil/Task 2026-12-16 12-00-00.java", "../Task 2026-12-16 12-00-00.java",
                 "../../../../home/pupil/Task 2026-12-16 12-00-00.java", "sub/Task 2026-12-16 12-00-00.java",
                 "..\\Task 2026-12-16 12-00-00.java", "C:\\Users\\Task 2026-12-16 12-00-00.java",
                 "Task.java", ".copies", "run-1-2.lock", "..", "."}) {
            const QByteArray forged = "kelda-copy-1\tt\t1\t0\t3\t0102\t\t" + name + '\n';
            QVERIFY2(parseRecord(forged).isEmpty(), name.constData());
        }
        // An owner is a run's name, never a path to test locks with.
        QVERIFY(parseRecord("kelda-copy-1\tt\t0\t0\t3\t\t../x\tHello 2026-12-16 12-00-00.java\n").isEmpty());
        QVERIFY(parseRecord("kelda-copy-1\tt\t0\t0\t-3\t\t\tHello 2026-12-16 12-00-00.java\n").isEmpty());

        // The document a copy was made of reads back, tabs and line breaks
        // in its path included; one that says nothing of a copy is left out.
        RecordedCopy c;
        c.name = "Hello 2026-12-16 12-00-00.java";
        c.made = kNow;
        c.origin = "/home/pupil/Урок\t1/Hello.java";
        QList<RecordedCopy> back = parseRecord(recordText({c}) + "kelda-origin-1\tOther 2026-12-16 12-00-00.java\t%2Fx\n");
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].origin, c.origin);
        back = parseRecord("kelda-origin-1\tHello 2026-12-16 12-00-00.java\t%2Fa%0Ab\n" + good);
        QCOMPARE(back.value(0).origin, QString()); // a path of two lines is no path
    }

    void dropsPastTheBounds_data()
    {
        QTest::addColumn<QList<StoredCopy>>("copies");
        QTest::addColumn<QStringList>("keep");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("droppedUnseen");
        QTest::newRow("all fresh") << QList<StoredCopy>{copy("a", 1), copy("b", 29)} << QStringList{}
                                   << QStringList{} << QStringList{};
        QTest::newRow("older than 30 days")
            << QList<StoredCopy>{copy("new", 0), copy("old", 31), copy("edge", 30, 10, 60)} << QStringList{}
            << QStringList{"old"} << QStringList{};
        QTest::newRow("kept though old") << QList<StoredCopy>{copy("new", 0), copy("old", 40)} << QStringList{"old"}
                                         << QStringList{} << QStringList{};
        QTest::newRow("newest stays though old") << QList<StoredCopy>{copy("only", 90)} << QStringList{}
                                                 << QStringList{} << QStringList{};
        QTest::newRow("over the size, oldest first")
            << QList<StoredCopy>{copy("c", 1, 60 << 20), copy("a", 3, 30 << 20), copy("b", 2, 30 << 20)}
            << QStringList{} << QStringList{"a"} << QStringList{};
        QTest::newRow("one huge copy stays") << QList<StoredCopy>{copy("big", 1, 500LL << 20)} << QStringList{}
                                             << QStringList{} << QStringList{};
        // Never named: no age takes it, however old the clock makes it.
        QTest::newRow("unseen, after a break of a year")
            << QList<StoredCopy>{unseen("a", 400), unseen("b", 365), copy("seen", 400), unseen("c", 31)}
            << QStringList{} << QStringList{"seen"} << QStringList{};
        // A clock set back: copies "made later than now" are not old.
        QTest::newRow("clock set back")
            << QList<StoredCopy>{copy("a", -3000), copy("b", -2999), unseen("c", -2998)} << QStringList{}
            << QStringList{} << QStringList{};
        // The size is kept by the named ones first; unseen ones go only
        // when it cannot be kept otherwise, and then the oldest first.
        QTest::newRow("size: named first")
            << QList<StoredCopy>{unseen("u1", 9, 40 << 20), copy("n1", 5, 40 << 20), unseen("u2", 1, 40 << 20)}
            << QStringList{} << QStringList{"n1"} << QStringList{};
        QTest::newRow("size: unseen as the last resort")
            << QList<StoredCopy>{unseen("u1", 9, 60 << 20), unseen("u2", 5, 60 << 20), copy("n1", 7, 10 << 20),
                                 unseen("u3", 1, 60 << 20)}
            << QStringList{"u2"} << QStringList{"n1"} << QStringList{"u1"};
    }

    void dropsPastTheBounds()
    {
        QFETCH(QList<StoredCopy>, copies);
        QFETCH(QStringList, keep);
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, droppedUnseen);
        const CopiesToDrop drop = copiesToDrop(copies, kNow, keep);
        QCOMPARE(drop.named, dropped);
        QCOMPARE(drop.unnamed, droppedUnseen);
    }

    // The count takes named copies only, the oldest first; however many
    // copies no start named yet, none goes by the count.
    void dropsTheOldestPastTheCount()
    {
        QList<StoredCopy> copies;
        for (int i = 0; i < 103; ++i)
            copies.append(copy(QString::number(i), 0, 1, -i)); // "102" is the oldest
        QCOMPARE(copiesToDrop(copies, kNow).named, (QStringList{"102", "101", "100"}));
        QCOMPARE(copiesToDrop(copies, kNow, {"101"}).named, (QStringList{"102", "100", "99"}));
        QCOMPARE(newestCopy(copies)->name, QString("0"));
        QVERIFY(newestCopy({}) == nullptr);

        QList<StoredCopy> unnamed;
        for (int i = 0; i < 150; ++i)
            unnamed.append(unseen(QString::number(i), 0, 1, -i));
        QVERIFY(copiesToDrop(unnamed, kNow).all().isEmpty());
        unnamed.append(copy("seen", 1));
        QCOMPARE(copiesToDrop(unnamed, kNow).all(), QStringList{"seen"});
    }
};

QTEST_APPLESS_MAIN(RecoveryRules)
#include "test_recovery_rules.moc"
