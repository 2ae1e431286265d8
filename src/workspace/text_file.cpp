#include "workspace/text_file.h"

#include "workspace/rules/errors.h"
#include "workspace/rules/lines.h"
#include "workspace/system_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelda {

namespace {

const QString noName = QStringLiteral("Имя файла не задано");
const QString isFolder = QStringLiteral("Это папка, а не файл");
const QString notPlainFile = QStringLiteral("Это не обычный файл");
const QString tooManyLinks = QStringLiteral("Too many levels of symbolic links");

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

QString systemReason(int code)
{
    return systemErrorText(code);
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

// What a save must know of the file that is there.
struct OldFile {
    bool exists = false;
    bool plain = true;
    int writeRefusal = 0; // why the file may not be written, 0 when it may
    // Only an in-place write keeps it the same file: it has other names (hard
    // links) or belongs to another user.
    bool sharedIdentity = false;
#ifdef Q_OS_UNIX
    gid_t group = 0;
#endif
};

#ifdef Q_OS_UNIX

OldFile inspect(const QString &target)
{
    OldFile old;
    struct stat st {};
    const QByteArray name = QFile::encodeName(target);
    if (::stat(name.constData(), &st) != 0)
        return old; // nothing there, or nothing we may see: the write itself reports it
    old.exists = true;
    old.plain = S_ISREG(st.st_mode);
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        old.writeRefusal = errno; // EACCES, or EROFS on a read-only file system
    else if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        old.writeRefusal = EACCES; // the file's own protection holds for root too
    old.sharedIdentity = st.st_nlink > 1 || st.st_uid != ::geteuid();
    old.group = st.st_gid;
    return old;
}

// The new file must carry the old one's group, or it is another file.
bool takeOldGroup(QSaveFile &file, const OldFile &old)
{
    struct stat made {};
    if (::fstat(file.handle(), &made) != 0)
        return false;
    return made.st_gid == old.group || ::fchown(file.handle(), uid_t(-1), old.group) == 0;
}

// 0, or the error of the first write that failed.
int writeAllAt0(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO; // a write that makes no progress would never end
        done += n;
    }
    return 0;
}

void writeInPlace(const QString &path, const QString &target, const QByteArray &bytes)
{
    // The old text, to put back should a write fail halfway.
    std::optional<QByteArray> oldText;
    if (QFile reader(target); reader.open(QIODevice::ReadOnly)) {
        oldText = reader.readAll();
        if (reader.error() != QFileDevice::NoError)
            oldText.reset();
    }

    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        errors::cannotWrite(path, systemReason(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        errors::cannotWrite(path, systemReason(code));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errors::cannotWrite(path, notPlainFile);
    }

    // The room for the whole text is taken first, so a full disk fails here,
    // before a byte of the old text has changed.
    int code = 0;
    if (!bytes.isEmpty()) {
        code = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        if (code == EOPNOTSUPP || code == ENOSYS || code == EINVAL)
            code = 0; // the file system cannot reserve; the writes below still check
    }
    bool touched = false;
    if (code == 0) {
        touched = true;
        code = writeAllAt0(fd, bytes);
    }
    if (code == 0 && ::ftruncate(fd, off_t(bytes.size())) != 0)
        code = errno;
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (code != 0) {
        if (touched && oldText)
            writeAllAt0(fd, *oldText);
        if (::ftruncate(fd, st.st_size) == 0)
            ::fsync(fd);
        ::close(fd);
        errors::cannotWrite(path, systemReason(code));
    }
    if (::close(fd) != 0)
        errors::cannotWrite(path, systemReason(errno));
}

#else // Windows

OldFile inspect(const QString &target)
{
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    OldFile old;
    const QFileInfo info(target);
    if (!info.exists())
        return old;
    old.exists = true;
    old.plain = info.isFile();
    if (!info.isWritable() || !(info.permissions() & anyWrite))
        old.writeRefusal = systemErrorCode(SystemFailure::AccessDenied);
    return old;
}

bool takeOldGroup(QSaveFile &, const OldFile &)
{
    return true;
}

void writeInPlace(const QString &path, const QString &target, const QByteArray &bytes)
{
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        errors::cannotWrite(path, file.errorString());
    const QByteArray oldText = file.readAll();
    const bool readOld = file.error() == QFileDevice::NoError;
    // Growing the file first takes the room for the whole text.
    bool ok = (bytes.size() <= oldText.size() || file.resize(bytes.size())) && file.seek(0)
        && file.write(bytes) == bytes.size() && file.resize(bytes.size()) && file.flush();
    if (!ok) {
        const QString reason = file.errorString();
        if (readOld && file.seek(0) && file.write(oldText) == oldText.size())
            file.resize(oldText.size());
        errors::cannotWrite(path, reason);
    }
}

#endif

// Writes the text to a new file beside the old one, which then takes its
// place. False when that cannot be done here without making another file of
// it: the caller writes in place instead.
bool replaceFile(const QString &path, const QString &target, const QByteArray &bytes, const OldFile &old)
{
    QSaveFile file(target);
    // Unbuffered, so a short write (disk full) shows at once and is not lost
    // in a flush that reports success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (old.exists)
            return false; // the folder takes no new file, the old one may still be written
        errors::cannotWrite(path, file.errorString());
    }
    if (old.exists && !takeOldGroup(file, old)) {
        file.cancelWriting();
        return false;
    }
    clearLastSystemError();
    if (file.write(bytes) != bytes.size()) {
        const int code = lastSystemError();
        const QString reason = code ? systemReason(code) : file.errorString();
        file.cancelWriting();
        errors::cannotWrite(path, reason);
    }
    if (!file.commit())
        errors::cannotWrite(path, file.errorString());
    return true;
}

} // namespace

QByteArray readFileBytes(const QString &path)
{
    if (path.isEmpty())
        errors::cannotRead(path, noName);
    const QFileInfo info(path);
    if (info.isDir())
        errors::cannotRead(path, isFolder);
    // A pipe would wait for a writer, a device might never end.
    if (info.exists() && !info.isFile())
        errors::cannotRead(path, notPlainFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        errors::cannotRead(path, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        errors::cannotRead(path, file.errorString());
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
    const QString target = followLinks(path);
    if (QFileInfo(target).isDir())
        errors::cannotWrite(path, isFolder);
    const OldFile old = inspect(target);
    if (old.exists && !old.plain)
        errors::cannotWrite(path, notPlainFile);
    if (old.exists && old.writeRefusal)
        errors::cannotWrite(path, systemReason(old.writeRefusal));

    const QByteArray bytes = joinLines(lines, lineBreak);
    if (old.exists && old.sharedIdentity)
        writeInPlace(path, target, bytes);
    else if (!replaceFile(path, target, bytes, old))
        writeInPlace(path, target, bytes);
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
