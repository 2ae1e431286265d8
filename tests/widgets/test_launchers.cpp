// The JShell and SceneBuilder launchers with the recording process backend.
#include "app/kelda_app.h"

#include "doubles.h"

#include <QDir>
#include <QTest>
#include <QToolButton>

using namespace kelda;
using namespace kelda::test;

// Each test builds its own Harness, runs a launcher through its menu entry or button, and then
// reads what was recorded: process starts, output text and error boxes. The current folder belongs
// to the whole process and outlives a Harness, so it is the one state these tests must put back
// themselves.
class LaunchersTest : public QObject {
    Q_OBJECT

    QString m_startDir;

private slots:
    // Qt Test runs init and cleanup around every data row, and cleanup also runs after a failed
    // check, so a row that moved the current folder cannot affect the next.
    void init() { m_startDir = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(m_startDir); }

    void jshell_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("jdkDir");
        QTest::addColumn<QString>("path");
        // With a JDK folder the path is built below it. With an empty one the linux profile still
        // keeps the "/bin/./" part, while the win profile falls back to the bare file name.
        QTest::newRow("linux, JDK folder") << "linux" << "/opt/jdk" << "/opt/jdk/bin/./jshell";
        QTest::newRow("linux, search path") << "linux" << "" << "/bin/./jshell";
        QTest::newRow("win, JDK folder") << "win" << "C:\\jdk-17" << "C:\\jdk-17\\bin\\jshell.exe";
        QTest::newRow("win, search path") << "win" << "" << "jshell.exe";
    }
    void jshell()
    {
        QFETCH(QString, os);
        QFETCH(QString, jdkDir);
        QFETCH(QString, path);
        Harness h(os);
        h.ws().jdkDir = jdkDir;
        h.ws().showInOutput("earlier text");
        const QString before = QDir::currentPath();
        h.trigger("MenuItem50");
        // The whole text is compared, so this also shows that the echo replaces "earlier text"
        // instead of following it.
        QCOMPARE(h.ws().outputText(), path);
        QCOMPARE(h.processes.starts.size(), 1);
        const ProcessStart &s = h.processes.starts[0];
        QCOMPARE(s.mode, ProcessMode::OwnConsole);
        QCOMPARE(s.executable, path);
        QVERIFY(s.arguments.isEmpty());
        QCOMPARE(s.workingDirectory, before); // the current folder is left as it is
        QVERIFY(h.processes.waited.isEmpty());
        QVERIFY(h.dialogs.errors.isEmpty());
    }

    void jshellThatCannotStart()
    {
        Harness h;
        h.processes.failStarts = true;
        h.trigger("MenuItem50");
        QCOMPARE(h.ws().outputText(), QString("/bin/./jshell")); // the echo comes first
        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY(h.dialogs.errors[0].startsWith("Failed to execute /bin/./jshell : "));
    }

    void sceneBuilder_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<bool>("present");
        QTest::newRow("linux, present") << "linux" << true;
        QTest::newRow("linux, absent") << "linux" << false;
        QTest::newRow("win, present") << "win" << true;
        QTest::newRow("win, absent") << "win" << false;
    }
    void sceneBuilder()
    {
        QFETCH(QString, os);
        QFETCH(bool, present);
        Harness h(os, {}, [present](const QString &dir) {
            if (present)
                writeBytes(dir + "SceneBuilder.exe", "#!/bin/sh\n");
        });
        h.ws().programDir = h.programDir(); // a real folder for the win profile on this host
        h.ws().showInOutput("earlier text");
        // Starting from a different folder makes the check below meaningful: the program folder
        // can be current afterwards only if the command changed to it.
        QDir::setCurrent(QDir::tempPath());

        h.trigger("MenuItem68");
        // Either way the program folder is current afterwards.
        QCOMPARE(QDir(QDir::currentPath()).canonicalPath(), QDir(h.programDir()).canonicalPath());
        QVERIFY(h.dialogs.errors.isEmpty());
        // A missing program is passed over silently: no echo, no start and, as checked above, no
        // error box.
        if (!present) {
            QCOMPARE(h.ws().outputText(), QString("earlier text"));
            QVERIFY(h.processes.starts.isEmpty());
            return;
        }
        // The echo is the bare file name, although the process is started by its full path.
        QCOMPARE(h.ws().outputText(), QString("SceneBuilder.exe"));
        QCOMPARE(h.processes.starts.size(), 1);
        const ProcessStart &s = h.processes.starts[0];
        QCOMPARE(s.mode, ProcessMode::PipedShownConsole);
        QCOMPARE(s.executable, h.programDir() + "SceneBuilder.exe"); // the file that was found
        QVERIFY(s.arguments.isEmpty());
        QCOMPARE(QDir(s.workingDirectory).canonicalPath(), QDir(h.programDir()).canonicalPath());
        QVERIFY(h.processes.waited.isEmpty());
    }

    void sceneBuilderWithoutProgramFolder()
    {
        Harness h;
        // This subfolder is never created, so the command cannot change to it and has to report
        // that instead of starting anything.
        h.ws().programDir = h.programDir() + "gone/";
        auto *button = h.window().findChild<QToolButton *>("SpeedButton17");
        QVERIFY(button);
        button->click(); // the toolbar button runs the same command
        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY(h.dialogs.errors[0].contains(h.programDir() + "gone/"));
        QVERIFY(h.processes.starts.isEmpty());
    }
};

// The test class is declared in a .cpp file, so its moc output must be included below it for
// Q_OBJECT to link.
QTEST_MAIN(LaunchersTest)
#include "test_launchers.moc"
