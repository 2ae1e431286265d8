// How an entry of a kept list (keywords, extra jar entries) is shown when its
// bytes may be in any encoding.
#include "base/rules/errors.h"
#include "base/rules/list_entries.h"

#include <QTest>

using namespace kelda;

class ListEntries : public QObject {
    Q_OBJECT

private slots:
    void entryText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("ASCII") << QByteArray("System.out.println") << "System.out.println";
        QTest::newRow("UTF-8") << QByteArray("Привет") << "Привет";
        QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xef\xbb\xbfkey") << "key";
        QTest::newRow("Windows-1251") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2") << "Привет";
        QTest::newRow("one stray byte") << QByteArray("caf\xe9") << "cafй";
        QTest::newRow("a lone 0xFF") << QByteArray("\xff") << "я";
        // Not UTF-8 although shaped like it: a surrogate, an overlong form, a cut sequence.
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << "н\u00a0Ђ";
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << "АЇ";
        QTest::newRow("cut sequence") << QByteArray("\xd0") << "Р";
        QTest::newRow("control bytes and NUL") << QByteArray("\x01\x7f\0", 3) << QString::fromUtf16(u"\u0001\u007f\u0000", 3);
    }
    void entryText()
    {
        QFETCH(QByteArray, bytes);
        QTEST(kelda::entryText(bytes), "shown");
        QCOMPARE(entryTextKeepsBytes(bytes), kelda::entryText(bytes).toUtf8() == bytes);
    }

    // A kept list is read only so far: what lies beyond is left out whole.
    void boundedLines_data()
    {
        using Lines = QList<QByteArray>;
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<bool>("cut");
        const QByteArray longest(kListLineLimit, 'x');
        QTest::newRow("the whole file") << QByteArray("int\r\n\r\nclass") << false << Lines{"int", "", "class"} << false;
        QTest::newRow("the longest entry") << longest + "\nint\n" << false << Lines{longest, "int"} << false;
        QTest::newRow("one byte too long") << "int\n" + longest + "y\nclass\n" << false << Lines{"int", "class"} << true;
        QTest::newRow("broken off inside a line") << QByteArray("int\nclass\nvo") << true << Lines{"int", "class"}
                                                  << true;
        QTest::newRow("broken off after a break") << QByteArray("int\r\nclass\r") << true << Lines{"int", "class"}
                                                  << true;
        QTest::newRow("one endless line") << QByteArray(100, 'x') << true << Lines{} << true;
    }
    void boundedLines()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, goesOn);
        const BoundedLines read = boundedListLines(head, goesOn);
        QTEST(read.lines, "lines");
        QTEST(read.cut, "cut");
    }

    // A save loses nothing the user did not remove: an entry too long to be
    // shown goes back after the others, and a list whose end was never read
    // is not saved at all.
    void savingKeepsWhatWasNotShown()
    {
        const QByteArray tooLong(kListLineLimit + 1, 'y');
        const BoundedLines read = boundedListLines("int\n" + tooLong + "\nclass\n", false);
        QCOMPARE(linesToSave("key_java.ini", {"int", "void"}, read), (QList<QByteArray>{"int", "void", tooLong}));

        const BoundedLines unfinished = boundedListLines("int\nclass\nvo", true);
        try {
            linesToSave("/w/key_java.ini", {"int"}, unfinished);
            QFAIL("saved a list whose end was never read");
        } catch (const KeldaError &e) {
            QVERIFY2(e.text().startsWith("Файл /w/key_java.ini не сохранён: он больше 1024 КБ"), qPrintable(e.text()));
        }
    }
};

QTEST_GUILESS_MAIN(ListEntries)
#include "test_list_entries.moc"
