// The compile's wait against stand-in JDK tools: javac that writes without
// end, and javac that never ends until the pupil leaves the wait.
#include "process/process_runner.h"
#include "compile_run/rules/compile_report.h"
#include "workspace/dialogs.h"
#include "editor/editor.h"

#include "doubles.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace kelda;
using namespace kelda::test;
using Lines = QList<QByteArray>;

namespace {

const Lines source{"public class Hello {", "    public static void main(String[] args) {}", "}"};

// Whether the process runs; an ended one that nobody reaped yet counts as gone.
bool running(const QString &pidFile)
{
    const QByteArray pid = readBytes(pidFile).trimmed();
    if (pid.isEmpty())
        return false;
    const QByteArray stat = readBytes("/proc/" + QString::fromLatin1(pid) + "/stat");
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

// Calls `step` every few milliseconds while a wait runs, until it says done.
class Driver {
public:
    explicit Driver(std::function<bool()> step) : m_step(std::move(step))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() {
            if (m_step())
                m_timer.stop();
        });
        m_timer.start();
    }

private:
    std::function<bool()> m_step;
    QTimer m_timer;
};

} // namespace

class CompileWaitTest : public QObject {
    Q_OBJECT

    QString m_before;
    QTemporaryDir m_tmp;

    QString work() const { return m_tmp.path() + "/my work"; }
    QString src() const { return work() + "/Hello.java"; }
    QString jdk() const { return m_tmp.path() + "/jdk"; }
    QString file(const QString &name) const { return m_tmp.path() + "/" + name; }

    void tool(const QString &name, const QByteArray &body)
    {
        const QString path = jdk() + "/bin/" + name;
        writeBytes(path, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // javac that waits until the test lets it go, with a child of its own.
    void javacThatWaits()
    {
        const QByteArray dir = m_tmp.path().toUtf8();
        tool("javac", "echo $$ > '" + dir + "/javac.pid'\n"
                      "sleep 600 &\n"
                      "echo $! > '" + dir + "/child.pid'\n"
                      "while [ ! -e '" + dir + "/release' ]; do sleep 0.02; done\n"
                      "kill $!\n"
                      "exit 0\n");
        tool("java", "echo \"$@\" > '" + dir + "/java.log'\n");
    }

    // javac that waits until the test lets it go, then fails on the first line.
    void failingJavacThatWaits()
    {
        const QByteArray dir = m_tmp.path().toUtf8();
        tool("javac", "echo $$ > '" + dir + "/javac.pid'\n"
                      "while [ ! -e '" + dir + "/release' ]; do sleep 0.02; done\n"
                      "echo \"$3:1: error: class, interface, enum, or record expected\"\n"
                      "echo '1 error'\n"
                      "exit 1\n");
    }

    void open(Harness &h)
    {
        h.ws().jdkDir = jdk();
        h.ws().currentFile = src();
        h.editor().setLines(source);
        h.window().show();
        h.editor().setFocus();
    }

private slots:
    void initTestCase()
    {
#ifndef Q_OS_UNIX
        QSKIP("the stand-in tools are shell scripts");
#endif
    }
    void init()
    {
        m_before = QDir::currentPath();
        QDir(m_tmp.path()).removeRecursively();
        QVERIFY(QDir().mkpath(work()));
    }
    void cleanup()
    {
        writeBytes(file("release"), "");
        QDir::setCurrent(m_before);
    }

    // However much javac writes, the wait ends with it; the report keeps the
    // head of it and says how much it left out.
    void floodEndsTheWaitAndTheReportIsBounded()
    {
        const qint64 flood = 50 * 1024 * 1024;
        tool("javac", "echo \"$3:1: error: flood\"\n"
                      "yes 'javac says something' | head -c " + QByteArray::number(flood) + "\n"
                      "exit 3\n");
        Harness h("linux", {}, {}, Harness::Processes::Real);
        open(h);
        h.trigger("MenuItemCompileOnly");

        QCOMPARE(h.dialogs.errors, QStringList{compileTexts::exitedHeading(src(), 3)});
        const QString detail = h.dialogs.errorDetails.value(0);
        QVERIFY(detail.startsWith(src() + ":1: error: flood\njavac says something\n"));
        QVERIFY2(detail.size() <= 64 * 1024 + 100, qPrintable(QString::number(detail.size())));
        const QRegularExpressionMatch note = QRegularExpression("\\[… .* (\\d+) .*\\]$").match(detail);
        QVERIFY(note.hasMatch());
        const qint64 written = (src() + ":1: error: flood\n").toUtf8().size() + flood;
        QCOMPARE(detail.left(note.capturedStart()).toUtf8().size() + note.captured(1).toLongLong(), written);
    }

    // The close box and Esc ask whether to stop. Yes stops javac and its child
    // and counts as a failed compile; no goes on waiting. What was typed
    // meanwhile reaches the editor once the wait is over, in order, and the
    // busy cursor shows only during the wait.
    void leavingTheWait_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::newRow("no, then yes: stopped") << QList<bool>{false, true};
        QTest::newRow("no: javac ends by itself, the run follows") << QList<bool>{false};
    }
    void leavingTheWait()
    {
        QFETCH(QList<bool>, answers);
        javacThatWaits();
        Harness h("linux", {}, {}, Harness::Processes::Real);
        open(h);
        h.dialogs.answers = answers;

        int cursorDuringWait = -1;
        int step = 0;
        Driver driver([&]() {
            if (step == 0 && running(file("javac.pid")) && running(file("child.pid"))) {
                cursorDuringWait = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : -1;
                QTest::keyClick(&h.editor(), Qt::Key_Q);
                QTest::keyClick(&h.editor(), Qt::Key_W);
                QTest::keyClick(&h.editor(), Qt::Key_E);
                h.window().close();
                step = 1;
            } else if (step == 1 && h.dialogs.questions.size() == 1) {
                if (answers.size() > 1)
                    QTest::keyClick(&h.editor(), Qt::Key_Escape);
                else
                    writeBytes(file("release"), "");
                return true;
            }
            return false;
        });
        h.trigger("MenuItemCompileRun");
        // Anything the wait held back is queued before this mark, and
        // arrives before it.
        bool marked = false;
        QMetaObject::invokeMethod(&h.editor(), [&marked]() { marked = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(marked);

        QCOMPARE(h.dialogs.questions, QStringList(answers.size(), compileTexts::stopQuestion));
        QCOMPARE(cursorDuringWait, int(Qt::WaitCursor));
        QVERIFY(!QGuiApplication::overrideCursor());
        Lines typed = source;
        typed.last().append("qwe"); // where the caret stood
        QCOMPARE(h.editor().lines(), typed);
        QVERIFY(h.window().isVisible());
        if (answers.size() > 1) {
            QCOMPARE(h.dialogs.errors, QStringList{compileTexts::stoppedHeading(src())});
            QVERIFY(!running(file("javac.pid")));
            QTRY_VERIFY(!running(file("child.pid")));
            QCOMPARE(h.ws().outputText(), jdk() + "/bin/javac -encoding utf8 " + src() + "\n"
                                          + compileTexts::failedLine(compileTexts::stoppedHeading(src())));
            QVERIFY(!QFileInfo::exists(file("java.log")));
        } else {
            QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
            h.realProcesses.waitForLast();
            QCOMPARE(readBytes(file("java.log")), "-cp " + work().toUtf8() + " Hello\n");
        }
    }

    // The question itself takes the mouse and the keys while the window
    // behind it takes none.
    void theQuestionTakesInput()
    {
        javacThatWaits();
        QWidget window;
        auto *edit = new QLineEdit(&window);
        window.show();
        edit->setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SystemProcessBackend backend;
        ProcessStart start;
        start.executable = jdk() + "/bin/javac";
        start.workingDirectory = work();
        start.awaited = true;
        const int javac = backend.start(start);

        QString question;
        QStringList buttons;
        int cursorOverQuestion = -1;
        int step = 0;
        Driver driver([&]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (step == 0 && running(file("javac.pid"))) {
                QTest::keyClicks(edit, "abc");
                QTest::keyClick(&window, Qt::Key_Escape);
                step = 1;
            } else if (step == 1 && box) {
                question = box->text();
                for (QAbstractButton *b : box->buttons())
                    buttons << b->text();
                cursorOverQuestion = QGuiApplication::overrideCursor()->shape();
                QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
                step = 2;
            } else if (step == 2 && !box) {
                QTest::keyClick(edit, Qt::Key_Escape);
                step = 3;
            } else if (step == 3 && box) {
                QTest::keyClick(box, Qt::Key_Return); // "Да" is the default
                return true;
            }
            return false;
        });
        SystemDialogs dialogs;
        const ChildEnd end =
            backend.waitForEnd(javac, [&]() { return dialogs.askYesNo(&window, compileTexts::stopQuestion); });

        QCOMPARE(int(end.kind), int(ChildEnd::Kind::Stopped));
        QCOMPARE(step, 3);
        QCOMPARE(question, compileTexts::stopQuestion);
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Да", "Нет"}));
        QCOMPARE(cursorOverQuestion, int(Qt::ArrowCursor));
        // Typed during the wait, the keys arrive once it is over.
        QTRY_COMPARE(edit->text(), QStringLiteral("abc"));
        QVERIFY(!QGuiApplication::overrideCursor());
        QTRY_VERIFY(!running(file("child.pid")));
    }

    // Keys typed while a failing compile runs, or one the pupil stops, are in
    // the editor before the report window opens (keys sent behind a modal
    // window would be lost), in order; a save afterwards keeps them.
    void keysTypedDuringAFailedCompileArriveBeforeTheReport_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("javac fails") << false;
        QTest::newRow("the pupil stops it") << true;
    }
    void keysTypedDuringAFailedCompileArriveBeforeTheReport()
    {
        QFETCH(bool, stopped);
        failingJavacThatWaits();
        Harness h("linux", {}, {}, Harness::Processes::Real);
        SystemDialogs dialogs; // real modal windows, which take the input for themselves
        h.ws().dialogs = &dialogs;
        open(h);
        h.editor().setCursorPosition(0, 0);
        QVERIFY(QTest::qWaitForWindowExposed(&h.window()));

        QStringList windows;
        QList<QByteArray> linesAtReport;
        std::function<void(QWidget *)> onModal = [&](QWidget *w) {
            windows << w->metaObject()->className();
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->text() == compileTexts::stopQuestion) {
                whenModalShown(onModal);
                box->button(QMessageBox::Yes)->click();
                return;
            }
            linesAtReport = h.editor().lines();
            qobject_cast<QDialog *>(w)->reject();
        };
        whenModalShown(onModal);
        bool typed = false;
        Driver driver([&]() {
            if (!running(file("javac.pid")))
                return false;
            // As the window system delivers them: to the window, which
            // passes them on to its focus, and which a modal window blocks.
            QWindow *window = h.window().windowHandle();
            for (const Qt::Key key : {Qt::Key_Q, Qt::Key_W, Qt::Key_E})
                QTest::keyClick(window, key);
            typed = true;
            if (stopped)
                QTest::keyClick(window, Qt::Key_Escape);
            else
                writeBytes(file("release"), "");
            return true;
        });
        h.trigger("MenuItemCompileOnly");
        QVERIFY(typed);
        QCOMPARE(windows.size(), stopped ? 2 : 1);
        Lines expected = source;
        expected.first().prepend("qwe");
        QCOMPARE(linesAtReport, expected);
        QCOMPARE(h.editor().lines(), expected);
        // Ctrl+S afterwards saves them.
        h.ws().dialogs = &h.dialogs;
        h.trigger("MenuItemSave");
        QCOMPARE(readBytes(src()), "qwe" + source.join('\n') + "\n");
    }
};

QTEST_MAIN(CompileWaitTest)
#include "test_compile_wait.moc"
