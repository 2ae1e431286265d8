// Every window keeps the state of its own file dialogs: what one window's
// dialog remembers never shows up in another window's dialog of the same name.
#include "workspace/dialogs.h"
#include "editor/editor.h"
#include "workspace/workspace.h"

#include "doubles.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

using namespace kelda;
using namespace kelda::test;

namespace {

// What a pupil does with one dialog: the command that shows it, and the path
// confirmed in it.
enum class Step { Open, SaveAs, HtmlExport, JarPlusFile, JarPlusFolder, SettingsFolder };

struct Use {
    Step step;
    QString path;
};

// Runs one use: scripts the answer, then shows the dialog the way its window does.
void perform(Harness &h, const Use &use)
{
    h.dialogs.confirmWith(use.path);
    auto inWindow = [&h](const QString &menuAction, const char *button) {
        whenModalShown([button](QWidget *w) {
            w->findChild<QPushButton *>(button)->click();
            qobject_cast<QDialog *>(w)->reject();
        });
        h.trigger(menuAction);
    };
    switch (use.step) {
    case Step::Open:
        h.trigger("MenuItemOpen");
        break;
    case Step::SaveAs:
        h.trigger("MenuItemSaveAs");
        break;
    case Step::HtmlExport:
        h.trigger("MenuItem69");
        break;
    case Step::JarPlusFile:
        inWindow("MenuItemJarPlus", "BitBtn1");
        break;
    case Step::JarPlusFolder:
        inWindow("MenuItemJarPlus", "BitBtn2");
        break;
    case Step::SettingsFolder:
        inWindow("MenuItemOptions", "Button3");
        break;
    }
}

struct Row {
    const char *name;
    QList<Use> uses;        // the last one is the dialog judged
    QString objectName;     // what that dialog must show
    QString filter;
    QString fileName;
};

const QString docDir = QStringLiteral("/pupil/work");

const QList<Row> &rows()
{
    static const QList<Row> list = {
        {"Open, then Jar+ '+ Файл'",
         {{Step::Open, docDir + "/Hello.java"}, {Step::JarPlusFile, docDir + "/pic.png"}},
         "OpenDialog1", "Файлы (*.*)|*.*", ""},
        {"Jar+ '+ Файл', then Open",
         {{Step::Open, docDir + "/Hello.java"}, {Step::JarPlusFile, docDir + "/pic.png"},
          {Step::Open, docDir + "/Other.java"}},
         "OpenDialog1", "Файлы Java (*.java)|*.java", docDir + "/Hello.java"},
        {"settings '...', Jar+ '+ Папка', then settings '...'",
         {{Step::SettingsFolder, "/opt/jdk-17"}, {Step::JarPlusFolder, docDir + "/images"},
          {Step::SettingsFolder, "/opt/jdk-21"}},
         "SelectDirectoryDialog1", "", "/opt/jdk-17"},
        {"Jar+ '+ Папка', settings '...', then Jar+ '+ Папка'",
         {{Step::JarPlusFolder, docDir + "/images"}, {Step::SettingsFolder, "/opt/jdk-17"},
          {Step::JarPlusFolder, docDir + "/sounds"}},
         "SelectDirectoryDialog1", "", docDir + "/images"},
        {"Open, Save As, then Open",
         {{Step::Open, docDir + "/Hello.java"}, {Step::SaveAs, docDir + "/Copy.java"},
          {Step::Open, docDir + "/Other.java"}},
         "OpenDialog1", "Файлы Java (*.java)|*.java", docDir + "/Hello.java"},
        {"HTML export, then Save As",
         {{Step::HtmlExport, docDir + "/page.html"}, {Step::SaveAs, docDir + "/Copy.java"}},
         "SaveDialog1", "Файлы java (*.java)|*.java", "Hello.java"},
    };
    return list;
}

} // namespace

class DialogStateTest : public QObject {
    Q_OBJECT

private slots:
    void eachWindowKeepsItsOwnDialogs_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < rows().size(); ++i)
            QTest::newRow(rows()[i].name) << i;
    }

    void eachWindowKeepsItsOwnDialogs()
    {
        QFETCH(int, row);
        const Row &r = rows()[row];
        Harness h("linux");
        // A document whose files the dialogs never touch: the scripted answers
        // stand in for the pupil, and Open reads a file that is there.
        writeBytes(h.dir.filePath("Hello.java"), "class Hello {}\n");
        Workspace &ws = h.ws();
        ws.currentFile = h.dir.filePath("Hello.java");
        h.editor().setLines({"class Hello {}"});
        QList<Use> uses = r.uses;
        for (Use &use : uses) {
            // Files to open must exist; the folder of the document is the harness's.
            if (use.step == Step::Open) {
                use.path.replace(docDir, h.dir.path());
                writeBytes(use.path, "class X {}\n");
            } else {
                use.path.replace(docDir, h.dir.path());
            }
        }
        for (const Use &use : uses)
            perform(h, use);

        QCOMPARE(h.dialogs.errors, QStringList());
        QCOMPARE(h.dialogs.shownFileDialogs.size(), uses.size());
        const FileDialog &shown = h.dialogs.shownFileDialogs.constLast();
        QCOMPARE(shown.objectName, r.objectName);
        if (shown.kind != FileDialog::Kind::Folder)
            QCOMPARE(shown.filter, r.filter);
        QCOMPARE(shown.fileName, QString(r.fileName).replace(docDir, h.dir.path()));
    }

    // The Jar+ pickers start in the document's folder; a folder dialog of
    // another window keeps where it was.
    void jarPlusPickersStartInTheDocumentFolder()
    {
        Harness h("linux");
        h.ws().currentFile = h.dir.filePath("Hello.java");
        h.editor().setLines({"class Hello {}"});
        perform(h, {Step::JarPlusFile, h.dir.filePath("pic.png")});
        perform(h, {Step::SettingsFolder, "/opt/jdk-17"});
        QCOMPARE(h.dialogs.shownFileDialogs.size(), 2);
        QCOMPARE(h.dialogs.shownFileDialogs[0].initialDir, h.dir.path());
        QCOMPARE(h.dialogs.shownFileDialogs[1].initialDir, QString());
    }
};

QTEST_MAIN(DialogStateTest)
#include "test_dialog_state.moc"
