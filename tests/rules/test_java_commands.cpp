// The starts of compile, run, windowed run and jar run: the command lines,
// the way each starts, and what each shows.
#include "compile_run/rules/java_commands.h"

#include "toolchain/rules/jdk_hints.h"

#include <QTest>

#include <functional>

using namespace kelda;

// Compares whole JavaCommand values, a process start with its caption, so a wrong value in any
// compared field fails a test and not just a wrong command line. The expected values are put
// together by helpers: started() fills the part common to all starts, and expectedJavac() and
// expectedRun() add what differs. Rows name the platform as "win" or "linux", and Profile::byName
// turns that into the rules to apply, so both are tested on whatever machine runs the tests.
// JavaCommand is registered as a metatype so that finished commands can be table columns.
Q_DECLARE_METATYPE(kelda::JavaCommand)

namespace {

// Where every start of these tests is made to start.
const WorkFolder folder{QStringLiteral("/where the command entered")};
// Ends in a slash because the name of the console program is appended to it directly.
const QString programDir = QStringLiteral("/opt/kelda/");

// A start in `folder`, awaited by nobody, with nothing added to its
// environment and no console program.
ProcessStart started(ProcessMode mode, const QString &executable, const QStringList &arguments, const QString &echo)
{
    // Fields not set here keep their defaults. As whole values are compared, a start that fills in
    // one of them unexpectedly fails the test.
    ProcessStart s;
    s.mode = mode;
    s.executable = executable;
    s.arguments = arguments;
    s.workingDirectory = folder.path;
    s.echo = echo;
    return s;
}

// What the start of a JDK tool says when the tool is not there: the hint
// for that tool of that JDK folder.
struct Tool {
    // The platform name is kept as text and turned into a Profile when the hint is made.
    QString os;
    QString jdkDir;
    QString name;
};

// javac's start: awaited, with the language set in its environment.
JavaCommand expectedJavac(const Tool &tool, const QString &executable, const QStringList &arguments,
                          const QString &echo, const QString &toolOptions, const QString &caption)
{
    ProcessStart s = started(ProcessMode::PipedNoConsole, executable, arguments, echo);
    // Only the compile is awaited; expectedRun() leaves this flag at its default for the runs.
    s.awaited = true;
    // The environment list must hold exactly this one entry, with the user's options and the
    // language settings joined in a single value.
    s.environment = QStringList{"JAVA_TOOL_OPTIONS=" + toolOptions};
    s.missingHint = missingJdkHint(tool.jdkDir, tool.name, Profile::byName(tool.os));
    return {s, caption};
}

// Serves the run, the windowed run and the jar run. Callers pass an empty consoleHost for the two
// that do not use ProcessMode::OwnConsole.
JavaCommand expectedRun(const Tool &tool, ProcessMode mode, const QString &consoleHost, const QString &executable,
                        const QStringList &arguments, const QString &echo, const QString &caption)
{
    ProcessStart s = started(mode, executable, arguments, echo);
    s.consoleHost = consoleHost;
    s.missingHint = missingJdkHint(tool.jdkDir, tool.name, Profile::byName(tool.os));
    return {s, caption};
}

} // namespace

namespace kelda {
// How a mismatch reads in the test log.
char *toString(const JavaCommand &c)
{
    // QCOMPARE finds this overload because it lives in the namespace of JavaCommand. The returned
    // text is allocated by QTest::toString, and QCOMPARE releases it.
    const ProcessStart &s = c.start;
    // The number fills %1, the eight strings of the next call fill %2 to %9, and the hint comes
    // last as %10. A field added to the start has to be added here too, or a mismatch in it prints
    // two equal lines. Lists are joined with a bar, so that an argument containing blanks can be
    // told from two arguments.
    return QTest::toString(QStringLiteral("mode=%1 exe=[%2] args=[%3] folder=[%4] host=[%5] awaited=%6 env=[%7] "
                                          "echo=[%8] caption=[%9] hint=[%10]")
                               .arg(int(s.mode))
                               .arg(s.executable, s.arguments.join(QStringLiteral("|")), s.workingDirectory,
                                    s.consoleHost, s.awaited ? QStringLiteral("yes") : QStringLiteral("no"),
                                    s.environment.join(QStringLiteral("|")),
                                    s.echo ? *s.echo : QStringLiteral("(none)"), c.caption)
                               .arg(s.missingHint));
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
        QTest::addColumn<QString>("toolOptions"); // the environment's JAVA_TOOL_OPTIONS
        QTest::addColumn<JavaCommand>("expected");
        // The exact text that ends the variable in each row of this table, whatever options the
        // environment already held.
        const QString english = "-Duser.language=en -Duser.country=US";
        // With a package javac gets "-d ./", which puts the classes into package folders below the
        // working folder. The rows without a package leave that option out. The executable is the
        // JDK folder, "bin" and the tool's name, with no ".exe" added on Windows.
        QTest::newRow("win, JDK folder, package")
            << "win" << "C:\\jdk" << "D:\\work\\Hello.java" << "com.example" << ""
            << expectedJavac({"win", "C:\\jdk", "javac"}, "C:\\jdk\\bin\\javac", {"-d", "./", "-encoding", "utf8", "D:\\work\\Hello.java"},
                     "C:\\jdk\\bin\\javac -d ./ -encoding utf8 D:\\work\\Hello.java", english, "D:\\work\\Hello.java");
        // An empty JDK folder leaves the bare tool name, to be found on the search path. Options
        // made up only of blanks count as none, so no stray blanks come before the language
        // settings.
        QTest::newRow("win, search path, no package")
            << "win" << "" << "D:\\work\\Hello.java" << "" << "  "
            << expectedJavac({"win", "", "javac"}, "javac", {"-encoding", "utf8", "D:\\work\\Hello.java"},
                     "javac -encoding utf8 D:\\work\\Hello.java", english, "D:\\work\\Hello.java");
        // The echo is a text to read, and blanks in it are not quoted. The path is still one item
        // of the argument list, so the blank does not split it.
        QTest::newRow("linux, blanks stay unquoted")
            << "linux" << "/opt/my jdk" << "/home/u/my work/A.java" << "demo.app" << ""
            << expectedJavac({"linux", "/opt/my jdk", "javac"}, "/opt/my jdk/bin/javac", {"-d", "./", "-encoding", "utf8", "/home/u/my work/A.java"},
                     "/opt/my jdk/bin/javac -d ./ -encoding utf8 /home/u/my work/A.java", english,
                     "/home/u/my work/A.java");
        // The pupil's own options stay, the language is set after them.
        QTest::newRow("linux, search path, no package, options of the environment")
            << "linux" << "" << "/w/A.java" << "" << " -Xmx64m -Dfile.encoding=UTF-8 "
            << expectedJavac({"linux", "", "javac"}, "javac", {"-encoding", "utf8", "/w/A.java"}, "javac -encoding utf8 /w/A.java",
                     "-Xmx64m -Dfile.encoding=UTF-8 " + english, "/w/A.java");
    }
    void javac()
    {
        QFETCH(QString, os);
        QFETCH(QString, jdkDir);
        QFETCH(QString, source);
        QFETCH(QString, package);
        QFETCH(QString, toolOptions);
        // Only the JDK folder is set; the tool names come from the defaults of JdkTools, which the
        // rows expect to be the usual ones.
        QTEST(javacStart(Profile::byName(os), {.jdkDir = jdkDir}, {.file = source, .packageName = package}, folder,
                         toolOptions),
              "expected");
    }

    // The run and the windowed run give the same command line but for the
    // launcher; the launcher and the way they start come from the profile.
    void classRun_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("jdkDir");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("launcher");        // the run's
        QTest::addColumn<QString>("windowedLauncher");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("echo"); // {launcher} stands for each run's own
        QTest::addColumn<QString>("caption");
        // The class path is the folder of the source, and the class is the package and the file's
        // base name joined by a dot. With a package that full name is also the caption.
        QTest::newRow("win, package")
            << "win" << "C:\\jdk" << "D:\\work\\Hello.java" << "com.example" << "C:\\jdk\\bin\\java"
            << "C:\\jdk\\bin\\javaw" << QStringList{"-cp", "D:\\work", "com.example.Hello"}
            << "{launcher} -cp D:\\work com.example.Hello" << "com.example.Hello";
        // Without a package the caption is empty, and the class is the bare name of the file.
        QTest::newRow("win, no package: caption stays")
            << "win" << "C:\\jdk" << "D:\\work\\Demo.java" << "" << "C:\\jdk\\bin\\java" << "C:\\jdk\\bin\\javaw"
            << QStringList{"-cp", "D:\\work", "Demo"} << "{launcher} -cp D:\\work Demo" << "";
        // The windowed run uses the plain java launcher on Linux, so both launcher columns agree.
        QTest::newRow("named after the file, search path: no javaw on linux")
            << "linux" << "" << "/w/Main.java" << "" << "java" << "java" << QStringList{"-cp", "/w", "Main"}
            << "{launcher} -cp /w Main" << "";
        QTest::newRow("blanks in the folders")
            << "linux" << "/opt/my jdk" << "/home/u/my work/Hello.java" << "demo.app" << "/opt/my jdk/bin/java"
            << "/opt/my jdk/bin/java" << QStringList{"-cp", "/home/u/my work", "demo.app.Hello"}
            << "{launcher} -cp /home/u/my work demo.app.Hello" << "demo.app.Hello";
        // A folder holding the class path separator is named by ".", the
        // run's working folder; the other platform's separator changes nothing.
        QTest::newRow("linux, separator in the folder")
            << "linux" << "" << "/home/u/Урок 1: циклы/Main.java" << "" << "java" << "java"
            << QStringList{"-cp", ".", "Main"} << "{launcher} -cp . Main" << "";
        // Java would read this folder as two class path entries, "/tmp/a" and "/tmp/evil". Passing
        // "." instead keeps the class path to one entry.
        QTest::newRow("linux, a folder that would add another")
            << "linux" << "/jdk" << "/tmp/a:/tmp/evil/Main.java" << "p" << "/jdk/bin/java" << "/jdk/bin/java"
            << QStringList{"-cp", ".", "p.Main"} << "{launcher} -cp . p.Main" << "p.Main";
        // Only the separator of the row's own platform matters: a semicolon divides class paths on
        // Windows but not on Linux, so the folder is passed as it is.
        QTest::newRow("linux, semicolon is an ordinary character")
            << "linux" << "" << "/w/a;b/Main.java" << "" << "java" << "java" << QStringList{"-cp", "/w/a;b", "Main"}
            << "{launcher} -cp /w/a;b Main" << "";
        QTest::newRow("win, separator in the folder")
            << "win" << "C:\\jdk" << "D:\\Урок 1; циклы\\Main.java" << "" << "C:\\jdk\\bin\\java"
            << "C:\\jdk\\bin\\javaw" << QStringList{"-cp", ".", "Main"} << "{launcher} -cp . Main" << "";
        // The colon is part of every Windows path with a drive. Treating it as a separator would
        // replace almost every folder with ".".
        QTest::newRow("win, drive colon is no separator")
            << "win" << "" << "D:\\a:b\\Main.java" << "" << "java" << "javaw" << QStringList{"-cp", "D:\\a:b", "Main"}
            << "{launcher} -cp D:\\a:b Main" << "";
        // Folder and class are both empty but stay in the list as arguments. Joining them leaves
        // two blanks at the end of the echo.
        QTest::newRow("no document: empty folder and class")
            << "win" << "" << "" << "" << "java" << "javaw" << QStringList{"-cp", "", ""} << "{launcher} -cp  " << "";
    }
    void classRun()
    {
        QFETCH(QString, os);
        QFETCH(QString, jdkDir);
        QFETCH(QString, source);
        QFETCH(QString, package);
        QFETCH(QString, launcher);
        QFETCH(QString, windowedLauncher);
        QFETCH(QStringList, arguments);
        QFETCH(QString, echo);
        QFETCH(QString, caption);
        const Profile profile = Profile::byName(os);
        const JdkTools tools{.jdkDir = jdkDir};
        const JavaSource document{.file = source, .packageName = package};
        // The run's program runs under the console program beside the editor.
        const QString host = programDir + (os == "win" ? "kelda-console.exe" : "kelda-console");
        // The run gets a console of its own under the host program. The echo is copied first
        // because replace() changes the string in place, and the column is needed again for the
        // windowed run.
        QCOMPARE(consoleRunStart(profile, tools, document, folder, programDir),
                 expectedRun({os, jdkDir, "java"}, ProcessMode::OwnConsole, host, launcher, arguments,
                             QString(echo).replace("{launcher}", launcher), caption));
        // The windowed run has no console host, and its hint names the tool it really starts:
        // javaw on Windows, java on Linux.
        QCOMPARE(windowedRunStart(profile, tools, document, folder),
                 expectedRun({os, jdkDir, os == "win" ? "javaw" : "java"}, ProcessMode::PipedShownConsole, QString(),
                             windowedLauncher, arguments, QString(echo).replace("{launcher}", windowedLauncher),
                             caption));
    }

    // The tools' names are the workspace's, never fixed ones.
    void toolNames()
    {
        // Each name differs from its default, so a start that used a fixed name would fail here.
        const JdkTools tools{.jdkDir = "C:\\jdk", .javac = "javac-17", .java = "java-17", .javaw = "javaw-17"};
        const JavaSource document{.file = "D:\\w\\A.java"};
        const Profile win = Profile::byName("win");
        QCOMPARE(javacStart(win, tools, document, folder, "").start.executable, QString("C:\\jdk\\bin\\javac-17"));
        QCOMPARE(consoleRunStart(win, tools, document, folder, programDir).start.executable,
                 QString("C:\\jdk\\bin\\java-17"));
        QCOMPARE(windowedRunStart(win, tools, document, folder).start.executable, QString("C:\\jdk\\bin\\javaw-17"));
        // The profile decides how the parts are joined and which launcher is used, while the JDK
        // folder is taken as it stands. That is why a Windows folder appears here with slashes
        // after it, and with java-17 rather than javaw-17.
        QCOMPARE(windowedRunStart(Profile::byName("linux"), tools, {.file = "/w/A.java"}, folder).start.executable,
                 QString("C:\\jdk/bin/java-17"));
    }

    // Without a UTF-8 locale from the editor's environment, every JDK tool
    // of these starts gets C.UTF-8 on Linux, on top of what it had; the
    // command lines stay. Windows' tools take no locale from there.
    void localeWhereNoneReadsUtf8()
    {
        const JavaSource document{.file = "/home/u/Мои программы/Main.java", .packageName = "p"};
        // The default tools must behave as if a UTF-8 locale were inherited; the next line
        // switches just that flag off.
        const JdkTools utf8{};
        const JdkTools posix{.inheritsUtf8Locale = false};
        for (const char *os : {"linux", "win"}) {
            const Profile profile = Profile::byName(os);
            // On Windows the expected addition is empty, so there the flag must change nothing at
            // all.
            const QStringList added = QString(os) == "linux" ? QStringList{"LC_ALL=C.UTF-8"} : QStringList{};
            QCOMPARE(jdkLocaleEnvironment(profile, utf8), QStringList{});
            QCOMPARE(jdkLocaleEnvironment(profile, posix), added);
            // Wrapping the four starts as functions of the tools lets one loop hold them all to
            // the same rule. The lambdas refer to this iteration's profile, so they must not
            // outlive it.
            const QList<std::function<JavaCommand(const JdkTools &)>> starts{
                [&](const JdkTools &t) { return javacStart(profile, t, document, folder, "-Xmx64m"); },
                [&](const JdkTools &t) { return consoleRunStart(profile, t, document, folder, programDir); },
                [&](const JdkTools &t) { return windowedRunStart(profile, t, document, folder); },
                [&](const JdkTools &t) { return jarRunStart(profile, t, document, folder); },
            };
            for (const auto &start : starts) {
                JavaCommand inUtf8 = start(utf8);
                const JavaCommand inPosix = start(posix);
                // The locale is added after the entries that were there. For javac,
                // JAVA_TOOL_OPTIONS therefore stays first and unchanged.
                QCOMPARE(inPosix.start.environment, inUtf8.start.environment + added);
                // The environments have been compared already. Making them equal lets the next
                // comparison show that nothing else in the command depends on the locale; this is
                // why inUtf8 is not const.
                inUtf8.start.environment = inPosix.start.environment;
                QCOMPARE(inPosix, inUtf8);
            }
        }
    }

    void jarRun_data()
    {
        // The jar is expected beside the source under the same base name, so "/w/App.java" gives
        // "/w/App.jar". The caption is the file name of the jar without its folder.
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("jdkDir");
        QTest::addColumn<QString>("source");
        QTest::addColumn<JavaCommand>("expected");
        // The launcher's trailing blank stays in the echo: two blanks before "-jar".
        QTest::newRow("win, JDK folder")
            << "win" << "C:\\jdk" << "D:\\work\\Hello.java"
            << expectedRun({"win", "C:\\jdk", "javaw"}, ProcessMode::PipedNoConsole, "", "C:\\jdk\\bin\\javaw", {"-jar", "D:\\work\\Hello.jar"},
                   "C:\\jdk\\bin\\javaw  -jar D:\\work\\Hello.jar", "Hello.jar");
        // On Windows the jar runs with javaw, and the hint has to name that tool as well.
        QTest::newRow("win, search path")
            << "win" << "" << "D:\\work\\Hello.java"
            << expectedRun({"win", "", "javaw"}, ProcessMode::PipedNoConsole, "", "javaw", {"-jar", "D:\\work\\Hello.jar"},
                   "javaw  -jar D:\\work\\Hello.jar", "Hello.jar");
        QTest::newRow("linux, blanks")
            << "linux" << "/opt/my jdk" << "/home/u/my work/App.java"
            << expectedRun({"linux", "/opt/my jdk", "java"}, ProcessMode::PipedNoConsole, "", "/opt/my jdk/bin/java", {"-jar", "/home/u/my work/App.jar"},
                   "/opt/my jdk/bin/java  -jar /home/u/my work/App.jar", "App.jar");
        QTest::newRow("linux, search path")
            << "linux" << "" << "/w/App.java"
            << expectedRun({"linux", "", "java"}, ProcessMode::PipedNoConsole, "", "java", {"-jar", "/w/App.jar"}, "java  -jar /w/App.jar",
                   "App.jar");
    }
    void jarRun()
    {
        QFETCH(QString, os);
        QFETCH(QString, jdkDir);
        QFETCH(QString, source);
        // A package is given on purpose to every row, though no expected value shows it: with -jar
        // the main class comes from the manifest, not from the command line.
        QTEST(jarRunStart(Profile::byName(os), {.jdkDir = jdkDir}, {.file = source, .packageName = "demo"}, folder),
              "expected");
    }

    // javac is told to speak English, after the options the user set.
    void javacSpeaksEnglish()
    {
        const QStringList alone{"JAVA_TOOL_OPTIONS=-Duser.language=en -Duser.country=US"};
        // A null text, as from a variable that is not set, gives the language settings alone, with
        // no blank in front of them.
        QCOMPARE(javacEnvironment(QString()), alone);
        QCOMPARE(javacEnvironment(" \t"), alone);
        // Blanks around the user's options are trimmed and one blank joins them to the language
        // settings. The order matters, because a later -D setting replaces an earlier one for the
        // same property.
        QCOMPARE(javacEnvironment(" -Xss4m -Dfile.encoding=UTF-8 "),
                 QStringList{"JAVA_TOOL_OPTIONS=-Xss4m -Dfile.encoding=UTF-8 -Duser.language=en -Duser.country=US"});
    }
};

// Needs no display, since only the returned values are compared. The moc output included below
// belongs to the test class in this source file.
QTEST_GUILESS_MAIN(JavaCommandsTest)
#include "test_java_commands.moc"
