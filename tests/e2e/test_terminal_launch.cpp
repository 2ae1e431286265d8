// The console's launcher under terminals that split their command their own
// way (the stand-ins in tests/terminals/): with blanks and Cyrillic in the
// program folder and in the lesson folder, the console program gets exactly
// its arguments in exactly its folder; a terminal that dies at once or runs
// nothing leaves the launcher unrun, and one that comes after Kelda gave up
// runs nothing.
#include "process/rules/terminal_launch.h"

#include "doubles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace kelda;
using namespace kelda::test;

namespace {

// Polls the condition until it holds or 30 seconds are up.
bool waitFor(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 30000)
            return false;
        QTest::qWait(20);
    }
    return true;
}

uint userId()
{
#ifdef Q_OS_WIN
    return 0;
#else
    return uint(::geteuid());
#endif
}

// A stand-in terminal, by its file name.
QString standIn(const QString &name)
{
    return QFINDTESTDATA("../terminals/" + name);
}

} // namespace

class TerminalLaunchEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The console program in a folder with a blank and Cyrillic: it records
    // its arguments, one a line, and the folder it runs in.
    QString programFolder() const { return m_dir.path() + "/Kelda программа"; }
    QString console() const { return programFolder() + "/kelda-console"; }
    QString record() const { return programFolder() + "/record"; }
    QString lesson() const { return m_dir.path() + "/Мои программы"; }
    const QStringList arguments() const { return {"java", "-cp", lesson(), "first", "it's $HOME", ""}; }
    QByteArray recorded() const
    {
        QByteArray expected;
        for (const QString &a : arguments())
            expected += "[" + a.toUtf8() + "]\n";
        return expected + "in " + lesson().toUtf8() + "\n";
    }

    // A launcher for one start, written as the start will write it.
    QString writeLauncher(int serial)
    {
        const QString folder = launcherFolders({"", "", "", m_dir.path(), userId()}).value(0);
        QDir().mkpath(folder);
        const QString launcher = folder + "/" + launcherFileName(QCoreApplication::applicationPid(), quint64(serial));
        writeBytes(launcher, consoleLauncherText(launcher, lesson(), console(), arguments()));
        QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return launcher;
    }

private slots:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        QSKIP("terminal emulators are the Linux console's");
#endif
        if (QStandardPaths::findExecutable("python3").isEmpty())
            QSKIP("no python3 for the sakura stand-in");
        QVERIFY(!standIn("qterminal").isEmpty());
        QVERIFY(QDir().mkpath(programFolder()) && QDir().mkpath(lesson()));
        writeBytes(console(), "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$(dirname \"$0\")/record.part\"\n"
                              "echo \"in $(pwd)\" >> \"$(dirname \"$0\")/record.part\"\n"
                              "mv \"$(dirname \"$0\")/record.part\" \"$(dirname \"$0\")/record\"\n");
        QFile::setPermissions(console(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(isPlainWord(writeLauncher(0)), "the launcher's folder is no plain word");
    }

    void init() { QFile::remove(record()); }

    // Both splitting terminals run the launcher's one word, and the console
    // gets its arguments byte for byte in the lesson's folder; the command
    // handed over as it was before (the console and its arguments after -e)
    // does not survive them.
    void splittingTerminals_data()
    {
        QTest::addColumn<QString>("terminal");
        QTest::newRow("qterminal") << "qterminal";
        QTest::newRow("sakura") << "sakura";
    }

    void splittingTerminals()
    {
        QFETCH(QString, terminal);
        const QString launcher = writeLauncher(1);
        QProcess t;
        t.start(standIn(terminal), terminalArguments(terminalRunOptions(terminal), launcher));
        QVERIFY(t.waitForStarted());
        QVERIFY2(waitFor([&] { return QFileInfo::exists(record()); }), "the console did not run");
        QCOMPARE(readBytes(record()), recorded());
        QVERIFY(!QFileInfo::exists(launcher)); // gone: the start is seen
        QVERIFY(t.state() == QProcess::NotRunning || t.waitForFinished());
        QCOMPARE(int(consoleStartVerdict({true, true, false, t.exitCode(), 0})), int(ConsoleStart::Started));

        // The words as they were handed over before: split apart.
        QFile::remove(record());
        QProcess direct;
        direct.start(standIn(terminal), QStringList{"-e", console()} + arguments());
        QVERIFY(direct.waitForStarted());
        QVERIFY(direct.state() == QProcess::NotRunning || direct.waitForFinished());
        QVERIFY(!QFileInfo::exists(record()) || readBytes(record()) != recorded());
    }

    // A terminal that dies at once: seen as an end with an error, the
    // launcher unrun; the next one is tried.
    void terminalThatDiesAtOnce()
    {
        const QString launcher = writeLauncher(2);
        QProcess t;
        t.start(standIn("dies-at-once"), terminalArguments(terminalRunOptions("zutty"), launcher));
        QVERIFY(t.state() == QProcess::NotRunning || t.waitForFinished());
        QCOMPARE(t.exitStatus(), QProcess::NormalExit);
        QCOMPARE(t.exitCode(), 1);
        QVERIFY(QFileInfo::exists(launcher));
        QCOMPARE(int(consoleStartVerdict({false, true, false, t.exitCode(), 10})), int(ConsoleStart::TryNext));
        QVERIFY(!QFileInfo::exists(record()));
    }

    // A terminal that runs nothing: once it idles the launcher is still
    // there, so its time runs out; removing the launcher is Kelda giving up,
    // and a terminal that runs it after that runs nothing.
    void terminalThatRunsNothing()
    {
        const QString launcher = writeLauncher(3);
        const QString ready = m_dir.path() + "/ready";
        QProcess t;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELDA_TERMINAL_READY", ready);
        t.setProcessEnvironment(env);
        t.start(standIn("runs-nothing"), terminalArguments(terminalRunOptions("fly-term"), launcher));
        QVERIFY(t.waitForStarted());
        QVERIFY(waitFor([&] { return QFileInfo::exists(ready); }));
        QVERIFY(QFileInfo::exists(launcher));
        QCOMPARE(t.state(), QProcess::Running);
        QCOMPARE(int(consoleStartVerdict({false, false, false, 0, kConsoleStartMs})), int(ConsoleStart::TryNext));

        // Given up: the launcher goes, the terminal is stopped. One that
        // opened the launcher before it went runs nothing.
        const QByteArray text = readBytes(launcher);
        QVERIFY(QFile::remove(launcher));
        t.kill();
        QVERIFY(t.state() == QProcess::NotRunning || t.waitForFinished());
        const QString opened = m_dir.path() + "/opened-late";
        writeBytes(opened, text);
        QProcess late;
        late.start("/bin/sh", {opened});
        QVERIFY(late.waitForStarted());
        QVERIFY(late.state() == QProcess::NotRunning || late.waitForFinished());
        QCOMPARE(late.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(record()));
    }
};

QTEST_GUILESS_MAIN(TerminalLaunchEndToEnd)
#include "test_terminal_launch.moc"
