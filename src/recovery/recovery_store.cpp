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
#include <QSet>
#include <QStandardPaths>

#include <atomic>
#include <mutex>

namespace kelda {

namespace {

const QString kTemporaryPrefix = QStringLiteral(".tmp-");
std::atomic<int> g_temporaryCount{0};

} // namespace

QString store_files::failure(const QString &reason)
{
    return reason.isEmpty() ? QStringLiteral("запись не удалась") : reason;
}

QString store_files::notAFolderReason(const QString &folder)
{
    return QStringLiteral("%1 — не папка (ссылка или файл на её месте)").arg(QDir::toNativeSeparators(folder));
}

QString store_files::temporaryPath(const QString &folder)
{
    return folder + QLatin1Char('/') + kTemporaryPrefix
           + QStringLiteral("%1-%2-%3")
                 .arg(QCoreApplication::applicationPid())
                 .arg(g_temporaryCount.fetch_add(1))
                 .arg(QRandomGenerator::global()->generate(), 0, 16);
}

std::optional<qint64> store_files::temporaryFileProcess(const QString &name)
{
    if (!name.startsWith(kTemporaryPrefix))
        return std::nullopt;
    const QStringList parts = name.mid(kTemporaryPrefix.size()).split(QLatin1Char('-'));
    if (parts.size() != 3 || parts[2].isEmpty())
        return std::nullopt;
    bool pidOk = false;
    bool countOk = false;
    bool randomOk = false;
    const qint64 pid = parts[0].toLongLong(&pidOk);
    parts[1].toInt(&countOk);
    parts[2].toUInt(&randomOk, 16);
    if (!pidOk || !countOk || !randomOk || pid <= 0)
        return std::nullopt;
    return pid;
}

using store_files::ensureFolder;
using store_files::failure;
using store_files::isPlainFile;
using store_files::writeFile;

namespace {

const QString kRecordName = QStringLiteral(".copies");
const QString kRecordLock = QStringLiteral(".copies.lock");
// prepare builds a run's lock name from these two parts and runningOwners cuts the run back out by
// their lengths, so both must go on using the same pair.
const QString kRunPrefix = QStringLiteral("run-");
const QString kRunSuffix = QStringLiteral(".lock");

// The longest the record's lock is waited for: less than a frame of the
// window, which may be the thread that waits.
constexpr int kRecordWaitMs = 10;

// The hash stands in the record, so writeNew can recognise bytes it has already kept without
// reading the copies again.
QByteArray hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// One place of the store: a folder, this run's lock in it, the entries this
// run has for its record and could not write there yet, and the copies this
// run's start named.
struct Place {
    QString folder;
    std::unique_ptr<QLockFile> runLock;
    QList<RecordedCopy> unrecorded;
    QSet<QString> namedAtStart;
};

// Why the folder refused a lock file: the system's reason, found by trying.
QString lockFailure(const QString &folder)
{
    const QString reason = store_files::creationFailure(folder);
    return reason.isEmpty() ? QStringLiteral("не удалось создать файл блокировки в папке %1")
                                  .arg(QDir::toNativeSeparators(folder))
                            : reason;
}

// The record as this run sees it: read under its lock, with the entries
// that wait in memory put over it. A change goes to both, and to the disk
// when the record is saved with its lock held; without the lock (another
// instance holds it now, or it cannot be had) the changes wait for the next
// time.
class RecordAccess {
public:
    explicit RecordAccess(Place &place) : m_place(place), m_lock(place.folder + QLatin1Char('/') + kRecordLock)
    {
        m_locked = m_lock.tryLock(kRecordWaitMs);
        // Held by another instance: only a moment, normally. Anything else
        // (no right to make the lock file, a folder in its place that the
        // lock takes for one held) is said, with the system's reason.
        if (!m_locked && m_lock.error() != QLockFile::LockFailedError)
            m_lockReason = lockFailure(place.folder);
        QFile file(place.folder + QLatin1Char('/') + kRecordName);
        if (isPlainFile(file.fileName()) && file.open(QIODevice::ReadOnly))
            copies = parseRecord(file.readAll());
        for (const RecordedCopy &waiting : std::as_const(place.unrecorded))
            putOnly(waiting);
        m_changed = !place.unrecorded.isEmpty();
    }
    RecordAccess(const RecordAccess &) = delete;
    RecordAccess &operator=(const RecordAccess &) = delete;

    bool locked() const { return m_locked; }

    RecordedCopy *find(const QString &name)
    {
        for (RecordedCopy &c : copies) {
            if (c.name == name)
                return &c;
        }
        return nullptr;
    }
    // Adds the entry, or changes the one of its name.
    void put(const RecordedCopy &copy)
    {
        putOnly(copy);
        m_place.unrecorded.removeIf([&copy](const RecordedCopy &c) { return c.name == copy.name; });
        m_place.unrecorded.append(copy);
        m_changed = true;
    }
    void drop(const QString &name)
    {
        copies.removeIf([&name](const RecordedCopy &c) { return c.name == name; });
        m_place.unrecorded.removeIf([&name](const RecordedCopy &c) { return c.name == name; });
        m_changed = true;
    }
    // Writes what changed; the reason when it could not be written, empty
    // when it was, or when it waits for a lock another instance holds.
    QString save()
    {
        if (!m_changed)
            return QString();
        if (!m_locked)
            return m_lockReason;
        const QString reason = writeFile(m_place.folder + QLatin1Char('/') + kRecordName, recordText(copies), false);
        if (reason.isEmpty()) {
            m_place.unrecorded.clear();
            m_changed = false;
        }
        return reason;
    }

    QList<RecordedCopy> copies;

private:
    void putOnly(const RecordedCopy &copy)
    {
        if (RecordedCopy *known = find(copy.name))
            *known = copy;
        else
            copies.append(copy);
    }

    Place &m_place;
    QLockFile m_lock;
    bool m_locked = false;
    bool m_changed = false;
    QString m_lockReason;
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

// A real folder of the store's: never a link, never a file.
bool isStoreFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink();
}

// The path of a copy the record names, or none for a name that is not the
// store's own: nothing outside the folder is ever reached through a record.
QString copyPath(const QString &folder, const QString &name)
{
    return isRecoveryCopyName(name) ? folder + QLatin1Char('/') + name : QString();
}

} // namespace

struct RecoveryStore::State {
    std::mutex mutex;
    QString run;
    Place places[2];
    Clock clock;
    QString recordFailure;

    // Keeps the first reason the record could not be written for.
    void noteRecordFailure(const QString &reason)
    {
        if (!reason.isEmpty() && recordFailure.isEmpty())
            recordFailure = reason;
    }
    Place *placeOf(const QString &path)
    {
        const QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
        for (Place &place : places) {
            if (place.folder == folder)
                return &place;
        }
        return nullptr;
    }
    // Lets `change` work on the record's entry for the copy at `path` (one
    // of the store's own shape, in one of its folders), and saves what it
    // changed (when it says it did).
    template <typename Change>
    void changeEntry(const QString &path, Change change)
    {
        const QString name = QFileInfo(path).fileName();
        Place *place = placeOf(path);
        if (!place || !isStoreFolder(place->folder) || !isRecoveryCopyName(name))
            return;
        RecordAccess record(*place);
        const RecordedCopy *entry = record.find(name);
        if (entry && change(record, *place, RecordedCopy(*entry)))
            noteRecordFailure(record.save());
    }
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
    // The dash in the pattern leaves out the present data folder, whose name has nothing after it.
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
            return lockFailure(place.folder);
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
            RecordAccess record(place);
            // Only under the record's lock: without it another start could
            // remove the copy just found.
            if (record.locked()) {
                const QSet<QString> running = runningOwners(place.folder, m_state->run);
                for (const RecordedCopy &c : std::as_const(record.copies)) {
                    const QString path = copyPath(place.folder, c.name);
                    const bool settled = c.owner.isEmpty() || !running.contains(c.owner);
                    if (settled && c.hash == hash && c.size == bytes.size() && isPlainFile(path)
                        && QFileInfo(path).size() == bytes.size()) {
                        result.path = path;
                        result.reused = true;
                        m_state->noteRecordFailure(result.recordReason = record.save());
                        return result;
                    }
                }
            }
            for (int attempt = 1; attempt <= 1000; ++attempt) {
                const QString name = recoveryCopyName(documentPath, now, attempt);
                if (record.find(name))
                    continue; // the record's, though its file may be gone
                const QString path = place.folder + QLatin1Char('/') + name;
                reason = writeFile(path, bytes, true);
                if (reason == systemReasons::exists)
                    continue;
                if (!reason.isEmpty())
                    break;
                record.put({name, kind, false, now, bytes.size(), hash, live ? m_state->run : QString(),
                            documentPath});
                result.path = path;
                m_state->noteRecordFailure(result.recordReason = record.save());
                return result;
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
    const QString name = QFileInfo(path).fileName();
    Place *place = m_state->placeOf(path);
    QString reason = place ? prepare(*place, m_state->run) : QString();
    if (place && reason.isEmpty()) {
        RecordAccess record(*place);
        const RecordedCopy *own = isRecoveryCopyName(name) ? record.find(name) : nullptr;
        if (!own || own->owner != m_state->run) {
            reason = QStringLiteral("копия больше не принадлежит этой программе");
        } else {
            reason = writeFile(path, bytes, false);
            if (reason.isEmpty()) {
                RecordedCopy changed = *own;
                changed.made = m_state->clock();
                changed.size = bytes.size();
                changed.hash = hashOf(bytes);
                record.put(changed);
                result.path = path;
                m_state->noteRecordFailure(result.recordReason = record.save());
                return result;
            }
        }
    }
    result.reason = failure(reason);
    return result;
}

void RecoveryStore::remove(const QString &path) const
{
    std::lock_guard guard(m_state->mutex);
    m_state->changeEntry(path, [&](RecordAccess &record, Place &, const RecordedCopy &entry) {
        if (entry.owner != m_state->run)
            return false;
        if (isPlainFile(path))
            QFile::remove(path);
        record.drop(entry.name);
        return true;
    });
}

void RecoveryStore::release(const QString &path) const
{
    std::lock_guard guard(m_state->mutex);
    m_state->changeEntry(path, [&](RecordAccess &record, Place &, RecordedCopy entry) {
        if (entry.owner != m_state->run)
            return false;
        entry.owner.clear();
        record.put(entry);
        return true;
    });
}

void RecoveryStore::offerAgain(const QString &path) const
{
    std::lock_guard guard(m_state->mutex);
    m_state->changeEntry(path, [&](RecordAccess &record, Place &place, RecordedCopy entry) {
        if (!entry.named || !isPlainFile(path))
            return false;
        entry.named = false;
        record.put(entry);
        place.namedAtStart.remove(entry.name);
        return true;
    });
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
        if (!prepare(place, m_state->run).isEmpty())
            return;
        RecordAccess record(place);
        for (const QString &name : names) {
            const QString from = QDir(older).filePath(name);
            const QString to = place.folder + QLatin1Char('/') + name;
            if (!isRecoveryCopyName(name) || !isPlainFile(from) || store_files::nameTaken(to) || record.find(name))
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
            record.put({name, CopyKind::Text, false, made, bytes.size(), hashOf(bytes), QString(), QString()});
        }
        m_state->noteRecordFailure(record.save());
        QDir().rmdir(older); // only when nothing else is left in it
    }
}

void RecoveryStore::sweepLeftovers() const
{
    std::lock_guard guard(m_state->mutex);
    for (Place &place : m_state->places) {
        if (!isStoreFolder(place.folder))
            continue;
        QSet<qint64> writing;
        for (const QString &run : runningOwners(place.folder, m_state->run))
            writing.insert(run.section(QLatin1Char('-'), 0, 0).toLongLong());
        writing.insert(QCoreApplication::applicationPid());
        for (const QString &name : QDir(place.folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const std::optional<qint64> process = store_files::temporaryFileProcess(name);
            const QString path = place.folder + QLatin1Char('/') + name;
            if (process && !writing.contains(*process) && isPlainFile(path))
                QFile::remove(path);
        }
    }
}

QList<RecoveryStore::Found> RecoveryStore::takeCopiesToName() const
{
    std::lock_guard guard(m_state->mutex);
    QList<Found> result;
    for (Place &place : m_state->places) {
        if (!isStoreFolder(place.folder))
            continue;
        RecordAccess record(place);
        // The store's own copies that never reached the record (it could
        // not be written) are read back into it.
        for (const QString &name : QDir(place.folder).entryList(QDir::Files | QDir::Hidden)) {
            const QString path = place.folder + QLatin1Char('/') + name;
            if (!isRecoveryCopyName(name) || record.find(name) || !store_files::isOwnCopyFile(path))
                continue;
            const QFileInfo info(path);
            record.put({name, CopyKind::Text, false, info.lastModified(), info.size(), QByteArray(), QString(),
                        QString()});
        }
        const QSet<QString> running = runningOwners(place.folder, m_state->run);
        for (const RecordedCopy &c : copiesToName(record.copies, running)) {
            const QString path = copyPath(place.folder, c.name);
            if (!isPlainFile(path))
                continue;
            RecordedCopy named = c;
            named.named = true;
            record.put(named);
            place.namedAtStart.insert(c.name);
            result.append({path, c});
        }
        m_state->noteRecordFailure(record.save());
    }
    std::sort(result.begin(), result.end(), [](const Found &a, const Found &b) {
        return a.copy.made != b.copy.made ? a.copy.made > b.copy.made : a.copy.name > b.copy.name;
    });
    return result;
}

QStringList RecoveryStore::prune(const QStringList &keep, const RecoveryBounds &bounds) const
{
    std::lock_guard guard(m_state->mutex);
    const QDateTime now = m_state->clock();
    QStringList droppedUnnamed;
    for (Place &place : m_state->places) {
        if (!isStoreFolder(place.folder))
            continue; // never through a link, never in a file
        RecordAccess record(place);
        if (!record.locked())
            continue;
        const QSet<QString> running = runningOwners(place.folder, m_state->run);
        QStringList kept(place.namedAtStart.begin(), place.namedAtStart.end());
        for (const QString &path : keep)
            kept.append(QFileInfo(path).fileName());
        QList<StoredCopy> candidates;
        QStringList gone;
        for (const RecordedCopy &c : std::as_const(record.copies)) {
            const QString path = copyPath(place.folder, c.name);
            if (!isPlainFile(path)) {
                gone.append(c.name); // gone, or something else took its name: no longer the store's
                continue;
            }
            if (c.owner.isEmpty() || c.owner == m_state->run || !running.contains(c.owner))
                candidates.append({c.name, c.size, c.made, c.named});
        }
        const CopiesToDrop drop = copiesToDrop(candidates, now, kept, bounds);
        for (const QString &name : drop.all()) {
            QFile::remove(place.folder + QLatin1Char('/') + name);
            gone.append(name);
        }
        for (const QString &name : drop.unnamed)
            droppedUnnamed.append(place.folder + QLatin1Char('/') + name);
        for (const QString &name : std::as_const(gone))
            record.drop(name);
        m_state->noteRecordFailure(record.save());
    }
    return droppedUnnamed;
}

QString RecoveryStore::takeRecordFailure() const
{
    std::lock_guard guard(m_state->mutex);
    return std::exchange(m_state->recordFailure, QString());
}

QList<RecordedCopy> RecoveryStore::record(const QString &folder) const
{
    std::lock_guard guard(m_state->mutex);
    Place place;
    place.folder = QDir::cleanPath(folder);
    return RecordAccess(place).copies;
}

} // namespace kelda
