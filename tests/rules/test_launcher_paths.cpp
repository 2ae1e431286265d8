// The programs the JShell and SceneBuilder launchers start.
#include "integration/rules/launcher_paths.h"

#include <QTest>

using namespace kelda;

// Checks which program each launcher starts and how. The path is worked out first from the system
// and folder, then has to reappear in a ProcessStart together with console mode, working folder
// and echo.
class LauncherPaths : public QObject {
    Q_OBJECT

private slots:
    void jshell_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("jdkDir");
        QTest::addColumn<QString>("path");
        QTest::newRow("linux, JDK folder") << "linux" << "/opt/jdk" << "/opt/jdk/bin/./jshell";
        // The folder is simply put before "/bin/./jshell", so an empty one gives an absolute path,
        // not a search.
        QTest::newRow("linux, no JDK folder") << "linux" << "" << "/bin/./jshell";
        QTest::newRow("win, JDK folder") << "win" << "C:\\jdk-17" << "C:\\jdk-17\\bin\\jshell.exe";
        // Windows differs: with no folder the bare name is left, for the search path to resolve.
        QTest::newRow("win, search path") << "win" << "" << "jshell.exe";
        QTest::newRow("win, folder with blanks") << "win" << "C:\\Program Files\\Java\\jdk"
                                                 << "C:\\Program Files\\Java\\jdk\\bin\\jshell.exe";
    }
    void jshell()
    {
        QFETCH(QString, os);
        QFETCH(QString, jdkDir);
        QFETCH(QString, path);
        QCOMPARE(jshellPath(Profile::byName(os), jdkDir), path);
        // In a console of its own, in the folder given, echoed as its path.
        ProcessStart expected;
        expected.mode = ProcessMode::OwnConsole;
        expected.executable = path;
        expected.workingDirectory = "/where it was";
        expected.echo = path;
        QVERIFY(jshellStart(Profile::byName(os), jdkDir, WorkFolder{"/where it was"}) == expected);
    }

    void sceneBuilder()
    {
        // The name is appended directly, so the folder must already end in its separator.
        QCOMPARE(sceneBuilderPath("C:\\kelda\\"), QString("C:\\kelda\\SceneBuilder.exe"));
        QCOMPARE(sceneBuilderPath("/opt/kelda/"), QString("/opt/kelda/SceneBuilder.exe"));
        // Piped, from the program folder as the system names it, echoed by its name.
        ProcessStart expected;
        expected.mode = ProcessMode::PipedShownConsole;
        expected.executable = "C:\\kelda\\SceneBuilder.exe";
        // Taken from the WorkFolder argument as it is, with forward slashes, not derived from the
        // program folder.
        expected.workingDirectory = "C:/kelda";
        expected.echo = "SceneBuilder.exe";
        QVERIFY(sceneBuilderStart("C:\\kelda\\", WorkFolder{"C:/kelda"}) == expected);
    }
};

QTEST_APPLESS_MAIN(LauncherPaths)
#include "test_launcher_paths.moc"
