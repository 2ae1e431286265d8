/*
 * Splits and joins paths as plain text, with the profile deciding which characters separate
 * folders. The folder and file-name functions cut at the place lastSeparator finds, so the two
 * parts of one path agree. absolutePathFrom sorts out the rooted and drive forms first and joins
 * to the start folder only what is left.
 */
#include "base/rules/paths.h"

namespace kelda {

namespace {

// Gives -1 when there is no separator. fileNamePart relies on that: -1 + 1 is 0, so the whole text
// is the name.
qsizetype lastSeparator(const QString &path, const Profile &profile)
{
    qsizetype i = path.lastIndexOf(QLatin1Char('/'));
    // A Windows path may mix both kinds, so the later one wins: in "a/b\c" that is index 3.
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
    if (i == 0)
        return path.left(1); // the root keeps its separator
    return path.left(i);
}

QString fileNamePart(const QString &path, const Profile &profile)
{
    return path.mid(lastSeparator(path, profile) + 1);
}

QString folderWithSeparator(const QString &path, const Profile &profile)
{
    const QString folder = folderPart(path, profile);
    // The root folder already ends in its separator; adding another would turn "/" into "//".
    if (folder.endsWith(profile.pathSep))
        return folder;
    return folder + profile.pathSep;
}

QString absolutePathFrom(const QString &startFolder, const QString &path, const Profile &profile)
{
    if (path.isEmpty())
        return path;
    const bool win = profile.isWin();
    const auto isSeparator = [win](QChar c) { return c == QLatin1Char('/') || (win && c == QLatin1Char('\\')); };
    const auto hasDrive = [](const QString &p) { return p.size() >= 2 && p[0].isLetter() && p[1] == QLatin1Char(':'); };
    if (isSeparator(path[0])) {
        // "\\server\share", or the root of the start folder's drive.
        if (!win || (path.size() > 1 && isSeparator(path[1])) || !hasDrive(startFolder))
            return path;
        return startFolder.left(2) + path;
    }
    if (win && hasDrive(path)) {
        if (path.size() > 2 && isSeparator(path[2]))
            return path;
        // Drive letters are compared without regard to case, so "c:x" matches a start folder on
        // "C:".
        if (!hasDrive(startFolder) || startFolder[0].toUpper() != path[0].toUpper())
            return path; // the current folder of another drive is not known here
        // With the drive cut off, the rest is an ordinary relative path: "C:x" from "C:\work"
        // becomes "C:\work\x".
        return absolutePathFrom(startFolder, path.mid(2), profile);
    }
    QString rest = path;
    // Repeated prefixes go too: "././a" becomes "a". The size check leaves a bare "./" as it is.
    while (rest.size() > 2 && rest[0] == QLatin1Char('.') && isSeparator(rest[1]))
        rest = rest.mid(2);
    QString folder = startFolder;
    if (win)
        folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // An empty start folder gets no separator, since one would make the relative path start at the
    // root.
    if (!folder.isEmpty() && !isSeparator(folder.back()))
        folder += profile.pathSep;
    return folder + rest;
}

QString classBaseName(const QString &fileName)
{
    return fileName.size() > 5 ? fileName.left(fileName.size() - 5) : QString();
}

QString qualifiedClassName(const QString &packageName, const QString &baseName)
{
    return packageName.isEmpty() ? baseName : packageName + QLatin1Char('.') + baseName;
}

} // namespace kelda
