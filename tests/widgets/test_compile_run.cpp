// Compile, run, windowed run and jar run against the recording process backend.
#include "process/process_runner.h"
#include "compile_run/rules/compile_report.h"
#include "compile_run/rules/java_commands.h"
#include "compile_run/rules/run_freshness.h"
#include "editor/editor.h"
#include "base/text_file.h"

#include "doubles.h"

#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>

using namespace kelda;
using namespace kelda::test;
using Lines = QList<QByteArray>;

namespace {

// The caret tests count on these four lines: row 1 is empty and row 3 is the closing brace. The
// package line makes a run name demo.app.Hello instead of Hello, and makes a compile pass -d ./.
const Lines withPackage{"package demo.app;", "", "public class Hello {", "}"};
const Lines withoutPackage{"public class Hello {", "}"};

// Two spellings of one folder, for instance through a symbolic link to the temporary directory,
// compare equal once resolved. QDir gives an empty string for a folder that does not exist, so
// compare only folders that should be there.
QString canonical(const QString &dir)
{
    return QDir(dir).canonicalPath();
}

} // namespace

// A test builds a Harness, calls prepare(), triggers an action by its object name and then reads
// what the harness recorded: process starts, waits and dialogs, next to the pane, the caption and
// the editor. No real javac or java runs, so a test that needs a class file writes it itself. The
// folder on disk and the process's current directory outlive a Harness, so init() and cleanup()
// reset them between rows.
class CompileRunTest : public QObject {
    Q_OBJECT

    QString m_before;
    // One temporary directory serves the whole test object; init() empties only the document
    // folder in it.
    QTemporaryDir m_tmp;

    // A document in a folder with a blank in its name.
    QString folder() const { return m_tmp.path() + "/my work"; }
    QString source() const { return folder() + "/Hello.java"; }
    // The class path a run names for the document folder: the folder, or "."
    // where its name holds the profile's class path separator (on a Windows
    // host the drive's colon does, for the Linux profile).
    QString classPath(const Profile &p) const
    {
        // With the Linux profile, /tmp/x/my work has no colon and is named whole, while C:/x/my
        // work has one and becomes "."; that still finds the classes, as the run starts in the
        // document folder.
        return folder().contains(QLatin1Char(p.isWin() ? ';' : ':')) ? QStringLiteral(".") : folder();
    }

    // Sets the state a command starts from. The caption "before" and the pane's "earlier text" are
    // markers: a test that finds them afterwards knows the command did not touch them. Only the
    // folder is made, not Hello.java, so a source file on disk later shows that a command saved
    // the document.
    void prepare(Harness &h, const Lines &lines, const QString &jdkDir)
    {
        QDir().mkpath(folder());
        h.ws().currentFile = source();
        h.ws().jdkDir = jdkDir;
        h.editor().setLines(lines);
        h.ws().setCaption("before");
        h.ws().showInOutput("earlier text");
    }

private slots:
    // Options a user set for every Java program, which javac keeps.
    void initTestCase()
    {
        // Runs once, before any Harness exists. The compile's expected environment starts with
        // this -Xss4m and adds the language options after it, so changing the value here means
        // changing startsTheCommand() too.
        qputenv("JAVA_TOOL_OPTIONS", "-Xss4m");
        qputenv("LC_ALL", "C.UTF-8");
    }

    void init()
    {
        // QTest calls init() and cleanup() around every data row, not just every function. A run
        // moves the process into the document folder, so the directory is noted here for cleanup()
        // to return to.
        m_before = QDir::currentPath();
        // A Hello.java or Hello.class left by an earlier row would upset the checks for a saved
        // file and for a stale class.
        QDir(folder()).removeRecursively();
    }
    // Going back before the next init() also means that the folder is not the current directory
    // when it is removed, which Windows would refuse.
    void cleanup() { QDir::setCurrent(m_before); }

    // The rows pair the two profiles with a JDK folder or the search path. An empty jdkDir gives a
    // bare program name such as javac; a set one gives the folder, bin and the name joined with
    // the profile's separator, as in C:\jdk\bin\java.
    void startsTheCommand_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("package");
        QTest::addColumn<QString>("jdkDir");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QStringList>("arguments"); // {src}, {dir}, {cp} (its class path) and {sep} stand for the document's
        QTest::addColumn<QString>("echo");
        QTest::addColumn<QString>("caption");

        // With a package the compile adds -d ./, so that javac puts the class in demo/app below
        // its working directory, the document folder. The next row has no package and no -d.
        QTest::newRow("compile, linux, package, JDK folder")
            << "linux" << "MenuItemCompileOnly" << true << "/opt/my jdk" << int(ProcessMode::PipedNoConsole) << "/opt/my jdk/bin/javac"
            << QStringList{"-d", "./", "-encoding", "utf8", "{src}"}
            << "/opt/my jdk/bin/javac -d ./ -encoding utf8 {src}" << "{src}";
        QTest::newRow("compile, win, no package, search path")
            << "win" << "MenuItemCompileOnly" << false << "" << int(ProcessMode::PipedNoConsole) << "javac"
            << QStringList{"-encoding", "utf8", "{src}"} << "javac -encoding utf8 {src}" << "{src}";
        // The caption changes to the class name only for a class in a package; the row after this
        // one has none and keeps "before".
        QTest::newRow("run, linux, package, search path")
            << "linux" << "MenuItemRunClass" << true << "" << int(ProcessMode::OwnConsole) << "java"
            << QStringList{"-cp", "{cp}", "demo.app.Hello"} << "java -cp {cp} demo.app.Hello" << "demo.app.Hello";
        QTest::newRow("run, win, no package, JDK folder")
            << "win" << "PopupRun" << false << "C:\\jdk" << int(ProcessMode::OwnConsole) << "C:\\jdk\\bin\\java"
            << QStringList{"-cp", "{cp}", "Hello"} << "C:\\jdk\\bin\\java -cp {cp} Hello" << "before";
        // The Windows profile starts windowed programs with javaw, which has no console of its
        // own. The Linux row below expects plain java for the same command.
        QTest::newRow("windowed, win, package, JDK folder")
            << "win" << "MenuItemRunWindowed" << true << "C:\\jdk" << int(ProcessMode::PipedShownConsole) << "C:\\jdk\\bin\\javaw"
            << QStringList{"-cp", "{cp}", "demo.app.Hello"} << "C:\\jdk\\bin\\javaw -cp {cp} demo.app.Hello"
            << "demo.app.Hello";
        QTest::newRow("windowed, win, no package, search path")
            << "win" << "PopupRunWindowed" << false << "" << int(ProcessMode::PipedShownConsole) << "javaw"
            << QStringList{"-cp", "{cp}", "Hello"} << "javaw -cp {cp} Hello" << "before";
        QTest::newRow("windowed, linux: the console launcher")
            << "linux" << "MenuItemRunWindowed" << false << "/opt/my jdk" << int(ProcessMode::PipedShownConsole) << "/opt/my jdk/bin/java"
            << QStringList{"-cp", "{cp}", "Hello"} << "/opt/my jdk/bin/java -cp {cp} Hello" << "before";
        // The jar is named after the source file, Hello.java giving Hello.jar, and the package
        // plays no part. The echo has two blanks before -jar although the argument list has no
        // empty entry, so the two are compared separately.
        QTest::newRow("jar, win, JDK folder")
            << "win" << "MenuItemRunJar" << true << "C:\\jdk" << int(ProcessMode::PipedNoConsole) << "C:\\jdk\\bin\\javaw"
            << QStringList{"-jar", "{dir}{sep}Hello.jar"} << "C:\\jdk\\bin\\javaw  -jar {dir}{sep}Hello.jar"
            << "Hello.jar";
        QTest::newRow("jar, linux, search path")
            << "linux" << "PopupRunJar" << false << "" << int(ProcessMode::PipedNoConsole) << "java"
            << QStringList{"-jar", "{dir}{sep}Hello.jar"} << "java  -jar {dir}{sep}Hello.jar" << "Hello.jar";
    }
    void startsTheCommand()
    {
        QFETCH(QString, os);
        QFETCH(QString, action);
        QFETCH(bool, package);
        QFETCH(QString, jdkDir);
        QFETCH(int, mode);
        QFETCH(QString, executable);
        QFETCH(QStringList, arguments);
        QFETCH(QString, echo);
        QFETCH(QString, caption);

        Harness h(os);
        prepare(h, package ? withPackage : withoutPackage, jdkDir);
        const QString sep = h.ws().profile.pathSep;
        // Takes its string by value, so the row's echo and caption keep their placeholders and can
        // be filled where they are compared.
        auto fill = [&](QString s) {
            return s.replace("{src}", source()).replace("{cp}", classPath(h.ws().profile)).replace("{dir}", folder())
                .replace("{sep}", sep);
        };
        // QFETCH made a local copy of the list, so filling it in place leaves the test table
        // alone.
        for (QString &a : arguments)
            a = fill(a);

        h.trigger(action);

        // Checked first, with the dialog's text as the message: a command that ended in an error
        // report would otherwise fail below on the number of starts and hide the cause.
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        QCOMPARE(h.processes.starts.size(), 1);
        const ProcessStart &s = h.processes.starts.first();
        QCOMPARE(int(s.mode), mode);
        QCOMPARE(s.executable, executable);
        QCOMPARE(s.arguments, arguments);
        QCOMPARE(canonical(s.workingDirectory), canonical(folder()));
        // The echo stays the pane's first line; a compile says below it how it ended.
        QCOMPARE(h.ws().outputText().section('\n', 0, 0), fill(echo));
        // javac alone is told to speak English (the test's locale is UTF-8,
        // so no tool needs one of its own); the command line stays.
        QCOMPARE(s.environment, s.awaited ? QStringList{"JAVA_TOOL_OPTIONS=-Xss4m -Duser.language=en -Duser.country=US"}
                                          : QStringList());
        // Compile rows expect the full source path here, jar rows the jar's name.
        QCOMPARE(h.ws().caption(), fill(caption));

        const bool compiles = action == "MenuItemCompileOnly";
        // The run's program runs under the console program beside kelda.
        const QString host = h.ws().programDir + (os == "win" ? "kelda-console.exe" : "kelda-console");
        // In the other modes the host has to be an empty string, not merely be ignored.
        QCOMPARE(s.consoleHost, s.mode == ProcessMode::OwnConsole ? host : QString());
        QCOMPARE(s.awaited, compiles); // only javac's output is read, only javac can be stopped
        // Starts are numbered from 1 in this list, so {1} means the first process started was
        // waited for.
        QCOMPARE(h.processes.waited, compiles ? QList<int>{1} : QList<int>{});
        // Only the compile saves the document.
        QCOMPARE(readBytes(source()),
                 compiles ? joinLines(h.editor().lines(), h.ws().profile.lineBreak()) : QByteArray());
    }

    void compileAndRunStartsBothAndWaitsForJavacOnly_data()
    {
        QTest::addColumn<bool>("package");
        QTest::addColumn<QString>("caption");
        QTest::newRow("package") << true << "demo.app.Hello";
        QTest::newRow("no package: the compile's caption stays") << false << "{src}";
    }
    void compileAndRunStartsBothAndWaitsForJavacOnly()
    {
        QFETCH(bool, package);
        QFETCH(QString, caption);
        Harness h;
        prepare(h, package ? withPackage : withoutPackage, "");
        h.trigger("MenuItemCompileRun");
        QCOMPARE(h.processes.starts.size(), 2);
        QCOMPARE(h.processes.starts[0].executable, QString("javac"));
        QCOMPARE(h.processes.starts[1].executable, QString("java"));
        // Two processes started but only number 1, javac, was waited for; the launched program
        // runs on by itself.
        QCOMPARE(h.processes.waited, QList<int>{1});
        // The whole pane is compared, not just its first line: the run's echo has replaced that of
        // the compile.
        QCOMPARE(h.ws().outputText(),
                 "java -cp " + classPath(h.ws().profile) + (package ? " demo.app.Hello" : " Hello"));
        QCOMPARE(h.ws().caption(), caption.replace("{src}", source()));
    }

    // A run of a class compiled before the source was last saved still
    // starts, and the pane says below the echo that the old version runs.
    // Compile-and-run compiles first: its class is the source's.
    void staleClassIsSaid_data()
    {
        QTest::addColumn<QString>("action"); // SpeedButton16: the toolbar button, clicked
        QTest::addColumn<bool>("package");
        // Positive values make the class older: 60 puts it a minute before the source, -60 a
        // minute after it.
        QTest::addColumn<int>("classAge");   // seconds the class is older than the source; 0: no class
        QTest::addColumn<bool>("said");
        QTest::newRow("F9, the class older") << "MenuItemRunClass" << false << 60 << true;
        QTest::newRow("context entry, package: the class in its folder") << "PopupRun" << true << 60 << true;
        QTest::newRow("toolbar button") << "SpeedButton16" << false << 60 << true;
        QTest::newRow("windowed run") << "MenuItemRunWindowed" << true << 60 << true;
        QTest::newRow("F9, the class newer") << "MenuItemRunClass" << true << -60 << false;
        QTest::newRow("F9, no class: the launcher says so") << "MenuItemRunClass" << false << 0 << false;
        // The recorded javac writes no class, so the old file is still there when the run starts.
        // The note must stay away all the same, because a compile has just succeeded.
        QTest::newRow("Ctrl+F7, the class left older by javac") << "MenuItemCompileRun" << false << 60 << false;
    }
    void staleClassIsSaid()
    {
        QFETCH(QString, action);
        QFETCH(bool, package);
        QFETCH(int, classAge);
        QFETCH(bool, said);
        Harness h;
        const Lines lines = package ? withPackage : withoutPackage;
        prepare(h, lines, "");
        // An hour back keeps every time used here in the past: the class lands 3660 seconds ago
        // for a classAge of 60 and 3540 seconds ago for -60.
        const QDateTime saved = QDateTime::currentDateTimeUtc().addSecs(-3600);
        // The time is set after the bytes, since writing them would stamp the file with the
        // present. QFile needs the file open to change its time, hence the second opening.
        const auto writeWithTime = [](const QString &path, const QByteArray &bytes, const QDateTime &time) {
            writeBytes(path, bytes);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        };
        // The file gets the same lines the editor holds, so disk and document agree before the
        // command.
        writeWithTime(source(), joinLines(lines, "\n"), saved);
        const QString classFile = folder() + (package ? "/demo/app/Hello.class" : "/Hello.class");
        if (classAge != 0)
            writeWithTime(classFile, "\xCA\xFE\xBA\xBE", saved.addSecs(-classAge));

        // The toolbar button is clicked as a widget, so its own connection to the command is
        // tested as well.
        if (action == "SpeedButton16")
            h.window().findChild<QToolButton *>(action)->click();
        else
            h.trigger(action);

        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        // The last start is the run in all rows; compile-and-run has javac before it.
        const ProcessStart &run = h.processes.starts.last();
        QCOMPARE(run.executable, QString("java"));
        QStringList expected{*run.echo};
        if (said)
            expected << runTexts::staleClass;
        // Comparing every line of the pane also catches a note that appears where none is
        // expected.
        QCOMPARE(h.ws().outputText().split('\n'), expected);
    }

    // After a good compile, a save that writes the same bytes again makes the
    // source newer than its class but not changed: F9 says nothing. A save
    // of a changed text does.
    void staleClassGoesByWhatWasCompiled()
    {
        Harness h;
        prepare(h, withoutPackage, "");
        const QString classFile = folder() + "/Hello.class";
        // Sets a file's modification time to the given number of seconds before now.
        const auto age = [](const QString &path, int seconds) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds),
                                     QFileDevice::FileModificationTime));
        };
        h.trigger("MenuItemCompileOnly"); // javac (the double) succeeds
        writeBytes(classFile, "\xCA\xFE\xBA\xBE");
        // Ten minutes is far more than any file system's time resolution, so the save below surely
        // leaves the source newer than the class.
        age(classFile, 600);
        h.trigger("MenuItemSave");
        h.trigger("MenuItemRunClass");
        // By time alone the class is stale here, yet the pane holds the echo only, as the saved
        // text equals the compiled one.
        QCOMPARE(h.ws().outputText(), *h.processes.starts.last().echo);

        // One added line makes the saved text differ from what was compiled. The class file is not
        // touched, so the content alone brings the note.
        h.editor().setLines({"public class Hello {", "    int x;", "}"});
        h.trigger("MenuItemSave");
        h.trigger("MenuItemRunClass");
        QCOMPARE(h.ws().outputText().split('\n'), QStringList({*h.processes.starts.last().echo, runTexts::staleClass}));
    }

    // How javac ended decides what follows: a failure is reported with its
    // messages and compile-and-run starts nothing; leaving the wait asks first.
    void compileOutcome_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output"); // {src} stands for the source
        QTest::addColumn<QList<bool>>("leaveAnswers"); // empty: nobody asks to leave
        QTest::addColumn<QString>("heading");   // empty: no report
        QTest::addColumn<int>("starts");
        QTest::addColumn<int>("caretLine");     // counted from 0

        const QByteArray diagnostics = "{src}:2: error: ';' expected\n  int x\n       ^\n1 error\n";
        QTest::newRow("F7, javac fails: report, caret on the error")
            << "MenuItemCompileOnly" << 1 << diagnostics << QList<bool>{} << "exited" << 1 << 1;
        QTest::newRow("Ctrl+F7, javac fails: no run")
            << "MenuItemCompileRun" << 1 << diagnostics << QList<bool>{} << "exited" << 1 << 1;
        QTest::newRow("Ctrl+F7, javac succeeds: run, no report")
            << "MenuItemCompileRun" << 0 << QByteArray("Note: x\n") << QList<bool>{} << "" << 2 << 3;
        QTest::newRow("F7, first error in another file: caret stays")
            << "MenuItemCompileOnly" << 1 << QByteArray("./Other.java:1: error: x\n") << QList<bool>{} << "exited"
            << 1 << 3;
        // The scripted exit code is 0, yet the pupil's yes decides: the compile counts as stopped,
        // is reported as such and no run follows.
        QTest::newRow("Ctrl+F7, leave, yes: stopped, no run")
            << "MenuItemCompileRun" << 0 << QByteArray() << QList<bool>{true} << "stopped" << 1 << 3;
        QTest::newRow("Ctrl+F7, leave, no: the wait goes on, run")
            << "MenuItemCompileRun" << 0 << QByteArray() << QList<bool>{false} << "" << 2 << 3;
    }
    void compileOutcome()
    {
        QFETCH(QString, action);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QList<bool>, leaveAnswers);
        QFETCH(QString, heading);
        QFETCH(int, starts);
        QFETCH(int, caretLine);

        Harness h;
        prepare(h, withPackage, "");
        // Row 3, column 1 is the end of the closing brace, away from the reported error, so a
        // caret that moved can be told from one that stayed.
        h.editor().setCursorPosition(3, 1);
        ChildEnd end;
        end.exitCode = exitCode;
        // QByteArray::replace changes output itself, and the comparison with the report's detail
        // further down relies on the path being filled in there.
        end.output = output.replace("{src}", source().toUtf8());
        // One scripted end is enough even where two processes start, because only javac is waited
        // for.
        h.processes.ends << end;
        h.processes.leaveDuringWait = !leaveAnswers.isEmpty();
        h.dialogs.answers = leaveAnswers;

        h.trigger(action);

        // Builds as many copies of the question as there are answers: none for an empty list, one
        // for a single yes or no.
        QCOMPARE(h.dialogs.questions, QStringList(leaveAnswers.size(), compileTexts::stopQuestion));
        QCOMPARE(h.processes.starts.size(), starts);
        QCOMPARE(h.processes.waited, QList<int>{1});
        // A lone start leaves javac's echo on top; after a second one the run's echo stands there.
        QCOMPARE(h.ws().outputText().section('\n', 0, 0), starts == 1 ? "javac -d ./ -encoding utf8 " + source()
                                                                       : "java -cp " + classPath(h.ws().profile) + " demo.app.Hello");
        if (heading.isEmpty()) {
            QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        } else {
            QCOMPARE(h.dialogs.errors, QStringList{heading == "exited" ? compileTexts::exitedHeading(source(), 1)
                                                                     : compileTexts::stoppedHeading(source())});
            // javac's lines as it wrote them, an explanation beneath each
            // message the report knows.
            QCOMPARE(h.dialogs.errorDetails.size(), 1);
            QStringList javacLines = h.dialogs.errorDetails.first().split('\n');
            // An explanation made from an empty text is just the lead that such lines share, so
            // lines starting with it are the report's additions. What remains must be javac's
            // output in its own order, without the final line break.
            javacLines.removeIf([](const QString &l) { return l.startsWith(compileTexts::explanationLine({})); });
            QCOMPARE(javacLines.join('\n'), QString::fromUtf8(output).trimmed());
        }
        int line = -1, column = -1;
        h.editor().getCursorPosition(&line, &column);
        QCOMPARE(line, caretLine);
        // A caret left alone keeps column 1. One moved to the error goes to column 0 of row 1,
        // which is an empty line in withPackage.
        QCOMPARE(column, caretLine == 3 ? 1 : 0);
        QCOMPARE(h.editor().lines(), withPackage);
    }

    // The report's detail is open at once, in a fixed-pitch box: the first
    // error and its source line are read without a scroll, and all of it can
    // be selected and copied.
    void reportShowsTheDiagnosticsAtOnce()
    {
        QString detail = "/home/pupil/my work/Hello.java:3: error: ';' expected\n        int x = 1\n"
                         "                 ^\n";
        for (int i = 0; i < 200; ++i)
            detail += QString("/home/pupil/my work/Hello.java:%1: error: cannot find symbol\n").arg(i + 4);
        detail += "201 errors";

        // The findings are kept and checked after the dialog has gone. A failing QVERIFY inside
        // the callback would return before dialog->close() and leave showError() waiting. The
        // false and empty defaults make a missing widget fail the test.
        QString heading, shown, copied;
        bool fixedPitch = false, readOnly = false, keyboardSelects = false, firstLinesVisible = false;
        // Has to be set up before showError(), which does not return until the dialog is closed.
        whenModalShown([&](QWidget *dialog) {
            if (auto *label = dialog->findChild<QLabel *>("ErrorText"))
                heading = label->text();
            if (auto *box = dialog->findChild<QTextEdit *>("ErrorDetail")) {
                shown = box->toPlainText();
                // What the box asks for, not what this machine's fonts resolve to.
                const QFont font = box->font();
                fixedPitch = font.family() == QFontDatabase::systemFont(QFontDatabase::FixedFont).family()
                             && font.fixedPitch() && font.styleHint() == QFont::TypeWriter;
                readOnly = box->isReadOnly();
                keyboardSelects = box->textInteractionFlags() & Qt::TextSelectableByKeyboard;
                firstLinesVisible = box->verticalScrollBar()->value() == 0;
                // The first three lines are the message, the source line and the caret mark.
                // Testing the cursor's rectangle at the end of each shows that the line is cut off
                // neither below nor at the right edge.
                for (int block = 0; block < 3; ++block) {
                    QTextCursor end(box->document()->findBlockByNumber(block));
                    end.movePosition(QTextCursor::EndOfBlock);
                    firstLinesVisible = firstLinesVisible && box->viewport()->rect().contains(box->cursorRect(end));
                }
                box->selectAll();
                box->copy();
                copied = QGuiApplication::clipboard()->text();
            }
            dialog->close();
        });
        // Uses the real dialogs instead of the recording ones, as the widgets themselves are under
        // test.
        SystemDialogs().showError(nullptr, compileTexts::exitedHeading("/home/pupil/my work/Hello.java", 1), detail);

        QCOMPARE(heading, compileTexts::exitedHeading("/home/pupil/my work/Hello.java", 1));
        QCOMPARE(shown, detail);
        QVERIFY(fixedPitch);
        QVERIFY(readOnly);
        QVERIFY(keyboardSelects);
        QVERIFY(firstLinesVisible);
        QCOMPARE(copied, detail);
    }

    void emptyEditorDoesNothing_data()
    {
        QTest::addColumn<QString>("action");
        for (const char *a : {"MenuItemCompileOnly", "MenuItemCompileRun", "MenuItemRunClass", "MenuItemRunWindowed",
                              "MenuItemRunJar"})
            QTest::newRow(a) << QString(a);
    }
    void emptyEditorDoesNothing()
    {
        QFETCH(QString, action);
        Harness h;
        prepare(h, {}, "");
        h.editor().clearLines();
        h.trigger(action);
        QVERIFY(h.processes.starts.isEmpty());
        QVERIFY(h.dialogs.errors.isEmpty());
        QVERIFY(!QFile::exists(source()));
        QCOMPARE(h.ws().caption(), QString("before"));
        QCOMPARE(h.ws().outputText(), QString("earlier text"));
        // Even the current directory stays: the command gives up before it moves to the document
        // folder.
        QCOMPARE(canonical(QDir::currentPath()), canonical(m_before));
    }

    // A text never saved is saved first, with the save dialog as Ctrl+S shows
    // it (the class found proposed); the compile goes on with the file the
    // pupil chose, and a cancelled dialog ends the command with no report
    // and nothing started.
    void neverSavedTextAsksWhereToSave_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("starts");
        QTest::newRow("F7, saved") << "MenuItemCompileOnly" << true << 1;
        QTest::newRow("Ctrl+F7, saved: compiled and run") << "MenuItemCompileRun" << true << 2;
        QTest::newRow("F7, cancelled") << "MenuItemCompileOnly" << false << 0;
        QTest::newRow("Ctrl+F7, cancelled") << "MenuItemCompileRun" << false << 0;
    }
    void neverSavedTextAsksWhereToSave()
    {
        QFETCH(QString, action);
        QFETCH(bool, confirm);
        QFETCH(int, starts);
        // The profile is fixed because the saved bytes are compared with "\n" line ends below.
        Harness h("linux");
        prepare(h, withoutPackage, "");
        // prepare() names a file, so the name is cleared afterwards to make the text one that was
        // never saved.
        h.ws().currentFile.clear();
        QDir().mkpath(folder());
        // The answer is lined up before the command, which opens the dialog while it is being
        // triggered.
        if (confirm)
            h.dialogs.confirmWith(source());
        else
            h.dialogs.cancelNext();

        h.trigger(action);

        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        // Exactly one dialog, also for compile-and-run: the run uses the file that the compile's
        // save has named.
        QCOMPARE(h.dialogs.shownFileDialogs.size(), 1);
        QCOMPARE(h.dialogs.shownFileDialogs.first().fileName, QString("Hello.java"));
        QCOMPARE(h.processes.starts.size(), starts);
        QCOMPARE(h.ws().currentFile, confirm ? source() : QString());
        QCOMPARE(QFileInfo::exists(source()), confirm);
        if (confirm) {
            QCOMPARE(readBytes(source()), QByteArray("public class Hello {\n}\n"));
            QCOMPARE(h.processes.starts.first().arguments.last(), source());
        }
        QCOMPARE(h.editor().lines(), withoutPackage);
    }

    // A failure ends the command with one report; nothing after it happens
    // and the editor keeps its text.
    void failuresEndInOneReport_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("currentFile"); // {gone}: a document whose folder was deleted
        QTest::addColumn<bool>("failStarts");
        QTest::addColumn<QString>("message");
        // A compile fails when it saves the document, a run when it changes to the folder, so the
        // same missing folder gives two different messages.
        QTest::newRow("compile, folder deleted")
            << "MenuItemCompileOnly" << "{gone}" << false << "Не удалось записать файл {gone}";
        QTest::newRow("compile-and-run, folder deleted")
            << "MenuItemCompileRun" << "{gone}" << false << "Не удалось записать файл {gone}";
        QTest::newRow("run, folder deleted")
            << "MenuItemRunClass" << "{gone}" << false << "Не удалось перейти в папку {gonedir}";
        QTest::newRow("windowed, folder deleted")
            << "MenuItemRunWindowed" << "{gone}" << false << "Не удалось перейти в папку {gonedir}";
        QTest::newRow("jar, folder deleted")
            << "MenuItemRunJar" << "{gone}" << false << "Не удалось перейти в папку {gonedir}";
        // Only the start of the message is compared, so whatever follows the program's name may
        // vary.
        QTest::newRow("compile, javac does not start")
            << "MenuItemCompileOnly" << "{src}" << true << "Failed to execute javac ";
        QTest::newRow("compile-and-run, javac does not start: no run")
            << "MenuItemCompileRun" << "{src}" << true << "Failed to execute javac ";
    }
    void failuresEndInOneReport()
    {
        QFETCH(QString, action);
        QFETCH(QString, currentFile);
        QFETCH(bool, failStarts);
        QFETCH(QString, message);

        Harness h;
        prepare(h, withoutPackage, "");
        // This folder is never created, which to the command looks the same as one deleted after
        // the document was opened.
        const QString goneDir = m_tmp.path() + "/gone";
        const QString gone = goneDir + "/Hello.java";
        auto fill = [&](QString s) {
            return s.replace("{gonedir}", goneDir).replace("{gone}", gone).replace("{src}", source());
        };
        h.ws().currentFile = fill(currentFile);
        h.processes.failStarts = failStarts;

        h.trigger(action);

        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY2(h.dialogs.errors.first().startsWith(fill(message)), qPrintable(h.dialogs.errors.first()));
        // A start that failed is not recorded either, so the list is empty in the rows with
        // failStarts too.
        QVERIFY(h.processes.starts.isEmpty());
        QVERIFY(h.processes.waited.isEmpty());
        QCOMPARE(h.editor().lines(), withoutPackage);
        // The command must not bring the folder back in order to save into it.
        QVERIFY(!QFileInfo::exists(goneDir));
        // Caption and pane are held to their old values only where the command failed before
        // trying to start javac.
        if (!failStarts) {
            QCOMPARE(h.ws().caption(), QString("before"));
            QCOMPARE(h.ws().outputText(), QString("earlier text"));
        }
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(CompileRunTest)
#include "test_compile_run.moc"
