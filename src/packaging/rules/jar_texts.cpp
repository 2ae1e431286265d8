/*
 * Composes the texts of a jar build: names, manifest lines, tool arguments and the echo. The
 * arguments and the echo are put together separately from the same inputs, so a change of order in
 * one needs the same change in the other.
 */
#include "packaging/rules/jar_texts.h"

#include "base/rules/argument_checks.h"
#include "base/rules/paths.h"

#include <algorithm>

namespace kelda {

QString TopPackageName(QString packageName)
{
    // Cuts at the last dot until none is left: a.b.c becomes a.b, then a.
    while (packageName.contains(QLatin1Char('.')))
        packageName.truncate(packageName.lastIndexOf(QLatin1Char('.')));
    return packageName;
}

QString jarFileName(const QString &currentFileName)
{
    return classBaseName(currentFileName) + QStringLiteral(".jar");
}

QStringList manifestLines(const QString &mainClass)
{
    // A line break in the name would start another manifest header, so the check comes before the
    // text is built.
    requirePlainLine(refusalTexts::jar, QStringLiteral("имени класса"), mainClass);
    return {QStringLiteral("main-class: ") + mainClass, QString()};
}

QStringList jarArguments(const QString &jarFile, const QString &packageName, const QStringList &extraEntries,
                         const std::optional<QStringList> &classFiles)
{
    QStringList arguments{QStringLiteral("-cvfm"), jarFile, QString::fromUtf16(kManifestFileName)};
    if (!packageName.isEmpty()) {
        arguments << TopPackageName(packageName);
    } else if (classFiles && !classFiles->isEmpty()) {
        // Sorting a copy makes the order of arguments independent of how the caller listed the
        // folder.
        QStringList sorted = *classFiles;
        std::sort(sorted.begin(), sorted.end());
        arguments << sorted;
    } else {
        arguments << QString::fromUtf16(kClassPattern);
    }
    arguments << extraEntries;
    arguments.removeAll(QString());
    // Starts at 1 because "-cvfm" itself looks like an option. An extra entry such as "-C" or
    // "@list" is stopped here.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        requireNoOptionLook(refusalTexts::jar, arguments[i]);
    return arguments;
}

QString jarEcho(const QString &jarTool, const QString &jarFile, const QString &packageName,
                const QStringList &extraEntries)
{
    QString echo = jarTool + QStringLiteral(" -cvfm ") + jarFile + QLatin1Char(' ')
                   + QString::fromUtf16(kManifestFileName) + QLatin1Char(' ');
    // Each entry brings its own leading blank: package app.ui with entry res ends in "app res",
    // while the pattern, which has a blank already, gives two blanks before res.
    echo += packageName.isEmpty() ? QString::fromUtf16(kClassPattern) + QLatin1Char(' ') : TopPackageName(packageName);
    for (const QString &entry : extraEntries)
        echo += QLatin1Char(' ') + entry;
    return echo;
}

} // namespace kelda
