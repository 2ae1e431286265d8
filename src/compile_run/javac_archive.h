#pragma once

#include "base/rules/profile.h"
#include "compile_run/javac_jdk.h"
#include "compile_run/rules/javac_speedup.h"
#include "process/rules/child_end.h"
#include "process/rules/command_line.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QProcess;
class QLockFile;
class QTemporaryDir;
class QTimer;

namespace kelda {

// A class-data archive (an AOT cache from JDK 24 on) made for javac, one per
// JDK build, in the user's cache folder: with it javac's JVM maps the classes
// it needs instead of loading them one by one. It is made in the background
// by javac itself, at the lowest priority, on a sample in a folder of its
// own, never by the pupil's compile, which starts as before until the
// archive is there. Every run is ours alone: its output goes nowhere, it ends
// when Kelda ends however Kelda ends, and only one runs at a time (in every
// Kelda of the user: a lock file per archive). An archive is written under a
// temporary name, checked by a JVM that must use it, then renamed; a record
// of its size beside it says it may be used. One that a JVM refuses later
// (the check at each start, a crash of javac's JVM) is removed and made
// again; a JDK that fails to make one three times gets none. An archive
// whose JDK has gone or changed is removed at the next preparation.
class JavacArchive : public QObject {
    Q_OBJECT

public:
    // Kept in `cacheFolder`; by default defaultCacheFolder().
    explicit JavacArchive(const Profile &profile, QObject *parent = nullptr);
    JavacArchive(const Profile &profile, const QString &cacheFolder, QObject *parent = nullptr);
    // A run still going is stopped and what it left is removed.
    ~JavacArchive() override;

    // $XDG_CACHE_HOME/Kelda (~/.cache/Kelda) on Linux,
    // %LOCALAPPDATA%\Kelda\cache on Windows.
    static QString defaultCacheFolder();

    // After start-up and after the JDK changed: makes the archive for javac
    // of `jdkDir` (empty: the JDK on the search path) unless it is there,
    // and checks it when it is. `environment` is what javac's start gets
    // besides the speed-up ("JAVA_TOOL_OPTIONS=..." with the language).
    // Returns at once; a call while a run goes on is done after it (the
    // latest only).
    void prepare(const QString &jdkDir, const QStringList &environment);

    // The environment javac's start gets: `environment` with the JVM options
    // of that JDK in front of JAVA_TOOL_OPTIONS, the archive among them when
    // it is ready. Reads two small files; starts nothing.
    QStringList startEnvironment(const QString &jdkDir, const QStringList &environment);

    // Held while the pupil's javac runs: a run making or checking an archive
    // is paused meanwhile (SIGSTOP; its threads suspended on Windows), and
    // none starts, so that the compile has the machine to itself: a run at
    // the lowest priority still slows a compile by a third on two cores.
    // Released when it goes out of scope; after two minutes at the latest.
    class Hold {
    public:
        Hold(Hold &&other) noexcept;
        Hold &operator=(Hold &&) = delete;
        Hold(const Hold &) = delete;
        ~Hold();

    private:
        friend class JavacArchive;
        explicit Hold(JavacArchive *archive);
        QPointer<JavacArchive> m_archive;
        int m_generation = 0;
    };
    [[nodiscard]] Hold holdMaking();

    // After the pupil's compile: when javac's JVM crashed with the archive,
    // the archive goes and is made again. True then: the compile may be
    // started once more, without it.
    bool compileEnded(const QString &jdkDir, const QStringList &environment, const ChildEnd &end);

    // The archive of that JDK when it is ready for use; empty when not.
    QString readyArchive(const QString &jdkDir);
    bool isBusy() const;
    QString cacheFolder() const { return m_cacheFolder; }

    // Where javac is looked up when the JDK folder is empty (tests).
    void setExecutableFinder(ExecutableFinder find) { m_find = std::move(find); }

signals:
    // A preparation ended: `archive` is the archive's path, `ready` whether
    // it is there for use now.
    void settled(const QString &archive, bool ready);

private:
    struct Job;
    QString archivePath(const JavacJdk &jdk) const;
    QString jvmPath(const QString &path) const;
    bool isReady(const QString &archive) const;
    void startJob(const QString &jdkDir, const QStringList &environment);
    void startMaking();
    void runNext();
    void runEnded(bool succeeded);
    void finishMaking();
    void failMaking();
    void endJob(bool ready);
    void removeLeftovers() const;
    void removeStaleArchives() const;
    void release(int generation);

    Profile m_profile;
    QString m_cacheFolder;
    ExecutableFinder m_find;
    std::unique_ptr<Job> m_job;
    struct Pending {
        QString jdkDir;
        QStringList environment;
    };
    std::optional<Pending> m_pending;
    int m_holds = 0;
    int m_holdGeneration = 0; // holds from before a forced release count no more
    QTimer *m_holdLimit = nullptr;
};

} // namespace kelda
