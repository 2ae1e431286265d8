#pragma once

#include "base/rules/profile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelda {

// How a run in the console ended, as the console program (kelda-console)
// tells the editor: a small file per run, named by the editor, that the
// console writes whole (a temporary file renamed into place) before it waits
// for Enter. The editor passes its path as the console's first argument,
// runResultOption(path), before java's command line, which stays as it is.
//
// The file's text: a first line "kelda-run-result 1", then lines "key value"
// (UTF-8, "\\", "\n", "\r", "\t", "\xHH" escaped), then "end". Keys:
// ending (exited, signalled, interrupted, closed, not-started), code, program,
// start-error, exception, message, summary, explanation, launcher-error,
// file, line. Unknown keys are skipped.
struct RunResult {
    enum class Ending { Exited, Signalled, Interrupted, Closed, NotStarted };
    Ending ending = Ending::Exited;
    int code = 0;    // the exit code; the signal when signalled
    QString program; // not started: the command, and why not
    QString startError;
    QString exceptionClass; // an uncaught exception: its class, message and explanation
    QString message;
    QString summary;            // a few words ("деление на ноль"); may be empty
    QString explanation;        // whole sentences; may be empty
    bool launcherError = false; // java's launcher failed (summary and explanation say how)
    QString file;               // the place, relative to the run's folder with "/" between folders; empty: none
    int line = 0;               // counted from 1

    friend bool operator==(const RunResult &, const RunResult &) = default;
};

// The biggest file the console writes; a bigger one is damaged.
constexpr qsizetype kRunResultBytes = 64 * 1024;

// The result a file holds; nothing when it is not one (damaged, cut short,
// another version, too big).
std::optional<RunResult> readRunResult(const QByteArray &text);

// The folder of the result files: on Linux "kelda" in the user's runtime
// folder, else a folder of the user's own in the temporary one; on Windows
// "Kelda\runs" in the local application data, else in the temporary folder.
// `userId` tells users apart in a temporary folder they share.
QString runResultFolder(const Profile &profile, const QString &runtimeDir, const QString &localAppData,
                        const QString &tempDir, const QString &userId);
// A run's file in that folder, by the run's id (letters and digits), and
// whether a name is one of them or the console's temporary file for one.
QString runResultFileName(const QString &runId);
bool isRunResultFileName(const QString &name);
// The console's argument that asks for the result.
QString runResultOption(const QString &path);

// The output pane's line for the end of a run: "Программа завершилась с
// ошибкой: деление на ноль (ArithmeticException), строка 9", with the file's
// name when the place is not in `currentFile`; "Программа завершилась (код 0)".
QString runResultLine(const Profile &profile, const RunResult &result, const QString &runFolder,
                      const QString &currentFile);

// Where the crash happened, as the editor marks it: the file (the run's
// folder and the result's relative path), the line counted from 1, and the
// text shown over the mark.
struct RunPlace {
    QString file;
    int line = 0;
    QString text;

    friend bool operator==(const RunPlace &, const RunPlace &) = default;
};
std::optional<RunPlace> runResultPlace(const Profile &profile, const RunResult &result, const QString &runFolder);

} // namespace kelda
