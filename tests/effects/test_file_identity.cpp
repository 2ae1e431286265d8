// Saves that keep a file what it was, as POSIX systems have it: owners,
// hard links, symbolic links, ACLs and extended attributes, folders an
// ordinary user may not write, a full disk, file systems that reserve no
// room, pipes.
#include "base/rules/errors.h"
#include "base/text_file.h"

#include "doubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelda;

namespace {

struct stat statOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// The error text of a failed command, "" when it succeeded.
QString errorOf(const std::function<void()> &act)
{
    try {
        act();
    } catch (const KeldaError &e) {
        return e.text();
    }
    return QString();
}

// Runs `body` in a child process and hands back the text it returns, so the
// child may give up root's rights or mount a file system of its own without
// touching the test process.
QString inChild(const std::function<QString()> &body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("no pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        return QStringLiteral("no fork");
    if (pid == 0) {
        ::close(fds[0]);
        const QByteArray out = body().toUtf8();
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                ::_exit(1);
            done += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        got.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child ended abnormally");
    return QString::fromUtf8(got);
}

// A pupil is no root: as root, the cases that need an ordinary user run as
// nobody.
constexpr uid_t kNobody = 65534;
const bool kRoot = ::geteuid() == 0;

uid_t ordinaryUser()
{
    return kRoot ? kNobody : ::geteuid();
}

QString asOrdinaryUser(const std::function<void()> &act)
{
    return inChild([&act] {
        if (kRoot && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            return QStringLiteral("cannot become nobody");
        return errorOf(act);
    });
}

// A file system of 64 KiB at `mountPoint`, seen by this process alone: a
// mount namespace of its own, in a user namespace of its own when not root.
// "" when it is there, else why not.
QString mountSmallDisk(const QString &mountPoint)
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("no namespace: ") + QString::fromLocal8Bit(std::strerror(errno));
        const auto put = [](const char *file, const QByteArray &text) {
            QFile f(QString::fromLatin1(file));
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
            || !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return QStringLiteral("no user mapping");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        return QStringLiteral("no tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

// From now on this process gets `code` for each of the system calls, as a
// file system that lacks them answers. "" when it holds, else why not.
QString refuseSystemCalls(std::initializer_list<long> calls, int code)
{
#if defined(__x86_64__)
    constexpr __u32 arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr __u32 arch = AUDIT_ARCH_AARCH64;
#else
    return QStringLiteral("no filter for this processor");
#endif
    std::vector<sock_filter> filter{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const long call : calls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (__u32(code) & SECCOMP_RET_DATA)));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
        || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) != 0)
        return QStringLiteral("no seccomp filter: ") + QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

// A tool's output; nothing when it is missing or fails.
std::optional<QString> run(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class FileIdentity : public QObject {
    Q_OBJECT

private slots:
    // Where a new file cannot take the old one's place, or would not be the
    // same file, the save writes in place: the folder is one the pupil may
    // not write into (a shared class folder), or the file is someone else's.
    void ordinaryUserSavesWhereTheFolderTakesNoNewFile_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("actorOwnsFolder");
        QTest::addColumn<int>("fileMode"); // -1: no file there
        QTest::addColumn<bool>("actorOwnsFile");
        QTest::addColumn<QString>("failure"); // "" when the save succeeds

        QTest::newRow("folder takes no new file") << 0555 << true << 0644 << true << "";
        QTest::newRow("another user's file") << 0777 << false << 0666 << false << "";
        QTest::newRow("another user's file in a sticky folder") << 01777 << false << 0666 << false << "";
        QTest::newRow("read-only file") << 0777 << true << 0444 << true << "нет прав доступа";
        QTest::newRow("new file where the folder takes none") << 0555 << true << -1 << true << "нет прав доступа";
    }
    void ordinaryUserSavesWhereTheFolderTakesNoNewFile()
    {
        QFETCH(int, folderMode);
        QFETCH(bool, actorOwnsFolder);
        QFETCH(int, fileMode);
        QFETCH(bool, actorOwnsFile);
        QFETCH(QString, failure);
        if (!kRoot && (!actorOwnsFolder || !actorOwnsFile))
            QSKIP("needs root to make another user's file");

        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0711) == 0);
        const QString folder = dir.filePath("class");
        const QString path = folder + "/Main.java";
        QVERIFY(QDir().mkpath(folder));
        const uid_t other = kRoot ? 0 : ::geteuid();
        QVERIFY(::chown(QFile::encodeName(folder).constData(), actorOwnsFolder ? ordinaryUser() : other, gid_t(-1)) == 0);
        if (fileMode >= 0) {
            test::writeBytes(path, "old\n");
            QVERIFY(::chown(QFile::encodeName(path).constData(), actorOwnsFile ? ordinaryUser() : other, gid_t(-1)) == 0);
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)) == 0);
        }
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);
        const struct stat before = statOf(path);

        const QString error = asOrdinaryUser([&path] { writeTextLines(path, QStringList{"new", "text"}, "\n"); });
        ::chmod(QFile::encodeName(folder).constData(), 0755);

        if (failure.isEmpty()) {
            QCOMPARE(error, QString());
            QCOMPARE(test::readBytes(path), QByteArray("new\ntext\n"));
            const struct stat after = statOf(path);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_uid, before.st_uid);
            QCOMPARE(after.st_mode, before.st_mode);
        } else {
            QVERIFY2(error.contains(path) && error.contains(failure), qPrintable(error));
            QCOMPARE(test::readBytes(path), QByteArray(fileMode >= 0 ? "old\n" : ""));
        }
        const QStringList expected = fileMode >= 0 ? QStringList{"Main.java"} : QStringList{};
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), expected);
    }

    // A hard link, a symbolic link, the file's mode and group: after a save
    // the file is still the file it was.
    void saveKeepsTheFilesIdentity()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath("src/Main.java");
        test::writeBytes(real, "old\n");

        // A second name sees the new text: the file was written, not replaced.
        const QString second = dir.filePath("Copy.java");
        QVERIFY(::link(QFile::encodeName(real).constData(), QFile::encodeName(second).constData()) == 0);
        writeTextLines(second, QStringList{"linked"}, "\n");
        QCOMPARE(test::readBytes(real), QByteArray("linked\n"));
        QCOMPARE(statOf(real).st_nlink, nlink_t(2));
        QVERIFY(::unlink(QFile::encodeName(second).constData()) == 0);

        // Links, relative and chained, are followed; each stays a link.
        const QString viaLink = dir.filePath("Link.java");
        const QString viaChain = dir.filePath("Chain.java");
        QVERIFY(::symlink("src/Main.java", QFile::encodeName(viaLink).constData()) == 0);
        QVERIFY(::symlink("Link.java", QFile::encodeName(viaChain).constData()) == 0);
        writeTextLines(viaChain, QStringList{"through", "links"}, "\r\n");
        QCOMPARE(test::readBytes(real), QByteArray("through\r\nlinks\r\n"));
        QVERIFY(S_ISLNK(statOf(viaLink).st_mode) && S_ISLNK(statOf(viaChain).st_mode));
        QCOMPARE(QFileInfo(viaLink).symLinkTarget(), QFileInfo(real).absoluteFilePath());

        // A link to a file not there yet makes that file.
        const QString dangling = dir.filePath("New.java");
        QVERIFY(::symlink("src/New.java", QFile::encodeName(dangling).constData()) == 0);
        writeTextLines(dangling, QStringList{"made"}, "\n");
        QVERIFY(S_ISLNK(statOf(dangling).st_mode));
        QCOMPARE(test::readBytes(dir.filePath("src/New.java")), QByteArray("made\n"));

        // A link that leads round in a circle is an error, not a hang.
        const QString circle = dir.filePath("Circle.java");
        QVERIFY(::symlink("Circle.java", QFile::encodeName(circle).constData()) == 0);
        QVERIFY(errorOf([&] { writeTextLines(circle, QStringList{"x"}, "\n"); }).contains(circle));

        // The mode and the group stay (any group of the user's but the one a
        // new file would get).
        QVERIFY(::chmod(QFile::encodeName(real).constData(), 0640) == 0);
        gid_t groups[64];
        const int count = ::getgroups(64, groups);
        gid_t group = kRoot ? gid_t(100) : ::getegid();
        for (int i = 0; !kRoot && i < count; ++i) {
            if (groups[i] != ::getegid())
                group = groups[i];
        }
        QVERIFY(::chown(QFile::encodeName(real).constData(), uid_t(-1), group) == 0);
        writeTextLines(real, QStringList{"mode"}, "\n");
        QCOMPARE(test::readBytes(real), QByteArray("mode\n"));
        QCOMPARE(statOf(real).st_mode & 07777, mode_t(0640));
        QCOMPARE(statOf(real).st_gid, group);
        QCOMPARE(QDir(dir.filePath("src")).entryList(QDir::Files | QDir::Hidden), (QStringList{"Main.java", "New.java"}));
    }

    // A really full disk: both kinds of save fail with the system's reason
    // and leave the old text, under every name of the file.
    void fullDiskKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString disk = dir.filePath("disk");
        QVERIFY(QDir().mkpath(disk));
        const QString report = inChild([&disk]() -> QString {
            if (const QString why = mountSmallDisk(disk); !why.isEmpty())
                return QStringLiteral("SKIP ") + why;
            const QString replaced = disk + "/Main.java";
            const QString inPlace = disk + "/Linked.java";
            const QString otherName = disk + "/Other.java";
            writeTextLines(replaced, QStringList{"old"}, "\n");
            writeTextLines(inPlace, QStringList{"old"}, "\n");
            if (::link(QFile::encodeName(inPlace).constData(), QFile::encodeName(otherName).constData()) != 0)
                return QStringLiteral("no hard link");
            QFile filler(disk + "/filler");
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return QStringLiteral("no filler");
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size()) {
            }
            filler.close();

            QString problems;
            const QStringList longText(100, QString(100, 'x'));
            for (const QString &path : {replaced, inPlace}) {
                const QString error = errorOf([&] { writeTextLines(path, longText, "\n"); });
                if (!error.contains(path) || !error.contains("на диске нет места"))
                    problems += "error for " + path + ": " + error + "\n";
            }
            for (const QString &path : {replaced, inPlace, otherName}) {
                if (test::readBytes(path) != "old\n")
                    problems += path + " changed\n";
            }
            QStringList names = QDir(disk).entryList(QDir::Files | QDir::Hidden);
            names.sort();
            if (names != QStringList{"Linked.java", "Main.java", "Other.java", "filler"})
                problems += "files: " + names.join(' ');
            return problems;
        });
        if (report.startsWith("SKIP "))
            QSKIP(qPrintable(report));
        QCOMPARE(report, QString());
    }

    // A file system that reserves no room (ext2, older NFS, FUSE), or a
    // sandbox that refuses the reservation, still takes an in-place save, a
    // full one and an empty one.
    void inPlaceSaveWhereNoRoomIsReserved_data()
    {
        QTest::addColumn<int>("refusal");
        QTest::newRow("not supported") << int(EOPNOTSUPP);
        QTest::newRow("no such call") << int(ENOSYS);
        QTest::newRow("sandbox") << int(EPERM);
        QTest::newRow("refused access") << int(EACCES);
    }
    void inPlaceSaveWhereNoRoomIsReserved()
    {
        QFETCH(int, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath("Main.java");
        const QString second = dir.filePath("Copy.java");
        test::writeBytes(path, "old text that is longer\n");
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()) == 0);
        const QString report = inChild([&]() -> QString {
            // The library loaded first refuses it (see tests/CMakeLists.txt);
            // without it, a seccomp filter, where there is one.
            if (qEnvironmentVariableIsSet("KELDA_REFUSE_FALLOCATE_LOADED"))
                qputenv("KELDA_REFUSE_FALLOCATE", QByteArray::number(refusal));
            else if (const QString why = refuseSystemCalls({__NR_fallocate}, refusal); !why.isEmpty())
                return QStringLiteral("SKIP ") + why;
            QString problems = errorOf([&] { writeTextLines(path, QStringList{"new", "text", "here", "at last"}, "\n"); });
            if (test::readBytes(second) != "new\ntext\nhere\nat last\n")
                problems += " longer text: " + QString::fromUtf8(test::readBytes(second));
            problems += errorOf([&] { writeTextLines(second, QStringList{}, "\n"); });
            if (!test::readBytes(path).isEmpty())
                problems += " no text: " + QString::fromUtf8(test::readBytes(path));
            return problems;
        });
        if (report.startsWith("SKIP "))
            QSKIP(qPrintable(report));
        QCOMPARE(report, QString());
        QCOMPARE(statOf(path).st_nlink, nlink_t(2));
    }

    // A class folder where the teacher granted a pupil write access by an
    // ACL, and a file with extended attributes: both stay after a save, by
    // a new file that carries them or, where they cannot be given to a new
    // file, by a save in place.
    void saveKeepsAclsAndExtendedAttributes_data()
    {
        QTest::addColumn<bool>("attributesRefused");
        QTest::newRow("new file carries them") << false;
        QTest::newRow("cannot be carried: saved in place") << true;
    }
    void saveKeepsAclsAndExtendedAttributes()
    {
        QFETCH(bool, attributesRefused);
        if (QStandardPaths::findExecutable("setfacl").isEmpty() || QStandardPaths::findExecutable("setfattr").isEmpty())
            QSKIP("needs setfacl and setfattr (packages acl and attr)");
        QTemporaryDir dir;
        const QString path = dir.filePath("Main.java");
        test::writeBytes(path, "old\n");
        if (!run("setfacl", {"-m", "u:65534:rw,g:65534:r", path}))
            QSKIP("this file system takes no ACLs");
        // tmpfs before Linux 6.6 takes no user attributes.
        const bool userAttributes = run("setfattr", {"-n", "user.kelda.teacher", "-v", "Ivanova", path}).has_value();
        const QString aclBefore = run("getfacl", {"-c", "-p", "-n", path}).value_or("getfacl failed");
        QVERIFY2(aclBefore.contains("user:65534:rw-"), qPrintable(aclBefore));
        const ino_t inodeBefore = statOf(path).st_ino;

        const QString error = inChild([&]() -> QString {
            if (attributesRefused) {
                if (const QString why = refuseSystemCalls({__NR_fsetxattr}, EPERM); !why.isEmpty())
                    return QStringLiteral("SKIP ") + why;
            }
            return errorOf([&] { writeTextLines(path, QStringList{"new"}, "\n"); });
        });
        if (error.startsWith("SKIP "))
            QSKIP(qPrintable(error));
        QCOMPARE(error, QString());
        QCOMPARE(test::readBytes(path), QByteArray("new\n"));
        QCOMPARE(run("getfacl", {"-c", "-p", "-n", path}).value_or("getfacl failed"), aclBefore);
        if (userAttributes)
            QCOMPARE(run("getfattr", {"--only-values", "-n", "user.kelda.teacher", path}).value_or("getfattr failed"),
                     QString("Ivanova"));
        if (attributesRefused)
            QCOMPARE(statOf(path).st_ino, inodeBefore);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Main.java"});
    }

    // A pipe would wait for a writer forever; neither reading nor saving
    // waits, and the pipe stays a pipe.
    void pipesAreRefused()
    {
        QTemporaryDir dir;
        const QString pipe = dir.filePath("pipe.java");
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0644) == 0);
        QVERIFY(errorOf([&] { readFileBytes(pipe); }).contains(pipe));
        QVERIFY(errorOf([&] { writeTextLines(pipe, QStringList{"x"}, "\n"); }).contains(pipe));
        QVERIFY(S_ISFIFO(statOf(pipe).st_mode));
    }
};

QTEST_GUILESS_MAIN(FileIdentity)
#include "test_file_identity.moc"
