/*
 * Holds a table that sets javac's report of a bracket mistake beside the line and the Russian
 * words expected from the finder. The entries run from a missing closing brace through an extra
 * one, a missing opening one and the parentheses, and end with programs where javac's own place
 * must stand. Line numbers appear three times in many entries, as javac's line, as the true line
 * and inside the words, so a line added to a program moves all of them. mistake_cases.h defines
 * BracketCase and bracketCases() too, in the same namespace, so a source file can include only one
 * of the two headers.
 */
#pragma once

// Programs with one bracket mistake each, what javac 17 says of them (its
// first error: message and line), and where the mistake really is: the
// line the mark and the caret must land on. The bracket finder's rule test
// reads javac's words from here; the end-to-end test compiles each program
// with the real javac and checks both.

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelda::test {

// One program with two answers about it: what javac reports, and what the pupil should be told.
// Entries are filled by position, and the two line numbers are neighbours of the same type, so an
// entry with them swapped compiles. In this table the true line is never after javac's, because
// javac reads forward and notices a bracket mistake only where the text stops making sense.
struct BracketCase {
    // Says in words what the program shows, to identify the case. It points at a string literal,
    // so the pointer outlives the list it came from.
    const char *name;
    // Neighbouring literals join into one text, and each holds one Java line with its line break,
    // so the nth literal is line n. The leading spaces and tabs are part of the test, not layout:
    // they show where a block was meant to end, and tidying them would change the case. Each
    // program declares a public class Main, which Java requires to be in a file named Main.java.
    QByteArray source;
    // The message alone, in javac's English wording, without the file name, the line or the word
    // error before it. A javac that reports in another language would give other text for the same
    // mistake.
    QString javacMessage;
    // Counted from 1. With a loop's brace missing, the brace meant for main closes the loop, so
    // javac is still inside main when it meets the next method and complains there. If no method
    // follows, it complains only at the file's last line.
    int javacLine;
    int line;      // where the mistake is: the mark, the caret, the pane line; 0: javac's place stays
    QString words; // in the explanation
};

// Returns a new list by value at each call, so callers can neither disturb each other nor share a
// changed entry. Being inline, it may be defined in several source files of one program, as long
// as the definitions are the same.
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

} // namespace kelda::test
