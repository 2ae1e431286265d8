// javac's output read into diagnostics, the Russian explanations, and the
// report built from both.
#include "compile_run/rules/compile_report.h"
#include "compile_run/rules/javac_diagnostics.h"
#include "compile_run/rules/javac_explanations.h"

#include <QTest>

using namespace kelda;

// Three stages of handling javac's text are checked here: reading it into diagnostics, choosing a
// Russian explanation for each, and merging both into the report a pupil sees. Functions ending in
// _data fill tables, and Qt Test runs the slot of the same name once per row. The parsing rows
// compare whole fields, while the explanation rows look for fragments, so the prose may be
// reworded around them. The last test joins the stages, feeding parsed output into a report and
// checking line positions in the result. Declaring the metatype lets the enum serve as a table
// column.
Q_DECLARE_METATYPE(JavacDiagnostic::Kind)

namespace {

// Sets just the two fields the explanation tests vary; kind, file and line stay as JavacDiagnostic
// initialises them, so these tests cannot depend on a place in the source.
JavacDiagnostic diagnostic(const QString &message, const QStringList &more = {})
{
    JavacDiagnostic d;
    d.message = message;
    d.more = more;
    return d;
}

} // namespace

class JavacDiagnosticsTest : public QObject {
    Q_OBJECT

private slots:
    // One row per diagnostic the output holds, checked against the first.
    void parse_data()
    {
        // Each row must stream its values in this order and with these types, since Qt Test checks
        // the type of every value against its column. That is why an empty list is spelled
        // QStringList{}.
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("count");
        QTest::addColumn<JavacDiagnostic::Kind>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<QString>("sourceLine");
        QTest::addColumn<int>("firstTextLine");
        QTest::addColumn<int>("textLineCount");

        // Columns count from 0: the caret has 16 characters before it, which puts it under the y.
        // The message, source, caret and two indented lines make a text of 5 lines; the closing "1
        // error" belongs to no diagnostic.
        QTest::newRow("placed, with source, caret and further lines")
            << "/w/A.java:3: error: cannot find symbol\n        int x = y;\n                ^\n"
               "  symbol:   variable y\n  location: class A\n1 error"
            << 1 << JavacDiagnostic::Kind::Error << "/w/A.java" << 3 << 16 << "cannot find symbol"
            << QStringList{"  symbol:   variable y", "  location: class A"} << "        int x = y;" << 0 << 5;
        QTest::newRow("text before it; no source line, the count follows")
            << "junk\n/w/A.java:9: error: reached end of file while parsing\n2 errors" << 1
            << JavacDiagnostic::Kind::Error << "/w/A.java" << 9 << -1 << "reached end of file while parsing"
            << QStringList{} << "" << 1 << 1;
        // Two tabs before the caret give column 2. Expanding them to tab stops of eight would give
        // 16 and no longer index into sourceLine.
        QTest::newRow("tabs: the caret counts characters")
            << "A.java:2: error: not a statement\n\t\tx;\n\t\t^\n" << 1 << JavacDiagnostic::Kind::Error << "A.java"
            << 2 << 2 << "not a statement" << QStringList{} << "\t\tx;" << 0 << 3;
        // The colon after the drive letter must not end the file name. The bracketed category
        // stays part of the message.
        QTest::newRow("windows drive letter, a warning")
            << "D:\\w\\A.java:4: warning: [removal] Integer(int) in Integer has been deprecated and marked for "
               "removal\n  new Integer(5);\n  ^\n1 warning"
            << 1 << JavacDiagnostic::Kind::Warning << "D:\\w\\A.java" << 4 << 2
            << "[removal] Integer(int) in Integer has been deprecated and marked for removal" << QStringList{}
            << "  new Integer(5);" << 0 << 3;
        // The caret on the third line proves the second to be quoted source, although it has the
        // form of a diagnostic header. Taking it for a header would give three diagnostics instead
        // of two.
        QTest::newRow("a source line that looks like a diagnostic stays the source")
            << "A.java:1: error: x\nB.java:2: error: y\n^\nA.java:5: error: z" << 2 << JavacDiagnostic::Kind::Error
            << "A.java" << 1 << 0 << "x" << QStringList{} << "B.java:2: error: y" << 0 << 3;
        QTest::newRow("notes without a place")
            << "Note: A.java uses unchecked or unsafe operations.\nNote: Recompile with -Xlint:unchecked for "
               "details."
            << 2 << JavacDiagnostic::Kind::Note << "" << 0 << -1 << "A.java uses unchecked or unsafe operations."
            << QStringList{} << "" << 0 << 1;
        // Lines after a placed error may become its further lines, as in the first row, but here
        // the usage text has to stay out of both more and textLineCount.
        QTest::newRow("a placeless error; the usage text is no part of it")
            << "error: file not found: A.java\nUsage: javac <options> <source files>\n  -g  debug" << 1
            << JavacDiagnostic::Kind::Error << "" << 0 << -1 << "file not found: A.java" << QStringList{} << "" << 0
            << 1;
        // The word "error" inside a line is not enough to make a diagnostic. The values after the
        // count of 0 only fill the columns; parse() returns before comparing them.
        QTest::newRow("nothing javac would call a diagnostic")
            << "# A fatal error has been detected\nerrors: 3" << 0 << JavacDiagnostic::Kind::Error << "" << 0 << -1
            << "" << QStringList{} << "" << 0 << 1;
    }
    void parse()
    {
        QFETCH(QString, output);
        const QList<JavacDiagnostic> found = parseJavacDiagnostics(output);
        // The cast matches the int column, because QTEST fetches the expected value with the type
        // of the actual one. A wrong count ends the test here.
        QTEST(int(found.size()), "count");
        // Reached with an empty list just when the row expects none; first() below must not be
        // called on an empty list.
        if (found.isEmpty())
            return;
        const JavacDiagnostic &d = found.first();
        QTEST(d.kind, "kind");
        QTEST(d.file, "file");
        QTEST(d.line, "line");
        QTEST(d.column, "column");
        QTEST(d.message, "message");
        QTEST(d.more, "more");
        QTEST(d.sourceLine, "sourceLine");
        QTEST(d.firstTextLine, "firstTextLine");
        QTEST(d.textLineCount, "textLineCount");
    }

    // Every message a pupil meets is explained, filled in with what it names;
    // the fragments are what must be there.
    void explains_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<QStringList>("fragments"); // empty: not known, shown as javac wrote it

        // The parameter types let rows pass plain braces for the lists, which streaming with <<
        // directly would not accept.
        const auto row = [](const char *name, const QString &message, const QStringList &more,
                            const QStringList &fragments) { QTest::newRow(name) << message << more << fragments; };
        // The message is the same in these rows, so the "symbol:" line has to decide between
        // variable, method and class and supply the name. With no such line, a general sentence is
        // expected.
        row("cannot find symbol: variable", "cannot find symbol", {"  symbol:   variable y", "  location: class A"},
            {"переменную «y»", "«int y = 0;»"});
        row("cannot find symbol: method", "cannot find symbol", {"  symbol:   method foo(int)"}, {"метод «foo(int)»"});
        row("cannot find symbol: class", "cannot find symbol", {"  symbol:   class Strin"}, {"класс «Strin»", "import"});
        row("cannot find symbol, nothing further", "cannot find symbol", {}, {"не знает это имя"});
        row("';' expected", "';' expected", {}, {"точки с запятой «;»"});
        row("')' expected", "')' expected", {}, {"не хватает: «)»"});
        // Both tokens are taken over in Russian quotes and the English "or" between them is
        // translated.
        row("two tokens expected", "'(' or '[' expected", {}, {"«(» или «["});
        row("<identifier> expected", "<identifier> expected", {}, {"имя (переменной, метода или класса)"});
        row("class expected", "class, interface, enum, or record expected", {}, {"начало класса", "«}»"});
        row("end of file", "reached end of file while parsing", {}, {"не хватает закрывающей фигурной скобки"});
        row("unclosed string", "unclosed string literal", {}, {"закрывающей кавычки"});
        row("unclosed character", "unclosed character literal", {}, {"одинарных кавычках"});
        row("unclosed comment", "unclosed comment", {}, {"«*/»"});
        row("illegal start of expression", "illegal start of expression", {}, {"не может начинаться выражение"});
        row("illegal start of type", "illegal start of type", {}, {"объявление переменной или метода"});
        row("not a statement", "not a statement", {}, {"Это не команда"});
        row("illegal character", "illegal character: '\\u00ab'", {}, {"символ '\\u00ab'"});
        // What follows "incompatible types:" selects the explanation: two types that do not
        // convert, a lossy conversion with a cast suggested, or a value returned from a void
        // method.
        row("incompatible types", "incompatible types: String cannot be converted to int", {},
            {"типа «String»", "нужен «int»"});
        row("lossy conversion", "incompatible types: possible lossy conversion from double to int", {},
            {"«double»", "в «int»", "(int) значение"});
        row("return value in a void method", "incompatible types: unexpected return value", {}, {"void"});
        row("return value in a void method, older wording",
            "cannot return a value from method whose result type is void", {}, {"void"});
        row("missing return", "missing return statement", {}, {"return значение;"});
        row("not initialized", "variable x might not have been initialized", {}, {"«x»", "«x = 0;»"});
        row("already defined", "variable x is already defined in method main(String[])", {}, {"«x» уже объявлена"});
        row("non-static variable", "non-static variable f cannot be referenced from a static context", {},
            {"Переменная «f»", "static"});
        row("non-static method", "non-static method g() cannot be referenced from a static context", {},
            {"Метод «g()»"});
        row("public class in the wrong file", "class Main is public, should be declared in a file named Main.java",
            {}, {"класс «Main»", "файле «Main.java»"});
        row("unreachable", "unreachable statement", {}, {"никогда не выполнится"});
        // The sign comes from the message but the operand types only from the further lines, so
        // both have to be read.
        row("bad operands", "bad operand types for binary operator '-'", {"  first type:  String", "  second type: boolean"},
            {"Знак «-»", "«String» и «boolean»"});
        row("final variable", "cannot assign a value to final variable k", {}, {"«k»", "final"});
        // The required and found lists come from the further lines, and "no arguments" is turned
        // into a Russian word. A real list such as "int,int" in the next row is kept as javac
        // wrote it.
        row("method arguments", "method f in class Main cannot be applied to given types;",
            {"  required: int", "  found:    no arguments", "  reason: actual and formal argument lists differ"},
            {"Метод «f»", "нужно «int», а передано ничего"});
        row("constructor arguments", "constructor Dog in class Dog cannot be applied to given types;",
            {"  required: String", "  found:    int,int"}, {"Конструктор «Dog»", "передано «int,int»"});
        row("else without if", "'else' without 'if'", {}, {"«else»", "«if»"});
        // The number may be present or absent after these words, and both forms must be
        // recognised.
        row("number too large", "integer number too large", {}, {"long", "3000000000L"});
        row("number too large, older wording", "integer number too large: 3000000000", {}, {"long"});
        row("unreported exception", "unreported exception IOException; must be caught or declared to be thrown",
            {}, {"«IOException»", "catch (IOException e)", "«throws IOException»"});
        row("array required", "array required, but int found", {}, {"типа «int»", "не массив"});
        row("unchecked note", "Main.java uses unchecked or unsafe operations.", {}, {"Это не ошибка", "ArrayList<String>"});
        row("unchecked note, several files", "Some input files use unchecked or unsafe operations.", {},
            {"Это не ошибка"});
        // This wording and the next share their opening up to "deprecated API". A match on that
        // opening alone would hide the stronger statement that the API will be removed.
        row("deprecation note", "Main.java uses or overrides a deprecated API.", {}, {"устаревший"});
        row("removal note", "Main.java uses or overrides a deprecated API that is marked for removal.", {},
            {"уберут"});
        row("recompile note", "Recompile with -Xlint:unchecked for details.", {}, {"ничего делать не нужно"});
        row("removal warning", "[removal] Integer(int) in Integer has been deprecated and marked for removal", {},
            {"«Integer(int)»"});
        // The location decides here: length is known as a method of String, so the advice is to
        // add brackets. The misspelt "lenght" further down has the same location but gets the
        // ordinary variable text.
        row("a method written as a field", "cannot find symbol", {"  symbol:   variable length", "  location: class String"},
            {"«length» у String — это метод", "«length()»"});
        // The type has to be taken from the end of the location line, and its type argument must
        // not prevent ArrayList from being recognised.
        row("a method written as a field, on a variable", "cannot find symbol",
            {"  symbol:   variable size", "  location: variable list of type ArrayList<Integer>"}, {"«size()»"});
        // The reverse case: for an array type the brackets are the mistake, because length is a
        // field there.
        row("an array's length written as a method", "cannot find symbol",
            {"  symbol:   method length()", "  location: variable a of type int[]"}, {"поле length", "без скобок"});
        row("an unknown field of a known class is no method", "cannot find symbol",
            {"  symbol:   variable lenght", "  location: class String"}, {"переменную «lenght»"});
        // The message has the form of the non-static variable row above, yet super is no variable,
        // so it needs its own text rather than that one filled in with "super".
        row("super in a static method", "non-static variable super cannot be referenced from a static context", {},
            {"«super» означает текущий объект", "статическом методе"});
        row("super() not first", "call to super must be first statement in constructor", {},
            {"«super(…)»", "первой командой конструктора"});
        // A package beginning with javafx means a missing library, while another unknown package
        // is reported by name as not existing.
        row("JavaFX missing", "package javafx.application does not exist", {}, {"нет JavaFX", "openjfx"});
        row("another package missing", "package java.utill does not exist", {}, {"Пакета «java.utill» нет"});
        row("@Override on nothing", "method does not override or implement a method from a supertype", {},
            {"@Override", "toString"});
        row("unknown", "modifier private not allowed here", {}, {});
        // It begins with a known wording but goes on differently, so matching the start of a
        // message is not enough to explain it.
        row("unknown, near a known wording", "cannot find symbol here and there", {}, {});
    }
    void explains()
    {
        QFETCH(QString, message);
        QFETCH(QStringList, more);
        QFETCH(QStringList, fragments);
        const QString explanation = explainDiagnostic(diagnostic(message, more));
        // Without this check a row with no fragments would pass whatever came back, since the loop
        // below would not run at all.
        if (fragments.isEmpty())
            QCOMPARE(explanation, QString());
        for (const QString &fragment : fragments)
            QVERIFY2(explanation.contains(fragment), qPrintable(explanation + " lacks " + fragment));
    }

    // A name javac cannot find that is a slip of a name of the source: the
    // slip is said first, then what else may be wrong.
    void slipOfANameInTheSource_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("meant"); // empty: no guess
        const QStringList names{"count", "total", "Scanner", "x", "println"};
        // A swap changes two positions, "uo" for "ou", but still has to count as one slip.
        QTest::newRow("two letters swapped") << "variable cuont" << "count";
        QTest::newRow("a letter dropped") << "variable tota" << "total";
        QTest::newRow("big and small letters") << "class scanner" << "Scanner";
        // The parameter list must be cut off before comparing: "printn" is one letter short of
        // "println", but "printn(String)" is far from it.
        QTest::newRow("a method") << "method printn(String)" << "println";
        // Any one-letter name is a single change away from any other, so y would otherwise be
        // guessed to be x.
        QTest::newRow("a one-letter name is no slip") << "variable y" << "";
        QTest::newRow("nothing near") << "variable summa" << "";
    }
    void slipOfANameInTheSource()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, meant);
        const QStringList names{"count", "total", "Scanner", "x", "println"};
        const QString explanation =
            explainDiagnostic(diagnostic("cannot find symbol", {"  symbol:   " + symbol, "  location: class A"}), names);
        // The ordinary explanation must follow the guess directly, which shows that the guess is
        // added in front and replaces nothing.
        const QString guess = "Проверьте написание: может быть, вы имели в виду «" + meant + "»? Java не знает";
        if (meant.isEmpty())
            QVERIFY2(!explanation.contains("вы имели в виду"), qPrintable(explanation));
        else
            QVERIFY2(explanation.startsWith(guess), qPrintable(explanation));
    }

    void namesOfTheSource()
    {
        // Keywords, string contents and comment words are left out, and the block comment has to
        // stay open from the second line into the third. The second count adds nothing, and names
        // keep the order of first appearance.
        const QStringList names = sourceNames({"public class A { // comment word", "  int count = \"text\"; /* hid",
                                               "den */ String s; count++; }"});
        QCOMPARE(names, (QStringList{"A", "count", "String", "s"}));
    }

    // javac's lines stay as it printed them; the explanation goes beneath the
    // message; each diagnostic is one entry; the report opens on the first
    // error in the source, whatever comes before it.
    void reportDetailShowsEveryDiagnostic()
    {
        CompileReport report;
        report.detail = "./Other.java:1: error: modifier private not allowed here\nprivate class Other {}\n"
                        "        ^\n/w/A.java:2: error: ';' expected\n    int x\n         ^\n"
                        "Note: /w/A.java uses unchecked or unsafe operations.\n2 errors";
        // Must be parsed from this same detail text, because the diagnostics refer to its lines by
        // number.
        report.diagnostics = parseJavacDiagnostics(report.detail);
        const ReportDetail shown = reportDetail(Profile::byName("linux"), "/w/A.java", report);

        // The first error has no explanation, so no line is added under it. The other two get
        // theirs directly below the message, ahead of the source and caret, and the closing count
        // gets one as well.
        const QStringList expected{
            "./Other.java:1: error: modifier private not allowed here",
            "private class Other {}",
            "        ^",
            "/w/A.java:2: error: ';' expected",
            compileTexts::explanationLine(explainDiagnostic(report.diagnostics[1])),
            "    int x",
            "         ^",
            "Note: /w/A.java uses unchecked or unsafe operations.",
            compileTexts::explanationLine(explainDiagnostic(report.diagnostics[2])),
            "2 errors",
            compileTexts::explanationLine(compileTexts::javacWordsLine(2, 0, false, false)),
        };
        QCOMPARE(shown.text.split('\n'), expected);
        QCOMPARE(shown.entries.size(), 3);
        QCOMPARE(shown.entries[0].firstLine, 0);
        QCOMPARE(shown.entries[0].lineCount, 3);
        QCOMPARE(shown.entries[1].firstLine, 3);
        QCOMPARE(shown.entries[1].lineCount, 4);
        QCOMPARE(shown.entries[2].firstLine, 7);
        QCOMPARE(shown.entries[2].lineCount, 2);
        QCOMPARE(shown.asideLines, (QList<int>{4, 8, 10}));
        QCOMPARE(shown.startEntry, 1);
        QCOMPARE(shown.entryAt(9), -1);
        // The expected lines are built with the same helper as the report, so the comparison above
        // would not notice if the label were lost.
        QVERIFY(expected[4].contains("Пояснение: "));
    }
};

QTEST_APPLESS_MAIN(JavacDiagnosticsTest)
#include "test_javac_diagnostics.moc"
