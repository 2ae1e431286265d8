// Start-up: the workspace filled from the profile, the command line and the
// settings files beside the program.
#include "app/about_windows.h"
#include "app/kelda_app.h"
#include "completion/keyword_window.h"
#include "packaging/jar_extras_window.h"
#include "templates/template_browser.h"
#include "toolchain/jdk_settings_window.h"
#include "base/rules/paths.h"
#include "base/rules/profile.h"
#include "editor/editor.h"

#include "doubles.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace kelda;
using namespace kelda::test;

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void withoutArgument()
    {
        Harness h;
        Workspace &ws = h.ws();
        QCOMPARE(ws.profile.osName, QString("linux"));
        QCOMPARE(ws.programPath, h.programPath());
        QCOMPARE(ws.programDir, h.programDir());
        QCOMPARE(ws.currentFile, QString());
        // With no file open the folder is the profile's bare separator, not an empty string.
        QCOMPARE(ws.fileDir, QString("/"));
        QCOMPARE(ws.jdkSetting, QString());
        QCOMPARE(ws.jdkDir, QString());
        // An editor without text counts no lines at all, rather than one empty line.
        QCOMPARE(h.editor().lineCount(), 0);
        QCOMPARE(h.window().windowTitle(), h.programDir());
        QCOMPARE(ws.versionText, QString("Версия редактора : " KELDA_VERSION "-p-win-mini-fx  "));
        QCOMPARE(h.window().findChild<QLabel *>("Label1")->text(), ws.versionText);
        QVERIFY(h.editor().completionItems().isEmpty());
        QCOMPARE(h.editor().tabWidth(), 4);

        // All seven windows exist from the start; the secondary ones hidden and modal-ready.
        QCOMPARE(h.window().objectName(), QString("Form1"));
        const SecondaryWindows &w = h.window().windows();
        const QList<QDialog *> secondary{w.jarExtras, w.jdkSettings, w.keywords, w.about, w.participants, w.templateBrowser};
        // The order of the list matters: position i must hold the window named Form(i + 2), as
        // Form1 is the main window. So jarExtras at 0 is Form2 and templateBrowser at 5 is Form7.
        for (int i = 0; i < secondary.size(); ++i) {
            QDialog *window = secondary[i];
            QVERIFY(window);
            QCOMPARE(window->objectName(), QString("Form%1").arg(i + 2));
            QVERIFY(!window->isVisible());
            QCOMPARE(window->parentWidget(), &h.window());
        }
    }

    void profilesFillTheirValues()
    {
        // The profile is picked by name, so the Windows values can be checked on any system.
        Harness win("win");
        const Profile &w = win.ws().profile;
        QCOMPARE(w.pathSep, QString("\\"));
        QCOMPARE(w.binSubdir, QString("\\bin\\"));
        QCOMPARE(w.jarLauncher, QString("javaw "));
        QCOMPARE(w.compileRunScript, QString("0_compile_run.bat"));
        QCOMPARE(w.runScript, QString("0_run.bat"));
        QCOMPARE(w.jshellName, QString("jshell.exe"));
        QCOMPARE(win.ws().fileDir, QString("\\"));
        Harness lin("linux");
        const Profile &l = lin.ws().profile;
        QCOMPARE(l.binSubdir, QString("/bin/"));
        QCOMPARE(l.jarLauncher, QString("java "));
        QCOMPARE(l.jshellName, QString("jshell"));
        QCOMPARE(lin.ws().javacName + lin.ws().javaName + lin.ws().javawName, QString("javacjavajavaw"));
    }

    // A relative path is made absolute against the start folder, once: when
    // a command has made another folder current (the compile enters the
    // file's folder), the save still writes the file that was opened, even
    // where the relative path would name another file from there.
    void fileOnTheCommandLine()
    {
        QTemporaryDir work;
        writeBytes(work.filePath("src/Hello.java"), "class Hello {\r\n}\r\n");
        // This folder makes src/src/Hello.java a path that could be written. Without it, a save
        // through the relative path from src would have nowhere to go, and the last check would
        // hold for the wrong reason.
        QVERIFY(QDir(work.path()).mkpath("src/src"));
        // Declared after work, so it is destroyed before the temporary folder is removed.
        const CurrentDirKept kept;
        QDir::setCurrent(work.path());
        Harness h("linux", {"./src/Hello.java", "ignored.java"});
        // Built from the current path, not work.path(): the two can differ where the temporary
        // folder is reached through a symbolic link. The expected path also has no "./", so the
        // argument must be cleaned as well as made absolute.
        const QString absolute = QDir::currentPath() + "/src/Hello.java";
        QCOMPARE(h.ws().currentFile, absolute);
        QCOMPARE(h.ws().fileDir, QDir::currentPath() + "/src/");
        QCOMPARE(h.editor().lines(), (QList<QByteArray>{"class Hello {", "}"}));
        QCOMPARE(h.window().windowTitle(), h.programDir());
        QVERIFY(h.window().startupError().isEmpty());

        QDir::setCurrent(work.filePath("src"));
        h.editor().setLines({"class Hello {", "    // saved", "}"});
        h.trigger("MenuItemSave");
        // The file was opened with CRLF line ends, but under the linux profile it is saved with
        // LF.
        QCOMPARE(readBytes(absolute), QByteArray("class Hello {\n    // saved\n}\n"));
        QVERIFY(!QFileInfo::exists(work.filePath("src/src/Hello.java")));
    }

    void unreadableFileStillStarts_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("missing") << "/nonexistent/Gone.java";
        QTest::newRow("a folder") << "/tmp";
    }
    void unreadableFileStillStarts()
    {
        QFETCH(QString, argument);
        Harness h("linux", {argument}, [](const QString &dir) { writeBytes(dir + "jdk.ini", "/opt/jdk\n"); });
        // The path stays the current file although nothing could be read from it.
        QCOMPARE(h.ws().currentFile, argument);
        QCOMPARE(h.ws().jdkDir, QString("/opt/jdk")); // the later steps ran
        QCOMPARE(h.window().windowTitle(), h.programDir());
        QCOMPARE(h.editor().lineCount(), 0);
        // The error is held back until the main window is shown; building the application must not
        // open a dialog.
        QVERIFY(h.dialogs.errors.isEmpty());
        h.app->show();
        // The message may arrive only once events are processed, so the check is retried while the
        // event loop runs.
        QTRY_COMPARE(h.dialogs.errors.size(), 1);
        QVERIFY(h.dialogs.errors.constFirst().contains(argument));
    }

    void jdkIni_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("jdkDirAfterProgramDir"); // "" or the part after programDir
        QTest::addColumn<QString>("jdkDir");
        QTest::newRow("missing") << false << QByteArray() << "" << "" << "";
        QTest::newRow("empty file") << true << QByteArray() << "" << "" << "";
        QTest::newRow("empty line") << true << QByteArray("\n") << "" << "" << "";
        QTest::newRow("runtime") << true << QByteArray("runtime\r\n") << "runtime" << "runtime" << "";
        QTest::newRow("Runtime is a folder") << true << QByteArray("Runtime\n") << "Runtime" << "" << "Runtime";
        QTest::newRow("first line only") << true << QByteArray("/opt/jdk-17\n/other\n") << "/opt/jdk-17" << ""
                                         << "/opt/jdk-17";
        QTest::newRow("kept as typed") << true << QByteArray(" /opt/jdk/ ") << " /opt/jdk/ " << "" << " /opt/jdk/ ";
        QTest::newRow("binary line") << true << QByteArray(1300, '\xff') << QString(1300, QChar(0xFFFD)) << ""
                                     << QString(1300, QChar(0xFFFD));
        // Longer than any folder's path: the default, whatever it holds.
        QTest::newRow("binary long line") << true << QByteArray(200000, '\xff') << "" << "" << "";
    }
    void jdkIni()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        Harness h("linux", {}, [&](const QString &dir) {
            if (exists)
                writeBytes(dir + "jdk.ini", content);
        });
        QTEST(h.ws().jdkSetting, "setting");
        QFETCH(QString, jdkDirAfterProgramDir);
        QFETCH(QString, jdkDir);
        QCOMPARE(h.ws().jdkDir, jdkDirAfterProgramDir.isEmpty() ? jdkDir : h.programDir() + jdkDirAfterProgramDir);
    }

    // As the program really starts: the built-in profile, and the program's
    // path as the system gives it (on Windows "C:\\...\\kelda.exe", so
    // programDir ends in a backslash). The settings beside the program are
    // read, and the quick start writes beside it.
    void builtInProfileFindsFilesBesideTheProgram()
    {
        QTemporaryDir dir;
        const Profile p = Profile::builtIn();
        const QString programDir = (p.isWin() ? QDir::toNativeSeparators(dir.path()) : dir.path()) + p.pathSep;
        writeBytes(dir.filePath("jdk.ini"), "runtime\r\n");
        writeBytes(dir.filePath("key_java.ini"), "class\r\npublic\r\n");
        // The application gets pointers to these two, so they are declared before it and outlive
        // it.
        RecordingProcessBackend processes;
        ScriptedDialogs dialogs;
        Environment env;
        // No file of this name is created; only the folder part of the path matters here.
        env.arguments = QStringList{programDir + "kelda.exe"};
        env.processes = &processes;
        env.dialogs = &dialogs;
        KeldaApp app(env);
        Workspace &ws = app.workspace();
        QCOMPARE(ws.programDir, programDir);
        QCOMPARE(app.mainWindow().windowTitle(), programDir);
        QCOMPARE(ws.jdkDir, programDir + "runtime");
        QCOMPARE(ws.editor->completionItems(), (QList<QByteArray>{"class", "public"}));

        const CurrentDirKept kept;
        app.mainWindow().findChild<QAction *>("MenuItemFirstJava")->trigger();
        QVERIFY(dialogs.errors.isEmpty());
        QCOMPARE(ws.currentFile, programDir + "first.java");
        QVERIFY(QFileInfo(dir.filePath("first.java")).isFile());
        QCOMPARE(ws.editor->wholeText(), readBytes(dir.filePath("first.java")));
    }

    void keywordFileFillsCompletionInFileOrder()
    {
        // CRLF and LF are mixed on purpose. The blank line stays as an empty entry, while the
        // final line end adds none, which makes four entries.
        Harness h("linux", {}, [](const QString &dir) { writeBytes(dir + "key_java.ini", "while\r\nabstract\n\nSystem.out.println\n"); });
        QCOMPARE(h.editor().completionItems(), (QList<QByteArray>{"while", "abstract", "", "System.out.println"}));
    }

    // A jdk.ini whose first line is a megabyte long: no JDK is set, and F7
    // starts the bare javac at once; what it shows stays a line's length.
    void aMegabyteJdkIniLineSetsNoJdk()
    {
        Harness h(Profile::builtInName(), {"{dir}Hello.java"}, [](const QString &dir) {
            writeBytes(dir + "jdk.ini", QByteArray(1 << 20, 'j') + "\n");
            writeBytes(dir + "Hello.java", "public class Hello {}\n");
        });
        QCOMPARE(h.ws().jdkDir, QString());
        QVERIFY2(h.ws().jdkSettingRefused.contains("такой папки быть не может"), qPrintable(h.ws().jdkSettingRefused));
        h.trigger("MenuItemCompileOnly");
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        QCOMPARE(h.processes.starts.size(), 1);
        QCOMPARE(h.processes.starts[0].executable, QString("javac"));
        QVERIFY(h.ws().outputText().size() < 1000);
    }

#ifdef Q_OS_UNIX
    // A file whose name holds a byte that is no UTF-8 (a Latin-1 "é"): named
    // on the command line, it opens; a save cannot write that name, and
    // says so, and writes no file of another name either.
    void aNameThatIsNoUtf8Opens()
    {
        QTemporaryDir dir;
        const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xe9.java";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        const QByteArray text = "class Cafe {}\n";
        QVERIFY(::write(fd, text.constData(), size_t(text.size())) == text.size());
        ::close(fd);
        Harness h("linux", {fileNameFromBytes(raw)});
        QCOMPARE(h.ws().currentFile, fileNameFromBytes(raw));
        QVERIFY2(h.app->mainWindow().startupError().isEmpty(), qPrintable(h.app->mainWindow().startupError()));
        QCOMPARE(h.editor().lines(), QList<QByteArray>{"class Cafe {}"});

        QTest::keyClicks(&h.editor(), "// ");
        h.trigger("MenuItemSave");
        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY2(h.dialogs.errors[0].contains("байты не в кодировке UTF-8"), qPrintable(h.dialogs.errors[0]));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0); // Qt lists no such name
        struct stat st {};
        QCOMPARE(::stat(raw.constData(), &st), 0);
        QCOMPARE(qint64(st.st_size), qint64(text.size()));
    }
#endif
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included at the end
// for the test slots to be found.
QTEST_MAIN(StartupTest)
#include "test_startup.moc"
