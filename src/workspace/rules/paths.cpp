/*
 * Cuts paths and joins class names as plain text; the folder and file-name parts share the index
 * from lastSeparator, so they agree on the split.
 */
#include "workspace/rules/paths.h"

namespace kelda {

namespace {

qsizetype lastSeparator(const QString &path, const Profile &profile)
{
    qsizetype i = path.lastIndexOf(QLatin1Char('/'));
    // Under other profiles a backslash is an ordinary file-name character.
    if (profile.isWin())
        i = std::max(i, path.lastIndexOf(QLatin1Char('\\')));
    return i;
}

} // namespace

QString folderPart(const QString &path, const Profile &profile)
{
    const qsizetype i = lastSeparator(path, profile);
    if (i < 0)
        return QString();
    // For "/a" an empty result would read as no folder.
    if (i == 0)
        return path.left(1); // the root keeps its separator
    return path.left(i);
}

QString fileNamePart(const QString &path, const Profile &profile)
{
    // Without a separator the index is -1, so mid(0) keeps the whole path.
    return path.mid(lastSeparator(path, profile) + 1);
}

QString folderWithSeparator(const QString &path, const Profile &profile)
{
    const QString folder = folderPart(path, profile);
    if (folder.endsWith(profile.PathSep))
        return folder;
    return folder + profile.PathSep;
}

QString classBaseName(const QString &fileName)
{
    // "Main.java" leaves "Main"; the ending itself is not checked.
    return fileName.size() > 5 ? fileName.left(fileName.size() - 5) : QString();
}

QString qualifiedClassName(const QString &packageName, const QString &baseName)
{
    return packageName.isEmpty() ? baseName : packageName + QLatin1Char('.') + baseName;
}

} // namespace kelda
