/*
 * Pairs small Java programs with the warning expected for each: its kind, its place and its
 * advice. An entry gives only the lines inside main, and program() wraps them in one fixed frame,
 * so the expected lines count from the frame's import line, not from the body. acceptedCases()
 * builds the whole table anew at each call, and nothing is shared between calls. mistake_cases.h
 * defines the same names in the same namespace, so a source file can include one of the two
 * headers, not both.
 */
#pragma once

// Programs that javac compiles without a word, each with one mistake a
// pupil makes that the checks after a good compile must say: where (line
// and character) and what to write instead. The rule test checks the
// warnings; the end-to-end test proves that javac accepts every program.

#include "compile_run/rules/accepted_mistakes.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelda::test {

// The table fills these fields by position. Line and column are both int, so swapping them in an
// entry would still compile and only the expectation would be wrong.
struct AcceptedCase {
    const char *name;
    QByteArray source;
    SourceWarning::Kind kind;
    // Counted from 1 in the wrapped source. Four lines of the frame precede the body, so its first
    // line is 5, or 6 in the one case that passes a line of members.
    int line;
    // Counted from 0, at the operator, the stray semicolon or the name of the method whose result
    // is dropped. For the comparison of answer, eight spaces, "if (", the name and a space fill 0
    // to 18, so == stands at 19.
    int column;
    // Java code to write, except for an empty statement, where it is a piece of the Russian
    // advice. QString reads a const char* as UTF-8, so this file must stay in UTF-8.
    QString fix; // what the pane line says to write
};

// A program whose main method holds `body` (lines indented by eight), with
// `members` before main.
inline QByteArray program(const QByteArray &body, const QByteArray &members = QByteArray())
{
    // The literals before members join into one, and adding members, a QByteArray, is what makes
    // the first + legal. No line break is added after members or body, so each must bring its own.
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
