#include "packaging/rules/script_texts.h"

#include "workspace/rules/paths.h"

namespace kelda {

namespace {

// Lines both scripts share. Blanks at the ends are part of the text.
const QString echoOff = QStringLiteral("echo off");
// 65001 is the UTF-8 code page of the Windows console; it is set before the first line that prints
// Russian text.
const QString utf8CodePage = QStringLiteral("chcp 65001");
// The dot makes cmd print an empty line; echo alone would report whether echoing is on.
const QString echoBlank = QStringLiteral("echo. ");
const QString echoBlankTight = QStringLiteral("echo.");
const QString ruler = QStringLiteral("echo -----------------------------------------------");
const QString rulerBlank = QStringLiteral("echo ----------------------------------------------- ");
const QString javaVersionTitle = QStringLiteral("echo ------------------------Версия java----------- ");
const QString runTitle = QStringLiteral("echo ------------------------Запуск java программы--------------");
const QString endTitle = QStringLiteral("echo ------------------------Завершение java программы--------------");
// Keeps the console open until a key is pressed; otherwise a window opened for the script would
// close before the output could be read.
const QString pause = QStringLiteral("pause");

} // namespace

QString scriptPathLine(const QString &jdkDir, const QString &binSubdir)
{
    // No separator is added, so one of the two parts must bring it: C:\jdk and \bin give set
    // path="C:\jdk\bin";%path%. Standing in front, this JDK is found before others on the path.
    return QStringLiteral("set path=\"") + jdkDir + binSubdir + QStringLiteral("\";%path%");
}

QStringList compileRunScriptLines(const QString &jdkDir, const QString &binSubdir,
                                  const QString &currentFileName, const QString &packageName)
{
    const QString outputOption = packageName.isEmpty() ? QString() : QStringLiteral("-d ./");
    const QString mainClass = qualifiedClassName(packageName, classBaseName(currentFileName));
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
