#include "base/text_file.h"

#include "base/file_identity.h"
#include "base/rules/errors.h"
#include "base/rules/lines.h"
#include "base/rules/paths.h"
#include "base/system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelda {

namespace {

const QString noName = QStringLiteral("Имя файла не задано");
const QString isFolder = QStringLiteral("Это папка, а не файл");
const QString tooManyLinks = QStringLiteral("Too many levels of symbolic links");
const QString foreignBytes =
    QStringLiteral("В имени файла есть байты не в кодировке UTF-8, и файл с таким именем Kelda записать не может. "
                   "Сохраните текст под другим именем («Сохранить как»).");

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

QString systemReason(int code)
{
    return systemErrorText(code);
}

// The file as a message names it: a name relative to the current folder
// (file_dir.ini, the scripts, the registry file) with that folder, so a pupil
// sees which folder refused it.
QString namedInMessages(const QString &path)
{
    if (path.isEmpty() || !QDir::isRelativePath(path))
        return path;
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(path));
}

// The file a path names, symbolic links followed to the end: the save writes
// that file and leaves the links as they are. A link to a file that does not
// exist yet names the file it would create.
QString followLinks(const QString &path)
{
    QString current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymbolicLink())
            return current;
        current = info.symLinkTarget();
    }
    errors::cannotWrite(path, tooManyLinks);
}

// Writes the text to a new file beside the old one, which then takes its
// place. False when that cannot be done here without making another file of
// it: the caller writes in place instead.
bool replaceFile(const QString &path, const QString &target, const QByteArray &bytes, const OldFile &old)
{
    QSaveFile file(target);
    // Unbuffered, so a short write (disk full) shows at once and is not lost
    // in a flush that reports success.
    clearLastSystemError();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (old.exists)
            return false; // the folder takes no new file, the old one may still be written
        errors::cannotWrite(path, failureReason(file, lastSystemError()));
    }
    if (old.exists && !takeOldIdentity(file, old, target)) {
        file.cancelWriting();
        return false;
    }
    clearLastSystemError();
    if (file.write(bytes) != bytes.size()) {
        const int code = lastSystemError();
        const QString reason = code ? systemReason(code) : inOwnWords(file.errorString());
        file.cancelWriting();
        errors::cannotWrite(path, reason);
    }
    if (!file.commit())
        errors::cannotWrite(path, inOwnWords(file.errorString()));
    return true;
}

#ifdef Q_OS_UNIX
// A file whose name holds a byte that is no part of UTF-8: Qt's classes
// would look for another name, so it is opened by its own bytes.
QByteArray readByOwnName(const QString &path)
{
    const QByteArray name = fileNameBytes(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        errors::cannotRead(path, systemReason(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        errors::cannotRead(path, systemReason(code));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errors::cannotRead(path, S_ISDIR(st.st_mode) ? isFolder : notPlainFileText);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errors::cannotRead(path, inOwnWords(file.errorString()));
    }
    clearLastSystemError();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        errors::cannotRead(path, failureReason(file, lastSystemError()));
    return bytes;
}
#endif

} // namespace

QString failureReason(const QFileDevice &file, int code)
{
#ifdef Q_OS_WIN
    // Qt's text is the system's own message there, in the system's language.
    Q_UNUSED(code);
    return inOwnWords(file.errorString());
#else
    // Qt words a few codes itself, in English or in its translation, so the
    // code says it in the pupil's language where the text could not.
    return code ? systemReason(code) : inOwnWords(file.errorString());
#endif
}

QByteArray readFileBytes(const QString &path)
{
    if (path.isEmpty())
        errors::cannotRead(path, noName);
#ifdef Q_OS_UNIX
    if (holdsForeignBytes(path))
        return readByOwnName(path);
#endif
    const QFileInfo info(path);
    if (info.isDir())
        errors::cannotRead(path, isFolder);
    // A pipe would wait for a writer, a device might never end.
    if (info.exists() && !info.isFile())
        errors::cannotRead(path, notPlainFileText);
    QFile file(path);
    clearLastSystemError();
    if (!file.open(QIODevice::ReadOnly))
        errors::cannotRead(path, failureReason(file, lastSystemError()));
    clearLastSystemError();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        errors::cannotRead(path, failureReason(file, lastSystemError()));
    return bytes;
}

QList<QByteArray> readTextLines(const QString &path)
{
    return splitLines(readFileBytes(path));
}

void writeTextLines(const QString &path, const QList<QByteArray> &lines, const QByteArray &lineBreak)
{
    if (path.isEmpty())
        errors::cannotWrite(path, noName);
    // Qt's classes would write a file of another name beside it.
    if (holdsForeignBytes(path))
        errors::cannotWrite(path, foreignBytes);
    const QString named = namedInMessages(path);
    const QString target = followLinks(path);
    if (QFileInfo(target).isDir())
        errors::cannotWrite(named, isFolder);
    const OldFile old = inspectOldFile(target);
    if (old.exists && !old.plain)
        errors::cannotWrite(named, notPlainFileText);
    if (old.exists && old.writeRefusal)
        errors::cannotWrite(named, systemReason(old.writeRefusal));

    const QByteArray bytes = joinLines(lines, lineBreak);
    if (old.exists && old.sharedIdentity)
        writeInPlace(named, target, bytes);
    else if (!replaceFile(named, target, bytes, old))
        writeInPlace(named, target, bytes);
}

void writeTextLines(const QString &path, const QStringList &lines, const QByteArray &lineBreak)
{
    writeTextLines(path, toUtf8Lines(lines), lineBreak);
}

void writeWindowsTextFile(const QString &path, const QStringList &lines)
{
    writeTextLines(path, lines, QByteArrayLiteral("\r\n"));
}

bool fileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace kelda
