#pragma once

#include "base/rules/profile.h"
#include "process/rules/child_end.h"
#include "toolchain/rules/jdk_release.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelda {

// javac's command line is fixed; how fast its JVM starts is not. The JVM
// reads options from the environment variable JAVA_TOOL_OPTIONS (every JVM
// since 5, javac's too, and says "Picked up JAVA_TOOL_OPTIONS: ..." on its
// error output, which the report drops). The javac-only JDK_JAVAC_OPTIONS
// carries javac's options, not the JVM's: JDK 17 drops a "-J..." there
// without a word, JDK 25 refuses it ("invalid flag") and compiles nothing.
// _JAVA_OPTIONS would work too but overrides the command line and is
// printed as well. So the options travel in JAVA_TOOL_OPTIONS, in front of
// what it holds already.
//
// The options, measured on JDK 17 and 25 (the README in bench/ has the figures):
// - C1 only (-XX:TieredStopAtLevel=1) and the serial collector
//   (-XX:+UseSerialGC): a compile lasts a second at most, too short for C2's
//   code to pay back and for a parallel collector to help; half the CPU time.
// - A class-data archive of the classes javac loads, made beforehand for
//   the JDK in force: JDK 13 to 23 take a dynamic archive
//   (-XX:ArchiveClassesAtExit=... to make it, -XX:SharedArchiveFile=... to
//   use it, on top of the JDK's own archive); JDK 24 and newer an AOT cache
//   (-XX:AOTMode=record, then =create, to make it; -XX:AOTCache=... to use
//   it), which also keeps the classes linked. An unusable archive (another
//   build, a damaged file, other options) is passed over in silence under
//   -Xshare:auto and AOTMode=auto, which are the defaults; it is only said,
//   on the standard output, in the JVM's log, which -Xlog:disable turns off.
//   JDK 25 refuses -Xshare:auto beside -XX:AOTCache (the JVM does not start),
//   so the cache goes alone. JDK 19's -XX:+AutoCreateSharedArchive is not
//   used: it would write the archive at the end of the pupil's own compile.
//   JDK 17 crashes (SIGBUS) on an archive cut short, so an archive is used
//   only when its size is the one recorded when it was made and checked.
// - -XX:+IgnoreUnrecognizedVMOptions first: a JVM built without one of
//   these features (a minimal VM without class-data sharing) passes the
//   option over instead of refusing to start.
// Before JDK 13 there is no dynamic archive: C1 and the serial collector
// only. A JDK whose release is unknown or that does not run on HotSpot
// (OpenJ9 has options of its own) gets nothing.

// How a JDK keeps the archive.
enum class ArchiveForm {
    None,      // no archive (before JDK 13, unknown, not HotSpot)
    ClassData, // a dynamic class-data archive, JDK 13 to 23
    AotCache,  // an AOT cache, JDK 24 and newer
};

ArchiveForm archiveForm(const JdkRelease &release);

// The JVM options javac's start gets on that JDK; `archive` is the archive
// to use, ready and checked, or empty.
QStringList javacJvmOptions(const JdkRelease &release, const QString &archive = QString());

// `environment` ("NAME=value", as a start sets it) with `options` put in
// front of the value of JAVA_TOOL_OPTIONS, which follows after one blank as
// it stood, byte for byte (the entry is added when there is none). Options
// that the value decides already are left out, so that the two never clash:
// a collector of the user's own (two collectors stop the JVM), and an
// archive where the value speaks of class-data sharing or AOT caches. A
// value that reads its options from a file (-XX:Flags=, -XX:VMOptionsFile=)
// gets nothing.
QStringList withJvmOptions(const QStringList &environment, const QStringList &options);

// Whether an archive would be made and used for javac started with that
// environment on that JDK.
bool archiveWanted(const JdkRelease &release, const QStringList &environment);

// The archive's file name in the cache folder, one per JDK build: its
// version and a hash of `identity` (what tells the build from any other:
// its folder, the release file, the size and time of its modules image),
// so that an upgrade in place or another JDK gets one of its own.
// "javac-17.0.21.1-0f3a5c9e21b4d786.jsa", ".aot" for an AOT cache.
QString javacArchiveName(const JdkRelease &release, const QString &identity);

// Whether the JVM can be handed `path` in JAVA_TOOL_OPTIONS: the JVM splits
// a class-data archive's path at the platform's path-list separator and
// fills in "%p" in an AOT cache's; it reads the variable in the system's
// code page on Windows, so there only plain ASCII passes.
bool archivePathUsable(const Profile &profile, const QString &path);

// One javac run of those that make or check an archive: the JVM options
// after the speed options, and javac's arguments. It runs in a folder of
// its own holding the sample source; it succeeds when javac ends with 0.
struct ArchiveRun {
    QStringList jvmOptions;
    QStringList arguments;

    friend bool operator==(const ArchiveRun &, const ArchiveRun &) = default;
};

// The runs that make the archive `part` (to be renamed once checked): javac
// on the sample, which writes the archive when it ends (an AOT cache takes
// a second run, which writes the cache from the recorded `configuration`),
// then the check.
QList<ArchiveRun> archiveMakingRuns(const JdkRelease &release, const QString &part, const QString &configuration);

// The check of an archive: a JVM that must use it (-Xshare:on, AOTMode=on)
// and reads it whole against its checksums (-XX:+VerifySharedSpaces) fails
// to start when it cannot.
ArchiveRun archiveCheckRun(const JdkRelease &release, const QString &archive);

// The sample javac compiles to make the archive: a small pupil's program
// with most of what pupils write (classes, generics, lambdas, strings in
// Cyrillic, comments) and a warning, so that its classes load as a
// pupil's compile loads them. Java 8 only, so that every JDK compiles it.
inline const QString archiveSampleName = QStringLiteral("Sample.java");
QList<QByteArray> archiveSampleLines();

// The record kept beside an archive once it is checked, as lines: its
// size in bytes, then the folder of the JDK it was made for, by which an
// archive whose JDK has gone or changed is found and removed.
QList<QByteArray> archiveRecordLines(qint64 archiveSize, const QString &jdkFolder);
// The JDK folder a record names; empty when it names none.
QString recordedJdkFolder(const QByteArray &record);
// Whether the record says that size; a record of another size, or none,
// says the archive is not to be used.
bool recordMatches(const QByteArray &record, qint64 archiveSize);

// Whether javac's JVM crashed (its own report of a fatal error, or a signal).
bool jvmCrashed(const ChildEnd &end);

} // namespace kelda
