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
