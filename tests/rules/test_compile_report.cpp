// What a failed compile tells the pupil, and the bounded head of javac's output.
#include "process/rules/child_end.h"
#include "compile_run/rules/compile_report.h"

#include <QTest>

using namespace kelda;

// Feeds invented javac output to the compile rules and compares what they return with the wording
// and positions written in the tables. Qt Test runs a test once for each row of the function that
// shares its name plus _data, and the columns are fetched by name, so a column name must match in
// both. One group covers the bounded buffer that collects output, the next finds the line of the
// first error, and two more turn a finished child process into a report or into output pane lines.
// Nothing here starts javac or touches a file; the paths are plain text.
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
        // The limit is 8 bytes. The first chunk fills 5, so "fgh" still fits and "ij" is counted,
        // which gives 2 dropped. A chunk is split at the limit, not refused whole.
        QTest::newRow("a chunk across the limit")
            << QList<QByteArray>{"abcde", "fghij"} << QByteArray("abcdefgh") << qint64(2);
        // Once the head is full the rest adds only to the count: 2 for "ij", 0 for the empty chunk
        // and 3 for "klm" make 5.
        QTest::newRow("chunks after it only counted")
            << QList<QByteArray>{"abcdefgh", "ij", "", "klm"} << QByteArray("abcdefgh") << qint64(5);
    }
    void outputHeadKeepsTheStartAndCountsTheRest()
    {
        QFETCH(QList<QByteArray>, chunks);
        // Every row relies on this limit of 8, so changing it means working out the expected heads
        // and counts again.
        OutputHead head(8);
        for (const QByteArray &chunk : chunks)
            head.append(chunk);
        QTEST(head.bytes(), "head");
        QTEST(head.dropped(), "dropped");
    }

    void firstErrorLine_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("diagnostics");
        // 0 means there is no line in the source to go to.
        QTest::addColumn<int>("line");
        QTest::newRow("linux, the source's error")
            << "linux" << "/w/my work/Hello.java"
            << "/w/my work/Hello.java:3: error: ';' expected\n        int x = 1\n                 ^\n1 error" << 3;
        QTest::newRow("a warning first is passed over")
            << "linux" << "/w/A.java"
            << "/w/A.java:2: warning: [removal] Thread.stop\n  x\n/w/A.java:14: error: cannot find symbol\n" << 14;
        QTest::newRow("first error in another file")
            << "linux" << "/w/A.java" << "./B.java:5: error: x\n/w/A.java:7: error: y\n" << 0;
        // Under the win profile the two paths name the same file although the drive letter, the
        // case and the slashes differ. The linux row after this one differs only in case and must
        // not match.
        QTest::newRow("win, drive letter, case and separators differ")
            << "win" << "D:\\Work\\Hello.java" << "d:/work/hello.java:12: error: class expected\r\n" << 12;
        QTest::newRow("linux keeps case") << "linux" << "/w/A.java" << "/w/a.java:3: error: x" << 0;
        QTest::newRow("no diagnostic line") << "linux" << "/w/A.java"
                                            << "error: file not found: /w/A.java\nUsage: javac" << 0;
    }
    void firstErrorLine()
    {
        QFETCH(QString, os);
        QFETCH(QString, source);
        QFETCH(QString, diagnostics);
        // The kelda:: prefix is needed: inside the class the plain name finds the test slot, which
        // hides the function under test.
        QTEST(kelda::firstErrorLine(Profile::byName(os), source, diagnostics), "line");
    }

    void report_data()
    {
        // Carries a ChildEnd::Kind as a plain int; the test casts it back before filling the
        // ChildEnd.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<qint64>("dropped");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("errorLine");
        // Must stay equal to the path given to compileFailureReport in the test, because the
        // expected texts are built from it and the error line is found by it.
        const QString src = "/w/Hello.java";
        QTest::newRow("exit code, CR LF made plain")
            << int(ChildEnd::Kind::Exited) << 1
            << QByteArray("/w/Hello.java:2: error: ';' expected\r\n  int x\r\n       ^\r\n1 error\r\n") << qint64(0)
            << "Компиляция не удалась: javac нашёл в программе ошибки, файл .class не создан.\nФайл: " + src
            << "/w/Hello.java:2: error: ';' expected\n  int x\n       ^\n1 error" << 2;
        // The output stops in the middle of a line, so the 10 bytes of "partial li" are taken off
        // the detail and added to the 90 already dropped, which gives the 100 in the notice. Exit
        // code 2 also changes the text: javac could not do its work, where code 1 means errors in
        // the program.
        QTest::newRow("cut short: ends at a whole line, says how much is missing")
            << int(ChildEnd::Kind::Exited) << 2 << QByteArray("/w/Hello.java:4: error: x\npartial li") << qint64(90)
            << "Компиляция не удалась: javac не смог выполнить работу (код завершения 2), файл .class не "
               "создан.\nФайл: " + src
            << "/w/Hello.java:4: error: x\n[… вывод javac длиннее: ещё 100 байт не показано]" << 4;
        QTest::newRow("stopped, nothing written")
            << int(ChildEnd::Kind::Stopped) << 9 << QByteArray() << qint64(0)
            << "Компиляция не удалась: javac остановлен по вашей просьбе.\nФайл: " + src << "" << 0;
        QTest::newRow("the runtime's notice of its options is no word of javac's")
            << int(ChildEnd::Kind::Exited) << 1
            << QByteArray("Picked up JAVA_TOOL_OPTIONS: -Duser.language=en\n/w/Hello.java:2: error: x\n1 error\n")
            << qint64(0) << "Компиляция не удалась: javac нашёл в программе ошибки, файл .class не создан.\nФайл: " + src
            << "/w/Hello.java:2: error: x\n1 error" << 2;
        // The kind decides the wording here, so the code 134 is not mentioned. The output still
        // goes into the detail, without its final line break.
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
        const CompileReport r = compileFailureReport(Profile::byName("linux"), "/w/Hello.java", end);
        QTEST(r.text, "text");
        // The detail is compared exactly, so line ends, the trimmed final break and the notice of
        // missing bytes all count.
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
        // The list is flat, two numbers for each text, so a row with three texts needs six.
        // Columns count from 0, which is why -1 and not 0 marks the lack of one.
        QTest::addColumn<QList<int>>("places"); // line, column for each line; 0, -1 where it leads nowhere

        QTest::newRow("success") << 0 << "" << QByteArray() << QStringList{"Готово: ошибок нет, создан Hello.class"}
                                 << QList<int>{0, -1};
        // The dots of the package become folders in the path of the class file: demo.app gives
        // demo/app/Hello.class.
        QTest::newRow("success in a package") << 0 << "demo.app" << QByteArray()
                                              << QStringList{"Готово: ошибок нет, создан demo/app/Hello.class"}
                                              << QList<int>{0, -1};
        // Exit code 0 with warnings is still a success; the first line only adds their number. The
        // two Note lines become one entry, the second supplying the command to type, and that
        // entry has no place to lead to.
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
        // The finding in Other.java keeps its line number in the text but gets 0, -1, since the
        // pane leads only into the source. In the second finding the caret stands at column 13,
        // just past the end of "    int x = 1", where the semicolon belongs.
        QTest::newRow("failure: every finding in javac's order, another file's leads nowhere")
            << 1 << ""
            << QByteArray("./Other.java:1: error: modifier private not allowed here\nprivate class Other {}\n^\n"
                          "/w/Hello.java:3: error: ';' expected\n    int x = 1\n             ^\n2 errors\n")
            << QStringList{"Компиляция не удалась: 2 ошибки, файл .class не создан.",
                           "Other.java, строка 1, ошибка: [javac: modifier private not allowed here]",
                           "Строка 3, ошибка: Не хватает точки с запятой «;». [javac: ';' expected]"}
            << QList<int>{0, -1, 0, -1, 3, 13};
        // Javac puts its caret at column 7, under the word class. The expected column is 13, the
        // start of Main, because "public class " is 13 characters long.
        QTest::newRow("a public class in the wrong file leads to the class's name")
            << 1 << ""
            << QByteArray("/w/Hello.java:1: error: class Main is public, should be declared in a file named "
                          "Main.java\npublic class Main {\n       ^\n1 error\n")
            << QStringList{"Компиляция не удалась: 1 ошибка, файл .class не создан.",
                           "Строка 1, ошибка: Публичный класс «Main» должен лежать в файле «Main.java». [javac: "
                           "class Main is public, should be declared in a file named Main.java]"}
            << QList<int>{0, -1, 1, 13};
        // The message has no file and line, so it makes no entry of its own, and the first line
        // gives the exit code instead of a number of errors.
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
        // The kind is left as ChildEnd sets it by default; the rows differ only in exit code,
        // package and output.
        end.exitCode = exitCode;
        end.output = output;
        // The text of the file that the findings point into, one entry for each line. Its lines
        // must agree with the carets in the rows: the second has the emoji, and the third ends at
        // column 13.
        const QList<QByteArray> source{"public class Main {", "  \xF0\x9F\x98\x80 x = new Integer(5);", "    int x = 1"};
        const QList<OutcomeLine> lines = compileOutcome(Profile::byName("linux"), "/w/Hello.java", package, end, source);
        QStringList shown;
        QList<int> at;
        for (const OutcomeLine &l : lines) {
            shown.append(l.text);
            at << l.line << l.column;
        }
        // QCOMPARE leaves the test on a mismatch, so the places are compared only when the texts
        // already agree.
        QCOMPARE(shown, texts);
        QCOMPARE(at, places);
    }

    // The words javac closes with are said in Russian.
    void javacWords()
    {
        // Each number picks its own Russian ending, 2 ошибки but 1 предупреждение, and the quoted
        // javac words follow their English plural as well.
        QCOMPARE(compileTexts::javacWordsLine(2, 1, true, true),
                 QString("Слова javac: «2 errors» — 2 ошибки; «1 warning» — 1 предупреждение; «symbol:» — "
                         "имя, которое Java не нашла; «location:» — где она его искала."));
        QCOMPARE(compileTexts::javacWordsLine(1, 0, false, false), QString("Слова javac: «1 error» — 1 ошибка."));
        // With nothing to explain the result is empty, with no bare heading left over.
        QCOMPARE(compileTexts::javacWordsLine(0, 0, false, false), QString());
    }
};

QTEST_APPLESS_MAIN(CompileReportTest)
#include "test_compile_report.moc"
