#include "scripts/rules/script_texts.h"

#include "base/rules/argument_checks.h"
#include "base/rules/paths.h"

namespace kelda {

namespace {

// Lines both scripts share. Blanks at the ends are part of the text.
const QString echoOff = QStringLiteral("echo off");
const QString utf8CodePage = QStringLiteral("chcp 65001");
const QString echoBlank = QStringLiteral("echo. ");
const QString echoBlankTight = QStringLiteral("echo.");
const QString ruler = QStringLiteral("echo -----------------------------------------------");
const QString rulerBlank = QStringLiteral("echo ----------------------------------------------- ");
const QString javaVersionTitle = QStringLiteral("echo ------------------------Версия java----------- ");
const QString runTitle = QStringLiteral("echo ------------------------Запуск java программы--------------");
const QString endTitle = QStringLiteral("echo ------------------------Завершение java программы--------------");
const QString pause = QStringLiteral("pause");

const QString ofFileName = QStringLiteral("имени файла");
const QString ofPackage = QStringLiteral("имени пакета");
const QString ofJdkFolder = QStringLiteral("папке JDK");

// The JDK folder stands in quotes; the file name and the class name stand
// bare on their lines, where cmd would also read them as javac's and java's
// arguments. The package is named in its own words when it is at fault.
void requireScriptNames(const QString &jdkDir, const QString &binSubdir, const QString &currentFileName,
                        const QString &packageName, const QString &mainClass)
{
    requireCmdLiteral(refusalTexts::script, ofJdkFolder, jdkDir + binSubdir, CmdPlace::Quoted);
    requireCmdLiteral(refusalTexts::script, ofFileName, currentFileName, CmdPlace::Bare);
    requireCmdLiteral(refusalTexts::script, ofPackage, packageName, CmdPlace::Bare);
    requireNoOptionLook(refusalTexts::script, currentFileName);
    requireJavaClassName(refusalTexts::script, mainClass);
}

} // namespace

QString scriptPathLine(const QString &jdkDir, const QString &binSubdir)
{
    return QStringLiteral("set path=\"") + jdkDir + binSubdir + QStringLiteral("\";%path%");
}

QStringList compileRunScriptLines(const QString &jdkDir, const QString &binSubdir,
                                  const QString &currentFileName, const QString &packageName)
{
    const QString outputOption = packageName.isEmpty() ? QString() : QStringLiteral("-d ./");
    const QString mainClass = qualifiedClassName(packageName, classBaseName(currentFileName));
    requireScriptNames(jdkDir, binSubdir, currentFileName, packageName, mainClass);
    return {
        echoOff,
        utf8CodePage,
        QString(),
        scriptPathLine(jdkDir, binSubdir),
        QString(),
        QStringLiteral("echo ------------------------Версия javac-----------"),
        echoBlank,
        QStringLiteral("javac -version "),
        echoBlankTight,
        rulerBlank,
        QStringLiteral("echo ------------------------Компиляция программы----------- "),
        echoBlank,
        QStringLiteral("javac ") + outputOption + QStringLiteral(" -encoding utf8 ") + currentFileName,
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

QStringList runScriptLines(const QString &jdkDir, const QString &binSubdir, const QString &javaName,
                           const QString &currentFileName, const QString &packageName)
{
    const QString mainClass = qualifiedClassName(packageName, classBaseName(currentFileName));
    requireScriptNames(jdkDir, binSubdir, currentFileName, packageName, mainClass);
    return {
        echoOff,
        utf8CodePage,
        scriptPathLine(jdkDir, binSubdir),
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

} // namespace kelda
