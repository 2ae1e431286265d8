// F9 as a pupil meets it: the program runs in a terminal window of its own
// (a real xterm), takes what is typed there, shows what it prints, says how
// it ended and stays until Enter closes it. The terminal's own log (an xterm
// resource) is what the window showed.
#include "desktop_harness.h"
#include "needed_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace kelda::desktop;

class RunConsoleTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;
    QTemporaryDir m_work;

    QString folder() const { return m_work.path() + "/my work"; }
    QString log() const { return m_work.path() + "/terminal.log"; }

    // The terminal windows on the display.
    QStringList terminals()
    {
        const QByteArray found = m_desktop.output("xdotool", {"search", "--onlyvisible", "--class", "xterm"});
        return QString::fromLatin1(found).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        KELDA_NEEDS_TOOL(!QStandardPaths::findExecutable("javac").isEmpty(), "no JDK on the search path");
        if (QStandardPaths::findExecutable("xterm").isEmpty())
            QFAIL("xterm is not installed (see the README's test command)");
        // xterm the only terminal found, UTF-8, logging everything it shows.
        const QString tools = m_work.path() + "/bin";
        QVERIFY(QDir().mkpath(tools));
        QVERIFY(QFile::link(QStandardPaths::findExecutable("xterm"), tools + "/xterm"));
        QVERIFY(QFile::link(QStandardPaths::findExecutable("java"), tools + "/java"));
        m_desktop.setVariable("PATH", tools);
        m_desktop.setVariable("LC_ALL", "C.UTF-8");
        const QString resources = m_work.path() + "/xterm.resources";
        QVERIFY(writeFile(resources, "XTerm*logging: true\nXTerm*logFile: " + log().toUtf8()
                                         + "\nXTerm*utf8: 1\n"));
        m_desktop.setVariable("XENVIRONMENT", resources);
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
    }

    void runShowsTheProgramAndWaitsForEnter()
    {
        QVERIFY(QDir().mkpath(folder()));
        const QString source = folder() + "/Hello.java";
        QVERIFY(writeFile(source, "import java.util.Scanner;\n"
                                  "\n"
                                  "public class Hello {\n"
                                  "    public static void main(String[] args) {\n"
                                  "        Scanner in = new Scanner(System.in);\n"
                                  "        System.out.println(\"Как тебя зовут?\");\n"
                                  "        String name = in.nextLine();\n"
                                  "        System.out.println(\"Привет, \" + name + \"!\");\n"
                                  "    }\n"
                                  "}\n"));
        QProcess javac;
        javac.setWorkingDirectory(folder());
        javac.start(QStandardPaths::findExecutable("javac"), {"-encoding", "utf8", "Hello.java"});
        QVERIFY(javac.waitForFinished(120000) && javac.exitCode() == 0);

        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
        QVERIFY(m_desktop.keys({"F9"}));

        QString terminal;
        QVERIFY2(waitFor([&] { return !(terminal = terminals().value(0)).isEmpty(); }, 60000),
                 "no terminal window opened");
        QVERIFY2(waitFor([&] { return readFile(log()).contains("Как тебя зовут?"); }, 60000),
                 readFile(log()).constData());

        // The pupil types a name into the terminal window, on a keyboard
        // with a Russian layout.
        QVERIFY(m_desktop.run("setxkbmap", {"-layout", "us,ru"}));
        QVERIFY(m_desktop.run("xdotool", {"windowactivate", "--sync", terminal}));
        QVERIFY(waitFor([&] { return m_desktop.activeWindow() == terminal; }));
        QVERIFY(m_desktop.type("Маша"));
        QVERIFY(m_desktop.keys({"Return"}));

        const QByteArray end = "Программа завершилась (код 0). Нажмите Enter, чтобы закрыть окно.";
        QVERIFY2(waitFor([&] { return readFile(log()).contains(end); }, 60000), readFile(log()).constData());
        const QByteArray shown = readFile(log());
        QVERIFY2(shown.contains("Привет, Маша!"), shown.constData());
        QVERIFY(shown.indexOf("Привет, Маша!") < shown.indexOf(end));

        // The window stays until Enter.
        QCOMPARE(terminals(), QStringList{terminal});
        QVERIFY(m_desktop.run("xdotool", {"windowactivate", "--sync", terminal}));
        QVERIFY(m_desktop.keys({"Return"}));
        QVERIFY2(waitFor([&] { return terminals().isEmpty(); }), "the terminal window stayed after Enter");
    }
};

QTEST_GUILESS_MAIN(RunConsoleTest)
#include "test_run_console.moc"
