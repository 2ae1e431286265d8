// Nothing a pupil typed or saved is lost, tried on the real program: a
// template saved over a file, steady typing cut off by a kill, the end of a
// session, keys typed while javac runs; and the next start's line brings a
// copy back with a double-click. What is clicked is found by its accessible
// name, where a screen reader finds it.
#include "accessibility_bus.h"
#include "desktop_harness.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <sys/wait.h>

using namespace kelda::desktop;

class RecoveryDesktopTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;
    AccessibilityBus m_bus{m_desktop};
    std::unique_ptr<QTemporaryDir> m_dataHome;
    int m_saves = 0;

    QString dataHome() const { return m_dataHome->path(); }

    // What the next start's line opens: double-clicked, it brings the copy
    // as a new text without a name, which a save asks where to put.
    QByteArray openedFromStartLine()
    {
        Kelda kelda(m_desktop);
        if (!kelda.start())
            return kelda.error().toUtf8();
        // A character of the output pane's first line.
        const QRect character = m_bus.characterExtents(kelda.pid(), "Окно вывода", "text", 2);
        if (character.isEmpty())
            return "no line: " + m_bus.error().toUtf8();
        m_desktop.clickOnScreen(character.center(), 2);
        m_desktop.keys({"ctrl+s"});
        if (kelda.waitForOtherWindow().isEmpty())
            return "no dialog asked where to save";
        const QString back = m_desktop.programFolder() + QStringLiteral("Back%1.java").arg(++m_saves);
        m_desktop.keys({"ctrl+a"});
        m_desktop.type(back);
        m_desktop.keys({"Return"});
        QByteArray saved;
        if (!waitFor([&] { return !(saved = readFile(back)).isEmpty(); }))
            return "nothing saved";
        return saved;
    }

    bool chooseConsoleTemplate(Kelda &kelda)
    {
        const QRect file = m_bus.extents(kelda.pid(), "Файл", "menu item");
        return !file.isEmpty() && m_desktop.clickOnScreen(file.center())
               && waitFor([&] { return kelda.visibleWindows().size() == 2; }) && m_desktop.keys({"Down", "Down", "Right"})
               && waitFor([&] { return kelda.visibleWindows().size() == 3; }) && m_desktop.keys({"Return"})
               && waitFor([&] { return kelda.visibleWindows().size() == 1; });
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
        QVERIFY2(m_bus.start(), qPrintable(m_bus.error()));
    }

    void cleanupTestCase()
    {
        m_bus.stop();
    }

    // Each case with a store of its own.
    void init()
    {
        m_dataHome = std::make_unique<QTemporaryDir>();
        m_desktop.setVariable("XDG_DATA_HOME", dataHome());
    }

    // A template over a saved file, then Ctrl+S, or F7 (which saves first):
    // the pupil's program is in the store, and the next start says so.
    void aTemplateSavedOverAFileLeavesItsOldText_data()
    {
        QTest::addColumn<QString>("saveKey");
        QTest::newRow("Ctrl+S") << "ctrl+s";
        QTest::newRow("F7") << "F7";
    }
    void aTemplateSavedOverAFileLeavesItsOldText()
    {
        QFETCH(QString, saveKey);
        const QString source = m_desktop.programFolder() + "Hello.java";
        const QByteArray program("class Hello { /* the pupil's program */ }\n");
        QVERIFY(writeFile(source, program));
        {
            Kelda kelda(m_desktop);
            QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
            QVERIFY2(chooseConsoleTemplate(kelda), "the template was not chosen");
            QVERIFY(m_desktop.keys({saveKey}));
            QVERIFY2(waitFor([&] { return readFile(source).contains("public static void main"); }),
                     readFile(source).constData());
            kelda.stop();
        }
        const QStringList copies = copiesIn(dataHome());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(copies[0]), program);
        QCOMPARE(openedFromStartLine(), program);
    }

    // Fifteen seconds of typing without a pause, then a kill: the store holds
    // all but the last seconds, and the next start names the copy.
    void steadyTypingIsCopiedThenKilled()
    {
        const QString source = m_desktop.programFolder() + "Typed.java";
        QVERIFY(writeFile(source, "class Typed {}\n"));
        QString typed;
        {
            Kelda kelda(m_desktop);
            QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
            // A key every tenth of a second or so, never a pause of two.
            QElapsedTimer typing;
            typing.start();
            for (int i = 0; typing.elapsed() < 15000; ++i) {
                const QString chunk = QStringLiteral("x%1 ").arg(i);
                QVERIFY(m_desktop.run("xdotool", {"type", "--delay", "100", chunk}));
                typed += chunk;
            }
            QVERIFY(::kill(pid_t(kelda.pid()), SIGKILL) == 0);
            kelda.stop();
        }
        const QStringList copies = copiesIn(dataHome());
        QCOMPARE(copies.size(), 1);
        const QByteArray copy = readFile(copies[0]);
        QVERIFY2(copy.endsWith("class Typed {}"), copy.constData());
        const QByteArray kept = copy.chopped(QByteArray("class Typed {}").size());
        QVERIFY2(typed.toUtf8().startsWith(kept) && kept.size() >= 50, kept.constData());
        QCOMPARE(openedFromStartLine(), copy + "\n");
    }

    // Keys typed while javac runs (a stand-in that takes two seconds) reach
    // the editor afterwards, in order; when javac fails, before its report
    // opens (input sent behind that window would be lost), so Ctrl+S once
    // it is closed saves them.
    void keysTypedDuringTheCompileArrive_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("javac succeeds") << false;
        QTest::newRow("javac fails") << true;
    }
    void keysTypedDuringTheCompileArrive()
    {
        QFETCH(bool, fails);
        QTemporaryDir jdk;
        const QString done = jdk.filePath("done");
        const QByteArray end = fails ? "echo \"$3:1: error: class, interface, enum, or record expected\"\nexit 1\n"
                                     : "exit 0\n";
        makeExecutable(jdk.filePath("bin/javac"), "touch '" + jdk.filePath("started").toUtf8() + "'\nsleep 2\ntouch '"
                                                      + done.toUtf8() + "'\n" + end);
        QVERIFY(writeFile(m_desktop.programFolder() + "jdk.ini", jdk.path().toUtf8() + "\n"));
        const QString source = m_desktop.programFolder() + "Wait.java";
        QVERIFY(writeFile(source, "class Wait {}\n"));
        {
            Kelda kelda(m_desktop);
            QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
            QVERIFY(m_desktop.keys({"F7"}));
            QVERIFY(waitFor([&] { return QFileInfo::exists(jdk.filePath("started")); }));
            QVERIFY(m_desktop.type("abc"));
            QVERIFY(m_desktop.keys({"Right", "d"}));
            const bool typedInTime = !QFileInfo::exists(done);
            QVERIFY(waitFor([&] { return QFileInfo::exists(done); }));
            if (fails) {
                QVERIFY2(!kelda.waitForOtherWindow().isEmpty(), "no report opened");
                QVERIFY(m_desktop.keys({"Escape"}));
                QVERIFY(kelda.waitForMainWindowActive());
            }
            QVERIFY(m_desktop.keys({"ctrl+s"}));
            QByteArray saved;
            QVERIFY2(waitFor([&] { return (saved = readFile(source)) != "class Wait {}\n"; }), saved.constData());
            QFile::remove(m_desktop.programFolder() + "jdk.ini");
            if (!typedInTime)
                QSKIP("the keys came after javac had ended");
            QCOMPARE(saved, QByteArray("abccdlass Wait {}\n"));
        }
    }

    // The end of a session (SIGTERM, SIGHUP), or Ctrl+C or Ctrl+\ in the
    // terminal that started it (SIGINT, SIGQUIT), a moment after typing: the
    // copy is written first. The next start's line, double-clicked, opens it
    // as a new text without a name: a save asks where.
    void theEndOfASessionKeepsTheTextAndTheLineOpensIt_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGQUIT") << int(SIGQUIT);
    }
    void theEndOfASessionKeepsTheTextAndTheLineOpensIt()
    {
        QFETCH(int, signal);
        const QString source = m_desktop.programFolder() + "Lesson.java";
        QVERIFY(writeFile(source, "class Lesson {}\n"));
        {
            Kelda kelda(m_desktop);
            QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
            QVERIFY(m_desktop.type("int lastMinute;"));
            QVERIFY(::kill(pid_t(kelda.pid()), signal) == 0);
            QVERIFY(waitFor([&] { return !copiesIn(dataHome()).isEmpty(); }));
            kelda.stop();
        }
        const QStringList copies = copiesIn(dataHome());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(copies[0]), QByteArray("int lastMinute;class Lesson {}"));
        QCOMPARE(readFile(source), QByteArray("class Lesson {}\n"));

        QCOMPARE(openedFromStartLine(), QByteArray("int lastMinute;class Lesson {}\n"));
        QCOMPARE(copiesIn(dataHome()), copies); // nothing of the pupil's went into the store
    }
};

QTEST_MAIN(RecoveryDesktopTest)
#include "test_recovery.moc"
