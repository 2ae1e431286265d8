// javac's archive as the main window keeps it: made once the window has
// shown its first frame and after the settings chose another JDK, handed to
// the compile's javac, dropped when javac's JVM crashed on it. A stand-in
// JDK (a shell script) makes the archive; the compile's starts are recorded.
#include "compile_run/javac_archive.h"
#include "editor/editor.h"

#include "doubles.h"
#include "stand_in_jdk.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kelda;
using namespace kelda::test;

namespace {

constexpr int makingTimeoutMs = 60000;

// What the compile's javac gets in front of the options a user set
// (JAVA_TOOL_OPTIONS=-Xss4m here), and after them the language.
const QString speedOptions = "-XX:+IgnoreUnrecognizedVMOptions -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -XX:CICompilerCount=1";
const QString userAndLanguage = "-Xss4m -Duser.language=en -Duser.country=US";
// And in front of the user's _JAVA_OPTIONS (-Dpupil=1 here), the heap's start.
const QString lateOptions = "_JAVA_OPTIONS=-Xms32m -Dpupil=1";

// Opens the settings as F12 does and lets `act` work on the window.
void withSettings(Harness &h, const std::function<void(QWidget *)> &act)
{
    whenModalShown([act](QWidget *w) {
        act(w);
        if (w->isVisible())
            qobject_cast<QDialog *>(w)->reject();
    });
    h.trigger("MenuItemOptions");
}

} // namespace

class CompileSpeedupTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_jdk;

    QString source() const { return m_tmp.path() + "/work/Hello.java"; }

    // A Kelda whose jdk.ini names `jdk`, holding a document.
    std::unique_ptr<Harness> kelda(const QString &jdk)
    {
        auto h = std::make_unique<Harness>("linux", QStringList{}, [jdk](const QString &dir) {
            writeBytes(dir + "jdk.ini", jdk.toUtf8() + "\n");
        });
        h->ws().currentFile = source();
        h->editor().setLines({"public class Hello {", "}"});
        return h;
    }

    // Shows the window and waits until its archive has been made; the
    // archive, or nothing when none was made.
    static QString shownWithArchive(Harness &h, QSignalSpy &settled)
    {
        h.app->show();
        if (!QTest::qWaitForWindowExposed(&h.window())
            || !QTest::qWaitFor([&] { return settled.count() > 0; }, makingTimeoutMs))
            return QString();
        return h.window().javacArchive().readyArchive(h.ws().jdkDir);
    }

private slots:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        QSKIP("the stand-in JDK is a shell script");
#endif
        qputenv("JAVA_TOOL_OPTIONS", "-Xss4m");
        qputenv("_JAVA_OPTIONS", "-Dpupil=1");
        qputenv("LC_ALL", "C.UTF-8"); // javac is given no locale of its own
        QVERIFY(m_tmp.isValid());
        QVERIFY(QDir().mkpath(m_tmp.path() + "/work"));
        m_jdk = standInJdk(m_tmp.path() + "/jdk");
    }
    void init() { QFile::remove(m_jdk + "/log"); }

    // Nothing runs before the window's first frame; then the archive is made
    // with the compile's own environment, and F7 hands it to javac, whose
    // command line and echo stay as they were.
    void madeOnceShownThenUsed()
    {
        const auto h = kelda(m_jdk);
        JavacArchive &archive = h->window().javacArchive();
        QSignalSpy settled(&archive, &JavacArchive::settled);
        QCoreApplication::processEvents();
        QVERIFY(!archive.isBusy());
        QVERIFY(standInLog(m_jdk).isEmpty());

        const QString made = shownWithArchive(*h, settled);
        QCOMPARE(settled.count(), 1);
        QVERIFY2(made.startsWith(h->javacCacheFolder() + "/javac-17.0.99-"), qPrintable(made));
        const QList<QByteArray> log = standInLog(m_jdk);
        QCOMPARE(log.size(), 2); // made, then checked
        QVERIFY2(log[0].startsWith((speedOptions + " -XX:ArchiveClassesAtExit=").toUtf8()), log[0].constData());
        QVERIFY2(log[0].endsWith((".part " + userAndLanguage + "|-d ./ -encoding utf8 -Xlint:divzero Sample.java").toUtf8()),
                 log[0].constData());

        h->trigger("MenuItemCompileOnly");
        QVERIFY2(h->dialogs.errors.isEmpty(), qPrintable(h->dialogs.errors.join('\n')));
        QCOMPARE(h->processes.starts.size(), 1);
        const ProcessStart &s = h->processes.starts.first();
        QCOMPARE(s.executable, m_jdk + "/bin/javac");
        QCOMPARE(s.arguments, (QStringList{"-encoding", "utf8", source()}));
        QCOMPARE(s.echo, m_jdk + "/bin/javac -encoding utf8 " + source());
        QCOMPARE(s.environment, (QStringList{"JAVA_TOOL_OPTIONS=" + speedOptions + " -Xshare:auto -XX:SharedArchiveFile="
                                                 + made + " -Xlog:disable " + userAndLanguage,
                                             lateOptions}));
        QCOMPARE(h->ws().outputText().section('\n', 0, 0), *s.echo);
        // The compile made nothing run in the background.
        QCOMPARE(standInLog(m_jdk).size(), 2);
        QVERIFY(!archive.isBusy());
    }

    // javac's JVM crashed with the archive: the archive goes, javac starts
    // once more without it, the pane shows the echo once, and the archive is
    // made again once the compile is over.
    void crashCompilesAgainWithoutTheArchive()
    {
        const auto h = kelda(m_jdk);
        QSignalSpy settled(&h->window().javacArchive(), &JavacArchive::settled);
        const QString made = shownWithArchive(*h, settled);
        QVERIFY(!made.isEmpty());
        ChildEnd crash;
        crash.exitCode = 134;
        crash.output = "#\n# A fatal error has been detected by the Java Runtime Environment:\n#\n";
        h->processes.ends = {crash};

        h->trigger("MenuItemCompileOnly");
        QVERIFY2(h->dialogs.errors.isEmpty(), qPrintable(h->dialogs.errors.join('\n')));
        QCOMPARE(h->processes.starts.size(), 2);
        QCOMPARE(h->processes.waited.size(), 2);
        const ProcessStart &first = h->processes.starts[0];
        const ProcessStart &again = h->processes.starts[1];
        QVERIFY(first.environment.join(' ').contains(made));
        QCOMPARE(again.environment, (QStringList{"JAVA_TOOL_OPTIONS=" + speedOptions + " " + userAndLanguage, lateOptions}));
        QCOMPARE(again.executable, first.executable);
        QCOMPARE(again.arguments, first.arguments);
        QCOMPARE(h->ws().outputText().count(*first.echo), 1);
        QCOMPARE(h->ws().outputText().section('\n', 0, 0), *first.echo);

        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 2, makingTimeoutMs);
        QCOMPARE(settled.last().at(1).toBool(), true);
        QCOMPARE(h->window().javacArchive().readyArchive(m_jdk), made);
    }

    // The settings chose another JDK: its archive is made; closed without a
    // change, they start nothing.
    void anotherJdkGetsItsArchive()
    {
        const QString other = standInJdk(m_tmp.path() + "/other jdk");
        const auto h = kelda(m_jdk);
        JavacArchive &archive = h->window().javacArchive();
        QSignalSpy settled(&archive, &JavacArchive::settled);
        QVERIFY(!shownWithArchive(*h, settled).isEmpty());

        withSettings(*h, [](QWidget *w) { w->findChild<QPushButton *>("Button2")->click(); });
        QVERIFY(!archive.isBusy());
        QCOMPARE(settled.count(), 1);

        withSettings(*h, [&](QWidget *w) {
            w->findChild<QRadioButton *>("RadioButton3")->setChecked(true);
            w->findChild<QLineEdit *>("Edit1")->setText(other);
            w->findChild<QPushButton *>("Button1")->click();
        });
        QCOMPARE(h->ws().jdkDir, other);
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 2, makingTimeoutMs);
        QCOMPARE(settled.last().at(1).toBool(), true);
        QCOMPARE(standInLog(other).size(), 2);
        const QString made = archive.readyArchive(other);
        QVERIFY(!made.isEmpty());
        QCOMPARE(settled.last().at(0).toString(), made);
        QVERIFY(made != archive.readyArchive(m_jdk));
    }
};

QTEST_MAIN(CompileSpeedupTest)
#include "test_compile_speedup.moc"
