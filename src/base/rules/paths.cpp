/*
 * Cuts and joins paths as plain text, and carries file names that are not valid UTF-8 through
 * QString. Folder and name are cut at the same last separator, with the profile deciding whether a
 * backslash counts as one. For names, decoding turns each byte outside UTF-8 into a lone low
 * surrogate and encoding turns it back, so both directions must share one offset and one test for
 * such characters.
 */
#include "base/rules/paths.h"

namespace kelda {

namespace {

// Gives -1 when there is no separator, which the callers rely on. On Windows the later of the two
// kinds wins: "a/b\c" gives 3.
qsizetype lastSeparator(const QString &path, const Profile &profile)
{
    qsizetype i = path.lastIndexOf(QLatin1Char('/'));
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
    // Without a separator the index is -1, so mid(0) returns the whole path; a path ending in a
    // separator gives "".
    return path.mid(lastSeparator(path, profile) + 1);
}

QString folderWithSeparator(const QString &path, const Profile &profile)
{
    const QString folder = folderPart(path, profile);
    // For "/a" on Linux the folder is "/", which already ends in the separator; adding another
    // would give "//".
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
        // Only the drive is borrowed: "\x" started from "D:\work" becomes "D:\x".
        return startFolder.left(2) + path;
    }
    if (win && hasDrive(path)) {
        if (path.size() > 2 && isSeparator(path[2]))
            return path;
        if (!hasDrive(startFolder) || startFolder[0].toUpper() != path[0].toUpper())
            return path; // the current folder of another drive is not known here
        // The drive matches the start folder's, so it is dropped and the rest resolved as a
        // relative path: "D:x" from "D:\work" becomes "D:\work\x".
        return absolutePathFrom(startFolder, path.mid(2), profile);
    }
    QString rest = path;
    while (rest.size() > 2 && rest[0] == QLatin1Char('.') && isSeparator(rest[1]))
        rest = rest.mid(2);
    QString folder = startFolder;
    if (win)
        folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // An empty start folder gets no separator, since that would turn "a.txt" into a path from the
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

namespace {

constexpr char16_t kForeignByte = 0xdc00; // U+DC80..U+DCFF: the bytes 0x80..0xFF

// The length of the UTF-8 sequence at `i` when it is a valid one (no
// overlong form, no surrogate, nothing past U+10FFFF), else 0.
int validSequence(const QByteArray &bytes, qsizetype i)
{
    // Plain char may be signed, and then bytes from 0x80 up would compare as negative numbers.
    const auto at = [&bytes](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    const qsizetype left = bytes.size() - i;
    const auto continuation = [&](qsizetype k) { return k < bytes.size() && (at(k) & 0xc0) == 0x80; };
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xc2 && lead <= 0xdf)
        return left >= 2 && continuation(i + 1) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        if (left < 3 || !continuation(i + 1) || !continuation(i + 2))
            return 0;
        if ((lead == 0xe0 && at(i + 1) < 0xa0) || (lead == 0xed && at(i + 1) >= 0xa0))
            return 0; // overlong, or a surrogate
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        if (left < 4 || !continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3))
            return 0;
        if ((lead == 0xf0 && at(i + 1) < 0x90) || (lead == 0xf4 && at(i + 1) >= 0x90))
            return 0; // overlong, or past U+10FFFF
        return 4;
    }
    return 0;
}

bool isForeignByte(QChar c)
{
    return c.unicode() >= kForeignByte + 0x80 && c.unicode() <= kForeignByte + 0xff;
}

} // namespace

QString fileNameFromBytes(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int n = validSequence(bytes, i);
        if (n == 0) {
            // Byte 0xE9 becomes U+DCE9. Only this one byte is consumed, so a valid sequence
            // starting right after it is still decoded.
            name += QChar(char16_t(kForeignByte + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + i, n);
        i += n;
    }
    return name;
}

QByteArray fileNameBytes(const QString &name)
{
    if (!holdsForeignBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    // First character not yet written. The text between two foreign bytes is encoded as one run,
    // which keeps surrogate pairs whole.
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // A low half after a high one is half of a pair, not a byte.
        if (!isForeignByte(name[i]) || (i > 0 && name[i - 1].isHighSurrogate()))
            continue;
        bytes += QStringView(name).mid(start, i - start).toUtf8();
        bytes += char(name[i].unicode() - kForeignByte);
        start = i + 1;
    }
    bytes += QStringView(name).mid(start).toUtf8();
    return bytes;
}

bool holdsForeignBytes(const QString &name)
{
    // Must stay the same test as in fileNameBytes, which takes the plain toUtf8() path when this
    // returns false.
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isForeignByte(name[i]) && !(i > 0 && name[i - 1].isHighSurrogate()))
            return true;
    }
    return false;
}

} // namespace kelda
