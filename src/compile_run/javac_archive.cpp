/*
 * Keeps, for the JDK in force, an archive that javac's JVM is pointed at through its options, and
 * makes it by running javac in the background. prepare() starts one job at a time: startJob()
 * takes a lock, then either checks the archive that is there or makes a new one, and runNext() and
 * runEnded() pass control between the queued runs until endJob() emits the result. The archive and
 * its ".ok" record vouch for each other through the file's size, so an unfinished one is not
 * offered by startEnvironment(). Holds pause the making while something else needs the machine.
 */
#include "compile_run/javac_archive.h"

#include "base/rules/errors.h"
#include "base/text_file.h"
#include "compile_run/background_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>

#include <string>
#else
#include <unistd.h>
#endif

namespace kelda {

namespace {

// A JDK that fails to make its archive this often gets none.
constexpr int failuresAllowed = 3;
// A run that takes longer is stopped; making takes a few seconds, longer only
// while the machine is busy with everything else.
constexpr int runDeadlineMs = 10 * 60 * 1000;
// A hold that was never released ends after this long.
constexpr int holdLimitMs = 2 * 60 * 1000;

// Reads a small file, or nothing.
QByteArray readSmallFile(const QString &path)
{
    // A file that cannot be read counts as an empty one, so a missing count of failures reads as
    // 0.
    try {
        return readFileBytes(path);
    } catch (const KeldaError &) {
        return QByteArray();
    }
}

// The JVM creates its archive read-only; Windows removes such a file only
// once it may be written.
bool removeFile(const QString &path)
{
    // A file that is not there counts as removed, so callers can go on to use its name.
    if (!QFileInfo::exists(path))
        return true;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return QFile::remove(path);
}

// Writes what the file holds to the disk before it takes the archive's
// name, so that a power cut leaves the whole archive or none.
void flushToDisk(const QString &path)
{
#ifndef Q_OS_WIN
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ::fsync(file.handle());
#else
    Q_UNUSED(path);
#endif
}

} // namespace

// The state of one making or check. It lives from startJob() to endJob(), and that it exists is
// what isBusy() reports.
struct JavacArchive::Job {
    JavacJdk jdk;
    QStringList environment;
    QString archive;       // the archive's name once made
    QString part;          // written under this name first
    QString configuration; // an AOT cache's recorded configuration
    QString record;
    QString failures;
    // Declared before the work folder, so it is destroyed after it: the folder is gone before
    // another process can take the lock.
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QTemporaryDir> work;
    QList<ArchiveRun> runs;     // still to go
    // Decides what a failed run means: a failed check leads to making the archive anew, a failed
    // making is counted.
    bool checkingExisting = false;
    QProcess *process = nullptr;
    QTimer deadline;
    BackgroundRun background;
    bool waiting = false; // the next run waits for the holds to go
};

JavacArchive::JavacArchive(const Profile &profile, QObject *parent)
    : JavacArchive(profile, defaultCacheFolder(), parent)
{
}

JavacArchive::JavacArchive(const Profile &profile, const QString &cacheFolder, QObject *parent)
    : QObject(parent), m_profile(profile), m_cacheFolder(cacheFolder),
      m_find([](const QString &name) { return QStandardPaths::findExecutable(name); }),
      m_holdLimit(new QTimer(this))
{
    m_holdLimit->setSingleShot(true);
    connect(m_holdLimit, &QTimer::timeout, this, [this]() { release(-1); });
}

JavacArchive::~JavacArchive()
{
    if (!m_job)
        return;
    if (QProcess *process = m_job->process) {
        // Disconnected before the kill, so that the end of the process does not call runEnded() on
        // an object being destroyed. The wait lets the process go before its files are removed.
        process->disconnect(this);
        process->kill();
        process->waitForFinished(5000);
    }
    removeLeftovers();
    m_job.reset();
}

QString JavacArchive::defaultCacheFolder()
{
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kelda/cache");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Kelda");
#endif
}

QString JavacArchive::archivePath(const JavacJdk &jdk) const
{
    // The name comes from the JDK's release and identity, so a JDK that changed gets another
    // archive and the old one is no longer found.
    return m_cacheFolder + QLatin1Char('/') + javacArchiveName(jdk.release, jdk.identity);
}

// The path as the JVM is handed it. The JVM reads JAVA_TOOL_OPTIONS in the
// system's code page on Windows, so a folder with other letters (a pupil's
// Cyrillic user name) is named by its short form, which is ASCII where the
// disk keeps short names.
QString JavacArchive::jvmPath(const QString &path) const
{
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(path);
    if (archivePathUsable(m_profile, native))
        return native;
    // Only the folder is shortened, as the archive itself may not exist yet and Windows gives
    // short names to existing paths only.
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    std::wstring shortName(32768, L'\0');
    const DWORD length = GetShortPathNameW(reinterpret_cast<const wchar_t *>(folder.utf16()), shortName.data(),
                                           DWORD(shortName.size()));
    // 0 means the call failed, and a length of the buffer's size or more that the name did not
    // fit. The long path goes back then, and the callers test it with archivePathUsable().
    if (length == 0 || length >= shortName.size())
        return native;
    shortName.resize(length);
    return QString::fromStdWString(shortName) + QLatin1Char('\\') + QFileInfo(path).fileName();
#else
    return path;
#endif
}

bool JavacArchive::isReady(const QString &archive) const
{
    const QFileInfo info(archive);
    if (!info.isFile())
        return false;
    // The record is written last and goes first, so an archive without one was cut off or is being
    // replaced. The size catches a file that changed after its record was written.
    return recordMatches(readSmallFile(archive + QStringLiteral(".ok")), info.size());
}

bool JavacArchive::isBusy() const
{
    return m_job != nullptr;
}

QString JavacArchive::readyArchive(const QString &jdkDir)
{
    const auto jdk = findJavacJdk(m_profile, jdkDir, m_find);
    if (!jdk)
        return QString();
    const QString archive = archivePath(*jdk);
    return isReady(archive) ? archive : QString();
}

QStringList JavacArchive::startEnvironment(const QString &jdkDir, const QStringList &environment)
{
    const auto jdk = findJavacJdk(m_profile, jdkDir, m_find);
    if (!jdk)
        return environment;
    const QString archive = archivePath(*jdk);
    QString use;
    // Without a ready archive the options for the release are still added; only the archive is
    // left out of them.
    if (archiveWanted(jdk->release, environment) && isReady(archive)) {
        use = jvmPath(archive);
        if (!archivePathUsable(m_profile, use))
            use.clear();
    }
    return withJvmOptions(environment, javacJvmOptions(jdk->release, use));
}

JavacArchive::Hold::Hold(JavacArchive *archive) : m_archive(archive), m_generation(archive->m_holdGeneration)
{
}

JavacArchive::Hold::Hold(Hold &&other) noexcept : m_archive(other.m_archive), m_generation(other.m_generation)
{
    // The moved-from hold lets go of nothing, so each hold is released once.
    other.m_archive = nullptr;
}

JavacArchive::Hold::~Hold()
{
    if (m_archive)
        m_archive->release(m_generation);
}

JavacArchive::Hold JavacArchive::holdMaking()
{
    // Only the first hold pauses the run and starts the limit. With two holds the count goes 0, 1,
    // 2, and the run resumes when it is back at 0. The deadline stops too, so the time spent
    // paused is not held against the run.
    if (m_holds++ == 0) {
        if (m_job && m_job->process) {
            m_job->deadline.stop();
            m_job->background.pause(*m_job->process);
        }
        m_holdLimit->start(holdLimitMs);
    }
    return Hold(this);
}

// `generation` -1: every hold ends (the limit).
void JavacArchive::release(int generation)
{
    // A hold that outlived the limit releases nothing. Made in generation 0, it finds generation 1
    // after the limit ended all holds, and must not take away a hold made since.
    if (generation >= 0 && (generation != m_holdGeneration || m_holds == 0))
        return;
    m_holds = generation < 0 ? 0 : m_holds - 1;
    if (m_holds > 0)
        return;
    if (generation < 0)
        ++m_holdGeneration;
    m_holdLimit->stop();
    if (!m_job)
        return;
    if (m_job->process) {
        m_job->background.resume(*m_job->process);
        // The run gets the full deadline again, not what was left of it.
        m_job->deadline.start(runDeadlineMs);
    } else if (m_job->waiting) {
        m_job->waiting = false;
        runNext();
    }
}

bool JavacArchive::compileEnded(const QString &jdkDir, const QStringList &environment, const ChildEnd &end)
{
    // Only a crash of the JVM puts the archive in doubt; a compile that ended with errors in the
    // source leaves it alone.
    if (!jvmCrashed(end))
        return false;
    const QString archive = readyArchive(jdkDir);
    if (archive.isEmpty())
        return false;
    // When the job at work is on this same archive, its files are left to it, and prepare() queues
    // another go. Otherwise the record goes first, so the archive is no longer ready even if its
    // own removal fails.
    if (!m_job || m_job->archive != archive) {
        QFile::remove(archive + QStringLiteral(".ok"));
        removeFile(archive);
    }
    prepare(jdkDir, environment);
    return true;
}

void JavacArchive::prepare(const QString &jdkDir, const QStringList &environment)
{
    if (m_job) {
        // Only the latest request is kept; a newer one replaces the one waiting.
        m_pending = Pending{jdkDir, environment};
        return;
    }
    startJob(jdkDir, environment);
}

void JavacArchive::startJob(const QString &jdkDir, const QStringList &environment)
{
    const auto jdk = findJavacJdk(m_profile, jdkDir, m_find);
    if (!jdk || !archiveWanted(jdk->release, environment)) {
        endJob(false);
        return;
    }
    auto job = std::make_unique<Job>();
    job->jdk = *jdk;
    job->environment = environment;
    job->archive = archivePath(*jdk);
    job->part = job->archive + QStringLiteral(".part");
    job->configuration = job->archive + QStringLiteral(".conf");
    job->record = job->archive + QStringLiteral(".ok");
    job->failures = job->archive + QStringLiteral(".failed");
    m_job = std::move(job);

    // The archives are code the JVM runs: a folder of the user's own.
    if (!QFileInfo(m_cacheFolder).isDir()) {
        if (!QDir().mkpath(m_cacheFolder)) {
            endJob(false);
            return;
        }
        QFile::setPermissions(m_cacheFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Tested after the folder is made, since its short form can be had only once it exists.
    if (!archivePathUsable(m_profile, jvmPath(m_job->archive))) {
        endJob(false);
        return;
    }
    // Another Kelda of the user's makes it already.
    m_job->lock = std::make_unique<QLockFile>(m_job->archive + QStringLiteral(".lock"));
    // 0 keeps the lock from going stale by age, as a making can outlast Qt's default of 30
    // seconds.
    m_job->lock->setStaleLockTime(0);
    if (!m_job->lock->tryLock(0)) {
        // Dropped before endJob(), which removes leftovers only for a job with a lock: the files
        // here belong to the process that holds it.
        m_job->lock.reset();
        endJob(isReady(m_job->archive));
        return;
    }
    // Runs under the lock and before this job's work folder exists, so each work folder found is
    // an earlier run's.
    removeLeftovers();
    removeStaleArchives();
    m_job->work = std::make_unique<QTemporaryDir>(m_job->archive + QStringLiteral(".work-XXXXXX"));
    if (!m_job->work->isValid()) {
        endJob(false);
        return;
    }
    if (isReady(m_job->archive)) {
        m_job->checkingExisting = true;
        m_job->runs = {archiveCheckRun(m_job->jdk.release, jvmPath(m_job->archive))};
        runNext();
        return;
    }
    startMaking();
}

void JavacArchive::startMaking()
{
    Job &job = *m_job;
    job.checkingExisting = false;
    if (readSmallFile(job.failures).trimmed().toInt() >= failuresAllowed) {
        endJob(false);
        return;
    }
    // The record goes before the archive, so that no record stands for an archive that is gone.
    QFile::remove(job.record);
    if (!removeFile(job.archive)) {
        endJob(false); // still in use (Windows); made at the next start
        return;
    }
    try {
        writeTextLines(job.work->filePath(archiveSampleName), archiveSampleLines(), m_profile.lineBreak());
    } catch (const KeldaError &) {
        endJob(false);
        return;
    }
    // The runs write under the ".part" name; the archive's own name is taken only in
    // finishMaking().
    job.runs = archiveMakingRuns(job.jdk.release, jvmPath(job.part), jvmPath(job.configuration));
    runNext();
}

void JavacArchive::runNext()
{
    Job &job = *m_job;
    // A hold keeps the next run from starting, and release() calls back here. With no runs left
    // the job is finished even during a hold.
    if (m_holds > 0 && !job.runs.isEmpty()) {
        job.waiting = true;
        return;
    }
    if (job.runs.isEmpty()) {
        if (job.checkingExisting)
            endJob(true);
        else
            finishMaking();
        return;
    }
    const ArchiveRun run = job.runs.takeFirst();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : withJvmOptions(job.environment, javacJvmOptions(job.jdk.release) + run.jvmOptions)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // Split at the first "=", so "A=b=c" sets A to "b=c". Entries that start with "=", as
        // Windows keeps for its drives, are passed over.
        if (equals > 0)
            environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    auto *process = new QProcess(this);
    job.process = process;
    process->setProgram(job.jdk.javac);
    process->setArguments(run.arguments);
    process->setWorkingDirectory(job.work->path());
    process->setProcessEnvironment(environment);
    job.background.prepare(*process);
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        // A signal from a process that is no longer the job's current one is ignored.
        if (m_job && m_job->process == process)
            runEnded(status == QProcess::NormalExit && exitCode == 0);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // A process that failed to start emits no finished(). Other errors, such as a crash, do,
        // and handling them here too would end the run twice.
        if (error == QProcess::FailedToStart && m_job && m_job->process == process)
            runEnded(false);
    });
    job.deadline.setSingleShot(true);
    // The kill ends in finished() with a crash status, so a run past its deadline takes the path
    // of a failed one.
    connect(&job.deadline, &QTimer::timeout, process, &QProcess::kill);
    job.deadline.start(runDeadlineMs);
    process->start();
    job.background.started(*process);
}

void JavacArchive::runEnded(bool succeeded)
{
    Job &job = *m_job;
    job.deadline.stop();
    // Deleted later, because this is called from the process's own signal.
    job.process->deleteLater();
    job.process = nullptr;
    if (succeeded) {
        runNext();
        return;
    }
    if (job.checkingExisting) {
        // The JVM refuses the archive it took before: made anew.
        startMaking();
        return;
    }
    failMaking();
}

void JavacArchive::failMaking()
{
    // The count is kept on disk, so it outlasts the program: a third failure writes 3, and
    // startMaking() then gives up on this archive at once.
    const int failures = readSmallFile(m_job->failures).trimmed().toInt() + 1;
    try {
        writeTextLines(m_job->failures, QList<QByteArray>{QByteArray::number(failures)}, m_profile.lineBreak());
    } catch (const KeldaError &) {
        // Counted again at the next try.
    }
    endJob(false);
}

void JavacArchive::finishMaking()
{
    Job &job = *m_job;
    const QFileInfo part(job.part);
    // Runs that ended well but left no file, or an empty one, count as a failure.
    bool made = part.isFile() && part.size() > 0;
    if (made) {
        flushToDisk(job.part);
        // The old file must go first, as QFile::rename() does not overwrite.
        made = removeFile(job.archive) && QFile::rename(job.part, job.archive);
    }
    if (made) {
        try {
            // Written only once the archive has its name. Cut off before this, the archive has no
            // record and is made again.
            writeTextLines(job.record, archiveRecordLines(QFileInfo(job.archive).size(), job.jdk.folder),
                           m_profile.lineBreak());
        } catch (const KeldaError &) {
            made = false;
        }
    }
    if (!made) {
        failMaking();
        return;
    }
    // A success clears the count, so only failures in a row add up.
    QFile::remove(job.failures);
    endJob(true);
}

void JavacArchive::removeLeftovers() const
{
    if (!m_job)
        return;
    removeFile(m_job->part);
    QFile::remove(m_job->configuration);
    // A run's folder that Kelda could not remove when it ended.
    const QFileInfo archive(m_job->archive);
    const QDir folder = archive.dir();
    for (const QString &name : folder.entryList({archive.fileName() + QStringLiteral(".work-*")},
                                                QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The job's own folder is skipped; its QTemporaryDir removes it when the job is destroyed.
        if (!m_job->work || QFileInfo(m_job->work->path()).fileName() != name)
            QDir(folder.filePath(name)).removeRecursively();
    }
}

void JavacArchive::removeStaleArchives() const
{
    // An archive whose JDK has gone, or has changed since (its archive has
    // another name now), serves no one.
    const QDir folder(m_cacheFolder);
    for (const QString &recordName : folder.entryList({QStringLiteral("javac-*.ok")}, QDir::Files)) {
        // Takes off ".ok", so "javac-x.ok" gives the archive name "javac-x".
        const QString name = recordName.chopped(3);
        if (name == QFileInfo(m_job->archive).fileName())
            continue;
        const QString jdkFolder = recordedJdkFolder(readSmallFile(folder.filePath(recordName)));
        // A record that names no JDK folder is treated like one whose JDK has gone.
        const auto jdk = jdkFolder.isEmpty() ? std::nullopt : findJavacJdk(m_profile, jdkFolder, {});
        if (jdk && javacArchiveName(jdk->release, jdk->identity) == name)
            continue;
        const QString archive = folder.filePath(name);
        QLockFile lock(archive + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue; // another Kelda works on it
        QFile::remove(folder.filePath(recordName));
        removeFile(archive);
        QFile::remove(archive + QStringLiteral(".failed"));
    }
}

void JavacArchive::endJob(bool ready)
{
    QString archive;
    if (m_job) {
        archive = m_job->archive;
        if (m_job->lock)
            removeLeftovers();
        // The job goes before the signal, so a slot that calls prepare() can start a new one at
        // once. References to the job are dead after this, which is why callers return right away.
        m_job.reset();
    }
    emit settled(archive, ready);
    // If a slot did start a job, the waiting request stays until that one ends.
    if (m_pending && !m_job) {
        const Pending next = *m_pending;
        // Cleared before startJob(), which can end at once and come back here; the same request
        // would then be started again without end.
        m_pending.reset();
        startJob(next.jdkDir, next.environment);
    }
}

} // namespace kelda
