// The ends that close no window, tried on the real program: Ctrl+C and
// Ctrl+\ in the terminal that started it (SIGINT, SIGQUIT) and an X server
// that dies under it each leave a copy of what was typed a moment before;
// and keys typed while a failing javac runs are in the editor before its
// report opens, so a save afterwards keeps them.
#include "desktop_harness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <memory>

using namespace kelda::desktop;

namespace {

// The copies in the user's data folder, wherever the store lies in it.
QStringList copiesIn(const QString &dataHome)
{
    QStringList found;
    QDirIterator it(dataHome, {"*.java"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

void makeExecutable(const QString &path, const QByteArray &script)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeFile(path, "#!/bin/sh\n" + script));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

const QByteArray kLesson("class Lesson {}\n");
const QByteArray kTyped("int lastMinute;");

} // namespace

class AbruptEndsTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;
    std::unique_ptr<QTemporaryDir> m_dataHome;

    QString dataHome() const { return m_dataHome->path(); }

    // Starts kelda on the desktop with a saved lesson and types into it; the
    // context menu opened after the keys shows that kelda has taken them.
    bool startAndType(Desktop &desktop, Kelda &kelda)
    {
        const QString source = desktop.programFolder() + "Lesson.java";
        return writeFile(source, kLesson) && kelda.start({source}) && desktop.type(QString::fromUtf8(kTyped))
               && desktop.keys({"Menu"}) && waitFor([&] { return kelda.visibleWindows().size() == 2; });
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
    }

    // Each case with a store of its own.
    void init()
    {
        m_dataHome = std::make_unique<QTemporaryDir>();
        m_desktop.setVariable("XDG_DATA_HOME", dataHome());
    }

    // Ctrl+C or Ctrl+\ a moment after typing, within the two seconds before
    // a pause would copy it: the copy is written first, then the program
    // ends as the signal ends it.
    void anInterruptFromTheTerminalKeepsTheText_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGQUIT") << int(SIGQUIT);
    }
    void anInterruptFromTheTerminalKeepsTheText()
    {
        QFETCH(int, signal);
        Kelda kelda(m_desktop);
        QVERIFY2(startAndType(m_desktop, kelda), qPrintable(kelda.error()));
        QVERIFY(::kill(pid_t(kelda.pid()), signal) == 0);
        QVERIFY(kelda.process().waitForFinished(30000));
        QCOMPARE(kelda.process().exitStatus(), QProcess::CrashExit); // ended by the signal
        const QStringList copies = copiesIn(dataHome());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(copies[0]), kTyped + kLesson.trimmed());
    }

    // The X server killed under it (a logout, a crash of the server): Qt
    // says the connection broke and ends the program at once; what was
    // typed a moment before is in the store.
    void aDisplayThatDiesKeepsTheText()
    {
        Desktop own; // its X server goes with this case
        QVERIFY2(own.start(), qPrintable(own.error()));
        own.setVariable("XDG_DATA_HOME", dataHome());
        Kelda kelda(own);
        QVERIFY2(startAndType(own, kelda), qPrintable(kelda.error()));
        QVERIFY(own.killDisplay());
        QVERIFY(kelda.process().waitForFinished(30000));
        QVERIFY2(kelda.output().contains("The X11 connection broke"), kelda.output().constData());
        QCOMPARE(kelda.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(kelda.process().exitCode(), 1);
        const QStringList copies = copiesIn(dataHome());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(copies[0]), kTyped + kLesson.trimmed());
    }

    // Keys typed while a failing javac runs (a stand-in that takes two
    // seconds, then reports an error) are in the editor when the report
    // opens; closed, Ctrl+S saves them.
    void keysTypedDuringAFailedCompileArrive()
    {
        QTemporaryDir jdk;
        const QString done = jdk.filePath("done");
        makeExecutable(jdk.filePath("bin/javac"),
                       "touch '" + jdk.filePath("started").toUtf8() + "'\nsleep 2\ntouch '" + done.toUtf8()
                           + "'\necho \"$3:1: error: class, interface, enum, or record expected\"\necho '1 error'\n"
                             "exit 1\n");
        QVERIFY(writeFile(m_desktop.programFolder() + "jdk.ini", jdk.path().toUtf8() + "\n"));
        const QString source = m_desktop.programFolder() + "Wait.java";
        QVERIFY(writeFile(source, "class Wait {}\n"));
        {
            Kelda kelda(m_desktop);
            QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
            QVERIFY(m_desktop.keys({"F7"}));
            QVERIFY(waitFor([&] { return QFileInfo::exists(jdk.filePath("started")); }));
            QVERIFY(m_desktop.type("abc"));
            const bool typedInTime = !QFileInfo::exists(done);
            const QString report = kelda.waitForOtherWindow();
            QVERIFY2(!report.isEmpty(), "no report opened");
            QVERIFY(m_desktop.keys({"Escape"}));
            QVERIFY(kelda.waitForMainWindowActive());
            QVERIFY(m_desktop.keys({"ctrl+s"}));
            QByteArray saved;
            QVERIFY2(waitFor([&] { return (saved = readFile(source)) != "class Wait {}\n"; }), saved.constData());
            QFile::remove(m_desktop.programFolder() + "jdk.ini");
            if (!typedInTime)
                QSKIP("the keys came after javac had ended");
            QCOMPARE(saved, QByteArray("abcclass Wait {}\n"));
        }
    }
};

QTEST_MAIN(AbruptEndsTest)
#include "test_abrupt_ends.moc"
