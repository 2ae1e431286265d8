/*
 * Lays read-only bind mounts over paths on Linux. enterOwnMountNamespace() has to succeed before
 * add(), which binds a path, remounts it read-only and records it in m_paths for clear() and the
 * destructor to undo. On other systems the first two only return a reason.
 */
#include "read_only_mounts.h"

#ifdef Q_OS_LINUX
#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace kelda::test {

#ifdef Q_OS_LINUX

namespace {

QString why(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool put(const char *file, const QByteArray &text)
{
    QFile f(QString::fromLatin1(file));
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

} // namespace

QString enterOwnMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        // Read before the unshare, because in a new user namespace both ids read as the overflow
        // id until they are mapped.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return why("no mount namespace");
        // Without privileges, gid_map can be written only after setgroups is denied. For user 1000
        // the uid line is "0 1000 1": root inside is 1000 outside, one id long.
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
            || !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return QStringLiteral("no user mapping");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return why("no private mounts");
    return QString();
}

QString ReadOnlyMounts::add(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0)
        return why("no bind mount");
    // Recorded before the remount, so clear() also undoes a bind whose remount failed. Prepending
    // unmounts the newest first, a nested path before its parent.
    m_paths.prepend(path);
    // Inside a user namespace the flags of the mount it came from stay as
    // they were, so the remount names them again.
    struct statvfs fs {};
    unsigned long kept = 0;
    if (::statvfs(native.constData(), &fs) == 0) {
        const std::pair<unsigned long, unsigned long> flags[] = {
            {ST_NOSUID, MS_NOSUID}, {ST_NODEV, MS_NODEV}, {ST_NOEXEC, MS_NOEXEC},
            {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME}};
        for (const auto &[has, keep] : flags)
            if (fs.f_flag & has)
                kept |= keep;
    }
    // A second call is needed because the first bind ignores MS_RDONLY.
    if (::mount(nullptr, native.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY | kept, nullptr) != 0)
        return why("no read-only remount");
    return QString();
}

void ReadOnlyMounts::clear()
{
    // MNT_DETACH lets the unmount succeed while files there are still open.
    for (const QString &path : std::as_const(m_paths))
        ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
    m_paths.clear();
}

#else

QString enterOwnMountNamespace()
{
    return QStringLiteral("no mount namespaces on this system");
}

QString ReadOnlyMounts::add(const QString &)
{
    return QStringLiteral("no bind mounts on this system");
}

void ReadOnlyMounts::clear() {}

#endif

ReadOnlyMounts::~ReadOnlyMounts()
{
    clear();
}

} // namespace kelda::test
