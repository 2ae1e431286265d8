// F9 and JShell through the real start on Linux, with the stand-in terminals
// of tests/terminals/ as the only ones found: the console program beside
// Kelda in a program folder with a blank and Cyrillic runs java with its
// arguments byte for byte in a lesson folder with blanks, Cyrillic, a quote
// and a dollar; a terminal that dies at once or runs nothing gives way to
// the next; when none runs the console the pupil is told in Russian, later,
// through the error report, and when none is found at once. The search path
// holds none of the system's tools the launcher uses. No launcher is left
// behind.
#include "process/process_runner.h"
#include "process/rules/terminal_launch.h"
#include "editor/editor.h"

#include "doubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <csignal>
#include <unistd.h>
#endif

using namespace kelda;
using namespace kelda::test;

namespace {

QString standIn(const QString &name)
{
    return QFINDTESTDATA("../terminals/" + name);
}

// A program that records its arguments, one a line, and the folder it runs
// in, into the file `record` beside its bin folder.
QByteArray recorder()
{
    return "#!/bin/sh\n"
           "out=\"$(dirname \"$0\")/../record\"\n"
           "{ for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; echo \"in $(pwd)\"; } > \"$out.part\"\n"
           "mv \"$out.part\" \"$out\"\n";
}

uint userId()
{
#ifdef Q_OS_WIN
    return 0;
#else
    return uint(::geteuid());
#endif
}

QStringList searchOrder()
{
    QStringList names;
    for (const TerminalEmulator &t : consoleTerminals())
        names << t.name;
    return names;
}

} // namespace

class ConsoleStartEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString programFolder() const { return m_dir.path() + "/Kelda программа/"; }
    QString jdk() const { return m_dir.path() + "/Мой JDK"; }
    QString record() const { return jdk() + "/record"; }
    QString lesson() const { return m_dir.path() + "/Мои программы/урок 'один' $HOME"; }
    QString source() const { return lesson() + "/Hello.java"; }
    QString launchers() const { return m_dir.path() + "/run/kelda"; }
    QString ready() const { return m_dir.path() + "/runs-nothing.pid"; }

    // A Kelda whose console program lies in the Cyrillic program folder,
    // whose JDK is the recorder, with the lesson open, and with only these
    // terminals found (by name in the search order, as stand-ins).
    std::unique_ptr<Harness> kelda(const QMap<QString, QString> &terminals)
    {
        auto h = std::make_unique<Harness>("linux", QStringList{}, std::function<void(const QString &)>{},
                                           Harness::Processes::Real);
        h->ws().programDir = programFolder();
        h->ws().jdkDir = jdk();
        h->ws().currentFile = source();
        h->editor().setLines({"public class Hello {", "}"});
        h->realProcesses.setExecutableFinder([terminals](const QString &name) {
            return terminals.contains(name) ? standIn(terminals.value(name)) : QString();
        });
        return h;
    }

    bool launchersLeft() const { return !QDir(launchers()).entryList(QDir::Files).isEmpty(); }

private slots:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        QSKIP("terminal emulators are the Linux console's");
#endif
        if (QStandardPaths::findExecutable("python3", {"/usr/bin", "/bin"}).isEmpty())
            QSKIP("no python3 for the sakura stand-in");
        QVERIFY(!standIn("qterminal").isEmpty());
        // The launchers go to a runtime folder of this test's own.
        QVERIFY(QDir().mkpath(m_dir.path() + "/run"));
        QVERIFY(QFile::setPermissions(m_dir.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path() + "/run"));
        qputenv("KELDA_TERMINAL_READY", QFile::encodeName(ready()));
        // The pupil's search path holds what the stand-ins and the recorder
        // need, and nothing the launcher may count on.
        const QString tools = m_dir.path() + "/tools";
        QVERIFY(QDir().mkpath(tools));
        for (const char *tool : {"python3", "sleep", "dirname", "mv"}) {
            // The system's own (a version manager's shim runs more tools).
            const QString path = QStandardPaths::findExecutable(tool, {"/usr/bin", "/bin"});
            QVERIFY2(QFile::link(path.isEmpty() ? QStandardPaths::findExecutable(tool) : path, tools + "/" + tool), tool);
        }
        qputenv("PATH", QFile::encodeName(tools));

        QVERIFY(QDir().mkpath(programFolder()) && QDir().mkpath(lesson()) && QDir().mkpath(jdk() + "/bin"));
        QVERIFY(QFile::copy(qEnvironmentVariable("KELDA_TEST_PROGRAM_DIR") + "/kelda-console",
                            programFolder() + "kelda-console"));
        for (const char *tool : {"java", "jshell"}) {
            writeBytes(jdk() + "/bin/" + tool, recorder());
            QVERIFY(QFile::setPermissions(jdk() + "/bin/" + tool,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
    }

    void init()
    {
        QFile::remove(record());
        QFile::remove(ready());
    }

    // The terminals found, and the one that runs the console in the end.
    void runsInTheFirstTerminalThatWorks_data()
    {
        QTest::addColumn<QStringList>("found"); // name=stand-in, in the search order
        QTest::newRow("qterminal: one word, split at blanks") << QStringList{"qterminal=qterminal"};
        QTest::newRow("sakura: joined and split again") << QStringList{"sakura=sakura"};
        QTest::newRow("Debian's choice dies at once: the next") << QStringList{"x-terminal-emulator=dies-at-once",
                                                                              "qterminal=qterminal"};
        QTest::newRow("one runs nothing: the next after its time")
            << QStringList{"fly-term=runs-nothing", "sakura=sakura"};
    }
    void runsInTheFirstTerminalThatWorks()
    {
        QFETCH(QStringList, found);
        QMap<QString, QString> terminals;
        for (const QString &entry : found)
            terminals.insert(entry.section('=', 0, 0), entry.section('=', 1));
        const auto h = kelda(terminals);

        h->trigger("MenuItemRunClass");
        QVERIFY2(h->dialogs.errors.isEmpty(), qPrintable(h->dialogs.errors.join('\n')));
        QCOMPARE(h->ws().outputText(), jdk() + "/bin/java -cp " + lesson() + " Hello");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record()), 30000);
        QCOMPARE(readBytes(record()),
                 "[-cp]\n[" + lesson().toUtf8() + "]\n[Hello]\nin " + lesson().toUtf8() + "\n");
        QVERIFY(h->dialogs.errors.isEmpty());
        QTRY_VERIFY(!launchersLeft());
#ifndef Q_OS_WIN
        // The terminal that ran nothing was stopped.
        if (QFileInfo::exists(ready())) {
            const pid_t idle = readBytes(ready()).trimmed().toInt();
            QTRY_VERIFY_WITH_TIMEOUT(::kill(idle, 0) != 0, 10000);
        }
#endif
    }

    // JShell takes the same road: jshell itself in the terminal, no console
    // program, in the folder the command found current.
    void jshell()
    {
        const auto h = kelda({{"qterminal", "qterminal"}});
        CurrentDirKept kept;
        QVERIFY(QDir::setCurrent(lesson()));
        h->trigger("MenuItem50");
        QVERIFY2(h->dialogs.errors.isEmpty(), qPrintable(h->dialogs.errors.join('\n')));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record()), 30000);
        QCOMPARE(readBytes(record()), "in " + QDir(lesson()).canonicalPath().toUtf8() + "\n");
    }

    // No terminal runs it: once the last one has had its time, the pupil
    // reads what each did and what to install, in the pane and in the
    // report; nothing ran.
    void noneRunsTheConsole()
    {
        const auto h = kelda({{"x-terminal-emulator", "dies-at-once"}, {"fly-term", "runs-nothing"}});
        h->trigger("MenuItemRunClass");
        QVERIFY2(h->dialogs.errors.isEmpty(), qPrintable(h->dialogs.errors.join('\n')));
        QTRY_VERIFY_WITH_TIMEOUT(!h->dialogs.errors.isEmpty(), 30000);
        const QString expected = noWorkingTerminalText(
            {{"x-terminal-emulator (dies-at-once)", true, false, 1}, {"fly-term", false, false, 0}}, searchOrder());
        QCOMPARE(h->dialogs.errors, QStringList{expected});
        QVERIFY(expected.contains("apt install xterm"));
        const QStringList pane = h->ws().outputText().split('\n');
        QCOMPARE(pane.first(), jdk() + "/bin/java -cp " + lesson() + " Hello");
        QCOMPARE(pane.last(), expected.section('\n', 0, 0));
        QVERIFY(!QFileInfo::exists(record()));
        QVERIFY(!launchersLeft());
    }

    // No folder may hold the launcher (each one open to others here): said
    // at once, naming them, and no terminal is started.
    void noFolderForTheLauncher()
    {
        const QString open = m_dir.path() + "/open";
        const QStringList folders{open + "/cache/kelda", open + "/tmp/kelda-" + QString::number(userId())};
        for (const QString &folder : folders) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::ExeOther));
        }
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(open + "/cache"));
        qputenv("TMPDIR", QFile::encodeName(open + "/tmp"));
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            qunsetenv("XDG_CACHE_HOME");
            qunsetenv("TMPDIR");
        });
        const auto h = kelda({{"qterminal", "qterminal"}});
        h->trigger("MenuItemRunClass");
        QCOMPARE(h->dialogs.errors.size(), 1);
        QCOMPARE(h->dialogs.errors.first().section('\n', 1), noLauncherFolderText(folders));
        for (const QString &folder : folders)
            QVERIFY(QDir(folder).isEmpty());
        QVERIFY(!QFileInfo::exists(record()));
    }

    // None found at all: said at once, as the start's own failure.
    void noTerminalFound()
    {
        const auto h = kelda({});
        h->trigger("MenuItemRunClass");
        QCOMPARE(h->dialogs.errors.size(), 1);
        const QString text = h->dialogs.errors.first();
        QVERIFY2(text.startsWith("Failed to execute "), qPrintable(text));
        QCOMPARE(text.section('\n', 0, 0).right(4), QString(" : 2"));
        QCOMPARE(text.section('\n', 1), noWorkingTerminalText({}, searchOrder()));
        QVERIFY(!launchersLeft());
    }
};

QTEST_MAIN(ConsoleStartEndToEnd)
#include "test_console_start.moc"
