#include "compile_run/background_run.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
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
    process.setChildProcessModifier([kelda]() {
        ::setpriority(PRIO_PROCESS, 0, 19);
#ifdef Q_OS_LINUX
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        if (::getppid() != kelda)
            ::_exit(1); // Kelda is gone already
    });
#endif
}

void BackgroundRun::started(QProcess &process)
{
#ifdef Q_OS_WIN
    // CreateProcess has returned by now: the child runs (a child of its own
    // started in this first moment would escape the job; javac starts none).
    if (!m_job || process.state() == QProcess::NotRunning)
        return;
    HANDLE child = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(process.processId()));
    if (child) {
        AssignProcessToJobObject(reinterpret_cast<HANDLE>(m_job), child);
        CloseHandle(child);
    }
#else
    Q_UNUSED(process);
#endif
}

} // namespace kelda
