// The explanation table against the installed javac: each row compiles a
// small broken source, so a JDK whose wording differs is caught here.
#include "compile_run/rules/javac_diagnostics.h"
#include "compile_run/rules/compile_report.h"
#include "compile_run/rules/java_commands.h"
#include "compile_run/rules/javac_explanations.h"
#include "compile_run/rules/diagnostic_context.h"
#include "compile_run/rules/run_freshness.h"

#include "../rules/mistake_cases.h"

#include <QDirIterator>

#include "needed_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelda;
using namespace kelda::test;

// Compiles small Java sources with an installed javac and checks that the real output is parsed,
// explained and placed as the rules expect. A test writes its source into a temporary folder, runs
// javac there, and hands the text to functions such as readDiagnostics, compileFailureReport or
// compileOutcome. Qt Test calls initTestCase first; it fills m_javac, which the later javac
// launches depend on. A slot whose name ends in _data supplies the rows for the slot of the same
// name without that ending. The temporary folder goes with the test function, so no result carries
// over from one row to the next.
class JavacExplanationsEndToEnd : public QObject {
    Q_OBJECT

    QString m_javac;

private slots:
    void initTestCase()
    {
        // findExecutable returns an empty string when nothing is found, which is the condition
        // tested next.
        m_javac = QStandardPaths::findExecutable("javac");
        KELDA_NEEDS_TOOL(!m_javac.isEmpty(), "no javac on the search path");
    }

    // Each program has one mistake; what javac says of it is explained
    // (the fragment), and the diagnostic that says it points at `line`,
    // the line the mark, the caret and the pane line go to.
    void explainsWhatJavacSays_data()
    {
        // Column names and types must agree with the QFETCH lines of explainsWhatJavacSays, and
        // the order with the << chains below.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("fragment"); // in the explanation of one of javac's diagnostics
        // Counted from 1; 0 means that the diagnostic's line is not compared.
        QTest::addColumn<int>("line");

        const auto row = [](const char *name, const QByteArray &body, const QString &fragment, int line = 2) {
            QTest::newRow(name) << "Main.java" << "public class Main {\n" + body + "\n}\n" << fragment << line;
        };
        // A main method holding `body`, its first line the third of the file.
        const auto inMain = [](const char *name, const QByteArray &body, const QString &fragment, int line,
                               const QByteArray &members = QByteArray()) {
            QTest::newRow(name) << "Main.java"
                                << "public class Main {\n" + members + "    public static void main(String[] args) {\n"
                                       + body + "    }\n}\n"
                                << fragment << line;
        };
        row("cannot find symbol: variable", "void m() { int x = y; }", "переменную «y»");
        row("cannot find symbol: method", "void m() { foo(1); }", "метод «foo(int)»");
        row("cannot find symbol: class", "void m() { Strin s; }", "класс «Strin»");
        row("';' expected", "void m() { int x = 1 }", "точки с запятой");
        row("')' expected", "void m() { System.out.println(1; }", "Не хватает закрывающей скобки «)»: допишите её "
                                                                   "перед «;»");
        row("<identifier> expected", "int public x;", "имя (переменной, метода или класса)");
        QTest::newRow("class, interface, enum, or record expected")
            << "Main.java" << QByteArray("public class Main { }\n}\n") << "Лишняя закрывающая скобка «}» в строке 2"
            << 2;
        QTest::newRow("reached end of file")
            << "Main.java" << QByteArray("public class Main { void m() {\n") << "не хватает закрывающей фигурной" << 1;
        row("unclosed string literal", "String s = \"abc;", "закрывающей кавычки");
        row("unclosed character literal", "char c = 'ab;", "одинарных кавычках");
        row("unclosed comment", "/* abc", "«*/»");
        row("illegal start of expression", "void m() { int x = ); }", "Лишняя закрывающая скобка «)»");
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
        // javac wants a public class in a file of its own name, so this row changes the file name
        // and leaves the source correct.
        QTest::newRow("public class in the wrong file")
            << "Other.java" << QByteArray("public class Main { }\n") << "файле «Main.java»" << 1;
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
        // javac's note on unchecked operations names the file but no line, hence the 0.
        row("unchecked note",
            "void m() { java.util.List l = new java.util.ArrayList(); l.add(\"x\"); int z = \"\"; }",
            "ArrayList<String>", 0);
        // Same source as the row before, but the fragment belongs to javac's other note, the one
        // that advises compiling again with -Xlint.
        row("the note's advice to recompile",
            "void m() { java.util.List l = new java.util.ArrayList(); l.add(\"x\"); int z = \"\"; }",
            "ничего делать не нужно", 0);
        row("deprecation note", "void m() { new java.util.Date().getYear(); int z = \"\"; }", "устаревший", 0);
        // Unlike the plain deprecation note, a removal warning carries a line, so the default 2 is
        // checked. The type error stands on the same line; the fragment decides which of the two
        // diagnostics is meant.
        row("removal warning", "void m() { Integer i = new Integer(5); int z = \"\"; }", "«Integer(int)» устарело");
        row("a method written as a field", "void m() { int n = \"a\".length; }", "«length()»");
        row("an array's length written as a method", "void m() { int[] a = {}; int k = a.length(); }",
            "поле length, его пишут без скобок");
        // The suggestion needs the names declared in the source, which explainsWhatJavacSays
        // collects with sourceNames and passes to explainDiagnostic.
        row("a slip of a declared name", "void m() { int count = 0; cuont++; }",
            "вы имели в виду «count»? Java не знает переменную «cuont»");
        row("super in a static method", "static void m() { super.toString(); }", "в статическом методе");
        row("super() not first", "Main() { int x = 1; super(); }", "первой командой конструктора");
        QTest::newRow("import in the middle of the file")
            << "Main.java" << QByteArray("public class Main { }\nimport java.util.List;\n")
            << "import стоит не на своём месте" << 2;
        QTest::newRow("no JavaFX in this JDK")
            << "Main.java" << QByteArray("import javafx.application.Application;\npublic class Main { }\n")
            << "выберите в окне «Параметры»" << 1;
        row("@Override on nothing", "@Override public void foo() {}", "уберите @Override");

        // Messages that had no explanation.
        inMain("int cannot be dereferenced", "        int n = 5;\n        System.out.println(n.length());\n",
               "«n» — значение простого типа int", 4);
        inMain("char cannot be dereferenced", "        char c = 'a';\n        if (c.equals(\"a\")) { }\n",
               "«c» — значение простого типа char", 4);
        QTest::newRow("a method without void")
            << "Main.java"
            << QByteArray("public class Main {\n    public static main(String[] args) {\n    }\n}\n")
            << "У метода «main» не указан тип результата" << 2;
        QTest::newRow("a ; after a method's header")
            << "Main.java"
            << QByteArray("public class Main {\n    static void hello();\n    {\n    }\n}\n")
            << "стоит «;»: уберите её" << 2;
        inMain("a void method's result printed", "        System.out.println(hello());\n", "объявлен как void", 4,
               "    static void hello() { }\n");
        inMain("break in an if", "        if (args.length > 0) {\n            break;\n        }\n", "if — не цикл", 4);
        // The C++ escape leaves a single backslash in the Java file, so javac reads \п as an
        // escape sequence and rejects it.
        inMain("a backslash in a path", "        String p = \"C:\\путь\";\n", "«\\п» такого нет", 3);
        inMain("an empty character", "        char c = '';\n", "ровно один символ", 3);
        inMain("a value assigned to", "        int x = 1;\n        5 = x;\n", "«x = 5;», а не «5 = x;»", 4);
        inMain("int in angle brackets", "        java.util.ArrayList<int> a = null;\n", "вместо «int» — «Integer»", 3);
        inMain("no variant of max fits", "        int m = Math.max(\"a\", 1);\n", "Метод «max»", 3);
        // What led the pupil the wrong way.
        inMain("a type written in a call", "        int x = 5;\n        System.out.println(int x);\n",
               "«println(x)», а не «println(int x)»", 4);
        inMain("new forgotten", "        java.util.Scanner in = Scanner(System.in);\n", "«new Scanner(System.in)»", 3);
        inMain("= in an if", "        int x = 3;\n        if (x = 5) { }\n", "«x == 5»", 4);
        inMain("system in small letters", "        system.out.println(\"hi\");\n", "может быть, «System»?", 3);
        inMain("Math in small letters", "        int m = math.max(1, 2);\n", "может быть, «Math»?", 3);
        QTest::newRow("what follows from a missing JavaFX")
            << "Main.java"
            << QByteArray("import javafx.application.Application;\nimport javafx.stage.Stage;\n\n"
                          "public class Main extends Application {\n"
                          "    public void start(Stage stage) {\n        super.init();\n    }\n}\n")
            << "Класс «Main» наследует «Application» из пакета «javafx.application»" << 6;
        // A bracket where it is.
        inMain("a loop's } missing",
               "        for (int i = 0; i < 3; i++) {\n            System.out.println(i);\n"
               "        System.out.println(\"end\");\n    }\n\n    static void f() {\n",
               "у цикла for из строки 3: допишите её после строки 4", 4);
    }
    // Compiles the row's source and looks for a diagnostic whose explanation contains the
    // fragment. It need not be the first one, because a single mistake can make javac report
    // several things.
    void explainsWhatJavacSays()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, source);
        QFETCH(QString, fragment);
        QFETCH(int, line);

        QTemporaryDir dir;
        writeSource(dir, file, source);
        const QString said = compile(dir, file);
        const QList<QByteArray> lines = linesOf(source);
        // The file name must be the one javac was given, since javac repeats it at the head of its
        // diagnostics; compile passes it without a folder.
        const QList<JavacDiagnostic> diagnostics = readDiagnostics(Profile::byName("linux"), file, said, lines);
        QVERIFY2(!diagnostics.isEmpty(), qPrintable(said));
        const QStringList names = sourceNames(lines);
        // The first match wins, and its line is the one compared below, so a fragment should be
        // specific enough not to fit an earlier diagnostic.
        const auto found = std::find_if(diagnostics.begin(), diagnostics.end(), [&](const JavacDiagnostic &d) {
            return explainDiagnostic(d, names).contains(fragment);
        });
        // A failed QVERIFY2 leaves the test function, so found is not dereferenced below when it
        // equals end(). The raw javac text goes into the message to show how the wording differs.
        QVERIFY2(found != diagnostics.end(), qPrintable("not explained as expected:\n" + said));
        if (line > 0)
            QCOMPARE(found->line, line);
    }

    // The bracket finder's table against the real javac: javac reports each
    // where the table says, and the first error lands on the mistake: the
    // report's diagnostic (the mark and the caret) and the pane's line.
    void bracketsAreShownWhereTheyAre_data()
    {
        // Rows carry only an index into bracketCases(); the test fetches the case again by it, so
        // the table must come back in the same order on each call.
        QTest::addColumn<int>("index");
        const QList<BracketCase> cases = bracketCases();
        // The cast to int matters: the column was declared as int, while the loop counter is a
        // qsizetype.
        for (qsizetype i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << int(i);
    }
    void bracketsAreShownWhereTheyAre()
    {
        QFETCH(int, index);
        // Copied, so the case does not depend on how long the returned list lives.
        const BracketCase c = bracketCases()[index];
        QTemporaryDir dir;
        writeSource(dir, "Main.java", c.source);
        ChildEnd end;
        // compile returns only the text, so javac's exit status for a source with errors is filled
        // in by hand.
        end.exitCode = 1;
        end.output = compile(dir, "Main.java").toUtf8();
        const QList<QByteArray> lines = linesOf(c.source);
        const Profile profile = Profile::byName("linux");
        const CompileReport report = compileFailureReport(profile, "Main.java", end, lines);
        // An index into report.diagnostics, negative when there is no error in this file; the next
        // check keeps a negative one from being used.
        const int first = firstErrorInFile(profile, "Main.java", report.diagnostics);
        QVERIFY2(first >= 0, end.output.constData());
        const JavacDiagnostic &d = report.diagnostics[first];
        QCOMPARE(d.message, c.javacMessage);
        const int expected = c.line > 0 ? c.line : c.javacLine;
        QCOMPARE(d.line, expected);
        // When the diagnostic was moved, d.javacLine holds javac's own line; otherwise it is not
        // positive and d.line is still that line. Either way the result must equal the table's
        // javacLine, so moving a mark must not lose where javac put it.
        QCOMPARE(d.javacLine > 0 ? d.javacLine : d.line, c.javacLine);
        QCOMPARE(report.errorLine, expected);
        if (c.line > 0)
            QVERIFY2(markText(d).contains(c.words), qPrintable(markText(d)));
        const QList<OutcomeLine> pane = compileOutcome(profile, "Main.java", "", end, lines);
        // Keeps pane[1] below in range; the expected line is checked on the pane's second entry.
        QVERIFY(pane.size() >= 2);
        QCOMPARE(pane[1].line, expected);
    }

    // javac accepts each of these; the checks after the compile say it.
    void acceptedMistakesAreSaid_data()
    {
        QTest::addColumn<int>("index");
        const QList<AcceptedCase> cases = acceptedCases();
        for (qsizetype i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << int(i);
    }
    // Here the compile has to succeed, and the warning must come from compileOutcome, not from
    // javac. The exit code of end is left at its default, unlike in the bracket test.
    void acceptedMistakesAreSaid()
    {
        QFETCH(int, index);
        const AcceptedCase c = acceptedCases()[index];
        QTemporaryDir dir;
        writeSource(dir, "Main.java", c.source);
        ChildEnd end;
        end.output = compile(dir, "Main.java").toUtf8();
        // The proof that javac accepted the source: compile passes no -d, so the class file lands
        // beside the source. A case therefore has to declare a class Main outside any package.
        QVERIFY2(QFileInfo::exists(dir.filePath("Main.class")), end.output.constData());
        const QList<QByteArray> lines = linesOf(c.source);
        const QList<OutcomeLine> pane = compileOutcome(Profile::byName("linux"), "Main.java", "", end, lines);
        // The summary and exactly one warning: a case that sets off a second check fails here, and
        // the summary's text below counts one as well.
        QCOMPARE(pane.size(), 2);
        QCOMPARE(pane[0].text, QString("Готово: ошибок нет, создан Main.class, но есть 1 предупреждение:"));
        QCOMPARE(pane[1].line, c.line);
        QCOMPARE(pane[1].column, c.column);
        QVERIFY2(pane[1].text.contains(c.fix), qPrintable(pane[1].text));
    }

    // The corpus the checks must leave without a word is correct Java: javac
    // compiles it whole without an error.
    void correctProgramsCompile()
    {
        QTemporaryDir dir;
        QStringList files;
        // The programs are read from the Qt resources built into the test, then copied out,
        // because javac needs real files.
        QDirIterator it(":/fixtures/correct_programs");
        while (it.hasNext()) {
            QFile in(it.next());
            QVERIFY(in.open(QIODevice::ReadOnly));
            // fileName() names the entry that next() last returned, so it is only right after the
            // call in the loop's first line.
            writeSource(dir, it.fileName(), in.readAll());
            files.append(it.fileName());
        }
        // Guards against a corpus that is missing or has shrunk: a handful of files would compile
        // as well and prove little.
        QVERIFY(files.size() >= 100);
        QProcess javac;
        javac.setWorkingDirectory(dir.path());
        javac.setProcessChannelMode(QProcess::MergedChannels);
        // One javac run takes all the files, which spares a JVM start for each. They are compiled
        // together, so two of them must not declare the same class in the same package.
        javac.start(m_javac, QStringList{"-J-XX:TieredStopAtLevel=1", "-J-XX:+UseSerialGC", "-encoding", "utf8", "-d",
                                         "classes"}
                                 + files);
        // Five minutes, against two for the single-file compiles, as the whole corpus goes through
        // at once.
        QVERIFY(javac.waitForFinished(300000));
        QVERIFY2(javac.exitCode() == 0, javac.readAll().constData());
    }

    // The source saved after its class was compiled: the run says so; a
    // compile makes the class new again. With a package, the class is found
    // below the document folder.
    void staleRunWithRealFiles()
    {
        QTemporaryDir dir;
        const QByteArray source = "package demo.app;\npublic class Hello { public static void main(String[] a) { } }\n";
        writeSource(dir, "Hello.java", source);
        const QString sourceFile = dir.filePath("Hello.java");
        QProcess javac;
        javac.setWorkingDirectory(dir.path());
        // With -d javac creates folders for the package, so the class ends up in
        // demo/app/Hello.class below the temporary folder.
        javac.start(m_javac, {"-d", "./", "-encoding", "utf8", sourceFile});
        QVERIFY(javac.waitForFinished(120000) && javac.exitCode() == 0);
        const QString classFile = runClassFile(Profile::byName("linux"), sourceFile, "demo.app");
        // Compares the path worked out by runClassFile with where javac really put the class;
        // without this, a wrong path would only show as a missing file time.
        QVERIFY2(QFileInfo::exists(classFile), qPrintable(classFile));
        // Builds new QFileInfo objects on each call, because a QFileInfo may cache what it read
        // and would miss the time changed below.
        const auto times = [&] {
            return std::pair{QFileInfo(sourceFile).lastModified(), QFileInfo(classFile).lastModified()};
        };
        QVERIFY(!classIsStale(times().first, times().second));

        // Saved a minute later (file times, not a wait).
        QFile saved(sourceFile);
        // setFileTime needs an open file, and ReadWrite opens it without cutting off its contents.
        QVERIFY(saved.open(QIODevice::ReadWrite));
        // Counted from the class's time, not from now: a class written at 12:00:00 gets a source
        // of 12:01:00, whatever the clock says.
        QVERIFY(saved.setFileTime(times().second.addSecs(60), QFileDevice::FileModificationTime));
        saved.close();
        QVERIFY(classIsStale(times().first, times().second));
        // A file that does not exist has an invalid time, and that must not count as stale even
        // though the source is now the newer one.
        QVERIFY(!classIsStale(times().first, QFileInfo(dir.filePath("Missing.class")).lastModified()));
    }

    // A public class in a file of another name: the mark goes on the
    // class's name, not on "class".
    void publicClassInTheWrongFilePointsAtItsName()
    {
        QTemporaryDir dir;
        writeSource(dir, "Other.java", "public class Main { }\n");
        const QList<JavacDiagnostic> diagnostics = parseJavacDiagnostics(compile(dir, "Other.java"));
        QCOMPARE(diagnostics.size(), 1);
        // Columns count from 0: "public " fills 0 to 6, "class " 7 to 12, so Main starts at 13. A
        // mark on the keyword would give 7.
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
        // A target path with a slash in it makes localedef write a folder there instead of adding
        // to the system's locales, so no special rights are needed and the folder goes with the
        // test.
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
        // LOCPATH lets the C library find the locale just made, and LC_ALL below outranks any
        // other locale variable inherited from the system.
        japanese.insert("LOCPATH", locales.path());
        japanese.insert("LANG", "ja_JP.UTF-8");
        japanese.insert("LC_ALL", "ja_JP.UTF-8");
        // Options inherited through this variable could set javac's language themselves and hide
        // the effect of the locale.
        japanese.remove("JAVA_TOOL_OPTIONS");

        // Without it, the test would prove nothing: javac speaks Japanese here.
        const QString native = compile(dir, "Main.java", japanese);
        QVERIFY2(!native.contains("cannot find symbol"), qPrintable(native));

        QProcessEnvironment english = japanese;
        // Lays the settings of a real compile over the Japanese environment. Each is split at its
        // first "=" only, so a value may hold more of them: A=-Dx=en gives the name A and the
        // value -Dx=en.
        for (const QString &setting : javacEnvironment(QString()))
            english.insert(setting.section('=', 0, 0), setting.section('=', 1));
        ChildEnd end;
        end.exitCode = 1;
        end.output = compile(dir, "Main.java", english).toUtf8();
        const QString read = javacOutputText(end);
        // startsWith, not contains: a runtime notice left ahead of the first diagnostic has to
        // fail the test.
        QVERIFY2(read.startsWith("Main.java:1: error: cannot find symbol\n"), qPrintable(read));
        const QList<JavacDiagnostic> diagnostics = parseJavacDiagnostics(read);
        QCOMPARE(diagnostics.size(), 1);
        QVERIFY(explainDiagnostic(diagnostics[0]).contains("переменную «y»"));
    }

private:
    // Writes the bytes as given, with no change of encoding or line ends. The file is closed when
    // out goes out of scope, so the contents are on disk before the caller starts javac. QVERIFY
    // returns without a value, which is why this helper is void.
    static void writeSource(const QTemporaryDir &dir, const QString &file, const QByteArray &source)
    {
        QFile out(dir.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(source);
    }

    // Runs javac on one file in the folder and returns all it printed, waiting up to two minutes.
    // If javac does not start or finish, the result is an empty string. The exit code is not
    // passed on, so callers that need one set it themselves.
    QString compile(const QTemporaryDir &dir, const QString &file,
                    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess javac;
        // Together with the bare file name this makes javac print "Main.java:1:" without a folder,
        // the form the tests compare with.
        javac.setWorkingDirectory(dir.path());
        // javac writes its diagnostics to standard error, while readAll reads standard output;
        // merging brings them together.
        javac.setProcessChannelMode(QProcess::MergedChannels);
        javac.setProcessEnvironment(environment);
        // The -J options go to the JVM that runs javac: the quick first compiler tier and the
        // serial collector keep these many short runs cheap. The encoding is fixed because some
        // sources hold Cyrillic text.
        javac.start(m_javac, {"-J-XX:TieredStopAtLevel=1", "-J-XX:+UseSerialGC", "-encoding", "utf8", file});
        if (!javac.waitForFinished(120000))
            return QString();
        return QString::fromUtf8(javac.readAll());
    }
};

// The class is defined in a .cpp file, so the code moc generates for it has to be included after
// the definition, as done below.
QTEST_MAIN(JavacExplanationsEndToEnd)
#include "test_javac_explanations.moc"
