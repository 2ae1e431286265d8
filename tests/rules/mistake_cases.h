/*
 * Joins two tables of faulty Java programs with the helpers for reading them. A bracket case
 * carries its whole source, while an accepted case gives only the body of main and lets program()
 * add the frame, so line numbers in both count from the first line of the finished source.
 * bracketCase() picks one entry of the bracket table by name, and linesOf() cuts a source into the
 * lines those numbers refer to, line n being at index n - 1. Everything is built anew at each
 * call, with no shared state. bracket_cases.h and accepted_cases.h define the same names, so
 * neither can be included together with this header.
 */
#pragma once

// One-mistake programs for the rules that find the pupil's mistake, shared
// by their rule tests and the end-to-end test over the real javac 17.
//
// Bracket cases: a bracket mistake each, what javac says of it (its first
// error: message and line), and where the mistake really is, the line the
// mark and the caret must land on. The rule test reads javac's words from
// here; the end-to-end test compiles each program and checks both.
//
// Accepted cases: programs javac compiles without a word, each with one
// mistake the checks after a good compile must say: where (line and
// character) and what to write instead. The end-to-end test proves that
// javac accepts every one.

#include "compile_run/rules/accepted_mistakes.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelda::test {

// A source's lines as the editor holds them: no empty line after the last
// line break.
inline QList<QByteArray> linesOf(const QByteArray &source)
{
    // split() keeps empty pieces, so blank lines inside a program hold their place and the
    // numbering stays true. A source that ends in a line break gives one empty piece more:
    // "a\nb\n" becomes a, b and an empty one.
    QList<QByteArray> lines = source.split('\n');
    // Drops one empty piece at most: "a\n\n" still yields a and one empty line. An empty source
    // splits into a single empty piece and so ends as an empty list. isEmpty() has to be asked
    // first, because last() may not be called on an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The pieces no longer contain their line breaks, so joining them again needs a break after
    // each line.
    return lines;
}

// The first four fields describe the program and javac's view of it; the last two are what the
// finder must answer. The table relies on this order, and the compiler would not notice javacLine
// and line changing places.
struct BracketCase {
    // The key that bracketCase() searches by, so it must differ from the other names in the table:
    // of two equal names only the first would be found. Changing one also means changing the
    // callers that ask for it.
    const char *name;
    // Indentation is evidence here. In the case indented with tabs, the second println has as many
    // tabs as the for, which shows that the loop's body was over one line before.
    QByteArray source;
    // Spelled as javac prints it in English, with its quotes and angle brackets, since it stands
    // in for the real output in the rule test.
    QString javacMessage;
    // The line javac names, from 1. When a brace is missing and nothing later clashes, this is the
    // last line of the file, however far back the block was opened.
    int javacLine;
    int line;      // where the mistake is: the mark, the caret, the pane line; 0: javac's place stays
    // Only the telling part of the explanation: which block or bracket is meant, often with its
    // line and where to write the missing one. The line numbers inside must agree with the program
    // above them.
    QString words; // in the explanation
};

// The whole table is created for each call, sources included, and handed over by value. A caller
// that needs several cases does better to keep the list than to call again.
inline QList<BracketCase> bracketCases()
{
    return {
        {"a loop's } missing, the next method reported",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        int sum = 0;\n"
         "        for (int i = 0; i < 10; i++) {\n"
         "            sum += i;\n"
         "        System.out.println(sum);\n"
         "    }\n"
         "\n"
         "    static int twice(int x) {\n"
         "        return 2 * x;\n"
         "    }\n"
         "}\n",
         "illegal start of expression", 9, 5, "у цикла for из строки 4: допишите её после строки 5"},
        {"an if's } missing in the middle of main, the end of the file reported",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        int count = 0;\n"
         "        for (int i = 0; i < 10; i++) {\n"
         "            if (i % 2 == 0) {\n"
         "                count++;\n"
         "            System.out.println(i);\n"
         "        }\n"
         "        System.out.println(count);\n"
         "    }\n"
         "}\n",
         "reached end of file while parsing", 11, 6, "у блока if из строки 5: допишите её после строки 6"},
        {"an if's } missing before else",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        int x = 5;\n"
         "        if (x > 3) {\n"
         "            System.out.println(\"big\");\n"
         "        else {\n"
         "            System.out.println(\"small\");\n"
         "        }\n"
         "    }\n"
         "}\n",
         "'else' without 'if'", 6, 5, "у блока if из строки 4"},
        {"a while's } missing",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        int i = 0;\n"
         "        while (i < 3) {\n"
         "            i++;\n"
         "        System.out.println(i);\n"
         "    }\n"
         "}\n",
         "reached end of file while parsing", 8, 5, "у цикла while из строки 4"},
        {"a method's } missing before a blank line and the next method",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        System.out.println(twice(4));\n"
         "\n"
         "    static int twice(int x) {\n"
         "        return 2 * x;\n"
         "    }\n"
         "}\n",
         "illegal start of expression", 5, 3, "у метода «main» из строки 2: допишите её после строки 3"},
        {"a loop's } missing around a closed if",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        int[] a = {1, 2, 3};\n"
         "        for (int i = 0; i < a.length; i++) {\n"
         "            if (a[i] > 1) {\n"
         "                System.out.println(a[i]);\n"
         "            }\n"
         "        System.out.println(\"end\");\n"
         "    }\n"
         "    static void g() { }\n"
         "}\n",
         "illegal start of expression", 10, 7, "у цикла for из строки 4: допишите её после строки 7"},
        {"the class's } missing at the end",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        System.out.println(\"hi\");\n"
         "    }\n",
         "reached end of file while parsing", 4, 4, "у класса «Main» из строки 1"},
        {"braces on lines of their own",
         "public class Main\n"
         "{\n"
         "    public static void main(String[] args)\n"
         "    {\n"
         "        int n = 3;\n"
         "        while (n > 0)\n"
         "        {\n"
         "            n--;\n"
         "        System.out.println(n);\n"
         "    }\n"
         "}\n",
         "reached end of file while parsing", 11, 8, "у цикла while из строки 7"},
        {"indented with tabs",
         "public class Main {\n"
         "\tpublic static void main(String[] args) {\n"
         "\t\tfor (int i = 0; i < 3; i++) {\n"
         "\t\t\tSystem.out.println(i);\n"
         "\t\tSystem.out.println(\"end\");\n"
         "\t}\n"
         "}\n",
         "reached end of file while parsing", 7, 4, "у цикла for из строки 3"},
        {"case labels at the switch's indentation step out of nothing",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        int d = 2;\n"
         "        switch (d) {\n"
         "        case 1:\n"
         "            System.out.println(\"one\");\n"
         "            break;\n"
         "        case 2:\n"
         "            if (d > 1) {\n"
         "                System.out.println(\"two\");\n"
         "            break;\n"
         "        default:\n"
         "            System.out.println(\"other\");\n"
         "        }\n"
         "    }\n"
         "}\n",
         "orphaned default", 12, 10, "у блока if из строки 9"},
        {"an extra } in the middle of main",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        int x = 1;\n"
         "        }\n"
         "        System.out.println(x);\n"
         "    }\n"
         "}\n",
         "<identifier> expected", 5, 4, "Лишняя закрывающая скобка «}» в строке 4"},
        {"an extra } after the one that closes an if",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        int x = 1;\n"
         "        if (x > 0) {\n"
         "            x++;\n"
         "        }}\n"
         "        System.out.println(x);\n"
         "    }\n"
         "}\n",
         "<identifier> expected", 7, 6, "закрывает метод «main» из строки 2"},
        {"the class closed before its last method",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        f();\n"
         "    }\n"
         "}\n"
         "    static void f() {\n"
         "        System.out.println(\"f\");\n"
         "    }\n"
         "}\n",
         "class, interface, enum, or record expected", 6, 5, "закрывает класс «Main» из строки 1"},
        {"an extra } at the end",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        System.out.println(\"hi\");\n"
         "    }\n"
         "}\n"
         "}\n",
         "class, interface, enum, or record expected", 6, 6, "нет своей открывающей «{»"},
        {"a loop's { missing, its body indented and closed",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        for (int i = 0; i < 3; i++)\n"
         "            System.out.println(i);\n"
         "        }\n"
         "        System.out.println(\"done\");\n"
         "    }\n"
         "}\n",
         "<identifier> expected", 6, 3, "Не хватает открывающей скобки «{» в конце строки 3"},
        {"an else's { missing",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        int x = 5;\n"
         "        if (x > 3) {\n"
         "            System.out.println(\"big\");\n"
         "        } else\n"
         "            System.out.println(\"small\");\n"
         "        }\n"
         "        System.out.println(\"done\");\n"
         "    }\n"
         "}\n",
         "<identifier> expected", 9, 6, "после заголовка «else»"},
        {"an if's ) missing",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        int x = 1;\n"
         "        if ((x + 1 > 0) {\n"
         "            System.out.println(x);\n"
         "        }\n"
         "    }\n"
         "}\n",
         "')' expected", 4, 4, "допишите её перед «{»"},
        {"a println's ) missing",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        int a = 2, b = 3;\n"
         "        System.out.println(\"Сумма: \" + (a + b);\n"
         "    }\n"
         "}\n",
         "')' expected", 4, 4, "перед «;». Скобка «(» после «println» в строке 4"},
        {"a while's ) missing before the { of the next line",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        int i = 0;\n"
         "        while (i < 3\n"
         "        {\n"
         "            i++;\n"
         "        }\n"
         "    }\n"
         "}\n",
         "')' expected", 4, 4, "в конце строки 4"},
        {"a for's ) missing",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        for (int j = 0; j < 3; j++ {\n"
         "            System.out.println(j);\n"
         "        }\n"
         "    }\n"
         "}\n",
         "')' expected", 3, 3, "после «for»"},
        {"an extra )",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        int x = 1;\n"
         "        System.out.println(x));\n"
         "    }\n"
         "}\n",
         "';' expected", 4, 4, "Лишняя закрывающая скобка «)» в строке 4"},
        // What the braces or the indentation do not tell keeps javac's place.
        {"braces that add up: a statement outside a method",
         "public class Main {\n"
         "    System.out.println(\"hi\");\n"
         "}\n",
         "<identifier> expected", 2, 0, ""},
        {"no indentation to read",
         "public class Main {\n"
         "public static void main(String[] args) {\n"
         "int x = 1;\n"
         "if (x > 0) {\n"
         "x++;\n"
         "System.out.println(x);\n"
         "}\n"
         "}\n",
         "reached end of file while parsing", 8, 0, ""},
        {"a type in a call is no missing )",
         "public class Main {\n"
         "    public static void main(String[] args) {\n"
         "        print(String s);\n"
         "    }\n"
         "    static void print(String s) { }\n"
         "}\n",
         "')' expected", 3, 0, ""},
    };
}

// The case of that name.
inline BracketCase bracketCase(const char *name)
{
    // The loop keeps the temporary list alive until it ends, so c may be a reference into it. The
    // entry is returned as a copy, which stays valid after the list is destroyed.
    for (const BracketCase &c : bracketCases()) {
        // Wrapping the name in a QByteArray makes this compare the characters. Comparing the two
        // const char* directly would compare addresses, and equal literals in different places
        // need not share one.
        if (QByteArray(c.name) == name)
            return c;
    }
    // An unknown name gives an entry with a null name, an empty source and zeros. Its line is 0,
    // which in a real entry means that javac's place stays, so a misspelt name is to be recognised
    // by the null name, not by the line.
    return {};
}

// One program that compiles and the single warning expected for it. As the table fills the fields
// in this order, a new field belongs at the end, or every entry must change.
struct AcceptedCase {
    const char *name;
    // The finished file with the frame around the body, as program() returns it. Cyrillic text in
    // it is held as UTF-8 bytes, two for each letter.
    QByteArray source;
    SourceWarning::Kind kind;
    int line;
    // From 0. For a division it is the slash: in the case with half, eight spaces, "double half =
    // ", the sum in parentheses and a space take 8 + 14 + 7 + 1 = 30 characters. No marked line
    // has Cyrillic before its column, so counting bytes or characters gives the same number.
    int column;
    // For a division the cast goes before the dividend only, since casting the finished quotient
    // would come after the fraction is lost: 17 / 4 is already 4.
    QString fix; // what the pane line says to write
};

// A program whose main method holds `body` (lines indented by eight), with
// `members` before main.
inline QByteArray program(const QByteArray &body, const QByteArray &members = QByteArray())
{
    return "import java.util.Scanner;\n"
           "\n"
           "public class Main {\n"
           + members
           + "    public static void main(String[] args) {\n"
           + body
           + "    }\n"
             "}\n";
}

inline QList<AcceptedCase> acceptedCases()
{
    using K = SourceWarning::Kind;
    // Each body has to compile, or javac would stop before there is anything to warn of. That is
    // why the conditions with a single = use boolean variables: in Java, an assignment between
    // ints is an error as a condition. Stray semicolons after while and if are legal too, and the
    // block below them is then an ordinary block.
    return {
        {"== on a string read from the keyboard",
         program("        Scanner in = new Scanner(System.in);\n"
                 "        String answer = in.nextLine();\n"
                 "        if (answer == \"да\") {\n"
                 "            System.out.println(\"Хорошо\");\n"
                 "        }\n"),
         K::StringComparison, 7, 19, "answer.equals(\"да\")"},
        {"!= on what the Scanner gives",
         program("        Scanner in = new Scanner(System.in);\n"
                 "        while (in.nextLine() != \"стоп\") {\n"
                 "        }\n"),
         K::StringComparison, 6, 29, "!in.nextLine().equals(\"стоп\")"},
        {"== on two String variables",
         program("        String a = \"кот\";\n"
                 "        String b = new String(\"кот\");\n"
                 "        System.out.println(a == b);\n"),
         K::StringComparison, 7, 29, "a.equals(b)"},
        {"== on an element of a String array",
         program("        if (args.length > 0 && args[0] == \"-v\") {\n"
                 "            System.out.println(\"подробно\");\n"
                 "        }\n"),
         K::StringComparison, 5, 39, "args[0].equals(\"-v\")"},
        {"== on a String field of another object",
         program("        Main p = new Main();\n"
                 "        Main q = new Main();\n"
                 "        boolean same = p.name == q.name;\n",
                 "    String name = \"\";\n"),
         K::StringComparison, 8, 30, "p.name.equals(q.name)"},
        {"== on a String method's result",
         program("        String s = \" \";\n"
                 "        if (s.trim() == \"\") {\n"
                 "        }\n"),
         K::StringComparison, 6, 21, "s.trim().equals(\"\")"},
        {"; right after if (…)",
         program("        int x = 5;\n"
                 "        if (x > 3);\n"
                 "        {\n"
                 "            System.out.println(\"больше\");\n"
                 "        }\n"),
         K::EmptyStatement, 6, 18, "Уберите «;» после «)»"},
        {"; right after for (…), the body indented below",
         program("        for (int i = 0; i < 3; i++);\n"
                 "            System.out.println(\"шаг\");\n"),
         K::EmptyStatement, 5, 35, "«for (…)»"},
        {"; right after while (…), a block below",
         program("        int k = 0;\n"
                 "        while (k < 5);\n"
                 "        {\n"
                 "            k++;\n"
                 "        }\n"),
         K::EmptyStatement, 6, 21, "«while (…)»"},
        {"a String method's result dropped",
         program("        String s = \"привет\";\n"
                 "        s.toUpperCase();\n"
                 "        System.out.println(s);\n"),
         K::DroppedResult, 6, 10, "s = s.toUpperCase();"},
        {"a replace's result dropped",
         program("        String name = \"Мария\";\n"
                 "        name.replace(\"а\", \"я\");\n"),
         K::DroppedResult, 6, 13, "name = name.replace(\"а\", \"я\");"},
        {"an integer division stored in a double",
         program("        int sum = 17;\n"
                 "        int n = 4;\n"
                 "        double avg = sum / n;\n"),
         K::IntegerDivision, 7, 25, "(double) sum / n"},
        {"an integer division assigned to a double",
         program("        int total = 9, count = 2;\n"
                 "        double mean;\n"
                 "        mean = total / count;\n"),
         K::IntegerDivision, 7, 21, "(double) total / count"},
        {"a sum in parentheses divided by a number",
         program("        int a = 4, b = 5;\n"
                 "        double half = (a + b) / 2;\n"),
         K::IntegerDivision, 6, 30, "(double) (a + b) / 2"},
        {"an integer division stored in a float",
         program("        long all = 10;\n"
                 "        float third = all / 3;\n"),
         K::IntegerDivision, 6, 26, "(float) all / 3"},
        {"= true in an if",
         program("        boolean done = false;\n"
                 "        if (done = true) {\n"
                 "            System.out.println(\"готово\");\n"
                 "        }\n"),
         K::AssignmentInCondition, 6, 17, "if (done)"},
        {"= false in a while",
         program("        boolean running = true;\n"
                 "        while (running = false) {\n"
                 "        }\n"),
         K::AssignmentInCondition, 6, 23, "while (!running)"},
        {"= between two booleans in an if",
         program("        boolean a = true, b = false;\n"
                 "        if (a = b) {\n"
                 "        }\n"),
         K::AssignmentInCondition, 6, 14, "if (a == b)"},
    };
}

} // namespace kelda::test
