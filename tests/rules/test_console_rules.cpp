// The console program's own rules: how it reads java's error output (the
// place from the trace's frames, a long message cut), its arguments on both
// systems, and the text it shows.
#include "console/rules/console_arguments.h"
#include "console/rules/console_texts.h"
#include "console/rules/crash_explanation.h"

#include <QTest>

#include <map>

using namespace kelda::console;

namespace {

// The pupil's folder: relative paths and their line counts.
SourceLines folder(std::map<std::string, long> files)
{
    // The map is captured by value because the returned function outlives the parameter. Paths are
    // compared exactly, with "/" between folders, and an unknown one gives nullopt, which differs
    // from a file of zero lines.
    return [files](const std::string &path) -> std::optional<long> {
        const auto found = files.find(path);
        if (found == files.end())
            return std::nullopt;
        return found->second;
    };
}

QString placeOf(const CrashReading &r)
{
    // Without a place this is a null QString, which compares equal to the "" in the rows.
    return r.place ? QString::fromStdString(r.place->path) + ":" + QString::number(r.place->line) : QString();
}

} // namespace

// Feeds the console's rules with fixed strings, and with a map in place of the pupil's folder, and
// compares what they return. The crash tests go from java's error text through readCrash to a
// CrashReading, and from there through crashLines to the Russian lines shown; the long ones pass
// the text through ErrorCapture first, as pieces. The other tests cover wrapping and shortening by
// characters, splitting a Windows command line, window titles, exit codes and the terminal reset.
// Tests with a _data slot run once for each of its rows.
class ConsoleRulesTest : public QObject {
    Q_OBJECT

private slots:
    void placeComesFromTheFrames_data()
    {
        QTest::addColumn<QByteArray>("errors");
        QTest::addColumn<QString>("exception");
        QTest::addColumn<QString>("place"); // "" none
        const QByteArray div = "Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
                               "\tat Hello.main(Hello.java:9)\n";
        QTest::newRow("innermost frame") << div << "java.lang.ArithmeticException"
                                         << "Hello.java:9";
        // The copy is needed since replace changes its object and div is const. The "\r" before
        // each line break must not end up in the class name or hide the frame.
        QTest::newRow("CR LF") << QByteArray(div).replace("\n", "\r\n") << "java.lang.ArithmeticException"
                               << "Hello.java:9";
        // The two java.base frames name files the folder does not have, so they are passed over;
        // Reader.java:4 is the innermost frame that fits, ahead of Hello.java:9.
        QTest::newRow("JDK frames first, then the pupil's second file") << QByteArray(
            "Exception in thread \"main\" java.lang.NumberFormatException: For input string: \"x\"\n"
            "\tat java.base/java.lang.NumberFormatException.forInputString(NumberFormatException.java:67)\n"
            "\tat java.base/java.lang.Integer.parseInt(Integer.java:668)\n"
            "\tat Reader.read(Reader.java:4)\n"
            "\tat Hello.main(Hello.java:9)\n") << "java.lang.NumberFormatException"
                                                                        << "Reader.java:4";
        QTest::newRow("message holding a frame, then more message")
            << QByteArray("Exception in thread \"main\" java.lang.IllegalStateException: boom\n"
                          "\tat Hello.main(Hello.java:3)\n"
                          "and more\n"
                          "\tat Hello.main(Hello.java:9)\n")
            << "java.lang.IllegalStateException"
            << "Hello.java:9";
        // Nothing but frames follows here, so the line count has to decide: 999 is beyond the 12
        // lines of Hello.java, and the next frame is taken.
        QTest::newRow("message ending in a frame beyond the file's end")
            << QByteArray("Exception in thread \"main\" java.lang.IllegalStateException: boom\n"
                          "\tat Hello.main(Hello.java:999)\n"
                          "\tat Hello.main(Hello.java:9)\n")
            << "java.lang.IllegalStateException"
            << "Hello.java:9";
        QTest::newRow("a cause: the place of the trace itself")
            << QByteArray("Exception in thread \"main\" java.lang.RuntimeException: wrapped\n"
                          "\tat Hello.main(Hello.java:9)\n"
                          "Caused by: java.lang.ArithmeticException: / by zero\n"
                          "\tat Hello.divide(Hello.java:2)\n"
                          "\t... 1 more\n")
            << "java.lang.RuntimeException"
            << "Hello.java:9";
        QTest::newRow("package: the folder tree first")
            << QByteArray("Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
                          "\tat shapes.Box.main(Box.java:7)\n")
            << "java.lang.ArithmeticException"
            << "shapes/Box.java:7";
        QTest::newRow("package: the source in the folder itself")
            << QByteArray("Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
                          "\tat demo.Flat.main(Flat.java:4)\n")
            << "java.lang.ArithmeticException"
            << "Flat.java:4";
        // This header has no colon and no message, and the "$" parts of the frame must not disturb
        // the file name, which comes from the parentheses.
        QTest::newRow("nested class and lambda")
            << QByteArray("Exception in thread \"main\" java.lang.NullPointerException\n"
                          "\tat Hello$Inner.lambda$run$0(Hello.java:6)\n")
            << "java.lang.NullPointerException"
            << "Hello.java:6";
        // The exception is still recognised; just the place stays empty when no frame names a file
        // of the folder.
        QTest::newRow("outside the pupil's files: no place")
            << QByteArray("Exception in thread \"main\" java.lang.IllegalStateException\n"
                          "\tat Library.call(Library.java:3)\n"
                          "\tat java.base/java.lang.Thread.run(Thread.java:833)\n")
            << "java.lang.IllegalStateException"
            << "";
        QTest::newRow("no line numbers: no place")
            << QByteArray("Exception in thread \"main\" java.lang.IllegalStateException\n"
                          "\tat Hello.main(Unknown Source)\n")
            << "java.lang.IllegalStateException"
            << "";
        QTest::newRow("a frame naming a file outside the folder")
            << QByteArray("Exception in thread \"main\" java.lang.IllegalStateException\n"
                          "\tat Hello.main(../Hello.java:3)\n"
                          "\tat x..y.main(Hello.java:3)\n")
            << "java.lang.IllegalStateException"
            << "";
        // The thread's name contains a quote itself, so the name must not be taken to end at the
        // first quote after it opens.
        QTest::newRow("a thread name with quotes")
            << QByteArray("Exception in thread \"my \" thread\" java.lang.ArithmeticException: / by zero\n"
                          "\tat Hello.main(Hello.java:9)\n")
            << "java.lang.ArithmeticException"
            << "Hello.java:9";
        // Both traces have a place in the folder; the later header replaces what was read from the
        // earlier one.
        QTest::newRow("the last exception counts")
            << QByteArray("Exception in thread \"worker\" java.lang.NullPointerException\n"
                          "\tat Hello.run(Hello.java:3)\n"
                          "Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
                          "\tat Hello.main(Hello.java:9)\n")
            << "java.lang.ArithmeticException"
            << "Hello.java:9";
    }
    void placeComesFromTheFrames()
    {
        QFETCH(QByteArray, errors);
        QFETCH(QString, exception);
        QFETCH(QString, place);
        const SourceLines files = folder(
            {{"Hello.java", 12}, {"Reader.java", 8}, {"shapes/Box.java", 9}, {"Box.java", 9}, {"Flat.java", 5}});
        const CrashReading r = readCrash(errors.toStdString(), files);
        QCOMPARE(r.kind, CrashReading::Kind::Exception);
        QCOMPARE(QString::fromStdString(r.exceptionClass), exception);
        QCOMPARE(placeOf(r), place);
    }

    void explanationAndPlaceLines()
    {
        const CrashReading r = readCrash("Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
                                         "\tat demo.Box.main(Box.java:7)\n",
                                         folder({{"demo/Box.java", 9}}));
        QCOMPARE(QString::fromStdString(r.summary), QString("деление на ноль"));
        QCOMPARE(QString::fromStdString(r.message), QString("/ by zero"));
        // The second argument is the separator shown to the pupil: the place is looked up as
        // demo/Box.java and printed as demo\Box.java. Both lines end with a line break.
        QCOMPARE(QString::fromStdString(crashLines(r, '\\')),
                 QString("Пояснение: деление на ноль. Целое число нельзя делить на 0 и нельзя брать остаток от "
                         "деления на 0: проверьте делитель перед делением.\n"
                         "Место ошибки: в строке 7 файла demo\\Box.java.\n"));
        // An exception the table does not know: the place alone.
        const CrashReading other = readCrash("Exception in thread \"main\" java.lang.IllegalStateException: x\n"
                                             "\tat Box.main(Box.java:2)\n",
                                             folder({{"Box.java", 9}}));
        QCOMPARE(QString::fromStdString(crashLines(other, '/')), QString("Место ошибки: в строке 2 файла Box.java.\n"));
        // An empty summary is what makes crashLines leave out the explanation line.
        QVERIFY(other.summary.empty());
    }

    void launcherErrors()
    {
        // The "Caused by" line names an exception class, yet the reading must stay a launcher
        // error, since no program has started.
        const CrashReading r = readCrash("Error: Could not find or load main class Missing\n"
                                         "Caused by: java.lang.ClassNotFoundException: Missing\n",
                                         folder({}));
        QCOMPARE(r.kind, CrashReading::Kind::Launcher);
        QCOMPARE(QString::fromStdString(r.summary), QString("Java не нашла класс «Missing»"));
        // Just the start is compared, so the advice after the summary can be reworded without
        // touching this test.
        QVERIFY(QString::fromStdString(crashLines(r, '/')).startsWith("Пояснение: Java не нашла класс «Missing». "));
        QCOMPARE(readCrash("some text\n", folder({})).kind, CrashReading::Kind::None);
        // Without a reading there is nothing to show, not even an empty line.
        QCOMPARE(crashLines(readCrash("", folder({})), '/'), std::string());
    }

    // A huge message keeps the class, the explanation and the place, and the
    // explanation quotes no more than a short piece of it.
    void longMessages_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("lineBytes");
        QTest::newRow("1 MB on one line") << 1 << 1024 * 1024;
        QTest::newRow("600 KB on one line") << 1 << 600 * 1024;
        QTest::newRow("2 MB in many lines") << 20000 << 100;
    }
    void longMessages()
    {
        QFETCH(int, lines);
        QFETCH(int, lineBytes);
        // The message opens a quote that is closed only after the loop, so the whole filler counts
        // as the rejected input.
        std::string errors = "Exception in thread \"main\" java.lang.NumberFormatException: For input string: \"";
        // Half of the bytes are "x" and half are two-byte "ж": for 100 bytes that is 50 + 25 * 2.
        // The last line gets no line break, so that the closing quote follows directly.
        for (int i = 0; i < lines; ++i)
            errors += std::string(std::size_t(lineBytes / 2), 'x') + QString(lineBytes / 4, u'ж').toStdString()
                      + (i + 1 < lines ? "\n" : "");
        errors += "\"\n"
                  "\tat java.base/java.lang.Integer.parseInt(Integer.java:668)\n"
                  "\tat Hello.main(Hello.java:9)\n";
        ErrorCapture capture;
        // The step is odd and "ж" has two bytes, so within a long run of them every second cut
        // falls inside a character.
        for (std::size_t at = 0; at < errors.size(); at += 4093) // pieces that cut characters
            capture.append(std::string_view(errors).substr(at, 4093));
        const std::string kept = capture.text();
        QVERIFY(kept.size() <= ErrorCapture::kKeptBytes + 2 * ErrorCapture::kLineLimit);
        // Decoding turns a broken sequence into a replacement character, so the bytes come back
        // unchanged only if no character was cut.
        QVERIFY(QString::fromUtf8(kept.data(), qsizetype(kept.size())).toUtf8().toStdString() == kept); // whole UTF-8
        const CrashReading r = readCrash(kept, folder({{"Hello.java", 12}}));
        QCOMPARE(QString::fromStdString(r.exceptionClass), QString("java.lang.NumberFormatException"));
        // The frames stand behind the huge message, so shortening it must not cost the trace.
        QCOMPARE(placeOf(r), QString("Hello.java:9"));
        const QString explanation = QString::fromStdString(r.explanation);
        // The quoted piece comes from the start of the input. On failure only the first characters
        // are printed, not a possibly huge text.
        QVERIFY2(explanation.startsWith("строку «xxxx"), qPrintable(explanation.left(100)));
        QVERIFY2(explanation.size() < 300, qPrintable(explanation.left(400)));
        QVERIFY(r.message.size() < 1000);
    }

    void captureKeepsTheLastLines()
    {
        // About 919 KB of frames follow a 43-byte header: the header must survive, older frames
        // may go, and the line before the exception is dropped.
        ErrorCapture capture;
        capture.append("before\nException in thread \"main\" java.lang.Error\n");
        for (int i = 0; i < 30000; ++i)
            capture.append("\tat Deep.call(Deep.java:" + std::to_string(i + 1) + ")\n");
        // A last line without a line break must show up in text() too, as the program can end in
        // the middle of one.
        capture.append("unfinished");
        const std::string kept = capture.text();
        // The number of the first kept frame is left open, because it depends on how many bytes
        // are kept.
        QVERIFY(kept.starts_with("Exception in thread \"main\" java.lang.Error\n\tat Deep.call(Deep.java:"));
        QVERIFY(kept.ends_with("\tat Deep.call(Deep.java:30000)\nunfinished"));
        QVERIFY(kept.size() <= ErrorCapture::kKeptBytes + 100);
    }

    void wrapsAtBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("wrapped");
        QTest::newRow("fits") << "один два" << 8 << "один два";
        // "один два" has 8 characters and the next word would make it 12, so the break takes the
        // place of the blank.
        QTest::newRow("at the blank") << "один два три" << 9 << "один два\nтри";
        // "остаток от" fills the width of 10 exactly, though it takes 19 bytes in UTF-8; counting
        // bytes would break it earlier.
        QTest::newRow("characters, not bytes") << "остаток от деления" << 10 << "остаток от\nделения";
        // Ten letters are cut hard into 4, 4 and 2, and the rest still shares its line with the
        // next word: "зи к" is 4 again.
        QTest::newRow("word longer than the line") << "абвгдеёжзи к" << 4 << "абвг\nдеёж\nзи к";
        QTest::newRow("line breaks kept") << "а б\nв г" << 3 << "а б\nв г";
        // A width of 0 means that it is not known, and the text stays as it is.
        QTest::newRow("no width") << "один два" << 0 << "один два";
    }
    void wrapsAtBlanks()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, wrapped);
        QCOMPARE(QString::fromStdString(wrapText(text.toStdString(), width)), wrapped);
    }

    // The explanation at 80 columns: every line within the width, no word
    // broken, the words in order.
    void wrapsTheExplanation()
    {
        const CrashReading r = readCrash("Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
                                         "\tat Hello.main(Hello.java:9)\n",
                                         folder({{"Hello.java", 12}}));
        const QString text = QString::fromStdString(crashLines(r, '/'));
        // One column less than 80, so that a full line leaves the last column free.
        const QString shown = QString::fromStdString(wrapText(text.toStdString(), 79));
        for (const QString &line : shown.split('\n'))
            QVERIFY2(line.size() <= 79, qPrintable(line));
        // Splitting at whitespace makes the two texts comparable: wrapping may change blanks and
        // line breaks, but not lose, split or reorder words.
        QCOMPARE(shown.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts),
                 text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts));
        // Makes sure that something was wrapped; a text with short lines would pass the checks
        // above unchanged.
        QVERIFY(shown.count('\n') > text.count('\n'));
    }

    void shortensByCharacters()
    {
        // The limit counts the kept characters; the "…" comes on top of it, so the result has
        // four. A text of exactly three stays whole.
        QCOMPARE(QString::fromStdString(shortened("деление", 3)), QString("дел…"));
        QCOMPARE(QString::fromStdString(shortened("дел", 3)), QString("дел"));
        // The limit here is in bytes: the second "ж" would need byte 4, so 2 of the 3 allowed
        // bytes are used.
        QCOMPARE(std::string(utf8Prefix("жж", 3)), std::string("ж"));
        QCOMPARE(std::string(wholeCharacters("ab\xD0")), std::string("ab"));
        // "…" is E2 80 A6. With its last byte still to come the whole start of the character is
        // dropped, while the complete one in the next check stays.
        QCOMPARE(std::string(wholeCharacters("ab\xE2\x80")), std::string("ab"));
        QCOMPARE(std::string(wholeCharacters("a\xE2\x80\xA6")), std::string("a\xE2\x80\xA6"));
    }

    void consoleCall()
    {
        // Options are read up to the first argument that is not one; the second --result comes
        // after "java" and belongs to the program. The field program is the index where its
        // arguments begin.
        const ConsoleCall call = readConsoleCall({"--result=/run/user/1000/kelda/run-1.result", "java", "--result=x"});
        QCOMPARE(call.options.resultPath, std::string("/run/user/1000/kelda/run-1.result"));
        QCOMPARE(call.program, std::size_t(1));
        QCOMPARE(readConsoleCall({"java", "-cp", "."}).program, std::size_t(0));
        QCOMPARE(readConsoleCall({"--result="}).program, std::size_t(0));  // no value: no option
        // The index equals the number of arguments here, so a caller has to compare the two before
        // using it.
        QCOMPARE(readConsoleCall({"--result=a"}).program, std::size_t(1)); // no program
    }

    void windowsArguments_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain") << "a b\tc" << QStringList{"a", "b", "c"};
        QTest::newRow("quoted blanks") << "\"C:\\Program Files\\x\" y" << QStringList{"C:\\Program Files\\x", "y"};
        // Windows halves backslashes that stand before a quote: the two here become one, and the
        // quote then opens a quoted part, which keeps the blank.
        QTest::newRow("backslashes before a quote") << "a\\\\\"b c\" d" << QStringList{"a\\b c", "d"};
        QTest::newRow("escaped quote") << "a\\\"b" << QStringList{"a\"b"};
        // No quote follows these backslashes, so they are all kept, even the doubled ones.
        QTest::newRow("backslashes alone") << "C:\\dir\\\\ x" << QStringList{"C:\\dir\\\\", "x"};
        // Inside quotes a doubled quote stands for one quote character and does not end the
        // argument.
        QTest::newRow("doubled quote inside quotes") << "\"a\"\"b\" c" << QStringList{"a\"b", "c"};
        QTest::newRow("empty argument") << "\"\" x" << QStringList{"", "x"};
        QTest::newRow("Cyrillic") << "\"--result=C:\\Users\\Иван Петров\\r.result\" java"
                                  << QStringList{"--result=C:\\Users\\Иван Петров\\r.result", "java"};
    }
    void windowsArguments()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, arguments);
        const std::wstring wide = line.toStdWString();
        QStringList found;
        std::size_t at = 0;
        // The loop ends on a missing argument, not on an empty one, so the "" row still yields its
        // first entry. Each call has to return a next beyond at, or the loop would not finish.
        while (const auto argument = windowsArgument(wide, at)) {
            found << QString::fromStdWString(argument->value);
            at = argument->next;
        }
        QCOMPARE(found, arguments);
    }

    // The console's own name and options come off the front of its line;
    // the rest is the program's line, left as it stands.
    void windowsProgramName()
    {
        const std::wstring line = L"\"C:\\Kelda prog\\kelda-console.exe\"  \"--result=C:\\a b\\r.result\" "
                                  L"C:\\jdk\\bin\\java -cp \"D:\\my work\" Hello";
        const std::size_t name = afterProgramName(line);
        const auto option = windowsArgument(line, name);
        // QVERIFY leaves the test on failure, so the value is not read from an empty optional
        // below.
        QVERIFY(option);
        ConsoleOptions options;
        QVERIFY(takeConsoleOption(QString::fromStdWString(option->value).toStdString(), options));
        QCOMPARE(options.resultPath, std::string("C:\\a b\\r.result"));
        // The position next is already past the blank, and the quotes around D:\my work are
        // untouched; java can therefore split its own line as it was written.
        QCOMPARE(QString::fromStdWString(line.substr(option->next)),
                 QString("C:\\jdk\\bin\\java -cp \"D:\\my work\" Hello"));
        // The name has 17 characters and the blank is skipped as well, so 18 is the index of the
        // "j".
        QCOMPARE(afterProgramName(L"kelda-console.exe java"), std::size_t(18));
    }

    void titles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("title");
        // "-cp" takes the following argument with it; otherwise "/my work" would pass for the
        // class.
        QTest::newRow("class") << QStringList{"/jdk/bin/java", "-cp", "/my work", "com.example.Hello"}
                               << "com.example.Hello";
        // "-Dx=1" stands alone while "--class-path" takes "a"; the first argument left over is the
        // class, and "arg" after it is ignored.
        QTest::newRow("options first") << QStringList{"java", "-Dx=1", "--class-path", "a", "Hello", "arg"} << "Hello";
        QTest::newRow("jar") << QStringList{"java", "-jar", "/w/Game.jar"} << "Game.jar";
        // Of module/class only the part after the slash is shown.
        QTest::newRow("module") << QStringList{"java", "-m", "app/app.Main"} << "app.Main";
        // With no class to name, the title falls back to the program's file name, cut at a
        // backslash as well as at a slash.
        QTest::newRow("no class") << QStringList{"C:\\jdk\\bin\\java.exe", "-version"} << "java.exe";
    }
    void titles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, title);
        std::vector<std::string> list;
        for (const QString &a : arguments)
            list.push_back(a.toStdString());
        QCOMPARE(QString::fromStdString(programTitle(list)), title);
        // Escape, bell and line break are dropped from the title, since a bell inside it would end
        // the sequence early and the rest would reach the terminal as output. The visible "]0;x"
        // stays.
        QCOMPARE(titleSequence("Hello\033]0;x\007\n"), std::string("\033]0;Hello]0;x\007"));
    }

    void ctrlC()
    {
        // The first argument tells whether a signal ended the program. If so, the number is the
        // signal, and 2 is SIGINT; if not, it is the exit code, and 130 is the usual 128 + 2.
        QVERIFY(endedByCtrlC(true, 2));
        QVERIFY(endedByCtrlC(false, 130));
        QVERIFY(endedByCtrlC(false, -1073741510)); // STATUS_CONTROL_C_EXIT
        QVERIFY(!endedByCtrlC(true, 9));
        // The same 2 as a plain exit code is the program's own result, not an interruption.
        QVERIFY(!endedByCtrlC(false, 2));
        QVERIFY(!endedByCtrlC(false, 0));
    }

    // The reset comes before the console's lines; a restore the normal
    // screen does brings back what was saved just before, so the attributes
    // are reset after it.
    void terminalResetOrder()
    {
        const std::string reset = terminalReset();
        // An octal escape takes at most three digits, so "\0337" is ESC followed by "7", which
        // saves the cursor. It has to come before leaving the alternate screen, which restores a
        // saved cursor.
        QVERIFY(reset.starts_with("\0337\033[?1049l"));
        QVERIFY(reset.find("\033[0m") > reset.find("\033[?1049l"));
        // A program may have hidden the cursor before it ended; this sequence shows it again.
        QVERIFY(reset.find("\033[?25h") != std::string::npos);
    }
};

// Creates a QCoreApplication without any GUI, so the tests also run where there is no display.
QTEST_GUILESS_MAIN(ConsoleRulesTest)
#include "test_console_rules.moc"
