// The script, jar and association commands and the Jar+ window, with recorded
// processes and scripted dialogs.
#include "integration/rules/jar_association_text.h"
#include "packaging/extra_entries.h"
#include "packaging/jar_extras_window.h"
#include "packaging/rules/jar_texts.h"
#include "scripts/rules/script_texts.h"
#include "editor/editor.h"
#include "base/text_file.h"

#include "doubles.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace kelda;
using namespace kelda::test;

namespace {

// The blank second line matters: saved text and class lookup both have to cope with it, and the
// package has two parts so that the tests can tell demo.app from its first part demo.
const QList<QByteArray> packagedSource{"package demo.app;", "", "public class Hello {", "}"};
const QList<QByteArray> plainSource{"public class Hello {", "}"};

// Resolves links and relative parts, because the current directory can be reported under another
// spelling than the temporary folder it was set from. QDir gives an empty string for a folder that
// does not exist, so pass existing ones.
QString canonical(const QString &path)
{
    return QDir(path).canonicalPath();
}

JarExtrasWindow &jarExtras(Harness &h)
{
    return *h.window().windows().jarExtras;
}

// Finds a child by its object name, not its caption. An unknown name gives null, and the tests
// click the result directly, so the names here must follow the window's.
QPushButton *button(Harness &h, const char *name)
{
    return jarExtras(h).findChild<QPushButton *>(name);
}

// Shows Jar+ as its command does and runs `act` inside, then closes it.
void withJarPlus(Harness &h, const std::function<void(JarExtrasWindow &)> &act)
{
    // The callback is set up before the command is triggered, since it has to run while the window
    // is shown modally. It copies `act` but refers to the harness, which outlives the call.
    whenModalShown([&h, act](QWidget *) {
        act(jarExtras(h));
        // A failed QCOMPARE inside `act` returns only from that lambda, so this click still runs
        // and the modal window does not stay open.
        button(h, "BitBtn3")->click();
    });
    h.trigger("MenuItemJarPlus");
}

} // namespace

// Each test builds its own Harness, triggers commands by object name and then compares files on
// disk, recorded process starts, dialogs, output text and caption. The temporary directory is
// shared by all tests, so anything written directly into it outlives the test that wrote it.
class PackagingTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_doc; // a document folder with a non-ASCII name, made afresh for each test

    // A win-profile Kelda editing <doc>/Hello.java with these lines.
    void openDocument(Harness &h, const QList<QByteArray> &lines, const QString &fileName = "Hello.java")
    {
        // Sets only the path and the editor's lines; nothing is written to disk. A Hello.java
        // found in the folder later was therefore saved by the command under test.
        h.ws().currentFile = m_doc + "/" + fileName;
        h.editor().setLines(lines);
    }

private slots:
    void init()
    {
        // Qt Test calls this before every data row too, so the row's tag becomes part of the name:
        // row "linux" of associationFile gets "Проект associationFilelinux". Tests without data
        // have no tag and add nothing.
        m_doc = m_tmp.filePath(QString("Проект %1").arg(QTest::currentTestFunction()) + QTest::currentDataTag());
        QVERIFY(QDir().mkpath(m_doc));
    }
    void scriptsLandInTheDocumentFolderAndStartInAConsole()
    {
        Harness h("win");
        openDocument(h, packagedSource);
        h.ws().jdkDir = "C:\\jdk-17";
        h.ws().showInOutput("before");
        // Kept for comparison because the two commands differ: compiling leaves the caption alone,
        // while running sets it to the class name.
        const QString caption = h.window().windowTitle();

        h.trigger("MenuItemScriptCompile");
        QVERIFY(h.dialogs.errors.isEmpty());
        // The expected script is built by the same text functions as the real one, so this test
        // pins the names passed in, the encoding and the line ends. Literal script lines are
        // checked in scriptOfASourceWithoutPackage.
        const ScriptNames helloScript{
            .jdkDir = "C:\\jdk-17", .binSubdir = "\\bin\\", .fileName = "Hello.java", .packageName = "demo.app"};
        QCOMPARE(readBytes(m_doc + "/0_compile_run.bat"),
                 joinLines(toUtf8Lines(compileRunScriptLines(helloScript)), "\r\n"));
        // The command saves the source first, with CR LF after every line including the last.
        QCOMPARE(readBytes(m_doc + "/Hello.java"), QByteArray("package demo.app;\r\n\r\npublic class Hello {\r\n}\r\n"));
        QCOMPARE(canonical(QDir::currentPath()), canonical(m_doc));
        QCOMPARE(h.window().windowTitle(), caption);

        h.trigger("MenuItemScriptRun");
        QCOMPARE(readBytes(m_doc + "/0_run.bat"),
                 joinLines(toUtf8Lines(runScriptLines(helloScript, "java")), "\r\n"));
        QCOMPARE(h.window().windowTitle(), QString("Hello"));
        QCOMPARE(h.ws().outputText(), QString("before"));

        QCOMPARE(h.processes.starts.size(), 2);
        const QStringList scripts{"0_compile_run.bat", "0_run.bat"};
        for (int i = 0; i < 2; ++i) {
            const ProcessStart &s = h.processes.starts[i];
                QCOMPARE(s.mode, ProcessMode::OwnConsole);
            // The scripts are started by full path, not looked up by name; the next check compares
            // canonical paths, so a linked temporary folder does not matter.
            QVERIFY(QFileInfo(s.executable).isAbsolute());
            QCOMPARE(QFileInfo(s.executable).canonicalFilePath(), QFileInfo(m_doc + "/" + scripts[i]).canonicalFilePath());
            QVERIFY(s.arguments.isEmpty());
            QCOMPARE(canonical(s.workingDirectory), canonical(m_doc));
        }
    }

    void scriptOfASourceWithoutPackage()
    {
        Harness h("win");
        // With text after the semicolon the first line does not count as a package declaration, so
        // the class is run as plain Hello and not as demo.Hello.
        openDocument(h, {"package demo; // not really", "class Hello {}"});
        h.trigger("PopupBuild");
        // Line numbers count from 0. value() returns an empty array past the end, so a script that
        // is too short fails the comparison instead of stopping the program.
        const QList<QByteArray> lines = splitLines(readBytes(m_doc + "/0_compile_run.bat"));
        QCOMPARE(lines.value(3), QByteArray("set path=\"\\bin\\\";%path%"));
        QCOMPARE(lines.value(12), QByteArray("javac  -encoding utf8 Hello.java"));
        QCOMPARE(lines.value(24), QByteArray("java Hello"));
    }

    // The linux profile writes and starts nothing; an empty editor neither.
    void scriptAndJarCommandsDoNothing_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("withLines");
        QTest::newRow("linux") << "linux" << true;
        QTest::newRow("win, no lines") << "win" << false;
    }
    void scriptAndJarCommandsDoNothing()
    {
        QFETCH(QString, profile);
        QFETCH(bool, withLines);
        Harness h(profile);
        // The win row differs from the working cases only in its empty editor, which shows that
        // the lines, not the path, decide whether the commands act.
        openDocument(h, withLines ? packagedSource : QList<QByteArray>{});
        // Gives a jar build something to load. If the command got that far, "lib" would turn up in
        // the extra entries checked at the end.
        writeBytes(m_doc + "/file_dir.ini", "lib\r\n");
        h.ws().showInOutput("before");
        const QString caption = h.window().windowTitle();
        for (const char *action : {"MenuItemScriptCompile", "MenuItemScriptRun", "MenuItemBuildJar"})
            h.trigger(action);
        // The ini file is the only one left, so the source was not saved either.
        QCOMPARE(QDir(m_doc).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"file_dir.ini"});
        QVERIFY(h.processes.starts.isEmpty());
        QVERIFY(h.dialogs.errors.isEmpty());
        // The harness's starting directory is still current: the commands must give up before they
        // enter the document folder.
        QCOMPARE(canonical(QDir::currentPath()), canonical(h.startDir.path));
        QCOMPARE(h.ws().outputText(), QString("before"));
        QCOMPARE(h.window().windowTitle(), caption);
        QVERIFY(jarExtras(h).extraEntries().entries().isEmpty());
    }

    // A script that cannot be written fails after the source is saved, its
    // folder entered and the caption named; a document that cannot be saved
    // fails before all that.
    void scriptFailures_data()
    {
        QTest::addColumn<QString>("document");  // {doc}: the document folder
        QTest::addColumn<QString>("blocker");   // a folder made in {doc} where a file would go
        QTest::addColumn<QByteArray>("saved");  // the document as saved; empty: none in {doc}
        QTest::addColumn<QString>("current");   // the current directory afterwards; empty: unchanged
        QTest::addColumn<QString>("caption");   // empty: unchanged
        const QByteArray saved("public class Hello {\r\n}\r\n");
        QTest::newRow("no document") << "" << "" << QByteArray() << "" << "";
        QTest::newRow("folder gone") << "{doc}/gone/Hello.java" << "" << QByteArray() << "" << "";
        // A folder called 0_run.bat takes the script's name, so the file cannot be created. By
        // then the source is saved, which is why this row alone expects saved bytes, a new current
        // directory and a new caption.
        QTest::newRow("script cannot be created") << "{doc}/Hello.java" << "0_run.bat" << saved << "{doc}" << "Hello";
    }
    void scriptFailures()
    {
        QFETCH(QString, document);
        QFETCH(QString, blocker);
        QFETCH(QByteArray, saved);
        QFETCH(QString, current);
        QFETCH(QString, caption);
        Harness h("win");
        openDocument(h, plainSource);
        // Replaces the path that openDocument set but keeps its lines, so the command has
        // something to save and fails on the path. The replacement changes the fetched copy in
        // place.
        h.ws().currentFile = document.replace("{doc}", m_doc);
        if (!blocker.isEmpty())
            QVERIFY(QDir(m_doc).mkdir(blocker));
        const QString captionBefore = h.window().windowTitle();

        h.trigger("MenuItemScriptRun");
        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY(h.dialogs.errors[0].contains(blocker));
        QVERIFY(h.processes.starts.isEmpty());
        // isFile() rather than exists(), so that a folder with that name would not pass for a
        // saved source.
        QCOMPARE(QFileInfo(m_doc + "/Hello.java").isFile(), !saved.isEmpty());
        if (!saved.isEmpty())
            QCOMPARE(readBytes(m_doc + "/Hello.java"), saved);
        const QString currentAfter = current.isEmpty() ? h.startDir.path : current.replace("{doc}", m_doc);
        QCOMPARE(canonical(QDir::currentPath()), canonical(currentAfter));
        QCOMPARE(h.window().windowTitle(), caption.isEmpty() ? captionBefore : caption);
    }

    void jarBuildWithPackage()
    {
        Harness h("win");
        openDocument(h, packagedSource);
        // The file uses bare LF and ends with one. That gives two entries, without an empty third.
        writeBytes(m_doc + "/file_dir.ini", "lib\nmy file.txt\n");
        h.trigger("MenuItemBuildJar");
        QVERIFY(h.dialogs.errors.isEmpty());

        // The main class is the package, a dot and the file name without its extension: demo.app
        // and Hello.java give demo.app.Hello. A blank line closes the manifest.
        QCOMPARE(readBytes(m_doc + "/MYMANIFEST.MF"), QByteArray("main-class: demo.app.Hello\r\n\r\n"));
        QCOMPARE(readBytes(m_doc + "/Hello.java"), QByteArray("package demo.app;\r\n\r\npublic class Hello {\r\n}\r\n"));
        // The echo simply joins the parts with spaces, so "my file.txt" looks like two words here.
        // The argument list below keeps it as one.
        QCOMPARE(h.ws().outputText(), QString("jar -cvfm Hello.jar MYMANIFEST.MF demo lib my file.txt"));
        QCOMPARE(h.processes.starts.size(), 1);
        const ProcessStart &s = h.processes.starts[0];
        // Unlike the scripts, which get a console of their own, the jar tool runs hidden with its
        // output piped.
        QCOMPARE(s.mode, ProcessMode::PipedHiddenConsole);
        QCOMPARE(s.executable, QString("jar"));
        // For package demo.app only the top folder demo is named, as jar takes a folder with
        // everything below it.
        QCOMPARE(s.arguments, (QStringList{"-cvfm", "Hello.jar", "MYMANIFEST.MF", "demo", "lib", "my file.txt"}));
        QCOMPARE(canonical(s.workingDirectory), canonical(m_doc));
        // The window shows what the build loaded.
        QCOMPARE(jarExtras(h).extraEntries().entries(), (QStringList{"lib", "my file.txt"}));
    }

    void jarBuildWithoutPackageKeepsEarlierEntries()
    {
        Harness h("win");
        openDocument(h, plainSource);
        h.ws().jdkDir = "C:\\jdk-17";
        // Puts an entry straight into the window's list. The build finds no ini file to load, so
        // this entry must still reach the command.
        jarExtras(h).extraEntries().setStringList({"from another folder"}); // no file_dir.ini here
        writeBytes(m_doc + "/Hello.class", "");
        writeBytes(m_doc + "/Other.class", "");
        writeBytes(m_doc + "/Hello$1.class", "");
        // A file that is not a class, to show that it stays out of the arguments.
        writeBytes(m_doc + "/notes.txt", "");
        // The tool button must lead to the same build as the menu command used in the other jar
        // tests.
        h.window().findChild<QToolButton *>("SpeedButton3")->click();
        QVERIFY(h.dialogs.errors.isEmpty());
        QCOMPARE(readBytes(m_doc + "/MYMANIFEST.MF"), QByteArray("main-class: Hello\r\n\r\n"));
        // The echo shows the wildcard on every platform, even where the arguments list the files.
        // Two spaces follow it because its part of the text already ends in one.
        QCOMPARE(h.ws().outputText(),
                 QString("C:\\jdk-17\\bin\\jar -cvfm Hello.jar MYMANIFEST.MF *.class  from another folder"));
        // value(0) yields a default start if none was recorded, so the comparison fails cleanly;
        // the reference keeps that temporary alive to the end of the test.
        const ProcessStart &s = h.processes.starts.value(0);
        QCOMPARE(s.executable, QString("C:\\jdk-17\\bin\\jar"));
#ifdef Q_OS_WIN
        const QStringList classes{"*.class"};
#else
        // The names come sorted: "$" is lower than "." in character order, so Hello$1.class
        // precedes Hello.class.
        const QStringList classes{"Hello$1.class", "Hello.class", "Other.class"};
#endif
        QCOMPARE(s.arguments, QStringList({"-cvfm", "Hello.jar", "MYMANIFEST.MF"}) + classes
                                  + QStringList{"from another folder"});
    }

    // The manifest is written and the command echoed only on the way to the
    // tool's start.
    void jarBuildFailures_data()
    {
        QTest::addColumn<QString>("document");    // {doc}: the document folder
        QTest::addColumn<QString>("blocker");     // a folder made in {doc} where a file would go
        QTest::addColumn<bool>("toolMissing");
        QTest::addColumn<QString>("error");       // how the error starts
        QTest::addColumn<QString>("output");
        QTest::addColumn<QByteArray>("manifest"); // empty: no manifest file
        QTest::newRow("no document") << "" << "" << false << "" << "before" << QByteArray();
        QTest::newRow("folder gone") << "{doc}/gone/Hello.java" << "" << false << "" << "before" << QByteArray();
        // A folder takes the manifest's name. The output still reads "before", which shows that
        // the command is echoed only after the manifest has been written.
        QTest::newRow("manifest cannot be written")
            << "{doc}/Hello.java" << "MYMANIFEST.MF" << false << "" << "before" << QByteArray();
        // Here the manifest and the echo are already in place when the start fails, and both stay.
        // The error is compared only up to the manifest's name.
        QTest::newRow("tool cannot start")
            << "{doc}/Hello.java" << "" << true << "Failed to execute jar -cvfm Hello.jar MYMANIFEST.MF"
            << "jar -cvfm Hello.jar MYMANIFEST.MF *.class " << QByteArray("main-class: Hello\r\n\r\n");
    }
    void jarBuildFailures()
    {
        QFETCH(QString, document);
        QFETCH(QString, blocker);
        QFETCH(bool, toolMissing);
        QFETCH(QString, error);
        QFETCH(QString, output);
        QFETCH(QByteArray, manifest);
        Harness h("win");
        openDocument(h, plainSource);
        h.ws().currentFile = document.replace("{doc}", m_doc);
        if (!blocker.isEmpty())
            QVERIFY(QDir(m_doc).mkdir(blocker));
        h.ws().showInOutput("before");
        // Must be set before the command is triggered. A refused start is not recorded, so the
        // list of starts stays empty in every row.
        h.processes.failStarts = toolMissing;

        h.trigger("MenuItemBuildJar");
        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY(h.dialogs.errors[0].startsWith(error));
        QVERIFY(h.processes.starts.isEmpty());
        QCOMPARE(h.ws().outputText(), output);
        QCOMPARE(QFileInfo(m_doc + "/MYMANIFEST.MF").isFile(), !manifest.isEmpty());
        if (!manifest.isEmpty())
            QCOMPARE(readBytes(m_doc + "/MYMANIFEST.MF"), manifest);
    }

    void associationFile_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::newRow("win") << "win";
        QTest::newRow("linux") << "linux";
    }
    void associationFile()
    {
        QFETCH(QString, profile);
        Harness h(profile);
        // No lines at all: unlike the script and jar commands, this one works with an empty
        // editor, and on the linux profile as well.
        openDocument(h, {});
        // The space in this path is the reason for the quotes around javaw.exe in the expected
        // command.
        h.ws().jdkDir = "C:\\Program Files\\Java\\jdk-17";
        h.ws().showInOutput("before");
        h.trigger("MenuItem65");
        QVERIFY(h.dialogs.errors.isEmpty());
        QCOMPARE(canonical(QDir::currentPath()), canonical(m_doc));
        const QByteArray bytes = readBytes(m_doc + "/zub_jar_fix_0.reg");
        QCOMPARE(bytes, joinLines(toUtf8Lines(jarAssociationLines(h.ws().jdkDir)), "\r\n"));
        // Inside a .reg value each backslash is doubled and each inner quote gets a backslash, so
        // C:\Program Files appears as C:\\Program Files in the bytes. The C++ literal escapes all
        // that once more.
        QVERIFY(bytes.endsWith("@=\"\\\"C:\\\\Program Files\\\\Java\\\\jdk-17\\\\bin\\\\javaw.exe\\\" -jar \\\"%1\\\" %*\"\r\n"));
        QCOMPARE(h.ws().outputText(), QString("before"));
        QVERIFY(h.processes.starts.isEmpty());

        // Without a document the file goes to the current directory.
        h.ws().currentFile.clear();
        // Moves away from the document folder, which already holds the file from the first run, so
        // a file found here can only come from the second.
        QDir::setCurrent(m_tmp.path());
        h.trigger("MenuItem65");
        QVERIFY(QFileInfo(m_tmp.filePath("zub_jar_fix_0.reg")).isFile());
        // The temporary directory is shared by the data rows; a file left behind would let the
        // next row pass without writing one.
        QFile::remove(m_tmp.filePath("zub_jar_fix_0.reg"));

        // A folder that is gone: the error report, no file.
        h.ws().currentFile = m_doc + "/gone/Hello.java";
        h.trigger("MenuItem65");
        // A single error after three runs also means that the second one reported none.
        QCOMPARE(h.dialogs.errors.size(), 1);
    }

    void jarPlusLayout()
    {
        Harness h("win");
        JarExtrasWindow &f = jarExtras(h);
        QCOMPARE(f.windowTitle(), QString("Jar+"));
        QCOMPARE(f.size(), QSize(690, 363));
        QVERIFY(f.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        const QList<QPair<const char *, QString>> buttons{{"BitBtn1", "+ Файл"},
                                                          {"BitBtn2", "+ Папка"},
                                                          {"Button1", "Удалить"},
                                                          {"Button2", "Сохранить"},
                                                          {"BitBtn3", "Закрыть"}};
        // Positions are compared while the window is shown, when the layout has been applied.
        withJarPlus(h, [&](JarExtrasWindow &f) {
            // Starts below zero so that a first button at x = 0 still counts as further right.
            int left = -1;
            for (const auto &[name, caption] : buttons) {
                QPushButton *b = button(h, name);
                QCOMPARE(b->text(), caption);
                QVERIFY(b->x() > left);
                left = b->x();
            }
            QCOMPARE(f.listBox()->selectionMode(), QAbstractItemView::SingleSelection);
            QVERIFY(f.listBox()->geometry().top() > f.findChild<QWidget *>("Panel1")->geometry().bottom());
        });
        QVERIFY(!f.isVisible());
    }

    void jarPlusButtons()
    {
        Harness h("win");
        openDocument(h, plainSource);
        // The list is loaded from and saved to the current directory, not the document's path, so
        // both have to be the same folder here.
        QDir::setCurrent(m_doc);
        withJarPlus(h, [&](JarExtrasWindow &f) {
            ExtraEntries &list = f.extraEntries();
            // The answers are used up in the order in which the dialogs open, so these five must
            // match the five clicks below, the cancelled one included.
            h.dialogs.confirmWith("/elsewhere/pic.png");
            h.dialogs.cancelNext();
            h.dialogs.confirmWith("C:\\data\\images");
            h.dialogs.confirmWith("/");
            h.dialogs.confirmWith("/elsewhere/pic.png");
            button(h, "BitBtn1")->click();
            button(h, "BitBtn1")->click(); // cancelled
            button(h, "BitBtn2")->click();
            button(h, "BitBtn2")->click(); // a root: an empty entry
            button(h, "BitBtn1")->click(); // twice the same file stands twice
            // Only the last part of each path is kept: /elsewhere/pic.png gives pic.png, and
            // C:\data\images gives images, with backslashes accepted on any platform.
            QCOMPARE(list.entries(), (QStringList{"pic.png", "images", "", "pic.png"}));

            const FileDialog &open = h.dialogs.shownFileDialogs[0];
            QCOMPARE(open.objectName, QString("OpenDialog1"));
            QCOMPARE(open.kind, FileDialog::Kind::Open);
            QCOMPARE(open.filter, QString("Файлы (*.*)|*.*"));
            QCOMPARE(open.initialDir, m_doc);
            // Index 2 is the first folder dialog, because the cancelled file dialog is recorded as
            // well.
            QCOMPARE(h.dialogs.shownFileDialogs[2].objectName, QString("SelectDirectoryDialog1"));
            QCOMPARE(h.dialogs.shownFileDialogs[2].kind, FileDialog::Kind::Folder);

            button(h, "Button1")->click(); // nothing selected
            QCOMPARE(list.count(), 4);
            // Selects "images", the second entry. The click before it had no selection and had to
            // leave all four entries in place.
            f.listBox()->setCurrentIndex(list.index(1));
            button(h, "Button1")->click();
            QCOMPARE(list.entries(), (QStringList{"pic.png", "", "pic.png"}));
            QVERIFY(!QFileInfo::exists(m_doc + "/file_dir.ini")); // nothing written before saving

            button(h, "Button2")->click();
            // The empty entry is kept as a blank line between the two file names.
            QCOMPARE(readBytes(m_doc + "/file_dir.ini"), QByteArray("pic.png\r\n\r\npic.png\r\n"));
            QVERIFY(f.isVisible());
        });
        QVERIFY(h.dialogs.errors.isEmpty());
    }

    void jarPlusWithoutDocumentOpensDialogsAtTheirDefault()
    {
        Harness h("linux");
        QDir::setCurrent(m_doc);
        // A leftover folder from earlier use. Without a document it has to be cleared, not merely
        // left unset.
        jarExtras(h).openDialog().initialDir = "/somewhere";
        withJarPlus(h, [&](JarExtrasWindow &) {
            button(h, "BitBtn1")->click();
            button(h, "BitBtn2")->click();
        });
        QCOMPARE(h.dialogs.shownFileDialogs.size(), 2);
        QCOMPARE(h.dialogs.shownFileDialogs[0].initialDir, QString());
        QCOMPARE(h.dialogs.shownFileDialogs[1].initialDir, QString());
    }

    // Opening reloads the list from file_dir.ini in the current directory; a
    // missing file keeps what the list holds.
    void jarPlusReloadsOnOpening()
    {
        Harness h("linux");
        QDir::setCurrent(m_doc);
        ExtraEntries &list = jarExtras(h).extraEntries();
        list.setStringList({"unsaved"});
        QStringList seen;
        // The list is copied while the window is open, after the reload on opening and before the
        // close.
        withJarPlus(h, [&](JarExtrasWindow &) { seen = list.entries(); });
        QCOMPARE(seen, QStringList{"unsaved"});

        // UTF-8 without a final line end: the last name still counts, and the blank line in the
        // middle becomes an empty entry.
        writeBytes(m_doc + "/file_dir.ini", "lib\n\nкартинка.png");
        withJarPlus(h, [&](JarExtrasWindow &) { seen = list.entries(); });
        QCOMPARE(seen, (QStringList{"lib", "", "картинка.png"}));

        // Round trip: saving writes CR LF, the empty list 0 bytes.
        withJarPlus(h, [&](JarExtrasWindow &) { button(h, "Button2")->click(); });
        QCOMPARE(readBytes(m_doc + "/file_dir.ini"), QByteArray("lib\r\n\r\nкартинка.png\r\n"));
        withJarPlus(h, [&](JarExtrasWindow &) {
            list.setStringList({});
            button(h, "Button2")->click();
        });
        QCOMPARE(readBytes(m_doc + "/file_dir.ini"), QByteArray());
        // Gives the reload something to clear. A file of 0 bytes empties the list, whereas a
        // missing file would have kept "x".
        list.setStringList({"x"});
        withJarPlus(h, [&](JarExtrasWindow &) { seen = list.entries(); });
        QCOMPARE(seen, QStringList{});
        QVERIFY(h.dialogs.errors.isEmpty());
    }

    // Coming back from another window reloads; coming back from the window's
    // own dialog does not, so the entry just picked stays.
    void jarPlusReloadsOnReturnFromAnotherWindow()
    {
        Harness h("linux");
        QDir::setCurrent(m_doc);
        writeBytes(m_doc + "/file_dir.ini", "saved\n");
        ExtraEntries &list = jarExtras(h).extraEntries();
        QStringList afterPick, afterReturn;
        withJarPlus(h, [&](JarExtrasWindow &f) {
            // Sends the two events directly, so the test does not depend on the desktop really
            // moving the focus.
            auto leaveAndReturn = [&f] {
                QEvent out(QEvent::WindowDeactivate), in(QEvent::WindowActivate);
                QApplication::sendEvent(&f, &out);
                QApplication::sendEvent(&f, &in);
            };
            // Plays the window's own dialog: the window is deactivated while the dialog is open,
            // then a file is picked and confirmed.
            h.dialogs.fileAnswers.append([&](FileDialog &d) {
                QEvent out(QEvent::WindowDeactivate);
                QApplication::sendEvent(&f, &out);
                d.fileName = "/x/picked.txt";
                return true;
            });
            button(h, "BitBtn1")->click();
            QEvent in(QEvent::WindowActivate);
            // The activation arrives after the click handler has added the picked file, so a
            // reload at this point would lose the unsaved entry.
            QApplication::sendEvent(&f, &in);
            afterPick = list.entries();
            // Now no dialog of its own was open, so the list is read again from the file and
            // "picked.txt", never saved, is dropped.
            leaveAndReturn();
            afterReturn = list.entries();
        });
        QCOMPARE(afterPick, (QStringList{"saved", "picked.txt"}));
        QCOMPARE(afterReturn, QStringList{"saved"});
    }

    void jarPlusSaveFailureKeepsListAndWindow()
    {
        Harness h("linux");
        QDir::setCurrent(m_doc);
        ExtraEntries &list = jarExtras(h).extraEntries();
        list.setStringList({"a", "b"});
        QVERIFY(QDir(m_doc).mkdir("file_dir.ini")); // a folder: cannot be written, is not loaded
        bool visible = false;
        QStringList after;
        withJarPlus(h, [&](JarExtrasWindow &f) {
            button(h, "Button2")->click();
            // Has to be read inside the callback, since withJarPlus closes the window straight
            // after it.
            visible = f.isVisible();
            after = list.entries();
        });
        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY(h.dialogs.errors[0].contains("file_dir.ini"));
        QVERIFY(visible);
        QCOMPARE(after, (QStringList{"a", "b"}));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots as
// tests. The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PackagingTest)
#include "test_packaging.moc"
