// The recovery store as a pupil meets it: no command loses typed text or a
// replaced file, though none asks; a save removes the copy; the next start
// names what was kept; a store that cannot be written stops nothing.
#include "base/rules/profile.h"
#include "editor/editor.h"
#include "recovery/recovery_keeper.h"

#include "doubles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

using namespace kelda;
using namespace kelda::test;

namespace {

QStringList copyNames(const QString &folder)
{
    return QDir(folder).entryList({"*.java"}, QDir::Files, QDir::Time | QDir::Reversed);
}

QByteArray onlyCopy(Harness &h)
{
    const QStringList names = copyNames(h.recoveryFolder());
    if (names.size() != 1)
        return "copies: " + names.join(", ").toUtf8();
    return readBytes(h.recoveryFolder() + "/" + names[0]);
}

// A document named on the command line, with a Windows-1251 line in it, as
// the host's own build opens it (a path of this host's shape).
const QByteArray kSaved("class Doc {\n// \xcf\xf0\xe8\xe2\xe5\xf2\n}");
// What a save writes after every line, and what the editor holds between
// the lines it loaded.
const QByteArray kBreak = Profile::builtIn().lineBreak();
const QByteArray kShown = QByteArray(kSaved).replace('\n', kBreak);

// The file's bytes once the editor's text is saved.
QByteArray savedLines(const QByteArray &shown)
{
    return shown + kBreak;
}

struct DocHarness : Harness {
    DocHarness()
        : Harness(Profile::builtInName(), {"{dir}Doc.java"},
                  [](const QString &dir) { writeBytes(dir + "Doc.java", kSaved + "\n"); })
    {
    }
};

// The program started with recording doubles and its store in `data`.
struct Start {
    explicit Start(const QTemporaryDir &data)
    {
        env.arguments = QStringList{data.filePath("kelda")};
        env.processes = &processes;
        env.dialogs = &dialogs;
        env.recoveryFolder = data.filePath("recovery");
        env.recoveryFallbackFolder = data.filePath("fallback");
    }
    Start(const Start &) = delete;
    Start &operator=(const Start &) = delete;

    RecordingProcessBackend processes;
    ScriptedDialogs dialogs;
    Environment env;
};

// Enter in that line of the output pane.
void enterInLine(QPlainTextEdit *pane, int line)
{
    pane->setTextCursor(QTextCursor(pane->document()->findBlockByNumber(line)));
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_Return);
}

void type(Editor &e, const QString &text)
{
    e.setFocus();
    QTest::keyClicks(&e, text);
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    // A pause in typing writes the editor's bytes as they are; a save, by
    // any command that saves, removes the copy.
    void pauseKeepsTheBytesAndSaveRemovesThem_data()
    {
        QTest::addColumn<QString>("saveAction");
        QTest::newRow("save") << "MenuItemSave";
        QTest::newRow("compile") << "MenuItemCompileOnly";
    }

    void pauseKeepsTheBytesAndSaveRemovesThem()
    {
        QFETCH(QString, saveAction);
        DocHarness h;
        Editor &e = h.editor();
        QVERIFY(copyNames(h.recoveryFolder()).isEmpty());
        type(e, "abc");
        QVERIFY(copyNames(h.recoveryFolder()).isEmpty()); // never on a key
        QTRY_COMPARE_WITH_TIMEOUT(copyNames(h.recoveryFolder()).size(), 1, 20000);
        QCOMPARE(onlyCopy(h), "abc" + kShown);
        QVERIFY(copyNames(h.recoveryFolder())[0].startsWith("Doc 20"));

        h.trigger(saveAction);
        QCOMPARE(readBytes(h.programDir() + "Doc.java"), savedLines("abc" + kShown));
        // Removed off the window's thread, a moment after the save.
        QTRY_VERIFY(copyNames(h.recoveryFolder()).isEmpty());
        // Saved text leaves nothing behind at the next discard either.
        h.trigger("MenuItemFirstJava");
        h.ws().recovery->finishWrites();
        QVERIFY(copyNames(h.recoveryFolder()).isEmpty());
    }

    // Every command that replaces or drops the text keeps it first, at once,
    // and does exactly what it did before; the copy stays afterwards.
    void discardingCommandsKeepTheText_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("text");  // in the editor afterwards
        // The document afterwards. {dir}: the program's folder as the test
        // names it; {folder}: as the profile writes it, with its separator.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("output");
        // Copies once the text has paused: an unsaved text of the command's own
        // is a text of its own, with a copy of its own.
        QTest::addColumn<int>("copies");
        QTest::newRow("open") << "MenuItemOpen" << QByteArray("class Other {}") << "{dir}Other.java"
                              << "{dir}Other.java" << "" << 1;
        QTest::newRow("quick start") << "MenuItemFirstJava" << QByteArray("public class first {")
                                     << "{folder}first.java" << "{folder}" << "{folder}first.java" << 1;
        QTest::newRow("template") << "MenuItem10" << QByteArray("public class Shablon {") << "{dir}Doc.java"
                                  << "{folder}" << "" << 2;
        QTest::newRow("close") << "MenuItem9" << QByteArray("typed class Doc {") << "{dir}Doc.java" << "{folder}" << ""
                               << 1;
    }

    void discardingCommandsKeepTheText()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, text);
        QFETCH(QString, file);
        QFETCH(QString, caption);
        QFETCH(QString, output);
        QFETCH(int, copies);
        DocHarness h;
        writeBytes(h.programDir() + "Other.java", "class Other {}\n");
        h.dialogs.confirmWith(h.programDir() + "Other.java");
        Editor &e = h.editor();
        type(e, "typed ");
        const QByteArray typed = e.rawText();
        h.trigger(action);

        QCOMPARE(onlyCopy(h), typed);
        QVERIFY(h.dialogs.errors.isEmpty());
        QVERIFY(h.dialogs.questions.isEmpty());
        QVERIFY2(e.rawText().contains(text), e.rawText().constData());
        const auto place = [&h](QString text) {
            const QString folder = h.programDir().chopped(1) + Profile::builtIn().pathSep;
            return text.replace("{dir}", h.programDir()).replace("{folder}", folder);
        };
        QCOMPARE(h.ws().currentFile, place(file));
        QCOMPARE(h.window().windowTitle(), place(caption));
        QCOMPARE(h.ws().outputText(), place(output));
        QTRY_COMPARE_WITH_TIMEOUT(copyNames(h.recoveryFolder()).size(), copies, 20000);
        QCOMPARE(readBytes(h.recoveryFolder() + "/" + copyNames(h.recoveryFolder())[0]), typed);
        // The end of the program asks again: nothing new to keep.
        h.ws().keepUnsavedText();
        QCOMPARE(copyNames(h.recoveryFolder()).size(), copies);
    }

    // An emptied editor never writes an empty copy over its text's last copy.
    void anEmptiedEditorKeepsTheLastCopy()
    {
        DocHarness h;
        Editor &e = h.editor();
        type(e, "x");
        QTRY_COMPARE_WITH_TIMEOUT(copyNames(h.recoveryFolder()).size(), 1, 20000);
        e.selectAll();
        e.removeSelectedText();
        QVERIFY(e.isModified());
        h.trigger("MenuItemFirstJava");
        QCOMPARE(onlyCopy(h), "x" + kShown);
    }

    // A save onto another existing file copies that file's bytes first; a
    // save onto the document's own file does not.
    void saveOverAnotherFileKeepsItsBytes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("named");
        QTest::newRow("save as") << "MenuItemSaveAs" << true;
        QTest::newRow("first save") << "MenuItemSave" << false;
    }

    void saveOverAnotherFileKeepsItsBytes()
    {
        QFETCH(QString, action);
        QFETCH(bool, named);
        std::unique_ptr<Harness> made = named ? std::make_unique<DocHarness>()
                                                   : std::make_unique<Harness>(Profile::builtInName());
        Harness &h = *made;
        const QString other = h.programDir() + "Other.java";
        const QByteArray oldBytes("class Other { /* \xe4\xee */ }\r\n");
        writeBytes(other, oldBytes);
        h.editor().setLines({"class Mine {}"});
        h.dialogs.confirmWith(other);
        h.trigger(action);

        QCOMPARE(readBytes(other), savedLines("class Mine {}"));
        const QStringList names = copyNames(h.recoveryFolder());
        QCOMPARE(names.size(), 1);
        QVERIFY(names[0].startsWith("Other 20"));
        QCOMPARE(readBytes(h.recoveryFolder() + "/" + names[0]), oldBytes);
        QVERIFY(h.dialogs.errors.isEmpty());

        // Saving as the document's own file again keeps nothing.
        h.editor().appendLine("// more");
        h.dialogs.confirmWith(other);
        h.trigger("MenuItemSaveAs");
        QCOMPARE(copyNames(h.recoveryFolder()).size(), 1);
    }

    // A template over a saved file, then a save (or a compile, which saves
    // first): the file's old bytes are in the store before they are
    // replaced; the command itself asks nothing and keeps its name.
    void aSaveOverAFileFromElsewhereKeepsItsBytes_data()
    {
        QTest::addColumn<QString>("saveAction");
        QTest::newRow("save") << "MenuItemSave";
        QTest::newRow("compile") << "MenuItemCompileOnly";
    }
    void aSaveOverAFileFromElsewhereKeepsItsBytes()
    {
        QFETCH(QString, saveAction);
        DocHarness h;
        h.trigger("MenuItem10");
        h.trigger(saveAction);
        QVERIFY(readBytes(h.programDir() + "Doc.java").contains("public static void main"));
        QCOMPARE(onlyCopy(h), kSaved + "\n");
        QVERIFY(h.dialogs.questions.isEmpty());
        QVERIFY(h.dialogs.errors.isEmpty());
        // The file's own text saved again keeps nothing more.
        type(h.editor(), "x");
        h.trigger("MenuItemSave");
        QCOMPARE(copyNames(h.recoveryFolder()).size(), 1);
    }

    // A store that cannot be written: the copy goes to the second place and
    // the pane says so once. Where no copy can be written at all, a command
    // that would drop the text asks first; "Да", the default, keeps the text
    // and the file.
    void aStoreThatCannotBeWrittenUsesTheSecondPlace()
    {
        DocHarness h;
        writeBytes(h.recoveryFolder(), "a file where the store should be");
        Editor &e = h.editor();
        type(e, "a");
        QTRY_VERIFY_WITH_TIMEOUT(!h.ws().outputText().isEmpty(), 20000);
        const QString said = h.ws().outputText();
        QVERIFY2(said.startsWith("Копия несохранённого текста записана в запасную папку "), qPrintable(said));
        QCOMPARE(copyNames(h.recoveryFallbackFolder()).size(), 1);
        QVERIFY(h.dialogs.questions.isEmpty());
    }

    void noCopyAnywhereAsksBeforeDroppingOrReplacing()
    {
        DocHarness blocked;
        writeBytes(blocked.recoveryFolder(), "a file where the store should be");
        writeBytes(blocked.recoveryFallbackFolder(), "and where the second one should be");
        Editor &b = blocked.editor();
        type(b, "b");
        const QByteArray typed = b.rawText();
        blocked.dialogs.answers = {true};
        blocked.trigger("MenuItem10");
        QCOMPARE(blocked.dialogs.questions.size(), 1);
        QVERIFY(blocked.dialogs.questions[0].startsWith("Копию несохранённого текста записать не удалось: "));
        QCOMPARE(b.rawText(), typed); // kept
        blocked.dialogs.answers = {true};
        blocked.window().show();
        blocked.window().close();
        QVERIFY(blocked.window().isVisible());
        QCOMPARE(blocked.dialogs.questions.size(), 2);
        blocked.dialogs.answers = {false};
        blocked.trigger("MenuItem10");
        QVERIFY(b.rawText().contains("public static void main"));

        // A file that a save would replace, when no copy of it can be made.
        blocked.dialogs.answers = {true};
        blocked.trigger("MenuItemSave");
        QCOMPARE(blocked.dialogs.questions.size(), 4);
        QVERIFY(blocked.dialogs.questions[3].startsWith("Копию прежнего текста файла "));
        QCOMPARE(readBytes(blocked.programDir() + "Doc.java"), kSaved + "\n");
        QVERIFY(blocked.dialogs.errors.isEmpty());
    }

    // The next start says, in a line each, which texts an earlier run left
    // (newest first, three, then how many more), each once; a double-click
    // on a line, or Enter in it, opens that copy as a new text without a
    // name.
    void startNamesEachCopyOnceAndOpensIt()
    {
        QTemporaryDir data;
        const QString folder = data.filePath("recovery");
        Start start(data);
        const Environment &env = start.env;
        ScriptedDialogs &dialogs = start.dialogs;
        {
            // An empty store: the start says nothing.
            KeldaApp empty(env);
            empty.workspace().recovery->finishWrites();
            QCOMPARE(empty.workspace().outputText(), QString());
        }
        {
            // Made two hours ago, each a minute after the one before.
            QDateTime made = QDateTime::currentDateTime().addSecs(-2 * 3600);
            const RecoveryStore earlier(folder, env.recoveryFallbackFolder, [&made] { return made; });
            for (int i = 1; i <= 5; ++i) {
                made = made.addSecs(60);
                QVERIFY(!earlier.writeNew(QStringLiteral("/w/Task%1.java").arg(i), CopyKind::Text,
                                          "class Task" + QByteArray::number(i) + " {}", false).path.isEmpty());
            }
        }
        QStringList lines;
        {
            KeldaApp app(env);
            QTRY_VERIFY(!app.workspace().outputText().isEmpty());
            lines = app.workspace().outputText().split('\n');
            QCOMPARE(lines.size(), 4);
            QVERIFY2(lines[0].startsWith("Текст «Task5» из папки /w, не сохранённый "), qPrintable(lines[0]));
            QVERIFY(lines[0].endsWith(", можно вернуть: дважды щёлкните по этой строке."));
            QVERIFY(lines[2].startsWith("Текст «Task3»"));
            QCOMPARE(lines[3], "Ещё 2 копии в папке " + QDir::toNativeSeparators(folder));

            // Double-click on the second line.
            QPlainTextEdit *pane = app.mainWindow().outputPane();
            app.mainWindow().show();
            QVERIFY(QTest::qWaitForWindowExposed(&app.mainWindow()));
            const QTextBlock second = pane->document()->findBlockByNumber(1);
            QTextCursor at(second);
            const QPoint point = pane->cursorRect(at).center() + QPoint(4, 0);
            QTest::mouseDClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, point);
            QCOMPARE(app.workspace().editor->rawText(), QByteArray("class Task4 {}"));
            QCOMPARE(app.workspace().currentFile, QString());
            QVERIFY(app.workspace().editor->isModified());

            // Enter in the first line.
            enterInLine(pane, 0);
            QCOMPARE(app.workspace().editor->rawText(), QByteArray("class Task5 {}"));
            QVERIFY(dialogs.errors.isEmpty());
        }
        // Named once, but for the copy brought back and then dropped as it
        // came (Task4, when Task5 was opened): that one is named again, with
        // where its text came from.
        {
            KeldaApp again(env);
            again.workspace().recovery->finishWrites();
            const QStringList said = again.workspace().outputText().split('\n');
            QCOMPARE(said.size(), 1);
            QVERIFY2(said[0].startsWith("Текст «Task4» из папки /w, не сохранённый "), qPrintable(said[0]));
        }
        KeldaApp third(env);
        third.workspace().recovery->finishWrites();
        QCOMPARE(third.workspace().outputText(), QString());
    }

    // A copy written on a disk too full for the store's record (here a file
    // size the record outgrows): the pane says so, with the reason.
    void aCopyWhoseRecordFailsIsSaid()
    {
#ifndef Q_OS_UNIX
        QSKIP("no per-process file size limit");
#else
        DocHarness h;
        h.ws().recovery->finishWrites();
        {
            const RecoveryStore earlier(h.recoveryFolder(), h.recoveryFallbackFolder());
            for (int i = 0; i < 6; ++i)
                QVERIFY(!earlier.writeNew(QStringLiteral("/w/Early%1.java").arg(i), CopyKind::Text,
                                          QByteArray::number(i), false).path.isEmpty());
        }
        type(h.editor(), "x");
        QVERIFY(withFileSizeLimit(700, [&] {
            h.ws().recovery->copyAfterPause();
            h.ws().recovery->finishWrites();
        }));
        const QString said = h.ws().outputText();
        QVERIFY2(said.startsWith("Копия несохранённого текста записана в папку " +
                                 QDir::toNativeSeparators(h.recoveryFolder()) +
                                 ", но список копий в ней записать не удалось (файл слишком велик для этого диска)."),
                 qPrintable(said));
        QVERIFY(!h.ws().recovery->currentCopy().isEmpty());
#endif
    }

    // Copies alike but for their folder or their order in one second (two
    // Hello.java of two lesson folders): each line reads differently and
    // opens its own copy.
    void lookAlikeCopiesOpenTheirOwn()
    {
        QTemporaryDir data;
        Start start(data);
        const Environment &env = start.env;
        const QDateTime made = QDateTime::currentDateTime().addSecs(-600);
        const QList<std::pair<QString, QByteArray>> texts{
            {"/lessons/1/Hello.java", "class Hello { /* 1 */ }"},
            {"/lessons/2/Hello.java", "class Hello { /* 2 */ }"},
            {"/lessons/1/Hello.java", "class Hello { /* 1, again */ }"}};
        {
            const RecoveryStore earlier(env.recoveryFolder, env.recoveryFallbackFolder, [made] { return made; });
            for (const auto &[document, bytes] : texts)
                QVERIFY(!earlier.writeNew(document, CopyKind::Text, bytes, false).path.isEmpty());
        }
        KeldaApp again(env);
        again.workspace().recovery->finishWrites();
        const QStringList lines = again.workspace().outputText().split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), 3);
        QPlainTextEdit *pane = again.mainWindow().outputPane();
        QSet<QByteArray> opened;
        for (int i = 0; i < 3; ++i) {
            enterInLine(pane, i);
            const QByteArray text = again.workspace().editor->rawText();
            opened.insert(text);
            // The line says the folder its text came from.
            QVERIFY2(lines[i].contains(text.contains("2 */") ? "из папки /lessons/2," : "из папки /lessons/1,"),
                     qPrintable(lines[i]));
        }
        QCOMPARE(opened.size(), 3);
    }

    // A text brought back from a copy is saved where its document was: the
    // save dialog opens in that folder (and only for it).
    void aTextBroughtBackIsSavedWhereItCameFrom()
    {
        QTemporaryDir data;
        Start start(data);
        const Environment &env = start.env;
        ScriptedDialogs &dialogs = start.dialogs;
        {
            const RecoveryStore earlier(env.recoveryFolder, env.recoveryFallbackFolder);
            QVERIFY(!earlier.writeNew("/home/pupil/Урок 3/Lesson.java", CopyKind::Text, "int x;", false).path.isEmpty());
        }
        KeldaApp app(env);
        app.workspace().recovery->finishWrites();
        enterInLine(app.mainWindow().outputPane(), 0);
        QCOMPARE(app.workspace().editor->rawText(), QByteArray("int x;"));
        dialogs.cancelNext();
        app.mainWindow().findChild<QAction *>("MenuItemSave")->trigger();
        QCOMPARE(dialogs.shownFileDialogs.size(), 1);
        QCOMPARE(dialogs.shownFileDialogs[0].initialDir, QString("/home/pupil/Урок 3"));
        // Typed on, and copied: the copy keeps the document's name.
        app.workspace().editor->setFocus();
        QTest::keyClicks(app.workspace().editor, "y");
        app.workspace().recovery->copyAfterPause();
        QVERIFY(QFileInfo(app.workspace().recovery->currentCopy()).fileName().startsWith("Lesson "));
        // A text of a file of its own is saved as before.
        writeBytes(data.filePath("Other.java"), "class Other {}\n");
        dialogs.confirmWith(data.filePath("Other.java"));
        app.mainWindow().findChild<QAction *>("MenuItemOpen")->trigger();
        app.mainWindow().findChild<QAction *>("MenuItemSaveAs")->trigger();
        QCOMPARE(dialogs.shownFileDialogs.last().initialDir, QString());
    }

    // A big text is copied in slices between the keys: what is typed while
    // the slices are taken, before or after them, is in the copy, which
    // holds the text as it stands once the last slice is taken.
    void aBigTextIsCopiedWhileTyping()
    {
        DocHarness h;
        Editor &e = h.editor();
        QByteArray big;
        while (big.size() < 5 * RecoveryKeeper::sliceBytes)
            big += "int x = 1; // " + QByteArray::number(big.size()) + "\n";
        e.setWholeText(big);
        h.ws().recovery->copyAfterPause();
        QVERIFY(h.ws().recovery->copying());
        // Typed at the start (behind the first slice), in the middle, and at
        // the end, while the copy is taken.
        for (const int at : {0, int(big.size()) / 2, int(e.rawText().size())}) {
            QVERIFY(h.ws().recovery->copying()); // the slices are still being taken
            e.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(at));
            QTest::keyClicks(&e, "/*typed*/");
            QCoreApplication::processEvents(); // one slice more
        }
        QTRY_VERIFY(!h.ws().recovery->copying());
        QCOMPARE(e.rawText().count("/*typed*/"), 3);
        QCOMPARE(readBytes(h.ws().recovery->currentCopy()), e.rawText());
    }
};

QTEST_MAIN(RecoveryTest)
#include "test_recovery.moc"
