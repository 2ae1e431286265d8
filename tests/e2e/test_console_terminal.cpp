// The console program in a terminal, as a pupil meets it, with the real JDK:
// a pseudo-terminal stands for the terminal emulator's window (the console
// leads its session there, as under a terminal emulator). Closing the window
// ends every process of the program, even one that ignores the hang-up;
// Ctrl+C stops the program and says so; whatever the program did to the
// terminal, the console's last lines are seen; a child that outlives java
// does not hold them back.
#include "compile_run/rules/run_result.h"

#include "console_runs.h"
#include "needed_tools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace kelda;
using namespace kelda::test;

#ifndef Q_OS_WIN
namespace {

// A terminal window with the console in it.
class Terminal {
public:
    ~Terminal()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        closeWindow();
    }

    bool start(const QString &program, const QStringList &arguments, const QString &folder, int columns)
    {
        QList<QByteArray> args{program.toLocal8Bit()};
        for (const QString &a : arguments)
            args << a.toLocal8Bit();
        std::vector<char *> argv;
        for (QByteArray &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const QByteArray where = folder.toLocal8Bit();
        winsize size{};
        size.ws_row = 40;
        size.ws_col = static_cast<unsigned short>(columns);
        m_pid = ::forkpty(&m_master, nullptr, nullptr, &size);
        if (m_pid == 0) {
            if (::chdir(where.constData()) == 0)
                ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return m_pid > 0;
    }

    // Reads what the window shows until `done` holds, or the deadline.
    template <class Done>
    bool waitFor(Done done, int ms = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done(m_seen)) {
            const int left = ms - int(timer.elapsed());
            if (left <= 0 || m_master < 0)
                return false;
            pollfd fd{m_master, POLLIN, 0};
            if (::poll(&fd, 1, std::min(left, 200)) > 0) {
                char buffer[65536];
                const ssize_t got = ::read(m_master, buffer, sizeof buffer);
                if (got > 0)
                    m_seen.append(buffer, got);
                else if (got < 0 && errno != EINTR && errno != EAGAIN)
                    return done(m_seen); // the window's program has gone
            }
        }
        return true;
    }
    bool waitForText(const QByteArray &text, int ms = 60000)
    {
        return waitFor([&](const QByteArray &seen) { return seen.contains(text); }, ms);
    }

    void type(const QByteArray &keys) { [[maybe_unused]] auto written = ::write(m_master, keys.data(), keys.size()); }
    void closeWindow()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    pid_t pid() const { return m_pid; }
    const QByteArray &seen() const { return m_seen; }

    // Waits for the console's end; its exit status, or -1.
    int waitForEnd(int ms = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            int status = 0;
            const pid_t got = ::waitpid(m_pid, &status, WNOHANG);
            if (got == m_pid) {
                m_pid = -1;
                return status;
            }
            waitFor([](const QByteArray &) { return false; }, 50);
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    int m_master = -1;
    QByteArray m_seen;
};

const QByteArray kEndLine = "Нажмите Enter, чтобы закрыть окно.";

} // namespace
#endif

class ConsoleTerminalTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_console;
    QString m_java;
    int m_runs = 0;

    QString folder() const { return m_dir.path() + "/my work"; }
    QString resultFile() { return m_dir.path() + "/runs/run-" + QString::number(++m_runs) + ".result"; }
    bool write(const QString &name, const QByteArray &source)
    {
        QFile file(folder() + "/" + name);
        return file.open(QIODevice::WriteOnly) && file.write(source) == source.size();
    }

private slots:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        QSKIP("the console's terminal on Linux");
#else
        const QString javac = QStandardPaths::findExecutable("javac");
        m_java = QStandardPaths::findExecutable("java");
        KELDA_NEEDS_TOOL(!javac.isEmpty() && !m_java.isEmpty(), "no JDK on the search path");
        m_console = consoleProgram();
        QVERIFY2(QFileInfo(m_console).isExecutable(), qPrintable(m_console));
        QVERIFY(QDir().mkpath(folder()));
        // Ignores the hang-up, and its shutdown hook never ends.
        QVERIFY(write(
            "Stubborn.java",
            "public class Stubborn {\n"
            "    public static void main(String[] args) throws Exception {\n"
            "        sun.misc.Signal.handle(new sun.misc.Signal(\"HUP\"), s -> System.out.println(\"not me\"));\n"
            "        Runtime.getRuntime().addShutdownHook(new Thread(() -> {\n"
            "            while (true) {\n"
            "                try { Thread.sleep(1000); } catch (InterruptedException e) { }\n"
            "            }\n"
            "        }));\n"
            "        Process child = new ProcessBuilder(\"sleep\", \"600\").start();\n"
            "        System.out.println(\"ready \" + ProcessHandle.current().pid() + \" child \" + child.pid());\n"
            "        while (true)\n"
            "            Thread.sleep(1000);\n"
            "    }\n"
            "}\n"));
        QVERIFY(write("Waits.java", "public class Waits {\n"
                                    "    public static void main(String[] args) throws Exception {\n"
                                    "        System.out.println(\"ready \" + ProcessHandle.current().pid());\n"
                                    "        Thread.sleep(600000);\n"
                                    "    }\n"
                                    "}\n"));
        // Leaves the terminal raw, silent, on the alternate screen, in
        // concealed red text with no cursor, then crashes.
        QVERIFY(write(
            "Hostile.java",
            "public class Hostile {\n"
            "    public static void main(String[] args) throws Exception {\n"
            "        new ProcessBuilder(\"sh\", \"-c\", \"stty raw -echo < /dev/tty\").inheritIO().start().waitFor();\n"
            "        System.out.print(\"\\u001b[?1049h\\u001b[8m\\u001b[31m\\u001b[?25lhidden\");\n"
            "        System.out.flush();\n"
            "        int zero = 0;\n"
            "        System.out.println(1 / zero);\n"
            "    }\n"
            "}\n"));
        // Starts a child that shares its error output and outlives it.
        QVERIFY(
            write("Spawns.java",
                  "public class Spawns {\n"
                  "    public static void main(String[] args) throws Exception {\n"
                  "        Process child = new ProcessBuilder(\"sleep\", \"600\").inheritIO().start();\n"
                  "        System.out.println(\"java \" + ProcessHandle.current().pid() + \" child \" + child.pid());\n"
                  "        throw new IllegalStateException(\"ушёл\");\n"
                  "    }\n"
                  "}\n"));
        QProcess compile;
        compile.setWorkingDirectory(folder());
        compile.start(javac,
                      {"-encoding", "utf8", "-nowarn", "Stubborn.java", "Waits.java", "Hostile.java", "Spawns.java"});
        QVERIFY(compile.waitForFinished(120000));
        QVERIFY2(compile.exitCode() == 0, compile.readAllStandardError().constData());
#endif
    }

#ifndef Q_OS_WIN
    // The window closes (the terminal hangs up), or the console is told to
    // end: java goes, with what it started, though it ignores the hang-up
    // and its shutdown hook never ends.
    void closingEndsEverything_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the window closes") << "close";
        QTest::newRow("SIGHUP to the console") << "SIGHUP";
        QTest::newRow("SIGTERM to the console") << "SIGTERM";
    }
    void closingEndsEverything()
    {
        QFETCH(QString, how);
        Terminal terminal;
        const QString result = resultFile();
        QVERIFY(terminal.start(m_console, {"--result=" + result, m_java, "-cp", folder(), "Stubborn"}, folder(), 80));
        QVERIFY2(terminal.waitForText(" child "), terminal.seen().constData());
        QVERIFY(
            terminal.waitFor([](const QByteArray &seen) { return seen.indexOf('\n', seen.indexOf(" child ")) > 0; }));
        const qint64 java = numberAfter(terminal.seen(), "ready");
        const qint64 child = numberAfter(terminal.seen(), "child");
        QVERIFY(java > 0 && child > 0 && !processEnded(java) && !processEnded(child));
        if (how == "close")
            terminal.closeWindow();
        else
            ::kill(terminal.pid(), how == "SIGHUP" ? SIGHUP : SIGTERM);
        QVERIFY2(processEndsWithin(java, 30000), "java outlived its console");
        QVERIFY2(processEndsWithin(child, 30000), "java's child outlived the console");
        QVERIFY(terminal.waitForEnd() >= 0);
        const std::optional<RunResult> r = readRunResultFile(result);
        QVERIFY(r);
        QCOMPARE(r->ending, RunResult::Ending::Closed);
        QCOMPARE(runResultLine(Profile::builtIn(), *r, folder(), QString()),
                 QString("Программа остановлена: окно консоли закрыто."));
    }

    // Ctrl+C, typed in the window: the terminal interrupts the program.
    void ctrlCStopsTheProgram()
    {
        Terminal terminal;
        const QString result = resultFile();
        QVERIFY(terminal.start(m_console, {"--result=" + result, m_java, "-cp", folder(), "Waits"}, folder(), 80));
        QVERIFY2(terminal.waitForText("ready "), terminal.seen().constData());
        QVERIFY(terminal.seen().startsWith("\033]0;Waits\007Чтобы остановить программу, нажмите Ctrl+C или закройте "
                                           "это окно.\r\n"));
        const qint64 java = numberAfter(terminal.seen(), "ready");
        terminal.type("\003");
        QVERIFY2(terminal.waitForText(kEndLine), terminal.seen().constData());
        QVERIFY2(terminal.seen().contains("Программа остановлена (Ctrl+C). " + kEndLine), terminal.seen().constData());
        QVERIFY(processEnded(java));
        const std::optional<RunResult> r = readRunResultFile(result);
        QVERIFY(r);
        QCOMPARE(r->ending, RunResult::Ending::Interrupted);
        QCOMPARE(runResultLine(Profile::builtIn(), *r, folder(), QString()),
                 QString("Программа остановлена (Ctrl+C)."));
        terminal.type("\r");
        QVERIFY(terminal.waitForEnd() >= 0);
    }

    // Whatever state the program left the terminal in, the console's lines
    // come after a reset; the typed keys echo again, and Enter ends it.
    void lastWordsAreSeen()
    {
        Terminal terminal;
        QVERIFY(terminal.start(m_console, {m_java, "-cp", folder(), "Hostile"}, folder(), 80));
        QVERIFY2(terminal.waitForText(kEndLine), terminal.seen().constData());
        const QByteArray &seen = terminal.seen();
        const qsizetype hidden = seen.indexOf("hidden");
        const qsizetype reset = seen.indexOf("\0337\033[?1049l\033[0m", hidden);
        const qsizetype explanation = seen.indexOf("Пояснение: деление на ноль.", hidden);
        QVERIFY2(hidden > 0 && reset > hidden && explanation > reset, seen.constData());
        QVERIFY(seen.indexOf("\033[?25h", reset) < explanation);
        // Line breaks are the terminal's again (the raw mode is undone).
        QVERIFY2(seen.mid(explanation).contains("\r\nМесто ошибки: в строке 7 файла Hostile.java.\r\n"),
                 seen.constData());
        const qsizetype before = seen.size();
        terminal.type("abc");
        QVERIFY2(terminal.waitFor([&](const QByteArray &now) { return now.indexOf("abc", before) > 0; }, 30000),
                 "typed keys are not echoed");
        terminal.type("\r");
        QVERIFY(terminal.waitForEnd() >= 0);
    }

    // At 80 columns the explanation breaks at blanks, never inside a word.
    void explanationFitsTheWindow()
    {
        Terminal terminal;
        QVERIFY(terminal.start(m_console, {m_java, "-cp", folder(), "Hostile"}, folder(), 80));
        QVERIFY(terminal.waitForText(kEndLine));
        QString shown = QString::fromUtf8(terminal.seen().mid(terminal.seen().indexOf("Пояснение")));
        shown.remove(QRegularExpression("\033\\[[0-9;?]*[A-Za-z]"));
        const QStringList lines = shown.split("\r\n");
        QVERIFY(lines.size() >= 4);
        for (const QString &line : lines)
            QVERIFY2(line.size() < 80, qPrintable(line));
        const QString explanation = "Пояснение: деление на ноль. Целое число нельзя делить на 0 и нельзя брать "
                                    "остаток от деления на 0: проверьте делитель перед делением.";
        QCOMPARE(lines.mid(0, 2).join(' '), explanation);
        terminal.type("\r");
        QVERIFY(terminal.waitForEnd() >= 0);
    }

    // java ends while its child still holds the error output: the console
    // says how java ended at once, reaps it, and ends the child as it goes.
    void childThatOutlivesJava()
    {
        Terminal terminal;
        QVERIFY(terminal.start(m_console, {m_java, "-cp", folder(), "Spawns"}, folder(), 80));
        QVERIFY2(terminal.waitForText(kEndLine, 30000), terminal.seen().constData());
        const qint64 java = numberAfter(terminal.seen(), "java");
        const qint64 child = numberAfter(terminal.seen(), "child");
        QVERIFY(java > 0 && child > 0);
        QVERIFY2(!QFileInfo::exists(QString("/proc/%1").arg(java)), "java is left a zombie");
        QVERIFY2(!processEnded(child), "the child had to end before the console said how java ended");
        QVERIFY(terminal.seen().contains("Место ошибки: в строке 5 файла Spawns.java."));
        terminal.type("\r");
        QVERIFY(terminal.waitForEnd() >= 0);
        QVERIFY2(processEndsWithin(child, 30000), "java's child outlived the console");
    }
#endif
};

QTEST_GUILESS_MAIN(ConsoleTerminalTest)
#include "test_console_terminal.moc"
