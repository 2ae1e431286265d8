// The keyword window: loading on every showing, search, add, remove, sorted
// mode, save, and handing the file to the completion on "Выход".
#include "app/kelda_app.h"
#include "completion/keyword_window.h"
#include "editor/editor.h"
#include "base/system_error.h"

#include "base/rules/list_entries.h"

#include "doubles.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

using namespace kelda;
using namespace kelda::test;

using Lines = QList<QByteArray>;

namespace {

KeywordWindow &keywords(Harness &h)
{
    return *h.window().windows().keywords;
}

void click(KeywordWindow &w, const char *button)
{
    auto *b = w.findChild<QPushButton *>(button);
    QVERIFY2(b, button);
    b->click();
}

// Opens the window from the menu, runs `act` while it is up, then closes it
// with the close box unless `act` closed it.
void withWindow(Harness &h, const std::function<void(KeywordWindow &)> &act)
{
    KeywordWindow *w = &keywords(h);
    bool ran = false;
    whenModalShown([&ran, w, act](QWidget *modal) {
        ran = true;
        QCOMPARE(modal, static_cast<QWidget *>(w));
        act(*w);
        if (w->isVisible())
            w->close();
    });
    h.trigger("MenuItem41");
    QVERIFY(ran);
}

int selectedRow(KeywordWindow &w)
{
    const auto selected = w.list()->selectedItems();
    return selected.isEmpty() ? -1 : w.list()->row(selected.constFirst());
}

void writeKeywords(const QString &dir, const QByteArray &bytes)
{
    writeBytes(dir + "key_java.ini", bytes);
}

} // namespace

class KeywordWindowTest : public QObject {
    Q_OBJECT

private slots:
    void controls()
    {
        Harness h;
        KeywordWindow &w = keywords(h);
        QCOMPARE(w.windowTitle(), QString("Список ключевых слов"));
        QCOMPARE(w.size(), QSize(681, 564));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        w.show();
        QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(w.windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)));
        QVERIFY(w.findChild<QSplitter *>("Splitter1"));
        QVERIFY(w.findChild<QListWidget *>("ListBox1"));
        QVERIFY(w.findChild<QLineEdit *>("Edit1"));
        // From top to bottom on the right-hand side.
        const QStringList order{"Button3", "Button6", "Button4", "Button1", "Button2", "Button5"};
        const QStringList captions{"Добавить", "Поиск", "Удалить", "Сортировка", "Сохранить", "Выход"};
        int lastY = w.findChild<QLineEdit *>("Edit1")->y();
        for (int i = 0; i < order.size(); ++i) {
            auto *b = w.findChild<QPushButton *>(order[i]);
            QVERIFY2(b, qPrintable(order[i]));
            QCOMPARE(b->text(), captions[i]);
            QVERIFY(b->y() > lastY);
            lastY = b->y();
            QVERIFY(b->mapTo(&w, QPoint()).x() > w.list()->mapTo(&w, QPoint()).x() + w.list()->width() - 1);
        }
        w.hide();
    }

    // Every showing reloads the file and clears the selection; the sorted
    // mode and the entry field's text stay from one showing to the next.
    void everyShowingReloadsTheFile()
    {
        Harness h("linux", {}, [](const QString &dir) { writeKeywords(dir, "b\r\nA\nc\r"); });
        withWindow(h, [](KeywordWindow &w) {
            QCOMPARE(w.entries(), (QStringList{"b", "A", "c"}));
            QCOMPARE(selectedRow(w), -1);
            w.entryField()->setText("X");
            click(w, "Button3");
            QCOMPARE(w.entries(), (QStringList{"b", "A", "c", "X"}));
            w.list()->setCurrentRow(1);
        });
        withWindow(h, [](KeywordWindow &w) {
            QCOMPARE(w.entries(), (QStringList{"b", "A", "c"})); // the unsaved entry is gone
            QCOMPARE(selectedRow(w), -1);
            QCOMPARE(w.entryField()->text(), QString("X"));
            click(w, "Button1");
            QCOMPARE(w.entries(), (QStringList{"A", "b", "c"}));
            click(w, "Button1"); // a second click changes nothing
            QCOMPARE(w.entries(), (QStringList{"A", "b", "c"}));
        });
        writeKeywords(h.programDir(), "zeta\nAlpha\nbeta\n");
        withWindow(h, [](KeywordWindow &w) {
            QVERIFY(w.sorted());
            QCOMPARE(w.entries(), (QStringList{"Alpha", "beta", "zeta"}));
        });
        QVERIFY(h.dialogs.errors.isEmpty());
    }

    // Coming back from another application reloads the list as well.
    void returningFromAnotherApplicationReloads()
    {
        Harness h("linux", {}, [](const QString &dir) { writeKeywords(dir, "a\n"); });
        withWindow(h, [](KeywordWindow &w) {
            w.entryField()->setText("new");
            click(w, "Button3");
            QCOMPARE(w.entries().size(), 2);
            emit qApp->applicationStateChanged(Qt::ApplicationInactive);
            QCOMPARE(w.entries().size(), 2);
            emit qApp->applicationStateChanged(Qt::ApplicationActive);
            QCOMPARE(w.entries(), QStringList{"a"});
        });
        // While hidden, activations of the application do nothing.
        KeywordWindow &w = keywords(h);
        w.list()->addItem("kept");
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(w.entries().size(), 2);
    }

    void searchMatchesWholeEntriesIgnoringCase()
    {
        Harness h("linux", {}, [](const QString &dir) { writeKeywords(dir, "int\n\nSystem\nString\nsystem\n"); });
        withWindow(h, [](KeywordWindow &w) {
            QLineEdit *field = w.entryField();
            click(w, "Button6");
            QCOMPARE(selectedRow(w), 1); // the empty field finds the empty entry
            QTest::keyClicks(field, "syst");
            QCOMPARE(selectedRow(w), -1); // only whole entries match
            QTest::keyClicks(field, "em");
            QCOMPARE(selectedRow(w), 2); // the first equal entry, case ignored
            QCOMPARE(w.entries().size(), 5); // nothing filtered out
            field->setText("STRING");
            QCOMPARE(selectedRow(w), 3);
            w.list()->clearSelection();
            click(w, "Button6");
            QCOMPARE(selectedRow(w), 3);
            field->setText("none");
            QCOMPARE(selectedRow(w), -1);
        });
        Harness noEmpty("linux", {}, [](const QString &dir) { writeKeywords(dir, "a\n"); });
        withWindow(noEmpty, [](KeywordWindow &w) {
            w.list()->setCurrentRow(0);
            w.entryField()->setText("");
            click(w, "Button6");
            QCOMPARE(selectedRow(w), -1);
        });
    }

    void addAndRemove()
    {
        Harness h("linux", {}, [](const QString &dir) { writeKeywords(dir, "a\nb\n"); });
        withWindow(h, [](KeywordWindow &w) {
            w.entryField()->setText("a");
            w.list()->setCurrentRow(1);
            click(w, "Button3"); // duplicates are added; the selection stays on "b"
            QCOMPARE(w.entries(), (QStringList{"a", "b", "a"}));
            QCOMPARE(selectedRow(w), 1);
            QCOMPARE(w.entryField()->text(), QString("a"));
            w.entryField()->clear();
            click(w, "Button3"); // an empty field adds an empty entry
            QCOMPARE(w.entries(), (QStringList{"a", "b", "a", ""}));
            w.list()->setCurrentRow(1);
            click(w, "Button4");
            QCOMPARE(w.entries(), (QStringList{"a", "a", ""}));
        });
    }

    void removeNeedsASelection()
    {
        Harness h("linux", {}, [](const QString &dir) { writeKeywords(dir, "a\nb\nc\n"); });
        withWindow(h, [](KeywordWindow &w) {
            click(w, "Button4");
            QCOMPARE(w.entries().size(), 3);
            w.list()->setCurrentRow(1);
            click(w, "Button4");
            QCOMPARE(w.entries(), (QStringList{"a", "c"}));
            click(w, "Button4"); // the selection went with the entry
            QCOMPARE(w.entries(), (QStringList{"a", "c"}));
        });
    }

    void sortedModePlacesNewEntries()
    {
        Harness h("linux", {}, [](const QString &dir) { writeKeywords(dir, "while\nBoolean\nabstract\n"); });
        withWindow(h, [](KeywordWindow &w) {
            click(w, "Button1");
            QCOMPARE(w.entries(), (QStringList{"abstract", "Boolean", "while"}));
            for (const char *entry : {"Zoo", "byte", "_x", ""}) {
                w.entryField()->setText(entry);
                click(w, "Button3");
            }
            QCOMPARE(w.entries(), (QStringList{"", "_x", "abstract", "Boolean", "byte", "while", "Zoo"}));
        });
    }

    // The file gets the list as it stands, in the profile's line breaks.
    void saveWritesTheList_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("linux") << "linux" << QByteArray("while\nBoolean\n\nабв\nfor\n");
        QTest::newRow("win") << "win" << QByteArray("while\r\nBoolean\r\n\r\nабв\r\nfor\r\n");
    }
    void saveWritesTheList()
    {
        QFETCH(QString, os);
        QFETCH(QByteArray, bytes);
        Harness h(os);
        h.ws().programDir = h.programDir(); // a real folder for the win profile on this host
        writeKeywords(h.programDir(), "while\nBoolean\n\nабв\n");
        withWindow(h, [](KeywordWindow &w) {
            w.entryField()->setText("for");
            click(w, "Button3");
            click(w, "Button2");
        });
        QCOMPARE(readBytes(h.programDir() + "key_java.ini"), bytes);
        withWindow(h, [](KeywordWindow &w) {
            click(w, "Button1");
            click(w, "Button2");
        });
        const QByteArray eol = os == "win" ? "\r\n" : "\n";
        QCOMPARE(readBytes(h.programDir() + "key_java.ini"),
                 QByteArray("") + eol + "Boolean" + eol + "for" + eol + "while" + eol + "абв" + eol);
        QVERIFY(h.dialogs.errors.isEmpty());
    }

    // "Выход" hands the saved file to the completion; the close box does not.
    void exitReloadsTheCompletion()
    {
        Harness h("linux", {}, [](const QString &dir) { writeKeywords(dir, "class\n"); });
        QCOMPARE(h.editor().completionItems(), Lines{"class"});
        withWindow(h, [](KeywordWindow &w) {
            w.entryField()->setText("public");
            click(w, "Button3");
            click(w, "Button2");
        });
        QCOMPARE(h.editor().completionItems(), Lines{"class"});
        withWindow(h, [](KeywordWindow &w) {
            w.entryField()->setText("unsaved");
            click(w, "Button3");
            click(w, "Button5");
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(h.editor().completionItems(), (Lines{"class", "public"}));
        QVERIFY(h.dialogs.errors.isEmpty());
    }

    // A keyword file past its bounds: the start, the window and "Выход" take
    // what lies within them and say once, each time, that the rest was left out.
    void hugeFileIsReadWithinBounds()
    {
        QByteArray file = "class\n" + QByteArray(kListLineLimit + 1, 'x') + "\nint\n";
        const QByteArray filler("keyword.entry\n");
        while (file.size() <= kListFileLimit)
            file += filler;
        file += "beyond.the.bound\n";
        Harness h("linux", {}, [&file](const QString &dir) { writeKeywords(dir, file); });

        const Lines items = h.editor().completionItems();
        QCOMPARE(items.mid(0, 3), (Lines{"class", "int", "keyword.entry"}));
        QVERIFY(!items.contains("beyond.the.bound"));
        QVERIFY(items.size() < kListFileLimit / filler.size() + 3);
        const QString notice = cutListNotice(h.programDir() + "key_java.ini");
        QCOMPARE(h.ws().outputText().count(notice), 1);

        h.ws().showInOutput(QString());
        withWindow(h, [&](KeywordWindow &w) {
            QCOMPARE(w.entries().size(), items.size());
            QCOMPARE(h.ws().outputText(), notice);
            click(w, "Button5");
        });
        QCOMPARE(h.ws().outputText().count(notice), 2);
        QCOMPARE(h.editor().completionItems(), items);
        QVERIFY(h.dialogs.errors.isEmpty());
    }

    // Saving never shortens the file behind the user's back: an entry too
    // long to be shown is written back, and a file that was not read to its
    // end is not saved at all (the pupil is told why).
    void saveLosesNothingThatWasNotShown()
    {
        const QByteArray tooLong(kListLineLimit + 1, 'x');
        Harness h("linux", {}, [&](const QString &dir) { writeKeywords(dir, "class\n" + tooLong + "\nint\n"); });
        withWindow(h, [](KeywordWindow &w) {
            w.entryField()->setText("for");
            click(w, "Button3");
            click(w, "Button2");
        });
        QCOMPARE(readBytes(h.programDir() + "key_java.ini"), "class\nint\nfor\n" + tooLong + "\n");
        QVERIFY(h.dialogs.errors.isEmpty());

        QByteArray huge;
        while (huge.size() <= kListFileLimit)
            huge += "keyword.entry\n";
        writeKeywords(h.programDir(), huge);
        withWindow(h, [](KeywordWindow &w) { click(w, "Button2"); });
        QCOMPARE(readBytes(h.programDir() + "key_java.ini"), huge);
        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY2(h.dialogs.errors[0].contains("не сохранён"), qPrintable(h.dialogs.errors[0]));
    }

    void missingFile()
    {
        Harness h("linux", {}, [](const QString &dir) { writeKeywords(dir, "a\nb\n"); });
        QCOMPARE(h.editor().completionItems(), (Lines{"a", "b"}));
        withWindow(h, [](KeywordWindow &) {});
        QFile::remove(h.programDir() + "key_java.ini");
        withWindow(h, [&h](KeywordWindow &w) {
            // One showing, one box, naming the file and the reason.
            QCOMPARE(h.dialogs.errors.size(), 1);
            QVERIFY(h.dialogs.errors[0].contains(h.programDir() + "key_java.ini"));
            QVERIFY(h.dialogs.errors[0].contains(systemErrorText(SystemFailure::NotFound)));
            QCOMPARE(w.entries(), (QStringList{"a", "b"})); // the list keeps its entries
            click(w, "Button5");
            QCOMPARE(h.dialogs.errors.size(), 2);
            QVERIFY(w.isVisible()); // the window stays open
        });
        QCOMPARE(h.editor().completionItems(), (Lines{"a", "b"}));

        Harness none;
        withWindow(none, [](KeywordWindow &w) { QVERIFY(w.entries().isEmpty()); });
        QCOMPARE(none.dialogs.errors.size(), 1);
    }

    void unwritableFile()
    {
        Harness h("linux", {}, [](const QString &dir) { writeKeywords(dir, "a\n"); });
        withWindow(h, [&h](KeywordWindow &w) {
            // The file's place is taken by a folder.
            QFile::remove(h.programDir() + "key_java.ini");
            QVERIFY(QDir(h.programDir()).mkdir("key_java.ini"));
            w.entryField()->setText("b");
            click(w, "Button3");
            click(w, "Button2");
            QCOMPARE(h.dialogs.errors.size(), 1);
            QVERIFY(h.dialogs.errors[0].contains(h.programDir() + "key_java.ini"));
            QCOMPARE(w.entries(), (QStringList{"a", "b"}));
        });
    }
};

QTEST_MAIN(KeywordWindowTest)
#include "test_keyword_window.moc"
