// The process runner against real children: POSIX tools on Linux; on Windows
// the stand-in tool (tests/wine/standin_tool.cpp), which logs how it was started.
#include "process/process_runner.h"
#include "process/process_start.h"
#include "process/rules/terminal_launch.h"
#include "base/current_dir.h"
#include "base/rules/errors.h"

#include "doubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifndef Q_OS_WIN
#include <csignal>
#include <unistd.h>
#endif

using namespace kelda;

namespace {

// A child to start the given way, in the current directory unless told.
ProcessStart childOf(ProcessMode mode, const QString &executable, const QStringList &arguments = {},
                     const QString &folder = QDir::currentPath())
{
    ProcessStart start;
    start.mode = mode;
    start.executable = executable;
    start.arguments = arguments;
    start.workingDirectory = folder;
    return start;
}

// The text of a start that failed, empty when it did not fail.
QString startFailure(ProcessBackend &backend, const ProcessStart &start)
{
    try {
        backend.start(start);
    } catch (const KeldaError &e) {
        return e.text();
    }
    return QString();
}

#ifdef Q_OS_WIN

// One start as the stand-in logged it: key=value lines up to "end".
using StandInRecord = QMap<QString, QString>;

QList<StandInRecord> standInRecords(const QString &log)
{
    QList<StandInRecord> records;
    StandInRecord record;
    for (const QByteArray &line : test::readBytes(log).split('\n')) {
        const QString text = QString::fromUtf8(line).chopped(line.endsWith('\r') ? 1 : 0);
        if (text == "end") {
            records.append(record);
            record.clear();
        } else if (text.contains('=')) {
            record.insert(text.section('=', 0, 0), text.section('=', 1));
        }
    }
    return records;
}

// A copy of the stand-in tool under that name in the folder; its native path.
QString standIn(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFile::copy(qEnvironmentVariable("KELDA_TEST_STANDIN"), path))
        qWarning("the stand-in tool could not be copied to %s", qPrintable(path));
    return QDir::toNativeSeparators(path);
}

// Stand-ins started from now on log into this folder's log.txt; its native path.
QString logInto(const QTemporaryDir &dir)
{
    const QString log = QDir::toNativeSeparators(dir.filePath("log.txt"));
    qputenv("KELDA_STANDIN_LOG", log.toUtf8());
    return log;
}

#else

// Children of this process, running or ended but never reaped.
int childProcesses()
{
    int children = 0;
    const QString self = QString::number(::getpid());
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self.toLatin1())
            ++children;
    }
    return children;
}

// Whether the process runs: there and not a zombie.
bool running(pid_t pid)
{
    QFile stat("/proc/" + QString::number(pid) + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end > 0 && line.size() > end + 2 && line[end + 2] != 'Z' && line[end + 2] != 'X';
}

const char kEditorStandIn[] = "KELDA_TEST_EDITOR_STAND_IN";

// An editor in the middle of a compile's wait: it starts a javac that starts
// a child of its own and sleeps, then waits until the file "end" appears in
// its folder or it is killed.
int editorStandIn(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SystemProcessBackend backend;
    ProcessStart javac = childOf(ProcessMode::PipedShownConsole, "/bin/sh",
                                 {"-c", "sleep 300 & echo $! > child; echo $$ > javac; mv javac ready; wait"});
    javac.awaited = true;
    backend.start(javac);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&app] {
        if (QFileInfo::exists("end"))
            app.quit();
    });
    poll.start(20);
    return app.exec();
}

#endif

} // namespace

class ProcessRunnerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_before;

private slots:
    void init()
    {
        m_before = QDir::currentPath();
        setCurrentDir(m_dir.path());
    }
    void cleanup() { QDir::setCurrent(m_before); }

#ifdef Q_OS_WIN
    void missingProgramGivesTheMessage_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        QDir(m_dir.path()).mkpath("no jdk/bin");
        const QString noJdk = QDir::toNativeSeparators(m_dir.filePath("no jdk"));
        QTest::newRow("bare name") << "no-such-tool-kelda" << QStringList{"-version"}
                                   << "Failed to execute no-such-tool-kelda -version : 2";
        QTest::newRow("JDK folder without javac")
            << noJdk + "\\bin\\javac" << QStringList{"-encoding", "utf8", "C:\\w\\A.java"}
            << "Failed to execute \"" + noJdk + "\\bin\\javac\" -encoding utf8 C:\\w\\A.java : 2";
        QTest::newRow("missing script") << noJdk + "\\0_run.bat" << QStringList{}
                                        << "Failed to execute \"" + noJdk + "\\0_run.bat\" : 2";
    }
    // Each component as its child sees it: the exact command line, the
    // working directory, its console and where its standard handles lead.
    void childSeesItsCommandLineFolderAndConsole_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("console");
        QTest::addColumn<QString>("handles");
        QTest::addColumn<QString>("show");
        QTest::newRow("ProcessUTF8_1") << int(ProcessMode::PipedShownConsole) << "visible" << "null" << "default";
        QTest::newRow("ProcessUTF8_2") << int(ProcessMode::OwnConsole) << "visible" << "console" << "default";
        QTest::newRow("ProcessUTF8_3") << int(ProcessMode::PipedHiddenConsole) << "hidden" << "null" << "0";
        QTest::newRow("ProcessUTF8_4") << int(ProcessMode::PipedNoConsole) << "none" << "null" << "default";
    }
    void childSeesItsCommandLineFolderAndConsole()
    {
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString tool = standIn(dir, "my tools/javac.exe");
        const QString work = dir.filePath("a & b %PATH%");
        QDir(dir.path()).mkpath("a & b %PATH%");
        const QString log = logInto(dir);
        setCurrentDir(work);

        SystemProcessBackend backend;
        // as the JDK rule names it: no ".exe"
        const int child = backend.start(childOf(ProcessMode(mode), tool.chopped(4),
                                                {"-d", "./", "two words", "a\"quote d", "C:\\x y\\Hello.java"}));
        QTRY_COMPARE_WITH_TIMEOUT(standInRecords(log).size(), 1, 20000);
        const StandInRecord r = standInRecords(log).value(0);
        QCOMPARE(r["cmdline"], "\"" + tool.chopped(4) + "\" -d ./ \"two words\" \"a\\\"quote d\" \"C:\\x y\\Hello.java\"");
        QCOMPARE(r["program"].toLower(), tool.toLower());
        QCOMPARE(QDir::cleanPath(QDir::fromNativeSeparators(r["cwd"])).toLower(), QDir::cleanPath(work).toLower());
        QTEST(r["console"], "console");
        QTEST(r["stdin"], "handles");
        QTEST(r["stdout"], "handles");
        QTEST(r["show"], "show");
        backend.waitForEnd(child, {});
    }

    // A batch file runs through the system's command interpreter, in its own
    // console, with its folder as working directory, whatever that folder's
    // name holds.
    void batchFileRunsThroughTheInterpreter()
    {
        QTemporaryDir dir;
        const QString tool = standIn(dir, "tool.exe");
        const QString work = dir.filePath("a & b %PATH% (x)");
        const QString log = logInto(dir);
        test::writeBytes(work + "/0_run.bat", "@echo off\r\n\"" + tool.toUtf8() + "\" from script\r\n");
        setCurrentDir(work);

        SystemProcessBackend backend;
        const int child = backend.start(childOf(ProcessMode::OwnConsole, QDir::toNativeSeparators(work + "/0_run.bat")));
        QTRY_COMPARE_WITH_TIMEOUT(standInRecords(log).size(), 1, 20000);
        const StandInRecord r = standInRecords(log).value(0);
        QCOMPARE(r["cmdline"], "\"" + tool + "\" from script");
        QCOMPARE(QDir::cleanPath(QDir::fromNativeSeparators(r["cwd"])).toLower(), QDir::cleanPath(work).toLower());
        QCOMPARE(r["console"], QString("visible"));
        QCOMPARE(r["stdout"], QString("console"));
        backend.waitForEnd(child, {});
    }
#else
    void waitEndsHoweverMuchTheChildWrites()
    {
        SystemProcessBackend backend;
        const int javac = backend.start(childOf(
            ProcessMode::PipedShownConsole, "/bin/sh",
            {"-c", "head -c 40000000 /dev/zero; head -c 40000000 /dev/zero >&2; echo done > marker"}));
        backend.waitForEnd(javac, {});
        QCOMPARE(test::readBytes(m_dir.filePath("marker")), QByteArray("done\n"));
    }

    // The folder given, not the editor's current directory.
    void childStartsInItsWorkingFolder()
    {
        QTemporaryDir work;
        SystemProcessBackend backend;
        const int child =
            backend.start(childOf(ProcessMode::PipedNoConsole, "sh", {"-c", "pwd > where.txt"}, work.path()));
        backend.waitForEnd(child, {});
        QCOMPARE(QDir(QString::fromUtf8(test::readBytes(work.filePath("where.txt"))).trimmed()).canonicalPath(),
                 QDir(work.path()).canonicalPath());
        QVERIFY(!QFileInfo::exists(m_dir.filePath("where.txt")));
    }

    void missingProgramGivesTheMessage_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("bare name") << "no-such-tool-kelda" << QStringList{"-version"}
                                   << "Failed to execute no-such-tool-kelda -version : 2";
        QTest::newRow("JDK folder without javac")
            << "/opt/no jdk/bin/javac" << QStringList{"-encoding", "utf8", "/w/A.java"}
            << "Failed to execute \"/opt/no jdk/bin/javac\" -encoding utf8 /w/A.java : 2";
        QTest::newRow("a folder") << "/tmp" << QStringList{} << "Failed to execute /tmp : 13";
    }
    void childrenLeaveNoZombies()
    {
        SystemProcessBackend backend;
        for (ProcessMode mode : {ProcessMode::PipedShownConsole, ProcessMode::PipedHiddenConsole, ProcessMode::PipedNoConsole}) {
            backend.start(childOf(mode, "true"));
            backend.start(childOf(mode, "true")); // a second start leaves the first child alone
        }
        // Every child ends at once; once all are gone, none was left unreaped.
        QTRY_COMPARE(childProcesses(), 0);
    }

    void runningChildOutlivesTheRunner()
    {
        {
            SystemProcessBackend backend;
            backend.start(childOf(ProcessMode::PipedShownConsole, "sh", {"-c", "echo $$ > pid; exec sleep 30"}));
            QTRY_VERIFY(!test::readBytes(m_dir.filePath("pid")).isEmpty());
        }
        const pid_t pid = test::readBytes(m_dir.filePath("pid")).trimmed().toInt();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid, 0), 0); // still running after the runner is gone
        ::kill(pid, SIGTERM);
    }

    // However the editor ends during the wait, javac and what javac started
    // end with it: nothing is left running that a pupil cannot see.
    void javacEndsWithTheEditor_data()
    {
        QTest::addColumn<int>("signal"); // 0: the editor ends by itself
        QTest::newRow("closed") << 0;
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGKILL") << int(SIGKILL);
    }
    void javacEndsWithTheEditor()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        QProcess editor;
        editor.setWorkingDirectory(dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kEditorStandIn, "1");
        editor.setProcessEnvironment(environment);
        editor.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(editor.waitForStarted(20000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.filePath("ready")), 20000);
        const pid_t javac = test::readBytes(dir.filePath("ready")).trimmed().toInt();
        const pid_t child = test::readBytes(dir.filePath("child")).trimmed().toInt();
        QVERIFY(javac > 0 && child > 0);
        QVERIFY(running(javac) && running(child));

        if (signal == 0)
            test::writeBytes(dir.filePath("end"), "");
        else
            ::kill(pid_t(editor.processId()), signal);
        QVERIFY(editor.waitForFinished(20000));
        QTRY_VERIFY_WITH_TIMEOUT(!running(javac) && !running(child), 20000);
    }

    // A child in a console of its own runs in the terminal found, which gets
    // its option and one plain word: the launcher, which runs the child
    // with its arguments byte for byte in its folder and is gone then. No
    // terminal found: said at once, with what to install.
    void ownConsoleRunsInATerminal()
    {
        const QString terminal = m_dir.filePath("fake-terminal");
        test::writeBytes(terminal, "#!/bin/sh\nprintf '%s\\n' \"$@\" > terminal-args\nshift\nexec \"$@\"\n");
        QFile::setPermissions(terminal, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString work = m_dir.filePath("my work");
        QDir().mkpath(work);

        SystemProcessBackend backend;
        backend.setExecutableFinder([&](const QString &name) { return name == "xterm" ? terminal : QString(); });
        const ProcessStart jshell = childOf(ProcessMode::OwnConsole, "sh",
                                            {"-c", "printf '[%s]' \"$@\" > ran; pwd >> ran", "sh", "my script.sh", ""},
                                            work);
        backend.start(jshell);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(work + "/ran"), 20000);
        QCOMPARE(test::readBytes(work + "/ran"), "[my script.sh][]" + work.toUtf8() + "\n");
        const QList<QByteArray> words = test::readBytes(work + "/terminal-args").split('\n');
        QCOMPARE(words.size(), 3); // -e, the launcher, and the last line break
        QCOMPARE(words[0], QByteArray("-e"));
        const QString launcher = QString::fromUtf8(words[1]);
        QVERIFY2(isPlainWord(launcher), words[1].constData());
        QTRY_VERIFY(!QFileInfo::exists(launcher));

        backend.setExecutableFinder([](const QString &) { return QString(); });
        const QString text = startFailure(backend, jshell);
        QVERIFY2(text.startsWith("Failed to execute sh -c "), qPrintable(text));
        QVERIFY(text.contains("apt install xterm"));
    }

    // A run's program under the console program: the console program runs
    // in the terminal with the program's command line after its name; a
    // console program that is not there is said before anything starts.
    void consoleHostRunsInTheTerminal()
    {
        const QString terminal = m_dir.filePath("fake-terminal");
        test::writeBytes(terminal, "#!/bin/sh\nshift\nexec \"$@\"\n");
        QFile::setPermissions(terminal, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString host = m_dir.filePath("kelda-console");
        test::writeBytes(host, "#!/bin/sh\nprintf '[%s]' \"$@\" > host-args.part && mv host-args.part host-args\n");
        QFile::setPermissions(host, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        SystemProcessBackend backend;
        backend.setExecutableFinder([&](const QString &name) { return name == "xterm" ? terminal : QString(); });
        ProcessStart run = childOf(ProcessMode::OwnConsole, "sh", {"-cp", "my work", "Hello"});
        run.consoleHost = host;
        backend.start(run);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_dir.filePath("host-args")), 20000);
        QCOMPARE(test::readBytes(m_dir.filePath("host-args")), QByteArray("[sh][-cp][my work][Hello]"));

        run.consoleHost = m_dir.filePath("gone/kelda-console");
        const QString text = startFailure(backend, run);
        QVERIFY2(text.startsWith("Failed to execute sh -cp \"my work\" Hello : 2\nНе найдена программа "
                                 + run.consoleHost + ","),
                 qPrintable(text));
    }

    // A JDK locale check as a child's setlocale reads the environment: a
    // locale named there but not installed is none.
    void inheritedLocale_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("the POSIX locale") << QByteArray("C") << false;
        QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << true;
        QTest::newRow("not installed") << QByteArray("xx_XX.UTF-8") << false;
    }
    void inheritedLocale()
    {
        QFETCH(QByteArray, lcAll);
        const QByteArray before = qgetenv("LC_ALL");
        const bool hadOne = qEnvironmentVariableIsSet("LC_ALL");
        qputenv("LC_ALL", lcAll);
        const bool found = inheritedLocaleIsUtf8();
        if (hadOne)
            qputenv("LC_ALL", before);
        else
            qunsetenv("LC_ALL");
        QTEST(found, "utf8");
    }
#endif

    // A tool that is not there: the start's own report, then what to do.
    void missingToolSaysWhatToDo_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("piped") << int(ProcessMode::PipedNoConsole);
        QTest::newRow("in a console of its own") << int(ProcessMode::OwnConsole);
    }
    void missingToolSaysWhatToDo()
    {
        QFETCH(int, mode);
        SystemProcessBackend backend;
        ProcessStart tool = childOf(ProcessMode(mode), "no-such-tool-kelda", {"-version"});
        tool.missingHint = "Выберите JDK.";
        const QString text = startFailure(backend, tool);
        const QStringList lines = text.split('\n');
        QCOMPARE(lines.value(0), QString("Failed to execute no-such-tool-kelda -version : 2"));
        QCOMPARE(lines.value(1), tool.missingHint);
        QVERIFY(!lines.value(2).isEmpty()); // the system's reason
    }

    void missingProgramGivesTheMessage()
    {
        QFETCH(QString, executable);
        QFETCH(QStringList, arguments);
        SystemProcessBackend backend;
        const QString text = startFailure(backend, childOf(ProcessMode::PipedShownConsole, executable, arguments));
        QTEST(text.section('\n', 0, 0), "firstLine");
        QVERIFY(text.section('\n', 1).size() > 0); // the system's reason follows
    }
};

int main(int argc, char **argv)
{
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsSet(kEditorStandIn))
        return editorStandIn(argc, argv);
#endif
    QCoreApplication app(argc, argv);
    ProcessRunnerTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_process_runner.moc"
