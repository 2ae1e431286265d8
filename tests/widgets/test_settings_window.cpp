// The settings window: the stored JDK choice shown, saved and re-read.
#include "toolchain/jdk_settings_window.h"
#include "editor/editor.h"

#include "doubles.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

using namespace kelda;
using namespace kelda::test;

namespace {

// What the window shows: the selected JDK choice (1 default, 2 built-in,
// 3 external), the built-in caption, the path field and why a setting was
// not taken (empty while that line is hidden).
struct Shown {
    int choice = 0;
    QString builtInCaption;
    QString path;
    QString refusal;
};

// Finds a button by its object name: 1 to 3 are the JDK choices, 4 to 6 the encodings. The result
// is null when there is no such button, and callers use it unchecked.
QRadioButton *radio(QWidget *w, int n)
{
    return w->findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(n));
}

Shown shown(QWidget *w)
{
    Shown s;
    for (int n = 1; n <= 3; ++n)
        if (radio(w, n)->isChecked())
            s.choice = n;
    s.builtInCaption = radio(w, 2)->text();
    s.path = w->findChild<QLineEdit *>("Edit1")->text();
    const auto *refusal = w->findChild<QLabel *>("LabelJdkRefused");
    s.refusal = refusal && refusal->isVisible() ? refusal->text() : QString();
    return s;
}

// The click handler has run by the time this returns, so callers can look at the result at once.
// If the button is missing, QVERIFY marks the test failed but leaves only this helper; the caller
// goes on.
void click(QWidget *w, const char *button)
{
    auto *b = w->findChild<QPushButton *>(button);
    QVERIFY(b);
    b->click();
}

// Opens the window as F12 does, lets `act` work on it and closes it if `act`
// left it open. Returns once the window is closed.
void withSettings(Harness &h, const std::function<void(QWidget *)> &act)
{
    // The callback has to be in place before the trigger, which does not return while the modal
    // window is open. The visibility check is there because act may have closed the window itself,
    // as a successful save does.
    whenModalShown([act](QWidget *w) {
        act(w);
        if (w->isVisible())
            qobject_cast<QDialog *>(w)->reject();
    });
    h.trigger("MenuItemOptions");
}

// Opens the window only to read it, then closes it without saving. Tests use it to see what a
// fresh opening shows after an earlier change.
Shown showing(Harness &h)
{
    Shown s;
    withSettings(h, [&](QWidget *w) { s = shown(w); });
    return s;
}

// The program's folder as the profile writes it: the win profile ends it in
// a backslash, which on this host is part of a file name beside the folder.
QString iniPath(const QString &os, const QString &programDir)
{
    // For "/tmp/x/" the win profile gives "/tmp/x\jdk.ini", which here is a file named "x\jdk.ini"
    // in /tmp; otherwise it is "/tmp/x/jdk.ini". cleanPath drops the final slash, which would put
    // the file inside the folder.
    return os == "win" ? QDir::cleanPath(programDir) + "\\jdk.ini" : programDir + "jdk.ini";
}

// Returns a setup step for the harness, which calls it with the program's folder before the
// settings are read. The bytes and the profile are captured by copy, since the step runs after
// this function has returned.
std::function<void(const QString &)> iniHolding(const QByteArray &bytes, const QString &os = "linux")
{
    return [bytes, os](const QString &dir) { writeBytes(iniPath(os, dir), bytes); };
}

} // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void controlsAndCaptions()
    {
        Harness h;
        // The form exists before its first opening, so its controls can be examined without
        // showing it.
        auto *form = h.window().windows().jdkSettings;
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Параметры"));
        QVERIFY(form->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(form->findChild<QGroupBox *>("GroupBox1")->title(), QString("JDK"));
        QCOMPARE(form->findChild<QGroupBox *>("GroupBox2")->title(), QString("Кодировка компилированого файла:"));
        // Listed in the order of RadioButton1 to RadioButton6, hence the index n - 1 below. The
        // comparison is exact, including the two spaces at the end of the third caption.
        const QStringList captions{"По умолчанию", "Встроенная", "Внешняя:  ", "UTF8", "Win1251", "CP860"};
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(radio(form, n)->text(), captions[n - 1]);
        // UTF8 is the one encoding that can be selected; the other two are shown but disabled.
        QVERIFY(radio(form, 4)->isChecked() && radio(form, 4)->isEnabled());
        QVERIFY(!radio(form, 5)->isEnabled() && !radio(form, 6)->isEnabled());
        QCOMPARE(form->findChild<QPushButton *>("Button1")->text(), QString("Сохранить"));
        QCOMPARE(form->findChild<QPushButton *>("Button2")->text(), QString("Закрыть"));
        QCOMPARE(form->findChild<QPushButton *>("Button3")->text(), QString("..."));
        // The encoding choice does not take part in the JDK choice.
        radio(form, 3)->setChecked(true);
        QVERIFY(radio(form, 4)->isChecked());
    }

    void storedChoiceShown_data()
    {
        QTest::addColumn<bool>("hasIni");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("path"); // {builtin}: the folder "runtime" beside the program
        QTest::newRow("no jdk.ini") << false << QByteArray() << 1 << "";
        QTest::newRow("empty jdk.ini") << true << QByteArray() << 1 << "";
        QTest::newRow("one line break") << true << QByteArray("\n") << 1 << "";
        QTest::newRow("runtime") << true << QByteArray("runtime\r\n") << 2 << "";
        QTest::newRow("letter case differs: external") << true << QByteArray("Runtime\n") << 3 << "Runtime";
        QTest::newRow("several lines: the first") << true << QByteArray("/opt/jdk 17\nruntime\n") << 3 << "/opt/jdk 17";
        QTest::newRow("the longest path a folder has") << true << QByteArray(4095, 'a') + "\n" << 3
                                                       << QString(4095, 'a');
        // No folder has a longer path: no JDK is set (refusal below).
        QTest::newRow("longer than any path") << true << QByteArray(4096, 'a') + "\n" << 1 << "";
        QTest::newRow("a megabyte, no line break") << true << QByteArray(1 << 20, 'a') << 1 << "";
        QTest::newRow("binary first line") << true << QByteArray("\x01\xff\xfe\x00z", 5) << 3
                                           << QString::fromUtf8(QByteArray("\x01\xff\xfe\x00z", 5));
    }
    void storedChoiceShown()
    {
        QFETCH(bool, hasIni);
        QFETCH(QByteArray, ini);
        QFETCH(int, choice);
        QFETCH(QString, path);
        Harness h("linux", {}, hasIni ? iniHolding(ini) : std::function<void(const QString &)>());
        const Shown s = showing(h);
        QCOMPARE(s.choice, choice);
        QCOMPARE(s.path, path);
        const QString builtin = QDir::cleanPath(h.programDir()) + "/runtime";
        QCOMPARE(s.builtInCaption, choice == 2 ? "Встроенная(" + builtin + ")" : QString("Встроенная"));
        QCOMPARE(h.ws().jdkDir, choice == 2 ? builtin : path);
        if (ini.size() > 4096) {
            QVERIFY2(s.refusal.startsWith("Первая строка файла jdk.ini не принята: такой папки быть не может: путь "
                                          "к папке не бывает длиннее 4095 байт."),
                     qPrintable(s.refusal));
        } else {
            QCOMPARE(s.refusal, QString());
        }
    }

    // A path typed or pasted into the field that no folder can have is not
    // stored: the window says why and stays open; a path that fits then is.
    void aPathNoFolderHasIsNotSaved()
    {
        Harness h;
        const QString ini = h.programDir() + "jdk.ini";
        QString refusal;
        bool openAfter = false;
        withSettings(h, [&](QWidget *w) {
            radio(w, 3)->setChecked(true);
            w->findChild<QLineEdit *>("Edit1")->setText(QString(300000, QChar(0x0436)));
            click(w, "Button1");
            refusal = shown(w).refusal;
            openAfter = w->isVisible();
            w->findChild<QLineEdit *>("Edit1")->setText("/opt/jdk");
            click(w, "Button1");
        });
        QCOMPARE(refusal, QString("Путь не сохранён: такой папки быть не может: путь к папке не бывает длиннее "
                                  "4095 байт."));
        QVERIFY(openAfter);
        QCOMPARE(readBytes(ini), QByteArray("/opt/jdk\n"));
        QCOMPARE(h.ws().jdkDir, QString("/opt/jdk"));
    }

    // Each choice is saved byte for byte, in force at once and the same after a restart.
    void eachChoiceSavedAndReRead_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("jdkDir"); // {dir}: the program's folder, no separator
        // Differs from the saved choice only for an external JDK with an empty field, which is
        // stored exactly like the default and so comes back as 1.
        QTest::addColumn<int>("shownAfter");
        // The field holds a path here to show that it is ignored unless the external choice is
        // selected: only a line end is written.
        QTest::newRow("win default") << "win" << 1 << "C:\\jdk" << QByteArray("\r\n") << "" << 1;
        QTest::newRow("win built-in") << "win" << 2 << "" << QByteArray("runtime\r\n") << "{dir}\\runtime" << 2;
        QTest::newRow("win external") << "win" << 3 << "C:\\Program Files\\jdk" << QByteArray("C:\\Program Files\\jdk\r\n")
                                      << "C:\\Program Files\\jdk" << 3;
        QTest::newRow("linux default") << "linux" << 1 << "" << QByteArray("\n") << "" << 1;
        QTest::newRow("linux built-in") << "linux" << 2 << "" << QByteArray("runtime\n") << "{dir}/runtime" << 2;
        QTest::newRow("linux external") << "linux" << 3 << "/opt/my jdk" << QByteArray("/opt/my jdk\n")
                                        << "/opt/my jdk" << 3;
        QTest::newRow("external, empty field: the default") << "linux" << 3 << "" << QByteArray("\n") << "" << 1;
    }
    void eachChoiceSavedAndReRead()
    {
        QFETCH(QString, os);
        QFETCH(int, choice);
        QFETCH(QString, field);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, jdkDir);
        QFETCH(int, shownAfter);

        // Stored before: several lines, which saving replaces by one.
        Harness h(os, {}, iniHolding("/old/jdk\nsecond line\n", os));
        const QString ini = iniPath(os, h.programDir());
        // Under the win profile the file lies beside the program's folder, not in it, so it is
        // removed explicitly. The guard also runs when a failing QCOMPARE leaves the function
        // early.
        const auto removeIni = qScopeGuard([ini] { QFile::remove(ini); });
        // Confirms that the helper and the program mean the same file; otherwise the byte checks
        // below would look in the wrong place.
        QCOMPARE(ini, h.ws().programDir + "jdk.ini");
        QCOMPARE(h.ws().jdkSetting, QString("/old/jdk"));
        jdkDir.replace("{dir}", QDir::cleanPath(h.programDir()));
        bool closed = false;
        withSettings(h, [&](QWidget *w) {
            w->findChild<QLineEdit *>("Edit1")->setText(field);
            radio(w, choice)->setChecked(true);
            click(w, "Button1");
            // Noted inside the callback, because withSettings closes a window left open and the
            // difference would be lost afterwards.
            closed = !w->isVisible();
        });
        QVERIFY(closed);
        QVERIFY(h.dialogs.errors.isEmpty());
        QCOMPARE(readBytes(ini), bytes);
        QCOMPARE(h.ws().jdkDir, jdkDir);
        const Shown again = showing(h);
        QCOMPARE(again.choice, shownAfter);
        if (choice == 2)
            QCOMPARE(again.builtInCaption, "Встроенная(" + jdkDir + ")");

        // The next command starts its tool from the new JDK, without a restart.
        QTemporaryDir work;
        h.ws().currentFile = work.filePath("Hello.java");
        h.editor().setLines({"class Hello {}"});
        // The current folder is put back after the command, so that a change made by running the
        // class can't carry over into later rows.
        const QString before = QDir::currentPath();
        h.trigger("MenuItemRunClass");
        QDir::setCurrent(before);
        QCOMPARE(h.processes.starts.size(), 1);
        // With no JDK folder the bare name "java" is started; otherwise the folder, the profile's
        // subfolder and "java" are joined, without a suffix in either profile.
        QCOMPARE(h.processes.starts[0].executable, jdkDir.isEmpty() ? "java" : jdkDir + h.ws().profile.binSubdir + "java");

        // A restart reads the same choice.
        Harness restarted(os, {}, iniHolding(bytes, os));
        // The file has already been read when the constructor returns, so it can go before the
        // checks, which may leave the function early.
        QFile::remove(iniPath(os, restarted.programDir()));
        QCOMPARE(restarted.ws().jdkSetting, h.ws().jdkSetting);
        // The two harnesses have different program folders, so each is replaced by "{dir}" first:
        // "/tmp/a/runtime" and "/tmp/b/runtime" both become "{dir}/runtime".
        QCOMPARE(QString(restarted.ws().jdkDir).replace(QDir::cleanPath(restarted.programDir()), "{dir}"),
                 QString(jdkDir).replace(QDir::cleanPath(h.programDir()), "{dir}"));
    }

    void folderDialog()
    {
        Harness h("linux", {}, iniHolding("runtime\n"));
        // The answers are used in the order queued: the first click on "..." picks this folder,
        // the second is cancelled.
        h.dialogs.confirmWith("/opt/picked jdk");
        h.dialogs.cancelNext();
        Shown picked, cancelled;
        withSettings(h, [&](QWidget *w) {
            click(w, "Button3");
            picked = shown(w);
            // Moves the selection away from the external choice, so that the cancelled dialog can
            // be seen to leave it alone.
            radio(w, 2)->setChecked(true);
            click(w, "Button3");
            cancelled = shown(w);
        });
        // Picking a folder also selects the external choice; the test never checks that button
        // itself.
        QCOMPARE(picked.choice, 3);
        QCOMPARE(picked.path, QString("/opt/picked jdk"));
        // Cancel empties the field and keeps the selection.
        QCOMPARE(cancelled.choice, 2);
        QCOMPARE(cancelled.path, QString());
        QCOMPARE(h.dialogs.shownFileDialogs.size(), 2);
        const FileDialog &second = h.dialogs.shownFileDialogs[1];
        QCOMPARE(second.kind, FileDialog::Kind::Folder);
        QCOMPARE(second.objectName, QString("SelectDirectoryDialog1"));
        QCOMPARE(second.fileName, QString("/opt/picked jdk")); // the dialog keeps its last folder
        // Nothing was saved.
        QCOMPARE(readBytes(h.programDir() + "jdk.ini"), QByteArray("runtime\n"));
        QCOMPARE(h.ws().jdkSetting, QString("runtime"));
    }

    void closeStoresNothing()
    {
        Harness h("linux", {}, iniHolding("runtime\n"));
        withSettings(h, [&](QWidget *w) {
            // Both the field and the selection are changed before closing, so a stray save would
            // show up in the file and in the setting.
            w->findChild<QLineEdit *>("Edit1")->setText("/typed/jdk");
            radio(w, 1)->setChecked(true);
            click(w, "Button2");
        });
        QCOMPARE(readBytes(h.programDir() + "jdk.ini"), QByteArray("runtime\n"));
        QCOMPARE(h.ws().jdkSetting, QString("runtime"));
        // The stored choice is selected again; the path field keeps its text.
        const Shown s = showing(h);
        QCOMPARE(s.choice, 2);
        QCOMPARE(s.path, QString("/typed/jdk"));
    }

    void writeFailureKeepsTheWindowOpen()
    {
        Harness h;
        // A folder under the file's name makes the write fail on any host, without depending on
        // permissions.
        QVERIFY(QDir().mkpath(h.programDir() + "jdk.ini")); // a folder where the file should go
        bool open = false;
        withSettings(h, [&](QWidget *w) {
            w->findChild<QLineEdit *>("Edit1")->setText("/opt/jdk");
            radio(w, 3)->setChecked(true);
            click(w, "Button1");
            // Read before withSettings rejects the window, which it does here because the failed
            // save left it open.
            open = w->isVisible();
        });
        QVERIFY(open);
        QCOMPARE(h.dialogs.errors.size(), 1);
        // Only the beginning is compared, leaving room for further text after the file's path.
        QVERIFY(h.dialogs.errors[0].startsWith("Не удалось записать файл " + h.programDir() + "jdk.ini"));
        // The new choice is in force for this run.
        QCOMPARE(h.ws().jdkSetting, QString("/opt/jdk"));
        QCOMPARE(h.ws().jdkDir, QString("/opt/jdk"));
        // The failed save must not have replaced the folder by a file.
        QVERIFY(QFileInfo(h.programDir() + "jdk.ini").isDir());
    }
};

QTEST_MAIN(SettingsWindowTest)
#include "test_settings_window.moc"
