// What a pupil expects of any editor besides finding: comment lines in and
// out, a new empty text, an indent that follows braces, a matching brace
// that is easy to see, and the entries and keys of these commands.
#include "app/command_map.h"
#include "editor/editor.h"
#include "recovery/recovery_keeper.h"

#include "doubles.h"

#include <Qsci/qscicommandset.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QTest>

using namespace kelda;
using namespace kelda::test;
using Lines = QList<QByteArray>;

namespace {

long selectionStart(Editor &e) { return e.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART); }
long selectionEnd(Editor &e) { return e.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND); }

// Types as the keyboard does: "\n" is Enter, every other character its key.
void typeKeys(Editor &e, const QByteArray &keys)
{
    for (char c : keys) {
        if (c == '\n')
            QTest::keyClick(&e, Qt::Key_Return);
        else
            QTest::keyClicks(&e, QString(QLatin1Char(c)));
    }
}

} // namespace

class TypingAidsTest : public QObject {
    Q_OBJECT

private slots:
    // The entries come after each menu's own, behind a line; their keys are
    // the window's, not the editor control's.
    void entriesAndKeys()
    {
        Harness h;
        const auto texts = [&h](const char *menu) {
            QStringList result;
            for (QAction *a : h.window().findChild<QMenu *>(menu)->actions())
                result << (a->isSeparator() ? QString("-") : a->text());
            return result;
        };
        const QStringList file = texts("MenuItemFile");
        QCOMPARE(file.mid(file.size() - 3), (QStringList{"Закрыть", "-", "Новый"}));
        const QStringList edit = texts("MenuItemEdit");
        QCOMPARE(edit, (QStringList{"Отменить", "Вернуть", "Вырезать", "Копировать", "Вставить", "Удалить",
                                    "Выделить все", "-", "Найти…", "Заменить…", "Перейти к строке…",
                                    "Закомментировать/раскомментировать"}));
        const QList<std::pair<const char *, const char *>> keys{{"MenuItemNew", "Ctrl+N"},
                                                                 {"MenuItemFind", "F3"},
                                                                 {"MenuItemReplace", "Ctrl+R"},
                                                                 {"MenuItemGoToLine", "Ctrl+G"},
                                                                 {"MenuItemComment", "Ctrl+/"}};
        for (const auto &[name, key] : keys) {
            const QKeySequence sequence(QString::fromLatin1(key));
            QCOMPARE(h.window().findChild<QAction *>(name)->shortcut(), sequence);
            QVERIFY2(!h.editor().standardCommands()->boundTo(sequence[0].toCombined()), key);
        }
    }

    // Ctrl+/ on a selection: "//" at each line's first non-blank, the
    // selection still over the same lines; again: out. Each is one undo step.
    void commentASelection()
    {
        Harness h;
        QVERIFY(h.showWithLines({"class A {", "    void f() {", "", "        g();", "    }", "}"}));
        Editor &e = h.editor();
        // From line 2 to the start of line 5: that line is left out.
        e.setSelection(1, 0, 4, 0);
        QTest::keyClick(&e, Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(e.lines(), (Lines{"class A {", "    //void f() {", "", "        //g();", "    }", "}"}));
        int fromLine = -1, fromIndex = -1, toLine = -1, toIndex = -1;
        e.getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
        QCOMPARE(QList<int>({fromLine, fromIndex, toLine, toIndex}), QList<int>({1, 0, 4, 0}));
        h.trigger("MenuItemComment");
        QCOMPARE(e.lines(), (Lines{"class A {", "    void f() {", "", "        g();", "    }", "}"}));
        h.trigger("MenuItem51");
        QCOMPARE(e.lines(), (Lines{"class A {", "    //void f() {", "", "        //g();", "    }", "}"}));
        h.trigger("MenuItem51");
        QCOMPARE(e.lines(), (Lines{"class A {", "    void f() {", "", "        g();", "    }", "}"}));

        // No selection: the caret's line, the caret staying by its text.
        e.setCursorPosition(3, 10);
        QTest::keyClick(&e, Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(e.line(3), QByteArray("        //g();"));
        QCOMPARE(selectionStart(e), selectionEnd(e));
        int line = -1, index = -1;
        e.getCursorPosition(&line, &index);
        QCOMPARE(QPair(line, index), QPair(3, 12));

        // An empty editor holds no line to comment.
        e.clearLines();
        h.trigger("MenuItemComment");
        QCOMPARE(e.lineCount(), 0);
    }

    // Ctrl+N: the editor empty and unnamed as at a start; the text it
    // replaces is in the store; the first save asks where, with the class
    // name.
    void newTextKeepsTheOldOneAndAsksWhereOnSave()
    {
        Harness h(Profile::builtInName(), {"{dir}Doc.java"},
                  [](const QString &dir) { writeBytes(dir + "Doc.java", "class Doc {\n}\n"); });
        h.app->show();
        QVERIFY(QTest::qWaitForWindowActive(&h.window()));
        Editor &e = h.editor();
        e.setFocus();
        QTest::keyClicks(&e, "typed ");
        const QByteArray typed = e.rawText();
        h.ws().showInOutput("javac Doc.java");
        QTest::keyClick(&e, Qt::Key_N, Qt::ControlModifier);

        QCOMPARE(e.lineCount(), 0);
        QVERIFY(!e.isModified() && !e.isUndoAvailable());
        QVERIFY(h.ws().currentFile.isEmpty());
        QCOMPARE(h.window().windowTitle(), h.ws().programDir);
        QCOMPARE(QApplication::focusWidget(), &e);
        const QStringList copies = QDir(h.recoveryFolder()).entryList({"*.java"}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readBytes(h.recoveryFolder() + "/" + copies[0]), typed);
        QCOMPARE(readBytes(h.programDir() + "Doc.java"), QByteArray("class Doc {\n}\n"));

        // A saved text replaced leaves no copy: nothing was unsaved.
        QTest::keyClicks(&e, "public class Hello {}");
        h.dialogs.confirmWith(h.programDir() + "Hello.java");
        h.trigger("MenuItemSave");
        QCOMPARE(h.dialogs.shownFileDialogs.size(), 1);
        QCOMPARE(h.dialogs.shownFileDialogs[0].fileName, QString("Hello.java"));
        QCOMPARE(h.ws().currentFile, h.programDir() + "Hello.java");
        h.trigger("MenuItemNew");
        QCOMPARE(QDir(h.recoveryFolder()).entryList({"*.java"}, QDir::Files).size(), 1);
        // A template fills the new text, which stays unnamed.
        h.trigger("MenuItem10");
        QVERIFY(e.rawText().contains("public class Shablon"));
        QVERIFY(h.ws().currentFile.isEmpty());
    }

    void braceIndent_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<Lines>("start");   // the text before typing, the caret at its end
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<Lines>("expected");
        for (const QString profile : {"linux", "win"}) {
            const auto row = [&profile](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(profile + ": " + name)) << profile;
            };
            row("Enter after {") << Lines{} << QByteArray("if (a) {\nb();") << Lines{"if (a) {", "    b();"};
            row("one step more than its line") << Lines{"    while (x) {"} << QByteArray("\ny();")
                                               << Lines{"    while (x) {", "        y();"};
            row("} steps back to its opening line")
                << Lines{} << QByteArray("class A {\nvoid f() {\ng();\n}\n}")
                << Lines{"class A {", "    void f() {", "        g();", "    }", "}"};
            row("a comment after {") << Lines{"void f() { // start"} << QByteArray("\nx") << Lines{"void f() { // start", "    x"};
            row("no { : the indent kept") << Lines{"    int a;"} << QByteArray("\nb") << Lines{"    int a;", "    b"};
            row("{ in a string") << Lines{"s = \"{\";"} << QByteArray("\nb") << Lines{"s = \"{\";", "b"};
            row("} after text stays") << Lines{"    if (a) {", "        x"} << QByteArray(" }")
                                      << Lines{"    if (a) {", "        x }"};
            row("} in a comment") << Lines{"{", "    //"} << QByteArray("}") << Lines{"{", "    //}"};
            row("a } that matches nothing stays") << Lines{"int a;", "    "} << QByteArray("}") << Lines{"int a;", "    }"};
            row("a { inside a string is no opener")
                << Lines{"if (a) {", "    s = \"{\";", "    "} << QByteArray("}") << Lines{"if (a) {", "    s = \"{\";", "}"};
        }
    }
    // What each key types; only Enter and "}" change the indent.
    void braceIndent()
    {
        QFETCH(QString, profile);
        QFETCH(Lines, start);
        QFETCH(QByteArray, keys);
        Harness h(profile);
        QVERIFY(h.showWithLines(start));
        Editor &e = h.editor();
        e.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        typeKeys(e, keys);
        QTEST(e.lines(), "expected");
    }

    // Enter between "{" and "}", and pasted text: as they come.
    void enterBetweenBracesAndPaste()
    {
        Harness h;
        QVERIFY(h.showWithLines({"  if (a) {}"}));
        Editor &e = h.editor();
        e.setCursorPosition(0, 10);
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(e.lines(), (Lines{"  if (a) {", "  }"}));
        e.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QTest::keyClick(&e, Qt::Key_Return);
        QApplication::clipboard()->setText("while (b) {\nc();\n}");
        h.trigger("MenuItem3");
        QCOMPARE(e.lines(), (Lines{"  if (a) {", "  }", "  while (b) {", "c();", "}"}));
    }

    // The brace that matches the one at the caret has a background, also
    // after the font changes.
    void matchingBraceHasABackground()
    {
        Harness h;
        Editor &e = h.editor();
        const auto background = [&e](int style) {
            return e.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, static_cast<unsigned long>(style));
        };
        const long paper = background(QsciScintillaBase::STYLE_DEFAULT);
        QVERIFY(background(QsciScintillaBase::STYLE_BRACELIGHT) != paper);
        QVERIFY(background(QsciScintillaBase::STYLE_BRACEBAD) != paper);
        h.trigger("MenuItemFontUp");
        h.trigger("KeyFontNormal");
        QVERIFY(background(QsciScintillaBase::STYLE_BRACELIGHT) != paper);
    }
};

QTEST_MAIN(TypingAidsTest)
#include "test_typing_aids.moc"
