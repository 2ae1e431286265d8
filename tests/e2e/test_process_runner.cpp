// The process runner against real children.
#include "compile_run/process_runner.h"
#include "workspace/current_dir.h"
#include "workspace/rules/errors.h"

#include "doubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace kelda;

namespace {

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

    void waitEndsHoweverMuchTheChildWrites()
    {
        SystemProcessBackend backend;
        ProcessComponent javac("ProcessUTF8_1", ProcessMode::PipedConsole, backend);
        javac.setExecutable("/bin/sh");
        javac.addParameter("-c");
        javac.addParameter("head -c 40000000 /dev/zero; head -c 40000000 /dev/zero >&2; echo done > marker");
        javac.start();
        javac.waitForEnd();
        QCOMPARE(test::readBytes(m_dir.filePath("marker")), QByteArray("done\n"));
    }

    void childStartsInTheCurrentDirectory()
    {
        SystemProcessBackend backend;
        ProcessComponent p("ProcessUTF8_4", ProcessMode::PipedNoConsole, backend);
        p.setExecutable("sh");
        p.addParameter("-c");
        p.addParameter("pwd > where.txt");
        p.start();
        p.waitForEnd();
        QCOMPARE(QDir(QString::fromUtf8(test::readBytes(m_dir.filePath("where.txt"))).trimmed()).canonicalPath(),
                 QDir(m_dir.path()).canonicalPath());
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
    void missingProgramGivesTheMessage()
    {
        QFETCH(QString, executable);
        QFETCH(QStringList, arguments);
        SystemProcessBackend backend;
        ProcessComponent p("ProcessUTF8_1", ProcessMode::PipedConsole, backend);
        p.setExecutable(executable);
        for (const QString &a : arguments)
            p.addParameter(a);
        QString text;
        try {
            p.start();
        } catch (const KeldaError &e) {
            text = e.text();
        }
        QTEST(text.section('\n', 0, 0), "firstLine");
        QVERIFY(text.section('\n', 1).size() > 0); // the system's reason follows
        p.waitForEnd(); // nothing started: returns at once
    }

    void childrenLeaveNoZombies()
    {
        SystemProcessBackend backend;
        for (ProcessMode mode : {ProcessMode::PipedConsole, ProcessMode::PipedHidden, ProcessMode::PipedNoConsole}) {
            ProcessComponent p("ProcessUTF8_x", mode, backend);
            p.setExecutable("true");
            p.start();
            p.start(); // a second start leaves the first child alone
        }
        // Every child ends at once; once all are gone, none was left unreaped.
        QTRY_COMPARE(childProcesses(), 0);
    }

    void runningChildOutlivesTheRunner()
    {
        {
            SystemProcessBackend backend;
            ProcessComponent p("ProcessUTF8_1", ProcessMode::PipedConsole, backend);
            p.setExecutable("sh");
            p.addParameter("-c");
            p.addParameter("echo $$ > pid; exec sleep 30");
            p.start();
            QTRY_VERIFY(!test::readBytes(m_dir.filePath("pid")).isEmpty());
        }
        const pid_t pid = test::readBytes(m_dir.filePath("pid")).trimmed().toInt();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid, 0), 0); // still running after the runner is gone
        ::kill(pid, SIGTERM);
    }

    void ownConsoleRunsInATerminal()
    {
        const QString terminal = m_dir.filePath("fake-terminal");
        test::writeBytes(terminal, "#!/bin/sh\necho \"$@\" > terminal-args\n");
        QFile::setPermissions(terminal, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        SystemProcessBackend backend;
        backend.setExecutableFinder([&](const QString &name) { return name == "xterm" ? terminal : QString(); });
        ProcessComponent jshell("ProcessUTF8_2", ProcessMode::OwnConsole, backend);
        jshell.setExecutable("sh");
        jshell.addParameter("my script.sh");
        jshell.start();
        jshell.waitForEnd();
        QCOMPARE(test::readBytes(m_dir.filePath("terminal-args")), QByteArray("-e sh my script.sh\n"));

        backend.setExecutableFinder([](const QString &) { return QString(); });
        QString text;
        try {
            jshell.start();
        } catch (const KeldaError &e) {
            text = e.text();
        }
        QVERIFY(text.startsWith("Failed to execute sh \"my script.sh\" : 2"));
        QVERIFY(text.contains("xterm"));
    }
};

QTEST_GUILESS_MAIN(ProcessRunnerTest)
#include "test_process_runner.moc"
