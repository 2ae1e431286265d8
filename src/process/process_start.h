#pragma once

#include "process/process_runner.h"

#include <QtGlobal>

class QObject;
class QProcess;
class QProcessEnvironment;

namespace kelda {

// The platform's half of starting a child; the runner keeps track of it.

// Checks that the child can start and sets `process` up for it: the program
// and its arguments (or its whole command line), its console, and for an
// awaited child a group of its own. `shown` is the command as the report
// names it. Throws KeldaError when the child cannot start.
void prepareStart(QProcess &process, const ProcessStart &start, const ExecutableFinder &find, const QString &shown);

// A child in a console of its own where that console is a program of its
// own: on Linux a terminal emulator, which is given one plain word naming a
// launcher that holds the exact command (terminal_launch.h). True once the
// first terminal runs: a watcher that `owner` holds then sees the start
// through without blocking anyone, trying the next terminal when one dies or
// runs nothing in time, and tells `late` (the owner's, read then) when none
// ran the console. False: this platform starts the child like any other
// (prepareStart). Throws
// KeldaError when it cannot start at all (no console program, no program,
// no terminal, no folder for the launcher).
bool startInTerminal(const ProcessStart &start, const QProcessEnvironment &environment, const ExecutableFinder &find,
                     const QString &shown, const LateFailureReport &late, QObject *owner);

// The report of a child that cannot start: the system's code and reason,
// and what to do about it when the start says (its missing hint).
[[noreturn]] void cannotStartChild(const ProcessStart &start, const QString &shown, int code, const QString &reason);

// Whether the locale a child gets from the editor's environment (what its
// setlocale(LC_ALL, "") finds) reads and writes UTF-8. Always true on
// Windows, where no child takes its encoding from there.
bool inheritedLocaleIsUtf8();

// An awaited child and whatever it starts: stopped together, and ended with
// the editor however the editor ends (closed, or killed during the wait).
class ChildGroup {
public:
    // Made once the child runs.
    explicit ChildGroup(const QProcess &process);
    ~ChildGroup();
    ChildGroup(const ChildGroup &) = delete;
    ChildGroup &operator=(const ChildGroup &) = delete;

    // False when the group could not be formed: the caller stops the child alone.
    bool stop();

private:
    qintptr m_handle = 0; // the leader's process id, or the job object on Windows
};

} // namespace kelda
