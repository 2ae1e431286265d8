// The console a run starts in (kelda-console) over real java runs: one tiny
// program per row, compiled by the real javac. The console passes java's
// error output through unchanged, then explains the crash in Russian with the
// place in the pupil's file, and says how the program ended.
#include "needed_tools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Program {
    QString name;
    QByteArray source; // the class body's lines, after "public class <name> {"
};

// One row per program: a class that crashes as a pupil's would.
const QList<Program> &programs()
{
    static const QList<Program> list = {
        {"Div", "    public static void main(String[] args) {\n"
                "        int zero = 0;\n"
                "        System.out.println(1 / zero);\n"
                "    }\n"},
        {"Arr", "    public static void main(String[] args) {\n"
                "        int[] a = new int[3];\n"
                "        a[5] = 1;\n"
                "    }\n"},
        {"Str", "    public static void main(String[] args) {\n"
                "        System.out.println(\"abc\".charAt(10));\n"
                "    }\n"},
        {"Npe", "    static String name;\n"
                "    public static void main(String[] args) {\n"
                "        System.out.println(name.length());\n"
                "    }\n"},
        {"Nfe", "    public static void main(String[] args) {\n"
                "        java.util.Scanner in = new java.util.Scanner(System.in);\n"
                "        int n = Integer.parseInt(in.nextLine());\n"
                "    }\n"},
        {"Ime", "    public static void main(String[] args) {\n"
                "        java.util.Scanner in = new java.util.Scanner(System.in);\n"
                "        int n = in.nextInt();\n"
                "    }\n"},
        {"Nse", "    public static void main(String[] args) {\n"
                "        java.util.Scanner in = new java.util.Scanner(System.in);\n"
                "        String line = in.nextLine();\n"
                "    }\n"},
        {"Cce", "    public static void main(String[] args) {\n"
                "        Object o = Integer.valueOf(5);\n"
                "        String s = (String) o;\n"
                "    }\n"},
        {"Neg", "    public static void main(String[] args) {\n"
                "        int n = -5;\n"
                "        int[] a = new int[n];\n"
                "    }\n"},
        {"Soe", "    static int depth(int n) { return depth(n + 1) + 1; }\n"
                "    public static void main(String[] args) {\n"
                "        depth(0);\n"
                "    }\n"},
        {"Oom", "    public static void main(String[] args) {\n"
                "        long[] a = new long[Integer.MAX_VALUE];\n"
                "    }\n"},
        {"Iae", "    public static void main(String[] args) {\n"
                "        Thread.currentThread().setPriority(100);\n"
                "    }\n"},
        {"Other", "    public static void main(String[] args) {\n"
                  "        throw new IllegalStateException(\"сломалось\");\n"
                  "    }\n"},
        {"Fine", "    public static void main(String[] args) {\n"
                 "        System.out.println(\"Привет\");\n"
                 "    }\n"},
        {"Exit", "    public static void main(String[] args) {\n"
                 "        System.exit(3);\n"
                 "    }\n"},
        {"NoMain", "    static void main(String[] args) {\n"
                   "    }\n"},
    };
    return list;
}

struct Run {
    QByteArray out;
    QByteArray err;
    int exitCode = -1;
};

Run run(const QString &program, const QStringList &arguments, const QString &folder, const QByteArray &input)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, arguments);
    Run r;
    if (!p.waitForStarted(60000))
        return r;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    r.exitCode = p.exitCode();
    return r;
}

} // namespace

class CrashExplanationTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_console;
    QString m_java;

    QString folder() const { return m_dir.path() + "/my work"; }

private slots:
    void initTestCase()
    {
        const QString javac = QStandardPaths::findExecutable("javac");
        m_java = QStandardPaths::findExecutable("java");
        KELDA_NEEDS_TOOL(!javac.isEmpty() && !m_java.isEmpty(), "no JDK on the search path");
        m_console = qEnvironmentVariable("KELDA_TEST_PROGRAM_DIR") + "/kelda-console";
        QVERIFY2(QFileInfo(m_console).isExecutable(), qPrintable(m_console));
        QVERIFY(QDir().mkpath(folder()));
        QStringList sources{"-encoding", "utf8"};
        for (const Program &p : programs()) {
            QFile file(folder() + "/" + p.name + ".java");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("public class " + p.name.toUtf8() + " {\n" + p.source + "}\n");
            sources << p.name + ".java";
        }
        const Run javacRun = run(javac, sources, folder(), {});
        QVERIFY2(javacRun.exitCode == 0, javacRun.err.constData());
    }

    void explainsTheCrash_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("explanation"); // the start of it; empty: none
        QTest::addColumn<QString>("place");       // empty: none

        const auto place = [](int line, const char *file) {
            return QString("Место ошибки: в строке %1 файла %2.").arg(line).arg(file);
        };
        QTest::newRow("ArithmeticException") << "Div" << QByteArray() << 1
            << "Пояснение: деление на ноль." << place(4, "Div.java");
        QTest::newRow("ArrayIndexOutOfBoundsException") << "Arr" << QByteArray() << 1
            << "Пояснение: обращение к элементу массива за его пределами — к элементу с номером 5, а в массиве 3 эл. "
               "с номерами от 0 до 2." << place(4, "Arr.java");
        QTest::newRow("StringIndexOutOfBoundsException") << "Str" << QByteArray() << 1
            << "Пояснение: обращение к символу за пределами строки." << place(3, "Str.java");
        QTest::newRow("NullPointerException, helpful message") << "Npe" << QByteArray() << 1
            << "Пояснение: обращение к объекту, которого нет: значение равно null." << place(4, "Npe.java");
        QTest::newRow("NumberFormatException") << "Nfe" << QByteArray("12a\n") << 1
            << "Пояснение: строку «12a» нельзя превратить в число." << place(4, "Nfe.java");
        QTest::newRow("InputMismatchException") << "Ime" << QByteArray("пять\n") << 1
            << "Пояснение: введено не то, что ждала программа" << place(4, "Ime.java");
        QTest::newRow("NoSuchElementException") << "Nse" << QByteArray() << 1
            << "Пояснение: программа хотела прочитать ещё одно значение, но ввод закончился." << place(4, "Nse.java");
        QTest::newRow("ClassCastException") << "Cce" << QByteArray() << 1
            << "Пояснение: объект типа «Integer» нельзя привести к типу «String»." << place(4, "Cce.java");
        QTest::newRow("NegativeArraySizeException") << "Neg" << QByteArray() << 1
            << "Пояснение: размер нового массива отрицательный (-5)." << place(4, "Neg.java");
        QTest::newRow("StackOverflowError") << "Soe" << QByteArray() << 1
            << "Пояснение: переполнение стека" << place(2, "Soe.java");
        QTest::newRow("OutOfMemoryError") << "Oom" << QByteArray() << 1
            << "Пояснение: программе не хватило памяти" << place(3, "Oom.java");
        QTest::newRow("IllegalArgumentException") << "Iae" << QByteArray() << 1
            << "Пояснение: методу передано недопустимое значение." << place(3, "Iae.java");
        QTest::newRow("unknown: the place alone") << "Other" << QByteArray() << 1 << "" << place(3, "Other.java");
        QTest::newRow("a normal end") << "Fine" << QByteArray() << 0 << "" << "";
        QTest::newRow("an exit code, no exception") << "Exit" << QByteArray() << 3 << "" << "";
    }
    void explainsTheCrash()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, explanation);
        QFETCH(QString, place);
        const QStringList javaArguments{"-cp", folder(), program};

        const Run direct = run(m_java, javaArguments, folder(), input);
        QCOMPARE(direct.exitCode, code);
        // The same input, then its end: the console's wait for Enter ends there too.
        const Run shown = run(m_console, QStringList{m_java} + javaArguments, folder(), input);

        QCOMPARE(shown.err, direct.err); // java's error output as java wrote it
        QVERIFY2(shown.out.startsWith(direct.out), shown.out.constData());
        const QStringList said = QString::fromUtf8(shown.out.mid(direct.out.size())).split('\n');
        QStringList expected{""};
        if (!explanation.isEmpty()) {
            QVERIFY2(said.value(1).startsWith(explanation), qPrintable(said.value(1)));
            expected << said.value(1);
        }
        if (!place.isEmpty())
            expected << place;
        expected << QString("Программа завершилась (код %1). Нажмите Enter, чтобы закрыть окно.").arg(code) << "";
        QCOMPARE(said, expected);
        QCOMPARE(shown.exitCode, code);
    }

    void explainsTheLaunchersErrors_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("class not compiled") << "Missing"
            << "Пояснение: Java не нашла класс «Missing». Сначала скомпилируйте программу (F7).";
        QTest::newRow("package does not match the folder") << "demo.Fine"
            << "Пояснение: Java не нашла класс «demo.Fine». Сначала скомпилируйте программу (F7).";
        QTest::newRow("no main method") << "NoMain"
            << "Пояснение: в классе «NoMain» нет метода main.";
    }
    void explainsTheLaunchersErrors()
    {
        QFETCH(QString, className);
        QFETCH(QString, explanation);
        const QStringList javaArguments{"-cp", folder(), className};
        const Run direct = run(m_java, javaArguments, folder(), {});
        QCOMPARE(direct.exitCode, 1);
        QVERIFY(direct.err.startsWith("Error: "));
        const Run shown = run(m_console, QStringList{m_java} + javaArguments, folder(), "\n");
        QCOMPARE(shown.err, direct.err);
        const QStringList said = QString::fromUtf8(shown.out).split('\n');
        QCOMPARE(said.size(), 4);
        QVERIFY2(said[1].startsWith(explanation), qPrintable(said[1]));
        QCOMPARE(said[2], QString("Программа завершилась (код 1). Нажмите Enter, чтобы закрыть окно."));
    }

    void programThatCannotStart()
    {
        const Run shown = run(m_console, {folder() + "/no such java", "-version"}, folder(), "\n");
        QCOMPARE(shown.err, QByteArray());
        QVERIFY2(shown.out.startsWith("\nНе удалось запустить " + folder().toUtf8() + "/no such java: "),
                 shown.out.constData());
        QVERIFY(shown.out.endsWith(". Нажмите Enter, чтобы закрыть окно.\n"));
        QCOMPARE(shown.exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(CrashExplanationTest)
#include "test_crash_explanations.moc"
