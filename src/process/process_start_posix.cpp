#include "process/process_start.h"

#include "base/rules/errors.h"
#include "base/system_error.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace kelda {

namespace {

// The system's reason why a program cannot start, found before the start so
// the report can name it; 0 when nothing speaks against it.
int startObstacle(const QString &program, const QString &workingDirectory)
{
    if (program.isEmpty())
        return systemErrorCode(SystemFailure::NotFound);
    QString path = program;
    if (!program.contains(QLatin1Char('/')) && !program.contains(QLatin1Char('\\'))) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            return 0;
        path = workingDirectory + QLatin1Char('/') + program;
    } else if (QFileInfo(program).isRelative()) {
        path = workingDirectory + QLatin1Char('/') + program;
    }
    const QFileInfo info(path);
    if (!info.exists())
        return systemErrorCode(SystemFailure::NotFound);
    if (info.isDir() || !info.isExecutable())
        return systemErrorCode(SystemFailure::AccessDenied);
    return 0;
}

// The editor's life line: a pipe whose writing end only the editor holds (it
// is closed on exec in every child), so reading it ends exactly when the
// editor has ended, however it ended. -1 when there is none.
struct LifeLine {
    int readEnd = -1;
    int writeEnd = -1;
};

const LifeLine &lifeLine()
{
    static const LifeLine line = [] {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return LifeLine{};
        return LifeLine{fds[0], fds[1]};
    }();
    return line;
}

// Run in the child before it becomes the program: a process group of its
// own, so that stopping it reaches what it started, and a guard in that
// group that kills the whole group once the editor is gone. The guard ends
// with the child (a parent-death signal: the child's only thread forked it).
// Only calls that are safe between fork and exec.
void becomeGuardedGroup(LifeLine line)
{
    ::setpgid(0, 0);
    if (line.readEnd < 0)
        return;
    const pid_t leader = ::getpid();
    const pid_t guard = ::fork();
    if (guard != 0)
        return; // the child goes on to exec; a failed fork leaves it unguarded
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != leader)
        ::_exit(0); // the child is gone already
    // Hold nothing open but the life line: no pipe of the child's stays
    // open because of the guard.
    for (int fd = 0; fd < 3; ++fd)
        ::close(fd);
    if (line.readEnd > 3)
        ::close_range(3, unsigned(line.readEnd) - 1, 0);
    ::close_range(unsigned(line.readEnd) + 1, ~0U, 0);
    char byte;
    while (::read(line.readEnd, &byte, 1) < 0 && errno == EINTR) {
    }
    ::kill(-leader, SIGKILL);
    ::_exit(0);
}

} // namespace

void requireStartable(const ProcessStart &s, const QString &shown)
{
    if (const int code = startObstacle(s.executable, s.workingDirectory))
        cannotStartChild(s, shown, code, systemErrorText(code));
}

void prepareStart(QProcess &process, const ProcessStart &s, const ExecutableFinder &, const QString &shown)
{
    requireStartable(s, shown);

    process.setProgram(s.executable);
    process.setArguments(s.arguments);
    if (s.awaited) {
        const LifeLine line = lifeLine();
        process.setChildProcessModifier([line] { becomeGuardedGroup(line); });
    }
}

bool inheritedLocaleIsUtf8()
{
    // The environment read as a child's setlocale(LC_ALL, "") reads it: a
    // locale named there but not installed counts as none.
    const locale_t locale = ::newlocale(LC_ALL_MASK, "", locale_t(nullptr));
    if (locale == locale_t(nullptr))
        return false;
    const bool utf8 = qstrcmp(::nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    ::freelocale(locale);
    return utf8;
}

ChildGroup::ChildGroup(const QProcess &process) : m_handle(qintptr(process.processId()))
{
}

ChildGroup::~ChildGroup() = default;

bool ChildGroup::stop()
{
    return m_handle > 0 && ::kill(-pid_t(m_handle), SIGKILL) == 0;
}

} // namespace kelda
