// Hostile file names end to end. Linux, with the real JDK: javac gets every
// name as one argument and compiles it, nothing in the name runs as a
// command, and a name java would read as an option, an argument file or no
// class at all is refused with a message before anything starts. Windows,
// with the stand-in tool as the JDK: javac's command line gives the system's
// parser the path back unchanged, and the scripts and the run are refused.
#include "editor/editor.h"
#include "process/process_runner.h"

#include "doubles.h"
#include "needed_tools.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#endif

using namespace kelda;
using namespace kelda::test;
using Lines = QList<QByteArray>;

class HostileNamesEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;

    QString folder() const { return m_tmp.path() + "/work"; }

    // A program that leaves "ran.txt" in its folder when it runs, as the
    // document at `path`.
    static void openRanProgram(Harness &h, const QString &path)
    {
        h.ws().currentFile = path;
        h.editor().setLines({"class Hello {",
                             "    public static void main(String[] args) throws Exception {",
                             "        java.nio.file.Files.writeString(java.nio.file.Path.of(\"ran.txt\"), \"ran\");",
                             "    }",
                             "}"});
    }

private slots:
#ifndef Q_OS_WIN
    void initTestCase()
    {
        KELDA_NEEDS_TOOL(!QStandardPaths::findExecutable("javac").isEmpty(), "no javac on the search path");
    }
#endif
    void init()
    {
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
        // What an argument file "@x" would hand java: a run of something else.
        writeBytes(folder() + "/x", "-version\n");
    }

#ifndef Q_OS_WIN
    void compiledButNotRun_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("named");
        QTest::newRow("argument file") << "@x.java" << "«@»";
        QTest::newRow("option") << "-version.java" << "«-»";
        QTest::newRow("commands for cmd") << "a&mkdir PWNED&b.java" << "символ «&»";
        QTest::newRow("commands for a shell") << "$(mkdir PWNED);x.java" << "символ «(»";
        QTest::newRow("markup") << "<img src=x>.java" << "символ «<»";
        QTest::newRow("tab") << "a\tb.java" << "U+0009";
    }
    void compiledButNotRun()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, named);
        Harness h("linux", {}, {}, Harness::Processes::Real);
        openRanProgram(h, folder() + "/" + fileName);

        h.trigger("MenuItemCompileOnly");
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        QVERIFY(QFileInfo::exists(folder() + "/Hello.class"));

        h.ws().showInOutput(QString());
        h.trigger("MenuItemRunClass");
        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY2(h.dialogs.errors[0].startsWith("Команда не выполнена: "), qPrintable(h.dialogs.errors[0]));
        QVERIFY2(h.dialogs.errors[0].contains(named), qPrintable(h.dialogs.errors[0]));
        QCOMPARE(h.ws().outputText(), QString()); // nothing was started, so nothing echoed
        QVERIFY(!QFileInfo::exists(folder() + "/ran.txt"));
        QCOMPARE(QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

    // A folder whose name holds ":", java's class path separator here, runs
    // its own class: the class path is ".", the folder the run starts in.
    void classPathSeparatorInTheFolder_data()
    {
        QTest::addColumn<QString>("subfolder");
        QTest::newRow("a lesson's name") << "Урок 1: циклы";
        QTest::newRow("a name that adds another folder") << "a:" + m_tmp.path() + "/evil";
    }
    void classPathSeparatorInTheFolder()
    {
        QFETCH(QString, subfolder);
        const QString lesson = folder() + "/" + subfolder;
        QVERIFY(QDir().mkpath(lesson));
        Harness h("linux", {}, {}, Harness::Processes::Real);
        openRanProgram(h, lesson + "/Hello.java");
        h.trigger("MenuItemCompileOnly");
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        h.trigger("MenuItemRunClass");
        h.realProcesses.waitForLast();
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        QCOMPARE(readBytes(lesson + "/ran.txt"), QByteArray("ran"));
        QVERIFY2(h.ws().outputText().contains("java -cp . Hello"), qPrintable(h.ws().outputText()));
    }
#else
    void standInSeesThePathRefusedNamesStartNothing_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("named");
        QTest::newRow("commands for cmd") << "a&mkdir PWNED&b.java" << "символ «&»";
        QTest::newRow("argument file") << "@x.java" << "«@»";
        QTest::newRow("option") << "-version.java" << "«-»";
        QTest::newRow("percent") << "a%PATH%b.java" << "символ «%»";
        QTest::newRow("caret and exclamation") << "a^b!.java" << "символ «^»";
    }
    void standInSeesThePathRefusedNamesStartNothing()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, named);
        const QString jdk = m_tmp.path() + "/jdk 17";
        QDir().mkpath(jdk + "/bin");
        for (const char *tool : {"javac.exe", "java.exe"}) {
            QFile::remove(jdk + "/bin/" + tool);
            QVERIFY(QFile::copy(qEnvironmentVariable("KELDA_TEST_STANDIN"), jdk + "/bin/" + tool));
        }
        const QString log = QDir::toNativeSeparators(m_tmp.filePath("log.txt"));
        QFile::remove(log);
        qputenv("KELDA_STANDIN_LOG", log.toUtf8());

        Harness h("win", {}, {}, Harness::Processes::Real);
        h.ws().jdkDir = QDir::toNativeSeparators(jdk);
        const QString source = QDir::toNativeSeparators(folder() + "/R&D (x86) 100%/" + fileName);
        QVERIFY(QDir().mkpath(folder() + "/R&D (x86) 100%"));
        h.ws().currentFile = source;
        h.editor().setLines({"class Hello {", "}"});

        // javac: the source comes back from the command line as it is.
        h.trigger("MenuItemCompileOnly");
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        QString commandLine;
        for (const QByteArray &line : readBytes(log).split('\n'))
            if (line.startsWith("cmdline="))
                commandLine = QString::fromUtf8(line.mid(8)).remove('\r');
        int count = 0;
        LPWSTR *words = CommandLineToArgvW(reinterpret_cast<LPCWSTR>(commandLine.utf16()), &count);
        QVERIFY2(words && count == 4, qPrintable(commandLine));
        QCOMPARE(QString::fromWCharArray(words[3]), source);
        LocalFree(words);

        // The script and the run are refused; nothing more starts.
        const QByteArray logged = readBytes(log);
        h.trigger("MenuItemScriptCompile");
        h.trigger("MenuItemRunClass");
        QCOMPARE(h.dialogs.errors.size(), 2);
        QVERIFY2(h.dialogs.errors[0].startsWith("Скрипт не записан: ") && h.dialogs.errors[0].contains(named),
                 qPrintable(h.dialogs.errors[0]));
        QVERIFY2(h.dialogs.errors[1].startsWith("Команда не выполнена: "), qPrintable(h.dialogs.errors[1]));
        QVERIFY(!QFileInfo::exists(folder() + "/R&D (x86) 100%/0_compile_run.bat"));
        QCOMPARE(readBytes(log), logged);
        QVERIFY(!QFileInfo::exists(folder() + "/R&D (x86) 100%/PWNED"));
    }
#endif
};

QTEST_MAIN(HostileNamesEndToEnd)
#include "test_hostile_names.moc"
