#include "process/process_start.h"

#include "base/rules/errors.h"
#include "base/system_error.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <windows.h>

#include <string>

namespace kelda {

namespace {

bool isBatchFile(const QString &program)
{
    return program.endsWith(QLatin1String(".bat"), Qt::CaseInsensitive)
        || program.endsWith(QLatin1String(".cmd"), Qt::CaseInsensitive);
}

// The command interpreter of the system, from its own folder, never one that
// happens to lie in the current directory.
QString commandInterpreter()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return QStringLiteral("cmd.exe");
    return QString::fromWCharArray(folder, int(length)) + QStringLiteral("\\cmd.exe");
}

// The system's reason why CreateProcess would not find or start a program,
// found before the start so the report can name it; 0 when nothing speaks
// against it. SearchPath looks where CreateProcess looks (the program's
// folder, the current directory, the system folders, the search path) and
// adds ".exe" to a name without an extension, as CreateProcess does.
int startObstacle(const QString &program)
{
    std::wstring found(32768, L'\0');
    clearLastSystemError();
    const DWORD length = SearchPathW(nullptr, reinterpret_cast<const wchar_t *>(program.utf16()), L".exe",
                                     DWORD(found.size()), found.data(), nullptr);
    if (length == 0 || length >= found.size()) {
        const int code = lastSystemError();
        return code ? code : systemErrorCode(SystemFailure::NotFound);
    }
    found.resize(length);
    if (QFileInfo(QString::fromStdWString(found)).isDir())
        return systemErrorCode(SystemFailure::AccessDenied);
    return 0;
}

// How a child is handed to CreateProcess: the program and the whole command
// line. A batch file runs through the command interpreter, named relative to
// the working directory where it lies there, so that no character of the
// folder's name reaches the interpreter's own parsing.
struct WindowsStart {
    QString program;
    QString commandLine;
};

WindowsStart windowsStart(const ProcessStart &s)
{
    // The console program takes the rest of its line after its own name as
    // the child's whole command line, unchanged.
    if (!s.consoleHost.isEmpty()) {
        const QStringList hosted = consoleHostArguments(s);
        return {s.consoleHost, windowsProgramName(s.consoleHost) + QLatin1Char(' ')
                                   + windowsCommandLine(hosted.value(0), hosted.mid(1))};
    }
    if (!isBatchFile(s.executable))
        return {s.executable, windowsCommandLine(s.executable, s.arguments)};
    const QFileInfo script(s.executable);
    const bool besideWork = !s.workingDirectory.isEmpty() && script.isAbsolute()
        && QFileInfo(script.absolutePath()) == QFileInfo(s.workingDirectory);
    const QString name = besideWork ? script.fileName() : s.executable;
    const QString interpreter = commandInterpreter();
    // /d: no AutoRun commands; /s /c "...": the interpreter takes the quoted
    // rest as it stands.
    return {interpreter, windowsCommandLine(interpreter, {}) + QStringLiteral(" /d /s /c \"\"") + name
                             + QLatin1Char('"') + windowsCommandLine(QString(), s.arguments) + QLatin1Char('"')};
}

} // namespace

void requireStartable(const ProcessStart &s, const QString &shown)
{
    if (s.executable.isEmpty())
        cannotStartChild(s, shown, systemErrorCode(SystemFailure::NotFound), systemErrorText(SystemFailure::NotFound));
    if (isBatchFile(s.executable)) {
        // The interpreter starts whether or not the script is there.
        const QFileInfo script(QDir(s.workingDirectory).filePath(s.executable));
        if (!script.isFile())
            cannotStartChild(s, shown, systemErrorCode(SystemFailure::NotFound),
                             systemErrorText(SystemFailure::NotFound));
    } else if (const int code = startObstacle(s.executable)) {
        cannotStartChild(s, shown, code, systemErrorText(code));
    }
}

void prepareStart(QProcess &process, const ProcessStart &s, const ExecutableFinder &, const QString &shown)
{
    requireStartable(s, shown);
    if (!s.consoleHost.isEmpty() && !QFileInfo(s.consoleHost).isFile())
        errors::noConsoleHost(shown, s.consoleHost);

    const WindowsStart how = windowsStart(s);
    process.setProgram(how.program);
    if (s.mode == ProcessMode::OwnConsole) {
        // No pipes of ours: the child's handles come from its new console.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setInputChannelMode(QProcess::ForwardedInputChannel);
    }
    const ProcessMode mode = s.mode;
    // The line as CreateProcess takes it: writable, alive while it runs.
    std::wstring commandLine = how.commandLine.toStdWString();
    process.setCreateProcessArgumentsModifier([mode, commandLine](QProcess::CreateProcessArguments *a) mutable {
        // Exactly the documented line, not Qt's own joining of the parts.
        a->arguments = commandLine.data();
        if (mode == ProcessMode::PipedNoConsole) {
            a->flags |= CREATE_NO_WINDOW;
            return;
        }
        // Qt asks for no window when the editor itself has no console.
        a->flags = (a->flags & ~DWORD(CREATE_NO_WINDOW)) | CREATE_NEW_CONSOLE;
        if (mode == ProcessMode::OwnConsole) {
            // The new console's own input and output, not handles of ours.
            a->startupInfo->dwFlags &= ~STARTF_USESTDHANDLES;
            a->inheritHandles = FALSE;
        } else if (mode == ProcessMode::PipedHiddenConsole) {
            a->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            a->startupInfo->wShowWindow = SW_HIDE;
        }
    });
}

bool inheritedLocaleIsUtf8()
{
    return true;
}

// A job object holds the child and what it starts (a child started in the
// first moment may escape it). The job ends them all when its last handle
// closes: when the wait is over, or when the editor ends in any way, since
// the system closes a process's handles as it ends.
ChildGroup::ChildGroup(const QProcess &process)
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    HANDLE child = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(process.processId()));
    if (child && AssignProcessToJobObject(job, child)) {
        m_handle = reinterpret_cast<qintptr>(job);
    } else {
        CloseHandle(job);
    }
    if (child)
        CloseHandle(child);
}

ChildGroup::~ChildGroup()
{
    if (m_handle)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

bool ChildGroup::stop()
{
    return m_handle && TerminateJobObject(reinterpret_cast<HANDLE>(m_handle), 1);
}

} // namespace kelda
