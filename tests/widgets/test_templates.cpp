// The "Создать" templates and the project template window Form7.
#include "templates/rules/project_templates.h"
#include "templates/rules/template_texts.h"
#include "templates/template_browser.h"
#include "editor/editor.h"
#include "editor/gutter_numbers.h"
#include "editor/java_lexer.h"

#include "doubles.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace kelda;
using namespace kelda::test;
using Lines = QList<QByteArray>;

namespace {

// The browser is a child of the harness's main window, so the reference must not outlive h. It is
// the same object before, during and after each opening.
TemplateBrowser &templateBrowser(Harness &h)
{
    return *h.window().windows().templateBrowser;
}

// Reads the titles from top to bottom, so a comparison with the result checks their order as well
// as which ones are listed.
QStringList rows(TemplateBrowser &f)
{
    QStringList result;
    auto *list = f.findChild<QListWidget *>("ListBox1");
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

Editor &preview(TemplateBrowser &f)
{
    return f.preview();
}

void setFilter(TemplateBrowser &f, const QString &text)
{
    f.findChild<QLineEdit *>("Edit1")->setText(text);
}

// Clicks the row showing this title, as a user would.
void clickTitle(TemplateBrowser &f, const QString &title)
{
    auto *list = f.findChild<QListWidget *>("ListBox1");
    const auto found = list->findItems(title, Qt::MatchExactly);
    // Exactly one match makes found[0] below valid. On failure the macro returns from this helper
    // only: the test is marked failed, but its caller runs on.
    QVERIFY2(found.size() == 1, qPrintable(title));
    // visualItemRect gives viewport coordinates, which is why the click goes to the viewport and
    // not to the list widget.
    const QRect rect = list->visualItemRect(found[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// Each test builds its own Harness, because the browser keeps its filter and preview while hidden
// and would otherwise carry them into the next test.
class TemplatesTest : public QObject {
    Q_OBJECT

private slots:
    void templateReplacesTheTextAsOneStep_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("console") << "MenuItem10" << templateTexts::consoleTemplateLines();
        QTest::newRow("window") << "MenuItem11" << templateTexts::windowTemplateLines();
        QTest::newRow("JavaFX") << "MenuItem45" << templateTexts::fxTemplateLines();
    }
    void templateReplacesTheTextAsOneStep()
    {
        QFETCH(QString, action);
        QFETCH(Lines, lines);
        Harness h;
        Workspace &ws = h.ws();
        const QString path = h.dir.filePath("Open.java");
        ws.currentFile = path;
        h.window().setWindowTitle("caption");
        h.editor().setLines({"old 1", "old 2"});
        // The undo history now begins at the two old lines, so the template is the only text
        // change that the undo at the end can take back.
        h.editor().SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);

        h.trigger(action);
        QCOMPARE(h.editor().lines(), lines);
        QCOMPARE(ws.currentFile, path);
        QCOMPARE(h.window().windowTitle(), QString("caption"));

        // A save writes the template into the file that was open.
        h.trigger("MenuItemSave");
        // Comparing raw bytes with the whole text covers line ends too, which a comparison by
        // lines would miss.
        QCOMPARE(readBytes(path), h.editor().wholeText());
        QVERIFY(h.dialogs.shownFileDialogs.isEmpty());

        // One undo must bring back both old lines. Had the template gone in as a clearing and an
        // insertion, a single undo would leave the text empty.
        h.trigger("MenuItem51");
        QCOMPARE(h.editor().lines(), (Lines{"old 1", "old 2"}));
    }

    void filterIsCaseSensitive_data()
    {
        QTest::addColumn<QString>("filter");
        // Indexes into str_item in the order the list shows them; the titles begin at index 1.
        QTest::addColumn<QList<int>>("titleSlots");
        QTest::newRow("JavaFX") << "JavaFX" << QList<int>{4, 5};
        QTest::newRow("javafx") << "javafx" << QList<int>{};
        // The lone parenthesis must be matched as plain text; as a regular expression it would be
        // an invalid pattern.
        QTest::newRow("(Swing") << "(Swing" << QList<int>{1, 2};
        QTest::newRow("Console") << "Console" << QList<int>{3};
        QTest::newRow("whole title") << str_item[2] << QList<int>{2};
        QTest::newRow("cleared") << "" << QList<int>{1, 2, 3, 4, 5};
    }
    void filterIsCaseSensitive()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, titleSlots);
        Harness h;
        TemplateBrowser &f = templateBrowser(h);
        // Makes each case a real change of text. QLineEdit reports no change when it is given the
        // text it already holds, so the "cleared" case would otherwise test nothing.
        setFilter(f, "Swing");
        setFilter(f, filter);
        QStringList expected;
        for (int slot : titleSlots)
            expected << str_item[slot];
        QCOMPARE(rows(f), expected);
    }

    void previewShowsTheClickedProgram()
    {
        Harness h;
        TemplateBrowser &f = templateBrowser(h);
        // The simulated clicks need a visible, laid-out list. show() returns at once, unlike the
        // modal opening from the menu, so the test can go on working with the window.
        f.show();
        Editor &p = preview(f);
        QVERIFY(p.isReadOnly());
        QVERIFY(p.javaLexer() && p.lexer() == p.javaLexer());
        QCOMPARE(p.marginType(gutter::lineNumberMargin), QsciScintilla::NumberMargin);
        QVERIFY(p.marginWidth(gutter::lineNumberMargin) > 0);
        QCOMPARE(p.javaLexer()->baseFont().family(), h.editor().editorFont().family());
        // A point is 1/72 inch, so 16 * 72 / 96 = 12.
        QCOMPARE(p.javaLexer()->baseFont().pointSizeF(), 12.0); // 16 pixels at 96 dpi
        QVERIFY(p.fontPointSize() != h.editor().fontPointSize());

        clickTitle(f, str_item[3]);
        QCOMPARE(p.lines(), projectTemplateBody(3));
        clickTitle(f, str_item[5]);
        QCOMPARE(p.lines(), projectTemplateBody(5));

        // Filtering is no click: the preview stays until the next one.
        setFilter(f, "Swing");
        QCOMPARE(p.lines(), projectTemplateBody(5));
        clickTitle(f, str_item[1]);
        QCOMPARE(p.lines(), projectTemplateBody(1));

        // With no row selected the preview is emptied and nothing filled in.
        setFilter(f, "none of them");
        // Called directly, since the filter has left no row to click.
        f.previewChosenTitle();
        QCOMPARE(p.lineCount(), 0);
        f.hide();
    }

    void useAppendsThePreviewAndCloses()
    {
        Harness h;
        Workspace &ws = h.ws();
        TemplateBrowser &f = templateBrowser(h);
        ws.currentFile = h.dir.filePath("Mine.java");
        h.window().setWindowTitle("caption");
        h.editor().setLines({"// mine"});
        const Lines body = projectTemplateBody(4);

        // Opened from the menu, maximised; a title clicked, then "Использовать".
        bool maximised = false;
        // Must be set up before the trigger, which returns only once the modal window has closed.
        whenModalShown([&](QWidget *modal) {
            maximised = modal->isMaximized();
            clickTitle(f, str_item[4]);
            f.findChild<QPushButton *>("Button1")->click();
        });
        h.trigger("MenuItem63");
        QVERIFY(maximised);
        QVERIFY(!f.isVisible());
        QCOMPARE(h.editor().lines(), Lines{"// mine"} + body);

        // Reopened: the filter, the list and the preview are as they were
        // left, so using again adds a second copy after the first.
        setFilter(f, "JavaFX");
        QStringList shown;
        whenModalShown([&](QWidget *) {
            shown = rows(f);
            f.findChild<QPushButton *>("Button1")->click();
        });
        h.trigger("MenuItem63");
        QCOMPARE(shown, (QStringList{str_item[4], str_item[5]}));
        QCOMPARE(h.editor().lines(), Lines{"// mine"} + body + body);

        // One undo step per use.
        h.trigger("MenuItem51");
        QCOMPARE(h.editor().lines(), Lines{"// mine"} + body);

        // Closing with the close box adds nothing.
        whenModalShown([&](QWidget *modal) { modal->close(); });
        // The preview is still filled here, so unchanged text shows that closing alone does not
        // append it.
        h.trigger("MenuItem63");
        QCOMPARE(h.editor().lines(), Lines{"// mine"} + body);
        QCOMPARE(ws.currentFile, h.dir.filePath("Mine.java"));
        QCOMPARE(h.window().windowTitle(), QString("caption"));
    }

    void useWithAnEmptyPreviewAddsNothing()
    {
        Harness h;
        TemplateBrowser &f = templateBrowser(h);
        // Starting from zero lines, the final count also catches a single empty line being added.
        h.editor().clearLines();
        whenModalShown([&](QWidget *) { f.findChild<QPushButton *>("Button1")->click(); });
        h.trigger("MenuItemCreateProjects"); // the "Создать" submenu's entry opens it too
        QVERIFY(!f.isVisible());
        QCOMPARE(h.editor().lineCount(), 0);
    }
};

QTEST_MAIN(TemplatesTest)
#include "test_templates.moc"
