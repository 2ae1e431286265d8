// Open, save, save as and the quick start: what reaches the disk, the
// dialogs' proposals, and what a failed read or write leaves behind.
#include "packaging/jar_extras_window.h"
#include "editor/editor.h"

#include "doubles.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>

using namespace kelda;
using namespace kelda::test;
using Lines = QList<QByteArray>;

namespace {

QString jarPlusCaption(Harness &h)
{
    // The window shows the caption it is given whenever it opens.
    QDialog *jarPlus = h.window().windows().jarExtras;
    jarPlus->show();
    const QString caption = jarPlus->windowTitle();
    jarPlus->hide();
    return caption;
}

} // namespace

class DocumentsTest : public QObject {
    Q_OBJECT

private slots:
    void firstSaveProposesTheClassNameThenSavesAtOnce()
    {
        Harness h;
        Workspace &ws = h.ws();
        h.editor().setLines({"// demo", "public class Hello {", "}"});
        const QString path = h.dir.filePath("Hello.java");
        h.dialogs.confirmWith(path);
        h.trigger("MenuItemSave");

        QCOMPARE(h.dialogs.shownFileDialogs.size(), 1);
        const FileDialog &shown = h.dialogs.shownFileDialogs[0];
        QCOMPARE(shown.objectName, QString("SaveDialog1"));
        QVERIFY(shown.kind == FileDialog::Kind::Save);
        QCOMPARE(shown.fileName, QString("Hello.java"));
        QCOMPARE(shown.filter, QString("Файлы java (*.java)|*.java"));
        QCOMPARE(shown.defaultExt, QString(".java"));
        QCOMPARE(h.window().windowTitle(), QString("Hello"));
        QCOMPARE(ws.currentFile, path);
        QCOMPARE(readBytes(path), QByteArray("// demo\npublic class Hello {\n}\n"));
        QCOMPARE(ws.outputText(), path);
        QCOMPARE(jarPlusCaption(h), path);
        QCOMPARE(ws.fileDir, QString("/")); // saving never moves fileDir

        // A named document is written at once, without a dialog.
        h.editor().appendLine("// more");
        ws.showInOutput("something else");
        h.trigger("MenuItemSave");
        QCOMPARE(h.dialogs.shownFileDialogs.size(), 1);
        QCOMPARE(readBytes(path), QByteArray("// demo\npublic class Hello {\n}\n// more\n"));
        QCOMPARE(ws.outputText(), path);
        QVERIFY(h.dialogs.errors.isEmpty());
    }

    void cancelledDialogsWriteNothing()
    {
        Harness h;
        Workspace &ws = h.ws();
        h.window().windows().jarExtras->setWindowTitle("old");
        ws.showInOutput("old");
        h.editor().setLines({"class Hello {}"});

        // A cancelled first save: the caption still shows the class; the
        // pane and the "Jar+" caption are emptied.
        h.dialogs.cancelNext();
        h.trigger("MenuItemSave");
        QCOMPARE(h.window().windowTitle(), QString("Hello"));
        QCOMPARE(ws.currentFile, QString());
        QCOMPARE(ws.outputText(), QString());
        QCOMPARE(jarPlusCaption(h), QString());
        QCOMPARE(QDir(h.dir.path()).entryList(QDir::Files), QStringList{});

        // Without the word "class" the proposal stays from the last showing
        // and the caption is left alone.
        h.window().setWindowTitle("caption");
        h.editor().setLines({"int x;"});
        h.dialogs.cancelNext();
        h.trigger("MenuItemSaveAs");
        QCOMPARE(h.dialogs.shownFileDialogs.last().fileName, QString("Hello.java"));
        QCOMPARE(h.window().windowTitle(), QString("caption"));

        // Save as cancelled on a named document: only the caption changes.
        const QString named = h.dir.filePath("Named.java");
        h.dialogs.confirmWith(named);
        h.trigger("MenuItemSave");
        ws.showInOutput("pane");
        h.editor().setLines({"public class Other {", "}"});
        h.dialogs.cancelNext();
        h.trigger("MenuItemSaveAs");
        QCOMPARE(h.dialogs.shownFileDialogs.last().fileName, QString("Other.java"));
        QCOMPARE(h.window().windowTitle(), QString("Other"));
        QCOMPARE(ws.currentFile, named);
        QCOMPARE(readBytes(named), QByteArray("int x;\n"));
        QCOMPARE(ws.outputText(), QString("pane"));
        QCOMPARE(jarPlusCaption(h), named);
    }

    void saveAsMovesTheDocument()
    {
        Harness h;
        Workspace &ws = h.ws();
        const QString first = h.dir.filePath("A.java");
        h.editor().setLines({"class A {}"});
        h.dialogs.confirmWith(first);
        h.trigger("MenuItemSave");
        ws.showInOutput("pane");

        const QString second = h.dir.filePath("other/A.java");
        QDir(h.dir.path()).mkdir("other");
        h.editor().setLines({"class A { int x; }"});
        h.dialogs.confirmWith(second);
        h.trigger("MenuItemSaveAs");
        QCOMPARE(ws.currentFile, second);
        QCOMPARE(readBytes(second), QByteArray("class A { int x; }\n"));
        QCOMPARE(readBytes(first), QByteArray("class A {}\n"));
        QCOMPARE(ws.outputText(), QString("pane"));  // save as leaves the pane
        QCOMPARE(jarPlusCaption(h), first);          // and the "Jar+" caption

        // An open cancelled afterwards takes fileDir from the saved-as folder.
        h.dialogs.cancelNext();
        h.trigger("MenuItemOpen");
        QCOMPARE(ws.fileDir, h.dir.filePath("other") + "/");
        QCOMPARE(ws.currentFile, second);
    }

    // Each way a write can fail: the system's reason is shown, the editor
    // keeps its text and the file that was there keeps its bytes.
    void failedSaveKeepsTextAndOldFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("disk full") << "full";
        QTest::newRow("folder deleted") << "deleted";
        QTest::newRow("path is a folder") << "folder";
    }
    void failedSaveKeepsTextAndOldFile()
    {
        QFETCH(QString, how);
        Harness h;
        Workspace &ws = h.ws();
        const QString folder = h.dir.filePath("work");
        const QString path = folder + "/Keep.java";
        const QByteArray old = "class Keep {\n    // the saved version\n}\n";
        writeBytes(path, old);
        h.dialogs.confirmWith(path);
        h.trigger("MenuItemOpen");
        QCOMPARE(ws.currentFile, path);
        const Lines edited{"class Keep {", QByteArray(4000, 'x'), "}"};
        h.editor().setLines(edited);

        QString target = path;
        if (how == "full") {
            if (!withFileSizeLimit(1024, [&h] { h.trigger("MenuItemSave"); }))
                QSKIP("no per-process file size limit to stand for a full disk here");
        } else if (how == "deleted") {
            QVERIFY(QDir(folder).removeRecursively());
            h.trigger("MenuItemSave");
        } else {
            target = h.dir.filePath("AFolder.java");
            QDir(h.dir.path()).mkdir("AFolder.java");
            h.dialogs.confirmWith(target);
            h.trigger("MenuItemSaveAs");
        }

        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY2(h.dialogs.errors[0].contains(target), qPrintable(h.dialogs.errors[0]));
        QVERIFY(h.dialogs.errors[0].split('\n').value(1).size() > 0); // the reason
        QCOMPARE(h.editor().lines(), edited);
        if (how != "deleted") {
            QCOMPARE(readBytes(path), old);
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"Keep.java"}); // no temporary left
        }
    }

    void quickStartCreatesThenReusesFirstJava()
    {
        Harness h;
        Workspace &ws = h.ws();
        const QString path = h.programDir() + "first.java";
        const QString callerDir = QDir::currentPath();
        h.window().setWindowTitle("caption");
        ws.showInOutput("old");
        h.editor().setLines({"unsaved"});

        h.trigger("MenuItemFirstJava");
        QCOMPARE(readBytes(path), quickStartFileOnLinux);
        QCOMPARE(h.editor().wholeText(), quickStartFileOnLinux);
        QCOMPARE(ws.currentFile, path);
        QCOMPARE(ws.fileDir, h.programDir());
        QCOMPARE(QDir::currentPath() + "/", h.programDir());
        QCOMPARE(ws.outputText(), path);
        QCOMPARE(jarPlusCaption(h), path);
        QCOMPARE(h.window().windowTitle(), QString("caption"));

        // Typed into, named elsewhere, then the quick start again: the file
        // written the first time comes back unchanged.
        QDir::setCurrent(callerDir);
        h.editor().setLines({"typed since"});
        ws.currentFile = h.dir.filePath("Elsewhere.java");
        h.trigger("MenuItemFirstJava");
        QCOMPARE(readBytes(path), quickStartFileOnLinux);
        QCOMPARE(h.editor().wholeText(), quickStartFileOnLinux);
        QCOMPARE(ws.currentFile, path);
        QCOMPARE(QDir::currentPath(), callerDir); // only creating changes folder

        // An existing first.java of any form is loaded, never rewritten.
        const QByteArray own = "class first {}\r\n// \xcf\xf0\xe8\r\n";
        writeBytes(path, own);
        h.trigger("MenuItemFirstJava");
        QCOMPARE(readBytes(path), own);
        QCOMPARE(h.editor().lines(), (Lines{"class first {}", "// \xcf\xf0\xe8"}));
        QVERIFY(h.dialogs.errors.isEmpty());
    }

    // A quick start that cannot create first.java must not leave an emptied
    // editor that a following save would write over the open document.
    void quickStartThatCannotWriteKeepsTheDocument()
    {
        Harness h;
        Workspace &ws = h.ws();
        QDir(h.programDir()).mkdir("first.java");
        const QString doc = h.dir.filePath("Doc.java");
        ws.currentFile = doc;
        h.editor().setLines({"class Doc {}"});
        h.trigger("MenuItemFirstJava");
        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY(h.dialogs.errors[0].contains("first.java"));
        QCOMPARE(h.editor().lines(), Lines{"class Doc {}"});
        QCOMPARE(ws.currentFile, doc);
    }

    void openReadsAnyFile()
    {
        Harness h;
        Workspace &ws = h.ws();
        // Binary noise, NUL bytes and stray line breaks included, several megabytes.
        QByteArray noise(6 * 1024 * 1024, '\0');
        QRandomGenerator random(42);
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        const QString path = h.dir.filePath("noise/data.bin");
        writeBytes(path, noise);
        h.dialogs.confirmWith(path);
        h.trigger("MenuItemOpen");
        QVERIFY(h.dialogs.errors.isEmpty());
        QCOMPARE(h.dialogs.shownFileDialogs[0].objectName, QString("OpenDialog1"));
        QVERIFY(h.dialogs.shownFileDialogs[0].kind == FileDialog::Kind::Open);
        QCOMPARE(h.dialogs.shownFileDialogs[0].filter, QString("Файлы Java (*.java)|*.java"));
        QCOMPARE(ws.currentFile, path);
        QCOMPARE(h.window().windowTitle(), path);
        QCOMPARE(ws.fileDir, h.dir.filePath("noise") + "/");
        QVERIFY(h.editor().rawText().size() > noise.size() / 2);
        QCOMPARE(h.editor().line(0), noise.left(h.editor().line(0).size()));

        // A file that cannot be read leaves the document as it was.
        h.editor().setLines({"kept"});
        h.dialogs.confirmWith(h.dir.filePath("gone.java"));
        h.trigger("MenuItemOpen");
        QCOMPARE(h.dialogs.errors.size(), 1);
        QCOMPARE(h.editor().lines(), Lines{"kept"});
        QCOMPARE(ws.currentFile, path);
        QCOMPARE(h.window().windowTitle(), path);
    }
};

QTEST_MAIN(DocumentsTest)
#include "test_documents.moc"
