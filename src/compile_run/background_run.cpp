/*
 * Keeps a child process in the background, ties its life to Kelda's and lets it be paused. The
 * order is prepare() before the start, then started(), then pause() and resume() in turn. Windows
 * does this with a job object and by suspending threads, other systems with a hook in the child
 * and with signals.
 */
#include "compile_run/background_run.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#include <tlhelp32.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#endif

namespace kelda {

BackgroundRun::BackgroundRun()
{
#ifdef Q_OS_WIN
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // Closing the last handle to the job ends the processes in it, so destroying this object also
    // ends a child still running.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    m_job = reinterpret_cast<qintptr>(job);
#endif
}

BackgroundRun::~BackgroundRun()
{
#ifdef Q_OS_WIN
    if (m_job)
        CloseHandle(reinterpret_cast<HANDLE>(m_job));
#endif
}

void BackgroundRun::prepare(QProcess &process)
{
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *a) {
        a->flags |= CREATE_NO_WINDOW | BELOW_NORMAL_PRIORITY_CLASS;
    });
#else
    const pid_t kelda = ::getpid();
    // This runs in the child between fork and exec, so it should make only plain system calls,
    // with no allocation or Qt work.
    process.setChildProcessModifier([kelda]() {
        ::setpriority(PRIO_PROCESS, 0, 19);
#ifdef Q_OS_LINUX
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        // Kelda may have ended before the death signal was requested, and then it would not
        // arrive; a changed parent id reveals that.
        if (::getppid() != kelda)
            ::_exit(1); // Kelda is gone already
    });
#endif
}

void BackgroundRun::started(QProcess &process)
{
    m_paused = false;
#ifdef Q_OS_WIN
    // CreateProcess has returned by now: the child runs (a child of its own
    // started in this first moment would escape the job; javac starts none).
    if (!m_job || process.state() == QProcess::NotRunning)
        return;
    HANDLE child = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(process.processId()));
    if (child) {
        AssignProcessToJobObject(reinterpret_cast<HANDLE>(m_job), child);
        // The child stays in the job without this handle.
        CloseHandle(child);
    }
#else
    Q_UNUSED(process);
#endif
}

#ifdef Q_OS_WIN
namespace {

// Suspends or resumes every thread of the child.
void forEachThread(qint64 processId, bool suspend)
{
    // The snapshot holds the threads of the whole system, so the loop has to pick out the child's
    // by owner.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != DWORD(processId))
            continue;
        HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
        if (!thread)
            continue;
        if (suspend)
            SuspendThread(thread);
        else
            ResumeThread(thread);
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
}

} // namespace
#endif

void BackgroundRun::pause(QProcess &process)
{
    // Starting too: the child may run before Qt has heard of its start.
    if (process.state() == QProcess::NotRunning || process.processId() <= 0 || m_paused)
        return;
    // Windows counts suspensions per thread, so a second pause would need a second resume; the
    // flag lets only the first one through.
    m_paused = true;
#ifdef Q_OS_WIN
    forEachThread(process.processId(), true);
#else
    ::kill(pid_t(process.processId()), SIGSTOP);
#endif
}

void BackgroundRun::resume(QProcess &process)
{
    if (!m_paused)
        return;
    // Cleared even when the child has already ended, so that no pause is left pending.
    m_paused = false;
    if (process.state() == QProcess::NotRunning || process.processId() <= 0)
        return;
#ifdef Q_OS_WIN
    forEachThread(process.processId(), false);
#else
    ::kill(pid_t(process.processId()), SIGCONT);
#endif
}

} // namespace kelda
