#pragma once

#include "compile_run/rules/run_result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelda::test {

// For the tests of the console program (kelda-console): its result file, and
// the processes it should have ended.

// The console's program in the built program folder.
QString consoleProgram();

// The result file at `path`, read as the editor reads it; nothing when it is
// missing or refused.
std::optional<RunResult> readRunResultFile(const QString &path);

// Whether a process has ended: it is gone, or a zombie nobody reaped yet.
bool processEnded(qint64 pid);
// Waits until it has, at most `ms` milliseconds.
bool processEndsWithin(qint64 pid, int ms);

// The number after `label` and a blank in `text` ("ready 123"); 0 when none.
qint64 numberAfter(const QByteArray &text, const QString &label);

} // namespace kelda::test
