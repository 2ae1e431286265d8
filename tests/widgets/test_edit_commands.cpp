// Snippets, bracket pairs, the edit commands and the Windows-1251 conversion,
// driven through the main window's actions.
#include "edit_commands/rules/snippet_texts.h"
#include "editor/editor.h"

#include "doubles.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace kelda;
using namespace kelda::test;
using Lines = QList<QByteArray>;

namespace {

// Start lines of a test row; "no lines" is a state of its own.
void setUp(Editor &e, const Lines &start, bool noLines, int caretLine, int caretColumn)
{
    // clearLines gives a state with no line at all, where lineCount is 0, while setLines with one
    // empty entry gives one empty line. The expected results differ between the two, so rows name
    // the state with a flag.
    if (noLines)
        e.clearLines();
    else
        e.setLines(start);
    // Filling the editor may itself be undoable; with the history emptied here, the first undo in
    // a test can only take back the command under test.
    e.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    // Rows count lines from 1 and columns from 0, while the editor counts both from 0, so only the
    // line is shifted.
    e.setCursorPosition(caretLine - 1, caretColumn);
}

QPair<int, int> caret(const Editor &e)
{
    int line = -1, column = -1;
    e.getCursorPosition(&line, &column);
    return {line + 1, column};
}

const Lines kTen{"l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8", "l9", "l10"};

} // namespace

// QTest runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. Every run builds its own Harness, so text, undo
// history and files do not carry over between rows.
class EditCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void snippetGoesBelowTheCaretLine_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<Lines>("start");
        QTest::addColumn<bool>("noLines");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("caretColumn");
        QTest::addColumn<Lines>("expected");

        const Lines ifLines{" if (x > y) {", "  System.out.println(\"x больше y\");", " }"};
        // Three lines stay above, the snippet's three follow, then l4 to l10 and one empty line at
        // the very end: 3 + 3 + 7 + 1 = 14 lines.
        QTest::newRow("If, caret on line 3 of 10")
            << "MenuItem77" << kTen << false << 3 << 1
            << Lines{"l1", "l2", "l3"} + ifLines + Lines{"l4", "l5", "l6", "l7", "l8", "l9", "l10", ""};
        // With no lines the result has an empty line before the snippet but none after it, unlike
        // the next row, where one existing empty line leads to empty lines on both sides.
        QTest::newRow("println into no lines")
            << "MenuItem83" << Lines{} << true << 1 << 0 << Lines{"", " System.out.println();"};
        QTest::newRow("main into one empty line")
            << "MenuItem76" << Lines{""} << false << 1 << 0
            << Lines{"", " public static void main(String args[]){", " ", " }", ""};
        QTest::newRow("class below the last line")
            << "MenuItem74" << Lines{"a", "b"} << false << 2 << 1
            << Lines{"a", "b", "public class MyClass {", " ", " ", "  }", ""};
        QTest::newRow("try/catch below the first line")
            << "MenuItem49" << Lines{"a", "b"} << false << 1 << 0
            << Lines{"a", " try {", QByteArray(10, ' '), " } catch (Exception exc) {", "     exc.printStackTrace();",
                     " }", "b", ""};
    }
    void snippetGoesBelowTheCaretLine()
    {
        QFETCH(QString, action);
        QFETCH(Lines, start);
        QFETCH(bool, noLines);
        QFETCH(int, caretLine);
        QFETCH(int, caretColumn);
        Harness h;
        Editor &e = h.editor();
        setUp(e, start, noLines, caretLine, caretColumn);
        h.trigger(action);
        QTEST(e.lines(), "expected");
        QCOMPARE(caret(e), qMakePair(caretLine, caretColumn));
        // The undo check is left out for rows that start from no lines; for the others the emptied
        // history makes one undo lead straight back to the start text.
        if (!noLines) {
            h.trigger("MenuItem51"); // one undo step takes it all back
            QCOMPARE(e.lines(), start);
        }
    }

    // Every snippet lengthens the text by its own lines plus the empty last line.
    void everySnippetAddsItsLinesAndOne()
    {
        const QList<QPair<QString, Snippet>> actions = {
            {"MenuItem74", Snippet::Class},  {"MenuItem75", Snippet::Interface}, {"MenuItem76", Snippet::Main},
            {"MenuItem77", Snippet::If},     {"MenuItem78", Snippet::IfElse},    {"MenuItem79", Snippet::Switch},
            {"MenuItem21", Snippet::For},    {"MenuItem32", Snippet::While},     {"MenuItem35", Snippet::DoWhile},
            {"MenuItem48", Snippet::ForEach}, {"MenuItem49", Snippet::TryCatch}, {"MenuItem83", Snippet::Println},
        };
        Harness h;
        // One harness serves all the snippets because setLines replaces the whole text each round.
        // The expected body comes from snippetLines itself, so the loop checks placement and line
        // count; the wording is pinned only by the literals after it.
        for (const auto &[action, snippet] : actions) {
            h.editor().setLines({"x", "y"});
            h.editor().setCursorPosition(0, 0);
            h.trigger(action);
            const Lines body = snippetLines(snippet);
            QCOMPARE(h.editor().lines(), (Lines{"x"} + body + Lines{"y", ""}));
        }
        // The closing braces whose indentation differs from the rest.
        QCOMPARE(snippetLines(Snippet::Interface).last(), QByteArray("  }"));
        QCOMPARE(snippetLines(Snippet::For).last(), QByteArray("  }"));
        QCOMPARE(snippetLines(Snippet::DoWhile).last(), QByteArray(" while (i < 5);"));
    }

    void bracketPairGoesToTheLineEnd_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<Lines>("start");
        QTest::addColumn<bool>("noLines");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("caretColumn");
        QTest::addColumn<Lines>("expected");
        QTest::newRow("{} into no lines") << "MenuItem80" << Lines{} << true << 1 << 0 << Lines{"{}"};
        QTest::newRow("{} into one empty line") << "MenuItem80" << Lines{""} << false << 1 << 0 << Lines{"{}"};
        // Column 3 lies between "int" and the blank, yet the pair lands after the x, and the caret
        // must still be at column 3 afterwards.
        QTest::newRow("() with the caret mid-line") << "MenuItem82" << Lines{"int x"} << false << 1 << 3
                                                    << Lines{"int x()"};
        QTest::newRow("[] on the middle line") << "MenuItem81" << Lines{"a", "int[] b", "c"} << false << 2 << 0
                                               << Lines{"a", "int[] b[]", "c"};
    }
    void bracketPairGoesToTheLineEnd()
    {
        QFETCH(QString, action);
        QFETCH(Lines, start);
        QFETCH(bool, noLines);
        QFETCH(int, caretLine);
        QFETCH(int, caretColumn);
        Harness h;
        setUp(h.editor(), start, noLines, caretLine, caretColumn);
        h.trigger(action);
        QTEST(h.editor().lines(), "expected");
        QCOMPARE(caret(h.editor()), qMakePair(caretLine, caretColumn));
    }

    void editCommandsUseTheEditorsClipboardAndHistory()
    {
        Harness h;
        Editor &e = h.editor();
        QClipboard *clipboard = QApplication::clipboard();
        // A known text on the clipboard makes an unwanted copy or cut visible in the loop below.
        clipboard->setText("clip");
        setUp(e, {"alpha beta"}, false, 1, 2);

        // Without a selection cut, copy and delete change nothing.
        for (const char *action : {"MenuItem1", "MenuItem2", "MenuItem61"}) {
            h.trigger(action);
            QCOMPARE(e.lines(), Lines{"alpha beta"});
            QCOMPARE(clipboard->text(), QString("clip"));
        }

        e.setSelection(0, 0, 0, 5);
        h.trigger("MenuItem2");
        QCOMPARE(clipboard->text(), QString("alpha"));
        QCOMPARE(e.lines(), Lines{"alpha beta"});
        // Copying leaves the selection in place, so the cut acts on the same five characters and
        // leaves " beta".
        h.trigger("MenuItem1");
        QCOMPARE(e.lines(), Lines{" beta"});
        // Column 5 is the end of " beta", which is why the pasted "alpha" comes last.
        e.setCursorPosition(0, 5);
        h.trigger("MenuItem3");
        QCOMPARE(e.lines(), Lines{" betaalpha"});
        h.trigger("MenuItem62");
        QCOMPARE(e.selectedText(), QString(" betaalpha"));
        h.trigger("MenuItem61");
        QCOMPARE(e.lines(), Lines{""});
        h.trigger("MenuItem51");
        QCOMPARE(e.lines(), Lines{" betaalpha"});
        h.trigger("MenuItem52");
        QCOMPARE(e.lines(), Lines{""});

        // The context menu runs the same commands.
        h.trigger("PopupUndo");
        QCOMPARE(e.lines(), Lines{" betaalpha"});
    }

    void conversionFromWindows1251()
    {
        Harness h;
        Workspace &ws = h.ws();
        const QString path = h.dir.filePath("Old.java");
        writeBytes(path, "// \xcf\xf0\xe8\xe2\xe5\xf2\r\nclass Old {}\r\n\r\n");
        h.dialogs.confirmWith(path);
        h.trigger("MenuItemOpen");
        const QString caption = h.window().windowTitle();
        h.editor().setCursorPosition(1, 3);

        h.trigger("MenuItem30");
        QCOMPARE(h.editor().lines(), (Lines{"// Привет", "class Old {}", ""}));
        QCOMPARE(caret(h.editor()), qMakePair(2, 3));
        QCOMPARE(ws.currentFile, path);
        QCOMPARE(h.window().windowTitle(), caption);
        // Converting changes only the editor; the file keeps its old bytes and CRLF breaks until
        // the save below writes UTF-8 with LF.
        QCOMPARE(readBytes(path), QByteArray("// \xcf\xf0\xe8\xe2\xe5\xf2\r\nclass Old {}\r\n\r\n"));

        h.trigger("MenuItemSave");
        QCOMPARE(readBytes(path), QByteArray("// Привет\nclass Old {}\n\n"));

        h.trigger("MenuItem51"); // one undo step restores the bytes
        QCOMPARE(h.editor().line(0), QByteArray("// \xcf\xf0\xe8\xe2\xe5\xf2"));
        h.trigger("MenuItem19"); // the context menu's entry converts as well
        QCOMPARE(h.editor().line(0), QByteArray("// Привет"));

        // Converting a text with no lines must not create an empty one.
        h.editor().clearLines();
        h.trigger("MenuItem30");
        QCOMPARE(h.editor().lineCount(), 0);
    }

    // The two commands that replace the whole text in place: one Ctrl+Z brings
    // back exactly the bytes that were there, the next one what came before.
    void wholeTextReplacementIsOneUndoStep_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("file"); // opened first; null: a cleared editor
        QTest::addColumn<QString>("typed");   // then typed at the start

        const QByteArray cp1251("// \xcf\xf0\xe8\xe2\xe5\xf2\r\nclass Old {}\r\n\r\n");
        QTest::newRow("console template over typed text") << "MenuItem10" << QByteArray("class A {\n}\n") << "int x; ";
        // A default QByteArray is null, which selects clearLines in the test; the "\n" of the next
        // row is a real file holding one empty line.
        QTest::newRow("window template over no lines") << "MenuItem11" << QByteArray() << "";
        QTest::newRow("FX template over one empty line") << "MenuItem45" << QByteArray("\n") << "";
        QTest::newRow("conversion over typed text") << "MenuItem30" << cp1251 << "x";
        // The length 5 is given explicitly because the NUL would otherwise end the literal after
        // two bytes.
        QTest::newRow("conversion of a NUL and the unassigned byte")
            << "MenuItem19" << QByteArray("a\x98\0\xff\n", 5) << "";
    }
    void wholeTextReplacementIsOneUndoStep()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, file);
        QFETCH(QString, typed);
        Harness h;
        Editor &e = h.editor();
        h.app->show();
        QVERIFY(QTest::qWaitForWindowActive(&h.window()));
        if (file.isNull()) {
            e.clearLines();
        } else {
            const QString path = h.dir.filePath("Open.java");
            writeBytes(path, file);
            h.dialogs.confirmWith(path);
            h.trigger("MenuItemOpen");
        }
        const Lines opened = e.lines();
        e.setFocus();
        // The typing must merge into a single undo step, since one Ctrl+Z at the end has to remove
        // all of "int x; ".
        QTest::keyClicks(&e, typed);
        const Lines before = e.lines();
        const QByteArray raw = e.rawText();

        h.trigger(action);
        // Had the action changed nothing, the first Ctrl+Z would take back the typing instead, so
        // the change is confirmed first.
        QVERIFY(e.lines() != before);
        QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.rawText(), raw);
        QCOMPARE(e.lines(), before);
        // In rows that type nothing, this second undo must find nothing to take back: opening or
        // clearing may not leave a step of its own.
        QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.lines(), opened);
    }
};

// The generated main creates a QApplication, which the widgets and the clipboard need. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(EditCommandsTest)
#include "test_edit_commands.moc"
