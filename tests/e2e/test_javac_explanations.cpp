// The explanation table against the installed javac: each row compiles a
// small broken source, so a JDK whose wording differs is caught here.
#include "compile_run/rules/javac_diagnostics.h"
#include "compile_run/rules/compile_report.h"
#include "compile_run/rules/java_commands.h"
#include "compile_run/rules/javac_explanations.h"

#include "needed_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelda;

class JavacExplanationsEndToEnd : public QObject {
    Q_OBJECT

    QString m_javac;

private slots:
    void initTestCase()
    {
        m_javac = QStandardPaths::findExecutable("javac");
        KELDA_NEEDS_TOOL(!m_javac.isEmpty(), "no javac on the search path");
    }

    void explainsWhatJavacSays_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("fragment"); // in the explanation of one of javac's diagnostics

        const auto row = [](const char *name, const QByteArray &body, const QString &fragment) {
            QTest::newRow(name) << "Main.java" << "public class Main {\n" + body + "\n}\n" << fragment;
        };
        row("cannot find symbol: variable", "void m() { int x = y; }", "переменную «y»");
        row("cannot find symbol: method", "void m() { foo(1); }", "метод «foo(int)»");
        row("cannot find symbol: class", "void m() { Strin s; }", "класс «Strin»");
        row("';' expected", "void m() { int x = 1 }", "точки с запятой");
        row("')' expected", "void m() { System.out.println(1; }", "не хватает: «)»");
        row("<identifier> expected", "int public x;", "имя (переменной, метода или класса)");
        QTest::newRow("class, interface, enum, or record expected")
            << "Main.java" << QByteArray("public class Main { }\n}\n") << "начало класса";
        QTest::newRow("reached end of file")
            << "Main.java" << QByteArray("public class Main { void m() {\n") << "не хватает закрывающей фигурной";
        row("unclosed string literal", "String s = \"abc;", "закрывающей кавычки");
        row("unclosed character literal", "char c = 'ab;", "одинарных кавычках");
        row("unclosed comment", "/* abc", "«*/»");
        row("illegal start of expression", "void m() { int x = ); }", "не может начинаться выражение");
        row("illegal start of type", "public void m() { } public )", "объявление переменной или метода");
        row("not a statement", "void m() { 1 + 2; }", "Это не команда");
        row("illegal character", "void m() { int x = 1 # 2; }", "Недопустимый символ '#'");
        row("incompatible types", "void m() { int x = \"s\"; }", "типа «String»");
        row("possible lossy conversion", "void m() { int x = 1.5; }", "«double»");
        row("missing return statement", "int m() { }", "return значение;");
        row("might not have been initialized", "void m() { int x; x++; }", "«x = 0;»");
        row("already defined", "void m() { int x = 1; int x = 2; }", "«x» уже объявлена");
        row("non-static variable", "int f; public static void main(String[] a) { f = 1; }", "Переменная «f»");
        row("non-static method", "void g() {} public static void main(String[] a) { g(); }", "Метод «g()»");
        QTest::newRow("public class in the wrong file")
            << "Other.java" << QByteArray("public class Main { }\n") << "файле «Main.java»";
        row("unreachable statement", "void m() { return; int x = 1; }", "никогда не выполнится");
        row("bad operand types", "void m() { boolean b = true; String s = \"a\"; int r = s - b; }",
            "«String» и «boolean»");
        row("final variable", "final int k = 1; void m() { k = 2; }", "«k» объявлена как final");
        row("method arguments", "void f(int a) {} void m() { f(\"x\", 2); }", "нужно «int», а передано «String,int»");
        row("constructor arguments", "Main(int a) {} void m() { new Main(); }", "передано ничего");
        row("else without if", "void m() { int x = 1; x++; else { x--; } }", "«else»");
        row("integer number too large", "void m() { int x = 3000000000; }", "3000000000L");
        row("unreported exception", "void m() { throw new java.io.IOException(\"x\"); }", "«IOException»");
        row("return value from a void method", "void m() { return 5; }", "void");
        row("array required", "void m() { int x = 1; int y = x[0]; }", "не массив");
        row("unchecked note",
            "void m() { java.util.List l = new java.util.ArrayList(); l.add(\"x\"); int z = \"\"; }",
            "ArrayList<String>");
        row("the note's advice to recompile",
            "void m() { java.util.List l = new java.util.ArrayList(); l.add(\"x\"); int z = \"\"; }",
            "ничего делать не нужно");
        row("deprecation note", "void m() { new java.util.Date().getYear(); int z = \"\"; }", "устаревший");
        row("removal warning", "void m() { Integer i = new Integer(5); int z = \"\"; }", "«Integer(int)» устарело");
        row("a method written as a field", "void m() { int n = \"a\".length; }", "«length()»");
        row("an array's length written as a method", "void m() { int[] a = {}; int k = a.length(); }",
            "поле length, его пишут без скобок");
        row("a slip of a declared name", "void m() { int count = 0; cuont++; }",
            "вы имели в виду «count»? Java не знает переменную «cuont»");
        row("super in a static method", "static void m() { super.toString(); }", "в статическом методе");
        row("super() not first", "Main() { int x = 1; super(); }", "первой командой конструктора");
        QTest::newRow("import in the middle of the file")
            << "Main.java" << QByteArray("public class Main { }\nimport java.util.List;\n")
            << "import стоит не на своём месте";
        QTest::newRow("no JavaFX in this JDK")
            << "Main.java" << QByteArray("import javafx.application.Application;\npublic class Main { }\n")
            << "нет JavaFX";
        row("@Override on nothing", "@Override public void foo() {}", "уберите @Override");
    }
    void explainsWhatJavacSays()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, source);
        QFETCH(QString, fragment);

        QTemporaryDir dir;
        QFile out(dir.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(source);
        out.close();

        QProcess javac;
        javac.setWorkingDirectory(dir.path());
        javac.setProcessChannelMode(QProcess::MergedChannels);
        // A quick start for a short job.
        javac.start(m_javac, {"-J-XX:TieredStopAtLevel=1", "-J-XX:+UseSerialGC", "-encoding", "utf8", file});
        QVERIFY(javac.waitForFinished(120000));
        const QString said = QString::fromUtf8(javac.readAll());

        const QList<JavacDiagnostic> diagnostics = parseJavacDiagnostics(said);
        QVERIFY2(!diagnostics.isEmpty(), qPrintable(said));
        const QStringList names = sourceNames(source.split('\n'));
        bool found = false;
        for (const JavacDiagnostic &d : diagnostics)
            found = found || explainDiagnostic(d, names).contains(fragment);
        QVERIFY2(found, qPrintable("not explained as expected:\n" + said));
    }

    // A public class in a file of another name: the mark goes on the
    // class's name, not on "class".
    void publicClassInTheWrongFilePointsAtItsName()
    {
        QTemporaryDir dir;
        writeSource(dir, "Other.java", "public class Main { }\n");
        const QList<JavacDiagnostic> diagnostics = parseJavacDiagnostics(compile(dir, "Other.java"));
        QCOMPARE(diagnostics.size(), 1);
        QCOMPARE(diagnosticColumn(diagnostics[0]), 13);
    }

    // javac speaks the system's language where its JDK has one; given the
    // compile's environment it speaks English whatever the locale, and the
    // runtime's notice of that is no part of what is read.
    void anySystemLanguageReadsAsEnglish()
    {
        const QString localedef = QStandardPaths::findExecutable("localedef");
        if (localedef.isEmpty())
            QSKIP("no localedef to make a Japanese locale with");
        QTemporaryDir locales;
        QProcess make;
        make.setProcessChannelMode(QProcess::MergedChannels);
        make.start(localedef, {"-i", "ja_JP", "-f", "UTF-8", locales.filePath("ja_JP.UTF-8")});
        QVERIFY(make.waitForFinished(120000));
        // localedef makes the folder before it reads the sources, and ends
        // with 1 for mere warnings: only a locale with its character table
        // is one (the sources come with the package locales).
        const bool made = make.exitStatus() == QProcess::NormalExit && make.exitCode() <= 1
                          && QFileInfo(locales.filePath("ja_JP.UTF-8/LC_CTYPE")).isFile();
        if (!made)
            QSKIP(qPrintable("localedef could not make ja_JP.UTF-8 (the package locales holds its sources): "
                             + QString::fromLocal8Bit(make.readAll()).trimmed()));

        QTemporaryDir dir;
        writeSource(dir, "Main.java", "public class Main { void m() { int x = y; } }\n");
        QProcessEnvironment japanese = QProcessEnvironment::systemEnvironment();
        japanese.insert("LOCPATH", locales.path());
        japanese.insert("LANG", "ja_JP.UTF-8");
        japanese.insert("LC_ALL", "ja_JP.UTF-8");
        japanese.remove("JAVA_TOOL_OPTIONS");

        // Without it, the test would prove nothing: javac speaks Japanese here.
        const QString native = compile(dir, "Main.java", japanese);
        QVERIFY2(!native.contains("cannot find symbol"), qPrintable(native));

        QProcessEnvironment english = japanese;
        for (const QString &setting : javacEnvironment(QString()))
            english.insert(setting.section('=', 0, 0), setting.section('=', 1));
        ChildEnd end;
        end.exitCode = 1;
        end.output = compile(dir, "Main.java", english).toUtf8();
        const QString read = javacOutputText(end);
        QVERIFY2(read.startsWith("Main.java:1: error: cannot find symbol\n"), qPrintable(read));
        const QList<JavacDiagnostic> diagnostics = parseJavacDiagnostics(read);
        QCOMPARE(diagnostics.size(), 1);
        QVERIFY(explainDiagnostic(diagnostics[0]).contains("переменную «y»"));
    }

private:
    static void writeSource(const QTemporaryDir &dir, const QString &file, const QByteArray &source)
    {
        QFile out(dir.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(source);
    }

    QString compile(const QTemporaryDir &dir, const QString &file,
                    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess javac;
        javac.setWorkingDirectory(dir.path());
        javac.setProcessChannelMode(QProcess::MergedChannels);
        javac.setProcessEnvironment(environment);
        javac.start(m_javac, {"-J-XX:TieredStopAtLevel=1", "-J-XX:+UseSerialGC", "-encoding", "utf8", file});
        if (!javac.waitForFinished(120000))
            return QString();
        return QString::fromUtf8(javac.readAll());
    }
};

QTEST_MAIN(JavacExplanationsEndToEnd)
#include "test_javac_explanations.moc"
