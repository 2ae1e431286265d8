// The command lines of compile, run, windowed run and jar run.
#include "compile_run/rules/java_commands.h"

#include <QTest>

using namespace kelda;

Q_DECLARE_METATYPE(kelda::JavaCommand)

namespace {

JavaCommand cmd(const QString &executable, const QStringList &arguments, const QString &echo, const QString &caption)
{
    return JavaCommand{executable, arguments, echo, caption};
}

} // namespace

namespace kelda {
// How a mismatch reads in the test log.
char *toString(const JavaCommand &c)
{
    return QTest::toString(QStringLiteral("exe=[%1] args=[%2] echo=[%3] caption=[%4]")
                               .arg(c.executable, c.arguments.join(QStringLiteral("|")), c.echo, c.caption));
}
} // namespace kelda

class JavaCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void javac_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("jdkDir");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("package");
        QTest::addColumn<JavaCommand>("expected");
        QTest::newRow("win, JDK folder, package")
            << "win" << "C:\\jdk" << "D:\\work\\Hello.java" << "com.example"
            << cmd("C:\\jdk\\bin\\javac", {"-d", "./", "-encoding", "utf8", "D:\\work\\Hello.java"},
                   "C:\\jdk\\bin\\javac -d ./ -encoding utf8 D:\\work\\Hello.java", "D:\\work\\Hello.java");
        QTest::newRow("win, search path, no package")
            << "win" << "" << "D:\\work\\Hello.java" << ""
            << cmd("javac", {"-encoding", "utf8", "D:\\work\\Hello.java"},
                   "javac -encoding utf8 D:\\work\\Hello.java", "D:\\work\\Hello.java");
        QTest::newRow("linux, blanks stay unquoted")
            << "linux" << "/opt/my jdk" << "/home/u/my work/A.java" << "demo.app"
            << cmd("/opt/my jdk/bin/javac", {"-d", "./", "-encoding", "utf8", "/home/u/my work/A.java"},
                   "/opt/my jdk/bin/javac -d ./ -encoding utf8 /home/u/my work/A.java", "/home/u/my work/A.java");
        QTest::newRow("linux, search path, no package")
            << "linux" << "" << "/w/A.java" << ""
            << cmd("javac", {"-encoding", "utf8", "/w/A.java"}, "javac -encoding utf8 /w/A.java", "/w/A.java");
    }
    void javac()
    {
        QFETCH(QString, os);
        QFETCH(QString, jdkDir);
        QFETCH(QString, source);
        QFETCH(QString, package);
        QTEST(javacCommand(Profile::byName(os), jdkDir, "javac", source, package), "expected");
    }

    void classRun_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("jdkDir");
        QTest::addColumn<QString>("launcher");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("package");
        QTest::addColumn<JavaCommand>("expected");
        QTest::newRow("win, package")
            << "win" << "C:\\jdk" << "java" << "D:\\work\\Hello.java" << "com.example"
            << cmd("C:\\jdk\\bin\\java", {"-cp", "D:\\work", "com.example.Hello"},
                   "C:\\jdk\\bin\\java -cp D:\\work com.example.Hello", "com.example.Hello");
        QTest::newRow("win, windowed, no package: caption stays")
            << "win" << "C:\\jdk" << "javaw" << "D:\\work\\Demo.java" << ""
            << cmd("C:\\jdk\\bin\\javaw", {"-cp", "D:\\work", "Demo"}, "C:\\jdk\\bin\\javaw -cp D:\\work Demo", "");
        QTest::newRow("named after the file, search path")
            << "linux" << "" << "java" << "/w/Main.java" << ""
            << cmd("java", {"-cp", "/w", "Main"}, "java -cp /w Main", "");
        QTest::newRow("blanks in the folders")
            << "linux" << "/opt/my jdk" << "java" << "/home/u/my work/Hello.java" << "demo.app"
            << cmd("/opt/my jdk/bin/java", {"-cp", "/home/u/my work", "demo.app.Hello"},
                   "/opt/my jdk/bin/java -cp /home/u/my work demo.app.Hello", "demo.app.Hello");
        // A folder holding the class path separator is named by ".", the
        // run's working folder; the other platform's separator changes nothing.
        QTest::newRow("linux, separator in the folder")
            << "linux" << "" << "java" << "/home/u/Урок 1: циклы/Main.java" << ""
            << cmd("java", {"-cp", ".", "Main"}, "java -cp . Main", "");
        QTest::newRow("linux, a folder that would add another")
            << "linux" << "/jdk" << "java" << "/tmp/a:/tmp/evil/Main.java" << "p"
            << cmd("/jdk/bin/java", {"-cp", ".", "p.Main"}, "/jdk/bin/java -cp . p.Main", "p.Main");
        QTest::newRow("linux, semicolon is an ordinary character")
            << "linux" << "" << "java" << "/w/a;b/Main.java" << ""
            << cmd("java", {"-cp", "/w/a;b", "Main"}, "java -cp /w/a;b Main", "");
        QTest::newRow("win, separator in the folder")
            << "win" << "C:\\jdk" << "java" << "D:\\Урок 1; циклы\\Main.java" << ""
            << cmd("C:\\jdk\\bin\\java", {"-cp", ".", "Main"}, "C:\\jdk\\bin\\java -cp . Main", "");
        QTest::newRow("win, drive colon is no separator")
            << "win" << "" << "javaw" << "D:\\a:b\\Main.java" << ""
            << cmd("javaw", {"-cp", "D:\\a:b", "Main"}, "javaw -cp D:\\a:b Main", "");
        QTest::newRow("no document: empty folder and class")
            << "win" << "" << "java" << "" << ""
            << cmd("java", {"-cp", "", ""}, "java -cp  ", "");
    }
    void classRun()
    {
        QFETCH(QString, os);
        QFETCH(QString, jdkDir);
        QFETCH(QString, launcher);
        QFETCH(QString, source);
        QFETCH(QString, package);
        QTEST(classRunCommand(Profile::byName(os), jdkDir, launcher, source, package), "expected");
    }

    void jarRun_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("jdkDir");
        QTest::addColumn<QString>("source");
        QTest::addColumn<JavaCommand>("expected");
        // The launcher's trailing blank stays in the echo: two blanks before "-jar".
        QTest::newRow("win, JDK folder")
            << "win" << "C:\\jdk" << "D:\\work\\Hello.java"
            << cmd("C:\\jdk\\bin\\javaw", {"-jar", "D:\\work\\Hello.jar"},
                   "C:\\jdk\\bin\\javaw  -jar D:\\work\\Hello.jar", "Hello.jar");
        QTest::newRow("win, search path")
            << "win" << "" << "D:\\work\\Hello.java"
            << cmd("javaw", {"-jar", "D:\\work\\Hello.jar"}, "javaw  -jar D:\\work\\Hello.jar", "Hello.jar");
        QTest::newRow("linux, blanks")
            << "linux" << "/opt/my jdk" << "/home/u/my work/App.java"
            << cmd("/opt/my jdk/bin/java", {"-jar", "/home/u/my work/App.jar"},
                   "/opt/my jdk/bin/java  -jar /home/u/my work/App.jar", "App.jar");
        QTest::newRow("linux, search path")
            << "linux" << "" << "/w/App.java"
            << cmd("java", {"-jar", "/w/App.jar"}, "java  -jar /w/App.jar", "App.jar");
    }
    void jarRun()
    {
        QFETCH(QString, os);
        QFETCH(QString, jdkDir);
        QFETCH(QString, source);
        QTEST(jarRunCommand(Profile::byName(os), jdkDir, source), "expected");
    }

    void windowedLauncher()
    {
        QCOMPARE(windowedLauncherName(Profile::byName("win"), "javaw", "java"), QString("javaw"));
        QCOMPARE(windowedLauncherName(Profile::byName("linux"), "javaw", "java"), QString("java"));
    }

    // javac is told to speak English, after the options the user set.
    void javacSpeaksEnglish()
    {
        const QStringList alone{"JAVA_TOOL_OPTIONS=-Duser.language=en -Duser.country=US"};
        QCOMPARE(javacEnvironment(QString()), alone);
        QCOMPARE(javacEnvironment(" \t"), alone);
        QCOMPARE(javacEnvironment(" -Xss4m -Dfile.encoding=UTF-8 "),
                 QStringList{"JAVA_TOOL_OPTIONS=-Xss4m -Dfile.encoding=UTF-8 -Duser.language=en -Duser.country=US"});
    }
};

QTEST_GUILESS_MAIN(JavaCommandsTest)
#include "test_java_commands.moc"
