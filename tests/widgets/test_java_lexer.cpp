// The Java lexer inside a real QsciScintilla (offscreen): styles land on the
// right bytes, multi-line constructs re-colour the lines below as the user
// types, and the style attributes come from the colour table.

#include "editor/java_lexer.h"

#include <Qsci/qsciscintilla.h>

#include <QTest>

using kelda::JavaLexer;
using kelda::TokenKind;
using Sci = QsciScintillaBase;

// Lets TokenKind be a column type in the data tables below. The macro has to stand at global
// scope, outside any namespace.
Q_DECLARE_METATYPE(kelda::TokenKind)

namespace {

// Loads bytes unchanged, as the editor does.
void setBytes(QsciScintilla &editor, const QByteArray &bytes)
{
    editor.SendScintilla(Sci::SCI_CLEARALL);
    // SCI_ADDTEXT takes a byte count, so the text is neither cut at a NUL nor converted on the
    // way, which the mixed encodings of the sample need.
    editor.SendScintilla(Sci::SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
}

void colouriseAll(QsciScintilla &editor)
{
    // An end of -1 means up to the end of the document.
    editor.SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
}

int styleAt(const QsciScintilla &editor, long position)
{
    // The tests compare this number directly with int(TokenKind), so the lexer's style numbers and
    // the values of TokenKind must stay equal.
    return int(editor.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
}

long lineStart(const QsciScintilla &editor, int line)
{
    // The result is a byte position, which fits the byte offsets that QByteArray::indexOf() gives.
    return editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

// The kind shared by every byte of [from, from + length), or -1 if they differ.
int uniformStyle(const QsciScintilla &editor, long from, long length)
{
    // A length of 0 or 1 returns the style at `from` without comparing anything.
    const int first = styleAt(editor, from);
    for (long p = from + 1; p < from + length; ++p) {
        if (styleAt(editor, p) != first)
            return -1;
    }
    return first;
}

// Mixes UTF-8 text with lines in Windows-1251 bytes, so the sample as a whole is not valid UTF-8
// and has to be handled as bytes. The rows of stylesAtPositions_data() look up pieces of it by
// first occurrence, so an edit here can make a row point to another place.
const QByteArray kSample =
    "package школа.demo;\n"
    "\n"
    "/**\n"
    " * Пример: класс для урока.\n"
    " */\n"
    "@java.lang.SuppressWarnings(\"unused\")\n"
    "public class Demo {\n"
    "    private static final String GREETING = \"Привет, мир!\"; int after = 0x1F;\n"
    "    String block = \"\"\"\n"
    "        многострочный /* не комментарий */\n"
    "        \"\"\"; long tail = 10L;\n"
    "    char c = '\\''; // \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9 in Windows-1251\n"
    "    void run() { int bad = 12abc; String \xF1\xF2\xF0 = \"\xF2\xE5\xEA\xF1\xF2\"; return; }\n"
    "}\n";

}  // namespace

// Runs each test on its own editor and lexer: set the lexer, load the bytes, ask for styling, then
// read the style numbers back from the control. Asking matters because Scintilla styles lazily,
// and most of these editors are never painted.
class TestJavaLexer : public QObject
{
    Q_OBJECT

private slots:
    void stylesAtPositions_data();
    void stylesAtPositions();
    void stylesMatchTokenizer_data();
    void stylesMatchTokenizer();
    void editInsideMultiLineConstruct_data();
    void editInsideMultiLineConstruct();
    void contextCarriesToTheNextLine_data();
    void contextCarriesToTheNextLine();
    void openingCommentRecoloursLinesBelow();
    void styleAttributes_data();
    void styleAttributes();
    void wordSelection_data();
    void wordSelection();
};

void TestJavaLexer::stylesAtPositions_data()
{
    // `token` is looked up inside the first occurrence of `context`.
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<TokenKind>("kind");

    // Wraps the literals in QByteArray because QTest stores a plain char pointer as a QString,
    // which would not match the column type.
    auto row = [](const char *name, const char *context, const char *token, TokenKind kind) {
        QTest::newRow(name) << QByteArray(context) << QByteArray(token) << kind;
    };
    row("package keyword", "package", "package", TokenKind::Keyword);
    row("cyrillic package name", "школа", "школа", TokenKind::Identifier);
    // The token is the whole line, so the leading blank and the star must carry the comment style
    // too.
    row("javadoc line", " * Пример: класс для урока.", " * Пример: класс для урока.", TokenKind::Comment);
    row("dotted annotation", "@java.lang.SuppressWarnings", "@java.lang.SuppressWarnings", TokenKind::Annotation);
    row("cyrillic string", "\"Привет, мир!\"", "\"Привет, мир!\"", TokenKind::String);
    // The string before this holds nine Cyrillic letters of two bytes each. A lexer that counted
    // characters would put the keyword style nine bytes too early.
    row("keyword after cyrillic string", "; int after", "int", TokenKind::Keyword);
    row("hex number after cyrillic", "0x1F;", "0x1F", TokenKind::Number);
    row("text block body", "        многострочный /* не комментарий */",
        "        многострочный /* не комментарий */", TokenKind::String);
    row("keyword after text block", "; long tail", "long", TokenKind::Keyword);
    // The literal is the four bytes '\'' and the escaped quote in the middle must not close it.
    row("char literal", "'\\''", "'\\''", TokenKind::String);
    row("windows-1251 comment", "// \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9 in Windows-1251",
        "// \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9 in Windows-1251", TokenKind::Comment);
    // The whole run is invalid; it is not split into the number 12 and an identifier.
    row("malformed number", "12abc", "12abc", TokenKind::Invalid);
    // These bytes are not valid UTF-8, yet they still have to form an identifier.
    row("windows-1251 identifier", "String \xF1\xF2\xF0 =", "\xF1\xF2\xF0", TokenKind::Identifier);
    row("windows-1251 string", "\"\xF2\xE5\xEA\xF1\xF2\"", "\"\xF2\xE5\xEA\xF1\xF2\"", TokenKind::String);
    row("keyword at line end", "return; }", "return", TokenKind::Keyword);
    // The context picks the brace after "return;", as a search for "}" alone could stop at another
    // one if the sample changed.
    row("closing brace", "return; }", "}", TokenKind::Symbol);
}

void TestJavaLexer::stylesAtPositions()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, token);
    QFETCH(TokenKind, kind);

    QsciScintilla editor;
    JavaLexer lexer;
    // The editor does not take ownership of the lexer, which is why the lexer can live on the
    // stack.
    editor.setLexer(&lexer);
    setBytes(editor, kSample);
    colouriseAll(editor);

    const qsizetype at = kSample.indexOf(context);
    // Without this check a row that no longer fits the sample would have -1 as its position and
    // test unrelated bytes.
    QVERIFY(at >= 0 && context.contains(token));
    // The position is the start of the context plus the offset of the token in it, both in bytes.
    QCOMPARE(uniformStyle(editor, at + context.indexOf(token), token.size()), int(kind));
}

void TestJavaLexer::stylesMatchTokenizer_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("sample, LF") << kSample;
    QByteArray crlf = kSample;
    // replace() changes the copy in place, so kSample keeps its LF breaks for the other rows.
    QTest::newRow("sample, CR LF") << crlf.replace("\n", "\r\n");
    QByteArray cr = kSample;
    QTest::newRow("sample, CR") << cr.replace("\n", "\r");
    // The comment stays open through an empty line and up to the end of the text, where no break
    // follows.
    QTest::newRow("unclosed comment at the end") << QByteArray("int a;\n/* open\n\nint b;");
    QTest::newRow("no line break at the end") << QByteArray("x = \"\"\"\r\n  y\r\n  \"\"\";");
}

// Every byte of the document carries the tokenizer's kind for it, whatever
// the line breaks: the lexer splits lines as Scintilla does and passes the
// state from line to line.
void TestJavaLexer::stylesMatchTokenizer()
{
    QFETCH(QByteArray, text);

    QsciScintilla editor;
    JavaLexer lexer;
    editor.setLexer(&lexer);
    setBytes(editor, text);
    colouriseAll(editor);

    // Makes sure styling reached the last byte, as the loop below would otherwise read styles that
    // were never set.
    QCOMPARE(editor.SendScintilla(Sci::SCI_GETENDSTYLED), long(text.size()));
    for (const kelda::Token &t : kelda::tokenizeJavaText(text)) {
        for (int p = t.start; p < t.start + t.length; ++p) {
            // The bytes are compared by hand so that a failure names the byte and both kinds;
            // QFAIL also leaves the test at the first mismatch.
            if (styleAt(editor, p) != int(t.kind)) {
                QFAIL(qPrintable(QStringLiteral("byte %1: style %2, expected %3")
                                     .arg(p)
                                     .arg(styleAt(editor, p))
                                     .arg(int(t.kind))));
            }
        }
    }
}

void TestJavaLexer::editInsideMultiLineConstruct_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<TokenKind>("kind");

    // On its own, "int b" would be a keyword, a blank and an identifier. One kind across all of it
    // is possible only if the state came from the line above.
    QTest::newRow("block comment") << QByteArray("int a;\n/*\n  int b;\n*/\n") << TokenKind::Comment;
    QTest::newRow("text block") << QByteArray("s = \"\"\"\r\n  int b;\r\n  \"\"\";\r\n") << TokenKind::String;
}

// Restyling starts at the edited line and takes the state the line above
// left, so a line inside a comment or text block keeps its colour.
void TestJavaLexer::editInsideMultiLineConstruct()
{
    QFETCH(QByteArray, text);
    QFETCH(TokenKind, kind);

    QsciScintilla editor;
    JavaLexer lexer;
    editor.setLexer(&lexer);
    setBytes(editor, text);
    colouriseAll(editor);

    const long at = text.indexOf("int b");
    editor.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(at), "x");
    QCOMPARE(editor.SendScintilla(Sci::SCI_GETENDSTYLED), at);  // Scintilla dropped the styling from here
    // Asks for just the six bytes of "xint b", as a redraw after an edit would ask for a part, not
    // for the whole text.
    editor.SendScintilla(Sci::SCI_COLOURISE, static_cast<unsigned long>(at), at + 6);
    QCOMPARE(uniformStyle(editor, at, 6), int(kind));  // "xint b"
}

void TestJavaLexer::contextCarriesToTheNextLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("word");    // on the last line
    QTest::addColumn<QByteArray>("typed");   // inserted at the start of the first line
    QTest::addColumn<TokenKind>("before");
    QTest::addColumn<TokenKind>("after");

    // The typed text turns the first line into "sealed class A", and only after such a header is
    // "permits" on the next line a keyword.
    QTest::newRow("class header gives permits")
        << QByteArray("A\n    permits B {}\n") << QByteArray("permits") << QByteArray("sealed class ")
        << TokenKind::Identifier << TokenKind::Keyword;
    // With "if " in front, "(ok)" becomes the header of an if statement, so the line below starts
    // a statement and "yield" is a keyword there.
    QTest::newRow("if header gives yield")
        << QByteArray("(ok)\n    yield 2;\n") << QByteArray("yield") << QByteArray("if ")
        << TokenKind::Identifier << TokenKind::Keyword;
    QTest::newRow("module declaration gives requires")
        << QByteArray("{\n  requires a;\n}\n") << QByteArray("requires") << QByteArray("module m ")
        << TokenKind::Identifier << TokenKind::Keyword;
    // Works the other way round: the first line is empty at first and "module" is a keyword, then
    // a class typed above takes that away.
    QTest::newRow("a brace ends the chance of a module")
        << QByteArray("\nmodule m {}\n") << QByteArray("module") << QByteArray("class A {} ")
        << TokenKind::Keyword << TokenKind::Identifier;
}

// The line state carries the context a contextual word needs, so an edit on
// one line re-colours such a word on the line below.
void TestJavaLexer::contextCarriesToTheNextLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, typed);
    QFETCH(TokenKind, before);
    QFETCH(TokenKind, after);

    QsciScintilla editor;
    JavaLexer lexer;
    editor.setLexer(&lexer);
    setBytes(editor, text);
    colouriseAll(editor);
    const long at = text.lastIndexOf(word);
    // Checking the kind before the edit shows that the later result comes from the edit and was
    // not there from the start.
    QCOMPARE(uniformStyle(editor, at, word.size()), int(before));

    editor.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(0), typed.constData());
    editor.SendScintilla(Sci::SCI_COLOURISE, 0UL, static_cast<long>(lineStart(editor, 1)));
    // The word has moved by the length of the text inserted before it.
    QCOMPARE(uniformStyle(editor, at + typed.size(), word.size()), int(after));
}

// Typing "/*" near the top re-colours the lines below, far outside the
// visible area, up to the "*/" that now closes it; removing it restores them.
void TestJavaLexer::openingCommentRecoloursLinesBelow()
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += i == 100 ? "int closes = 0; */ int after = 1;\n" : "int value = 42;\n";

    QsciScintilla editor;
    JavaLexer lexer;
    editor.setLexer(&lexer);
    setBytes(editor, text);
    editor.resize(400, 200);  // about ten lines visible
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    colouriseAll(editor);

    const int keyword = int(TokenKind::Keyword);
    const int comment = int(TokenKind::Comment);
    QCOMPARE(styleAt(editor, lineStart(editor, 50)), keyword);

    editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(lineStart(editor, 2)));
    QTest::keyClicks(&editor, "/*");
    // Nothing asks for styling after the keys; the restyling has to come from the edit and this
    // repaint, as it does for a user.
    editor.viewport()->repaint();

    QCOMPARE(styleAt(editor, lineStart(editor, 2)), comment);
    QCOMPARE(styleAt(editor, lineStart(editor, 50)), comment);
    const long closing = lineStart(editor, 100) + text.indexOf("*/") - text.indexOf("int closes");
    QCOMPARE(styleAt(editor, closing), comment);
    QCOMPARE(styleAt(editor, closing + 3), keyword);          // "int after"
    QCOMPARE(styleAt(editor, lineStart(editor, 150)), keyword);
    QCOMPARE(styleAt(editor, lineStart(editor, 1)), keyword);

    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    editor.viewport()->repaint();

    QCOMPARE(styleAt(editor, lineStart(editor, 2)), keyword);
    QCOMPARE(styleAt(editor, lineStart(editor, 50)), keyword);
    // Deleting the two typed bytes moved the text back, hence the - 2.
    QCOMPARE(styleAt(editor, closing - 2), int(TokenKind::Symbol));  // a stray "*/"
}

void TestJavaLexer::styleAttributes_data()
{
    QTest::addColumn<TokenKind>("kind");
    QTest::addColumn<int>("rgb");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    QTest::newRow("default") << TokenKind::Default << 0x000000 << false << false;
    QTest::newRow("identifier") << TokenKind::Identifier << 0x000000 << false << false;
    QTest::newRow("keyword") << TokenKind::Keyword << 0x0000FF << true << false;
    QTest::newRow("annotation") << TokenKind::Annotation << 0x800000 << false << false;
    // Comments and strings share one colour, so italic is what tells them apart.
    QTest::newRow("comment") << TokenKind::Comment << 0x008000 << false << true;
    QTest::newRow("string") << TokenKind::String << 0x008000 << false << false;
    QTest::newRow("number") << TokenKind::Number << 0xFF0000 << false << false;
    QTest::newRow("symbol") << TokenKind::Symbol << 0x808080 << false << false;
    QTest::newRow("invalid") << TokenKind::Invalid << 0xFF0000 << false << false;
}

// What the editor ends up with for each style, before and after the font
// changes: the colour, white paper, and the kind's bold and italic.
void TestJavaLexer::styleAttributes()
{
    QFETCH(TokenKind, kind);
    QFETCH(int, rgb);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    QsciScintilla editor;
    JavaLexer lexer;
    editor.setLexer(&lexer);
    const unsigned long style = static_cast<unsigned long>(kind);
    // Scintilla keeps colours as blue, green, red, so the outer bytes change places: 0x800000 in
    // the table becomes 0x000080.
    const long bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);

    // Size 0 stands for the first pass, with the lexer's own font. The second pass sets a new base
    // font, which must not wipe out colour, bold or italic.
    for (int size : {0, 20}) {
        if (size) {
            QFont font(QStringLiteral("DejaVu Sans Mono"));
            font.setPointSize(size);
            lexer.setBaseFont(font);
            // Shows that the new font reached the control, so the checks after it really test the
            // state after a change.
            QCOMPARE(editor.SendScintilla(Sci::SCI_STYLEGETSIZE, style), long(size));
        }
        QCOMPARE(editor.SendScintilla(Sci::SCI_STYLEGETFORE, style), bgr);
        QCOMPARE(editor.SendScintilla(Sci::SCI_STYLEGETBACK, style), 0xFFFFFFL);
        // QScintilla hands Scintilla the negated Qt weight.
        const long weight = editor.SendScintilla(Sci::SCI_STYLEGETWEIGHT, style);
        // A weight from DemiBold up counts as bold, so the exact weight is left open.
        QCOMPARE(qAbs(weight) >= QFont::DemiBold, bold);
        QCOMPARE(editor.SendScintilla(Sci::SCI_STYLEGETITALIC, style) != 0, italic);
    }
}

void TestJavaLexer::wordSelection_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("word");

    // "+" and "." end the word, while "$", "_" and the digit belong to it.
    QTest::newRow("dollar, underscore, digits") << QByteArray("a+$tmp_1.b") << QByteArray("$tmp_1");
    QTest::newRow("cyrillic") << QByteArray("(счёт2)") << QByteArray("счёт2");
}

// Double-click and word moves see the identifier rule of the tokenizer.
void TestJavaLexer::wordSelection()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, word);

    QsciScintilla editor;
    // In UTF-8 mode Scintilla treats each two-byte letter as one character; otherwise it would
    // judge the halves separately.
    editor.setUtf8(true);
    JavaLexer lexer;
    editor.setLexer(&lexer);
    setBytes(editor, text);

    // A character boundary inside the word (the second character starts at byte 2 in both rows).
    const unsigned long inside = static_cast<unsigned long>(text.indexOf(word) + 2);
    // The last argument asks for word characters only, so the search stops at the first character
    // that cannot be part of a word. No styling is requested, as this does not depend on it.
    const long from = editor.SendScintilla(Sci::SCI_WORDSTARTPOSITION, inside, 1L);
    const long to = editor.SendScintilla(Sci::SCI_WORDENDPOSITION, inside, 1L);
    // Both ends are byte positions, so they can cut the word straight out of the byte array.
    QCOMPARE(text.mid(from, to - from), word);
}

QTEST_MAIN(TestJavaLexer)
#include "test_java_lexer.moc"
