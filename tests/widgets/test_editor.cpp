// The editor's line model, its byte-exact load and save, and its settings.
#include "editor/blank_trimming.h"
#include "editor/change_marks.h"
#include "editor/editor.h"
#include "editor/gutter_numbers.h"
#include "base/rules/errors.h"

#include "doubles.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>

using namespace kelda;
using Lines = QList<QByteArray>;

// Drives the editor widget with direct calls and simulated keys, then compares its lines, bytes,
// caret, markers and fonts with fixed expectations. The tests build a local editor from a named
// profile, except one that takes the program's own editor from a harness. Line changes are read
// back as a list of byte arrays, so the checks are on bytes rather than on decoded text. The
// trimming and change-mark helpers are attached before any typing, and several checks run the
// event loop first because the effect may only arrive there.
class EditorTest : public QObject {
    Q_OBJECT

    static Lines linesAfter(const Lines &start, bool noLines, const std::function<void(Editor &)> &op)
    {
        // A new editor for each row, so no undo history or caret place carries over from another.
        // The profile decides the line ending: "linux" writes LF and "win" writes CR LF.
        Editor e(Profile::byName("linux"));
        if (noLines)
            e.clearLines();
        else
            e.setLines(start);
        op(e);
        return e.lines();
    }

private slots:
    // Rows come in pairs that differ only in noLines: with the same call, an editor without lines
    // and one holding a single empty line give different results.
    void lineModel_data()
    {
        QTest::addColumn<Lines>("start");
        QTest::addColumn<bool>("noLines");
        QTest::addColumn<int>("op");
        QTest::addColumn<Lines>("expected");
        // op: 0 append "x", 1 insert "x" at 1, 2 replace 0 by "{}", 3 insert "x" at 9, 4 append ""
        QTest::newRow("append to no lines") << Lines{} << true << 0 << Lines{"x"};
        // The empty line counts as a line, so "x" becomes the second one. Without lines the same
        // append makes "x" the first.
        QTest::newRow("append to one empty line") << Lines{""} << false << 0 << Lines{"", "x"};
        QTest::newRow("append empty to no lines") << Lines{} << true << 4 << Lines{""};
        QTest::newRow("insert in the middle") << Lines{"a", "b", "c"} << false << 1 << Lines{"a", "x", "b", "c"};
        // Index 9 in a text of one line is clamped to the end, giving "a", "x", with no empty
        // lines filling the gap.
        QTest::newRow("insert past the end appends") << Lines{"a"} << false << 3 << Lines{"a", "x"};
        QTest::newRow("insert into no lines") << Lines{} << true << 1 << Lines{"x"};
        QTest::newRow("replace in no lines") << Lines{} << true << 2 << Lines{"{}"};
        QTest::newRow("replace the one empty line") << Lines{""} << false << 2 << Lines{"{}"};
        QTest::newRow("replace keeps the rest") << Lines{"a", "b"} << false << 2 << Lines{"{}", "b"};
        QTest::newRow("empty last line stays a line") << Lines{"a", ""} << false << 0 << Lines{"a", "", "x"};
    }
    void lineModel()
    {
        QFETCH(Lines, start);
        QFETCH(bool, noLines);
        QFETCH(int, op);
        // The operation captures only the number and runs inside linesAfter() while its editor is
        // alive. What comes back is a list of lines, which outlives that editor.
        const auto result = linesAfter(start, noLines, [op](Editor &e) {
            switch (op) {
            case 0: e.appendLine("x"); break;
            case 1: e.insertLine(1, "x"); break;
            case 2: e.replaceLine(0, "{}"); break;
            case 3: e.insertLine(9, "x"); break;
            case 4: e.appendLine(""); break;
            }
        });
        QTEST(result, "expected");
    }

    // No lines saves as zero bytes, while one empty line saves as its line ending alone, here CR
    // LF. Code that tells the two apart must ask lineCount() or hasText(), not look for empty
    // text.
    void noLinesDiffersFromOneEmptyLine()
    {
        Editor e(Profile::byName("win"));
        e.clearLines();
        QCOMPARE(e.lineCount(), 0);
        QVERIFY(!e.hasText());
        QCOMPARE(e.wholeText(), QByteArray());
        e.appendLine("");
        QCOMPARE(e.lineCount(), 1);
        QVERIFY(e.hasText());
        QCOMPARE(e.wholeText(), QByteArray("\r\n"));
        // The final LF closes "b" and opens no third line. Both LFs come back as CR LF because the
        // profile, not the text put in, decides the ending.
        e.setWholeText("a\nb\n");
        QCOMPARE(e.wholeText(), QByteArray("a\r\nb\r\n"));
        QCOMPARE(e.line(1), QByteArray("b"));
        // An index past the last line reads as an empty array and does not fail, so the result
        // alone cannot tell a missing line from an empty one.
        QCOMPARE(e.line(7), QByteArray());
    }

    void typingMakesLines()
    {
        Editor e(Profile::byName("linux"));
        e.clearLines();
        e.show();
        QTest::keyClicks(&e, "ab");
        QCOMPARE(e.lines(), (Lines{"ab"}));
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(e.lines(), (Lines{"ab", ""}));
        // caretLine() counts from 1, unlike line() and insertLine(), which count from 0. The caret
        // on the second line therefore reads 2.
        QCOMPARE(e.caretLine(), 2);
        // Three presses for two letters: the first joins the empty second line back to "ab", the
        // next two remove "b" and "a".
        QTest::keyClick(&e, Qt::Key_Backspace);
        QTest::keyClick(&e, Qt::Key_Backspace);
        QTest::keyClick(&e, Qt::Key_Backspace);
        QCOMPARE(e.lineCount(), 1); // emptied by hand: one empty line, not none
    }

    void loadAndSaveKeepBytes_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("LF") << "linux" << QByteArray("a\nb\n") << 2 << QByteArray("a\nb\n");
        // Two things change on saving: CR LF becomes LF, and the last line, which had no ending,
        // gets one.
        QTest::newRow("CR LF on linux") << "linux" << QByteArray("a\r\nb") << 2 << QByteArray("a\nb\n");
        QTest::newRow("LF on win") << "win" << QByteArray("a\nb\n") << 2 << QByteArray("a\r\nb\r\n");
        // A lone CR ends a line too. "a", "b" and the empty line between the last two CRs make
        // three lines, each saved with CR LF.
        QTest::newRow("CR on win") << "win" << QByteArray("a\rb\r\r") << 3 << QByteArray("a\r\nb\r\n\r\n");
        // Zero bytes load as no lines and save as zero bytes. The next row's single LF is one
        // empty line, so neither file turns into the other.
        QTest::newRow("empty file") << "linux" << QByteArray() << 0 << QByteArray();
        QTest::newRow("one empty line") << "linux" << QByteArray("\n") << 1 << QByteArray("\n");
        // The length is given because the array holds a NUL, where a plain C string would end: six
        // letters, NUL, "!", LF and 0xff make 10 bytes. 0xff is never valid UTF-8, so the row
        // fails if loading or saving decodes the text. The saved length is 11 for the LF added at
        // the end.
        QTest::newRow("cp1251 and NUL bytes")
            << "linux" << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\x00!\n\xff", 10) << 2
            << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\x00!\n\xff\n", 11);
        QTest::newRow("UTF-8 Cyrillic") << "win" << QByteArray("// Привет\r\n") << 1
                                        << QByteArray("// Привет\r\n");
    }
    void loadAndSaveKeepBytes()
    {
        QFETCH(QString, os);
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        test::writeBytes(dir.filePath("in.java"), file);
        Editor e(Profile::byName(os));
        e.loadFromFile(dir.filePath("in.java"));
        QTEST(e.lineCount(), "lineCount");
        // Saved under a second name, so the bytes read back can only come from this save and not
        // from the input file.
        e.saveToFile(dir.filePath("out.java"));
        QTEST(test::readBytes(dir.filePath("out.java")), "saved");
    }

    void failedLoadKeepsText()
    {
        Editor e(Profile::byName("linux"));
        e.setLines({"keep"});
        // The load must fail before it touches the lines: the text from before the call is still
        // there after the exception.
        QVERIFY_THROWS_EXCEPTION(KeldaError, e.loadFromFile("/nonexistent/x.java"));
        QCOMPARE(e.lines(), (Lines{"keep"}));
    }

    void editGroupIsOneUndoStepAndKeepsCaret()
    {
        Editor e(Profile::byName("linux"));
        e.setLines({"zero", "one", "two"});
        // Forgets the undo step that setLines() may have left, so the single undo() below can only
        // take back the group.
        e.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        e.setCursorPosition(1, 2);
        {
            // The group ends with the inner braces. The caret and the undo step are checked after
            // that, once its destructor has run.
            Editor::EditGroup group(e);
            e.insertLine(0, "new first");
            e.appendLine("");
        }
        int line = -1, column = -1;
        e.getCursorPosition(&line, &column);
        QCOMPARE(line, 1);
        QCOMPARE(column, 2);
        QCOMPARE(e.lineCount(), 5);
        e.undo();
        QCOMPARE(e.lines(), (Lines{"zero", "one", "two"}));
    }

    // A group that shortens the caret's line leaves the caret at the line's
    // end; a megabyte column in virtual space aborts the editor control.
    void editGroupKeepsCaretWithinItsLine()
    {
        Editor e(Profile::byName("linux"));
        const QByteArray longLine(1 << 20, 'x');
        e.setLines({longLine});
        // The caret starts at column 1048576, far past the end of any line the group leaves
        // behind.
        e.setCursorPosition(0, longLine.size());
        {
            Editor::EditGroup group(e); // a template replacing the text
            e.clearLines();
            e.appendLine("class A {");
            e.appendLine("}");
        }
        const Editor::CaretPlace c = e.caretPlace();
        QCOMPARE(c.line, 0);
        // Cut to the length of "class A {", which is 9. The rest of the old column is dropped and
        // not turned into virtual space, as the next check shows.
        QCOMPARE(c.column, 9);
        QCOMPARE(c.virtualSpace, 0);

        // Virtual space on a line the group leaves alone is kept.
        e.setLines({"ab", "cd"});
        e.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 2UL);
        // Position 2 is the end of "ab". Caret and anchor both get 3 columns of virtual space,
        // since a difference between them would be a selection.
        e.SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0UL, 3L);
        e.SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0UL, 3L);
        {
            Editor::EditGroup group(e); // a snippet below the caret line
            e.insertLine(1, "x");
        }
        const Editor::CaretPlace kept = e.caretPlace();
        QCOMPARE(kept.line, 0);
        QCOMPARE(kept.column, 2);
        QCOMPARE(kept.virtualSpace, 3);
    }

    void undoBringsBackNoLines()
    {
        Editor e(Profile::byName("linux"));
        e.clearLines();
        {
            Editor::EditGroup group(e);
            e.appendLine("");
            // Inserting at 0 puts the import before the empty line just appended, which makes two
            // lines.
            e.insertLine(0, "import java.util.Scanner;");
        }
        QCOMPARE(e.lineCount(), 2);
        e.undo();
        // Back to 0 and not 1: undo restores having no lines, although one empty line would hold
        // no characters either.
        QCOMPARE(e.lineCount(), 0);
        e.redo();
        QCOMPARE(e.lines(), (Lines{"import java.util.Scanner;", ""}));
    }

    // Blanks at the caret's own line end stay while typing goes on, or "int x = " would lose its
    // blank before the value is typed.
    void trailingBlanksTypedAreTrimmedOnlyWhenLeavingTheLine()
    {
        Editor e(Profile::byName("linux"));
        new BlankTrimming(e);
        e.setLines({"kept  ", ""});
        e.show();
        e.setCursorPosition(1, 0);
        QTest::keyClicks(&e, "int x = ");
        QCOMPARE(e.line(1), QByteArray("int x = "));
        QTest::keyClick(&e, Qt::Key_Up);
        // The trim is looked for only after the event loop has run, not straight after the key.
        QApplication::processEvents();
        QCOMPARE(e.line(1), QByteArray("int x ="));
        QCOMPARE(e.line(0), QByteArray("kept  ")); // never typed on: left alone
    }

    void changeMarksFollowTypingAndSaving()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Marks.java");
        test::writeBytes(path, "a\nb\nc\nd\n");
        Editor e(Profile::byName("linux"));
        new ChangeMarks(e);
        e.loadFromFile(path);
        e.show();
        const long changed = gutter::markerBit(gutter::changedMarker);
        const long saved = gutter::markerBit(gutter::savedMarker);
        // Reads the markers line by line and masks out other bits, so an unrelated marker cannot
        // upset the comparison. A line carrying both marks would match neither expected value.
        auto marks = [&e, changed, saved] {
            QList<long> result;
            for (int l = 0; l < e.lineCount(); ++l)
                result.append(e.SendScintilla(QsciScintillaBase::SCI_MARKERGET, static_cast<unsigned long>(l))
                              & (changed | saved));
            return result;
        };
        QCOMPARE(marks(), (QList<long>{0, 0, 0, 0}));

        e.setCursorPosition(1, 1);
        QTest::keyClicks(&e, "xy");
        QCOMPARE(marks(), (QList<long>{0, changed, 0, 0}));
        QTest::keyClick(&e, Qt::Key_Return); // "bxy" and a new line after it
        // Enter at the end of "bxy" adds a line that counts as changed, while "c" and "d" move
        // down unmarked.
        QCOMPARE(marks(), (QList<long>{0, changed, changed, 0, 0}));

        e.saveToFile(path);
        QCOMPARE(marks(), (QList<long>{0, saved, saved, 0, 0}));
        e.setCursorPosition(3, 0);
        QTest::keyClicks(&e, "z");
        QCOMPARE(marks(), (QList<long>{0, saved, saved, changed, 0}));
        // Undone back to what was saved: no line differs from the file.
        e.undo();
        QApplication::processEvents();
        QCOMPARE(marks(), (QList<long>{0, saved, saved, 0, 0}));
        e.redo();
        QApplication::processEvents();
        QCOMPARE(marks(), (QList<long>{0, saved, saved, changed, 0}));

        // A command's change is marked by the time the event loop has run.
        e.replaceLine(0, "A");
        QApplication::processEvents();
        QCOMPARE(marks(), (QList<long>{changed, saved, saved, changed, 0}));

        e.loadFromFile(path);
        // Loading clears the saved marks too. The file now has five lines, as saved above; the
        // later "z" and "A" never reached it.
        QCOMPARE(marks(), (QList<long>{0, 0, 0, 0, 0}));
    }

    // Typing undone back to the loaded text leaves no mark, and a save that
    // failed does not keep the marks from going.
    void undoBackToTheFileTakesTheMarksAway()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Undo.java");
        test::writeBytes(path, "a\nb\n");
        Editor e(Profile::byName("linux"));
        new ChangeMarks(e);
        e.loadFromFile(path);
        e.show();
        const auto marked = [&e] {
            return e.SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0UL, long(gutter::markerBit(gutter::changedMarker)));
        };
        e.setCursorPosition(1, 1);
        QTest::keyClicks(&e, "xyz");
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(marked(), 1L);
        QVERIFY_THROWS_EXCEPTION(KeldaError, e.saveToFile(dir.filePath("no such folder/Undo.java")));
        // Repeats until nothing is left, because how many undo steps the typing made is up to the
        // control.
        while (e.isUndoAvailable())
            e.undo();
        QApplication::processEvents();
        QCOMPARE(marked(), -1L);
        // rawText() has no ending after the last line, where wholeText() would add one.
        QCOMPARE(e.rawText(), QByteArray("a\nb"));
    }

    void trailingBlanksGoWhenEnterLeavesTheLine()
    {
        Editor e(Profile::byName("linux"));
        new BlankTrimming(e);
        e.setLines({"", "x"});
        e.show();
        e.setCursorPosition(0, 0);
        QTest::keyClicks(&e, "int a;  ");
        QTest::keyClick(&e, Qt::Key_Return);
        QTest::keyClicks(&e, "b ");
        // "int a;" lost its two blanks when Enter moved the caret on, while "b " keeps its blank
        // because the caret is still there.
        QCOMPARE(e.lines(), (Lines{"int a;", "b ", "x"}));
        // Typing elsewhere trims the line left behind, not the one above it.
        QTest::keyClick(&e, Qt::Key_Down);
        QApplication::processEvents();
        QCOMPARE(e.lines(), (Lines{"int a;", "b", "x"}));
    }

    // The program's editor has them attached: a line typed on is marked, and
    // the blanks typed at its end go when Enter leaves it.
    void theProgramsEditorMarksAndTrims()
    {
        // No helper is attached here by hand: the harness builds the program's window, so the test
        // fails if the program stops attaching them.
        test::Harness h;
        h.app->show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window()));
        Editor &e = h.editor();
        e.setFocus();
        QTest::keyClicks(&e, "int a;  ");
        QTest::keyClick(&e, Qt::Key_Return);
        QTest::keyClicks(&e, "b");
        QCOMPARE(e.lines(), (Lines{"int a;", "b"}));
        for (unsigned long line : {0UL, 1UL})
            QCOMPARE(e.SendScintilla(QsciScintillaBase::SCI_MARKERGET, line) & gutter::markerBit(gutter::changedMarker),
                     gutter::markerBit(gutter::changedMarker));
    }

    // The text is drawn in a font whose letters are all as wide, whatever
    // fonts the machine has: Courier New where it is, else any monospaced
    // font stands in (asked for as a typewriter font, and named to Scintilla
    // as the family found, since Scintilla takes a family's name alone).
    void anyMonospacedFontStandsIn()
    {
        Editor e(Profile::byName("linux"));
        const QFont f = e.editorFont();
        QCOMPARE(f.styleHint(), QFont::TypeWriter);
        QVERIFY(f.fixedPitch());
        QByteArray family(256, '\0');
        // Scintilla writes the family name into the buffer as a C string, and the zero fill keeps
        // it terminated.
        e.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, QsciScintillaBase::STYLE_DEFAULT, family.data());
        QCOMPARE(QString::fromLatin1(family.constData()), f.family());

        bool machineHasOne = false;
        for (const QString &candidate : QFontDatabase::families()) {
            // A family counts as monospaced when its narrow "i" is as wide as its "W".
            const QFontMetricsF m{QFont(candidate)};
            machineHasOne = machineHasOne || m.horizontalAdvance('i') == m.horizontalAdvance('W');
        }
        if (!machineHasOne)
            QSKIP("this machine has no monospaced font");
        const auto width = [&](const char *text) {
            return e.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_DEFAULT, text);
        };
        // Measured by Scintilla in its default style, so this checks the font really drawn. Eight
        // letters let a small difference in width add up.
        QCOMPARE(width("iiiiiiii"), width("WWWWWWWW"));
    }

    void fontSizeHasNoBound()
    {
        Editor e(Profile::byName("linux"));
        const qreal start = e.fontPointSize();
        // A font sized in points reports a pixel size of -1, so its points are converted at 96
        // dots per inch: 11 points give 14.67, rounded to 15.
        QCOMPARE(e.editorFont().pixelSize() == -1 ? qRound(start * 96 / 72) : e.editorFont().pixelSize(), 15);
        for (int i = 0; i < 30; ++i)
            e.setFontPointSize(e.fontPointSize() - 1);
        // The size asked for is kept even below zero, while the font itself stays at 1 point or
        // more. Steps down can therefore be undone by as many steps up.
        QCOMPARE(e.fontPointSize(), start - 30);
        QVERIFY(e.editorFont().pointSizeF() >= 1.0);
        e.setFontPointSize(start);
        QCOMPARE(e.editorFont().pointSizeF(), start);
    }
};

QTEST_MAIN(EditorTest)
#include "test_editor.moc"
