// The console a run starts in (kelda-console) over real java runs: one tiny
// program per row, compiled by the real javac. The console passes java's
// error output through unchanged, then explains the crash in Russian with the
// place in the pupil's file, says how the program ended, and leaves the same
// in its result file, which the editor reads into the pane's line and the
// place it marks.
#include "compile_run/rules/run_result.h"

#include "console_runs.h"
#include "needed_tools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelda;
using namespace kelda::test;

namespace {

// One Java source to write and compile. All entries go to javac in a single call, so a class in
// one file may use a class in another, as Caller uses Helper and UsesLib uses Lib.
struct Program {
    // Written below folder() and also handed to javac as it stands, which works because javac runs
    // with that folder as its working directory. Java wants it to match the name of the public
    // class inside.
    QString file; // below the folder
    // Written byte for byte, so Russian literals reach javac in UTF-8, the encoding named on its
    // command line.
    QByteArray source;
};

QByteArray publicClass(const QByteArray &name, const QByteArray &body)
{
    return "public class " + name + " {\n" + body + "}\n";
}

// The programs, each a class that crashes as a pupil's would; their lines
// are counted from the class's first line.
const QList<Program> &programs()
{
    static const QList<Program> list = {
        {"Div.java", publicClass("Div", "    public static void main(String[] args) {\n"
                                        "        int zero = 0;\n"
                                        "        System.out.println(1 / zero);\n"
                                        "    }\n")},
        {"Arr.java", publicClass("Arr", "    static void fill(int[] a) {\n"
                                        "        a[5] = 1;\n"
                                        "    }\n"
                                        "    public static void main(String[] args) {\n"
                                        "        fill(new int[3]);\n"
                                        "    }\n")},
        {"Str.java", publicClass("Str", "    public static void main(String[] args) {\n"
                                        "        System.out.println(\"abc\".charAt(10));\n"
                                        "    }\n")},
        {"Npe.java", publicClass("Npe", "    static String name;\n"
                                        "    public static void main(String[] args) {\n"
                                        "        System.out.println(name.length());\n"
                                        "    }\n")},
        {"Nfe.java", publicClass("Nfe", "    public static void main(String[] args) {\n"
                                        "        java.util.Scanner in = new java.util.Scanner(System.in);\n"
                                        "        int n = Integer.parseInt(in.nextLine());\n"
                                        "    }\n")},
        {"Ime.java", publicClass("Ime", "    public static void main(String[] args) {\n"
                                        "        java.util.Scanner in = new java.util.Scanner(System.in);\n"
                                        "        int n = in.nextInt();\n"
                                        "    }\n")},
        {"Nse.java", publicClass("Nse", "    public static void main(String[] args) {\n"
                                        "        java.util.Scanner in = new java.util.Scanner(System.in);\n"
                                        "        String line = in.nextLine();\n"
                                        "    }\n")},
        {"Cce.java", publicClass("Cce", "    public static void main(String[] args) {\n"
                                        "        Object o = Integer.valueOf(5);\n"
                                        "        String s = (String) o;\n"
                                        "    }\n")},
        {"Neg.java", publicClass("Neg", "    public static void main(String[] args) {\n"
                                        "        int n = -5;\n"
                                        "        int[] a = new int[n];\n"
                                        "    }\n")},
        {"Soe.java", publicClass("Soe", "    static int depth(int n) { return depth(n + 1) + 1; }\n"
                                        "    public static void main(String[] args) {\n"
                                        "        depth(0);\n"
                                        "    }\n")},
        {"Oom.java", publicClass("Oom", "    public static void main(String[] args) {\n"
                                        "        long[] a = new long[Integer.MAX_VALUE];\n"
                                        "    }\n")},
        {"Iae.java", publicClass("Iae", "    public static void main(String[] args) {\n"
                                        "        Thread.currentThread().setPriority(100);\n"
                                        "    }\n")},
        {"Other.java", publicClass("Other", "    public static void main(String[] args) {\n"
                                            "        throw new IllegalStateException(\"сломалось\");\n"
                                            "    }\n")},
        // A crash in a second file of the folder.
        {"Caller.java", publicClass("Caller", "    public static void main(String[] args) {\n"
                                              "        System.out.println(Helper.half(7));\n"
                                              "    }\n")},
        {"Helper.java", publicClass("Helper", "    static int half(int n) {\n"
                                              "        int zero = 0;\n"
                                              "        return n / zero;\n"
                                              "    }\n")},
        // A crash in a class whose source is not in the folder (removed
        // after the compile): no place.
        {"UsesLib.java", publicClass("UsesLib", "    public static void main(String[] args) {\n"
                                                "        Lib.fail();\n"
                                                "    }\n")},
        {"Lib.java", publicClass("Lib", "    static void fail() {\n"
                                        "        throw new IllegalStateException(\"в библиотеке\");\n"
                                        "    }\n")},
        // A program of which no source is in the folder: no place at all.
        {"Orphan.java", publicClass("Orphan", "    public static void main(String[] args) {\n"
                                              "        int zero = 0;\n"
                                              "        System.out.println(1 / zero);\n"
                                              "    }\n")},
        // A message holding lines that look like frames of the pupil's file.
        {"Fake.java",
         publicClass("Fake", "    public static void main(String[] args) {\n"
                             "        String frame = \"\\tat Fake.main(Fake.java:999)\";\n"
                             "        throw new IllegalStateException(\"плохо\\n\" + frame + \"\\nи ещё\\n\"\n"
                             "            + frame);\n"
                             "    }\n")},
        // A message of a megabyte, on one line.
        {"Huge.java", publicClass("Huge", "    public static void main(String[] args) {\n"
                                          "        Integer.parseInt(\"7\".repeat(1 << 20));\n"
                                          "    }\n")},
        {"Fine.java", publicClass("Fine", "    public static void main(String[] args) {\n"
                                          "        System.out.println(\"Привет\");\n"
                                          "    }\n")},
        {"Exit.java", publicClass("Exit", "    public static void main(String[] args) {\n"
                                          "        System.exit(3);\n"
                                          "    }\n")},
        {"NoMain.java", publicClass("NoMain", "    static void main(String[] args) {\n"
                                              "    }\n")},
        // A package, its source in the folder itself as Kelda keeps it.
        {"Boxed.java", "package demo;\n\n"
                           + publicClass("Boxed", "    public static void main(String[] args) {\n"
                                                  "        Object[] a = new Object[0];\n"
                                                  "        System.out.println(a[0]);\n"
                                                  "    }\n")},
    };
    return list;
}

// What a finished process left behind. A process that did not start or ran out of time keeps the
// -1 and the empty outputs, so the callers' comparisons with 0, 1 or 3 fail without a separate
// error flag.
struct Run {
    QByteArray out;
    QByteArray err;
    int exitCode = -1;
};

// Runs a process to its end with the given input as the whole of its standard input. It makes no
// test assertions itself; callers judge the Run. Used for javac, for java directly and for the
// console, so the direct and the console runs get the same conditions.
Run run(const QString &program, const QStringList &arguments, const QString &folder, const QByteArray &input)
{
    QProcess p;
    // The relative source names and the "-d ." of the javac call are resolved against this folder.
    p.setWorkingDirectory(folder);
    p.start(program, arguments);
    Run r;
    if (!p.waitForStarted(60000))
        return r;
    p.write(input);
    // Ends the input once the written bytes are delivered. Without it a Scanner asking for more,
    // or the console waiting for Enter, would block until the time limit; the Nse row needs this
    // end of input to get its exception.
    p.closeWriteChannel();
    // QProcess goes on collecting both output channels while it waits, so the megabyte message of
    // Huge cannot fill a pipe and stall the program.
    if (!p.waitForFinished(120000)) {
        // After the kill, the second wait lets the process go before its QProcess is destroyed.
        // What it printed so far is dropped and the exit code stays -1.
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    r.exitCode = p.exitCode();
    return r;
}

// The console prints this line before anything of the program's, so the tests look for it at the
// very start of standard output. It has to equal the console's own wording exactly.
const QString kStopHint = "Чтобы остановить программу, нажмите Ctrl+C или закройте это окно.";

} // namespace

// initTestCase compiles everything once and Qt Test runs it before the other slots, which then
// share the compiled classes. Each slot with a _data partner is run once per row of that partner.
class CrashExplanationTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_console;
    // Used both for the direct run and as the program given to the console, so that the two error
    // outputs can be compared byte for byte.
    QString m_java;
    // Numbers the result files, so no run can read the result of an earlier one. It is also the
    // number of files explainsTheCrash expects to find in "runs", so every call of resultFile()
    // before that check must be followed by a run that leaves its file.
    int m_runs = 0;

    // The space in the name makes each run carry a path with a space through the class path, the
    // console's arguments and the place reported to the editor.
    QString folder() const { return m_dir.path() + "/my work"; }

    // The console's result file for a new run.
    QString resultFile() { return m_dir.path() + "/runs/run-" + QString::number(++m_runs) + ".result"; }

private slots:
    void initTestCase()
    {
        const QString javac = QStandardPaths::findExecutable("javac");
        m_java = QStandardPaths::findExecutable("java");
        // Both are needed: javac for the compile below, java for the direct runs and for the
        // console's.
        KELDA_NEEDS_TOOL(!javac.isEmpty() && !m_java.isEmpty(), "no JDK on the search path");
        m_console = consoleProgram();
        // Checked before any run, so a console that was not built shows up here with its path
        // rather than as failed rows.
        QVERIFY2(QFileInfo(m_console).isExecutable(), qPrintable(m_console));
        QVERIFY(QDir().mkpath(folder()));
        // With "-d ." the classes land in the folder itself, those of a package in a subfolder:
        // demo/Boxed.class, while Boxed.java stays beside the other sources. One class path,
        // folder(), therefore serves "Div" as well as "demo.Boxed".
        QStringList sources{"-encoding", "utf8", "-d", "."};
        // Each file is closed when its QFile leaves scope at the end of the pass, so the contents
        // are on disk before javac reads them.
        for (const Program &p : programs()) {
            QFile file(folder() + "/" + p.file);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(p.source);
            sources << p.file;
        }
        const Run javacRun = run(javac, sources, folder(), {});
        QVERIFY2(javacRun.exitCode == 0, javacRun.err.constData());
        QVERIFY(QFile::remove(folder() + "/Lib.java"));
        QVERIFY(QFile::remove(folder() + "/Orphan.java"));
    }

    void explainsTheCrash_data()
    {
        // The class name as java takes it, with its package, not the file name: "demo.Boxed" for
        // Boxed.java.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("input");
        // Java ends with 1 after an exception that main does not catch; the Exit row's 3 is what
        // the program passes to System.exit.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("explanation"); // the start of it; empty: none
        QTest::addColumn<QString>("source");      // where the crash is; empty: no place
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("pane"); // the pane's line, the current file being Div.java

        // The one crash in the file the pane treats as current, so its line says "строка 4" and
        // leaves the file out. The rows for other files add "файла" and the name.
        QTest::newRow("ArithmeticException in main")
            << "Div" << QByteArray() << 1 << "Пояснение: деление на ноль."
            << "Div.java" << 4 << "Программа завершилась с ошибкой: деление на ноль (ArithmeticException), строка 4";
        QTest::newRow("array index in a method called from main")
            << "Arr" << QByteArray() << 1
            << "Пояснение: обращение к элементу массива за его пределами — к элементу с номером 5, а в массиве 3 эл. "
               "с номерами от 0 до 2."
            << "Arr.java" << 3
            << "Программа завершилась с ошибкой: выход за пределы массива (ArrayIndexOutOfBoundsException), строка 3 "
               "файла Arr.java";
        QTest::newRow("StringIndexOutOfBoundsException")
            << "Str" << QByteArray() << 1 << "Пояснение: обращение к символу за пределами строки."
            << "Str.java" << 3
            << "Программа завершилась с ошибкой: выход за пределы строки (StringIndexOutOfBoundsException), строка 3 "
               "файла Str.java";
        QTest::newRow("NullPointerException, helpful message")
            << "Npe" << QByteArray() << 1 << "Пояснение: обращение к объекту, которого нет: значение равно null."
            << "Npe.java" << 4
            << "Программа завершилась с ошибкой: обращение к null (NullPointerException), строка 4 файла Npe.java";
        QTest::newRow("NumberFormatException")
            << "Nfe" << QByteArray("12a\n") << 1 << "Пояснение: строку «12a» нельзя превратить в число."
            << "Nfe.java" << 4
            << "Программа завершилась с ошибкой: строка не превращается в число (NumberFormatException), строка 4 "
               "файла Nfe.java";
        // InputMismatchException is a subclass of NoSuchElementException, so this row and the next
        // make sure that wrong input and ended input get different explanations.
        QTest::newRow("InputMismatchException")
            << "Ime" << QByteArray("пять\n") << 1 << "Пояснение: введено не то, что ждала программа"
            << "Ime.java" << 4
            << "Программа завершилась с ошибкой: введено не то, что ждала программа (InputMismatchException), "
               "строка 4 файла Ime.java";
        QTest::newRow("NoSuchElementException")
            << "Nse" << QByteArray() << 1
            << "Пояснение: программа хотела прочитать ещё одно значение, но ввод закончился."
            << "Nse.java" << 4
            << "Программа завершилась с ошибкой: ввод закончился (NoSuchElementException), строка 4 файла Nse.java";
        // Java's message names the classes in full, as java.lang.Integer; the explanation is
        // expected to give the short names.
        QTest::newRow("ClassCastException")
            << "Cce" << QByteArray() << 1 << "Пояснение: объект типа «Integer» нельзя привести к типу «String»."
            << "Cce.java" << 4
            << "Программа завершилась с ошибкой: неверное приведение типа (ClassCastException), строка 4 файла "
               "Cce.java";
        QTest::newRow("NegativeArraySizeException")
            << "Neg" << QByteArray() << 1 << "Пояснение: размер нового массива отрицательный (-5)."
            << "Neg.java" << 4
            << "Программа завершилась с ошибкой: отрицательный размер массива (NegativeArraySizeException), строка 4 "
               "файла Neg.java";
        QTest::newRow("StackOverflowError")
            << "Soe" << QByteArray() << 1 << "Пояснение: переполнение стека"
            << "Soe.java" << 2
            << "Программа завершилась с ошибкой: переполнение стека (StackOverflowError), строка 2 файла Soe.java";
        // 2147483647 longs of 8 bytes each come to about 16 GiB in a single array.
        QTest::newRow("OutOfMemoryError")
            << "Oom" << QByteArray() << 1 << "Пояснение: программе не хватило памяти"
            << "Oom.java" << 3
            << "Программа завершилась с ошибкой: не хватило памяти (OutOfMemoryError), строка 3 файла Oom.java";
        QTest::newRow("IllegalArgumentException")
            << "Iae" << QByteArray() << 1 << "Пояснение: методу передано недопустимое значение."
            << "Iae.java" << 3
            << "Программа завершилась с ошибкой: недопустимое значение (IllegalArgumentException), строка 3 файла "
               "Iae.java";
        // An exception with no explanation of its own: the console leaves that line out, still
        // gives the place, and the pane shows only the class name in brackets.
        QTest::newRow("unknown: the place alone")
            << "Other" << QByteArray() << 1 << ""
            << "Other.java" << 3
            << "Программа завершилась с ошибкой (IllegalStateException), строка 3 файла Other.java";
        QTest::newRow("a crash in a second file of the folder")
            << "Caller" << QByteArray() << 1 << "Пояснение: деление на ноль."
            << "Helper.java" << 4
            << "Программа завершилась с ошибкой: деление на ноль (ArithmeticException), строка 4 файла Helper.java";
        QTest::newRow("a crash outside the pupil's files: the caller's place")
            << "UsesLib" << QByteArray() << 1 << ""
            << "UsesLib.java" << 3
            << "Программа завершилась с ошибкой (IllegalStateException), строка 3 файла UsesLib.java";
        // Losing the place does not lose the explanation: the cause is still given, but neither
        // the console nor the pane names a line.
        QTest::newRow("no source in the folder: no place")
            << "Orphan" << QByteArray() << 1 << "Пояснение: деление на ноль."
            << "" << 0 << "Программа завершилась с ошибкой: деление на ноль (ArithmeticException)";
        QTest::newRow("a message holding frames")
            << "Fake" << QByteArray() << 1 << ""
            << "Fake.java" << 4 << "Программа завершилась с ошибкой (IllegalStateException), строка 4 файла Fake.java";
        // The message quotes 1048576 sevens. Only the first ten are compared here;
        // explainsTheCrash separately limits the length of the explanation to under 400
        // characters.
        QTest::newRow("a message of a megabyte")
            << "Huge" << QByteArray() << 1 << "Пояснение: строку «7777777777"
            << "Huge.java" << 3
            << "Программа завершилась с ошибкой: строка не превращается в число (NumberFormatException), строка 3 "
               "файла Huge.java";
        // The trace names demo.Boxed.main with Boxed.java, and the file is found in the folder
        // itself, not in a "demo" subfolder.
        QTest::newRow("a package, the source in the folder")
            << "demo.Boxed" << QByteArray() << 1 << "Пояснение: обращение к элементу массива за его пределами"
            << "Boxed.java" << 6
            << "Программа завершилась с ошибкой: выход за пределы массива (ArrayIndexOutOfBoundsException), строка 6 "
               "файла Boxed.java";
        QTest::newRow("a normal end") << "Fine" << QByteArray() << 0 << ""
                                      << "" << 0 << "Программа завершилась (код 0)";
        QTest::newRow("an exit code, no exception") << "Exit" << QByteArray() << 3 << ""
                                                    << "" << 0 << "Программа завершилась (код 3)";
    }
    // Each row runs twice, first under java alone and then under the console. The first run is the
    // reference for the error output and the program's own output, so neither has to be written
    // into the rows.
    void explainsTheCrash()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, explanation);
        QFETCH(QString, source);
        QFETCH(int, line);
        QFETCH(QString, pane);
        const QStringList javaArguments{"-cp", folder(), program};

        const Run direct = run(m_java, javaArguments, folder(), input);
        // Checked before the console runs, so a program that ends differently under the installed
        // java fails here and is not taken for a console error.
        QCOMPARE(direct.exitCode, code);
        // The same input, then its end: the console's wait for Enter ends there too.
        const QString result = resultFile();
        // The console's own option comes first, then the program to start and that program's
        // arguments.
        const Run shown = run(m_console, QStringList{"--result=" + result, m_java} + javaArguments, folder(), input);

        QCOMPARE(shown.err, direct.err); // java's error output as java wrote it
        const QByteArray hint = kStopHint.toUtf8() + "\n";
        // The hint must come first and the program's output right after it. The offset used in the
        // next step relies on this having held.
        QVERIFY2(shown.out.startsWith(hint + direct.out), shown.out.left(2000).constData());
        // What is left begins and ends with a newline, so the split gives an empty string at both
        // ends. For Div: empty, the explanation, "Место ошибки: в строке 4 файла Div.java.", the
        // line with code 1, empty.
        const QStringList said = QString::fromUtf8(shown.out.mid(hint.size() + direct.out.size())).split('\n');
        QStringList expected{""};
        if (!explanation.isEmpty()) {
            QVERIFY2(said.value(1).startsWith(explanation), qPrintable(said.value(1).left(2000)));
            QVERIFY2(said.value(1).size() < 400, qPrintable(said.value(1).left(2000))); // a long message not repeated
            // The row holds only the start of the explanation, so the text actually shown is put
            // into the expected list once its start and length have passed. A row without an
            // explanation adds nothing, and an unexpected one then fails the comparison of the
            // lists.
            expected << said.value(1);
        }
        if (!source.isEmpty())
            expected << QString("Место ошибки: в строке %1 файла %2.").arg(line).arg(source);
        expected << QString("Программа завершилась (код %1). Нажмите Enter, чтобы закрыть окно.").arg(code) << "";
        // Comparing the whole list also catches extra lines, a wrong order and a place printed for
        // a row that should have none.
        QCOMPARE(said, expected);
        QCOMPARE(shown.exitCode, code);

        // What the editor learns: the same end, and the place to mark.
        const std::optional<RunResult> r = readRunResultFile(result);
        QVERIFY(r);
        QCOMPARE(r->ending, RunResult::Ending::Exited);
        QCOMPARE(r->code, code);
        // The result holds the file relative to the folder, as "Helper.java"; runResultPlace turns
        // it into a full path below.
        QCOMPARE(r->file, source);
        QCOMPARE(r->line, line);
        const Profile profile = Profile::builtIn();
        QCOMPARE(runResultLine(profile, *r, folder(), folder() + "/Div.java"), pane);
        const std::optional<RunPlace> place = runResultPlace(profile, *r, folder());
        // A place must be there exactly when the row names a source; for Orphan, Fine and Exit
        // there must be none.
        QCOMPARE(bool(place), !source.isEmpty());
        if (place) {
            QCOMPARE(place->file, folder() + "/" + source);
            QVERIFY2(QFileInfo(place->file).isFile(), qPrintable(place->file));
            QVERIFY2(place->text.startsWith(r->exceptionClass), qPrintable(place->text));
        }
        // The test never makes "runs" itself; the console has to, when it writes its first result.
        // The count covers the earlier rows too, whose files stay after being read.
        QVERIFY(QDir(m_dir.path() + "/runs").entryList(QDir::Files).size() == m_runs); // no temporary left
    }

    // Here java itself refuses to run the class, so there is no exception trace of the pupil's
    // program and no place to expect.
    void explainsTheLaunchersErrors_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("pane");
        QTest::newRow("class not compiled")
            << "Missing"
            << "Пояснение: Java не нашла класс «Missing». Сначала скомпилируйте программу (F7)."
            << "Программа не запустилась: Java не нашла класс «Missing»";
        // Fine.class lies in the folder without a package. The name demo.Fine sends java to
        // demo/Fine.class, which does not exist, although the "demo" folder does because of Boxed.
        QTest::newRow("package does not match the folder")
            << "demo.Fine"
            << "Пояснение: Java не нашла класс «demo.Fine». Сначала скомпилируйте программу (F7)."
            << "Программа не запустилась: Java не нашла класс «demo.Fine»";
        // The main of NoMain is static but not public, and this row counts on a launcher that does
        // not accept it.
        QTest::newRow("no main method") << "NoMain"
                                        << "Пояснение: в классе «NoMain» нет метода main."
                                        << "Программа не запустилась: в классе «NoMain» нет метода main";
    }
    void explainsTheLaunchersErrors()
    {
        QFETCH(QString, className);
        QFETCH(QString, explanation);
        QFETCH(QString, pane);
        const QStringList javaArguments{"-cp", folder(), className};
        const Run direct = run(m_java, javaArguments, folder(), {});
        QCOMPARE(direct.exitCode, 1);
        // Makes sure the row really meets the launcher's own message; the trace of an uncaught
        // exception starts with "Exception in thread" instead.
        QVERIFY(direct.err.startsWith("Error: "));
        const QString result = resultFile();
        // The program never gets to read, so the newline is left for the console as the press of
        // Enter.
        const Run shown = run(m_console, QStringList{"--result=" + result, m_java} + javaArguments, folder(), "\n");
        QCOMPARE(shown.err, direct.err);
        const QStringList said = QString::fromUtf8(shown.out).split('\n');
        // The hint, an empty line, the explanation, the ending and the empty string after the last
        // newline. A place line would make six. The check also has to come before the indexing
        // below.
        QCOMPARE(said.size(), 5);
        QCOMPARE(said[0], kStopHint);
        QVERIFY2(said[2].startsWith(explanation), qPrintable(said[2]));
        QCOMPARE(said[3], QString("Программа завершилась (код 1). Нажмите Enter, чтобы закрыть окно."));
        const std::optional<RunResult> r = readRunResultFile(result);
        QVERIFY(r);
        // The exit code alone cannot tell this from a crash, since both give 1. The pane says "не
        // запустилась" here instead of "завершилась".
        QVERIFY(r->launcherError);
        QCOMPARE(runResultLine(Profile::builtIn(), *r, folder(), folder() + "/Div.java"), pane);
        QVERIFY(!runResultPlace(Profile::builtIn(), *r, folder()));
    }

    // The program handed to the console does not exist, so unlike the launcher's errors there is
    // no java output to pass on and no exit code of a program to repeat.
    void programThatCannotStart()
    {
        const QString result = resultFile();
        const Run shown = run(m_console, {"--result=" + result, folder() + "/no such java", "-version"}, folder(),
                              "\n");
        // The console's own message goes to standard output, beside the hint; the error output
        // stays empty because no program wrote to it.
        QCOMPARE(shown.err, QByteArray());
        const QByteArray line = "\nНе удалось запустить " + folder().toUtf8()
                                + "/no such java: программа не найдена. "
                                  "Нажмите Enter, чтобы закрыть окно.\n";
        QCOMPARE(shown.out, kStopHint.toUtf8() + "\n" + line);
        QCOMPARE(shown.exitCode, 1);
        const std::optional<RunResult> r = readRunResultFile(result);
        QVERIFY(r);
        // The same sentence as in the window, without the request to press Enter. No current file
        // is given, as there is no place to relate to one.
        QCOMPARE(runResultLine(Profile::builtIn(), *r, folder(), QString()),
                 "Не удалось запустить " + folder() + "/no such java: программа не найдена");
    }

    // The result's folder cannot be made: the console says so in its window
    // and ends as it would.
    void resultThatCannotBeWritten()
    {
        // An ordinary file stands where the result's folder should be, so making the folder fails
        // whatever rights the user has. It lies outside "runs" and the path is not taken from
        // resultFile(), so the count of result files stays right.
        QFile blocker(m_dir.path() + "/not a folder");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString result = blocker.fileName() + "/run-x.result";
        const Run shown = run(m_console, {"--result=" + result, m_java, "-cp", folder(), "Fine"}, folder(), "\n");
        // A result that cannot be saved must not change the code the console passes on from the
        // program.
        QCOMPARE(shown.exitCode, 0);
        const QStringList said = QString::fromUtf8(shown.out).split('\n');
        // Counted from the end because the program's own output comes earlier: the last item is
        // the empty string after the final newline, the one before it the ending, and this the
        // third from the end. value() gives an empty string if there are fewer items, so the
        // comparison fails without reading out of range.
        QCOMPARE(said.value(said.size() - 3), "Kelda не узнает, как завершилась программа: не удалось записать файл "
                                                  + result + " (на его пути не папка, а файл).");
        QCOMPARE(said.value(said.size() - 2),
                 QString("Программа завершилась (код 0). Нажмите Enter, чтобы закрыть окно."));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CrashExplanationTest)
#include "test_crash_explanations.moc"
