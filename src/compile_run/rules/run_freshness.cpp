/*
 * Builds the path of the class file that belongs to a source, and compares two file times to tell
 * whether the class is older than the source.
 */
#include "compile_run/rules/run_freshness.h"

#include "base/rules/paths.h"

namespace kelda {

namespace runTexts {
const QString staleClass = QStringLiteral(
    "Программа изменена после компиляции: запускается прежняя версия. Ctrl+F7 — скомпилировать и запустить.");
} // namespace runTexts

QString runClassFile(const Profile &profile, const QString &sourceFile, const QString &packageName)
{
    QString path = folderPart(sourceFile, profile) + profile.pathSep;
    // "com.example" adds "com\example\" where the separator is a backslash.
    if (!packageName.isEmpty())
        path += QString(packageName).replace(QLatin1Char('.'), profile.pathSep) + profile.pathSep;
    return path + classBaseName(fileNamePart(sourceFile, profile)) + QStringLiteral(".class");
}

bool classIsStale(const QDateTime &sourceChanged, const QDateTime &classMade)
{
    // Strictly later: equal times do not count as stale.
    return sourceChanged.isValid() && classMade.isValid() && sourceChanged > classMade;
}

} // namespace kelda
