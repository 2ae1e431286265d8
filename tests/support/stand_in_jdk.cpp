/*
 * Builds a fake JDK whose javac is a shell script, and reads back the log its runs append to.
 * Apart from that folder, processesWith() scans /proc for processes by a text in their
 * environment.
 */
#include "stand_in_jdk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace kelda::test {

QString standInJdk(const QString &folder)
{
    QDir().mkpath(folder + "/bin");
    QDir().mkpath(folder + "/lib");
    QFile release(folder + "/release");
    release.open(QIODevice::WriteOnly);
    release.write("JAVA_VERSION=\"17.0.99\"\n");
    QFile modules(folder + "/lib/modules");
    modules.open(QIODevice::WriteOnly);
    modules.write("modules");
    QFile javac(folder + "/bin/javac");
    javac.open(QIODevice::WriteOnly);
    // The log line comes before the "fail" check, so failed runs are logged too. From "-Xa
    // -XX:ArchiveClassesAtExit=/tmp/a.jsa -Xb" sed takes "/tmp/a.jsa"; without that option it
    // prints nothing and no archive is written.
    javac.write("#!/bin/sh\n"
                "here=$(dirname \"$0\")\n"
                "echo \"$JAVA_TOOL_OPTIONS|$*\" >> \"$here/../log\"\n"
                "[ -e \"$here/../fail\" ] && exit 1\n"
                "[ -e \"$here/../slow\" ] && sleep 2\n"
                "out=$(echo \"$JAVA_TOOL_OPTIONS\" | sed -n 's/.*-XX:ArchiveClassesAtExit=\\([^ ]*\\).*/\\1/p')\n"
                "[ -n \"$out\" ] && echo archive > \"$out\"\n"
                "exit 0\n");
    javac.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QList<QByteArray> standInLog(const QString &jdkFolder)
{
    QFile log(jdkFolder + "/log");
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = log.readAll().split('\n');
    // The final newline leaves an empty last item; a run's line holds at least "|", so none is
    // lost.
    lines.removeAll(QByteArray());
    return lines;
}

QMap<int, ProcessState> processesWith(const QByteArray &text)
{
    QMap<int, ProcessState> found;
    for (const QString &name : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = name.toInt(&number);
        if (!number || pid == int(QCoreApplication::applicationPid()))
            continue;
        QFile environment("/proc/" + name + "/environ");
        // Processes that have ended or belong to other users may be unreadable and are passed
        // over.
        if (!environment.open(QIODevice::ReadOnly) || !environment.readAll().contains(text))
            continue;
        QFile stat("/proc/" + name + "/stat");
        stat.open(QIODevice::ReadOnly);
        // The command name may itself hold blanks or ")", so fields are counted from the last ")".
        const QByteArray line = stat.readAll();
        // After ") ": state, ppid, pgrp, session, tty, tpgid, flags, minflt, cminflt,
        // majflt, cmajflt, utime, stime, cutime, cstime, priority, nice.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // A zombie has ended and only waits for its parent to collect it.
        if (fields.value(0) == "Z")
            continue;
        // If the process went away before stat was read, the line is empty and gives '?' and 0.
        found.insert(pid, ProcessState{fields.value(0).isEmpty() ? '?' : fields.value(0).at(0), fields.value(16).toInt()});
    }
    return found;
}

} // namespace kelda::test
