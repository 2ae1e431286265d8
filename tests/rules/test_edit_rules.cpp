// The rules behind the find bar, the go-to-line field, comment toggling and
// the indent that follows braces.
#include "edit_commands/rules/indent_rules.h"
#include "edit_commands/rules/line_comments.h"
#include "edit_commands/rules/line_place.h"
#include "edit_commands/rules/text_search.h"

#include <QTest>

#include <climits>

using namespace kelda;
using Lines = QList<QByteArray>;

// Checks functions that work on plain bytes, strings and numbers: text search, the toggling of
// line comments, the parsing and clamping of a typed line place, and the indent after Enter. Table
// tests come in pairs: a slot whose name ends in _data fills the rows, and Qt Test then runs the
// slot of the same name once for each row, which fetches its columns by name. Comment edits pass
// through edited(), which applies them to a copy of the lines before the result is compared. The
// tests share no state, so their order does not matter. The optional place is registered as a
// metatype so that it can travel through a table column.
Q_DECLARE_METATYPE(std::optional<kelda::LinePlace>)

namespace {

// The lines with the edits made, as the editor makes them.
Lines edited(Lines lines, int firstLine, const QList<CommentEdit> &edits)
{
    for (const CommentEdit &e : edits) {
        QByteArray &line = lines[e.line - firstLine];
        if (e.add)
            line.insert(e.offset, "//");
        else {
            // QCOMPARE leaves its function with a bare return when it fails, which a function
            // returning Lines cannot do, hence the void lambda. A mismatch is recorded as a
            // failure but leaves only the lambda, so the two bytes are still removed below.
            [&] { QCOMPARE(line.mid(e.offset, 2), QByteArray("//")); }();
            line.remove(e.offset, 2);
        }
    }
    return lines;
}

} // namespace

class EditRulesTest : public QObject {
    Q_OBJECT

private slots:
    void search_data()
    {
        // Positions in this table are byte offsets into UTF-8 text, with the end one past the last
        // matching byte. A Cyrillic letter takes two bytes, so a six-letter word that starts at 3
        // ends at 15.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("needle");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("start"); // -1: none
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("wrapped");

        QTest::newRow("plain, from the start") << QByteArray("int a; int b;") << QByteArray("int") << 0 << true << 0 << 3 << false;
        QTest::newRow("from the caret on") << QByteArray("int a; int b;") << QByteArray("int") << 1 << true << 7 << 10 << false;
        // From 8 only "nt b;" is left, so the search starts over and finds the first "int" at 0.
        QTest::newRow("wraps past the end") << QByteArray("int a; int b;") << QByteArray("int") << 8 << true << 0 << 3 << true;
        // The end is exclusive: a caret at 6 stands just after the match 2 to 6, so the same match
        // comes back only by wrapping.
        QTest::newRow("only match, caret after it") << QByteArray("x Main y") << QByteArray("Main") << 6 << true << 2 << 6 << true;
        QTest::newRow("letter case counts") << QByteArray("String s; string t;") << QByteArray("string") << 0 << true << 10 << 16 << false;
        QTest::newRow("letter case ignored") << QByteArray("String s; string t;") << QByteArray("string") << 0 << false << 0 << 6 << false;
        QTest::newRow("Cyrillic, other case") << QByteArray("// Привет, мир") << QByteArray("ПРИВЕТ") << 0 << false << 3 << 15 << false;
        QTest::newRow("Cyrillic, case counts") << QByteArray("// Привет, мир") << QByteArray("ПРИВЕТ") << 0 << true << -1 << -1 << false;
        // Offset 1 lies between the two bytes of the first letter. The word at 0 is therefore
        // behind the start, and the next one, after eight bytes and a blank, begins at 9.
        QTest::newRow("Ё and ё") << QByteArray("ёлка ЁЛКА") << QByteArray("Ёлка") << 1 << false << 9 << 17 << false;
        // Ignoring case folds case only; letters that differ otherwise stay different.
        QTest::newRow("е is not ё") << QByteArray("елка") << QByteArray("ёлка") << 0 << false << -1 << -1 << false;
        QTest::newRow("no match") << QByteArray("int a;") << QByteArray("float") << 3 << false << -1 << -1 << false;
        // An empty needle finds nothing, rather than an empty match at the start.
        QTest::newRow("empty needle") << QByteArray("int a;") << QByteArray() << 0 << false << -1 << -1 << false;
        QTest::newRow("empty text") << QByteArray() << QByteArray("a") << 0 << false << -1 << -1 << false;
        // Windows-1251 bytes, not UTF-8: each matches only itself.
        QTest::newRow("stray bytes match themselves") << QByteArray("a\xCF\xF0\xE8 \xEF\xF0\xE8") << QByteArray("\xEF\xF0\xE8")
                                                      << 0 << false << 5 << 8 << false;
        // Case is ignored here, yet two different bytes that are not valid UTF-8 stay different.
        QTest::newRow("a stray byte is no letter") << QByteArray("\xCF") << QByteArray("\xEF") << 0 << false << -1 << -1 << false;
        // The needle is the second byte of the two that encode the letter. A match may not begin
        // in the middle of a character.
        QTest::newRow("no match inside a character") << QByteArray("я") << QByteArray("\x8F") << 0 << false << -1 << -1 << false;
        // The match 2 to 5 begins before the caret at 3 and ends after it. The wrapped pass has to
        // look beyond the caret: searching only the bytes before it, "abc", would miss this match.
        QTest::newRow("a match over the caret") << QByteArray("abcdef") << QByteArray("cde") << 3 << false << 2 << 5 << true;
    }
    void search()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, needle);
        QFETCH(int, from);
        QFETCH(bool, matchCase);
        QFETCH(int, start);
        const NextMatch next = findNext(text, needle, from, matchCase);
        QCOMPARE(next.match.start, qsizetype(start));
        // Without a match only the start of -1 is compared; the end and wrapped columns of such
        // rows are not read.
        if (start >= 0) {
            QTEST(int(next.match.end), "end");
            QTEST(next.wrapped, "wrapped");
            // Ties the two functions together: whatever findNext returns must also count as a
            // whole match for isMatch under the same case setting.
            QVERIFY(isMatch(QByteArrayView(text).sliced(next.match.start, next.match.end - next.match.start), needle,
                            matchCase));
        }
    }

    void findAllTakesEveryMatchOnce()
    {
        // Matches do not overlap. After 0 to 2 the search goes on at 2, so the "aa" at 1 is not
        // reported.
        QCOMPARE(findAll("aaaa", "aa", true), (QList<TextMatch>{{0, 2}, {2, 4}}));
        QCOMPARE(findAll("Мир мир МИР", "мир", false), (QList<TextMatch>{{0, 6}, {7, 13}, {14, 20}}));
        QCOMPARE(findAll("Мир мир МИР", "мир", true), (QList<TextMatch>{{7, 13}}));
        QVERIFY(findAll("abc", "", false).isEmpty());
        // isMatch compares the whole text with the needle, so a text that is shorter or longer
        // fails even where the common part agrees.
        QVERIFY(!isMatch("ab", "abc", false));
        QVERIFY(!isMatch("abcd", "abc", false));
        QVERIFY(isMatch("ABC", "abc", false));
        QVERIFY(!isMatch("ABC", "abc", true));
    }

    void comments_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<Lines>("expected");
        QTest::newRow("one line in") << Lines{"int a;"} << Lines{"//int a;"};
        QTest::newRow("at the first non-blank") << Lines{"    int a;"} << Lines{"    //int a;"};
        QTest::newRow("tabs are blanks") << Lines{"\t\tx();"} << Lines{"\t\t//x();"};
        QTest::newRow("one line out") << Lines{"  //int a;"} << Lines{"  int a;"};
        // The blank after the slashes stays, so two blanks before the mark and one after it add up
        // to three.
        QTest::newRow("only the two slashes go") << Lines{"  // note"} << Lines{"   note"};
        QTest::newRow("each line at its own indent")
            << Lines{"if (a) {", "    b();", "}"} << Lines{"//if (a) {", "    //b();", "//}"};
        QTest::newRow("all commented: out")
            << Lines{"//if (a) {", "    //b();", "//}"} << Lines{"if (a) {", "    b();", "}"};
        // One non-blank line without a mark is enough to comment every non-blank line, the marked
        // ones included. The doubled mark lets a second toggle bring back the comment that was
        // there before.
        QTest::newRow("some commented: all in")
            << Lines{"//a();", "b();"} << Lines{"////a();", "//b();"};
        QTest::newRow("blank lines stay") << Lines{"a();", "", "   ", "b();"} << Lines{"//a();", "", "   ", "//b();"};
        // Blank lines have no say in the choice: the unmarked empty line does not stop the other
        // two from being uncommented.
        QTest::newRow("blank lines stay when out") << Lines{"//a();", "", "//b();"} << Lines{"a();", "", "b();"};
        // With nothing but blank lines to go by, each gets a mark after its blanks: the line of
        // two blanks is edited at offset 2.
        QTest::newRow("only blank lines: in at their ends") << Lines{"", "  "} << Lines{"//", "  //"};
        QTest::newRow("a lone mark goes") << Lines{"//"} << Lines{""};
        // A single slash is text, so the mark goes in front of it, and taking two slashes off
        // again leaves "/ a".
        QTest::newRow("one slash is no mark") << Lines{"/ a"} << Lines{"/// a"};
        QTest::newRow("Cyrillic text") << Lines{"  String s = \"Привет\";"} << Lines{"  //String s = \"Привет\";"};
    }
    // Applies the edits and compares whole lines, then toggles the result back. The way back is
    // skipped for lines that already held a mark, since "  // note" becomes "   note" and would
    // return as "   //note", without its blank.
    void comments()
    {
        QFETCH(Lines, lines);
        QFETCH(Lines, expected);
        // A first line other than 0 keeps document numbers apart from list indexes, so mixing up
        // the two shows as a failure.
        const QList<CommentEdit> edits = toggleLineComments(lines, 7);
        // The range is checked before edited() uses the number, less 7, as an index into the list.
        for (const CommentEdit &e : edits)
            QVERIFY(e.line >= 7 && e.line < 7 + lines.size());
        QCOMPARE(edited(lines, 7, edits), expected);
        // Twice is no change, where no line was commented by hand before.
        if (!lines.join().contains("//"))
            QCOMPARE(edited(expected, 7, toggleLineComments(expected, 7)), lines);
    }

    void linePlace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<LinePlace>>("place");
        // Column 0 means that no column was given.
        QTest::newRow("line") << "42" << std::optional(LinePlace{42, 0});
        QTest::newRow("line and column") << "42:8" << std::optional(LinePlace{42, 8});
        QTest::newRow("blanks around") << "  42 : 8 " << std::optional(LinePlace{42, 8});
        QTest::newRow("as javac writes a line") << "42:" << std::optional(LinePlace{42, 0});
        // Zero is parsed, not refused; nearestLine later brings it up to 1.
        QTest::newRow("zero") << "0" << std::optional(LinePlace{0, 0});
        // Numbers too large for an int stop at INT_MAX instead of wrapping round or being refused,
        // and nearestLine then turns them into the last line.
        QTest::newRow("past an int") << "99999999999999999999:99999999999" << std::optional(LinePlace{INT_MAX, INT_MAX});
        QTest::newRow("empty") << "" << std::optional<LinePlace>();
        QTest::newRow("blanks") << "   " << std::optional<LinePlace>();
        QTest::newRow("a word") << "строка" << std::optional<LinePlace>();
        QTest::newRow("negative") << "-5" << std::optional<LinePlace>();
        QTest::newRow("two colons") << "4:2:1" << std::optional<LinePlace>();
        QTest::newRow("letters after") << "42a" << std::optional<LinePlace>();
        QTest::newRow("column only") << ":8" << std::optional<LinePlace>();
        // Only the digits 0 to 9 count. A test for digits of any script would accept this text.
        QTest::newRow("Arabic-Indic digits are no number") << QString::fromUtf8("٤٢") << std::optional<LinePlace>();
    }
    void linePlace()
    {
        QFETCH(QString, text);
        QTEST(parseLinePlace(text), "place");
    }

    void nearestPlace()
    {
        // Lines are clamped to 1 up to the line count, columns to 1 up to one past the length of
        // the line. The lower bound wins when the line count is 0.
        QCOMPARE(nearestLine(42, 100), 42);
        QCOMPARE(nearestLine(0, 100), 1);
        QCOMPARE(nearestLine(101, 100), 100);
        QCOMPARE(nearestLine(INT_MAX, 100), 100);
        QCOMPARE(nearestLine(5, 0), 1); // no lines: the first
        QCOMPARE(nearestColumn(8, 20), 8);
        QCOMPARE(nearestColumn(0, 20), 1);
        QCOMPARE(nearestColumn(30, 20), 21); // just past the line's end
        QCOMPARE(nearestColumn(3, 0), 1);
    }

    void indentAfterEnter_data()
    {
        QTest::addColumn<QByteArray>("previous");
        QTest::addColumn<QByteArray>("newLine");
        QTest::addColumn<int>("previousIndent");
        QTest::addColumn<int>("currentIndent");
        QTest::addColumn<int>("indent");
        QTest::newRow("after {") << QByteArray("if (a) {") << QByteArray() << 0 << 0 << 4;
        QTest::newRow("after an indented {") << QByteArray("    while (x) {") << QByteArray("    ") << 4 << 4 << 8;
        QTest::newRow("blanks after {") << QByteArray("class A {   ") << QByteArray() << 0 << 0 << 4;
        QTest::newRow("a comment after {") << QByteArray("void f() { // start") << QByteArray() << 0 << 0 << 4;
        QTest::newRow("a block comment after {") << QByteArray("void f() { /* start */") << QByteArray() << 0 << 0 << 4;
        // A closing brace at the start of the new line lines up with the line that opened the
        // block: the indent stays 2 and does not become 2 + 4.
        QTest::newRow("between { and }") << QByteArray("  if (a) {") << QByteArray("  }") << 2 << 2 << 2;
        QTest::newRow("text moved down") << QByteArray("if (a) {") << QByteArray("b();") << 0 << 0 << 4;
        // When the previous line opens no block, the current indent is returned as it is.
        QTest::newRow("no brace: as the editor set it") << QByteArray("    int a;") << QByteArray("    ") << 4 << 4 << 4;
        // A brace closed on its own line leaves no block open, so no step is added.
        QTest::newRow("{} on the line") << QByteArray("int[] a = {};") << QByteArray() << 0 << 0 << 0;
        QTest::newRow("{ then }") << QByteArray("if (a) { b(); }") << QByteArray() << 0 << 0 << 0;
        QTest::newRow("{ in a string") << QByteArray("String s = \"{\";") << QByteArray() << 0 << 0 << 0;
        // The string is never closed, so the brace at the end still belongs to it and opens
        // nothing.
        QTest::newRow("a string ending in {") << QByteArray("s = \"{") << QByteArray() << 0 << 0 << 0;
        QTest::newRow("{ in a comment") << QByteArray("a(); // {") << QByteArray() << 0 << 0 << 0;
        QTest::newRow("{ in a char") << QByteArray("char c = '{'") << QByteArray() << 0 << 0 << 0;
        QTest::newRow("empty line") << QByteArray() << QByteArray() << 0 << 0 << 0;
    }
    void indentAfterEnter()
    {
        QFETCH(QByteArray, previous);
        QFETCH(QByteArray, newLine);
        QFETCH(int, previousIndent);
        QFETCH(int, currentIndent);
        // The namespace is spelled out because the slot of the same name hides the function inside
        // this class. The 4 is the width of one indent step.
        QTEST(kelda::indentAfterEnter(previous, LineState::Normal, previousIndent, newLine, currentIndent, 4), "indent");
    }

    void braceInsideABlockComment()
    {
        // The state says whether the line begins inside a block comment. A brace in the comment is
        // ignored, while one after the closing mark on the same line counts again.
        QVERIFY(opensBlock("{", LineState::Normal));
        QVERIFY(!opensBlock("  {", LineState::BlockComment));
        QVERIFY(opensBlock("end */ if (a) {", LineState::BlockComment));
    }

    void braceFirstOnLine()
    {
        // The second argument is the index of the brace, counted in characters: a tab counts as
        // one, so in " \t}" the brace is at 2.
        QVERIFY(braceIsFirstOnLine("}", 0));
        QVERIFY(braceIsFirstOnLine("    }", 4));
        QVERIFY(braceIsFirstOnLine(" \t}", 2));
        QVERIFY(!braceIsFirstOnLine("a }", 2));
        QVERIFY(!braceIsFirstOnLine("}}", 1));
        QVERIFY(!braceIsFirstOnLine("  x", 2));
        // Index 0 is already past the end of an empty line; the answer is false.
        QVERIFY(!braceIsFirstOnLine("", 0));
    }
};

// Runs the tests without creating an application object. The moc output is included below because
// a class with Q_OBJECT is defined in a source file.
QTEST_APPLESS_MAIN(EditRulesTest)
#include "test_edit_rules.moc"
