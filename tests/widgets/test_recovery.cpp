// The recovery store as a pupil meets it: no command loses typed text or a
// replaced file, though none asks; a save removes the copy; the next start
// names what was kept; a store that cannot be written stops nothing.
#include "editor/editor.h"
#include "recovery/recovery_keeper.h"

#include "doubles.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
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

// A document named on the command line, with a Windows-1251 line in it.
const QByteArray kSaved("class Doc {\n// \xcf\xf0\xe8\xe2\xe5\xf2\n}");

struct DocHarness : Harness {
    DocHarness()
        : Harness("linux", {"{dir}Doc.java"}, [](const QString &dir) { writeBytes(dir + "Doc.java", kSaved + "\n"); })
    {
    }
};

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
        QCOMPARE(onlyCopy(h), "abc" + kSaved);
        QVERIFY(copyNames(h.recoveryFolder())[0].startsWith("Doc 20"));

        h.trigger(saveAction);
        QCOMPARE(readBytes(h.programDir() + "Doc.java"), "abc" + kSaved + "\n");
        QVERIFY(copyNames(h.recoveryFolder()).isEmpty());
        // Saved text leaves nothing behind at the next discard either.
        h.trigger("MenuItemFirstJava");
        QVERIFY(copyNames(h.recoveryFolder()).isEmpty());
    }

    // Every command that replaces or drops the text keeps it first, at once,
    // and does exactly what it did before; the copy stays afterwards.
    void discardingCommandsKeepTheText_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("text");  // in the editor afterwards
        QTest::addColumn<QString>("file");     // the document afterwards; {dir}: the program's folder
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("output");
        // Copies once the text has paused: an unsaved text of the command's own
        // is a text of its own, with a copy of its own.
        QTest::addColumn<int>("copies");
        QTest::newRow("open") << "MenuItemOpen" << QByteArray("class Other {}") << "{dir}Other.java"
                              << "{dir}Other.java" << "" << 1;
        QTest::newRow("quick start") << "MenuItemFirstJava" << QByteArray("public class first {") << "{dir}first.java"
                                     << "{dir}" << "{dir}first.java" << 1;
        QTest::newRow("template") << "MenuItem10" << QByteArray("public class Shablon {") << "{dir}Doc.java" << "{dir}"
                                  << "" << 2;
        QTest::newRow("close") << "MenuItem9" << QByteArray("typed class Doc {") << "{dir}Doc.java" << "{dir}" << ""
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
        QCOMPARE(h.ws().currentFile, file.replace("{dir}", h.programDir()));
        QCOMPARE(h.window().windowTitle(), caption.replace("{dir}", h.programDir()));
        QCOMPARE(h.ws().outputText(), output.replace("{dir}", h.programDir()));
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
        QCOMPARE(onlyCopy(h), "x" + kSaved);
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
        std::unique_ptr<Harness> made = named ? std::make_unique<DocHarness>() : std::make_unique<Harness>();
        Harness &h = *made;
        const QString other = h.programDir() + "Other.java";
        const QByteArray oldBytes("class Other { /* \xe4\xee */ }\r\n");
        writeBytes(other, oldBytes);
        h.editor().setLines({"class Mine {}"});
        h.dialogs.confirmWith(other);
        h.trigger(action);

        QCOMPARE(readBytes(other), QByteArray("class Mine {}\n"));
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

    // A store that cannot be written: no dialog, commands go on, and the
    // output pane says so once a run.
    void aStoreThatCannotBeWrittenIsSaidOnce()
    {
        DocHarness h;
        writeBytes(h.recoveryFolder(), "a file where the store should be");
        Editor &e = h.editor();
        type(e, "a");
        QTRY_VERIFY_WITH_TIMEOUT(!h.ws().outputText().isEmpty(), 20000);
        const QString said = h.ws().outputText();
        QVERIFY2(said.startsWith("Не удалось сохранить копию несохранённого текста в "), qPrintable(said));
        QVERIFY(!said.contains('\n'));
        type(e, "b");
        h.trigger("MenuItem10");
        QCOMPARE(h.ws().outputText(), said);
        QVERIFY(h.dialogs.errors.isEmpty());
        QVERIFY(e.rawText().contains("public static void main"));
    }

    // The next start names the newest copy an earlier run left and how many
    // there are; copies past 30 days go; an empty store adds nothing.
    void startNamesTheNewestCopy()
    {
        QTemporaryDir data;
        const QString folder = data.filePath("recovery");
        RecordingProcessBackend processes;
        ScriptedDialogs dialogs;
        Environment env;
        env.arguments = QStringList{data.filePath("kelda")};
        env.processes = &processes;
        env.dialogs = &dialogs;
        env.recoveryFolder = folder;
        {
            // The start's report comes once the window is up, before what
            // is queued after it.
            KeldaApp empty(env);
            bool queuedAfter = false;
            QTimer::singleShot(0, [&] { queuedAfter = true; });
            QTRY_VERIFY(queuedAfter);
            QCOMPARE(empty.workspace().outputText(), QString());
        }

        const QDateTime now = QDateTime::currentDateTime();
        const auto age = [&](const QString &name, const QDateTime &modified) {
            writeBytes(folder + "/" + name, "text");
            QFile f(folder + "/" + name);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
        };
        age("A 2026-01-01 10-00-00.java", now.addSecs(-600));
        age("B 2026-01-01 10-05-00.java", now.addSecs(-60));
        age("Old 2025-01-01 10-00-00.java", now.addDays(-31));
        KeldaApp app(env);
        QTRY_COMPARE(app.workspace().outputText(),
                 "Несохранённый текст сохранён в копии: " + QDir::toNativeSeparators(folder + "/B 2026-01-01 10-05-00.java")
                     + " (копий в хранилище: 2)");
        QVERIFY(!QFile::exists(folder + "/Old 2025-01-01 10-00-00.java"));
        QCOMPARE(app.workspace().editor->lineCount(), 0);
        QCOMPARE(app.mainWindow().windowTitle(), data.path() + app.workspace().profile.pathSep);
    }
};

QTEST_MAIN(RecoveryTest)
#include "test_recovery.moc"
