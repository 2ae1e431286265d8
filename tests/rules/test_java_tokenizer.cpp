// The Java tokenizer: token kinds, resumption across lines, contextual
// keywords, Unicode escapes, invalid literals, odd bytes.
//
// Expected kinds are written as a pattern with one letter per character of
// the input (a UTF-8 sequence counts as one character):
//   ' ' blank   I identifier   K keyword   A annotation   C comment
//   S string    N number       Y symbol    X invalid
// Line breaks in whole-text patterns are written as themselves.

#include "java/rules/java_tokenizer.h"

#include <QRandomGenerator>
#include <QTest>

using kelda::LineState;
using kelda::Token;
using kelda::TokenKind;

// Lets the tables below hold a LineState as a column value.
Q_DECLARE_METATYPE(kelda::LineState)

namespace {

// Short names for the state columns. In a row a bare N is the state Normal, while an N inside a
// pattern string means a number.
constexpr LineState N = LineState::Normal;
constexpr LineState B = LineState::BlockComment;
constexpr LineState T = LineState::TextBlock;

// The position in the string is the numeric value of the kind, so a change in the order of
// TokenKind has to be repeated here: 0 gives a blank, 2 gives K, 8 gives X. The "- 1" leaves out
// the terminating NUL, and a value beyond the table, such as the filler 0xEE, shows as '?'.
char letter(TokenKind kind)
{
    static const char letters[] = " IKACSNYX";
    const auto k = static_cast<unsigned>(kind);
    return k < sizeof letters - 1 ? letters[k] : '?';
}

// Per-byte kinds -> one letter per character. A character whose bytes got
// different kinds shows as '!'.
QByteArray pattern(const QByteArray &input, const std::vector<unsigned char> &kinds)
{
    // Needs an entry in kinds for each byte of input, because kinds[i] is read without a check.
    QByteArray out;
    int pending = 0;  // continuation bytes still expected for the current character
    for (int i = 0; i < input.size(); ++i) {
        const auto b = static_cast<unsigned char>(input[i]);
        // A line break is written as itself only if its kind is 0. One that was swallowed by a
        // string or comment token shows that token's letter, so the comparison with the expected
        // pattern fails.
        const char l = (b == '\r' || b == '\n') && kinds[i] == 0 ? char(b)
                                                                   : letter(TokenKind(kinds[i]));
        // A continuation byte adds no letter of its own; it only has to carry the same kind as the
        // bytes before it. Once set, '!' stays, since it equals no letter.
        if (pending > 0 && (b & 0xC0) == 0x80) {
            --pending;
            if (out.back() != l)
                out.back() = '!';
            continue;
        }
        // The lead byte tells how many bytes follow: 3 from 0xF0 to 0xF7, 2 from 0xE0 to 0xEF, 1
        // for the others from 0xC0. In Windows-1251 text the next byte is often no continuation
        // byte; it then lands here again and counts as a character. So EF F0 E8 gives three
        // letters, while FF 80 gives one.
        pending = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC0 ? 1 : 0;
        out.append(l);
    }
    return out;
}

// Checks that tokens cover [0, size) in order without gaps, and returns the
// per-byte kinds they give.
std::vector<unsigned char> coverage(const std::vector<Token> &tokens, int size)
{
    std::vector<unsigned char> kinds(size, 0xEE);
    int at = 0;
    for (const Token &t : tokens) {
        // A token must start exactly where the last one ended, hold at least one byte and end
        // inside the input. This comes before the fill below, so a bad span can't write outside
        // kinds.
        if (t.start != at || t.length <= 0 || t.start + t.length > size
            || static_cast<int>(t.kind) >= kelda::kTokenKindCount) {
            qWarning("bad token at %d: start %d length %d kind %d", at, t.start, t.length,
                     int(t.kind));
            return {};
        }
        std::fill_n(kinds.begin() + t.start, t.length, static_cast<unsigned char>(t.kind));
        at += t.length;
    }
    // Catches tokens that are in order but stop early, which the loop can't see.
    if (at != size) {
        qWarning("tokens end at %d of %d", at, size);
        return {};
    }
    return kinds;
}

// Taken from the span form alone. It speaks for both forms only when tokenizeBothWays also set
// agree.
struct LineResult {
    std::vector<unsigned char> kinds;
    LineState leaving;
};

// Runs both forms of the line tokenizer and fails unless they agree.
LineResult tokenizeBothWays(const QByteArray &line, LineState entering, bool &agree)
{
    // An exactly sized copy, so that a read past the line's end is caught by
    // sanitizers (a QByteArray always has a terminating NUL behind its data).
    const std::vector<char> exact(line.begin(), line.end());
    // The view only points into exact, so exact must live until both calls are done. For an empty
    // line the pointer may be null with length 0.
    const QByteArrayView view(exact.data(), qsizetype(exact.size()));
    std::vector<Token> tokens;
    const LineState leftBySpans = kelda::tokenizeJavaLine(view, entering, tokens);
    // The extra byte keeps data() valid for an empty line and is dropped before the comparison. A
    // byte that styleJavaLine leaves unwritten keeps 0xEE, far above the nine kinds letter()
    // knows, and so shows up as a difference.
    std::vector<unsigned char> styles(line.size() + 1, 0xEE);
    const LineState leftByStyles = kelda::styleJavaLine(view, entering, styles.data());
    const std::vector<unsigned char> bySpans = coverage(tokens, line.size());
    styles.pop_back();
    // Both the state left and the kinds have to match. If coverage() rejects the tokens of a
    // non-empty line it returns nothing, so the sizes differ and agree is false as well.
    agree = leftBySpans == leftByStyles && bySpans.size() == styles.size() && bySpans == styles;
    return {bySpans, leftBySpans};
}

}  // namespace

// line() checks single lines from a given entering state, wholeText() checks tokenizeJavaText()
// and the state it leaves, and languageRules() compares that function with a line by line run.
// arbitraryBytes() has no expected colours and checks only rules that hold for whatever input.
class TestJavaTokenizer : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
    void wholeText_data();
    void wholeText();
    void lineBreaksAreTokensOfTheirOwn();
    void languageRules_data();
    void languageRules();
    void stateSurvivesItsBits();
    void identifierBytes_data();
    void identifierBytes();
    void arbitraryBytes();
};

void TestJavaTokenizer::line_data()
{
    QTest::addColumn<LineState>("entering");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<LineState>("leaving");

    // Words
    QTest::newRow("declaration") << N << QByteArray("int count = 0;") << QByteArray("KKK IIIII Y NY") << N;
    QTest::newRow("method header")
        << N << QByteArray("public static void main(String[] args) {")
        << QByteArray("KKKKKK KKKKKK KKKK IIIIYIIIIIIYY IIIIY Y") << N;
    // The literals true, false and null are coloured as keywords.
    QTest::newRow("literals") << N << QByteArray("true&&false||null")
                              << QByteArray("KKKKYYKKKKKYYKKKK") << N;
    QTest::newRow("contextual words") << N << QByteArray("var r = yield;")
                                      << QByteArray("KKK I Y IIIIIY") << N;
    QTest::newRow("sealed hierarchy")
        << N << QByteArray("sealed interface S permits A, B {}")
        << QByteArray("KKKKKK KKKKKKKKK I KKKKKKK IY I YY") << N;
    // The hyphen belongs to the keyword here, so the ten characters are one word.
    QTest::newRow("non-sealed") << N << QByteArray("non-sealed class") << QByteArray("KKKKKKKKKK KKKKK") << N;
    // With an X behind it the word is no longer sealed, so the text falls back to three tokens:
    // non, the minus sign and sealedX.
    QTest::newRow("non-sealed needs its end") << N << QByteArray("non-sealedX")
                                              << QByteArray("IIIYIIIIIII") << N;
    QTest::newRow("near keywords are identifiers")
        << N << QByteArray("classes Int $tmp _x a1 null_ iff")
        << QByteArray("IIIIIII III IIII II II IIIII III") << N;
    // A single underscore is a reserved word in Java, unlike _x in the row above.
    QTest::newRow("underscore alone") << N << QByteArray("_ = 1") << QByteArray("K Y N") << N;
    QTest::newRow("cyrillic identifier") << N << QByteArray("int счёт = 1;")
                                         << QByteArray("KKK IIII Y NY") << N;
    // Bytes from 0x80 up count as letters, so a name in a single-byte Cyrillic encoding stays an
    // identifier although it isn't valid UTF-8.
    QTest::newRow("windows-1251 identifier") << N << QByteArray("\xEF\xF0\xE8=1;")
                                             << QByteArray("IIIYNY") << N;
    QTest::newRow("stray high bytes") << N << QByteArray("a\xFF\x80 b") << QByteArray("II I") << N;

    // Annotations
    QTest::newRow("annotation") << N << QByteArray("@Override void f()")
                                << QByteArray("AAAAAAAAA KKKK IYY") << N;
    QTest::newRow("dotted annotation") << N << QByteArray("@java.lang.Override x")
                                       << QByteArray("AAAAAAAAAAAAAAAAAAA I") << N;
    QTest::newRow("annotation with arguments")
        << N << QByteArray("@SuppressWarnings(\"unchecked\")")
        << QByteArray("AAAAAAAAAAAAAAAAAYSSSSSSSSSSSY") << N;
    // Here the @ is a symbol and interface a keyword, although @ directly before a name otherwise
    // starts an annotation.
    QTest::newRow("annotation type") << N << QByteArray("@interface Tag") << QByteArray("YKKKKKKKKK III") << N;
    // A dot joins the annotation only when a name follows; at the end of the line it is a symbol.
    QTest::newRow("trailing dot") << N << QByteArray("@Foo.") << QByteArray("AAAAY") << N;
    // A blank after the @ doesn't break the annotation, but a digit can't start a name, so the
    // second @ is a symbol and 1 a number.
    QTest::newRow("lone at") << N << QByteArray("@ Foo @1") << QByteArray("A AAA YN") << N;

    // Comments
    QTest::newRow("line comment") << N << QByteArray("x; // note */") << QByteArray("IY CCCCCCCCCC") << N;
    QTest::newRow("inline block comment") << N << QByteArray("a/* b */c") << QByteArray("ICCCCCCCI") << N;
    QTest::newRow("empty block comment") << N << QByteArray("/**/int") << QByteArray("CCCCKKK") << N;
    QTest::newRow("javadoc") << N << QByteArray("/** Doc. */ x") << QByteArray("CCCCCCCCCCC I") << N;
    QTest::newRow("slash star slash stays open") << N << QByteArray("/*/ x") << QByteArray("CCCCC") << B;
    QTest::newRow("opening comment") << N << QByteArray("int a; /* open") << QByteArray("KKK IY CCCCCCC") << B;
    QTest::newRow("cyrillic comment") << N << QByteArray("x // привет, мир") << QByteArray("I CCCCCCCCCCCCCC") << N;
    QTest::newRow("windows-1251 comment") << N << QByteArray("/* \xEC\xE8\xF0 */") << QByteArray("CCCCCCCCC") << N;

    // Strings and characters
    QTest::newRow("escaped quote") << N << QByteArray(R"("a\"b" + s)") << QByteArray("SSSSSS Y I") << N;
    // The two backslashes form one escape, so the quote after them is free to end the string.
    QTest::newRow("escaped backslash ends") << N << QByteArray(R"("\\" x)") << QByteArray("SSSS I") << N;
    QTest::newRow("empty string") << N << QByteArray(R"(""+"")") << QByteArray("SSYSS") << N;
    QTest::newRow("char literals") << N << QByteArray(R"('a' '\'' '\\' '\u0041')")
                                   << QByteArray("SSS SSSS SSSS SSSSSSSS") << N;
    QTest::newRow("empty char literal") << N << QByteArray("c = '';") << QByteArray("I Y XXY") << N;
    QTest::newRow("unterminated string") << N << QByteArray(R"(s = "open; x)") << QByteArray("I Y XXXXXXXX") << N;
    // The backslash takes the last quote, so the literal has no end and is invalid from its
    // opening quote on.
    QTest::newRow("string ending in escape") << N << QByteArray(R"("a\")") << QByteArray("XXXX") << N;
    QTest::newRow("unterminated char") << N << QByteArray("c = 'x") << QByteArray("I Y XX") << N;
    QTest::newRow("cyrillic string") << N << QByteArray(R"(p("Привет, мир!");)")
                                     << QByteArray("IYSSSSSSSSSSSSSSYY") << N;
    QTest::newRow("windows-1251 string") << N << QByteArray("\"\xCF\xF0\xE8\xE2\xE5\xF2\" x")
                                         << QByteArray("SSSSSSSS I") << N;
    QTest::newRow("comment marks in string") << N << QByteArray(R"("/* // */" x)")
                                             << QByteArray("SSSSSSSSSS I") << N;

    // Text blocks
    QTest::newRow("text block opens") << N << QByteArray(R"(String s = """)")
                                      << QByteArray("IIIIII I Y SSS") << T;
    // The opening delimiter of a text block must be followed by a line break. With text behind it,
    // everything up to the closing delimiter is invalid, here nine characters; the single quote
    // between a and b doesn't end it, and the state returns to Normal.
    QTest::newRow("text block on one line is invalid") << N << QByteArray(R"("""a"b""" x)")
                                                       << QByteArray("XXXXXXXXX I") << N;
    // Two quotes are one short of the closing delimiter, and the comment mark means nothing inside
    // the block.
    QTest::newRow("text block goes on") << T << QByteArray("  Привет \"\" //") << QByteArray("SSSSSSSSSSSSSS") << T;
    // The escape uses up the first of the three quotes, and the two that remain can't close the
    // block.
    QTest::newRow("escaped delimiter") << T << QByteArray(R"(a \""" b)") << QByteArray("SSSSSSSS") << T;
    QTest::newRow("line continuation") << T << QByteArray("a \\") << QByteArray("SSS") << T;
    QTest::newRow("text block closes") << T << QByteArray(R"(end"""; int x;)")
                                       << QByteArray("SSSSSSY KKK IY") << N;
    // An empty line yields no tokens but must hand on the entering state, or a blank line would
    // end the text block.
    QTest::newRow("empty line in text block") << T << QByteArray() << QByteArray() << T;

    // Block comments resumed
    QTest::newRow("comment goes on") << B << QByteArray("still \" here") << QByteArray("CCCCCCCCCCCC") << B;
    QTest::newRow("empty line in comment") << B << QByteArray() << QByteArray() << B;
    QTest::newRow("comment closes") << B << QByteArray("end */ int x;") << QByteArray("CCCCCC KKK IY") << N;
    QTest::newRow("stars before close") << B << QByteArray("**/x") << QByteArray("CCCI") << N;
    // The inner opening mark is ignored, so the first closing mark ends the comment and the second
    // is read as two symbols.
    QTest::newRow("comments do not nest") << B << QByteArray("/* a */ */") << QByteArray("CCCCCCC YY") << N;

    // Numbers
    QTest::newRow("numbers")
        << N << QByteArray("0 42 1_000 0x1F 0XcafeL 0b1010 0B1_1l 017 3.14 .5 1. 1e10 2.5E-3 1f 2D 10L 0x1.8p3 0x1p-2f 1e+5d")
        << QByteArray("N NN NNNNN NNNN NNNNNNN NNNNNN NNNNNN NNN NNNN NN NN NNNN NNNNNN NN NN NNN NNNNNNN NNNNNNN NNNNN")
        << N;
    // A malformed number is one invalid token up to the end of its word. 0x and 0b lack digits, 1e
    // lacks its exponent, 0x1.8 lacks the p that a hexadecimal fraction needs, and 1.5L puts an
    // integer suffix on a fraction.
    QTest::newRow("malformed numbers") << N << QByteArray("0x 1e 12abc 0b 0x1.8 1.5L 0x1G")
                                       << QByteArray("XX XX XXXXX XX XXXXX XXXX XXXX") << N;
    // The minus is never part of the number. A dot before a digit starts one, as in .5, but the
    // dot before b is a symbol.
    QTest::newRow("numbers next to symbols") << N << QByteArray("x-1 y=.5 a[2].b")
                                             << QByteArray("IYN IYNN IYNYYI") << N;

    // Symbols and stray bytes
    QTest::newRow("operators") << N << QByteArray("a+=b<<2;") << QByteArray("IYYIYYNY") << N;
    QTest::newRow("all punctuation") << N << QByteArray("(){}[];,.=<>!~?:+-*/&|^%")
                                     << QByteArray("YYYYYYYYYYYYYYYYYYYYYYYY") << N;
    QTest::newRow("division then comment") << N << QByteArray("a/b//c") << QByteArray("IYICCC") << N;
    // A backslash that starts no Unicode escape is invalid outside literals, and so are control
    // bytes. The invalid byte stands alone: the x and y beside them are still identifiers.
    QTest::newRow("stray bytes") << N << QByteArray("#x \\ `y` \x01\x7F")
                                 << QByteArray("XI X XIX XX") << N;
    QTest::newRow("tabs and form feeds are blanks") << N << QByteArray("\tx\f") << QByteArray(" I ") << N;
    QTest::newRow("empty line") << N << QByteArray() << QByteArray() << N;
}

void TestJavaTokenizer::line()
{
    QFETCH(LineState, entering);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(LineState, leaving);

    bool agree = false;
    const LineResult r = tokenizeBothWays(input, entering, agree);
    // This has to come before pattern(): it leaves the test when the kinds don't match the line's
    // length, and pattern() would read past their end.
    QVERIFY2(agree, "token spans and the style buffer differ");
    QCOMPARE(pattern(input, r.kinds), expected);
    // Only the mode is compared, because N, B and T name nothing more. A real state can also carry
    // context, such as an open module declaration or class header.
    QCOMPARE(r.leaving.mode(), leaving.mode());
}

void TestJavaTokenizer::wholeText_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<LineState>("leaving");

    // The same texts run with all three line endings. The comment holds two breaks in a row, so
    // its state has to pass through an empty line, and the quotes and comment marks inside the
    // text block must not change its colour.
    for (const char *br : {"\n", "\r\n", "\r"}) {
        const QByteArray b(br);
        const QByteArray name = b == "\n" ? "LF" : b == "\r" ? "CR" : "CR LF";
        QTest::newRow(("comment across lines, " + name).constData())
            << "int a; /* one" + b + b + "два */ a++;" + b
            << "KKK IY CCCCCC" + b + b + "CCCCCC IYYY" + b << N;
        QTest::newRow(("text block across lines, " + name).constData())
            << "s = \"\"\"" + b + "  \"quoted\" /* not */" + b + "  \"\"\";" + b + "x"
            << "I Y SSS" + b + "SSSSSSSSSSSSSSSSSSSS" + b + "SSSSSY" + b + "I" << N;
    }
    QTest::newRow("ends inside a comment") << QByteArray("x\n/**\n *") << QByteArray("I\nCCC\nCC") << B;
    QTest::newRow("ends inside a text block") << QByteArray("\"\"\"\r\n") << QByteArray("SSS\r\n") << T;
    // A string can't cross a line break, so the damage stops there and int on the next line is a
    // keyword again.
    QTest::newRow("unterminated string stops at the line end")
        << QByteArray("s = \"a\nint b;") << QByteArray("I Y XX\nKKK IY") << N;
    QTest::newRow("empty text") << QByteArray() << QByteArray() << N;
}

void TestJavaTokenizer::wholeText()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(LineState, leaving);

    LineState left = LineState::Normal;
    const std::vector<Token> tokens = kelda::tokenizeJavaText(input, LineState::Normal, &left);
    const std::vector<unsigned char> kinds = coverage(tokens, input.size());
    QVERIFY2(kinds.size() == size_t(input.size()), "tokens do not cover the text");
    QCOMPARE(pattern(input, kinds), expected);
    QCOMPARE(left.mode(), leaving.mode());
}

void TestJavaTokenizer::lineBreaksAreTokensOfTheirOwn()
{
    // CR LF is one break of length 2, while LF CR is two breaks of length 1. The offsets therefore
    // run 0, 1, 3, 4, 5, 6.
    const std::vector<Token> tokens = kelda::tokenizeJavaText("a\r\nb\n\rc");
    const std::vector<Token> expected = {
        {0, 1, TokenKind::Identifier}, {1, 2, TokenKind::Default}, {3, 1, TokenKind::Identifier},
        {4, 1, TokenKind::Default},    {5, 1, TokenKind::Default}, {6, 1, TokenKind::Identifier},
    };
    QVERIFY(tokens == expected);
}

void TestJavaTokenizer::identifierBytes_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<bool>("identifier");
    for (unsigned char c : {'a', 'z', 'A', 'Z', '0', '9', '_', '$'})
        QTest::addRow("'%c'", c) << int(c) << true;
    // A byte from 0x80 up may be part of a UTF-8 letter or a letter of a single-byte encoding. One
    // byte can't tell which, so it counts as an identifier byte.
    for (int c : {0x80, 0xC0, 0xD0, 0xFF})
        QTest::addRow("0x%X", c) << c << true;
    // The dot and the hyphen are no identifier bytes, although they can stand inside a dotted
    // annotation and in non-sealed.
    for (unsigned char c : {'@', '.', '-', '#', '\\', '`', ' ', '{', '[', '/', ':', '\x7F', '\0'})
        QTest::addRow("0x%X", c) << int(c) << false;
}

void TestJavaTokenizer::identifierBytes()
{
    QFETCH(int, byte);
    QFETCH(bool, identifier);
    QCOMPARE(kelda::isJavaIdentifierByte(static_cast<unsigned char>(byte)), identifier);
}

// Random lines, heavy in the bytes and words that start or end constructs
// (Unicode escapes and contextual words among them), from several entering
// states: the tokenizer must stay inside the line, cover it exactly and agree
// between its two forms.
void TestJavaTokenizer::arbitraryBytes()
{
    // The quote stands four times among these 22 bytes, which makes strings and text block
    // delimiters frequent. The last three bytes are a two-byte UTF-8 letter and a byte that is
    // never valid UTF-8; picked one at a time, they also give cut-off sequences.
    static const char tricky[] = "\"'/*\\@.0x1e_-+ \t\"\"\"\xD0\xBF\xFF";
    // In Java text these escapes stand for a line feed, quote, backslash, star and apostrophe,
    // among others. The entry with two backslashes is no escape, since the first backslash takes
    // the second.
    static const char *const words[] = {
        "\\u000a", "\\u0022", "\\u005c", "\\u002a", "\\uu0027", "\\\\u0041", "\\u00e9", "\\u0041",
        "var ", "yield ",
        "record ", "sealed ", "non-sealed ", "permits ", "module ", "open ", "requires ", "to ",
        "with ", "if (", ")", "{", "}", ";", "@", "interface ", "class ", "\x1A",
    };
    // States a line can leave inside a module declaration, a class header
    // or an if header.
    std::vector<LineState> enterings = {N, B, T};
    // The constants name only the plain modes, so states with more context are obtained by running
    // the tokenizer over a line that leaves them.
    for (const char *line : {"module m {", "module m { requires", "sealed class A", "if (a"}) {
        std::vector<Token> ignored;
        enterings.push_back(kelda::tokenizeJavaLine(line, N, ignored));
    }
    // The fixed seed gives the same lines in each run, so a failure can be repeated.
    QRandomGenerator rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        QByteArray line;
        const int parts = int(rng.bounded(40));
        for (int k = 0; k < parts; ++k) {
            // A quarter of the pieces are arbitrary bytes, line breaks and NUL included, a quarter
            // are whole words and the other half come from tricky. With no parts at all the line
            // is empty.
            const int pick = int(rng.bounded(4));
            if (pick == 0)
                line += char(rng.bounded(256));
            else if (pick == 1)
                line += words[rng.bounded(int(std::size(words)))];
            else
                line += tricky[rng.bounded(int(sizeof tricky - 1))];
        }
        for (LineState entering : enterings) {
            bool agree = false;
            const LineResult r = tokenizeBothWays(line, entering, agree);
            // The line is printed as hex because it may hold unprintable bytes. Together with the
            // bits of the entering state that is enough to replay the case.
            if (!agree || r.kinds.size() != size_t(line.size())) {
                QFAIL(qPrintable("line " + line.toHex() + " entering "
                                 + QString::number(entering.bits())));
            }
            QVERIFY(r.leaving == kelda::LineState::fromBits(r.leaving.bits()));
        }
    }
}

namespace {

// Kinds of a whole text, as the HTML export gets them (tokenizeJavaText) and
// as the editor does (styleJavaLine line by line, each line entering with the
// state the one before left); fails unless both agree.
QByteArray textPattern(const QByteArray &input)
{
    const std::vector<unsigned char> whole = coverage(kelda::tokenizeJavaText(input), input.size());
    // Zero is the kind of a line break token. The line by line run never passes the breaks to
    // styleJavaLine, so their bytes have to hold that value beforehand to match the whole text.
    std::vector<unsigned char> lines(input.size(), 0);
    LineState state = N;
    // The "<=" lets a text that ends in a break have one more, empty line, and gives empty text a
    // single call. The loop is left through the break below.
    for (int from = 0; from <= input.size();) {
        int to = from;
        while (to < input.size() && input[to] != '\n' && input[to] != '\r')
            ++to;
        // Tells styleJavaLine that the text ends here, which decides the colour of a closing
        // Ctrl-Z.
        const bool last = to == input.size();
        state = kelda::styleJavaLine(QByteArrayView(input).sliced(from, to - from), state,
                                     lines.data() + from, last);
        if (last)
            break;
        // CR LF is skipped as one break. Stepping over the CR alone would insert an empty line
        // that tokenizeJavaText doesn't see.
        from = to + ((input[to] == '\r' && to + 1 < input.size() && input[to + 1] == '\n') ? 2 : 1);
    }
    if (whole != lines)
        return "whole text and line by line differ: " + pattern(input, whole) + " / " + pattern(input, lines);
    return pattern(input, whole);
}

void addRows(std::initializer_list<std::pair<const char *, const char *>> rows, const char *group)
{
    // The input is handed over as an argument, not as the format, so a percent sign in it would do
    // no harm. The group keeps row names apart when two tables share a text.
    for (const auto &[input, expected] : rows)
        QTest::addRow("%s: %s", group, input) << QByteArray(input) << QByteArray(expected);
}

}  // namespace

// Each rule of the language the colouring follows, as a table of texts: the
// contextual keywords, Unicode escapes, invalid literals and the Ctrl-Z that
// may end a file.
void TestJavaTokenizer::languageRules_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // var: a keyword only as the type of a local variable or lambda parameter.
    addRows({{"var x = 1;", "KKK I Y NY"},
             {"void f(int var) {", "KKKK IYKKK IIIY Y"},
             {"for (var e : list)", "KKK YKKK I Y IIIIY"},
             {"(var a, var b) -> a", "YKKK IY KKK IY YY I"},
             {"var.run(); var = 2;", "IIIYIIIYYY III Y NY"},
             {"if (var instanceof X)", "KK YIII KKKKKKKKKK IY"},
             {"final var /* c */ list", "KKKKK KKK CCCCCCC IIII"}},
            "var");
    // yield: only at the start of a statement, and only where javac's
    // lookahead takes it for a yield statement.
    addRows({{"yield x;", "KKKKK IY"},
             {"yield -1;", "KKKKK YNY"},
             {"yield (a + b);", "KKKKK YI Y IYY"},
             {"yield(a, b);", "IIIIIYIY IYY"},
             {"yield++;", "IIIIIYYY"},
             {"yield = 5;", "IIIII Y NY"},
             {"Thread.yield();", "IIIIIIYIIIIIYYY"},
             {"x = yield;", "I Y IIIIIY"},
             {"case 1: yield \"a\";", "KKKK NY KKKKK SSSY"},
             {"if (ok) yield 2;", "KK YIIY KKKKK NY"},
             {"if (ok)\n    yield switch (x) {", "KK YIIY\n    KKKKK KKKKKK YIY Y"},
             {"{ yield new A(); }", "Y KKKKK KKK IYYY Y"}},
            "yield");
    // record: only where it declares a record.
    addRows({{"record Point(int x) {}", "KKKKKK IIIIIYKKK IY YY"},
             {"record Box<T>(T t) {}", "KKKKKK IIIYIYYI IY YY"},
             {"byte[] record = b;", "KKKKYY IIIIII Y IY"},
             {"record.close();", "IIIIIIYIIIIIYYY"}},
            "record");
    // sealed, non-sealed and permits: only in a class or interface header.
    addRows({{"public sealed class A permits B, C {}", "KKKKKK KKKKKK KKKKK I KKKKKKK IY I YY"},
             {"sealed @Deprecated interface I", "KKKKKK AAAAAAAAAAA KKKKKKKKK I"},
             {"non-sealed class C extends A {}", "KKKKKKKKKK KKKKK I KKKKKKK I YY"},
             {"String sealed = null;", "IIIIII IIIIII Y KKKKY"},
             {"int permits;", "KKK IIIIIIIY"},
             {"c.permits(set, alg, null);", "IYIIIIIIIYIIIY IIIY KKKKYY"},
             {"non - sealed", "III Y IIIIII"},
             {"non-sealed = 1;", "IIIYIIIIII Y NY"},
             {"public sealed interface Shape\n        permits Circle, Square {", "KKKKKK KKKKKK KKKKKKKKK IIIII\n        KKKKKKK IIIIIIY IIIIII Y"},
             {"class A { int permits; }", "KKKKK I Y KKK IIIIIIIY Y"}},
            "sealed");
    // The words of a module declaration, across its lines.
    addRows({{"open module a.b {\n  requires transitive c;\n  requires static d;\n  exports e.f to g, h;\n"
              "  opens i;\n  uses j.K;\n  provides L with M;\n}",
              "KKKK KKKKKK IYI Y\n  KKKKKKKK KKKKKKKKKK IY\n  KKKKKKKK KKKKKK IY\n  KKKKKKK IYI KK IY IY\n"
              "  KKKKK IY\n  KKKK IYIY\n  KKKKKKKK I KKKK IY\nY"},
             {"/** Doc. */\n@Deprecated\nmodule m {\n  requires transitive;\n}",
              "CCCCCCCCCCC\nAAAAAAAAAAA\nKKKKKK I Y\n  KKKKKKKK IIIIIIIIIIY\nY"},
             {"import a.module;\nclass A { int module; void to(int with) { module = 1; } }",
              "KKKKKK IYIIIIIIY\nKKKKK I Y KKK IIIIIIY KKKK IIYKKK IIIIY Y IIIIII Y NY Y Y"}},
            "module");
    // The @ of an annotation belongs to it, also with blanks or a comment
    // between; the @ of @interface is a symbol.
    addRows({{"@ Override void f()", "A AAAAAAAA KKKK IYY"},
             {"@/*c*/Override", "ACCCCCAAAAAAAA"},
             {"@java . lang.Override", "AAAAA A AAAAAAAAAAAAA"},
             {"public @interface Serial {}", "KKKKKK YKKKKKKKKK IIIIII YY"},
             {"@\nOverride", "A\nAAAAAAAA"}},
            "annotation");

    // Escapes count as the characters they stand for, outside literals too.
    addRows({{R"(int \u0061b;)", "KKK IIIIIIIY"},
             {R"(1 \u002b 2)", "N YYYYYY N"},
             {R"(// x \u000a int y;)", "CCCCC       KKK IY"},
             {R"(/* \u002a/ int x;)", "CCCCCCCCCC KKK IY"},
             {R"(\u0069nt x;)", "KKKKKKKK IY"},
             {R"(char c = '\u0041';)", "KKKK I Y SSSSSSSSY"},
             {R"("a\u005c")", "XXXXXXXXX"},
             {R"("\\u0041" x)", "SSSSSSSSS I"},
             {R"(a\\u0041)", "IXXIIIII"},
             {R"(\uuu0041 \uZZ)", "IIIIIIII XIII"},
             {R"("\u00e9\uZZ" '\u00e9' '\u00e9\u00e8' '\u0027')", "SSSSSSSSSSSS SSSSSSSS XXXXXXXXXXXXXX XXXXXXXX"},
             {R"(/* \u0041 \u002f */ x // \u0041 \u000d y)", "CCCCCCCCCCCCCCCCCCC I CCCCCCCCCC       I"},
             {"String s = \"\"\"\\u000a  text \"\"\";", "IIIIII I Y SSSSSSSSSSSSSSSSSSSY"}},
            "escape");

    // A char literal holds one UTF-16 unit. The emoji needs two and is invalid, while a two-byte
    // UTF-8 letter or a lone high byte is accepted. Octal escapes end at \377, so '\400' would be
    // \40 followed by a second character. Blanks after an opening text block delimiter are
    // allowed.
    addRows({{"'ab' 'a'", "XXXX SSS"},
             {"'я' '\xF0' '😀'", "SSS SSS XXX"},
             {R"('\n' '\q' '\0' '\377' '\400')", "SSSS XXXX SSSS SSSSSS XXXXXX"},
             {R"(s = """abc"""; x)", "I Y XXXXXXXXXY I"},
             {R"(s = """abc)", "I Y XXXXXX"},
             {"s = \"\"\"  \t", "I Y SSSSSS"}},
            "character or text block");
    // Underscores may stand only between digits, in whatever number. One next to a prefix, dot,
    // exponent letter, suffix or the end spoils the whole number, but 0_7 is fine because the
    // leading 0 is itself a digit.
    addRows({{"1_ 1__0 0_7 0x_1 0b_1 0x1_F", "XX NNNN NNN XXXX XXXX NNNNN"},
             {"1_.5 1._5 1e_5 1_L 1_000L", "XXXX XXXX XXXX XXX NNNNNN"},
             {"0x1_.8p1 0x1.8p_1 .5_", "XXXXXXXX XXXXXXXX XXX"}},
            "number");

    // Ctrl-Z is a blank only as the very last byte of the text, where it also ends a line comment
    // before it. With a line break or other text behind it, it is an invalid character.
    addRows({{"int x;\x1A", "KKK IY "},
             {"x\n\x1A", "I\n "},
             {"// note\x1A", "CCCCCCC "},
             {"\x1A", " "},
             {"int x;\x1A\n", "KKK IYX\n"},
             {"a\x1A b", "IX I"}},
            "ctrl-z");
}

void TestJavaTokenizer::languageRules()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(textPattern(input), expected);
}

// A state kept as bits (the editor's line state) comes back as it was, and
// any stored value gives a usable state.
void TestJavaTokenizer::stateSurvivesItsBits()
{
    // The state is carried from line to line, not reset, so the round trip is also checked with
    // the context of earlier lines in it. The bound means that only bits 0 to 16 may be used.
    LineState state = N;
    for (const char *line : {"module m {", "  requires", "public sealed class A", "if (ok", "/* open", "x = \"\"\""}) {
        std::vector<Token> tokens;
        state = kelda::tokenizeJavaLine(line, state, tokens);
        QCOMPARE(LineState::fromBits(state.bits()), state);
        QVERIFY(state.bits() < (1u << 17));
    }
    // Bit patterns that no tokenizer call need have produced must still decode to one of the known
    // modes, and a non-empty line must then yield tokens whichever mode that is.
    for (std::uint32_t bits : {0xFFFFFFFFu, 0x3u, 0x7Fu, 0x12345678u}) {
        std::vector<Token> tokens;
        const LineState odd = LineState::fromBits(bits);
        QVERIFY(odd.mode() <= LineState::Mode::TextBlock);
        kelda::tokenizeJavaLine("int x; // ok", odd, tokens);
        QVERIFY(!tokens.empty());
    }
}

// No application object is created, so code tested here can't rely on one.
QTEST_APPLESS_MAIN(TestJavaTokenizer)
#include "test_java_tokenizer.moc"
