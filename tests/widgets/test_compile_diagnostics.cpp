// After a failed compile: the report's entries and where they lead, and the
// marks in the editor, against a fake javac that prints given diagnostics.
#include "compile_run/error_marks.h"
#include "app/main_window.h"
#include "workspace/output_places.h"
#include "workspace/workspace.h"
#include "compile_run/rules/accepted_mistakes.h"
#include "compile_run/rules/compile_report.h"
#include "editor/editor.h"
#include "editor/gutter_numbers.h"
#include "process/process_runner.h"
#include "base/text_file.h"

#include "doubles.h"

#include <cstdint>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>

using namespace kelda;
using namespace kelda::test;
using Lines = QList<QByteArray>;

namespace {

const Lines source{
    "public class Hello {",                    // 0
    "    public static void main(String[] a) {", // 1
    "        int x = y;",                      // 2
    "        new Integer(5);",                 // 3
    "        int z = 1",                       // 4
    "    }",                                   // 5
    "}",                                       // 6
};

// What javac says of it, {src} standing for the source. Another file's error
// comes first; the first error of the source is the third diagnostic.
const QByteArray javacSays =
    "./Other.java:1: error: modifier private not allowed here\n"
    "private class Other {}\n"
    "        ^\n"
    "{src}:4: warning: [removal] Integer(int) in Integer has been deprecated and marked for removal\n"
    "        new Integer(5);\n"
    "        ^\n"
    "{src}:3: error: cannot find symbol\n"
    "        int x = y;\n"
    "                ^\n"
    "  symbol:   variable y\n"
    "  location: class Hello\n"
    "{src}:5: error: ';' expected\n"
    "        int z = 1\n"
    "                 ^\n"
    "Note: {src} uses unchecked or unsafe operations.\n"
    "3 errors\n"
    "1 warning\n";

struct Place {
    int line;
    int column;
    bool operator==(const Place &) const = default;
};

Place caret(Editor &e)
{
    Place p{-1, -1};
    e.getCursorPosition(&p.line, &p.column);
    return p;
}

int send(Editor &e, unsigned int message, unsigned long w = 0, long l = 0)
{
    return int(e.SendScintilla(message, w, l));
}

int positionOf(Editor &e, int line, int column)
{
    return send(e, QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + column;
}

bool underlined(Editor &e, int indicator, int line, int column)
{
    return send(e, QsciScintillaBase::SCI_INDICATORVALUEAT, static_cast<unsigned long>(indicator),
                long(positionOf(e, line, column)))
           != 0;
}

int markersAt(Editor &e, int line)
{
    return send(e, QsciScintillaBase::SCI_MARKERGET, static_cast<unsigned long>(line))
           & (gutter::markerBit(gutter::errorMarker) | gutter::markerBit(gutter::warningMarker));
}

// The pane's line at the top of its view.
int topPaneLine(QPlainTextEdit *pane)
{
    return pane->cursorForPosition(QPoint(1, 1)).blockNumber();
}

// Whether that line of the pane is in view whole.
bool paneLineInView(QPlainTextEdit *pane, int line)
{
    QTextCursor start(pane->document()->findBlockByNumber(line));
    QTextCursor end = start;
    end.movePosition(QTextCursor::EndOfBlock);
    const QRect view = pane->viewport()->rect();
    return view.contains(pane->cursorRect(start)) && view.contains(pane->cursorRect(end));
}

QList<int> markedLines(ErrorMarks &marks)
{
    QList<int> lines;
    for (const ErrorMarks::Mark &m : marks.standing())
        lines.append(m.line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

class CompileDiagnosticsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;

    QString file() const { return m_tmp.path() + "/Hello.java"; }

    // Compiles the source with javac answering as given.
    void compile(Harness &h, int exitCode, const QByteArray &output)
    {
        ChildEnd end;
        end.exitCode = exitCode;
        end.output = QByteArray(output).replace("{src}", file().toUtf8());
        h.processes.ends << end;
        h.trigger("MenuItemCompileOnly");
    }

    void prepare(Harness &h)
    {
        h.ws().currentFile = file();
        h.editor().setLines(source);
        h.editor().setCursorPosition(6, 1);
    }

    // The window on screen with the text, its pane made two lines high in
    // this platform's font (the desktop test sees the pane as it is).
    bool showWith(Harness &h, const Lines &text)
    {
        QPlainTextEdit *pane = h.window().outputPane();
        auto *area = qobject_cast<QFrame *>(pane->parentWidget());
        if (!area)
            return false;
        area->setFixedHeight(2 * pane->fontMetrics().lineSpacing() + int(pane->document()->documentMargin())
                             + 2 * area->frameWidth() + 4);
        h.window().show();
        h.ws().currentFile = file();
        h.editor().setLines(text);
        return QTest::qWaitForWindowExposed(&h.window());
    }

private slots:

    // One entry for each diagnostic, the explanation beneath javac's message;
    // it opens on the first error of the source, and an entry activated puts
    // the caret on its line and column.
    void reportLeadsToEachDiagnostic_data()
    {
        QTest::addColumn<QList<int>>("answer"); // the entry activated; none: closed with OK
        QTest::addColumn<Place>("caret");
        QTest::newRow("closed: the first error of the source") << QList<int>{} << Place{2, 16};
        QTest::newRow("an error further down") << QList<int>{3} << Place{4, 17};
        QTest::newRow("a warning") << QList<int>{1} << Place{3, 8};
        QTest::newRow("another file's error: the caret stays") << QList<int>{0} << Place{6, 1};
        QTest::newRow("a note without a place: the caret stays") << QList<int>{4} << Place{6, 1};
    }
    void reportLeadsToEachDiagnostic()
    {
        QFETCH(QList<int>, answer);
        Harness h;
        prepare(h);
        h.dialogs.reportAnswers = answer;
        compile(h, 1, javacSays);

        QCOMPARE(h.dialogs.errors, QStringList{compileTexts::exitedHeading(file(), 1)});
        QCOMPARE(h.dialogs.reports.size(), 1);
        const ReportDetail &shown = h.dialogs.reports.first();
        QCOMPARE(shown.entries.size(), 5);
        QCOMPARE(shown.startEntry, 2);
        const QStringList lines = shown.text.split('\n');
        const ReportEntry &symbol = shown.entries[2];
        QCOMPARE(lines.mid(symbol.firstLine, symbol.lineCount),
                 (QStringList{file() + ":3: error: cannot find symbol", lines[symbol.firstLine + 1],
                              "        int x = y;", "                ^", "  symbol:   variable y",
                              "  location: class Hello"}));
        QVERIFY(lines[symbol.firstLine + 1].startsWith("    Пояснение: Java не знает переменную «y»"));
        QCOMPARE(shown.asideLines.size(), 5); // and javac's closing words
        // The unknown message stands as javac wrote it, with nothing beneath.
        QCOMPARE(lines.mid(0, 3), (QStringList{"./Other.java:1: error: modifier private not allowed here",
                                               "private class Other {}", "        ^"}));
        QCOMPARE(lines[lines.size() - 2], QString("1 warning"));
        QVERIFY(lines.last().contains("«1 warning» — 1 предупреждение"));

        QTEST(caret(h.editor()), "caret");
        QCOMPARE(h.editor().lines(), source);
    }

    // Every error and warning of the source is marked, in its own colour,
    // with the explanation; what lies in other files or has no place is not.
    void failedCompileMarksTheSource()
    {
        Harness h;
        prepare(h);
        compile(h, 1, javacSays);
        Editor &e = h.editor();
        ErrorMarks &marks = h.window().errorMarks();

        const QList<ErrorMarks::Mark> standing = marks.standing();
        QCOMPARE(standing.size(), 3);
        QCOMPARE(markedLines(marks), (QList<int>{2, 3, 4}));
        QCOMPARE(markersAt(e, 2), gutter::markerBit(gutter::errorMarker));
        QCOMPARE(markersAt(e, 3), gutter::markerBit(gutter::warningMarker));
        QCOMPARE(markersAt(e, 4), gutter::markerBit(gutter::errorMarker));
        QCOMPARE(markersAt(e, 0), 0);
        QVERIFY(e.marginWidth(gutter::errorMargin) > 0);

        // The word under javac's caret is underlined; at a line's end, the
        // last character.
        QVERIFY(underlined(e, gutter::errorIndicator, 2, 16));
        QVERIFY(!underlined(e, gutter::errorIndicator, 2, 15));
        QVERIFY(!underlined(e, gutter::errorIndicator, 2, 17));
        for (int column = 8; column < 11; ++column)
            QVERIFY(underlined(e, gutter::warningIndicator, 3, column));
        QVERIFY(!underlined(e, gutter::errorIndicator, 3, 8));
        QVERIFY(underlined(e, gutter::errorIndicator, 4, 16));

        // The pointer resting on the underline or beside the line in the
        // gutter shows javac's message and the explanation.
        const QString symbolText = marks.textAt(positionOf(e, 2, 16), false);
        QVERIFY(symbolText.startsWith("cannot find symbol\n"));
        QVERIFY(symbolText.contains("переменную «y»"));
        QCOMPARE(marks.textAt(positionOf(e, 2, 2), true), symbolText);
        QCOMPARE(marks.textAt(positionOf(e, 2, 2), false), QString());
        QCOMPARE(marks.textAt(positionOf(e, 1, 4), true), QString());
        QVERIFY(marks.textAt(positionOf(e, 3, 9), false).contains("«Integer(int)» устарело"));

        emit e.SCN_DWELLSTART(positionOf(e, 2, 16), 5, 5);
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
        QVERIFY2(QToolTip::text().contains("Java не знает переменную «y»"), qPrintable(QToolTip::text()));
        emit e.SCN_DWELLEND(positionOf(e, 2, 16), 5, 5);
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 5000);
    }

    // A mark goes when its line is edited; the others follow their lines.
    void editingALineTakesItsMark_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QList<int>>("left");
        QTest::newRow("a character on a marked line") << 2 << 4 << QByteArray("a") << QList<int>{3, 4};
        QTest::newRow("a line break at a marked line's end") << 4 << 17 << QByteArray("\n") << QList<int>{2, 3};
        QTest::newRow("a new line above: the marks move down")
            << 1 << 41 << QByteArray("\n        int w;") << QList<int>{3, 4, 5};
        QTest::newRow("an unmarked line") << 0 << 0 << QByteArray("// x") << QList<int>{2, 3, 4};
    }
    void editingALineTakesItsMark()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QByteArray, typed);
        QFETCH(QList<int>, left);
        Harness h;
        prepare(h);
        compile(h, 1, javacSays);
        Editor &e = h.editor();
        e.setCursorPosition(line, column);
        e.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, uintptr_t(0), typed.constData());

        ErrorMarks &marks = h.window().errorMarks();
        QCOMPARE(markedLines(marks), left);
        for (int l = 0; l < e.lineCount(); ++l) {
            const bool marked = left.contains(l);
            QCOMPARE(markersAt(e, l) != 0, marked);
            if (!marked) {
                for (int c = 0; c < e.line(l).size(); ++c) {
                    QVERIFY(!underlined(e, gutter::errorIndicator, l, c));
                    QVERIFY(!underlined(e, gutter::warningIndicator, l, c));
                }
            }
        }
    }

    // The next compile replaces the marks; a successful one clears them, and
    // the gutter's column for them keeps its width, so the text stays put.
    void nextCompileReplacesTheMarks()
    {
        Harness h;
        prepare(h);
        const int widthWithout = h.editor().marginWidth(gutter::errorMargin);
        QVERIFY(widthWithout > 0);
        compile(h, 1, javacSays);
        compile(h, 1, "{src}:7: error: class, interface, enum, or record expected\n}\n^\n1 error\n");
        ErrorMarks &marks = h.window().errorMarks();
        QCOMPARE(markedLines(marks), QList<int>{6});
        QCOMPARE(markersAt(h.editor(), 2), 0);
        QVERIFY(!underlined(h.editor(), gutter::errorIndicator, 2, 16));
        QVERIFY(underlined(h.editor(), gutter::errorIndicator, 6, 0));

        QCOMPARE(h.editor().marginWidth(gutter::errorMargin), widthWithout);
        compile(h, 0, "Note: {src} uses unchecked or unsafe operations.\n");
        QVERIFY(marks.standing().isEmpty());
        QCOMPARE(markersAt(h.editor(), 6), 0);
        QVERIFY(!underlined(h.editor(), gutter::errorIndicator, 6, 0));
        QCOMPARE(h.editor().marginWidth(gutter::errorMargin), widthWithout);
        QCOMPARE(h.dialogs.errors.size(), 2);
    }

    // javac counts a line in UTF-16 units: an emoji is two of its columns and
    // one character of the editor. The underline, the report's caret and the
    // pane's line all land on the word javac points at.
    void emojiBeforeTheErrorShiftsNothing()
    {
        Harness h;
        h.ws().currentFile = file();
        const Lines text{"public class Hello {", "    String s = \"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\"; int x = y;", "}"};
        h.editor().setLines(text);
        // Two emoji, four of javac's columns: "y" is its column 31, the
        // editor's character 29.
        compile(h, 1,
                "{src}:2: error: cannot find symbol\n    String s = \"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\"; int x = y;\n"
                "                               ^\n  symbol:   variable y\n  location: class Hello\n1 error\n");
        Editor &e = h.editor();
        const int y = int(QString::fromUtf8(text[1]).toUcs4().indexOf(U'y'));
        QCOMPARE(y, 29);
        const int start = send(e, QsciScintillaBase::SCI_POSITIONFROMLINE, 1);
        const int yPosition = send(e, QsciScintillaBase::SCI_POSITIONRELATIVE, static_cast<unsigned long>(start), y);
        const auto underlinedAt = [&](int position) {
            return send(e, QsciScintillaBase::SCI_INDICATORVALUEAT, gutter::errorIndicator, position) != 0;
        };
        QVERIFY(underlinedAt(yPosition));
        QVERIFY(!underlinedAt(yPosition - 1));
        QVERIFY(!underlinedAt(yPosition + 1));
        QCOMPARE(caret(e), (Place{1, y}));

        // The pane's line leads there too, on Enter.
        e.setCursorPosition(0, 0);
        QPlainTextEdit *pane = h.window().outputPane();
        QCOMPARE(pane->document()->findBlockByNumber(2).text().left(30), QString("Строка 2, ошибка: Java не знае"));
        pane->setTextCursor(QTextCursor(pane->document()->findBlockByNumber(2)));
        QTest::keyClick(pane, Qt::Key_Return);
        QCOMPARE(caret(e), (Place{1, y}));
        // A line that leads nowhere, and one no longer shown, leave the caret.
        e.setCursorPosition(0, 0);
        pane->setTextCursor(QTextCursor(pane->document()->findBlockByNumber(1)));
        QTest::keyClick(pane, Qt::Key_Return);
        h.ws().showInOutput("other");
        QVERIFY(!h.ws().outputPlaces->go(2));
        QCOMPARE(caret(e), (Place{0, 0}));
    }

    // A } left out in the middle of main: javac notices it only at the next
    // method. The mark, the caret and the pane's line are on the block that
    // lacks it; the report keeps javac's own place. The pane, two lines
    // high, shows the count and that line.
    void bracketMistakeIsShownWhereItIs()
    {
        const Lines text{
            "public class Hello {",                         // 0
            "    public static void main(String[] args) {", // 1
            "        int sum = 0;",                         // 2
            "        for (int i = 1; i <= 10; i++) {",      // 3
            "            sum += i;",                        // 4
            "            if (sum > 20) {",                  // 5
            "                System.out.println(sum);",     // 6: its } belongs after this line
            "        }",                                    // 7
            "        System.out.println(sum);",             // 8
            "    }",                                        // 9
            "",                                             // 10
            "    static int twice(int x) {",                // 11: where javac notices
            "        return 2 * x;",                        // 12
            "    }",                                        // 13
            "}",                                            // 14
        };
        Harness h;
        QVERIFY(showWith(h, text));
        compile(h, 1, "{src}:12: error: illegal start of expression\n    static int twice(int x) {\n    ^\n1 error\n");
        Editor &e = h.editor();
        ErrorMarks &marks = h.window().errorMarks();

        QCOMPARE(markedLines(marks), QList<int>{6});
        QCOMPARE(markersAt(e, 6), gutter::markerBit(gutter::errorMarker));
        QCOMPARE(markersAt(e, 11), 0);
        const int lineEnd = int(text[6].size());
        QVERIFY(underlined(e, gutter::errorIndicator, 6, lineEnd - 1));
        const QString said = marks.textAt(positionOf(e, 6, lineEnd - 1), false);
        QVERIFY2(said.contains("«}» у блока if из строки 6") && said.contains("после строки 7"), qPrintable(said));
        QCOMPARE(caret(e), (Place{6, lineEnd}));

        // The report: javac's lines as it wrote them, its place among them,
        // the explanation beneath.
        QCOMPARE(h.dialogs.reports.size(), 1);
        const QStringList shown = h.dialogs.reports.first().text.split('\n');
        QCOMPARE(shown.first(), file() + ":12: error: illegal start of expression");
        QVERIFY2(shown[1].contains("после строки 7") && shown[1].contains("только в строке 12"), qPrintable(shown[1]));

        QPlainTextEdit *pane = h.window().outputPane();
        const QString finding = pane->document()->findBlockByNumber(2).text();
        QVERIFY2(finding.startsWith("Строка 7, ошибка: ") && finding.endsWith("[javac, строка 12: illegal start of expression]"),
                 qPrintable(finding));
        QCOMPARE(topPaneLine(pane), 1);
        QVERIFY(paneLineInView(pane, 2));
        e.setCursorPosition(0, 0);
        QTest::keyClick(pane, Qt::Key_Return); // the pane's cursor stands on the count: it leads nowhere
        QCOMPARE(caret(e), (Place{0, 0}));
        pane->setTextCursor(QTextCursor(pane->document()->findBlockByNumber(2)));
        QTest::keyClick(pane, Qt::Key_Return);
        QCOMPARE(caret(e), (Place{6, lineEnd}));
    }

    // After a good compile the mistakes javac accepts are marked as warnings
    // beside javac's own, the whole place underlined and explained on hover,
    // and said in the pane, which shows the first of them; no window opens.
    void acceptedMistakesAreMarkedAfterAGoodCompile()
    {
        const Lines text{
            "public class Hello {",                       // 0
            "    public static void main(String[] a) {",  // 1
            "        String answer = a[0];",              // 2
            "        new Integer(5);",                    // 3
            "        if (answer == \"да\") {",          // 4
            "            System.out.println(answer);",    // 5
            "        }",                                  // 6
            "    }",                                      // 7
            "}",                                          // 8
        };
        Harness h;
        QVERIFY(showWith(h, text));
        compile(h, 0,
                "{src}:4: warning: [removal] Integer(int) in Integer has been deprecated and marked for removal\n"
                "        new Integer(5);\n        ^\n1 warning\n");
        Editor &e = h.editor();
        ErrorMarks &marks = h.window().errorMarks();

        QVERIFY(h.dialogs.errors.isEmpty());
        QCOMPARE(markedLines(marks), (QList<int>{3, 4}));
        QCOMPARE(markersAt(e, 4), gutter::markerBit(gutter::warningMarker));
        const int op = int(text[4].indexOf("=="));
        QVERIFY(!underlined(e, gutter::warningIndicator, 4, op - 1));
        QVERIFY(underlined(e, gutter::warningIndicator, 4, op));
        QVERIFY(underlined(e, gutter::warningIndicator, 4, op + 1));
        QVERIFY(!underlined(e, gutter::warningIndicator, 4, op + 2));
        QVERIFY(!underlined(e, gutter::errorIndicator, 4, op));
        const QList<SourceWarning> accepted = acceptedMistakes(text);
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(marks.textAt(positionOf(e, 4, op + 1), false), accepted.first().hover);
        QVERIFY(marks.textAt(positionOf(e, 3, 9), false).contains("«Integer(int)» устарело"));

        // Count, javac's warning, then the accepted one: the count and
        // javac's warning show, and the pane's line leads to the "==".
        QPlainTextEdit *pane = h.window().outputPane();
        QCOMPARE(pane->document()->blockCount(), 4);
        QVERIFY(pane->document()->findBlockByNumber(1).text().contains("2 предупреждения"));
        QCOMPARE(pane->document()->findBlockByNumber(3).text(), accepted.first().text);
        QVERIFY(accepted.first().text.startsWith("Строка 5: "));
        QCOMPARE(topPaneLine(pane), 1);
        QVERIFY(paneLineInView(pane, 2));
        e.setCursorPosition(0, 0);
        QVERIFY(h.ws().outputPlaces->go(3));
        QCOMPARE(caret(e), (Place{4, op}));
    }

    // Marks are not text: the saved file and the HTML page are the same with
    // them as without.
    void marksAreNoPartOfTheText()
    {
        Harness h;
        prepare(h);
        QTemporaryDir out;
        h.dialogs.confirmWith(out.filePath("before.html"));
        h.trigger("MenuItem69");
        compile(h, 1, javacSays);
        QVERIFY(!h.window().errorMarks().standing().isEmpty());
        h.dialogs.confirmWith(out.filePath("after.html"));
        h.trigger("MenuItem69");

        QCOMPARE(readBytes(file()), joinLines(source, h.ws().profile.lineBreak()));
        QVERIFY(!readBytes(out.filePath("before.html")).isEmpty());
        QCOMPARE(readBytes(out.filePath("after.html")), readBytes(out.filePath("before.html")));
        QCOMPARE(h.editor().lines(), source);
    }

    // The report on screen: it opens on the start entry, Enter or a
    // double-click on an entry closes it with that entry, OK with none; all
    // of it is selected and copied as plain text.
    void reportBoxGoesToAnEntry_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter on the start entry") << "enter" << 1;
        QTest::newRow("Down to the next entry, Enter") << "down-enter" << 2;
        QTest::newRow("double-click on the first entry") << "double-click" << 0;
        QTest::newRow("OK") << "ok" << -1;
    }
    void reportBoxGoesToAnEntry()
    {
        QFETCH(QString, act);
        ReportDetail detail;
        detail.text = "A.java:1: error: x\n  a\n  ^\nA.java:2: error: ';' expected\n    Пояснение: нет «;»\n  b\n"
                      "  ^\nA.java:3: error: z\n1 error";
        detail.entries = {{0, 3}, {3, 4}, {7, 1}};
        detail.asideLines = {4};
        detail.startEntry = 1;

        int startLine = -1;
        QString copied, title;
        bool indentHangs = false, bandsWholeLines = true, titleFits = false;
        whenModalShown([&](QWidget *dialog) {
            auto *box = dialog->findChild<QTextEdit *>("ErrorDetail");
            if (!box) {
                dialog->close();
                return;
            }
            startLine = box->textCursor().blockNumber();
            // A wrapped line goes on at its own indent, and the entry's band
            // covers every row of it; the title is the program's name, whole.
            const QTextBlockFormat aside = box->document()->findBlockByNumber(4).blockFormat();
            indentHangs = aside.leftMargin() > 0 && aside.textIndent() == -aside.leftMargin()
                          && box->document()->findBlockByNumber(3).blockFormat().leftMargin() == 0;
            for (const QTextEdit::ExtraSelection &band : box->extraSelections()) {
                const QTextBlock block = box->document()->findBlock(band.cursor.selectionStart());
                bandsWholeLines = bandsWholeLines && band.cursor.selectionStart() == block.position()
                                  && band.cursor.selectionEnd() >= block.position() + block.length() - 1;
            }
            title = dialog->windowTitle();
            titleFits = dialog->width() > QFontMetrics(dialog->font()).horizontalAdvance(title);
            box->selectAll();
            box->copy();
            copied = QGuiApplication::clipboard()->text();
            box->setTextCursor(QTextCursor(box->document()->findBlockByNumber(startLine)));
            if (act == "enter") {
                QTest::keyClick(box, Qt::Key_Return);
            } else if (act == "down-enter") {
                for (int i = 0; i < 4; ++i)
                    QTest::keyClick(box, Qt::Key_Down);
                QTest::keyClick(box, Qt::Key_Enter);
            } else if (act == "double-click") {
                const QTextCursor second(box->document()->findBlockByNumber(1));
                QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, box->cursorRect(second).center());
            } else {
                dialog->close();
            }
        });
        const int result = SystemDialogs().showReport(nullptr, "heading", detail);

        QCOMPARE(startLine, 3);
        QCOMPARE(copied, detail.text);
        QVERIFY(indentHangs);
        QVERIFY(bandsWholeLines);
        QCOMPARE(title, QApplication::applicationDisplayName());
        QVERIFY(titleFits);
        QTEST(result, "result");
    }
};

QTEST_MAIN(CompileDiagnosticsTest)
#include "test_compile_diagnostics.moc"
