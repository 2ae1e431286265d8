#include "recovery/recovery_store.h"

#include "base/system_error.h"
#include "recovery/recovery_store_files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <map>
#include <mutex>

namespace kelda {

QString store_files::failure(const QString &reason)
{
    return reason.isEmpty() ? QStringLiteral("запись не удалась") : reason;
}

QString store_files::notAFolderReason(const QString &folder)
{
    return QStringLiteral("%1 — не папка (ссылка или файл на её месте)").arg(QDir::toNativeSeparators(folder));
}

using store_files::ensureFolder;
using store_files::failure;
using store_files::isPlainFile;
using store_files::nameTaken;
using store_files::writeFile;

namespace {

const QString kRecordName = QStringLiteral(".copies");
const QString kRecordLock = QStringLiteral(".copies.lock");
const QString kRunPrefix = QStringLiteral("run-");
const QString kRunSuffix = QStringLiteral(".lock");

QByteArray hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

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
    Clock clock;
};

RecoveryStore::RecoveryStore(QString folder, QString fallbackFolder, Clock clock) : m_state(std::make_shared<State>())
{
    m_state->clock = clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); };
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
    return store_files::ownTemporaryFolder();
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
    const QDateTime now = m_state->clock();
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
                    own->made = m_state->clock();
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
