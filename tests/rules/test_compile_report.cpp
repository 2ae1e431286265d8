// What a failed compile tells the pupil, and the bounded head of javac's output.
#include "process/rules/child_end.h"
#include "compile_run/rules/compile_report.h"
#include "compile_run/rules/run_freshness.h"

#include "mistake_cases.h"

#include <QDateTime>

#include <QTest>

using namespace kelda;

namespace {

// A program with an if whose } is missing before its else, and what javac
// says of it.
const QList<QByteArray> bracketSource = test::linesOf(test::bracketCase("an if's } missing before else").source);
// Both errors come from the one missing brace. The line numbers 6 and 10 belong to the source
// above, which is fetched by its case name, so a change to that case must be matched here.
const QByteArray bracketJavac = "/w/Main.java:6: error: 'else' without 'if'\n        else {\n        ^\n"
                                "/w/Main.java:10: error: reached end of file while parsing\n}\n ^\n2 errors\n";

// Sets only the exit code and the output; the other fields keep ChildEnd's defaults. A test that
// needs dropped output sets outputDropped afterwards.
ChildEnd ended(int exitCode, const QByteArray &output)
{
    ChildEnd end;
    end.exitCode = exitCode;
    end.output = output;
    return end;
}

} // namespace

// The tests go from small parts to whole results: the bounded head, the first error's line, the
// report, the pane's lines, then scrolling, stale classes and closing words. The output is canned
// text, so no javac is run.
class CompileReportTest : public QObject {
    Q_OBJECT

private slots:
    void outputHeadKeepsTheStartAndCountsTheRest_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("dropped");
        QTest::newRow("under the limit") << QList<QByteArray>{"ab", "cd"} << QByteArray("abcd") << qint64(0);
        QTest::newRow("exactly the limit") << QList<QByteArray>{"abcdefgh"} << QByteArray("abcdefgh") << qint64(0);
        // The limit is 8: "abcde" leaves room for 3 bytes, so "fgh" is kept from the second chunk
        // and "ij" counts as 2 dropped.
        QTest::newRow("a chunk across the limit")
            << QList<QByteArray>{"abcde", "fghij"} << QByteArray("abcdefgh") << qint64(2);
        // The head is full after the first chunk, so 2 + 0 + 3 = 5 bytes are only counted. The
        // empty chunk must add nothing.
        QTest::newRow("chunks after it only counted")
            << QList<QByteArray>{"abcdefgh", "ij", "", "klm"} << QByteArray("abcdefgh") << qint64(5);
    }
    void outputHeadKeepsTheStartAndCountsTheRest()
    {
        QFETCH(QList<QByteArray>, chunks);
        // The rows' expected heads and counts are worked out for this limit of 8 bytes; change
        // them together.
        OutputHead head(8);
        for (const QByteArray &chunk : chunks)
            head.append(chunk);
        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH.
        QTEST(head.bytes(), "head");
        QTEST(head.dropped(), "dropped");
    }

    void firstErrorLine_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("diagnostics");
        // 0 means that there is no line to go to in the source; real lines start at 1.
        QTest::addColumn<int>("line");
        QTest::newRow("linux, the source's error")
            << "linux" << "/w/my work/Hello.java"
            << "/w/my work/Hello.java:3: error: ';' expected\n        int x = 1\n                 ^\n1 error" << 3;
        QTest::newRow("a warning first is passed over")
            << "linux" << "/w/A.java"
            << "/w/A.java:2: warning: [removal] Thread.stop\n  x\n/w/A.java:14: error: cannot find symbol\n" << 14;
        QTest::newRow("first error in another file")
            << "linux" << "/w/A.java" << "./B.java:5: error: x\n/w/A.java:7: error: y\n" << 0;
        // Under the win profile the two spellings name the same file, though the drive's case, the
        // folder's case and the slashes all differ. The line also ends in CR LF.
        QTest::newRow("win, drive letter, case and separators differ")
            << "win" << "D:\\Work\\Hello.java" << "d:/work/hello.java:12: error: class expected\r\n" << 12;
        // Under the linux profile A.java and a.java are two files, so the error belongs to another
        // one.
        QTest::newRow("linux keeps case") << "linux" << "/w/A.java" << "/w/a.java:3: error: x" << 0;
        // The source's path occurs in the text, but with no line number after it, so finding the
        // path alone is not enough.
        QTest::newRow("no diagnostic line") << "linux" << "/w/A.java"
                                            << "error: file not found: /w/A.java\nUsage: javac" << 0;
    }
    void firstErrorLine()
    {
        QFETCH(QString, os);
        QFETCH(QString, source);
        QFETCH(QString, diagnostics);
        // The kelda:: is needed: inside the class the plain name would find this slot instead of
        // the function under test.
        QTEST(kelda::firstErrorLine(Profile::byName(os), source, diagnostics), "line");
    }

    void report_data()
    {
        // The kind travels as an int, so the enum needs no meta-type declaration; report() casts
        // it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<qint64>("dropped");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("errorLine");
        const QString src = "/w/Hello.java";
        // The expected detail has plain newlines and no newline at its end, while the file's name
        // goes into the text and not the detail.
        QTest::newRow("exit code, CR LF made plain")
            << int(ChildEnd::Kind::Exited) << 1
            << QByteArray("/w/Hello.java:2: error: ';' expected\r\n  int x\r\n       ^\r\n1 error\r\n") << qint64(0)
            << "Компиляция не удалась: javac нашёл в программе ошибки, файл .class не создан.\nФайл: " + src
            << "/w/Hello.java:2: error: ';' expected\n  int x\n       ^\n1 error" << 2;
        // The unfinished last line is cut away and added to the count: 10 bytes of "partial li"
        // and the 90 already dropped make 100. Exit code 2 also gets other words than exit code 1.
        QTest::newRow("cut short: ends at a whole line, says how much is missing")
            << int(ChildEnd::Kind::Exited) << 2 << QByteArray("/w/Hello.java:4: error: x\npartial li") << qint64(90)
            << "Компиляция не удалась: javac не смог выполнить работу (код завершения 2), файл .class не "
               "создан.\nФайл: " + src
            << "/w/Hello.java:4: error: x\n[… вывод javac длиннее: ещё 100 байт не показано]" << 4;
        // The kind decides the words here, so the exit code 9 is not mentioned. With no output the
        // detail stays empty and the line is 0.
        QTest::newRow("stopped, nothing written")
            << int(ChildEnd::Kind::Stopped) << 9 << QByteArray() << qint64(0)
            << "Компиляция не удалась: javac остановлен по вашей просьбе.\nФайл: " + src << "" << 0;
        // The Java runtime prints this notice itself when JAVA_TOOL_OPTIONS is set. It is left out
        // of the detail, and the error after it is still found.
        QTest::newRow("the runtime's notice of its options is no word of javac's")
            << int(ChildEnd::Kind::Exited) << 1
            << QByteArray("Picked up JAVA_TOOL_OPTIONS: -Duser.language=en\n/w/Hello.java:2: error: x\n1 error\n")
            << qint64(0) << "Компиляция не удалась: javac нашёл в программе ошибки, файл .class не создан.\nФайл: " + src
            << "/w/Hello.java:2: error: x\n1 error" << 2;
        // A crash is told by its kind, without the code 134. What was written is still shown, but
        // it names no source line.
        QTest::newRow("crashed") << int(ChildEnd::Kind::Crashed) << 134 << QByteArray("# fatal error\n") << qint64(0)
                                 << "Компиляция не удалась: javac завершился аварийно.\nФайл: " + src
                                 << "# fatal error" << 0;
    }
    void report()
    {
        QFETCH(int, kind);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(qint64, dropped);
        ChildEnd end;
        end.kind = ChildEnd::Kind(kind);
        end.exitCode = exitCode;
        end.output = output;
        end.outputDropped = dropped;
        // No source is passed, so the report has only javac's own text to take the error's line
        // from.
        const CompileReport r = compileFailureReport(Profile::byName("linux"), "/w/Hello.java", end);
        QTEST(r.text, "text");
        QTEST(r.detail, "detail");
        QTEST(r.errorLine, "errorLine");
    }

    // What the output pane says below the echo: whether it worked, then a
    // line for each of javac's findings in its order, those in the source
    // leading to their line and character.
    void outcome_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("places"); // line, column for each line; 0, -1 where it leads nowhere

        QTest::newRow("success") << 0 << "" << QByteArray() << QStringList{"Готово: ошибок нет, создан Hello.class"}
                                 << QList<int>{0, -1};
        // The dots of the package become folders, so demo.app gives demo/app/ before the class
        // file's name.
        QTest::newRow("success in a package") << 0 << "demo.app" << QByteArray()
                                              << QStringList{"Готово: ошибок нет, создан demo/app/Hello.class"}
                                              << QList<int>{0, -1};
        // The two notes become one line: the second only supplies the -Xlint:unchecked advice, put
        // into a command with the file's name. The caret stands at 16 in javac's line, and the
        // expected column is 15.
        QTest::newRow("warnings counted, each said; notes with how to see their detail")
            << 0 << ""
            << QByteArray("/w/Hello.java:2: warning: [removal] Integer(int) in Integer has been deprecated and marked "
                          "for removal\n  \xF0\x9F\x98\x80 x = new Integer(5);\n                ^\n"
                          "Note: /w/Hello.java uses unchecked or unsafe operations.\n"
                          "Note: Recompile with -Xlint:unchecked for details.\n1 warning\n")
            << QStringList{"Готово: ошибок нет, создан Hello.class, но есть 1 предупреждение:",
                           "Строка 2, предупреждение: «Integer(int)» устарело и будет убрано из "
                           "будущих версий Java. [javac: [removal] Integer(int) in Integer has been deprecated and "
                           "marked for removal]",
                           "Замечание: Это не ошибка. Коллекция (например, ArrayList) создана без типа элементов; "
                           "лучше указывать его: ArrayList<String>. [javac: /w/Hello.java uses unchecked or unsafe "
                           "operations.] Подробности покажет команда «javac -Xlint:unchecked Hello.java», набранная "
                           "в терминале в папке программы."}
            // The emoji before the caret is two of javac's columns and one character.
            << QList<int>{0, -1, 2, 15, 0, -1};
        // Both errors are counted, though only one is in the source. The second one's caret is at
        // 13, which is the end of "    int x = 1", where the semicolon is missing.
        QTest::newRow("failure: every finding in javac's order, another file's leads nowhere")
            << 1 << ""
            << QByteArray("./Other.java:1: error: modifier private not allowed here\nprivate class Other {}\n^\n"
                          "/w/Hello.java:3: error: ';' expected\n    int x = 1\n             ^\n2 errors\n")
            << QStringList{"Компиляция не удалась: 2 ошибки, файл .class не создан.",
                           "Other.java, строка 1, ошибка: [javac: modifier private not allowed here]",
                           "Строка 3, ошибка: Не хватает точки с запятой «;». [javac: ';' expected]"}
            << QList<int>{0, -1, 0, -1, 3, 13};
        // javac's caret is at 7, under the word class. The expected column is 13, the length of
        // "public class ", where the name Main begins.
        QTest::newRow("a public class in the wrong file leads to the class's name")
            << 1 << ""
            << QByteArray("/w/Hello.java:1: error: class Main is public, should be declared in a file named "
                          "Main.java\npublic class Main {\n       ^\n1 error\n")
            << QStringList{"Компиляция не удалась: 1 ошибка, файл .class не создан.",
                           "Строка 1, ошибка: Публичный класс «Main» должен лежать в файле «Main.java». [javac: "
                           "class Main is public, should be declared in a file named Main.java]"}
            << QList<int>{0, -1, 1, 13};
        // The output has no line of the form file, line, error, so the pane gets the single line
        // about exit code 2 and nothing to click through to.
        QTest::newRow("javac could not start its work: no finding") << 2 << "" << QByteArray("javac: invalid flag: -x\n")
                                                                    << QStringList{"Компиляция не удалась: javac не смог выполнить работу (код завершения 2), файл .class не создан."}
                                                                    << QList<int>{0, -1};
    }
    void outcome()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, package);
        QFETCH(QByteArray, output);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, places);
        ChildEnd end;
        end.exitCode = exitCode;
        end.output = output;
        // One source serves all rows: each of its three lines is the one that some row's finding
        // points at, so the line numbers in the rows depend on this order.
        const QList<QByteArray> source{"public class Main {", "  \xF0\x9F\x98\x80 x = new Integer(5);", "    int x = 1"};
        const QList<OutcomeLine> lines = compileOutcome(Profile::byName("linux"), "/w/Hello.java", package, end, source);
        QStringList shown;
        QList<int> at;
        for (const OutcomeLine &l : lines) {
            shown.append(l.text);
            // Two numbers are added for each line, so places must hold twice as many entries as
            // texts.
            at << l.line << l.column;
        }
        QCOMPARE(shown, texts);
        QCOMPARE(at, places);
    }

    // The pane's lines read beside the source: a bracket mistake at its own
    // place with javac's beside it; an error javac repeats for each letter
    // said once; after a good compile, the mistakes javac accepts.
    void outcomeReadsTheSource()
    {
        const Profile profile = Profile::byName("linux");
        QList<OutcomeLine> lines = compileOutcome(profile, "/w/Main.java", "", ended(1, bracketJavac), bracketSource);
        // One line for the count and one for each of javac's two errors. The check also guards the
        // indexing below.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1].text, QString("Строка 5, ошибка: Не хватает закрывающей скобки «}» у блока if из строки 4: "
                                        "допишите её после строки 5. [javac, строка 6: 'else' without 'if']"));
        QCOMPARE(lines[1].line, 5);
        QCOMPARE(lines[1].column, 38);
        QVERIFY(lines[2].text.startsWith("Строка 10, ошибка: Это следствие той же ошибки со скобками (строка 5)."));

        const QByteArray cp1251 = "/w/Main.java:3: error: unmappable character (0xCF) for encoding utf8\n  // ??\n     ^\n"
                                  "/w/Main.java:3: error: unmappable character (0xF0) for encoding utf8\n  // ??\n      ^\n"
                                  "/w/Main.java:4: error: unmappable character (0xE8) for encoding utf8\n  // ?\n     ^\n"
                                  "3 errors\n";
        lines = compileOutcome(profile, "/w/Main.java", "", ended(1, cp1251), {"a", "b", "  // \xCF\xF0", "  // \xE8"});
        QCOMPARE(lines.size(), 2);
        // The count stays at javac's 3 even though only one finding is shown below it.
        QCOMPARE(lines[0].text, QString("Компиляция не удалась: 3 ошибки, файл .class не создан."));
        QVERIFY(lines[1].text.startsWith("Строка 3, ошибка: Файл записан не в кодировке UTF-8, и javac не может "
                                         "прочитать русские буквы: выберите «Утилиты» → «Преобразовать cp1251  в  "
                                         "utf8 », сохраните файл и скомпилируйте снова. [javac: "));
        // The one shown stands for itself, and the other 2 of the 3 are counted at its end.
        QVERIFY(lines[1].text.endsWith("(и ещё 2 таких же: так javac говорит о каждой букве)"));

        const QList<QByteArray> accepted{
            "public class Main {",
            "    public static void main(String[] args) {",
            "        String answer = args[0];",
            "        if (answer == \"да\") { }",
            "    }",
            "}",
        };
        // javac itself said nothing and ended with 0, so the one warning comes from reading the
        // source.
        lines = compileOutcome(profile, "/w/Main.java", "", ended(0, ""), accepted);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].text, QString("Готово: ошибок нет, создан Main.class, но есть 1 предупреждение:"));
        QVERIFY(lines[1].text.startsWith("Строка 4: строки сравнивают методом equals"));
        QCOMPARE(lines[1].line, 4);
        // Counted from 0: 8 spaces, "if (" and "answer" make 18, and after one more space the ==
        // is at 19.
        QCOMPARE(lines[1].column, 19);
        // A failed compile says javac's errors alone.
        QCOMPARE(compileOutcome(profile, "/w/Main.java", "", ended(1, "/w/Main.java:9: error: x\n"), accepted).size(), 2);

        // javac wrote more than the head that is read (200,000 errors): the
        // count says it is of the part read, not all javac found.
        ChildEnd flood = ended(1, "/w/Main.java:1: error: x\n/w/Main.java:2: error: y\n");
        // Any real count would do to show that output was lost; the two errors in the part that
        // was read are then worded as a partial count.
        flood.outputDropped = 30'000'000;
        // value(0) gives a default line if the list is empty, so the test would fail on the
        // comparison and not on the index.
        QCOMPARE(compileOutcome(profile, "/w/Main.java", "", flood, accepted).value(0).text,
                 QString("Компиляция не удалась: в прочитанной части вывода javac 2 ошибки (вывод слишком длинный, "
                         "дальше он не читался), файл .class не создан."));
    }

    // The report, given the source: the bracket's place for the marks and
    // the caret, javac's lines as it printed them, the explanation beneath
    // each, and none beneath a repeat.
    void reportReadsTheSource()
    {
        const Profile profile = Profile::byName("linux");
        CompileReport report = compileFailureReport(profile, "/w/Main.java", ended(1, bracketJavac), bracketSource);
        QCOMPARE(report.errorLine, 5);
        QCOMPARE(report.diagnostics[0].line, 5);
        // The corrected line and javac's line are kept side by side: line moves to 5 for the
        // marks, while javacLine stays 6 for showing what javac printed.
        QCOMPARE(report.diagnostics[0].javacLine, 6);
        const ReportDetail shown = reportDetail(profile, "/w/Main.java", report);
        const QStringList text = shown.text.split('\n');
        // The moved place does not rewrite javac's words: its line still says 6 here, although the
        // report's errorLine is 5.
        QCOMPARE(text[0], QString("/w/Main.java:6: error: 'else' without 'if'"));
        QVERIFY(text[1].startsWith("    Пояснение: Не хватает закрывающей скобки «}» у блока if из строки 4"));
        QCOMPARE(shown.startEntry, 0);
        // Without the source, javac's place.
        QCOMPARE(compileFailureReport(profile, "/w/Main.java", ended(1, bracketJavac)).errorLine, 6);

        report = compileFailureReport(
            profile, "/w/Main.java",
            ended(1, "/w/Main.java:3: error: unmappable character (0xCF) for encoding utf8\n  // ??\n     ^\n"
                     "/w/Main.java:3: error: unmappable character (0xF0) for encoding utf8\n  // ??\n      ^\n"));
        // Two entries for two bytes on the same line, but only one explanation among them.
        QCOMPARE(reportDetail(profile, "/w/Main.java", report).asideLines.size(), 1);
    }

    // Where the pane scrolls after a compile: the first line that leads into
    // the source in view, with the count above it when both fit.
    void outcomeTopLine_data()
    {
        QTest::addColumn<QList<int>>("leads"); // each outcome line's source line, 0: leads nowhere
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("top");
        QTest::newRow("two lines: the count and the first error") << QList<int>{0, 5, 7} << 2 << 1;
        // With three lines the echo, the count and the first error all fit, so nothing is
        // scrolled.
        QTest::newRow("all in view from the top") << QList<int>{0, 5, 7} << 3 << 0;
        QTest::newRow("a line of another file before it") << QList<int>{0, 0, 5} << 2 << 2;
        QTest::newRow("it and the count fit below the echo") << QList<int>{0, 0, 5} << 3 << 1;
        // The answer -1 means there is no line to scroll to, either because no line leads into the
        // source or because no line is visible.
        QTest::newRow("nothing leads anywhere") << QList<int>{0, 0} << 2 << -1;
        QTest::newRow("no room") << QList<int>{0, 5} << 0 << -1;
    }
    void outcomeTopLine()
    {
        QFETCH(QList<int>, leads);
        QFETCH(int, visible);
        QList<OutcomeLine> outcome;
        for (int line : leads)
            outcome.append(OutcomeLine{"x", line, -1});
        // The 1 is the pane line where the outcome starts, below the echo. The qualified name
        // avoids calling this slot itself.
        QTEST(kelda::outcomeTopLine(1, outcome, visible), "top");
    }

    // A run of a class older than its source is said; the class lies where
    // the compile put it.
    void staleRun()
    {
        const QDateTime saved(QDate(2024, 3, 1), QTime(10, 0, 5));
        const QDateTime compiled(QDate(2024, 3, 1), QTime(10, 0, 2));
        QVERIFY(classIsStale(saved, compiled));
        QVERIFY(!classIsStale(compiled, saved));
        // Equal times do not count as stale; the source has to be strictly newer.
        QVERIFY(!classIsStale(saved, saved));
        // A default QDateTime is invalid. With either time unknown there is no ground for the
        // notice, so the answer is false.
        QVERIFY(!classIsStale(saved, QDateTime()));
        QVERIFY(!classIsStale(QDateTime(), compiled));
        QCOMPARE(runTexts::staleClass, QString("Программа изменена после компиляции: запускается прежняя версия. "
                                               "Ctrl+F7 — скомпилировать и запустить."));
        // The package's folders are added below the source's own folder. The profile decides the
        // separator, so the Windows result can be checked on another system.
        QCOMPARE(runClassFile(Profile::byName("win"), "D:\\work\\Hello.java", "com.example"),
                 QString("D:\\work\\com\\example\\Hello.class"));
        QCOMPARE(runClassFile(Profile::byName("linux"), "/w/my work/Hello.java", ""), QString("/w/my work/Hello.class"));
    }

    // The words javac closes with are said in Russian.
    void javacWords()
    {
        QCOMPARE(compileTexts::javacWordsLine(2, 1, true, true),
                 QString("Слова javac: «2 errors» — 2 ошибки; «1 warning» — 1 предупреждение; «symbol:» — "
                         "имя, которое Java не нашла; «location:» — где она его искала."));
        // Only the words that are asked for are explained: with no warnings and both flags false,
        // just the errors are left, and both languages use the singular for 1.
        QCOMPARE(compileTexts::javacWordsLine(1, 0, false, false), QString("Слова javac: «1 error» — 1 ошибка."));
        // With nothing to explain the result is empty, without even the opening words.
        QCOMPARE(compileTexts::javacWordsLine(0, 0, false, false), QString());
    }
};

// No application object is created, so the code tested here must work without one.
QTEST_APPLESS_MAIN(CompileReportTest)
#include "test_compile_report.moc"
