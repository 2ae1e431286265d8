// The checks after a good compile: each mistake javac accepts is said at its
// place with what to write instead, and nothing is said of correct code:
// the program's own templates, snippets and project templates, and a corpus
// of correct pupil-style programs.
#include "compile_run/rules/accepted_mistakes.h"

#include "edit_commands/rules/snippet_texts.h"
#include "templates/rules/project_templates.h"
#include "templates/rules/template_texts.h"

#include "mistake_cases.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace kelda;
using namespace kelda::test;
using namespace kelda::templateTexts;

// QTest keeps the values of its data tables by meta-type; this declaration lets the enum serve as
// a column in addColumn and be read back with QFETCH.
Q_DECLARE_METATYPE(SourceWarning::Kind)

namespace {

// Joins the warnings' texts, one to a line, for the failure messages of the tests that expect
// silence. An empty list gives an empty string.
QString said(const QList<SourceWarning> &warnings)
{
    QStringList texts;
    for (const SourceWarning &w : warnings)
        texts.append(w.text);
    return texts.join('\n');
}

} // namespace

// QTest pairs each slot with the _data slot of the same name and runs it once per row; a slot
// without one runs once. A failed check returns from the slot, so later lines may rely on earlier
// checks.
class AcceptedMistakesTest : public QObject {
    Q_OBJECT

private slots:
    void saysEachMistake_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<SourceWarning::Kind>("kind");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("fix");
        for (const AcceptedCase &c : acceptedCases())
            QTest::newRow(c.name) << c.source << c.kind << c.line << c.column << c.fix;
    }
    void saysEachMistake()
    {
        QFETCH(QByteArray, source);
        QFETCH(SourceWarning::Kind, kind);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, fix);
        const QList<SourceWarning> found = acceptedMistakes(linesOf(source));
        // Exactly one warning: a second one for the same mistake fails too. The check also guards
        // found[0] below, since QCOMPARE leaves the function when it fails.
        QCOMPARE(found.size(), 1);
        const SourceWarning &w = found[0];
        QCOMPARE(w.kind, kind);
        QCOMPARE(w.line, line);
        QCOMPARE(w.column, column);
        QVERIFY2(w.text.startsWith(QStringLiteral("Строка %1: ").arg(line)), qPrintable(w.text));
        QVERIFY2(w.text.contains(fix), qPrintable(w.text));
        // The hover has to repeat the fix, except for an empty statement, where it is enough that
        // there is some text.
        QVERIFY2(!w.hover.isEmpty() && (w.hover.contains(fix) || kind == SourceWarning::Kind::EmptyStatement),
                 qPrintable(w.hover));
        // The underline covers the operator, the ; or the method's name.
        const QString text = QString::fromUtf8(linesOf(source)[line - 1]);
        // Column and length are applied to the decoded QString, not to the UTF-8 bytes, so
        // Cyrillic text before the mistake does not shift the underline. Line numbers start at 1,
        // hence the line - 1 above.
        const QString marked = text.mid(column, w.length);
        const QStringList expected{"==", "!=", ";", "toUpperCase", "replace", "/", "="};
        QVERIFY2(expected.contains(marked), qPrintable(marked));
    }

    // What looks like those mistakes and is not: no word.
    void nearMissesSayNothing_data()
    {
        QTest::addColumn<QByteArray>("source");
        // Wraps the body in a whole program, so a row holds only the statements that matter. The
        // members argument is for rows that need another method in the class.
        const auto row = [](const char *name, const QByteArray &body, const QByteArray &members = QByteArray()) {
            QTest::newRow(name) << program(body, members);
        };
        row("a string compared with null",
            "        String s = args.length > 0 ? args[0] : null;\n"
            "        if (s == null || null != s) { }\n");
        // Each comparison begins with a String variable, but charAt gives a char and length and
        // indexOf give an int, so == compares plain values here.
        row("characters and numbers compared",
            "        String s = \"abc\";\n"
            "        if (s.charAt(0) == 'a' && s.length() == 3 && s.indexOf('b') != -1) { }\n");
        row("equals and compareTo",
            "        String a = \"x\", b = \"y\";\n"
            "        if (a.equals(b) || a.compareTo(b) == 0) { }\n");
        // The header has both a single = and a != beside a String. The assignment is itself
        // compared with null, so neither is a mistake.
        row("a line read and compared with null in the loop's header",
            "        java.io.BufferedReader r = new java.io.BufferedReader(new java.io.StringReader(\"a\"));\n"
            "        String line;\n"
            "        try {\n"
            "            while ((line = r.readLine()) != null) { }\n"
            "        } catch (java.io.IOException e) { }\n");
        // The ; after the while closes the do statement and is no empty loop body. Both a braced
        // and an unbraced body are tried.
        row("the while of a do loop",
            "        int i = 0;\n"
            "        do {\n"
            "            i++;\n"
            "        } while (i < 5);\n"
            "        do i--; while (i > 0);\n");
        // The empty body is intended, as i++ in the header does the work: for {1, 2, 3} the loop
        // stops at a[1] == 2 and prints 1.
        row("a loop that does its work in its header",
            "        int[] a = {1, 2, 3};\n"
            "        int i;\n"
            "        for (i = 0; i < a.length && a[i] != 2; i++);\n"
            "        System.out.println(i);\n");
        // With 7 and 2, a, b and c are 3.5, because one operand is already a double when the
        // division happens. d is 3 but is kept in an int, and Math.sqrt returns a double.
        row("a division made fractional",
            "        int sum = 7, n = 2;\n"
            "        double a = (double) sum / n;\n"
            "        double b = sum / 2.0;\n"
            "        double c = 1.0 * sum / n;\n"
            "        int d = sum / n;\n"
            "        double e = Math.sqrt(sum) / n;\n");
        row("a division of doubles",
            "        double total = 7, count = 2;\n"
            "        double avg = total / count;\n");
        row("a String method's result kept or used",
            "        String s = \" a \";\n"
            "        s = s.trim();\n"
            "        String t = s.toUpperCase();\n"
            "        System.out.println(s.toLowerCase() + t);\n");
        // These methods change the object itself, so dropping their result loses nothing. String
        // has a replace too, so the method's name alone cannot decide; the variable's type must.
        row("a StringBuilder changed in place",
            "        StringBuilder sb = new StringBuilder(\"abc\");\n"
            "        sb.reverse();\n"
            "        sb.replace(0, 1, \"x\");\n");
        // Here == false is a comparison, and the single = stands in the loop's body, not in its
        // condition.
        row("a comparison in a condition",
            "        boolean done = false;\n"
            "        int x = 3;\n"
            "        if (done == false && x == 3) { }\n"
            "        while (!done) { done = true; }\n");
        row("the mistakes in comments and strings",
            "        // if (answer == \"да\"); s.trim(); double d = a / b;\n"
            "        String s = \"if (done = true);\";\n"
            "        /* while (x == \"y\"); */\n");
        // A name declared with two types is not guessed at.
        row("a name declared with two types",
            "        int a = 1, b = 2;\n"
            "        double r = a / b;\n"
            "        System.out.println(a == b);\n",
            "    static void other(String a, String b, double r) { }\n");
    }
    void nearMissesSayNothing()
    {
        QFETCH(QByteArray, source);
        const QList<SourceWarning> found = acceptedMistakes(linesOf(source));
        QVERIFY2(found.isEmpty(), qPrintable(said(found)));
    }

    // The program's own texts: the new-file and project templates, the
    // snippets (each inside a main method, as the pupil inserts them).
    void theProgramsOwnTextsSayNothing()
    {
        QList<QList<QByteArray>> texts{quickStartLines(), consoleTemplateLines(), windowTemplateLines(),
                                       fxTemplateLines(), consoleProgramLines("Main")};
        // Slots count from 1 up to and including str_count.
        for (int slot = 1; slot <= str_count; ++slot)
            texts.append(projectTemplateBody(slot));
        // Walks the enum by number from Class to Println, so a snippet whose value lies outside
        // that range is not checked here.
        for (int s = int(Snippet::Class); s <= int(Snippet::Println); ++s) {
            QList<QByteArray> inMain{"public class Main {", "public static void main(String[] args) {"};
            inMain += snippetLines(Snippet(s));
            inMain += {"}", "}"};
            texts.append(inMain);
        }
        for (const QList<QByteArray> &lines : texts) {
            // An empty text would pass the silence check without anything having been looked at.
            QVERIFY(!lines.isEmpty());
            const QList<SourceWarning> found = acceptedMistakes(lines);
            QVERIFY2(found.isEmpty(), qPrintable(said(found) + "\nin\n" + lines.join('\n')));
        }
    }

    void correctProgramsSayNothing()
    {
        int programs = 0;
        // The path with :/ is in Qt's resources, built into the test program. The iterator is
        // given no flags, so it does not go into subdirectories.
        QDirIterator it(":/fixtures/correct_programs");
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QList<SourceWarning> found = acceptedMistakes(LexedSource(f.readAll()));
            QVERIFY2(found.isEmpty(), qPrintable(it.fileName() + ":\n" + said(found)));
            ++programs;
        }
        // If the fixtures were missing, the loop would run zero times and the test would pass on
        // nothing; this count prevents that.
        QVERIFY(programs >= 100);
    }

    // A source too long to read is not looked at; the line's characters
    // count in the editor's way, a Cyrillic letter as one.
    void boundsAndCharacters()
    {
        QByteArray text = program("        String s = \"a\";\n        if (s == \"b\") { }\n");
        // First shows that the short text does give a warning, so the silence after padding can
        // come only from the length. The padding alone is kLongestLexedText bytes, so the whole is
        // longer than that.
        QCOMPARE(acceptedMistakes(LexedSource(text)).size(), 1);
        QVERIFY(acceptedMistakes(LexedSource(text + QByteArray(kLongestLexedText, '\n'))).isEmpty());
        const QList<SourceWarning> cyrillic =
            acceptedMistakes(linesOf(program("        String имя = \"a\"; if (имя == \"b\") { }\n")));
        QCOMPARE(cyrillic.size(), 1);
        // Counted from 0: 26 characters up to the if, 4 for "if (", 3 for the name and a space put
        // == at 34. Counted in UTF-8 bytes it would be 40, as each of the six Cyrillic letters
        // takes two.
        QCOMPARE(cyrillic[0].column, 34);
        // A hundred is all that is said, however many there are.
        const QByteArray many = program("        String s = \"a\";\n" + QByteArray("        if (s == \"b\") { }\n").repeated(500));
        const QList<SourceWarning> first = acceptedMistakes(linesOf(many));
        QCOMPARE(first.size(), 100);
        QCOMPARE(first.last().line, 105);
    }
};

// Makes a main that runs the slots without creating an application object. The moc file is
// included below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_APPLESS_MAIN(AcceptedMistakesTest)
#include "test_accepted_mistakes.moc"
