// The byte-exact texts of packaging: the two batch scripts, the jar manifest,
// the jar tool's arguments and echo, the extra-entries file and the registry file.
#include "base/rules/list_entries.h"
#include "integration/rules/jar_association_text.h"
#include "packaging/rules/extra_entries_file.h"
#include "packaging/rules/jar_texts.h"
#include "scripts/rules/script_texts.h"
#include "base/rules/lines.h"

#include <QFile>
#include <QTest>

using namespace kelda;

namespace {

// Compares generated packaging texts with expected bytes, down to blanks and line breaks, because
// batch files, the jar tool and the registry read them literally. The rules return lists of lines,
// which a helper joins into the bytes a file would hold; the scripts are held against golden files
// whose variable lines are filled in from the row. The jar command is checked twice over, as the
// arguments really passed and as the echo shown, and the two differ in places. Odd inputs have
// rows too, which fix the present results as firmly as the ordinary ones.
const QString win = QStringLiteral("\\bin\\");

// A break follows the last line as well: the 14 lines of the registry file give 14 breaks. Text is
// turned to UTF-8, so Cyrillic rows compare by bytes.
QByteArray crlf(const QStringList &lines)
{
    return joinLines(toUtf8Lines(lines), "\r\n");
}

// A script as it must stand (tests/golden/, shared with the Windows smoke
// test), with its variable lines filled in.
QByteArray expectedScript(const QString &name, const QString &pathLine, const QString &compileLine,
                          const QString &runLine)
{
    // The path is a Qt resource, so the golden files must be compiled into the test; if one is
    // not, the run is aborted.
    QFile golden(":/golden/" + name);
    if (!golden.open(QIODevice::ReadOnly))
        qFatal("the golden script %s is not built in", qPrintable(name));
    // The markers are replaced in a copy of the file's bytes. Replacing a marker that does not
    // occur changes nothing, so the same chain serves both scripts.
    return golden.readAll()
        .replace("@PATH_LINE@", pathLine.toUtf8())
        .replace("@COMPILE_LINE@", compileLine.toUtf8())
        .replace("@RUN_LINE@", runLine.toUtf8());
}

} // namespace

class PackagingTextsTest : public QObject {
    Q_OBJECT

private slots:
    void scripts_data()
    {
        QTest::addColumn<QString>("jdkDir");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("packageName");
        QTest::addColumn<QString>("pathLine");
        QTest::addColumn<QString>("compileLine");
        QTest::addColumn<QString>("runLine");
        // Without a package the place of "-d ./" stays empty, which leaves two blanks after javac.
        // They belong to the expected bytes.
        QTest::newRow("no package") << "C:\\jdk-17" << "Hello.java" << ""
                                    << "set path=\"C:\\jdk-17\\bin\\\";%path%"
                                    << "javac  -encoding utf8 Hello.java" << "java Hello";
        // With a package, "-d ./" makes javac lay out the package folders, and java needs the full
        // class name to find the class in them.
        QTest::newRow("package") << "C:\\jdk-17" << "Hello.java" << "demo.app"
                                 << "set path=\"C:\\jdk-17\\bin\\\";%path%"
                                 << "javac -d ./ -encoding utf8 Hello.java" << "java demo.app.Hello";
        // The bin part is appended even to an empty folder, giving "\bin\".
        QTest::newRow("empty jdkDir") << "" << "Hello.java" << "" << "set path=\"\\bin\\\";%path%"
                                      << "javac  -encoding utf8 Hello.java" << "java Hello";
        // A final backslash is not merged with the one that begins the bin part, so two stand in a
        // row.
        QTest::newRow("jdkDir ends in a backslash") << "C:\\jdk\\" << "Hello.java" << ""
                                                    << "set path=\"C:\\jdk\\\\bin\\\";%path%"
                                                    << "javac  -encoding utf8 Hello.java" << "java Hello";
        // Percent signs are passed on as they are, not doubled for the batch file.
        QTest::newRow("jdkDir with blanks and %") << "C:\\Program Files\\Java %x%" << "Hello.java" << ""
                                                  << "set path=\"C:\\Program Files\\Java %x%\\bin\\\";%path%"
                                                  << "javac  -encoding utf8 Hello.java" << "java Hello";
        // The class name is the file name less its last five characters, the length of ".java".
        // "X.jav" has just five, so nothing is left and the line ends in a blank.
        QTest::newRow("short name") << "" << "X.jav" << "" << "set path=\"\\bin\\\";%path%"
                                    << "javac  -encoding utf8 X.jav" << "java ";
        // The package and its dot are still written before the empty class name.
        QTest::newRow("short name, package") << "" << "X.jav" << "demo.app" << "set path=\"\\bin\\\";%path%"
                                             << "javac -d ./ -encoding utf8 X.jav" << "java demo.app.";
        // The ending is cut by length, not by what it says: "Hello.txt" has nine characters, and
        // the first four remain.
        QTest::newRow("not a java file") << "" << "Hello.txt" << "" << "set path=\"\\bin\\\";%path%"
                                         << "javac  -encoding utf8 Hello.txt" << "java Hell";
        QTest::newRow("non-ASCII") << "D:\\Программы\\jdk" << "Привет.java" << "пакет"
                                   << "set path=\"D:\\Программы\\jdk\\bin\\\";%path%"
                                   << "javac -d ./ -encoding utf8 Привет.java" << "java пакет.Привет";
    }
    void scripts()
    {
        QFETCH(QString, jdkDir);
        QFETCH(QString, fileName);
        QFETCH(QString, packageName);
        QFETCH(QString, pathLine);
        QFETCH(QString, compileLine);
        QFETCH(QString, runLine);
        const ScriptNames names{.jdkDir = jdkDir, .binSubdir = win, .fileName = fileName, .packageName = packageName};
        const QStringList compileRun = compileRunScriptLines(names);
        // The joined bytes would not show a single list entry that holds a line break of its own;
        // the count does.
        QCOMPARE(compileRun.size(), 29);
        QCOMPARE(crlf(compileRun), expectedScript("0_compile_run.bat", pathLine, compileLine, runLine));
        // The run script has no compile step to fill in, so an empty text is passed for that line.
        const QStringList run = runScriptLines(names, "java");
        QCOMPARE(run.size(), 20);
        QCOMPARE(crlf(run), expectedScript("0_run.bat", pathLine, {}, runLine));
    }

    void topPackageName_data()
    {
        QTest::addColumn<QString>("packageName");
        QTest::addColumn<QString>("top");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one component") << "demo" << "demo";
        QTest::newRow("two") << "demo.app" << "demo";
        QTest::newRow("three") << "org.demo.app" << "org";
        // The result is what stands before the first dot, so a dot in first place gives an empty
        // name. The jar command has to cope with that.
        QTest::newRow("leading dot") << ".Tools" << "";
        QTest::newRow("doubled dot") << "a..b" << "a";
        QTest::newRow("trailing dot") << "a." << "a";
    }
    void topPackageName()
    {
        QFETCH(QString, packageName);
        QTEST(TopPackageName(packageName), "top");
    }

    void manifest_data()
    {
        QTest::addColumn<QString>("mainClass");
        QTest::addColumn<QByteArray>("bytes");
        // The empty line after the entry is part of the text; the jar tool may ignore a last line
        // that has no break after it.
        QTest::newRow("package") << "demo.app.Hello" << QByteArray("main-class: demo.app.Hello\r\n\r\n");
        QTest::newRow("no package") << "Hello" << QByteArray("main-class: Hello\r\n\r\n");
        QTest::newRow("leading-dot package") << ".Tools.Hello" << QByteArray("main-class: .Tools.Hello\r\n\r\n");
        QTest::newRow("non-ASCII") << "Привет" << QByteArray("main-class: Привет\r\n\r\n");
    }
    void manifest()
    {
        QFETCH(QString, mainClass);
        QTEST(crlf(manifestLines(mainClass)), "bytes");
    }

    void jarCommand_data()
    {
        QTest::addColumn<QString>("jdkDir");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("packageName");
        QTest::addColumn<QStringList>("extras");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("echo");
        // The letters f and m fix the order of the two names after them: first the jar, then the
        // manifest.
        const QStringList head{"-cvfm", "Hello.jar", "MYMANIFEST.MF"};
        // Only the top folder of the package is passed, "demo" for "demo.app", since the jar tool
        // takes in a folder with all that lies below it.
        QTest::newRow("package, entries, jdkDir") << "C:\\jdk-17" << "C:\\jdk-17\\bin\\jar" << "Hello.java" << "demo.app"
                                                  << QStringList{"lib", "readme.txt"}
                                                  << head + QStringList{"demo", "lib", "readme.txt"}
                                                  << "C:\\jdk-17\\bin\\jar -cvfm Hello.jar MYMANIFEST.MF demo lib readme.txt";
        // In the echo the pattern carries a blank of its own, which stays at the end when no entry
        // follows.
        QTest::newRow("no package, no entries") << "" << "jar" << "Hello.java" << "" << QStringList{}
                                                << head + QStringList{"*.class"}
                                                << "jar -cvfm Hello.jar MYMANIFEST.MF *.class ";
        // Each entry is echoed with a blank before it. After the pattern's own blank that makes
        // two, while the argument list has no trace of either.
        QTest::newRow("no package, one entry") << "" << "jar" << "Hello.java" << "" << QStringList{"lib"}
                                               << head + QStringList{"*.class", "lib"}
                                               << "jar -cvfm Hello.jar MYMANIFEST.MF *.class  lib";
        // The top folder is empty here and is left out of the arguments, as an empty argument
        // would name no file. The pattern does not step in, because the package itself is not
        // empty. The echo still shows the gap as two blanks.
        QTest::newRow("leading-dot package") << "" << "jar" << "Hello.java" << ".Tools" << QStringList{"lib"}
                                             << head + QStringList{"lib"}
                                             << "jar -cvfm Hello.jar MYMANIFEST.MF  lib";
        // An entry with a blank stays one argument, though the echo shows it unquoted. Duplicates
        // are kept. The empty entry is dropped from the arguments but leaves its blank at the end
        // of the echo.
        QTest::newRow("blanks, duplicates, root entry") << "" << "jar" << "Hello.java" << "demo"
                                                        << QStringList{"my data", "a.txt", "a.txt", ""}
                                                        << head + QStringList{"demo", "my data", "a.txt", "a.txt"}
                                                        << "jar -cvfm Hello.jar MYMANIFEST.MF demo my data a.txt a.txt ";
        // The jar's name is cut from the source name in the same way as the class name in the
        // scripts, so "X.jav" leaves only ".jar".
        QTest::newRow("short name") << "" << "jar" << "X.jav" << "" << QStringList{} << QStringList{"-cvfm", ".jar", "MYMANIFEST.MF", "*.class"}
                                    << "jar -cvfm .jar MYMANIFEST.MF *.class ";
        QTest::newRow("non-ASCII") << "D:\\Ява" << "D:\\Ява\\bin\\jar" << "Привет.java" << "пакет.под" << QStringList{"данные"}
                                   << QStringList{"-cvfm", "Привет.jar", "MYMANIFEST.MF", "пакет", "данные"}
                                   << "D:\\Ява\\bin\\jar -cvfm Привет.jar MYMANIFEST.MF пакет данные";
    }
    void jarCommand()
    {
        QFETCH(QString, jdkDir);
        QFETCH(QString, tool);
        QFETCH(QString, fileName);
        QFETCH(QString, packageName);
        QFETCH(QStringList, extras);
        QFETCH(QStringList, arguments);
        QFETCH(QString, echo);
        const JarBuild build{.jdkDir = jdkDir, .sourceFileName = fileName, .packageName = packageName, .extraEntries = extras};
        const ProcessStart start = jarBuildStart(Profile::byName("win"), build, WorkFolder{"D:/Проект 1"});
        ProcessStart expected;
        expected.mode = ProcessMode::PipedHiddenConsole; // the jar tool's console is never seen
        expected.executable = tool;
        expected.arguments = arguments;
        expected.workingDirectory = "D:/Проект 1";
        expected.echo = echo;
        // Arguments and echo are compared on their own first, because a failed QCOMPARE prints
        // both values while the QVERIFY below would only say that the two starts differ.
        QCOMPARE(start.arguments, arguments);
        // The echo is optional; a missing one shows up as "(none)" in the failure text instead of
        // being read as a value.
        QCOMPARE(start.echo.value_or("(none)"), echo);
        QVERIFY(start == expected); // and started as it must be
    }

    // Where the tool does not expand "*.class", the class files stand in its place.
    void classPatternExpanded_data()
    {
        QTest::addColumn<QString>("packageName");
        QTest::addColumn<QStringList>("classFiles");
        QTest::addColumn<QStringList>("arguments");
        const QStringList head{"-cvfm", "Hello.jar", "MYMANIFEST.MF"};
        // Sorted by character code, not by the order given: "$" comes before ".", so Hello$1.class
        // precedes Hello.class. The extra entries follow the class files and are not sorted in.
        QTest::newRow("sorted") << "" << QStringList{"Hello.class", "Hello$1.class", "A.class"}
                                << head + QStringList{"A.class", "Hello$1.class", "Hello.class", "lib"};
        // With nothing to put in its place the pattern is passed on, so the command keeps its
        // shape.
        QTest::newRow("none: the pattern stays") << "" << QStringList{} << head + QStringList{"*.class", "lib"};
        // The package's top folder already covers its classes, so class files found in the work
        // folder are ignored.
        QTest::newRow("package: not used") << "demo.app" << QStringList{"A.class"} << head + QStringList{"demo", "lib"};
    }
    void classPatternExpanded()
    {
        QFETCH(QString, packageName);
        QFETCH(QStringList, classFiles);
        const JarBuild build{
            .sourceFileName = "Hello.java", .packageName = packageName, .extraEntries = {"lib"}, .classFiles = classFiles};
        // The class files are given to the Linux profile here; the Windows rows above give none
        // and keep the pattern.
        QTEST(jarBuildStart(Profile::byName("linux"), build, WorkFolder{"/w"}).arguments, "arguments");
    }

    void extraEntriesFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        // A break ends an entry and does not begin a new one, so a file with no bytes has no
        // entries at all.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // CR LF counts as one break. Taken as two, it would put an empty entry after each name.
        QTest::newRow("CR LF") << QByteArray("lib\r\nreadme.txt\r\n") << QStringList{"lib", "readme.txt"};
        QTest::newRow("LF") << QByteArray("lib\nreadme.txt\n") << QStringList{"lib", "readme.txt"};
        QTest::newRow("CR") << QByteArray("lib\rreadme.txt\r") << QStringList{"lib", "readme.txt"};
        QTest::newRow("no final break") << QByteArray("lib\r\nreadme.txt") << QStringList{"lib", "readme.txt"};
        // Three breaks end three entries: an empty one, "lib" and another empty one. Empty lines
        // are kept when reading and dropped only when the jar tool's arguments are built.
        QTest::newRow("empty lines are entries") << QByteArray("\nlib\n\n") << QStringList{"", "lib", ""};
        QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
        // Blanks at either end belong to the entry, as a file name may hold them.
        QTest::newRow("blanks and non-ASCII") << QByteArray(" my data \r\nкартинка.png\r\n")
                                              << QStringList{" my data ", "картинка.png"};
    }
    void extraEntriesFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        QCOMPARE(entryTexts(parseExtraEntries(bytes)), entries);
    }

    void registryFile_data()
    {
        QTest::addColumn<QString>("jdkDir");
        QTest::addColumn<QByteArray>("command");
        // A registry file escapes backslashes and quotes inside a value, so the folder's
        // backslashes appear doubled. The raw string shows the bytes as they stand in the file,
        // without C++ escapes on top. Quotes round the program and round %1 keep paths with blanks
        // in one piece.
        QTest::newRow("Program Files")
            << "C:\\Program Files\\Java\\jdk-17"
            << QByteArray(R"(@="\"C:\\Program Files\\Java\\jdk-17\\bin\\javaw.exe\" -jar \"%1\" %*")");
        QTest::newRow("empty jdkDir") << "" << QByteArray(R"(@="\"\\bin\\javaw.exe\" -jar \"%1\" %*")");
        // The folder's last backslash and the one before bin are both doubled, which makes four in
        // a row.
        QTest::newRow("trailing backslash") << "C:\\jdk\\"
                                            << QByteArray(R"(@="\"C:\\jdk\\\\bin\\javaw.exe\" -jar \"%1\" %*")");
        QTest::newRow("built-in, non-ASCII") << "D:\\Учёба\\kelda\\runtime"
                                             << QByteArray(R"(@="\"D:\\Учёба\\kelda\\runtime\\bin\\javaw.exe\" -jar \"%1\" %*")");
        // Only backslashes are doubled; the part added after the folder has them even when the
        // folder uses forward slashes.
        QTest::newRow("forward slashes stay") << "/opt/jdk" << QByteArray(R"(@="\"/opt/jdk\\bin\\javaw.exe\" -jar \"%1\" %*")");
    }
    void registryFile()
    {
        QFETCH(QString, jdkDir);
        QFETCH(QByteArray, command);
        // The "@" lines set a key's default value. The .jar key points to "jarfile" by name, so
        // that text and the key names below must stay the same.
        const QByteArray expected = "Windows Registry Editor Version 5.00\r\n"
                                    "\r\n"
                                    "[HKEY_CLASSES_ROOT\\.jar]\r\n"
                                    "@=\"jarfile\"\r\n"
                                    "\r\n"
                                    "[HKEY_CLASSES_ROOT\\jarfile]\r\n"
                                    "@=\"Executable Jar File\"\r\n"
                                    "\r\n"
                                    "[HKEY_CLASSES_ROOT\\jarfile\\shell]\r\n"
                                    "\r\n"
                                    "[HKEY_CLASSES_ROOT\\jarfile\\shell\\open]\r\n"
                                    "\r\n"
                                    "[HKEY_CLASSES_ROOT\\jarfile\\shell\\open\\command]\r\n"
                                    + command + "\r\n";
        const QStringList lines = jarAssociationLines(jdkDir);
        // As with the scripts, the count catches a line that holds a break of its own.
        QCOMPARE(lines.size(), 14);
        QCOMPARE(crlf(lines), expected);
    }

    void doubleBackslashes()
    {
        QCOMPARE(DoubleBackslashes(""), QString(""));
        // Each backslash is doubled by itself, not each run of them: one becomes two and two
        // become four, while the forward slash stays.
        QCOMPARE(DoubleBackslashes("a\\b\\\\c/d"), QString("a\\\\b\\\\\\\\c/d"));
        QCOMPARE(DoubleBackslashes("Ява\\"), QString("Ява\\\\"));
    }
};

QTEST_APPLESS_MAIN(PackagingTextsTest)
#include "test_packaging_texts.moc"
