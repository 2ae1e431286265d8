// javac's output read into diagnostics, the Russian explanations, and the
// report built from both.
#include "compile_run/rules/compile_report.h"
#include "compile_run/rules/diagnostic_context.h"
#include "compile_run/rules/javac_diagnostics.h"
#include "compile_run/rules/javac_explanations.h"

#include "mistake_cases.h"

#include <QTest>

using namespace kelda;

// Checks how javac's text output becomes diagnostics, how these are explained in Russian, and how
// both are laid out as a report. The parsing tests feed raw output to parseJavacDiagnostics and
// compare fields; the explanation tests mostly build a diagnostic by hand and look for fragments
// of what explainDiagnostic says. Where one mistake causes several messages, relateDiagnostics
// must run on the parsed list before anything is explained, since it leaves its findings in the
// list. The last tests join the steps: readDiagnostics moves a bracket mistake to its real place,
// and reportDetail weaves the explanations into javac's lines. The table-driven tests carry
// diagnostics and their kinds in table columns, which is why both types are declared to Qt's
// meta-type system.
Q_DECLARE_METATYPE(JavacDiagnostic::Kind)
Q_DECLARE_METATYPE(kelda::JavacDiagnostic)

namespace {

// Sets only the message and the further lines. File, line, source line and column keep the type's
// own defaults, so this suits rows whose explanation the wording alone decides; use placed() when
// the source line matters.
JavacDiagnostic diagnostic(const QString &message, const QStringList &more = {})
{
    JavacDiagnostic d;
    d.message = message;
    d.more = more;
    return d;
}

// A diagnostic as javac prints it for a line of the source, the caret at
// `column` of it.
JavacDiagnostic placed(const QString &message, const QString &sourceLine, int column, const QStringList &more = {})
{
    // The file and line number are fixed, because the rows differ only in wording, source text and
    // caret. The column counts from 0: in a line indented by eight spaces, "System.out.println("
    // fills 8 to 26, so the n in println(n.length()) is at 27 and the dot at 28. When you edit a
    // source line here, recount the column.
    JavacDiagnostic d = diagnostic(message, more);
    d.file = "/w/Main.java";
    d.line = 3;
    d.sourceLine = sourceLine;
    d.column = column;
    return d;
}

// What javac 17 says of the JavaFX template on a JDK without JavaFX, in
// part: the missing packages, then what follows from them.
const QString javafxMissing =
    "/w/Main.java:2: error: package javafx.application does not exist\n"
    "import javafx.application.Application;\n"
    "                         ^\n"
    "/w/Main.java:3: error: package javafx.stage does not exist\n"
    "import javafx.stage.Stage;\n"
    "                   ^\n"
    "/w/Main.java:5: error: cannot find symbol\n"
    "public class Main extends Application {\n"
    "                          ^\n"
    "  symbol: class Application\n"
    "/w/Main.java:12: error: cannot find symbol\n"
    "    public void start(Stage primaryStage) throws Exception {\n"
    "                      ^\n"
    "  symbol:   class Stage\n"
    "  location: class Main\n"
    "/w/Main.java:7: error: method does not override or implement a method from a supertype\n"
    "    @Override\n"
    "    ^\n"
    "/w/Main.java:9: error: cannot find symbol\n"
    "        super.init();\n"
    "        ^\n"
    "  symbol:   variable super\n"
    "  location: class Main\n"
    "/w/Main.java:20: error: cannot find symbol\n"
    "        launch(args);\n"
    "        ^\n"
    "  symbol:   method launch(String[])\n"
    "  location: class Main\n"
    "7 errors\n";

} // namespace

// Qt Test finds the private slots through the meta-object and runs each one, calling X_data first
// to fill the table and then X once per row. A new test therefore has to be a private slot, and a
// data slot has to bear its test's name with _data added. As the class sits in a .cpp file, its
// generated moc code is included at the end.
class JavacDiagnosticsTest : public QObject {
    Q_OBJECT

private slots:
    // One row per diagnostic the output holds, checked against the first.
    void parse_data()
    {
        // Values are streamed into a row in the order of these columns and must have exactly the
        // declared types, or Qt Test stops with an assertion. A new column means a new value in
        // each row, at the same position.
        QTest::addColumn<QString>("output");
        // The number of diagnostics in the whole output; the columns after it describe only the
        // first of them.
        QTest::addColumn<int>("count");
        QTest::addColumn<JavacDiagnostic::Kind>("kind");
        QTest::addColumn<QString>("file");
        // 0 stands for a diagnostic that names no line.
        QTest::addColumn<int>("line");
        // Counted from 0 in characters of the source line; -1 when no caret was printed.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<QString>("sourceLine");
        // firstTextLine and textLineCount say which lines of the output the diagnostic covers,
        // counted from 0. The count takes in the message line, the source line, the caret line and
        // the further lines.
        QTest::addColumn<int>("firstTextLine");
        QTest::addColumn<int>("textLineCount");

        // The caret stands after 16 spaces, which is where y is in the source line. The span is 5:
        // message, source, caret and two further lines. The closing "1 error" belongs to no
        // diagnostic, and the further lines keep their leading spaces.
        QTest::newRow("placed, with source, caret and further lines")
            << "/w/A.java:3: error: cannot find symbol\n        int x = y;\n                ^\n"
               "  symbol:   variable y\n  location: class A\n1 error"
            << 1 << JavacDiagnostic::Kind::Error << "/w/A.java" << 3 << 16 << "cannot find symbol"
            << QStringList{"  symbol:   variable y", "  location: class A"} << "        int x = y;" << 0 << 5;
        QTest::newRow("text before it; no source line, the count follows")
            << "junk\n/w/A.java:9: error: reached end of file while parsing\n2 errors" << 1
            << JavacDiagnostic::Kind::Error << "/w/A.java" << 9 << -1 << "reached end of file while parsing"
            << QStringList{} << "" << 1 << 1;
        // Two tabs before the caret give column 2, not the width they would take on screen.
        QTest::newRow("tabs: the caret counts characters")
            << "A.java:2: error: not a statement\n\t\tx;\n\t\t^\n" << 1 << JavacDiagnostic::Kind::Error << "A.java"
            << 2 << 2 << "not a statement" << QStringList{} << "\t\tx;" << 0 << 3;
        // The colon after D is part of the path, so the file name cannot simply end at the first
        // colon. The bracketed lint category stays in the message.
        QTest::newRow("windows drive letter, a warning")
            << "D:\\w\\A.java:4: warning: [removal] Integer(int) in Integer has been deprecated and marked for "
               "removal\n  new Integer(5);\n  ^\n1 warning"
            << 1 << JavacDiagnostic::Kind::Warning << "D:\\w\\A.java" << 4 << 2
            << "[removal] Integer(int) in Integer has been deprecated and marked for removal" << QStringList{}
            << "  new Integer(5);" << 0 << 3;
        QTest::newRow("a source line that looks like a diagnostic stays the source")
            << "A.java:1: error: x\nB.java:2: error: y\n^\nA.java:5: error: z" << 2 << JavacDiagnostic::Kind::Error
            << "A.java" << 1 << 0 << "x" << QStringList{} << "B.java:2: error: y" << 0 << 3;
        QTest::newRow("notes without a place")
            << "Note: A.java uses unchecked or unsafe operations.\nNote: Recompile with -Xlint:unchecked for "
               "details."
            << 2 << JavacDiagnostic::Kind::Note << "" << 0 << -1 << "A.java uses unchecked or unsafe operations."
            << QStringList{} << "" << 0 << 1;
        // Having no place does not lower it to a note: the kind is still Error. The span ends
        // after the message line, before the usage text.
        QTest::newRow("a placeless error; the usage text is no part of it")
            << "error: file not found: A.java\nUsage: javac <options> <source files>\n  -g  debug" << 1
            << JavacDiagnostic::Kind::Error << "" << 0 << -1 << "file not found: A.java" << QStringList{} << "" << 0
            << 1;
        // The word "error" alone does not make a diagnostic. With a count of 0 the test returns
        // early, so the remaining values only fill the columns and are not compared.
        QTest::newRow("nothing javac would call a diagnostic")
            << "# A fatal error has been detected\nerrors: 3" << 0 << JavacDiagnostic::Kind::Error << "" << 0 << -1
            << "" << QStringList{} << "" << 0 << 1;
    }
    void parse()
    {
        QFETCH(QString, output);
        const QList<JavacDiagnostic> found = parseJavacDiagnostics(output);
        // size() is a qsizetype, while the column was declared as int; QTEST needs both sides to
        // have the same type, hence the cast.
        QTEST(int(found.size()), "count");
        // first() may not be called on an empty list. The count has already been checked here, so
        // an unexpected empty result has failed before this point.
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

        // The typed parameters let a row pass braces, such as {} for an empty list; streaming into
        // newRow directly would not accept them.
        const auto row = [](const char *name, const QString &message, const QStringList &more,
                            const QStringList &fragments) { QTest::newRow(name) << message << more << fragments; };
        row("cannot find symbol: variable", "cannot find symbol", {"  symbol:   variable y", "  location: class A"},
            {"переменную «y»", "«int y = 0;»"});
        row("cannot find symbol: method", "cannot find symbol", {"  symbol:   method foo(int)"}, {"метод «foo(int)»"});
        row("cannot find symbol: class", "cannot find symbol", {"  symbol:   class Strin"}, {"класс «Strin»", "import"});
        // Without a "symbol:" line there is no name to fill in, so a general sentence has to do.
        row("cannot find symbol, nothing further", "cannot find symbol", {}, {"не знает это имя"});
        row("';' expected", "';' expected", {}, {"точки с запятой «;»"});
        row("')' expected", "')' expected", {}, {"не хватает: «)»"});
        // The quotes of javac's tokens become angle quotes, and the "or" between them is
        // translated too.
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
        // The doubled backslash is C++ escaping: the message holds the six characters of the
        // escape, and the explanation repeats them rather than the character they denote.
        row("illegal character", "illegal character: '\\u00ab'", {}, {"символ '\\u00ab'"});
        // This row and the next two begin with the same words, "incompatible types:", yet need
        // different advice: a type mismatch, a cast, and a value returned from a void method. The
        // special forms must not fall into the general one.
        row("incompatible types", "incompatible types: String cannot be converted to int", {},
            {"типа «String»", "нужен «int»"});
        row("lossy conversion", "incompatible types: possible lossy conversion from double to int", {},
            {"«double»", "в «int»", "(int) значение"});
        row("return value in a void method", "incompatible types: unexpected return value", {}, {"void"});
        // Different wordings of one mistake must lead to the same advice; the number that is too
        // large has such a pair below as well.
        row("return value in a void method, older wording",
            "cannot return a value from method whose result type is void", {}, {"void"});
        row("missing return", "missing return statement", {}, {"return значение;"});
        row("not initialized", "variable x might not have been initialized", {}, {"«x»", "«x = 0;»"});
        row("already defined", "variable x is already defined in method main(String[])", {}, {"«x» уже объявлена"});
        // The word after "non-static" decides whether the explanation speaks of a variable or a
        // method. The row for super further down has the "variable" wording as well but needs a
        // text of its own.
        row("non-static variable", "non-static variable f cannot be referenced from a static context", {},
            {"Переменная «f»", "static"});
        row("non-static method", "non-static method g() cannot be referenced from a static context", {},
            {"Метод «g()»"});
        row("public class in the wrong file", "class Main is public, should be declared in a file named Main.java",
            {}, {"класс «Main»", "файле «Main.java»"});
        row("unreachable", "unreachable statement", {}, {"никогда не выполнится"});
        // The message gives only the operator; the two types come from the further lines, so both
        // sources have to be read.
        row("bad operands", "bad operand types for binary operator '-'", {"  first type:  String", "  second type: boolean"},
            {"Знак «-»", "«String» и «boolean»"});
        row("final variable", "cannot assign a value to final variable k", {}, {"«k»", "final"});
        // The types are taken from "required:" and "found:". javac's "no arguments" must not reach
        // the pupil in English, so it becomes the Russian word for nothing.
        row("method arguments", "method f in class Main cannot be applied to given types;",
            {"  required: int", "  found:    no arguments", "  reason: actual and formal argument lists differ"},
            {"Метод «f»", "нужно «int», а передано ничего"});
        row("constructor arguments", "constructor Dog in class Dog cannot be applied to given types;",
            {"  required: String", "  found:    int,int"}, {"Конструктор «Dog»", "передано «int,int»"});
        row("else without if", "'else' without 'if'", {}, {"«else»", "«if»"});
        row("number too large", "integer number too large", {}, {"long", "3000000000L"});
        row("number too large, older wording", "integer number too large: 3000000000", {}, {"long"});
        // The exception's name is used three times: by itself, in a catch clause and in a throws
        // clause, so that the advice can be copied as it is.
        row("unreported exception", "unreported exception IOException; must be caught or declared to be thrown",
            {}, {"«IOException»", "catch (IOException e)", "«throws IOException»"});
        row("array required", "array required, but int found", {}, {"типа «int»", "не массив"});
        row("unchecked note", "Main.java uses unchecked or unsafe operations.", {}, {"Это не ошибка", "ArrayList<String>"});
        row("unchecked note, several files", "Some input files use unchecked or unsafe operations.", {},
            {"Это не ошибка"});
        row("deprecation note", "Main.java uses or overrides a deprecated API.", {}, {"устаревший"});
        row("removal note", "Main.java uses or overrides a deprecated API that is marked for removal.", {},
            {"уберут"});
        row("recompile note", "Recompile with -Xlint:unchecked for details.", {}, {"ничего делать не нужно"});
        row("removal warning", "[removal] Integer(int) in Integer has been deprecated and marked for removal", {},
            {"«Integer(int)»"});
        // The location line decides here. length is known to be a method of String, so the advice
        // is to add brackets and not to declare a variable.
        row("a method written as a field", "cannot find symbol", {"  symbol:   variable length", "  location: class String"},
            {"«length» у String — это метод", "«length()»"});
        // The type is found behind the variable's name, and its argument has to be passed over:
        // ArrayList<Integer> counts as ArrayList, which has size().
        row("a method written as a field, on a variable", "cannot find symbol",
            {"  symbol:   variable size", "  location: variable list of type ArrayList<Integer>"}, {"«size()»"});
        // The opposite case: an array's length is a field, so the brackets have to go.
        row("an array's length written as a method", "cannot find symbol",
            {"  symbol:   method length()", "  location: variable a of type int[]"}, {"поле length", "без скобок"});
        // lenght is no method of String, so the row falls back to the ordinary explanation of an
        // unknown variable.
        row("an unknown field of a known class is no method", "cannot find symbol",
            {"  symbol:   variable lenght", "  location: class String"}, {"переменную «lenght»"});
        row("super in a static method", "non-static variable super cannot be referenced from a static context", {},
            {"«super» означает текущий объект", "статическом методе"});
        row("super() not first", "call to super must be first statement in constructor", {},
            {"«super(…)»", "первой командой конструктора"});
        row("JavaFX missing", "package javafx.application does not exist", {}, {"нет JavaFX", "openjfx"});
        row("another package missing", "package java.utill does not exist", {}, {"Пакета «java.utill» нет"});
        row("@Override on nothing", "method does not override or implement a method from a supertype", {},
            {"@Override", "toString"});
        // An unknown message gets an empty explanation, not a vague one; the report then adds no
        // line for it.
        row("unknown", "modifier private not allowed here", {}, {});
        // It starts with a known wording but goes on differently. This fails if the wordings are
        // matched only by how they begin.
        row("unknown, near a known wording", "cannot find symbol here and there", {}, {});
    }
    void explains()
    {
        QFETCH(QString, message);
        QFETCH(QStringList, more);
        QFETCH(QStringList, fragments);
        // No names of the source are passed, so no guess about a misspelt name can come from them.
        const QString explanation = explainDiagnostic(diagnostic(message, more));
        // An empty list demands an empty explanation; the loop below would otherwise accept
        // whatever was said.
        if (fragments.isEmpty())
            QCOMPARE(explanation, QString());
        for (const QString &fragment : fragments)
            QVERIFY2(explanation.contains(fragment), qPrintable(explanation + " lacks " + fragment));
    }

    // Messages whose meaning the source line under them decides: what is
    // said, and what would lead the pupil the wrong way and is not.
    void explainsWhatTheLineShows_data()
    {
        // The whole diagnostic travels as one column, because the source line and the caret count
        // here as much as the message.
        QTest::addColumn<JavacDiagnostic>("d");
        QTest::addColumn<QStringList>("fragments");
        QTest::addColumn<QStringList>("notSaid");
        const auto row = [](const char *name, const JavacDiagnostic &d, const QStringList &fragments,
                            const QStringList &notSaid = {}) { QTest::newRow(name) << d << fragments << notSaid; };
        // The caret is on the dot, and the name to quote is what stands before it: n. That name is
        // in the source line only; the message gives just the type.
        row("int cannot be dereferenced",
            placed("int cannot be dereferenced", "        System.out.println(n.length());", 28),
            {"«n» — значение простого типа int", "String.valueOf(n)"});
        // For a char the advice is a comparison, not a conversion, so the string argument "a" is
        // turned into the character literal 'a'.
        row("char cannot be dereferenced", placed("char cannot be dereferenced", "        if (c.equals(\"a\")) { }", 13),
            {"«c» — значение простого типа char", "c == 'a'"});
        row("a method without a result type",
            placed("invalid method declaration; return type required", "    public static main(String[] args) {", 18),
            {"У метода «main» не указан тип результата", "public static void main(String[] args)"});
        row("a ; after a method's header", placed("missing method body, or declare abstract", "    static void hello();", 16),
            {"стоит «;»: уберите её"});
        row("a void method's result printed", placed("'void' type not allowed here", "        System.out.println(hello());", 32),
            {"объявлен как void"});
        row("break in an if", placed("break outside switch or loop", "            break;", 12), {"if — не цикл"});
        // The caret is on the character after the backslash, at column 23, and that character is
        // quoted together with its backslash.
        row("a backslash in a path", placed("illegal escape character", "        String p = \"C:\\путь\";", 23),
            {"«\\п» такого нет", "удвойте её"});
        row("an empty character", placed("empty character literal", "        char c = '';", 17), {"ровно один символ"});
        // "unexpected type" covers several mistakes, told apart by the further lines. A variable
        // required and a value found means the sides are swapped, so "5 = x;" is turned round to
        // "x = 5;". In the next row a reference is required, so double becomes Double.
        row("a value assigned to",
            placed("unexpected type", "        5 = x;", 8, {"  required: variable", "  found:    value"}),
            {"«x = 5;», а не «5 = x;»"});
        row("a primitive type in angle brackets",
            placed("unexpected type", "        ArrayList<double> a;", 18, {"  required: reference", "  found:    double"}),
            {"вместо «double» — «Double»"});
        // No source line and column -1: the method's name and the types passed must come from the
        // message alone. The text max(String,int) splits into max and String,int.
        row("no variant of a method fits", placed("no suitable method found for max(String,int)", "", -1),
            {"Метод «max»", "передано «String,int»"});
        row("no constructor fits", placed("no suitable constructor found for Scanner(no arguments)", "", -1),
            {"Конструктор «Scanner»", "передано ничего"});
        // The fragment is compared literally, double spaces and trailing space included, so
        // tidying them on one side only breaks the row.
        row("a file in Windows-1251", placed("unmappable character (0xCF) for encoding utf8", "        // ??????", 11),
            {"не в кодировке UTF-8", "«Утилиты» → «Преобразовать cp1251  в  utf8 »"});
        // The caret is at x, just after the type. The call is rebuilt from the source line without
        // the type, and javac's own hint about .class, which would mislead, must not appear.
        row("a type written in a call", placed("'.class' expected", "        System.out.println(int x);", 31),
            {"«println(x)», а не «println(int x)»"}, {"«.class»"});
        // The same mistake under another message, with the caret at column 20, right after String.
        // The message alone is not enough to recognise it, as "')' expected" often does mean a
        // missing bracket.
        row("a type written in a call, javac wants a )", placed("')' expected", "        print(String s);", 20),
            {"«print(s)», а не «print(String s)»"});
        row("a type written in a call among values", placed("'.class' expected", "        f(1, double y);", 20),
            {"«f(1, y)»"});
        // The counterpart of the calls above: types belong in a method's header, so the ordinary
        // advice about the missing bracket must stay.
        row("a declaration's parameters are no call", placed("')' expected", "    static void print(String s t) {", 30),
            {"не хватает: «)»"}, {"без типа"});
        row("a type where a value belongs", placed("'.class' expected", "        x = int;", 15), {"ждал значение"},
            {"«.class»"});
        // The argument in the advice is System.in, copied from the source line; the symbol line
        // gives only its type, InputStream.
        row("new forgotten before a known class",
            placed("cannot find symbol", "        Scanner in = Scanner(System.in);", 21,
                   {"  symbol:   method Scanner(InputStream)", "  location: class Main"}),
            {"«new Scanner(System.in)»"}, {"Java не знает метод"});
        row("new forgotten before the pupil's class",
            placed("cannot find symbol", "        Dog d = Dog(\"Рекс\");", 16,
                   {"  symbol:   method Dog(String)", "  location: class Main"}),
            {"«new Dog(\"Рекс\")»"});
        // A capital letter is not enough to suggest new. Sum is assigned to an int, while in the
        // row above Dog is also the declared type of the variable.
        row("a method named with a capital is no class",
            placed("cannot find symbol", "        int s = Sum(1, 2);", 16,
                   {"  symbol:   method Sum(int,int)", "  location: class Main"}),
            {"Java не знает метод «Sum(int,int)»"}, {"new"});
        // javac reports a type mismatch, but the = inside the condition is the real mistake. The
        // comparison is rebuilt from the line, x = 5 giving x == 5, and the general text about
        // types must be absent.
        row("= in an if", placed("incompatible types: int cannot be converted to boolean", "        if (x = 5) {", 14),
            {"«x == 5»", "присваивание"}, {"Несовместимые типы"});
        row("= in a while",
            placed("incompatible types: String cannot be converted to boolean", "        while (s = \"b\") { }", 17),
            {"«s == \"b\"»"});
        // The same message as for the if above, but here = is a proper assignment, so the general
        // explanation is right and the one about comparing would be wrong.
        row("a number where a boolean belongs",
            placed("incompatible types: int cannot be converted to boolean", "        boolean b = 5;", 20),
            {"типа «int»", "нужен «boolean»"}, {"присваивание"});
        // javac takes an unknown name before a dot for a package. On a line that is no import,
        // advice about imports would mislead, so the name is compared with known classes instead.
        row("system in small letters", placed("package system does not exist", "        system.out.println(\"hi\");", 14),
            {"может быть, «System»?"}, {"import"});
        row("a slip of System", placed("package Sytem does not exist", "        Sytem.out.println(\"hi\");", 13),
            {"вы имели в виду «System»"}, {"import"});
        row("a name before a dot that nothing declares", placed("package foo does not exist", "        foo.bar();", 11),
            {"Java не знает имя «foo» перед точкой"}, {"import"});
        // On an import line the name really is a package, so here the advice does concern the
        // import.
        row("a slip in an import", placed("package java.utill does not exist", "import java.utill.Scanner;", 17),
            {"Проверьте имя в import"});
        row("Math in small letters",
            placed("cannot find symbol", "        int m = math.max(1, 2);", 16, {"  symbol:   variable math"}),
            {"может быть, «Math»?", "с большой буквы"});
        row("String in small letters", placed("cannot find symbol", "        string s;", 8, {"  symbol:   class string"}),
            {"может быть, «String»?"});
        // The advice is to choose a JDK that has JavaFX in the settings; telling the pupil to
        // install JavaFX separately is ruled out by the last list.
        row("no JavaFX in this JDK",
            placed("package javafx.application does not exist", "import javafx.application.Application;", 25),
            {"нет JavaFX", "«Параметры»", "Liberica Full JDK"}, {"Установите JavaFX", "openjfx.io"});
        // One message with two meanings: a call directly in the class body is a statement outside
        // a method, while the misplaced public in the next row is only a badly written field.
        row("a statement outside a method", placed("<identifier> expected", "    System.out.println(\"hi\");", 22),
            {"вне метода"});
        row("a field misdeclared is no statement", placed("<identifier> expected", "    int public x;", 7),
            {"имя (переменной, метода или класса)"}, {"вне метода"});
    }
    void explainsWhatTheLineShows()
    {
        QFETCH(JavacDiagnostic, d);
        QFETCH(QStringList, fragments);
        QFETCH(QStringList, notSaid);
        // The names stand for those of the pupil's source. They are the same for all rows, so a
        // row that expects a guess, such as System or Math, cannot owe it to this list.
        const QString explanation = explainDiagnostic(d, {"count", "x"});
        for (const QString &fragment : fragments)
            QVERIFY2(explanation.contains(fragment), qPrintable(explanation + " lacks " + fragment));
        for (const QString &fragment : notSaid)
            QVERIFY2(!explanation.contains(fragment), qPrintable(explanation + " says " + fragment));
        // The pane's line, the first sentence, says what to do.
        QVERIFY(!shortExplanation(explanation).isEmpty());
    }

    // Read together: what follows from a missing package says so (not a
    // slip, not "Java does not know super"); a file in another encoding is
    // said once; a further error javac finds in a line it could not read
    // follows from the first.
    void relatesTheDiagnostics()
    {
        QList<JavacDiagnostic> ds = parseJavacDiagnostics(javafxMissing);
        // The list is changed in place: an entry that follows from another gets a finding, and a
        // repeated one gets the index of the first in sameAs. Nothing is removed, so the size
        // stays 7.
        relateDiagnostics(ds);
        QCOMPARE(ds.size(), 7);
        // The two missing packages are causes, not consequences, so they carry no finding and keep
        // their ordinary explanation.
        QVERIFY(ds[0].finding.isEmpty() && ds[1].finding.isEmpty());
        for (qsizetype i = 2; i < ds.size(); ++i) {
            // "application" differs from the missing Application only in its first letter, which
            // would normally bring up a guess at a slip. The finding has to win over that guess.
            const QString said = explainDiagnostic(ds[i], {"application", "Main", "primaryStage"});
            QVERIFY2(said.startsWith("Это следствие ошибки в строке 2"), qPrintable(said));
            QVERIFY2(!said.contains("имели в виду") && !said.contains("переменную «super»"), qPrintable(said));
        }
        // The class is traced through its import to the package that is missing, so the text names
        // javafx.stage and not javafx.application.
        QVERIFY(ds[3].finding.contains("«Stage» взят из пакета «javafx.stage», которого нет в этом JDK"));
        // super.init() does not mention JavaFX at all; the link is the class header, which extends
        // Application.
        QVERIFY(ds[5].finding.contains("наследует «Application»"));

        QList<JavacDiagnostic> encoding = parseJavacDiagnostics(
            "/w/Main.java:3: error: unmappable character (0xCF) for encoding utf8\n  // ??\n     ^\n"
            "/w/Main.java:3: error: unmappable character (0xF0) for encoding utf8\n  // ??\n      ^\n"
            "/w/Main.java:4: error: unmappable character (0xE8) for encoding utf8\n  x(\"?\");\n     ^\n"
            "/w/Main.java:5: error: cannot find symbol\n  y = 1;\n  ^\n  symbol:   variable y\n");
        relateDiagnostics(encoding);
        QCOMPARE(encoding[0].sameAs, -1);
        QCOMPARE(encoding[1].sameAs, 0);
        // The third entry refers to index 0 and not to the one before it, so repeats form no
        // chain; -1 marks an entry that repeats nothing.
        QCOMPARE(encoding[2].sameAs, 0);
        QCOMPARE(encoding[3].sameAs, -1);
        // The messages differ in their byte, 0xCF and 0xF0, so equal texts are possible only if
        // the byte is left out.
        QCOMPARE(markText(encoding[1]), markText(encoding[0]));
        QVERIFY(!markText(encoding[0]).contains("0xCF"));

        QList<JavacDiagnostic> line = parseJavacDiagnostics(
            "/w/Main.java:4: error: '.class' expected\n        System.out.println(int x);\n"
            "                               ^\n"
            "/w/Main.java:4: error: ';' expected\n        System.out.println(int x);\n"
            "                                ^\n"
            "/w/Main.java:6: error: ';' expected\n        int y = 1\n                 ^\n");
        relateDiagnostics(line);
        QVERIFY(line[0].finding.isEmpty());
        QVERIFY(line[1].finding.contains("следствие предыдущей ошибки в этой же строке"));
        QVERIFY(line[2].finding.isEmpty());
        QVERIFY(explainDiagnostic(line[2]).contains("точки с запятой"));
    }

    // A bracket found where it is moves the diagnostic there; javac's place
    // is kept beside it, the explanation names both; what follows from the
    // same brace says so.
    void placesABracketMistake()
    {
        const QList<QByteArray> source = test::linesOf(test::bracketCase("an if's } missing before else").source);
        // The lines and carets written here have to fit the source taken from the shared case. If
        // that case changes, this text and the positions below change with it.
        const QString javac = "/w/Main.java:6: error: 'else' without 'if'\n        else {\n        ^\n"
                              "/w/Main.java:10: error: reached end of file while parsing\n}\n ^\n2 errors\n";
        const Profile profile = Profile::byName("linux");
        const QList<JavacDiagnostic> ds = readDiagnostics(profile, "/w/Main.java", javac, source);
        QCOMPARE(ds.size(), 2);
        QCOMPARE(ds[0].line, 5);
        QCOMPARE(ds[0].column, 38);
        QCOMPARE(ds[0].javacLine, 6);
        QCOMPARE(ds[0].javacColumn, 8);
        QVERIFY(explainDiagnostic(ds[0]).startsWith("Не хватает закрывающей скобки «}» у блока if из строки 4: "
                                                    "допишите её после строки 5."));
        QVERIFY(explainDiagnostic(ds[0]).contains("javac заметил ошибку только в строке 6"));
        QCOMPARE(ds[1].line, 10);
        QCOMPARE(ds[1].javacLine, 0);
        QVERIFY(explainDiagnostic(ds[1]).startsWith("Это следствие той же ошибки со скобками (строка 5)."));
        // Another file's errors, and a source not given, leave javac's place.
        QCOMPARE(readDiagnostics(profile, "/w/Other.java", javac, source)[0].line, 6);
        // With no source lines there is nothing to look for brackets in, so the result has to fall
        // back to javac's line.
        QCOMPARE(readDiagnostics(profile, "/w/Main.java", javac, {})[0].line, 6);
    }

    // A name javac cannot find that is a slip of a name of the source: the
    // slip is said first, then what else may be wrong.
    void slipOfANameInTheSource_data()
    {
        // Holds the kind and the name as they follow "symbol:" in javac's text, so that variables,
        // classes and methods are all tried.
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("meant"); // empty: no guess
        const QStringList names{"count", "total", "Scanner", "x", "println"};
        QTest::newRow("two letters swapped") << "variable cuont" << "count";
        QTest::newRow("a letter dropped") << "variable tota" << "total";
        QTest::newRow("big and small letters") << "class scanner" << "Scanner";
        // The parameter list must be cut off before comparing; otherwise printn(String) would be
        // too far from println.
        QTest::newRow("a method") << "method printn(String)" << "println";
        // y is one change away from x, but so is any other single letter, so names this short
        // bring no guess.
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
        // The guess must open the explanation and the usual "Java does not know" must follow it,
        // because the name may really be undeclared.
        const QString guess = "Проверьте написание: может быть, вы имели в виду «" + meant + "»? Java не знает";
        if (meant.isEmpty())
            QVERIFY2(!explanation.contains("вы имели в виду"), qPrintable(explanation));
        else
            QVERIFY2(explanation.startsWith(guess), qPrintable(explanation));
    }

    void namesOfTheSource()
    {
        // The block comment opens in the second line and closes in the third, so the reader has to
        // carry its state from line to line; neither "hid" nor "den" may appear as a name.
        const QStringList names = sourceNames({"public class A { // comment word", "  int count = \"text\"; /* hid",
                                               "den */ String s; count++; }"});
        // Names come in the order they are first met, each once: count occurs twice. Java's
        // keywords and the words in strings and comments are left out, while String stays, being a
        // class name.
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
        // The diagnostics must be parsed from this very detail, since their firstTextLine and
        // textLineCount point into its lines.
        report.diagnostics = parseJavacDiagnostics(report.detail);
        const ReportDetail shown = reportDetail(Profile::byName("linux"), "/w/A.java", report);

        // Eight lines of javac become eleven. The first error has no explanation and gains
        // nothing; the second gets its line between the message and the source; the note and the
        // closing count each get one beneath.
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
        // Three lines of javac and the explanation put among them.
        QCOMPARE(shown.entries[1].lineCount, 4);
        QCOMPARE(shown.entries[2].firstLine, 7);
        QCOMPARE(shown.entries[2].lineCount, 2);
        // The lines that are not javac's: the two explanations and the words under the count.
        QCOMPARE(shown.asideLines, (QList<int>{4, 8, 10}));
        // Entry 0 is an error too, but in Other.java; the report opens on the first error in the
        // file passed in, /w/A.java.
        QCOMPARE(shown.startEntry, 1);
        QCOMPARE(shown.entryAt(9), -1);
        // The expected lines are made with the same functions as the report, so they would agree
        // even if the label vanished; this checks the literal word.
        QVERIFY(expected[4].contains("Пояснение: "));
    }
};

// Runs the tests without creating an application object, so what is tested here must not need an
// event loop or a GUI.
QTEST_APPLESS_MAIN(JavacDiagnosticsTest)
#include "test_javac_diagnostics.moc"
