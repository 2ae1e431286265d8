// How a run ended, from the console program to the editor: the file the
// console writes (its writer) read back by the editor (its reader), a damaged
// file refused, and the pane's line and the mark made of it.
#include "compile_run/rules/run_result.h"
#include "console/rules/run_result_text.h"

#include <QTest>

using namespace kelda;
namespace console = kelda::console;

// Follows the ending of a run from console to editor: runResultText turns a console::RunEnd into
// bytes, readRunResult parses them into a RunResult, and from that come the pane's sentence, the
// source place with its hover text, and the names of the folder and file. The helpers written and
// readBack carry the first half, so the reader is tested on the writer's real output instead of a
// hand-typed copy. The damage tests take one good file and alter or shorten it. Tests that depend
// on path rules pick a Profile by name, so Windows and Linux rules run on either system.
Q_DECLARE_METATYPE(kelda::RunResult)

namespace {

console::CrashReading divisionByZero()
{
    console::CrashReading crash;
    crash.kind = console::CrashReading::Kind::Exception;
    crash.exceptionClass = "java.lang.ArithmeticException";
    crash.message = "/ by zero";
    crash.summary = "деление на ноль";
    crash.explanation = "деление на ноль. Целое число нельзя делить на 0.";
    // The path is relative to the program's folder, with forward slashes; the reader refuses
    // absolute paths and ones that climb out with "..". It has to be set here because
    // crashReadsBack changes it through place->path.
    crash.place = console::SourcePlace{"Hello.java", 9};
    return crash;
}

QByteArray written(const console::RunEnd &end)
{
    return QByteArray::fromStdString(console::runResultText(end));
}

// Ends the whole test program when the reader refuses the file. QVERIFY can't be used here: it
// leaves the function with a bare return, and this one has a value to give back. The refused text
// is printed so the bad line can be seen.
RunResult readBack(const console::RunEnd &end)
{
    const std::optional<RunResult> result = readRunResult(written(end));
    if (!result)
        qFatal("the console's own file was refused:\n%s", written(end).constData());
    return *result;
}

} // namespace

// A slot whose name ends in _data fills a table, and Qt Test runs the slot of the same name once
// per row. The column names given to addColumn must match the QFETCH variables in both name and
// type.
class RunResultTest : public QObject {
    Q_OBJECT

private slots:
    // Sends a crash with every text field set through both halves. The file has 10 lines: the
    // header with the version, the ending, the code, five crash texts including the file, the line
    // number and the closing "end".
    void crashReadsBack()
    {
        console::RunEnd end;
        end.code = 1;
        end.crash = divisionByZero();
        // The value holds what a format of one line per key has to escape: a line break, a tab, a
        // backslash and a control character. The blank after \x01 also stops the compiler from
        // reading further hex digits into that escape.
        end.crash.message = "строка 1\n\tстрока 2 \\ \x01 конец";
        end.crash.place->path = "com/example/Hello.java";
        const RunResult r = readBack(end);
        QCOMPARE(r.ending, RunResult::Ending::Exited);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.exceptionClass, QString("java.lang.ArithmeticException"));
        QCOMPARE(r.message, QString("строка 1\n\tстрока 2 \\ \x01 конец"));
        QCOMPARE(r.summary, QString("деление на ноль"));
        QCOMPARE(r.explanation, QString("деление на ноль. Целое число нельзя делить на 0."));
        QCOMPARE(r.file, QString("com/example/Hello.java"));
        QCOMPARE(r.line, 9);
        QVERIFY(!r.launcherError);
        // One line per key: the message's breaks are escaped.
        QCOMPARE(written(end).count('\n'), 10);
    }

    // The ending travels as an int column, which needs no metatype declaration for the console's
    // enum.
    void endingsReadBack_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<int>("code");
        QTest::newRow("exited") << int(console::RunEnding::Exited) << 0;
        QTest::newRow("signalled") << int(console::RunEnding::Signalled) << 9;
        // A negative code, so the reader has to take a minus sign and the full range of a 32-bit
        // int.
        QTest::newRow("interrupted, Windows code") << int(console::RunEnding::Interrupted) << -1073741510;
        QTest::newRow("closed") << int(console::RunEnding::Closed) << 143;
        QTest::newRow("not started") << int(console::RunEnding::NotStarted) << 0;
    }
    void endingsReadBack()
    {
        QFETCH(int, ending);
        QFETCH(int, code);
        console::RunEnd end;
        end.ending = console::RunEnding(ending);
        end.code = code;
        // Both start fields are filled for every row, including the endings they don't belong to,
        // so the last check can show that the program's path is dropped there.
        end.program = "/jdk/bin/java";
        end.startError = "программа не найдена";
        const RunResult r = readBack(end);
        // Compares the two enums by number, so RunEnding and RunResult::Ending must keep the same
        // values for the same endings. A new ending put in the middle of one has to go to the same
        // place in the other.
        QCOMPARE(int(r.ending), ending);
        QCOMPARE(r.code, code);
        QVERIFY(r.exceptionClass.isEmpty());
        // The program's path comes back for NotStarted and is empty for the other four endings.
        QCOMPARE(r.program.isEmpty(), end.ending != console::RunEnding::NotStarted);
    }

    // A launcher failure has no exception and no place. The crash kind comes back as the
    // launcherError flag, and file stays empty although the exit code is 1, as for a crash.
    void launcherErrorReadsBack()
    {
        console::RunEnd end;
        end.code = 1;
        end.crash.kind = console::CrashReading::Kind::Launcher;
        end.crash.summary = "Java не нашла класс «Missing»";
        end.crash.explanation = "Java не нашла класс «Missing». Сначала скомпилируйте программу (F7).";
        const RunResult r = readBack(end);
        QVERIFY(r.launcherError);
        QCOMPARE(r.summary, QString("Java не нашла класс «Missing»"));
        QVERIFY(r.file.isEmpty());
    }

    // Values beyond their bounds are cut at a character's end; the whole
    // stays within the limit the reader holds to.
    void boundedFile()
    {
        console::RunEnd end;
        end.code = 1;
        end.crash = divisionByZero();
        // Escaping makes a line break longer than one byte, so 200000 of them take at least 400000
        // bytes when written in full. A bound on the length before escaping would not bound the
        // file.
        const std::string huge(200000, '\n');
        end.crash.message = huge;
        // This is 300000 bytes in UTF-8: 100000 for the x's and two for each of the 100000
        // Cyrillic letters.
        end.crash.explanation = std::string(100000, 'x') + QString(100000, u'ж').toStdString();
        // 5000 letters of two bytes each, so a cut at an odd byte count would split one.
        end.crash.summary = QString(5000, u'ж').toStdString();
        const QByteArray text = written(end);
        // Writer and reader have a limit constant each. The file must fit both, or the editor
        // would refuse what its own console wrote.
        QVERIFY(text.size() <= qsizetype(console::kRunResultLimit));
        QVERIFY(text.size() <= kRunResultBytes);
        const RunResult r = readBack(end);
        // Half a letter would decode to the replacement character. The size check after it shows
        // that the summary was shortened and not dropped.
        QVERIFY(!r.summary.contains(QChar::ReplacementCharacter));
        QVERIFY(r.summary.size() > 100);
        // The place must survive however long the texts beside it are.
        QCOMPARE(r.line, 9);
    }

    // Each row breaks one rule of the format in a file that is otherwise good. QByteArray(good)
    // makes a copy first, because replace() edits the array it is called on.
    void damagedFilesAreRefused_data()
    {
        console::RunEnd end;
        end.code = 1;
        end.crash = divisionByZero();
        const QByteArray good = written(end);
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another format") << QByteArray(good).replace("kelda-run-result", "kelda-run-other");
        QTest::newRow("another version") << QByteArray(good).replace("kelda-run-result 1", "kelda-run-result 2");
        QTest::newRow("no end") << QByteArray(good).replace("end\n", "");
        QTest::newRow("text after the end") << good + "code 3\n";
        QTest::newRow("a key twice") << QByteArray(good).replace("code 1\n", "code 1\ncode 2\n");
        QTest::newRow("an unknown ending") << QByteArray(good).replace("ending exited", "ending exploded");
        QTest::newRow("no ending") << QByteArray(good).replace("ending exited\n", "");
        QTest::newRow("a code that is no number") << QByteArray(good).replace("code 1", "code 1x");
        // Line numbers start at 1; a crash without a place has no line key at all.
        QTest::newRow("a line of 0") << QByteArray(good).replace("line 9", "line 0");
        QTest::newRow("a line without its file") << QByteArray(good).replace("file Hello.java\n", "");
        QTest::newRow("a file outside the folder") << QByteArray(good).replace("file Hello.java", "file ../Hello.java");
        QTest::newRow("an absolute file") << QByteArray(good).replace("file Hello.java", "file /etc/Hello.java");
        QTest::newRow("a Windows path") << QByteArray(good).replace("file Hello.java", "file C:\\Hello.java");
        QTest::newRow("a bad escape") << QByteArray(good).replace("message / by zero", "message \\q");
        // One hex digit after \x is too few, even at the end of the value.
        QTest::newRow("a short hex escape") << QByteArray(good).replace("message / by zero", "message \\x4");
        // The same character is accepted when escaped, as crashReadsBack shows; here it stands
        // raw.
        QTest::newRow("a raw control character") << QByteArray(good).replace("message / by zero", "message \x01");
        QTest::newRow("a line without a blank") << QByteArray(good).replace("message / by zero", "message");
        // The line is well formed, so it is the size that gets it refused.
        QTest::newRow("too big") << QByteArray(good).replace("message / by zero", "message " + QByteArray(70000, 'x'));
        // The explicit length 6 keeps the bytes after the NUL; without it the array would end at
        // "end".
        QTest::newRow("NUL bytes") << QByteArray(good).replace("ending", QByteArray("end\0ng", 6));
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!readRunResult(text));
    }

    // A file cut short anywhere is no result: only the whole one is.
    void cutFilesAreRefused()
    {
        console::RunEnd end;
        end.code = 1;
        end.crash = divisionByZero();
        const QByteArray good = written(end);
        // The last step drops just the final line break, so a file ending in "end" without its
        // break is refused too. A reader that meets a half-written file therefore gets no result
        // instead of a wrong one.
        for (qsizetype size = 0; size < good.size(); ++size)
            QVERIFY2(!readRunResult(good.left(size)), qPrintable(QString::number(size)));
        QVERIFY(readRunResult(good));
        // A key the reader doesn't know is passed over, so keys can be added without a new version
        // number. A known key given twice is still refused.
        QVERIFY(readRunResult(QByteArray(good).replace("code 1\n", "code 1\nlater-key whatever\n")));
    }

    void paneLine_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<RunResult>("result");
        QTest::addColumn<QString>("line");
        // The ending is not set, because a default RunResult already stands for a normal exit with
        // code 0.
        const auto crash = [](const QString &summary, const QString &file, int line) {
            RunResult r;
            r.code = 1;
            r.exceptionClass = QStringLiteral("java.lang.ArithmeticException");
            r.summary = summary;
            r.file = file;
            r.line = line;
            return r;
        };
        QTest::newRow("crash in the current file")
            << "linux" << crash("деление на ноль", "Hello.java", 9)
            << "Программа завершилась с ошибкой: деление на ноль (ArithmeticException), строка 9";
        QTest::newRow("crash in another file of the folder")
            << "linux" << crash("деление на ноль", "Helper.java", 4)
            << "Программа завершилась с ошибкой: деление на ноль (ArithmeticException), строка 4 файла Helper.java";
        // Under Windows rules hello.java and Hello.java are the same file, so the sentence doesn't
        // name it.
        QTest::newRow("win, the file's case differs")
            << "win" << crash("деление на ноль", "hello.java", 9)
            << "Программа завершилась с ошибкой: деление на ноль (ArithmeticException), строка 9";
        // The name equals the current file's, but it lies in the folder demo, so it is another
        // file and gets named, by its last part alone.
        QTest::newRow("package tree")
            << "win" << crash("деление на ноль", "demo/Hello.java", 2)
            << "Программа завершилась с ошибкой: деление на ноль (ArithmeticException), строка 2 файла Hello.java";
        QTest::newRow("no place") << "linux" << crash("деление на ноль", "", 0)
                                  << "Программа завершилась с ошибкой: деление на ноль (ArithmeticException)";
        QTest::newRow("no summary") << "linux" << crash("", "Hello.java", 3)
                                    << "Программа завершилась с ошибкой (ArithmeticException), строка 3";
        RunResult clean;
        QTest::newRow("clean end") << "linux" << clean << "Программа завершилась (код 0)";
        RunResult code = clean;
        code.code = 3;
        QTest::newRow("an exit code") << "linux" << code << "Программа завершилась (код 3)";
        // The code 130 is set but must not show: for an interrupted run the sentence leaves it
        // out.
        RunResult interrupted = clean;
        interrupted.ending = RunResult::Ending::Interrupted;
        interrupted.code = 130;
        QTest::newRow("Ctrl+C") << "linux" << interrupted << "Программа остановлена (Ctrl+C).";
        RunResult closed = clean;
        closed.ending = RunResult::Ending::Closed;
        QTest::newRow("window closed") << "linux" << closed << "Программа остановлена: окно консоли закрыто.";
        // For this ending the code field holds the signal's number, not an exit code.
        RunResult signalled = clean;
        signalled.ending = RunResult::Ending::Signalled;
        signalled.code = 9;
        QTest::newRow("signal") << "linux" << signalled << "Программа прервана (сигнал 9)";
        // The exit code is 1, as for a crash, but launcherError changes the sentence to say that
        // the program did not start.
        RunResult launcher = clean;
        launcher.code = 1;
        launcher.launcherError = true;
        launcher.summary = QStringLiteral("Java не нашла класс «Hello»");
        QTest::newRow("launcher") << "linux" << launcher << "Программа не запустилась: Java не нашла класс «Hello»";
        RunResult notStarted = clean;
        notStarted.ending = RunResult::Ending::NotStarted;
        notStarted.program = QStringLiteral("/jdk/bin/java");
        notStarted.startError = QStringLiteral("программа не найдена");
        QTest::newRow("not started") << "linux" << notStarted
                                     << "Не удалось запустить /jdk/bin/java: программа не найдена";
    }
    void paneLine()
    {
        QFETCH(QString, os);
        QFETCH(RunResult, result);
        QFETCH(QString, line);
        const Profile profile = Profile::byName(os);
        // Both folders contain a blank, which must not disturb the comparison with the current
        // file.
        const QString folder = profile.isWin() ? QStringLiteral("D:\\my work") : QStringLiteral("/home/u/my work");
        const QString current = folder + profile.pathSep + QStringLiteral("Hello.java");
        QCOMPARE(runResultLine(profile, result, folder, current), line);
    }

    void placeAndHoverText()
    {
        RunResult r;
        r.code = 1;
        r.exceptionClass = QStringLiteral("java.lang.ArithmeticException");
        r.message = QStringLiteral("/ by zero");
        r.explanation = QStringLiteral("деление на ноль. Целое число нельзя делить на 0.");
        r.file = QStringLiteral("demo/Hello.java");
        r.line = 9;
        // The folder already ends in a separator, and the joined path must not get a second one.
        // The slash inside demo/Hello.java becomes a backslash under Windows rules.
        const std::optional<RunPlace> win = runResultPlace(Profile::byName("win"), r, QStringLiteral("D:\\my work\\"));
        QVERIFY(win);
        QCOMPARE(win->file, QString("D:\\my work\\demo\\Hello.java"));
        QCOMPARE(win->line, 9);
        // The hover text joins class and message with a colon, then puts the explanation on its
        // own line with its first letter made a capital.
        QCOMPARE(win->text,
                 QString("java.lang.ArithmeticException: / by zero\nДеление на ноль. Целое число нельзя делить на 0."));
        const std::optional<RunPlace> onLinux = runResultPlace(Profile::byName("linux"), r, QStringLiteral("/w"));
        QVERIFY(onLinux);
        QCOMPARE(onLinux->file, QString("/w/demo/Hello.java"));
        // Without a file there is no place to mark, even though line still holds 9.
        r.file.clear();
        QVERIFY(!runResultPlace(Profile::byName("linux"), r, QStringLiteral("/w")));
    }

    // The arguments are the runtime folder, the local application data folder, the temporary
    // folder and the user's id. Under Linux rules the first is used if it is absolute, otherwise
    // the temporary folder with the id in the name, which keeps users of a shared /tmp apart.
    void folderAndNames()
    {
        const Profile posix = Profile::byName("linux");
        const Profile win = Profile::byName("win");
        QCOMPARE(runResultFolder(posix, "/run/user/1000/", "", "/tmp", "1000"), QString("/run/user/1000/kelda"));
        QCOMPARE(runResultFolder(posix, "", "", "/tmp", "1000"), QString("/tmp/kelda-runs-1000"));
        QCOMPARE(runResultFolder(posix, "relative", "", "/tmp/", "1000"), QString("/tmp/kelda-runs-1000"));
        // Windows rules don't put the id into the path; the second argument comes first, then the
        // temporary folder.
        QCOMPARE(runResultFolder(win, "", "C:\\Users\\Иван\\AppData\\Local", "C:\\Temp", "S-1"),
                 QString("C:\\Users\\Иван\\AppData\\Local\\Kelda\\runs"));
        QCOMPARE(runResultFolder(win, "", "", "C:\\Temp\\", "S-1"), QString("C:\\Temp\\Kelda\\runs"));
        QCOMPARE(runResultFileName("1a2b"), QString("run-1a2b.result"));
        QVERIFY(isRunResultFileName("run-1a2b.result"));
        // The name with a number and .tmp added counts as a result file as well.
        QVERIFY(isRunResultFileName("run-1a2b.result.4242.tmp"));
        QVERIFY(!isRunResultFileName("run-.result"));
        QVERIFY(!isRunResultFileName("Hello.java"));
        // An id with a slash or dots is refused, so a name that passes can't lead to another
        // folder.
        QVERIFY(!isRunResultFileName("run-../x.result"));
        QCOMPARE(runResultOption("/run/user/1000/kelda/run-1a2b.result"),
                 QString("--result=/run/user/1000/kelda/run-1a2b.result"));
    }
};

QTEST_GUILESS_MAIN(RunResultTest)
#include "test_run_result.moc"
