/*
 * Builds the lines of two batch scripts as string lists, and the start record that launches a
 * written script. Both line builders first pass their names through one shared check, which throws
 * on a name that cannot stand in the script, so a caller gets either a complete list or nothing.
 * The search path line is also built in one place for both. Nothing here touches the disk or
 * starts a process.
 */
#include "scripts/rules/script_texts.h"

#include "base/rules/argument_checks.h"
#include "base/rules/paths.h"

namespace kelda {

namespace {

// Lines both scripts share. Blanks at the ends are part of the text.
const QString echoOff = QStringLiteral("echo off");
// Code page 65001 is UTF-8. It is set ahead of the first Cyrillic title, since cmd reads and shows
// text in the console's current code page.
const QString utf8CodePage = QStringLiteral("chcp 65001");
const QString echoBlank = QStringLiteral("echo. ");
const QString echoBlankTight = QStringLiteral("echo.");
const QString ruler = QStringLiteral("echo -----------------------------------------------");
const QString rulerBlank = QStringLiteral("echo ----------------------------------------------- ");
const QString javaVersionTitle = QStringLiteral("echo ------------------------Версия java----------- ");
const QString runTitle = QStringLiteral("echo ------------------------Запуск java программы--------------");
const QString endTitle = QStringLiteral("echo ------------------------Завершение java программы--------------");
// Holds the console open until a key is pressed, so the program's output can still be read after
// it ends.
const QString pause = QStringLiteral("pause");

const QString ofFileName = QStringLiteral("имени файла");
const QString ofPackage = QStringLiteral("имени пакета");
const QString ofJdkFolder = QStringLiteral("папке JDK");

// The main class, once the names are checked. The JDK folder stands in
// quotes; the file name and the class name stand bare on their lines, where
// cmd would also read them as javac's and java's arguments. The package is
// named in its own words when it is at fault.
QString checkedMainClass(const ScriptNames &names)
{
    const QString mainClass = qualifiedClassName(names.packageName, classBaseName(names.fileName));
    // Folder and subfolder are checked joined, because scriptPathLine puts exactly this joined
    // text between its quotes.
    requireCmdLiteral(refusalTexts::script, ofJdkFolder, names.jdkDir + names.binSubdir, CmdPlace::Quoted);
    requireCmdLiteral(refusalTexts::script, ofFileName, names.fileName, CmdPlace::Bare);
    requireCmdLiteral(refusalTexts::script, ofPackage, names.packageName, CmdPlace::Bare);
    requireNoOptionLook(refusalTexts::script, names.fileName);
    requireJavaClassName(refusalTexts::script, mainClass);
    return mainClass;
}

} // namespace

QString scriptPathLine(const ScriptNames &names)
{
    // A folder "C:\jdk" with the subfolder "\bin" gives set path="C:\jdk\bin";%path%, so that
    // folder is searched ahead of the old path entries.
    return QStringLiteral("set path=\"") + names.jdkDir + names.binSubdir + QStringLiteral("\";%path%");
}

QStringList compileRunScriptLines(const ScriptNames &names)
{
    // With a package, "-d ./" makes javac lay the class out in package folders under the current
    // folder, where java by default looks it up by its full name. Without one the option is empty
    // and two spaces remain before "-encoding", which does no harm.
    const QString outputOption = names.packageName.isEmpty() ? QString() : QStringLiteral("-d ./");
    const QString mainClass = checkedMainClass(names);
    return {
        echoOff,
        utf8CodePage,
        QString(),
        scriptPathLine(names),
        QString(),
        QStringLiteral("echo ------------------------Версия javac-----------"),
        echoBlank,
        QStringLiteral("javac -version "),
        echoBlankTight,
        rulerBlank,
        QStringLiteral("echo ------------------------Компиляция программы----------- "),
        echoBlank,
        QStringLiteral("javac ") + outputOption + QStringLiteral(" -encoding utf8 ") + names.fileName,
        echoBlank,
        ruler,
        echoBlankTight,
        javaVersionTitle,
        echoBlank,
        QStringLiteral("java -version "),
        echoBlank,
        rulerBlank,
        echoBlank,
        runTitle,
        echoBlank,
        QStringLiteral("java ") + mainClass,
        echoBlank,
        endTitle,
        echoBlank,
        pause,
    };
}

QStringList runScriptLines(const ScriptNames &names, const QString &javaName)
{
    // This script has no javac step, so the class must have been compiled before it runs.
    const QString mainClass = checkedMainClass(names);
    return {
        echoOff,
        utf8CodePage,
        scriptPathLine(names),
        QString(),
        echoBlank,
        ruler,
        echoBlankTight,
        javaVersionTitle,
        echoBlank,
        javaName + QStringLiteral(" -version "),
        echoBlank,
        rulerBlank,
        echoBlank,
        runTitle,
        echoBlank,
        javaName + QLatin1Char(' ') + mainClass,
        echoBlank,
        endTitle,
        echoBlank,
        pause,
    };
}

ProcessStart scriptStart(const QString &scriptPath, const WorkFolder &folder)
{
    ProcessStart start;
    start.mode = ProcessMode::OwnConsole;
    start.executable = scriptPath;
    // The compile line's bare file name and its "./" are relative, so they depend on this folder
    // being the working directory.
    start.workingDirectory = folder.path;
    return start;
}

} // namespace kelda
