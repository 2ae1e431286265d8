// The completion's word and replacement rules on one editor line.
#include "completion/rules/completion_rules.h"

#include <QTest>

using namespace kelda;

using Entries = QList<QByteArray>;

// Checks on plain byte strings which word ends at the caret, which list entry is highlighted for
// it, and which edit accepting an entry makes. Qt Test calls a slot ending in _data first and then
// runs the slot of the same name once for each row, so the column names and types must match the
// QFETCH lines. Carets and edit ranges count bytes, not characters. The accept test applies the
// returned edit itself, so start, end and text have to be right together.
class CompletionRules : public QObject {
    Q_OBJECT

private slots:
    void typedWord_data()
    {
        // A bare literal in a row would be stored as a QString and not fit this column, hence the
        // QByteArray around the texts.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("dots belong to the word") << QByteArray("    System.out.pr") << 17 << QByteArray("System.out.pr");
        QTest::newRow("a bracket starts it anew") << QByteArray("foo(bar[i.le") << 12 << QByteArray("i.le");
        QTest::newRow("braces") << QByteArray("{}x") << 3 << QByteArray("x");
        QTest::newRow("equals sign belongs") << QByteArray("int x=Ma") << 8 << QByteArray("x=Ma");
        QTest::newRow("tab ends it") << QByteArray("\tret") << 4 << QByteArray("ret");
        QTest::newRow("after a blank it is empty") << QByteArray("int ") << 4 << QByteArray();
        QTest::newRow("caret inside a word") << QByteArray("System") << 3 << QByteArray("Sys");
        // Both letters take two bytes, so the caret behind them stands at 2 + 4 = 6.
        QTest::newRow("Cyrillic bytes belong") << QByteArray("x \xd0\xbf\xd0\xb5") << 6 << QByteArray("\xd0\xbf\xd0\xb5");
        QTest::newRow("empty line") << QByteArray() << 0 << QByteArray();
        QTest::newRow("caret past the end is clamped") << QByteArray("ab") << 9 << QByteArray("ab");
    }
    void typedWord()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, caret);
        QFETCH(QByteArray, word);
        // The qualifier is needed: inside the class the slot of the same name hides the free
        // function.
        QCOMPARE(kelda::typedWord(line, caret).toByteArray(), word);
    }

    void highlightIsTheFirstCaseSensitivePrefixMatch()
    {
        const Entries entries{"abstract", "System.out.println", "System", "Syzygy", "", "system"};
        QCOMPARE(firstEntryWithPrefix(entries, "Sy"), 1);
        QCOMPARE(firstEntryWithPrefix(entries, "System.out.pr"), 1);
        // The exact entry at index 2 gets no preference over the longer one before it; list order
        // alone decides.
        QCOMPARE(firstEntryWithPrefix(entries, "System"), 1);
        QCOMPARE(firstEntryWithPrefix(entries, "Syz"), 3);
        QCOMPARE(firstEntryWithPrefix(entries, "sys"), 5);
        QCOMPARE(firstEntryWithPrefix(entries, "SYS"), -1);
        QCOMPARE(firstEntryWithPrefix(entries, "abstracts"), -1);
        // An empty prefix fits the first entry whatever it is, while an empty list still gives -1.
        QCOMPARE(firstEntryWithPrefix(entries, ""), 0);
        QCOMPARE(firstEntryWithPrefix({}, ""), -1);
    }

    // Accepting an entry, as the line reads afterwards with "|" for the caret.
    void accept_data()
    {
        QTest::addColumn<QByteArray>("before"); // "|" marks the caret
        QTest::addColumn<int>("virtualSpace");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QByteArray>("after");
        // The entry starts with the whole typed word, so all of System.out.pr goes; replacing just
        // "pr" would leave System.out.System.out.println.
        QTest::newRow("dotted word is replaced whole, not doubled")
            << QByteArray("    System.out.pr|") << 0 << QByteArray("System.out.println") << false
            << QByteArray("    System.out.println|");
        // "print" does not start with System.out.pr, so the edit falls back to the identifier
        // behind the last dot.
        QTest::newRow("dotted word, entry for the last part only")
            << QByteArray("System.out.pr|") << 0 << QByteArray("print") << false << QByteArray("System.out.print|");
        QTest::newRow("word after a bracket")
            << QByteArray("foo(Sys|)") << 0 << QByteArray("System") << false << QByteArray("foo(System|)");
        QTest::newRow("right after a bracket") << QByteArray("if (|") << 0 << QByteArray("x") << false << QByteArray("if (x|");
        QTest::newRow("equals sign: identifier replaced")
            << QByteArray("x=Ma|") << 0 << QByteArray("Math") << false << QByteArray("x=Math|");
        QTest::newRow("equals sign: entry holding the whole word")
            << QByteArray("x=Ma|") << 0 << QByteArray("x=Math") << false << QByteArray("x=Math|");
        QTest::newRow("no match: only the identifier goes")
            << QByteArray("a.b.Xyz|") << 0 << QByteArray("String") << false << QByteArray("a.b.String|");
        // The edit ends at the caret here, which leaves "stem" behind it; with Shift, in the next
        // row, it runs on to the end of the identifier.
        QTest::newRow("without Shift the rest of the word stays")
            << QByteArray("int Sy|stem") << 0 << QByteArray("System") << false << QByteArray("int System|stem");
        QTest::newRow("Shift replaces the rest of the word")
            << QByteArray("int Sy|stem;") << 0 << QByteArray("System") << true << QByteArray("int System|;");
        QTest::newRow("Shift stops at a dot")
            << QByteArray("Str|ing.out") << 0 << QByteArray("Integer") << true << QByteArray("Integer|.out");
        QTest::newRow("Cyrillic identifier")
            << QByteArray("x \xd0\xbf|") << 0 << QByteArray("\xd0\xbf\xd1\x80") << false
            << QByteArray("x \xd0\xbf\xd1\x80|");
        QTest::newRow("empty line") << QByteArray("|") << 0 << QByteArray("class") << false << QByteArray("class|");
        QTest::newRow("after blanks") << QByteArray("int  |") << 0 << QByteArray("x") << false << QByteArray("int  x|");
        // The line ends at byte 2 and the caret stands 3 columns further, so the edit's text has
        // to bring the three blanks itself.
        QTest::newRow("caret in virtual space")
            << QByteArray("ab|") << 3 << QByteArray("int") << false << QByteArray("ab   int|");
        QTest::newRow("empty entry removes the identifier")
            << QByteArray("a Foo|") << 0 << QByteArray() << false << QByteArray("a |");
    }
    void accept()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, virtualSpace);
        QFETCH(QByteArray, entry);
        QFETCH(bool, shift);
        QFETCH(QByteArray, after);
        const int caret = int(before.indexOf('|'));
        const QByteArray line = QByteArray(before).remove(caret, 1);
        const CompletionEdit edit = completionEdit(line, caret, virtualSpace, entry, shift);
        QByteArray result = line;
        // The range refers to the line before the edit, so the caret mark goes in afterwards,
        // behind the new text.
        result.replace(edit.start, edit.end - edit.start, edit.text);
        result.insert(edit.start + edit.text.size(), '|');
        QCOMPARE(result, after);
    }
};

// No application object is created; the rules need neither an event loop nor a screen.
QTEST_APPLESS_MAIN(CompletionRules)
#include "test_completion_rules.moc"
