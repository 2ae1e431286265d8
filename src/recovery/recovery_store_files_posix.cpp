/*
 * Keeps the recovery store's files through plain POSIX calls, looking at names with lstat so that
 * a link is judged as itself. writeFile sends the bytes to a temporary file in the target's
 * folder, syncs it and hands it to moveIntoPlace for the rename. Errors travel as errno codes
 * inside and become text where the public functions return.
 */
#include "recovery/recovery_store_files.h"

#include "base/system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelda::store_files {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// The result is 0 or an errno value. write may take fewer bytes than asked, so the loop goes on
// from done; an empty array returns 0 without a call.
int writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Without this a write that takes nothing would keep the loop turning for good.
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

// Puts the temporary file in the path's place; a fresh one never replaces
// what is there (a file system that cannot promise that gets the check
// before the rename). 0 or the system's code.
int moveIntoPlace(const QByteArray &temp, const QByteArray &path, bool fresh)
{
#ifdef RENAME_NOREPLACE
    if (fresh) {
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
            return 0;
        // EINVAL and ENOSYS mean that the file system or the kernel lacks the flag, so the plain
        // rename below takes over; another code, EEXIST included, is the answer.
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0)
            return EEXIST;
    }
#else
    Q_UNUSED(fresh);
#endif
    return ::rename(temp.constData(), path.constData()) == 0 ? 0 : errno;
}

} // namespace

bool isPlainFile(const QString &path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isOwnCopyFile(const QString &path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
           && (st.st_mode & 07777) == 0600;
}

bool nameTaken(const QString &path)
{
    struct stat st {};
    // An error other than ENOENT counts as taken, since it does not prove the name free.
    return ::lstat(native(path).constData(), &st) == 0 || errno != ENOENT;
}

// A link in the folder's place is never followed.
QString ensureFolder(const QString &folder)
{
    const QString parent = QFileInfo(folder).absolutePath();
    QDir().mkpath(parent);
    if (::mkdir(native(folder).constData(), 0700) != 0 && errno != EEXIST)
        return systemErrorText(errno);
    struct stat st {};
    if (::lstat(native(folder).constData(), &st) != 0)
        return systemErrorText(errno);
    if (!S_ISDIR(st.st_mode))
        return notAFolderReason(folder);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("папка %1 принадлежит другому пользователю").arg(folder);
    // 0755 & 077 leaves 055, so the folder is narrowed to 0700; a mode of 0700 leaves 0 and is not
    // touched.
    if ((st.st_mode & 077) != 0 && ::chmod(native(folder).constData(), 0700) != 0)
        return systemErrorText(errno);
    return QString();
}

// Written to a fresh file of its own (never through a link, readable by the
// owner alone), synced, then renamed into place.
QString writeFile(const QString &path, const QByteArray &bytes, bool fresh)
{
    if (fresh && nameTaken(path))
        return systemReasons::exists;
    const QString folder = QFileInfo(path).absolutePath();
    const QString temp = temporaryPath(folder);
    const int fd = ::open(native(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return systemErrorText(errno);
    int code = writeAll(fd, bytes);
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0)
        code = moveIntoPlace(native(temp), native(path), fresh);
    if (code != 0) {
        ::unlink(native(temp).constData());
        return fresh && code == EEXIST ? systemReasons::exists : systemErrorText(code);
    }
    // Syncing the folder makes the rename itself last through a crash. Its result is not reported,
    // as the file is already in place.
    const int dir = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return QString();
}

QString creationFailure(const QString &folder)
{
    const QByteArray probe = native(temporaryPath(folder));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return systemErrorText(errno);
    ::close(fd);
    ::unlink(probe.constData());
    return QString();
}

QString ownTemporaryFolder()
{
    // The user's number keeps the folders of several users apart in a shared temporary folder.
    return QDir::tempPath() + QStringLiteral("/kelda-recovery-%1").arg(::geteuid());
}

} // namespace kelda::store_files
