/*
 * Locates the console program for tests, reads back its result file, and follows processes by
 * their pid, polling until they end or a deadline passes.
 */
#include "console_runs.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kelda::test {

QString consoleProgram()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("KELDA_TEST_PROGRAM_DIR") + QStringLiteral("/kelda-console.exe");
#else
    return qEnvironmentVariable("KELDA_TEST_PROGRAM_DIR") + QStringLiteral("/kelda-console");
#endif
}

std::optional<RunResult> readRunResultFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readRunResult(file.readAll());
}

bool processEnded(qint64 pid)
{
#ifdef Q_OS_WIN
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process)
        return true;
    const bool done = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return done;
#else
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The program's name stands in parentheses and may itself hold blanks or a ")", so the last
    // ")" is the one that closes it. The state letter follows one blank later: "7 (a) b) Z 1"
    // gives "Z", a zombie.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
#endif
}

bool processEndsWithin(qint64 pid, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!processEnded(pid)) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

qint64 numberAfter(const QByteArray &text, const QString &label)
{
    // The label is escaped so that signs such as "." or "(" match literally. Without a match
    // captured(1) is empty, which toLongLong turns into 0.
    const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral(" (\\d+)"));
    return pattern.match(QString::fromUtf8(text)).captured(1).toLongLong();
}

} // namespace kelda::test
