// Line splitting and joining, the atomic writer, and the path rules.
#include "build/process_runner.h"
#include "workspace/dialogs.h"
#include "workspace/errors.h"
#include "workspace/paths.h"
#include "workspace/text_file.h"

#include "doubles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace kelda;

using Lines = QList<QByteArray>;

class TextAndPaths : public QObject {
    Q_OBJECT

private slots:
    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("empty file has no lines") << QByteArray() << Lines{};
        QTest::newRow("a lone break is one empty line") << QByteArray("\n") << Lines{""};
        QTest::newRow("final break adds no line") << QByteArray("a\nb\n") << Lines{"a", "b"};
        QTest::newRow("no final break") << QByteArray("a\nb") << Lines{"a", "b"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << Lines{"a", "b"};
        QTest::newRow("CR alone") << QByteArray("a\rb\r") << Lines{"a", "b"};
        QTest::newRow("mixed, empty lines kept") << QByteArray("a\r\n\n\rb") << Lines{"a", "", "", "b"};
        QTest::newRow("CR LF split from LF CR") << QByteArray("a\n\rb") << Lines{"a", "", "b"};
        QTest::newRow("bytes untouched") << QByteArray("\xcf\xf0\x00\xff\n", 5) << Lines{QByteArray("\xcf\xf0\x00\xff", 4)};
    }
    void splitLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(Lines, lines);
        QCOMPARE(kelda::splitLines(text), lines);
    }

    void joinLinesEndsEveryLine()
    {
        QCOMPARE(joinLines({}, "\r\n"), QByteArray());
        QCOMPARE(joinLines({""}, "\r\n"), QByteArray("\r\n"));
        QCOMPARE(joinLines({"a", "b"}, "\n"), QByteArray("a\nb\n"));
    }

    void writerReplacesAndFailsSafely()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.txt");
        writeTextLines(path, QStringList{"Привет", ""}, "\r\n");
        const QByteArray old("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\r\n\r\n");
        QCOMPARE(test::readBytes(path), old);

        // A full disk (a file size limit stands in for it, root included):
        // the write fails with the system's reason and the old file stays.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &small);
        QString failure;
        try {
            writeTextLines(path, QStringList{QString(1000, 'x')}, "\n");
        } catch (const KeldaError &e) {
            failure = e.text();
        }
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(failure.contains(path));
        QCOMPARE(test::readBytes(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"}); // no temporary left
    }

    void writerRefusesReadOnlyFileAndMissingFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ro.txt");
        test::writeBytes(path, "old");
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QVERIFY_THROWS_EXCEPTION(KeldaError, writeTextLines(path, QStringList{"x"}, "\n"));
        QCOMPARE(test::readBytes(path), QByteArray("old"));
        QVERIFY_THROWS_EXCEPTION(KeldaError, writeTextLines(dir.filePath("gone/x.txt"), QStringList{"x"}, "\n"));
        QVERIFY_THROWS_EXCEPTION(KeldaError, writeTextLines(QString(), QStringList{"x"}, "\n"));
        QVERIFY_THROWS_EXCEPTION(KeldaError, readFileBytes(dir.filePath("missing.txt")));
        QVERIFY_THROWS_EXCEPTION(KeldaError, readFileBytes(dir.path()));
    }

    void pathRules_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folderWithSep");
        QTest::newRow("win") << "win" << "D:\\work\\Hello.java" << "D:\\work" << "Hello.java" << "D:\\work\\";
        QTest::newRow("win accepts /") << "win" << "/tmp/x/Hello.java" << "/tmp/x" << "Hello.java" << "/tmp/x\\";
        QTest::newRow("linux") << "linux" << "/home/p/Hello.java" << "/home/p" << "Hello.java" << "/home/p/";
        QTest::newRow("linux keeps backslash") << "linux" << "a\\b.java" << "" << "a\\b.java" << "/";
        QTest::newRow("no folder") << "linux" << "Hello.java" << "" << "Hello.java" << "/";
        QTest::newRow("empty") << "win" << "" << "" << "" << "\\";
        QTest::newRow("root") << "linux" << "/kelda" << "/" << "kelda" << "/";
        QTest::newRow("relative") << "linux" << "src/Hello.java" << "src" << "Hello.java" << "src/";
    }
    void pathRules()
    {
        QFETCH(QString, os);
        QFETCH(QString, path);
        const Profile p = Profile::byName(os);
        QTEST(folderPart(path, p), "folder");
        QTEST(fileNamePart(path, p), "name");
        QTEST(folderWithSeparator(path, p), "folderWithSep");
    }

    void classNames()
    {
        QCOMPARE(classBaseName("Hello.java"), QString("Hello"));
        QCOMPARE(classBaseName("Hello.txt"), QString("Hell"));
        QCOMPARE(classBaseName("X.jav"), QString());
        QCOMPARE(classBaseName(""), QString());
        QCOMPARE(qualifiedClassName("demo.app", "Hello"), QString("demo.app.Hello"));
        QCOMPARE(qualifiedClassName("", "Hello"), QString("Hello"));
    }

    void windowsCommandLine_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "javac" << QStringList{"-encoding", "utf8", "D:\\w\\A.java"}
                               << "javac -encoding utf8 D:\\w\\A.java";
        QTest::newRow("blanks quoted") << "C:\\Program Files\\jdk\\bin\\java"
                                       << QStringList{"-cp", "D:\\my work", "A"}
                                       << "\"C:\\Program Files\\jdk\\bin\\java\" -cp \"D:\\my work\" A";
        QTest::newRow("a quote stops quoting") << "x" << QStringList{"say \"hi\""} << "x say \"hi\"";
        QTest::newRow("empty arguments stay") << "java" << QStringList{"-cp", "", ""} << "java -cp  ";
    }
    void windowsCommandLine()
    {
        QFETCH(QString, exe);
        QFETCH(QStringList, args);
        QTEST(kelda::windowsCommandLine(exe, args), "line");
    }

    void terminalChoice()
    {
        auto only = [](const QString &present) {
            return [present](const QString &name) { return name == present ? "/usr/bin/" + name : QString(); };
        };
        auto t = terminalCommand("/opt/jdk/bin/jshell", {"-q"}, only("xterm"));
        QVERIFY(t);
        QCOMPARE(t->program, QString("/usr/bin/xterm"));
        QCOMPARE(t->arguments, (QStringList{"-e", "/opt/jdk/bin/jshell", "-q"}));
        t = terminalCommand("jshell", {}, [](const QString &name) {
            return name == "xterm" || name == "x-terminal-emulator" ? "/usr/bin/" + name : QString();
        });
        QCOMPARE(t->program, QString("/usr/bin/x-terminal-emulator"));
        t = terminalCommand("jshell", {}, only("gnome-terminal"));
        QCOMPARE(t->arguments, (QStringList{"--", "jshell"}));
        QVERIFY(!terminalCommand("jshell", {}, only("none")));
    }

    void dialogFilters()
    {
        QCOMPARE(qtNameFilters("Файлы Java (*.java)|*.java"), QStringList{"Файлы Java (*.java)"});
        QCOMPARE(qtNameFilters("Документ HTML (*.htm,*.html)|*.htm;*.html"),
                 QStringList{"Документ HTML (*.htm *.html)"});
        QCOMPARE(qtNameFilters("Файлы (*.*)|*.*"), QStringList{"Файлы (*.*)"});
    }
};

QTEST_GUILESS_MAIN(TextAndPaths)
#include "test_text_and_paths.moc"
