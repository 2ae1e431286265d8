// The completion pop-up as the user meets it: Ctrl+Space in the editor, the
// highlight following the typed word, accepting an entry.
#include "app/kelda_app.h"
#include "completion/completion.h"
#include "editor/editor.h"

#include "doubles.h"

#include <QApplication>
#include <QListView>
#include <QSizeGrip>
#include <QTest>

using namespace kelda;
using namespace kelda::test;

using Lines = QList<QByteArray>;

namespace {

struct Session {
    explicit Session(const QByteArray &keywords)
        : h("linux", {}, [&keywords](const QString &dir) {
              if (!keywords.isNull())
                  writeBytes(dir + "key_java.ini", keywords);
          })
    {
        h.app->show();
        QVERIFY(QTest::qWaitForWindowActive(&h.window()));
        h.editor().setFocus();
        popup = h.editor().findChild<CompletionPopup *>("SynCompletion1");
        QVERIFY(popup);
    }

    // Keys go to the window on top, as a keyboard's do: the pop-up while it
    // is open, else the main window, which hands them to the editor.
    QWindow *keyboardWindow() const
    {
        return popup->isVisible() ? popup->windowHandle() : h.app->mainWindow().windowHandle();
    }
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(keyboardWindow(), c.toLatin1());
    }
    void key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(keyboardWindow(), key, mods);
    }
    void complete() { key(Qt::Key_Space, Qt::ControlModifier); }
    QByteArray caretLine()
    {
        int line = 0, index = 0;
        h.editor().getCursorPosition(&line, &index);
        QByteArray text = h.editor().line(line);
        return text.insert(index, '|');
    }

    Harness h;
    CompletionPopup *popup = nullptr;
};

} // namespace

class CompletionTest : public QObject {
    Q_OBJECT

private slots:
    void ctrlSpaceOpensTheListAndEnterAccepts()
    {
        Session s("abstract\nSystem.out.println\nSystem\nString\n");
        s.type("    System.out.pr");
        s.complete();
        QVERIFY(s.popup->isVisible());
        QVERIFY(s.popup->findChild<QSizeGrip *>());
        QListView *view = s.popup->view();
        QCOMPARE(view->model()->rowCount(), 4); // the whole list, in file order
        QCOMPARE(view->model()->index(0, 0).data().toString(), QString("abstract"));
        const int rowHeight = view->sizeHintForRow(0);
        QVERIFY(view->viewport()->height() >= 4 * rowHeight); // all of it, unscrolled
        QCOMPARE(view->palette().color(QPalette::Inactive, QPalette::Highlight),
                 QApplication::palette().color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(s.popup->highlightedRow(), 1);
        // Below the caret line.
        const QPoint caret = s.h.editor().viewport()->mapToGlobal(QPoint(0, 0));
        QVERIFY(s.popup->y() > caret.y());

        s.type("i"); // typing goes on into the editor
        QCOMPARE(s.caretLine(), QByteArray("    System.out.pri|"));
        QCOMPARE(s.popup->highlightedRow(), 1);
        s.key(Qt::Key_Return);
        QVERIFY(!s.popup->isVisible());
        QCOMPARE(s.caretLine(), QByteArray("    System.out.println|")); // not System.out.System.out.println
        s.h.editor().undo(); // one undo step
        QCOMPARE(s.caretLine(), QByteArray("    System.out.pri|"));
    }

    void highlightFollowsTheTypedWord()
    {
        Session s("abstract\nSystem.out.println\nSystem\nString\n");
        s.type("x = S");
        s.complete();
        QCOMPARE(s.popup->highlightedRow(), 1);
        s.type("t");
        QCOMPARE(s.popup->highlightedRow(), 3);
        s.type("x"); // no entry begins with "Stx": the highlight stays
        QCOMPARE(s.popup->highlightedRow(), 3);
        s.key(Qt::Key_Up);
        QCOMPARE(s.popup->highlightedRow(), 2);
        s.type("(");  // a bracket starts the word anew; every entry begins with ""
        QCOMPARE(s.popup->highlightedRow(), 0);
        s.type("a");
        QCOMPARE(s.popup->highlightedRow(), 0);
        s.key(Qt::Key_Escape);
        QVERIFY(!s.popup->isVisible());
        QCOMPARE(s.caretLine(), QByteArray("x = Stx(a|"));
    }

    void shiftReplacesTheWordAfterTheCaretToo()
    {
        Session s("Integer\nString\n");
        s.type("Str.length");
        for (int i = 0; i < 9; ++i)
            s.key(Qt::Key_Left);
        QCOMPARE(s.caretLine(), QByteArray("S|tr.length"));
        s.complete();
        s.key(Qt::Key_Down); // Integer -> String
        QCOMPARE(s.popup->highlightedRow(), 1);
        s.key(Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(s.caretLine(), QByteArray("String|.length"));
        s.h.editor().setText("");
        s.type("S");
        s.key(Qt::Key_Left);
        QCOMPARE(s.caretLine(), QByteArray("|S"));
        s.complete();
        s.key(Qt::Key_Tab); // without Shift the rest stays
        QCOMPARE(s.caretLine(), QByteArray("Integer|S"));
    }

    void caretLeavingTheWordClosesTheList()
    {
        Session s("alpha\nbeta\n");
        s.type("int be");
        s.complete();
        QVERIFY(s.popup->isVisible());
        s.key(Qt::Key_Left);
        s.key(Qt::Key_Left);
        QVERIFY(s.popup->isVisible()); // at the start of the word
        s.key(Qt::Key_Left);
        QVERIFY(!s.popup->isVisible());
        QCOMPARE(s.caretLine(), QByteArray("int| be"));
    }

    void singleEntryGoesInAtOnce()
    {
        Session s("println\n");
        s.type("x.pr");
        s.complete();
        QVERIFY(!s.popup->isVisible());
        QCOMPARE(s.caretLine(), QByteArray("x.println|"));
        s.type(" a = ");
        s.complete(); // whatever was typed
        QCOMPARE(s.caretLine(), QByteArray("x.println a = println|"));
    }

    void emptyListShowsNothing()
    {
        Session s(QByteArray{}); // no keyword file
        QVERIFY(s.h.editor().completionItems().isEmpty());
        s.type("Sys");
        s.complete();
        QVERIFY(!s.popup->isVisible());
        QCOMPARE(s.caretLine(), QByteArray("Sys|"));
    }

    // A new list reaches the pop-up the next time it opens.
    void newEntriesAreUsed()
    {
        Session s("a\nb\n");
        s.h.editor().setCompletionItems({"x1", "y2", "x3"});
        s.type("x");
        s.complete();
        QCOMPARE(s.popup->view()->model()->rowCount(), 3);
        s.type("3");
        QCOMPARE(s.popup->highlightedRow(), 2);
        const QModelIndex first = s.popup->view()->model()->index(0, 0);
        // A double click as a mouse delivers it: press, release, then the double click.
        const QPoint at = s.popup->view()->visualRect(first).center();
        QTest::mouseClick(s.popup->view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(s.popup->isVisible()); // a click only highlights
        QCOMPARE(s.popup->highlightedRow(), 0);
        QTest::mouseDClick(s.popup->view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(!s.popup->isVisible());
        QCOMPARE(s.caretLine(), QByteArray("x1|"));
    }
};

QTEST_MAIN(CompletionTest)
#include "test_completion.moc"
