#pragma once

#include "process/process_runner.h"

class QObject;
class QProcessEnvironment;

namespace kelda {

// A child in a console of its own where that console is a program of its
// own: on Linux a terminal emulator, which is given one plain word naming a
// launcher that holds the exact command (terminal_launch.h). True once the
// first terminal runs: a watcher that `owner` holds then sees the start
// through without blocking anyone, trying the next terminal when one dies or
// runs nothing in time, and tells `late` (the owner's, read then) when none
// ran the console. False: this platform starts the child like any other
// (prepareStart). Throws KeldaError when it cannot start at all (no console
// program, no program, no terminal, no folder for the launcher).
bool startInTerminal(const ProcessStart &start, const QProcessEnvironment &environment, const ExecutableFinder &find,
                     const QString &shown, const LateFailureReport &late, QObject *owner);

} // namespace kelda
