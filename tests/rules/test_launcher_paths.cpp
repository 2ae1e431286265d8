// The programs the JShell and SceneBuilder launchers start.
#include "integration/rules/launcher_paths.h"

#include <QTest>

using namespace kelda;

// Program paths are built by joining text, and the expected strings fix the exact result, down to
// the "/./" in the Linux jshell path. The system is passed in as a profile, so both variants can
// be tested on either one.
class LauncherPaths : public QObject {
    Q_OBJECT

private slots:
    void jshell_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("jdkDir");
        QTest::addColumn<QString>("path");
        QTest::newRow("linux, JDK folder") << "linux" << "/opt/jdk" << "/opt/jdk/bin/./jshell";
        // An empty folder still gives an absolute path on Linux, whereas Windows gets the bare
        // program name.
        QTest::newRow("linux, no JDK folder") << "linux" << "" << "/bin/./jshell";
        QTest::newRow("win, JDK folder") << "win" << "C:\\jdk-17" << "C:\\jdk-17\\bin\\jshell.exe";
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
    }

    void sceneBuilder()
    {
        // The folder already ends in its separator; the name is appended as is, with .exe after a
        // Linux folder too.
        QCOMPARE(sceneBuilderPath("C:\\kelda\\"), QString("C:\\kelda\\SceneBuilder.exe"));
        QCOMPARE(sceneBuilderPath("/opt/kelda/"), QString("/opt/kelda/SceneBuilder.exe"));
    }
};

QTEST_APPLESS_MAIN(LauncherPaths)
#include "test_launcher_paths.moc"
