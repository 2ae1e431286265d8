#pragma once

#include "process/process_runner.h"

#include <QtGlobal>

class QProcess;

namespace kelda {

// The platform's half of starting a child; the runner keeps track of it.

// Checks that the child can start and sets `process` up for it: the program
// and its arguments (or its whole command line), its console, and for an
// awaited child a group of its own. `shown` is the command as the report
// names it. Throws KeldaError when the child cannot start.
void prepareStart(QProcess &process, const ProcessStart &start, const ExecutableFinder &find, const QString &shown);

// Throws the start's report when the child's program cannot start (not
// there, not a program): found before anything starts.
void requireStartable(const ProcessStart &start, const QString &shown);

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
