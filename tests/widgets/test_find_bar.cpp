// The bars below the editor and the status line, on their keys and menu
// entries: find (and its wrap), replace one and all, go to a line, and the
// caret's place under the output pane.
#include "edit_commands/find_bar.h"
#include "edit_commands/line_bar.h"
#include "editor/editor.h"

#include "doubles.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using namespace kelda;
using namespace kelda::test;
using Lines = QList<QByteArray>;

namespace {

QLineEdit *field(Harness &h, const char *name)
{
    return h.window().findChild<QLineEdit *>(name);
}

QByteArray selected(Editor &e)
{
    const long start = e.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = e.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    return e.rawText().mid(start, end - start);
}

QPair<int, int> caret(const Editor &e)
{
    int line = -1, index = -1;
    e.getCursorPosition(&line, &index);
    return {line + 1, index};
}

} // namespace

class FindBarTest : public QObject {
    Q_OBJECT

private slots:
    // F3 opens the bar with the field focused; Enter and F3 go from match to
    // match and wrap with a word; Esc gives the keys back to the editor.
    void findGoesOnAndWraps()
    {
        Harness h;
        QVERIFY(h.showWithLines({"int a = 1;", "String s;", "int b = a;"}));
        FindBar *bar = h.window().findBar();
        QVERIFY(!bar->isVisible());
        QTest::keyClick(&h.editor(), Qt::Key_F3);
        QVERIFY(bar->isVisible());
        QLineEdit *find = field(h, "FindText");
        QCOMPARE(QApplication::focusWidget(), find);
        QVERIFY(!h.window().findChild<QWidget *>("ReplaceRow")->isVisible());

        QTest::keyClicks(find, "INT");
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(caret(h.editor()), qMakePair(1, 3));
        QCOMPARE(selected(h.editor()), QByteArray("int"));
        QCOMPARE(bar->status(), QString());
        QTest::keyClick(find, Qt::Key_F3);
        QCOMPARE(caret(h.editor()), qMakePair(3, 3));
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(caret(h.editor()), qMakePair(1, 3));
        QCOMPARE(bar->status(), QString("Найдено с начала текста"));

        QTest::keyClick(find, Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QCOMPARE(QApplication::focusWidget(), &h.editor());
        // F3 from the editor, the bar closed: the selected word comes in, and
        // the next F3 finds it.
        h.editor().SendScintilla(QsciScintillaBase::SCI_SETSEL, 11UL, 17L); // "String"
        h.trigger("MenuItemFind");
        QCOMPARE(find->text(), QString("String"));
        QCOMPARE(find->selectedText(), QString("String"));
        QTest::keyClick(find, Qt::Key_F3);
        QCOMPARE(caret(h.editor()), qMakePair(2, 6));
        QCOMPARE(bar->status(), QString("Найдено с начала текста")); // the only one
        QVERIFY(h.editor().lines() == (Lines{"int a = 1;", "String s;", "int b = a;"}));
    }

    // No match: the bar says so, the field turns red, the text and the
    // selection stay; letter case counts when asked; Cyrillic letters match
    // their other case.
    void noMatchAndLetterCase()
    {
        Harness h;
        QVERIFY(h.showWithLines({"// Привет, мир", "System.out.println(\"ПРИВЕТ\");"}));
        h.trigger("MenuItemFind");
        FindBar *bar = h.window().findBar();
        QLineEdit *find = field(h, "FindText");
        QTest::keyClicks(find, "float");
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(bar->status(), QString("Не найдено"));
        QVERIFY(find->property("failed").toBool());
        QCOMPARE(caret(h.editor()), qMakePair(1, 0));
        QTest::keyClick(find, Qt::Key_Backspace); // typing clears the word
        QCOMPARE(bar->status(), QString());
        QVERIFY(!find->property("failed").toBool());

        find->setText("привет");
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(selected(h.editor()), QByteArray("Привет"));
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(selected(h.editor()), QByteArray("ПРИВЕТ"));
        h.window().findChild<QCheckBox *>("FindMatchCase")->setChecked(true);
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(bar->status(), QString("Не найдено"));
        QCOMPARE(selected(h.editor()), QByteArray("ПРИВЕТ"));
        QCOMPARE(h.editor().lines(), (Lines{"// Привет, мир", "System.out.println(\"ПРИВЕТ\");"}));
    }

    // Ctrl+R: the replace row; "Заменить" replaces the match selected and
    // goes to the next; "Заменить все" replaces every match as one undo step
    // and says how many.
    void replaceOneThenAll()
    {
        Harness h;
        QVERIFY(h.showWithLines({"int x = 1;", "x = x + 1;", "print(x);"}));
        h.editor().SendScintilla(QsciScintillaBase::SCI_SETSEL, 4UL, 5L); // the first "x"
        QTest::keyClick(&h.editor(), Qt::Key_R, Qt::ControlModifier);
        FindBar *bar = h.window().findBar();
        QVERIFY(bar->isVisible());
        QVERIFY(h.window().findChild<QWidget *>("ReplaceRow")->isVisible());
        QCOMPARE(field(h, "FindText")->text(), QString("x"));
        QLineEdit *by = field(h, "ReplaceText");
        QCOMPARE(QApplication::focusWidget(), by);
        by->setText("счёт");

        auto *one = h.window().findChild<QPushButton *>("ReplaceOne");
        QCOMPARE(one->text(), QString("Заменить"));
        QTest::mouseClick(one, Qt::LeftButton);
        QCOMPARE(h.editor().lines(), (Lines{"int счёт = 1;", "x = x + 1;", "print(x);"}));
        QCOMPARE(caret(h.editor()), qMakePair(2, 1)); // the next match, selected
        QCOMPARE(selected(h.editor()), QByteArray("x"));
        QTest::keyClick(by, Qt::Key_Return); // Enter in the field: the same
        QCOMPARE(h.editor().lines(), (Lines{"int счёт = 1;", "счёт = x + 1;", "print(x);"}));

        auto *all = h.window().findChild<QPushButton *>("ReplaceAll");
        QCOMPARE(all->text(), QString("Заменить все"));
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(h.editor().lines(), (Lines{"int счёт = 1;", "счёт = счёт + 1;", "print(счёт);"}));
        QCOMPARE(bar->status(), QString("Заменено: 2"));
        h.trigger("MenuItem51"); // one undo takes all of them back
        QCOMPARE(h.editor().lines(), (Lines{"int счёт = 1;", "счёт = x + 1;", "print(x);"}));

        QTest::mouseClick(one, Qt::LeftButton);
        QTest::mouseClick(one, Qt::LeftButton);
        QTest::mouseClick(one, Qt::LeftButton);
        QCOMPARE(bar->status(), QString("Больше не найдено"));
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(bar->status(), QString("Не найдено"));
        QCOMPARE(h.editor().lines(), (Lines{"int счёт = 1;", "счёт = счёт + 1;", "print(счёт);"}));
    }

    void goToLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column"); // as the status line counts, from 1
        QTest::newRow("a line") << "42" << 42 << 1;
        QTest::newRow("line and column") << "42:8" << 42 << 8;
        QTest::newRow("past the last line") << "500" << 50 << 1;
        QTest::newRow("line 0") << "0" << 1 << 1;
        QTest::newRow("past the line's end") << "7:99" << 7 << 14;
        QTest::newRow("as javac names it") << "12:" << 12 << 1;
        QTest::newRow("a tab counts to its stop") << "3:9" << 3 << 9;
    }
    // Ctrl+G: the field holds the caret's line; Enter puts the caret there,
    // shows it in the status line, and gives the keys back to the editor.
    void goToLine()
    {
        QFETCH(QString, typed);
        QFETCH(int, line);
        QFETCH(int, column);
        Harness h;
        Lines lines;
        for (int i = 1; i <= 50; ++i)
            lines << "line number " + QByteArray::number(i);
        lines[2] = "\tx = 1; // tab";
        QVERIFY(h.showWithLines(lines));
        QTest::keyClick(&h.editor(), Qt::Key_G, Qt::ControlModifier);
        QLineEdit *place = field(h, "LineText");
        QVERIFY(h.window().lineBar()->isVisible());
        QCOMPARE(place->text(), QString("1"));
        QCOMPARE(QApplication::focusWidget(), place);
        QTest::keyClicks(place, typed); // replaces the selected "1"
        QTest::keyClick(place, Qt::Key_Return);
        QVERIFY(!h.window().lineBar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), &h.editor());
        QCOMPARE(h.editor().caretLine(), line);
        QTRY_COMPARE(h.window().statusText(), QString("Строка %1, столбец %2").arg(line).arg(column));
        const long first = h.editor().SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        const long shown = h.editor().SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
        QVERIFY(line - 1 >= first && line - 1 < first + shown);
    }

    // What is not a place: the bar says so and stays; the caret stays.
    void goToLineRefusesWhatIsNoNumber()
    {
        Harness h;
        QVERIFY(h.showWithLines({"a", "b", "c"}));
        h.editor().setCursorPosition(1, 1);
        h.trigger("MenuItemGoToLine");
        QLineEdit *place = field(h, "LineText");
        QCOMPARE(place->text(), QString("2"));
        for (const char *bad : {"строка", "-3", "", "2:x"}) {
            place->setText(QString::fromUtf8(bad));
            QTest::keyClick(place, Qt::Key_Return);
            QVERIFY2(h.window().lineBar()->isVisible(), bad);
            QCOMPARE(h.window().lineBar()->status(), QString("Нужен номер строки, например 42 или 42:8"));
            QVERIFY(place->property("failed").toBool());
            QCOMPARE(caret(h.editor()), qMakePair(2, 1));
        }
        QTest::keyClick(place, Qt::Key_Escape);
        QVERIFY(!h.window().lineBar()->isVisible());
        QCOMPARE(caret(h.editor()), qMakePair(2, 1));
    }

    // Under the editor and the output pane: the caret's line and column as
    // it moves, and the selection's length in characters.
    void statusLineFollowsTheCaret()
    {
        Harness h;
        QVERIFY(h.showWithLines({"class A {", "    String s = \"Привет\";", "}"}));
        auto *statusLine = h.window().findChild<QStatusBar *>("StatusLine");
        QVERIFY(statusLine && statusLine->isVisible());
        QVERIFY(statusLine->mapTo(&h.window(), QPoint(0, 0)).y()
                >= h.window().outputArea()->mapTo(&h.window(), QPoint(0, h.window().outputArea()->height())).y());
        const auto status = [&h] {
            QApplication::processEvents();
            return h.window().statusText();
        };
        QCOMPARE(status(), QString("Строка 1, столбец 1"));
        QTest::keyClick(&h.editor(), Qt::Key_Down);
        QTest::keyClick(&h.editor(), Qt::Key_End);
        QCOMPARE(status(), QString("Строка 2, столбец 25"));
        QTest::keyClicks(&h.editor(), "ab");
        QCOMPARE(status(), QString("Строка 2, столбец 27"));
        // The quote and six Cyrillic letters: seven characters, 13 bytes.
        h.editor().SendScintilla(QsciScintillaBase::SCI_SETSEL, 25UL, 38L);
        QCOMPARE(status(), QString("Строка 2, столбец 23, выделено символов: 7"));
        // Past the line's end, where the caret may stand.
        h.editor().setCursorPosition(2, 1);
        QTest::keyClick(&h.editor(), Qt::Key_Right);
        QTest::keyClick(&h.editor(), Qt::Key_Right);
        QCOMPARE(status(), QString("Строка 3, столбец 4"));
        // An edit before the caret on its line, the caret moving with its text.
        h.editor().setCursorPosition(0, 9);
        h.editor().SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<uintptr_t>(0), "public ");
        QCOMPARE(status(), QString("Строка 1, столбец 17"));
        // ... and one that leaves the caret at its byte: a tab replaced by a blank.
        h.editor().setLines({"\tx = 1;"});
        h.editor().setCursorPosition(0, 2);
        QCOMPARE(status(), QString("Строка 1, столбец 6"));
        h.trigger("MenuItemReplace");
        field(h, "FindText")->setText("\t");
        field(h, "ReplaceText")->setText(" ");
        QTest::mouseClick(h.window().findChild<QPushButton *>("ReplaceAll"), Qt::LeftButton);
        QCOMPARE(h.editor().lines(), Lines{" x = 1;"});
        QCOMPARE(caret(h.editor()), qMakePair(1, 2));
        QCOMPARE(status(), QString("Строка 1, столбец 3"));
    }
};

QTEST_MAIN(FindBarTest)
#include "test_find_bar.moc"
