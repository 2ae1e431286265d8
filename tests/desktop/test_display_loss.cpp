// An X server that dies under the real program (a logout, a crash of the
// server): Qt says the connection broke and ends the program at once, and
// what was typed a moment before is in the recovery store.
#include "desktop_harness.h"

#include <QTest>

using namespace kelda::desktop;

class DisplayLossTest : public QObject {
    Q_OBJECT

private slots:
    void aDisplayThatDiesKeepsTheText()
    {
        Desktop desktop; // its X server goes with this test
        QVERIFY2(desktop.start(), qPrintable(desktop.error()));
        QTemporaryDir dataHome;
        desktop.setVariable("XDG_DATA_HOME", dataHome.path());
        const QString source = desktop.programFolder() + "Lesson.java";
        QVERIFY(writeFile(source, "class Lesson {}\n"));
        Kelda kelda(desktop);
        QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
        QVERIFY(desktop.type("int lastMinute;"));
        // The context menu opened after the keys shows that kelda took them,
        // two seconds before a pause would copy them.
        QVERIFY(desktop.keys({"Menu"}));
        QVERIFY(waitFor([&] { return kelda.visibleWindows().size() == 2; }));

        QVERIFY(desktop.killDisplay());
        QVERIFY(kelda.process().waitForFinished(30000));
        QVERIFY2(kelda.output().contains("The X11 connection broke"), kelda.output().constData());
        QCOMPARE(kelda.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(kelda.process().exitCode(), 1);
        const QStringList copies = copiesIn(dataHome.path());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(copies[0]), QByteArray("int lastMinute;class Lesson {}"));
    }
};

QTEST_MAIN(DisplayLossTest)
#include "test_display_loss.moc"
