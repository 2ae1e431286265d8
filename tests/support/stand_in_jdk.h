#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace kelda::test {

// A stand-in JDK 17 in `folder` (made): its release file, a modules image
// and a javac (a POSIX shell script) that logs "$JAVA_TOOL_OPTIONS|$*" as a
// line of the file "log" in the folder and writes the class-data archive
// that -XX:ArchiveClassesAtExit asks for (a path without blanks). It fails
// while a file "fail" is in the folder, and takes two seconds while a file
// "slow" is there. Returns the folder.
QString standInJdk(const QString &folder);
// The stand-in's log, a line each run, oldest first.
QList<QByteArray> standInLog(const QString &jdkFolder);

// A running process, as /proc shows it (Linux).
struct ProcessState {
    char state = '?'; // R, S, T (stopped), ...
    int nice = 0;
};

// The processes other than this one whose environment holds `text`, by
// their ids; none where the system has no /proc.
QMap<int, ProcessState> processesWith(const QByteArray &text);

} // namespace kelda::test
