// The console program (kelda-console) on either system, with this test
// program standing in for java: started with "--role NAME" it crashes as java
// does, shows its command line, starts a child that shares its error output
// and outlives it, or waits. Under Wine this is how the console's Windows
// half is tried: its command line, its job object, its result file.
#include "compile_run/rules/run_result.h"

#include "console_runs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace kelda;
using namespace kelda::test;

namespace {

const QByteArray kTrace = "Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
                          "\tat Hello.main(Hello.java:2)\n";

void sleepLong()
{
    for (int i = 0; i < 600; ++i)
        QThread::sleep(1);
}

// What this program does when it stands in for java.
int actAs(std::string_view role, int argc, char **argv)
{
    if (role == "trace") {
        std::fputs(kTrace.constData(), stderr);
        return 1;
    }
    if (role == "args") {
        // The command line as this program got it.
#ifdef Q_OS_WIN
        const QString line = QString::fromWCharArray(GetCommandLineW());
#else
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        const QString line = arguments.join(QChar(0x1F));
#endif
        std::fputs(("line<" + line + ">\n").toUtf8().constData(), stdout);
        return 0;
    }
    if (role == "ctrlc") {
#ifdef Q_OS_WIN
        return int(0xC000013AU - 0x100000000LL);
#else
        return 130;
#endif
    }
    if (role == "spawn") {
        QCoreApplication app(argc, argv);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--role", "sleep"});
        if (!child.waitForStarted())
            return 2;
        std::printf("child %lld\n", child.processId());
        std::fflush(stdout);
        std::fputs(kTrace.constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1); // the child stays: nothing waits for it here
    }
    if (role == "wait") {
        std::printf("ready %lld\n", QCoreApplication::applicationPid());
        std::fflush(stdout);
        sleepLong();
        return 0;
    }
    if (role == "sleep") {
        sleepLong();
        return 0;
    }
    return 3;
}

const QByteArray kPressEnter = "Нажмите Enter, чтобы закрыть окно.";

} // namespace

class ConsoleProgramTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_console;
    QString m_self;

    QString folder() const { return m_dir.path() + "/моя работа"; }
    QString result() const { return m_dir.path() + "/runs/run-1.result"; }

    // The console on a stand-in run with `role`, in the folder, its input
    // a line break and then its end.
    void start(QProcess &console, const QString &role, const QStringList &more = {})
    {
        console.setWorkingDirectory(folder());
        console.start(m_console, QStringList{"--result=" + result(), m_self, "--role", role} + more);
        QVERIFY(console.waitForStarted(60000));
    }

private slots:
    void initTestCase()
    {
        m_console = consoleProgram();
        QVERIFY2(QFileInfo(m_console).isFile(), qPrintable(m_console));
        m_self = QCoreApplication::applicationFilePath();
        QVERIFY(QDir().mkpath(folder()));
        QFile source(folder() + "/Hello.java");
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("public class Hello {\n    public static void main(String[] a) { int z = 0; z = 1 / z; }\n}\n");
    }

    void init() { QFile::remove(result()); }

    void crashIsExplainedAndHandedOn()
    {
        QProcess console;
        start(console, "trace");
        console.write("\n");
        console.closeWriteChannel();
        QVERIFY(console.waitForFinished(60000));
        // The stand-in's own bytes (its line breaks are CR LF on Windows).
        QCOMPARE(console.readAllStandardError().replace("\r\n", "\n"), kTrace);
        const QString said = QString::fromUtf8(console.readAllStandardOutput()).remove('\r');
        QVERIFY2(said.contains("\nПояснение: деление на ноль. "), qPrintable(said));
        QVERIFY2(said.contains(QString("\nМесто ошибки: в строке 2 файла Hello.java.\n"
                                       "Программа завершилась (код 1). ")
                               + QString::fromUtf8(kPressEnter)),
                 qPrintable(said));
        const std::optional<RunResult> r = readRunResultFile(result());
        QVERIFY(r);
        QCOMPARE(r->file, QString("Hello.java"));
        QCOMPARE(r->line, 2);
        const Profile profile = Profile::builtIn();
        QCOMPARE(runResultLine(profile, *r, folder(), folder() + profile.pathSep + "Hello.java"),
                 QString("Программа завершилась с ошибкой: деление на ноль (ArithmeticException), строка 2"));
    }

    // The program's command line is the console's without its name and its
    // own option, byte for byte: quotes, backslashes and blanks as written.
    void programGetsItsLineUnchanged()
    {
        QProcess console;
        console.setWorkingDirectory(folder());
#ifdef Q_OS_WIN
        const QString tail = "\"" + QDir::toNativeSeparators(m_self)
                             + "\"  --role args \"a \\\"b\\\" c\"  d\\\\ "
                               "\"e\"\"f\" \"\"";
        console.setProgram(m_console);
        console.setNativeArguments("\"--result=" + QDir::toNativeSeparators(result()) + "\" " + tail);
        console.start();
#else
        const QStringList arguments{"--role", "args", "a \"b\" c", "d\\\\", "", "--result=x", "ж"};
        console.start(m_console, QStringList{"--result=" + result(), m_self} + arguments);
#endif
        QVERIFY(console.waitForStarted(60000));
        console.write("\n");
        console.closeWriteChannel();
        QVERIFY(console.waitForFinished(60000));
        const QString said = QString::fromUtf8(console.readAllStandardOutput()).remove('\r');
        const QString line = said.mid(said.indexOf("line<") + 5).section(">\n", 0, 0);
#ifdef Q_OS_WIN
        QCOMPARE(line, tail);
#else
        QCOMPARE(line, (QStringList{m_self} + arguments).join(QChar(0x1F)));
#endif
        const std::optional<RunResult> r = readRunResultFile(result());
        QVERIFY(r);
        QCOMPARE(runResultLine(Profile::builtIn(), *r, folder(), QString()), QString("Программа завершилась (код 0)"));
    }

    // The stand-in ends and leaves a child holding its error output: the
    // console says how it ended without waiting for the child, and the child
    // ends with the console.
    void childThatOutlivesTheProgram()
    {
        QProcess console;
        start(console, "spawn");
        QVERIFY(console.waitForReadyRead(60000));
        QElapsedTimer timer;
        timer.start();
        QByteArray said;
        while (!said.contains(kPressEnter) && timer.elapsed() < 60000) {
            console.waitForReadyRead(200);
            said += console.readAllStandardOutput();
        }
        QVERIFY2(said.contains(kPressEnter), said.constData());
        const qint64 child = numberAfter(said, "child");
        QVERIFY(child > 0);
        QVERIFY2(!processEnded(child), "the child ended before the console said how the program ended");
        QVERIFY(said.contains("Место ошибки: в строке 2 файла Hello.java."));
        console.write("\n");
        console.closeWriteChannel();
        QVERIFY(console.waitForFinished(60000));
        QVERIFY2(processEndsWithin(child, 30000), "the child outlived the console");
    }

    // The console goes while the program runs (on Windows killed outright,
    // as the system does to a closed console window; elsewhere told to end):
    // the program goes with it.
    void programEndsWithTheConsole()
    {
        QProcess console;
        start(console, "wait");
        QByteArray said;
        QElapsedTimer timer;
        timer.start();
        while (!said.contains("ready ") && timer.elapsed() < 60000) {
            console.waitForReadyRead(200);
            said += console.readAllStandardOutput();
        }
        const qint64 program = numberAfter(said, "ready");
        QVERIFY2(program > 0, said.constData());
#ifdef Q_OS_WIN
        console.kill();
#else
        console.terminate();
#endif
        QVERIFY(console.waitForFinished(60000));
        QVERIFY2(processEndsWithin(program, 30000), "the program outlived its console");
#ifndef Q_OS_WIN
        const std::optional<RunResult> r = readRunResultFile(result());
        QVERIFY(r);
        QCOMPARE(r->ending, RunResult::Ending::Closed);
#endif
    }

    void ctrlCIsSaid()
    {
        QProcess console;
        start(console, "ctrlc");
        console.write("\n");
        console.closeWriteChannel();
        QVERIFY(console.waitForFinished(60000));
        const QString said = QString::fromUtf8(console.readAllStandardOutput()).remove('\r');
        QVERIFY2(said.endsWith("\nПрограмма остановлена (Ctrl+C). Нажмите Enter, чтобы закрыть окно.\n"),
                 qPrintable(said));
        const std::optional<RunResult> r = readRunResultFile(result());
        QVERIFY(r);
        QCOMPARE(r->ending, RunResult::Ending::Interrupted);
    }
};

int main(int argc, char **argv)
{
    if (argc >= 3 && std::string_view(argv[1]) == "--role")
        return actAs(argv[2], argc, argv);
    QCoreApplication app(argc, argv);
    ConsoleProgramTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_console_program.moc"
