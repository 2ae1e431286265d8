// The console-pause lines: where they go, the caret, one undo step.
#include "compile_run/console_pause.h"
#include "editor/editor.h"

#include "doubles.h"

#include <QTest>

using namespace kelda;
using namespace kelda::test;
using Lines = QList<QByteArray>;

namespace {
// Short names for the expected rows below. Their wording is pinned once, in texts(), so the other
// tests check only where the lines go.
const QByteArray I = consolePause::importLine;
const QByteArray C = consolePause::commentLine;
const QByteArray R = consolePause::readerLine;
const QByteArray W = consolePause::waitLine;
} // namespace

class ConsolePauseTest : public QObject {
    Q_OBJECT

private slots:
    void texts()
    {
        QCOMPARE(I, QByteArray("import java.util.Scanner;"));
        QCOMPARE(C, QByteArray("    //остановка закрытия окна"));
        QCOMPARE(R, QByteArray("    Scanner s = new Scanner(System.in);"));
        QCOMPARE(W, QByteArray("    s.nextLine();"));
    }

    // The import goes on top, the other three lines below the caret line, and an empty line is
    // appended at the end unless the document had no lines.
    void insertsBelowTheCaretLine_data()
    {
        QTest::addColumn<Lines>("start");
        QTest::addColumn<int>("caretLine"); // from 0
        QTest::addColumn<int>("caretColumn");
        QTest::addColumn<Lines>("expected");
        const Lines program{"class A {", "  void main() {", "    work();", "  }", "}"};
        QTest::newRow("inside the method")
            << program << 2 << 4 << Lines{I, "class A {", "  void main() {", "    work();", C, R, W, "  }", "}", ""};
        QTest::newRow("first line")
            << program << 0 << 0 << Lines{I, "class A {", C, R, W, "  void main() {", "    work();", "  }", "}", ""};
        QTest::newRow("last line: before the appended empty line")
            << program << 4 << 1 << Lines{I, "class A {", "  void main() {", "    work();", "  }", "}", C, R, W, ""};
        // Lines already there are not looked for: the start holds one import and one empty last
        // line, the result two of each.
        QTest::newRow("used twice: all four again")
            << Lines{I, "class A {", C, R, W, "}", ""} << 1 << 0
            << Lines{I, I, "class A {", C, R, W, C, R, W, "}", "", ""};
        // Without lines an empty line takes the place of the caret line, and nothing follows the
        // wait line.
        QTest::newRow("no lines") << Lines{} << 0 << 0 << Lines{I, "", C, R, W};
    }
    void insertsBelowTheCaretLine()
    {
        QFETCH(Lines, start);
        QFETCH(int, caretLine);
        QFETCH(int, caretColumn);
        Harness h;
        Editor &e = h.editor();
        // An empty list stands for a document with no lines at all, which differs from one empty
        // line.
        if (start.isEmpty())
            e.clearLines();
        else
            e.setLines(start);
        e.setCursorPosition(caretLine, caretColumn);
        // Raw bytes, so that the undo check covers the line ends too.
        const QByteArray before = e.rawText();

        h.trigger("MenuItem31");

        QTEST(e.lines(), "expected");
        // The caret keeps its line number and column.
        int line = -1, column = -1;
        e.getCursorPosition(&line, &column);
        QCOMPARE(line, caretLine);
        QCOMPARE(column, caretColumn);
        // One undo step takes it all back.
        e.undo();
        QCOMPARE(e.rawText(), before);
    }

    void contextMenuEntryDoesTheSame()
    {
        Harness h;
        // The caret goes to "b", the last line, so the three lines follow it and the empty line
        // ends the text.
        h.editor().setLines({"a", "b"});
        h.editor().setCursorPosition(1, 0);
        h.trigger("MenuItem29");
        QCOMPARE(h.editor().lines(), (Lines{I, "a", "b", C, R, W, ""}));
    }
};

QTEST_MAIN(ConsolePauseTest)
#include "test_console_pause.moc"
