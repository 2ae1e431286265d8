// Compile and run with the real JDK: the class files javac writes, and the
// program really running in the document folder.
#include "process/process_runner.h"
#include "compile_run/rules/compile_report.h"
#include "compile_run/error_marks.h"
#include "toolchain/rules/jdk_hints.h"
#include "editor/editor.h"

#include "doubles.h"
#include "needed_tools.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace kelda;
using namespace kelda::test;
using Lines = QList<QByteArray>;

namespace {

// A program without a console of its own here: it leaves a file in the
// current directory to show that it ran.
Lines helloSource(bool package, const QByteArray &mark = "ran")
{
    Lines lines;
    if (package)
        lines << "package demo.app;" << "";
    // The mark goes into a Java string literal unescaped, so it must hold no quote or backslash.
    // The path ran.txt is relative: the file lands in the document folder only if the program was
    // started there.
    lines << "public class Hello {"
          << "    public static void main(String[] args) throws Exception {"
          << "        java.nio.file.Files.writeString(java.nio.file.Path.of(\"ran.txt\"), \"" + mark + "\");"
          << "    }"
          << "}";
    return lines;
}

} // namespace

// Each test puts source text into a Harness that starts real processes, triggers menu actions, and
// then checks three traces: the dialogs recorded by the harness, the text of the output pane, and
// the files left on disk. Hello.class shows that javac succeeded, and ran.txt, written by the
// compiled program itself, shows that it ran and in which folder. A compile is over when trigger()
// returns, but a run is not, so waitForLast() has to come before ran.txt is read. The tests share
// one temporary directory, and init() empties its work folder between them.
class CompileRunEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;

    // The space in the name is deliberate input: a command line that split its paths at spaces
    // would fail in the tests that use this folder.
    QString folder() const { return m_tmp.path() + "/my work"; }
    QString source() const { return folder() + "/Hello.java"; }
    QString marker() const { return folder() + "/ran.txt"; }
    // The source stays directly in folder() in both cases. With a package, the class is expected
    // in subfolders named after it, because java -cp folder() demo.app.Hello looks for
    // demo/app/Hello.class.
    QString classFile(bool package) const
    {
        return folder() + (package ? "/demo/app/Hello.class" : "/Hello.class");
    }

    // Sets only the path and the editor's text and writes nothing to disk. The compile has to save
    // the text first, which jdkFolderWithoutJavac() checks.
    void open(Harness &h, const Lines &lines)
    {
        h.ws().currentFile = source();
        h.editor().setLines(lines);
    }

    static QString javacOnPath() { return QStandardPaths::findExecutable("javac"); }

private slots:
    void initTestCase()
    {
        KELDA_NEEDS_TOOL(!javacOnPath().isEmpty(), "no javac on the search path");
    }
    void init()
    {
        // Qt Test calls init() before every data row too, so no row can pass on a class or a
        // ran.txt left by the one before.
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
    }

    void compileThenRun_data()
    {
        QTest::addColumn<bool>("package");
        QTest::addColumn<QString>("run");
        QTest::newRow("no package, run") << false << "MenuItemRunClass";
        QTest::newRow("package, run") << true << "MenuItemRunClass";
        QTest::newRow("package, windowed run") << true << "MenuItemRunWindowed";
    }
    void compileThenRun()
    {
        QFETCH(bool, package);
        QFETCH(QString, run);
        Harness h("linux", {}, {}, Harness::Processes::Real);
        open(h, helloSource(package));

        h.trigger("MenuItemCompileOnly"); // returns once javac has ended
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        QVERIFY(QFileInfo::exists(classFile(package)));
        // The other location must stay empty, so a class written to both places, or to the wrong
        // one, fails here.
        QVERIFY(!QFileInfo::exists(classFile(!package)));
        QVERIFY(!QFileInfo::exists(marker()));

        h.trigger(run);
        // The trigger does not wait for the started program, so reading the marker without this
        // could come too early.
        h.realProcesses.waitForLast();
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        QCOMPARE(readBytes(marker()), QByteArray("ran"));
    }

    void compileAndRun_data()
    {
        QTest::addColumn<bool>("package");
        QTest::newRow("no package") << false;
        QTest::newRow("package") << true;
    }
    void compileAndRun()
    {
        QFETCH(bool, package);
        Harness h("linux", {}, {}, Harness::Processes::Real);
        open(h, helloSource(package));
        h.trigger("MenuItemCompileRun");
        h.realProcesses.waitForLast();
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        QVERIFY(QFileInfo::exists(classFile(package)));
        QCOMPARE(readBytes(marker()), QByteArray("ran"));
    }

    // A failed compile is reported with javac's own diagnostic and writes no
    // class; compile-and-run then starts nothing, not even the class an
    // earlier compile left.
    void failedCompileIsReportedAndNothingRuns()
    {
        Harness h("linux", {}, {}, Harness::Processes::Real);
        // The mark "new" never reaches ran.txt, since the next lines replace the statement that
        // holds it with one lacking its semicolon.
        Lines broken = helloSource(false, "new");
        broken[2] = "        int x = 1";
        // javac's message, the explanation beneath it, then its source line.
        const QString diagnostic = source() + ":3: error: ';' expected\n    Пояснение: ";
        // A failed check inside the lambda returns from the lambda only: the test is recorded as
        // failed, but the lines after the call still run.
        auto expectReport = [&]() {
            QCOMPARE(h.dialogs.errors, QStringList{compileTexts::exitedHeading(source(), 1)});
            QVERIFY2(h.dialogs.errorDetails.value(0).startsWith(diagnostic), qPrintable(h.dialogs.errorDetails.value(0)));
            QVERIFY(h.dialogs.errorDetails.value(0).contains("\n        int x = 1\n"));
            // Only the first pane line is compared, because the lines below the echo describe the
            // failure.
            QCOMPARE(h.ws().outputText().section('\n', 0, 0), "javac -encoding utf8 " + source());
            QCOMPARE(h.editor().lines(), broken);
            int line = -1, column = -1;
            h.editor().getCursorPosition(&line, &column);
            QCOMPARE(line, 2);
            QCOMPARE(column, 17); // where javac's caret points: after the "1"
        };

        open(h, broken);
        h.trigger("MenuItemCompileOnly");
        expectReport();
        QVERIFY(!QFileInfo::exists(classFile(false)));

        // The recorded dialogs accumulate over the harness's life, and expectReport() compares the
        // whole list with a single heading, so the first report has to go.
        h.dialogs.errors.clear();
        h.dialogs.errorDetails.clear();
        open(h, helloSource(false, "old"));
        h.trigger("MenuItemCompileRun");
        h.realProcesses.waitForLast();
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        QCOMPARE(readBytes(marker()), QByteArray("old"));
        // With the marker gone, finding it again at the end could only mean that the old class was
        // run.
        QVERIFY(QFile::remove(marker()));
        // Kept to show that the failed compile neither replaces nor deletes the class of the
        // earlier one.
        const QByteArray oldClass = readBytes(classFile(false));

        open(h, broken);
        h.trigger("MenuItemCompileRun");
        h.realProcesses.waitForLast();
        expectReport();
        QCOMPARE(readBytes(classFile(false)), oldClass);
        QVERIFY(!QFileInfo::exists(marker()));
    }

    // jdk.ini naming the JDK's folder: the tools come from its bin folder.
    // With no UTF-8 locale at all (the POSIX locale, as with LANG unset),
    // javac and java still open a lesson in a Cyrillic folder: they are given
    // one that reads UTF-8, the command lines unchanged.
    void cyrillicLessonWithoutAUtf8Locale()
    {
        const QByteArray before = qgetenv("LC_ALL");
        // qgetenv() gives an empty array both for an unset variable and for an empty one, so
        // whether it was set is remembered separately.
        const bool hadOne = qEnvironmentVariableIsSet("LC_ALL");
        qputenv("LC_ALL", "C");
        // A failing QVERIFY or QCOMPARE returns from the test at once. The guard restores the
        // variable on that path too, otherwise the later tests in this process would run under the
        // C locale.
        const auto restore = qScopeGuard([&] {
            if (hadOne)
                qputenv("LC_ALL", before);
            else
                qunsetenv("LC_ALL");
        });
        const QString lesson = m_tmp.path() + "/Мои программы";
        QVERIFY(QDir().mkpath(lesson));
        Harness h("linux", {}, {}, Harness::Processes::Real);
        h.ws().currentFile = lesson + "/Hello.java";
        h.editor().setLines(helloSource(false));
        h.trigger("MenuItemCompileRun");
        h.realProcesses.waitForLast();
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        QVERIFY(QFileInfo::exists(lesson + "/Hello.class"));
        QCOMPARE(readBytes(lesson + "/ran.txt"), QByteArray("ran"));
        // The whole pane is compared, so an option added to java to cope with the locale would
        // show up here.
        QCOMPARE(h.ws().outputText(), "java -cp " + lesson + " Hello");
    }

    void chosenJdkFolder()
    {
        // The javac on the search path is often a symbolic link, such as one in /usr/bin.
        // Resolving it leads to the real JDK folder.
        const QString javac = QFileInfo(javacOnPath()).canonicalFilePath(); // <jdk>/bin/javac
        // Drops the four characters of "/bin": /opt/jdk/bin becomes /opt/jdk.
        const QString jdk = QFileInfo(javac).dir().absolutePath().chopped(4);
        QVERIFY(QFileInfo::exists(jdk + "/bin/java"));
        Harness h("linux", {}, [&](const QString &dir) { writeBytes(dir + "jdk.ini", jdk.toUtf8() + "\n"); },
                  Harness::Processes::Real);
        // The file ends in a newline but the folder must not, so this also checks that the line
        // end is stripped on reading.
        QCOMPARE(h.ws().jdkDir, jdk);
        open(h, helloSource(true));
        h.trigger("MenuItemCompileRun");
        h.realProcesses.waitForLast();
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        QCOMPARE(h.ws().outputText(), jdk + "/bin/java -cp " + folder() + " demo.app.Hello");
        QCOMPARE(readBytes(marker()), QByteArray("ran"));
    }

    void jdkFolderWithoutJavac()
    {
        QTemporaryDir empty;
        // This folder is never created, and the space in its name shows how the path is displayed:
        // quoted in the error text, but plain in the pane.
        const QString jdk = empty.path() + "/no jdk";
        Harness h("linux", {}, {}, Harness::Processes::Real);
        h.ws().jdkDir = jdk;
        open(h, helloSource(false));
        h.trigger("MenuItemCompileRun");
        // One report naming the program that failed; the run is not started.
        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY2(h.dialogs.errors[0].startsWith("Failed to execute \"" + jdk + "/bin/javac\" -encoding utf8 \""
                                                + source() + "\" : 2"),
                 qPrintable(h.dialogs.errors[0]));
        // Then what to do about it, in Russian.
        QCOMPARE(h.dialogs.errors[0].section('\n', 1, 1), missingJdkHint(jdk, "javac", h.ws().profile));
        QCOMPARE(h.ws().outputText(), jdk + "/bin/javac -encoding utf8 " + source());
        QCOMPARE(readBytes(source()), QByteArray(helloSource(false).join('\n') + '\n')); // saved all the same

        // A run without java on the search path: the same, before any
        // terminal opens.
        h.ws().jdkDir.clear();
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(empty.path()));
        h.trigger("MenuItemRunClass");
        // Restored before any check, since a failing one would return and leave the rest of the
        // process without its search path.
        qputenv("PATH", path);
        // The first report is still in the list, so the second failure makes two.
        QCOMPARE(h.dialogs.errors.size(), 2);
        QVERIFY2(h.dialogs.errors[1].startsWith("Failed to execute java -cp "), qPrintable(h.dialogs.errors[1]));
        QCOMPARE(h.dialogs.errors[1].section('\n', 1, 1), missingJdkHint("", "java", h.ws().profile));
    }

    // The pane after a good, a warning-only and a two-error compile: the echo
    // first, byte for byte, then how it ended and each of javac's findings;
    // a double-click on a finding puts the caret on its place.
    void paneSaysHowTheCompileEnded_data()
    {
        QTest::addColumn<Lines>("text");
        QTest::addColumn<QStringList>("said");       // the lines below the echo, each starting so
        QTest::addColumn<int>("clicked");            // the pane line double-clicked; -1: none
        QTest::addColumn<QList<int>>("caret");       // line, column after it
        QTest::addColumn<int>("reports");
        QTest::addColumn<QList<int>>("marked");
        const Lines good{"public class Hello {", "    public static void main(String[] a) {", "    }", "}"};
        Lines warned = good;
        // Replaces the line that closed main, hence the brace at its end. The caret column 20 is 8
        // spaces plus the 12 characters of "Integer i = ", the place of "new".
        warned[2] = "        Integer i = new Integer(5); }";
        Lines broken = good;
        broken.insert(2, "        int count = 0; cuont++;");
        broken.insert(3, "        String s = \"a\"; int n = s.length;");
        QTest::newRow("good") << good << QStringList{"Готово: ошибок нет, создан Hello.class"} << -1
                              << QList<int>{0, 0} << 0 << QList<int>{};
        QTest::newRow("warnings only: no window, the warning marked and leading to its place")
            << warned
            << QStringList{"Готово: ошибок нет, создан Hello.class, но есть 1 предупреждение:",
                           "Строка 3, предупреждение: «Integer(int)» устарело"}
            << 2 << QList<int>{2, 20} << 0 << QList<int>{2};
        QTest::newRow("two errors: each said in javac's order")
            << broken
            << QStringList{"Компиляция не удалась: 2 ошибки, файл .class не создан.",
                           "Строка 3, ошибка: Проверьте написание: может быть, вы имели в виду «count»? Java не знает "
                           "переменную «cuont».",
                           "Строка 4, ошибка: «length» у String — это метод"}
            << 3 << QList<int>{3, 33} << 1 << QList<int>{2, 3}; // javac points at the dot
    }
    void paneSaysHowTheCompileEnded()
    {
        QFETCH(Lines, text);
        QFETCH(QStringList, said);
        QFETCH(int, clicked);
        QFETCH(QList<int>, caret);
        Harness h("linux", {}, {}, Harness::Processes::Real);
        // The double-click below needs real coordinates in the output pane, so the window has to
        // be shown and laid out first.
        h.app->show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window()));
        open(h, text);
        // A known starting place: the good row expects the caret still at 0, 0.
        h.editor().setCursorPosition(0, 0);
        h.trigger("MenuItemCompileOnly");

        QTEST(int(h.dialogs.errors.size()), "reports");
        const QStringList pane = h.ws().outputText().split('\n');
        QCOMPARE(pane.value(0), "javac -encoding utf8 " + source());
        // The exact count rules out extra lines, and also keeps the index i + 1 below within the
        // list.
        QCOMPARE(pane.size(), said.size() + 1);
        for (qsizetype i = 0; i < said.size(); ++i)
            QVERIFY2(pane[i + 1].startsWith(said[i]), qPrintable(pane[i + 1]));
        QList<int> marked;
        for (const ErrorMarks::Mark &m : h.window().errorMarks().standing())
            marked.append(m.line);
        QTEST(marked, "marked");

        if (clicked >= 0) {
            QPlainTextEdit *output = h.window().outputPane();
            const QTextCursor at(output->document()->findBlockByNumber(clicked));
            output->setTextCursor(at);
            // Scrolls the line into view, since a click outside the visible part of the viewport
            // would miss it. cursorRect() is in viewport coordinates, which is why the click is
            // sent there.
            output->ensureCursorVisible();
            QTest::mouseDClick(output->viewport(), Qt::LeftButton, {}, output->cursorRect(at).center());
        }
        int line = -1, column = -1;
        h.editor().getCursorPosition(&line, &column);
        // The extra parentheses keep the preprocessor from splitting the braced list at its comma
        // into separate macro arguments.
        QCOMPARE((QList<int>{line, column}), caret);
    }

    void jarRun()
    {
        Harness h("linux", {}, {}, Harness::Processes::Real);
        open(h, helloSource(false, "from the jar"));
        h.trigger("MenuItemCompileOnly");
        QVERIFY(QFileInfo::exists(classFile(false)));
        QProcess jar;
        jar.setWorkingDirectory(folder());
        // The jar tool is taken from the folder where javac was found, so it has to be present
        // there as well.
        jar.start(QFileInfo(javacOnPath()).dir().filePath("jar"),
                  {"--create", "--file", "Hello.jar", "--main-class", "Hello", "Hello.class"});
        QVERIFY(jar.waitForFinished(60000) && jar.exitCode() == 0);
        QFile::remove(classFile(false)); // only the jar can run it now

        h.trigger("MenuItemRunJar");
        h.realProcesses.waitForLast();
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        // The pane text is compared exactly, including the two spaces after java. The jar is found
        // by the document's own name and folder: Hello.java leads to Hello.jar beside it.
        QCOMPARE(h.ws().outputText(), "java  -jar " + folder() + "/Hello.jar");
        QCOMPARE(readBytes(marker()), QByteArray("from the jar"));
    }
};

// The harness works with real widgets, so this main has to create an application object that
// supports them.
QTEST_MAIN(CompileRunEndToEnd)
#include "test_compile_run.moc"
