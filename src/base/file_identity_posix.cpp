#include "base/file_identity.h"

#include "base/rules/errors.h"
#include "base/system_error.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kelda {

OldFile inspectOldFile(const QString &target)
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

namespace {

// The new file must carry the old one's group, or it is another file.
bool takeOldGroup(int fd, const OldFile &old)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    return made.st_gid == gid_t(old.group) || ::fchown(fd, uid_t(-1), gid_t(old.group)) == 0;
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

// The room for the whole text is taken first, so that on a full disk the save
// fails before a byte of the old text has changed. Where the file system
// cannot reserve room (ext2/ext3, older NFS, FUSE) the writes go on without
// it, each checked. Never posix_fallocate: where the system refuses, glibc's
// stand-in reads the file through this write-only descriptor and fails.
// 0, or the error that speaks against the save.
int reserveRoom(int fd, qsizetype size)
{
    if (size == 0)
        return 0;
    for (;;) {
        if (::fallocate(fd, 0, 0, off_t(size)) == 0)
            return 0;
        const int code = errno;
        if (code == EINTR)
            continue;
        // Only a lack of room speaks against the save. Any other refusal
        // (EOPNOTSUPP, ENOSYS, a sandbox's EPERM, ...) means the system
        // reserves nothing here: the checked writes below tell a full disk.
        if (code == ENOSPC || code == EDQUOT || code == EFBIG)
            return code;
        return 0;
    }
}

// The extended attributes of the old file (POSIX ACLs among them) given to
// the new one. False when one of them cannot be given: the new file would not
// be the old one, so the caller writes in place instead.
bool takeOldAttributes(int fd, const QString &target)
{
    const QByteArray name = QFile::encodeName(target);
    QByteArray names;
    for (;;) {
        const ssize_t size = ::listxattr(name.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP || errno == ENOSYS; // nothing to keep where there are none
        if (size == 0)
            return true;
        names.resize(size);
        const ssize_t got = ::listxattr(name.constData(), names.data(), size_t(names.size()));
        if (got >= 0) {
            names.truncate(got);
            break;
        }
        if (errno != ERANGE) // grown meanwhile: ask again
            return false;
    }
    for (const QByteArray &attribute : names.split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value;
        ssize_t got = -1;
        for (;;) {
            const ssize_t size = ::getxattr(name.constData(), attribute.constData(), nullptr, 0);
            if (size < 0)
                break;
            value.resize(size);
            got = ::getxattr(name.constData(), attribute.constData(), value.data(), size_t(value.size()));
            if (got >= 0 || errno != ERANGE)
                break;
        }
        if (got < 0) {
            if (errno == ENODATA)
                continue; // removed meanwhile
            return false;
        }
        if (::fsetxattr(fd, attribute.constData(), value.constData(), size_t(got), 0) != 0)
            return false;
    }
    return true;
}

} // namespace

bool takeOldIdentity(QSaveFile &file, const OldFile &old, const QString &target)
{
    return takeOldGroup(file.handle(), old) && takeOldAttributes(file.handle(), target);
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
        errors::cannotWrite(path, systemErrorText(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        errors::cannotWrite(path, systemErrorText(code));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errors::cannotWrite(path, notPlainFileText);
    }

    int code = reserveRoom(fd, bytes.size());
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
        errors::cannotWrite(path, systemErrorText(code));
    }
    if (::close(fd) != 0)
        errors::cannotWrite(path, systemErrorText(errno));
}

} // namespace kelda
