#include "recovery/recovery_store.h"

#include "base/system_error.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <atomic>
#include <map>
#include <mutex>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelda {

namespace {

const QString kRecordName = QStringLiteral(".copies");
const QString kRecordLock = QStringLiteral(".copies.lock");
const QString kRunPrefix = QStringLiteral("run-");
const QString kRunSuffix = QStringLiteral(".lock");

QString failure(const QString &reason)
{
    return reason.isEmpty() ? QStringLiteral("запись не удалась") : reason;
}

QByteArray hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QString notAFolderReason(const QString &folder)
{
    return QStringLiteral("%1 — не папка (ссылка или файл на её месте)").arg(QDir::toNativeSeparators(folder));
}

#ifdef Q_OS_WIN

// A plain file, no link.
bool isPlainFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

bool nameTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The folder, made when missing; "" when it is a real folder to write in.
QString ensureFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return notAFolderReason(folder);
    if (!info.exists() && !QDir().mkpath(folder))
        return systemErrorText(lastSystemError());
    return QString();
}

QString writeFile(const QString &path, const QByteArray &bytes, bool fresh)
{
    if (fresh && nameTaken(path))
        return systemReasons::exists;
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(inOwnWords(file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = inOwnWords(file.errorString());
        file.cancelWriting();
        return failure(reason);
    }
    if (!file.commit())
        return failure(inOwnWords(file.errorString()));
    return QString();
}

#else

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool isPlainFile(const QString &path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool nameTaken(const QString &path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 || errno != ENOENT;
}

// The folder, made when missing (only its owner may enter it); "" when it is
// a real folder of this user's to write in. A link in its place is never
// followed.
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
    if ((st.st_mode & 077) != 0 && ::chmod(native(folder).constData(), 0700) != 0)
        return systemErrorText(errno);
    return QString();
}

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
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

std::atomic<int> g_tempCounter{0};

// Written to a fresh file of its own (never through a link, readable by the
// owner alone), synced, then renamed into place; a fresh copy never takes
// the place of anything that is there.
QString writeFile(const QString &path, const QByteArray &bytes, bool fresh)
{
    if (fresh && nameTaken(path))
        return systemReasons::exists;
    const QString folder = QFileInfo(path).absolutePath();
    const QString temp = folder + QStringLiteral("/.tmp-%1-%2-%3")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(g_tempCounter.fetch_add(1))
                                      .arg(QRandomGenerator::global()->generate(), 0, 16);
    const int fd = ::open(native(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return systemErrorText(errno);
    int code = writeAll(fd, bytes);
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(native(temp).constData(), native(path).constData()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(native(temp).constData());
        return systemErrorText(code);
    }
    const int dir = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return QString();
}

#endif

// One place of the store: a folder, its record and this run's lock in it.
struct Place {
    QString folder;
    std::unique_ptr<QLockFile> runLock;
};

// The record is read and written under a lock of its own: two instances may
// write copies at once.
class RecordAccess {
public:
    explicit RecordAccess(const QString &folder) : m_folder(folder), m_lock(folder + QLatin1Char('/') + kRecordLock)
    {
        m_locked = m_lock.tryLock(5000);
        QFile file(folder + QLatin1Char('/') + kRecordName);
        if (isPlainFile(file.fileName()) && file.open(QIODevice::ReadOnly))
            copies = parseRecord(file.readAll());
    }
    bool locked() const { return m_locked; }
    QString save() const { return writeFile(m_folder + QLatin1Char('/') + kRecordName, recordText(copies), false); }
    RecordedCopy *find(const QString &name)
    {
        for (RecordedCopy &c : copies) {
            if (c.name == name)
                return &c;
        }
        return nullptr;
    }

    QList<RecordedCopy> copies;

private:
    QString m_folder;
    QLockFile m_lock;
    bool m_locked = false;
};

// The runs whose locks are held in the folder now, this one's among them.
QSet<QString> runningOwners(const QString &folder, const QString &ownRun)
{
    QSet<QString> running{ownRun};
    // No name filter: QDir matches one through a regular expression, which
    // the writer's thread must not use (see parseRecoveryCopyName).
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (!name.startsWith(kRunPrefix) || !name.endsWith(kRunSuffix)
            || name.size() <= kRunPrefix.size() + kRunSuffix.size())
            continue;
        const QString run = name.mid(kRunPrefix.size(), name.size() - kRunPrefix.size() - kRunSuffix.size());
        if (run == ownRun)
            continue;
        QLockFile probe(QDir(folder).filePath(name));
        probe.setStaleLockTime(0);
        if (probe.tryLock(0))
            probe.unlock(); // its run has ended: the lock goes, its copies are earlier copies
        else if (probe.error() == QLockFile::LockFailedError)
            running.insert(run);
    }
    return running;
}

} // namespace

struct RecoveryStore::State {
    std::mutex mutex;
    QString run;
    Place places[2];
};

RecoveryStore::RecoveryStore(QString folder, QString fallbackFolder) : m_state(std::make_shared<State>())
{
    m_state->run = QStringLiteral("%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    m_state->places[0].folder = QDir::cleanPath(folder);
    m_state->places[1].folder = QDir::cleanPath(fallbackFolder);
}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
           + recoveryTexts::dataFolderName + QLatin1Char('/') + recoveryTexts::folderName;
}

QStringList RecoveryStore::olderFolders()
{
    QStringList result;
    const QDir data(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    for (const QString &name : data.entryList({recoveryTexts::dataFolderName + QStringLiteral("-*")}, QDir::Dirs)) {
        const QFileInfo store(data.filePath(name) + QLatin1Char('/') + recoveryTexts::folderName);
        if (store.isDir() && !store.isSymLink())
            result.append(store.filePath());
    }
    return result;
}

QString RecoveryStore::defaultFallbackFolder()
{
#ifdef Q_OS_WIN
    return QDir::tempPath() + QStringLiteral("/kelda-recovery");
#else
    return QDir::tempPath() + QStringLiteral("/kelda-recovery-%1").arg(::geteuid());
#endif
}

const QString &RecoveryStore::folder() const
{
    return m_state->places[0].folder;
}

const QString &RecoveryStore::fallbackFolder() const
{
    return m_state->places[1].folder;
}

namespace {

// The folder ready, with this run's lock in it; "" when it is.
QString prepare(Place &place, const QString &run)
{
    const QString reason = ensureFolder(place.folder);
    if (!reason.isEmpty())
        return reason;
    if (!place.runLock) {
        auto lock = std::make_unique<QLockFile>(place.folder + QLatin1Char('/') + kRunPrefix + run + kRunSuffix);
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            return QStringLiteral("не удалось занять папку копий");
        place.runLock = std::move(lock);
    }
    return QString();
}

} // namespace

RecoveryStore::Written RecoveryStore::writeNew(const QString &documentPath, CopyKind kind, const QByteArray &bytes,
                                               bool live) const
{
    std::lock_guard guard(m_state->mutex);
    Written result;
    const QByteArray hash = hashOf(bytes);
    const QDateTime now = QDateTime::currentDateTime();
    for (Place &place : m_state->places) {
        QString reason = prepare(place, m_state->run);
        if (reason.isEmpty()) {
            RecordAccess record(place.folder);
            if (!record.locked()) {
                reason = QStringLiteral("запись копий занята другой программой");
            } else {
                const QSet<QString> running = runningOwners(place.folder, m_state->run);
                for (const RecordedCopy &c : std::as_const(record.copies)) {
                    const QString path = QDir(place.folder).filePath(c.name);
                    const bool settled = c.owner.isEmpty() || !running.contains(c.owner);
                    if (settled && c.hash == hash && c.size == bytes.size() && isPlainFile(path)
                        && QFileInfo(path).size() == bytes.size()) {
                        result.path = path;
                        result.reused = true;
                        return result;
                    }
                }
                for (int attempt = 1; reason.isEmpty() || reason == systemReasons::exists; ++attempt) {
                    const QString name = recoveryCopyName(documentPath, now, attempt);
                    const QString path = QDir(place.folder).filePath(name);
                    reason = writeFile(path, bytes, true);
                    if (reason.isEmpty()) {
                        record.copies.append({name, kind, false, now, bytes.size(), hash, live ? m_state->run : QString()});
                        record.save();
                        result.path = path;
                        return result;
                    }
                    if (attempt > 1000)
                        break;
                }
            }
        }
        if (result.reason.isEmpty())
            result.reason = failure(reason);
    }
    return result;
}

RecoveryStore::Written RecoveryStore::rewrite(const QString &path, const QByteArray &bytes) const
{
    std::lock_guard guard(m_state->mutex);
    Written result;
    const QString folder = QFileInfo(path).absolutePath();
    const QString name = QFileInfo(path).fileName();
    for (Place &place : m_state->places) {
        if (QDir::cleanPath(place.folder) != QDir::cleanPath(folder))
            continue;
        QString reason = prepare(place, m_state->run);
        if (reason.isEmpty()) {
            RecordAccess record(place.folder);
            RecordedCopy *own = record.locked() ? record.find(name) : nullptr;
            if (!own || own->owner != m_state->run) {
                reason = QStringLiteral("копия больше не принадлежит этой программе");
            } else {
                reason = writeFile(path, bytes, false);
                if (reason.isEmpty()) {
                    own->made = QDateTime::currentDateTime();
                    own->size = bytes.size();
                    own->hash = hashOf(bytes);
                    record.save();
                    result.path = path;
                    return result;
                }
            }
        }
        result.reason = failure(reason);
    }
    if (result.reason.isEmpty())
        result.reason = failure(QString());
    return result;
}

void RecoveryStore::remove(const QString &path) const
{
    changeOwnCopy(path, OwnCopyChange::Remove);
}

void RecoveryStore::release(const QString &path) const
{
    changeOwnCopy(path, OwnCopyChange::Release);
}

void RecoveryStore::changeOwnCopy(const QString &path, OwnCopyChange change) const
{
    std::lock_guard guard(m_state->mutex);
    const QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
    const QString name = QFileInfo(path).fileName();
    for (Place &place : m_state->places) {
        if (QDir::cleanPath(place.folder) != folder || !ensureFolder(place.folder).isEmpty())
            continue;
        RecordAccess record(place.folder);
        RecordedCopy *own = record.locked() ? record.find(name) : nullptr;
        if (!own || own->owner != m_state->run)
            continue;
        if (change == OwnCopyChange::Release) {
            own->owner.clear();
        } else {
            if (isPlainFile(path))
                QFile::remove(path);
            record.copies.removeIf([&name](const RecordedCopy &c) { return c.name == name; });
        }
        record.save();
    }
}

void RecoveryStore::takeIn(const QStringList &olderFolders) const
{
    std::lock_guard guard(m_state->mutex);
    Place &place = m_state->places[0];
    for (const QString &older : olderFolders) {
        const QFileInfo info(older);
        if (!info.isDir() || info.isSymLink() || QDir::cleanPath(older) == place.folder)
            continue;
        const QStringList names = QDir(older).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QList<RecordedCopy> taken;
        if (!prepare(place, m_state->run).isEmpty())
            return;
        for (const QString &name : names) {
            const QString from = QDir(older).filePath(name);
            const QString to = QDir(place.folder).filePath(name);
            if (!isRecoveryCopyName(name) || !isPlainFile(from) || nameTaken(to))
                continue;
            QFile file(from);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            file.close();
            const QDateTime made = QFileInfo(from).lastModified();
            if (!writeFile(to, bytes, true).isEmpty())
                continue;
            QFile::remove(from);
            taken.append({name, CopyKind::Text, false, made, bytes.size(), hashOf(bytes), QString()});
        }
        if (!taken.isEmpty()) {
            RecordAccess record(place.folder);
            if (record.locked()) {
                record.copies += taken;
                record.save();
            }
        }
        QDir().rmdir(older); // only when nothing else is left in it
    }
}

QList<RecoveryStore::Found> RecoveryStore::takeCopiesToName() const
{
    std::lock_guard guard(m_state->mutex);
    QList<Found> result;
    for (Place &place : m_state->places) {
        const QFileInfo info(place.folder);
        if (!info.isDir() || info.isSymLink())
            continue;
        RecordAccess record(place.folder);
        if (!record.locked())
            continue;
        const QSet<QString> running = runningOwners(place.folder, m_state->run);
        bool changed = false;
        for (const RecordedCopy &c : copiesToName(record.copies, running)) {
            const QString path = QDir(place.folder).filePath(c.name);
            if (RecordedCopy *own = record.find(c.name)) {
                own->named = true;
                changed = true;
            }
            if (isPlainFile(path))
                result.append({path, c});
        }
        if (changed)
            record.save();
    }
    std::sort(result.begin(), result.end(), [](const Found &a, const Found &b) {
        return a.copy.made != b.copy.made ? a.copy.made > b.copy.made : a.copy.name > b.copy.name;
    });
    return result;
}

void RecoveryStore::prune(const QDateTime &now, const QStringList &keep, const RecoveryBounds &bounds) const
{
    std::lock_guard guard(m_state->mutex);
    for (Place &place : m_state->places) {
        const QFileInfo info(place.folder);
        if (!info.isDir() || info.isSymLink())
            continue; // never through a link, never in a file
        RecordAccess record(place.folder);
        if (!record.locked())
            continue;
        const QSet<QString> running = runningOwners(place.folder, m_state->run);
        QStringList kept;
        for (const QString &path : keep)
            kept.append(QFileInfo(path).fileName());
        QList<StoredCopy> candidates;
        QList<RecordedCopy> present;
        for (const RecordedCopy &c : std::as_const(record.copies)) {
            const QString path = QDir(place.folder).filePath(c.name);
            if (!isPlainFile(path))
                continue; // gone, or something else took its name: no longer the store's
            present.append(c);
            if (c.owner.isEmpty() || c.owner == m_state->run || !running.contains(c.owner))
                candidates.append({c.name, c.size, c.made});
        }
        const QStringList drop = copiesToDrop(candidates, now, kept, bounds);
        for (const QString &name : drop)
            QFile::remove(QDir(place.folder).filePath(name));
        present.removeIf([&drop](const RecordedCopy &c) { return drop.contains(c.name); });
        if (present.size() != record.copies.size()) {
            record.copies = present;
            record.save();
        }
    }
}

QList<RecordedCopy> RecoveryStore::record(const QString &folder) const
{
    std::lock_guard guard(m_state->mutex);
    return RecordAccess(folder).copies;
}

} // namespace kelda
