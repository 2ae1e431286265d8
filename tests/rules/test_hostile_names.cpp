// Names that must not change what a command does: file names, packages,
// JDK folders and list entries that cmd, the registry's shell or a JDK tool
// would read as something other than a name; and the Windows command line,
// which must give every argument back unchanged.
#include "compile_run/rules/java_commands.h"
#include "integration/rules/jar_association_text.h"
#include "packaging/rules/jar_texts.h"
#include "scripts/rules/script_texts.h"
#include "process/rules/command_line.h"
#include "base/rules/errors.h"

#include <QTest>

#include <functional>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

using namespace kelda;

namespace {

// Passes names with special characters to the builders of scripts, tool starts, jar builds,
// manifests and registry lines, and checks that each name is either refused with a message or
// accepted. The builders refuse by throwing KeldaError, and refusal() turns that into a text that
// is empty on success, so one table can hold both outcomes. The command line tests go another way:
// nothing is refused there, and arguments are quoted and then split again to show that they
// survive. On Windows the system's own parser has to agree with that result.
const QString win = QStringLiteral("\\bin\\");

// The error text of a refused build, or an empty text when it went through.
QString refusal(const std::function<void()> &build)
{
    // The built value is dropped, as only the outcome counts. Just KeldaError is taken for a
    // refusal; another exception passes through and is not mistaken for one.
    try {
        build();
    } catch (const KeldaError &error) {
        // A refusal without a text would look like success to the callers, so every refusal has to
        // carry one.
        return error.text();
    }
    return QString();
}

} // namespace

// Each table states the expected outcome in its own columns: a text that must occur in the
// message, where empty means accepted, or a flag for each command.
class HostileNamesTest : public QObject {
    Q_OBJECT

private slots:
    // Both scripts: refused with the character named, or written as ever.
    void scripts_data()
    {
        QTest::addColumn<QString>("jdkDir");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("named"); // empty: the scripts are written

        QTest::newRow("ampersand in the name") << "C:\\jdk" << "a&mkdir PWNED&b.java" << "" << "символ «&»";
        // The package is checked as well as the file name; an ordinary file name does not let it
        // through.
        QTest::newRow("commands in the package")
            << "C:\\jdk" << "Hello.java" << "x&md\tPWNED&echo" << "символ «&»";
        // A control character is named by its code point, since it would not be visible in the
        // message.
        QTest::newRow("tab in the package") << "C:\\jdk" << "Hello.java" << "x\tmd" << "управляющий символ U+0009";
        QTest::newRow("pipe") << "C:\\jdk" << "a|b.java" << "" << "символ «|»";
        QTest::newRow("redirection in") << "C:\\jdk" << "a<b.java" << "" << "символ «<»";
        QTest::newRow("redirection out") << "C:\\jdk" << "a>b.java" << "" << "символ «>»";
        QTest::newRow("caret") << "C:\\jdk" << "a^b.java" << "" << "символ «^»";
        QTest::newRow("percent") << "C:\\jdk" << "a%path%.java" << "" << "символ «%»";
        QTest::newRow("exclamation") << "C:\\jdk" << "Hi!.java" << "" << "символ «!»";
        QTest::newRow("quote") << "C:\\jdk" << "a\"b.java" << "" << "символ «\"»";
        QTest::newRow("line feed") << "C:\\jdk" << "a\nb.java" << "" << "управляющий символ U+000A";
        QTest::newRow("carriage return") << "C:\\jdk" << "a\rcalc.java" << "" << "управляющий символ U+000D";
        // The hyphen matters here as the first character, where a Java tool would read the name as
        // an option. The row for Lab-1 covers a hyphen further in.
        QTest::newRow("option") << "C:\\jdk" << "-version.java" << "" << "«-»";
        QTest::newRow("argument file") << "C:\\jdk" << "@x.java" << "" << "«@»";
        // A blank is refused in the class name but accepted in the JDK folder, as the row with
        // "R&D (x86)" shows.
        QTest::newRow("blank in the class name") << "C:\\jdk" << "My Prog.java" << "" << "пробел";
        QTest::newRow("hyphen inside the class name") << "C:\\jdk" << "Lab-1.java" << "" << "символ «-»";
        QTest::newRow("package with a hyphen") << "C:\\jdk" << "Hello.java" << "my-app" << "символ «-»";
        // The JDK folder is written between quotes, so a quote inside it would end them early and
        // turn the rest into commands.
        QTest::newRow("quote ends the path") << "C:\\jdk\"&calc&\"" << "Hello.java" << "" << "символ «\"»";
        QTest::newRow("line break in the path") << "C:\\jdk\r\ncalc" << "Hello.java" << ""
                                                << "управляющий символ U+000D";
        // The folder follows a looser rule than the file name: percent and ampersand are accepted
        // here but refused in a name. Quotes and line breaks are refused in both.
        QTest::newRow("percent in quotes stays") << "C:\\%USERPROFILE%" << "Hello.java" << "" << "";
        QTest::newRow("ampersand in quotes stays") << "C:\\R&D (x86)\\jdk" << "Hello.java" << "demo.app" << "";
        // Letters outside ASCII, digits, the underscore and the dollar sign are accepted, as Java
        // allows them in identifiers.
        QTest::newRow("letters of any script") << "C:\\jdk" << "Привет_$1.java" << "ёж.пакет" << "";
        QTest::newRow("short name, empty class") << "" << "X.jav" << "demo.app" << "";
        QTest::newRow("no current document") << "" << "" << "" << "";
    }
    void scripts()
    {
        QFETCH(QString, jdkDir);
        QFETCH(QString, fileName);
        QFETCH(QString, package);
        QFETCH(QString, named);
        const ScriptNames names{.jdkDir = jdkDir, .binSubdir = win, .fileName = fileName, .packageName = package};
        const QString compileRun = refusal([&] { compileRunScriptLines(names); });
        const QString run = refusal([&] { runScriptLines(names, "java"); });
        // Both scripts must refuse with the same text or both accept, so the checks below need
        // only look at one of the two.
        QCOMPARE(run, compileRun);
        if (named.isEmpty()) {
            QCOMPARE(compileRun, QString());
            // The path line is the fourth line of the script. Comparing it with scriptPathLine
            // shows that an accepted folder really reaches the script.
            QCOMPARE(compileRunScriptLines(names).at(3), scriptPathLine(names));
            return;
        }
        QVERIFY2(compileRun.startsWith("Скрипт не записан: "), qPrintable(compileRun));
        QVERIFY2(compileRun.contains(named), qPrintable(compileRun));
    }

    // java, javaw and javac never get a name they would take for an option,
    // an argument file or something else than a class.
    void javaCommands_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("package");
        QTest::addColumn<bool>("compiles");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<bool>("jarRuns");
        QTest::newRow("ordinary") << "win" << "D:\\my work\\Hello.java" << "demo" << true << true << true;
        // The tools differ in what they are given. javac gets the full path, which begins with a
        // slash, while java gets the bare class name "@x" and would read it as an argument file.
        // The jar run also passes a path, so it goes through.
        QTest::newRow("argument file as the class") << "linux" << "/w/@x.java" << "" << true << false << true;
        QTest::newRow("option as the class") << "win" << "D:\\w\\-version.java" << "" << true << false << true;
        // Without a folder in front, the source path itself begins with "@", so javac is refused
        // too.
        QTest::newRow("relative, argument file") << "linux" << "@x.java" << "" << false << false << true;
        // The hyphen begins the folder, and with it the source path, the class path and the path
        // of the jar, so all three starts are refused.
        QTest::newRow("relative folder, option") << "linux" << "-cp/Hello.java" << "" << false << false << false;
        QTest::newRow("ampersand") << "win" << "D:\\w\\a&b.java" << "" << true << false << true;
        // The package is part of the class name to run, but javac is given only the file and the
        // jar run only the jar, so just the run is refused.
        QTest::newRow("tab in the package") << "win" << "D:\\w\\Hello.java" << "x\tmd" << true << false << true;
        QTest::newRow("no document") << "linux" << "" << "" << true << true << true;
    }
    void javaCommands()
    {
        QFETCH(QString, os);
        QFETCH(QString, source);
        QFETCH(QString, package);
        const Profile profile = Profile::byName(os);
        const JavaSource document{.file = source, .packageName = package};
        const WorkFolder folder{"/w"};
        const QString compile = refusal([&] { javacStart(profile, {}, document, folder, ""); });
        const QString run = refusal([&] { consoleRunStart(profile, {}, document, folder, "/opt/kelda/"); });
        const QString windowedRun = refusal([&] { windowedRunStart(profile, {}, document, folder); });
        const QString jarRun = refusal([&] { jarRunStart(profile, {}, document, folder); });
        QTEST(compile.isEmpty(), "compiles");
        QTEST(run.isEmpty(), "runs");
        // The windowed run must be refused with the very text of the run. That is why the loop
        // below leaves it out.
        QCOMPARE(windowedRun, run);
        QTEST(jarRun.isEmpty(), "jarRuns");
        for (const QString &text : {compile, run, jarRun})
            QVERIFY2(text.isEmpty() || text.startsWith("Команда не выполнена: "), qPrintable(text));
    }

    void jarBuild_data()
    {
        QTest::addColumn<QString>("fileName"); // the jar is named after it
        QTest::addColumn<QString>("package");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("classFiles");
        QTest::addColumn<QString>("named");
        // Blanks and ampersands are ordinary in an entry; what matters for the jar tool is the
        // first character.
        QTest::newRow("ordinary, with blanks and &") << "Hello.java" << "" << QStringList{"R&D notes.txt", "lib"}
                                                     << QStringList{"Hello.class"} << "";
        QTest::newRow("entry as an argument file") << "Hello.java" << "demo" << QStringList{"@args"} << QStringList()
                                                   << "«@»";
        QTest::newRow("entry as an option") << "Hello.java" << "demo" << QStringList{"-C"} << QStringList() << "«-»";
        // The bad name comes second, so a check of the first class file alone would miss it.
        QTest::newRow("class file as an argument file")
            << "Hello.java" << "" << QStringList() << QStringList{"Hello.class", "@evil.class"} << "«@»";
        QTest::newRow("package as an option") << "Hello.java" << "-x.y" << QStringList() << QStringList() << "«-»";
        // The jar takes its name from the source file, so "@x.java" would give the tool an
        // argument beginning with "@".
        QTest::newRow("jar as an argument file") << "@x.java" << "" << QStringList() << QStringList() << "«@»";
    }
    void jarBuild()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, package);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, classFiles);
        QFETCH(QString, named);
        const JarBuild build{
            .sourceFileName = fileName, .packageName = package, .extraEntries = entries, .classFiles = classFiles};
        const QString text = refusal([&] { jarBuildStart(Profile::byName("win"), build, WorkFolder{"C:\\w"}); });
        // Checks both directions: a row that names a character must be refused, and a row without
        // one must go through.
        QCOMPARE(text.isEmpty(), named.isEmpty());
        QVERIFY2(text.isEmpty() || (text.startsWith("Jar-файл не собран: ") && text.contains(named)), qPrintable(text));
    }

    void manifestAndRegistry()
    {
        // A line feed in the class name would start a manifest line of its own, here a Class-Path
        // entry.
        QVERIFY(refusal([] { manifestLines("demo.Hello\nClass-Path: evil.jar"); }).contains("U+000A"));
        QCOMPARE(manifestLines(".Tools.Hello").at(0), QString("main-class: .Tools.Hello"));

        QVERIFY(refusal([] { jarAssociationLines("C:\\jdk\" -jar evil.jar \""); }).contains("символ «\"»"));
        // The registry's shell replaces %1 with the name of the opened file, so a folder
        // containing it would not stay as written.
        QVERIFY(refusal([] { jarAssociationLines("C:\\%1"); }).startsWith("Файл реестра не записан: "));
        // A line break would end the value and let the rest be read as a new key of the registry
        // file.
        QVERIFY(refusal([] { jarAssociationLines("C:\\jdk\r\n[HKEY_CLASSES_ROOT\\x]"); }).contains("U+000D"));
        // cmd plays no part there: & and ! are folder names like any other.
        QCOMPARE(jarAssociationLines("C:\\R&D!\\jdk").at(13),
                 QString("@=\"\\\"C:\\\\R&D!\\\\jdk\\\\bin\\\\javaw.exe\\\" -jar \\\"%1\\\" %*\""));
    }

    // What the command line is made of, pinned where the rules are subtle.
    void commandLineForms_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("written");
        // Quotes are added only where they are needed: for an empty argument, a blank, a tab or a
        // quote.
        QTest::newRow("plain") << "D:\\w\\A.java" << "D:\\w\\A.java";
        QTest::newRow("blank") << "D:\\my work" << "\"D:\\my work\"";
        // Without the quotes an empty argument would vanish from the line and the later ones would
        // move up.
        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("tab") << "x\tmd" << "\"x\tmd\"";
        QTest::newRow("quote") << "say \"hi\"" << "\"say \\\"hi\\\"\"";
        // Backslashes before a quote are doubled and the quote gets one more, so one backslash and
        // a quote are written as three backslashes and a quote.
        QTest::newRow("backslashes before a quote") << "a\\\"b" << "\"a\\\\\\\"b\"";
        // The last backslash is doubled because the closing quote follows it; a single one would
        // make that quote part of the argument.
        QTest::newRow("backslash before the closing quote") << "D:\\my work\\" << "\"D:\\my work\\\\\"";
        // Backslashes with no quote after them are literal, so doubling them would change the
        // path.
        QTest::newRow("backslashes elsewhere stay") << "\\\\server\\share" << "\\\\server\\share";
    }
    void commandLineForms()
    {
        QFETCH(QString, argument);
        QTEST(windowsArgument(argument), "written");
    }

    // Every argument comes back unchanged, by the parsing rules and, on
    // Windows, by CommandLineToArgvW itself.
    void commandLineRoundTrip_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // Mixes empty, blank and quoted arguments with runs of backslashes, so that each one also
        // has neighbours that a wrong quote would swallow or split.
        const QStringList hostile{"",        " ",         "a b",        "a\tb",    "a\"b",     "\"",
                                  "\\",      "a\\",       "a b\\",      "a\\\"b",  "\\\\\"",   "a\\\\ b",
                                  "\"\"",    "\\\"",      "tail\\\\",   "x&y",     "%path%",   "ünï cödé",
                                  "line\nbreak", "@x",   "-version",   "\" -jar evil.jar \"", "\\\\\\",
                                  "a\"\"b", "\t", "  two  blanks  "};
        QTest::newRow("bare program") << "java" << hostile;
        QTest::newRow("program with blanks") << "C:\\Program Files\\jdk\\bin\\java.exe" << hostile;
        // Each argument also runs alone, which names the culprit in the log. The text goes in
        // through %s, so that "%path%" is not read as a format.
        for (const QString &argument : hostile)
            QTest::addRow("alone: [%s]", qPrintable(argument)) << "javac" << QStringList{argument};
    }
    void commandLineRoundTrip()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        const QString line = windowsCommandLine(program, arguments);
        const QStringList expected = QStringList{program} + arguments;
        // The program has to come back as the first word, ahead of the arguments.
        QCOMPARE(splitWindowsCommandLine(line), expected);
#ifdef _WIN32
        int count = 0;
        // utf16() points into the string, so line must stay alive and unchanged during the call.
        // The cast fits because wchar_t has 16 bits on Windows.
        LPWSTR *words = CommandLineToArgvW(reinterpret_cast<LPCWSTR>(line.utf16()), &count);
        // The call returns null on failure, and then there is nothing to free.
        QVERIFY(words);
        QStringList parsed;
        for (int i = 0; i < count; ++i)
            parsed << QString::fromWCharArray(words[i]);
        // The pointers and their texts lie in one block, freed by a single call. The words are
        // copied before this, and the block is freed before the comparison, because a failing
        // QCOMPARE returns at once and would leak it.
        LocalFree(words);
        QCOMPARE(parsed, expected);
#endif
    }
};

// Runs the tests under a QCoreApplication, with no need for a display.
QTEST_GUILESS_MAIN(HostileNamesTest)
#include "test_hostile_names.moc"
