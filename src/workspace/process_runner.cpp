#include "workspace/process_runner.h"

#include "workspace/modal_wait.h"
#include "workspace/current_dir.h"
#include "workspace/rules/errors.h"
#include "workspace/system_error.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>

#include <string>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace kelda {

namespace {

#ifdef Q_OS_WIN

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

#else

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

#endif

} // namespace

struct SystemProcessBackend::Child {
    int id;
    QPointer<QProcess> process; // gone once the child has ended
    bool awaited = false;
    bool stopping = false;
    OutputHead output;
    ChildEnd end;               // set when it ended
#ifdef Q_OS_WIN
    HANDLE job = nullptr;       // an awaited child and what it starts
#endif
};

SystemProcessBackend::SystemProcessBackend(QObject *parent)
    : QObject(parent), m_find([](const QString &name) { return QStandardPaths::findExecutable(name); })
{
}

SystemProcessBackend::~SystemProcessBackend()
{
    // Children still running are left to run on their own: their process
    // objects are deliberately not destroyed, which would kill them.
    for (Child *child : std::as_const(m_children)) {
        if (child->process)
            child->process->disconnect(this);
#ifdef Q_OS_WIN
        if (child->job)
            CloseHandle(child->job);
#endif
        delete child;
    }
}

SystemProcessBackend::Child *SystemProcessBackend::find(int id) const
{
    for (Child *child : m_children)
        if (child->id == id)
            return child;
    return nullptr;
}

int SystemProcessBackend::start(const ProcessStart &s)
{
    const QString shown = windowsCommandLine(s.executable, s.arguments);

#ifdef Q_OS_WIN
    if (s.executable.isEmpty())
        errors::cannotStart(shown, systemErrorCode(SystemFailure::NotFound),
                            systemErrorText(SystemFailure::NotFound));
    const WindowsStart how = windowsStart(s);
    if (isBatchFile(s.executable)) {
        // The interpreter starts whether or not the script is there.
        const QFileInfo script(QDir(s.workingDirectory).filePath(s.executable));
        if (!script.isFile())
            errors::cannotStart(shown, systemErrorCode(SystemFailure::NotFound),
                                systemErrorText(SystemFailure::NotFound));
    } else if (const int code = startObstacle(s.executable)) {
        errors::cannotStart(shown, code, systemErrorText(code));
    }
#else
    QString program = s.executable;
    QStringList arguments = s.arguments;
    if (s.mode == ProcessMode::OwnConsole) {
        const auto terminal = terminalCommand(s.executable, s.arguments, m_find);
        if (!terminal) {
            QStringList tried;
            for (const auto &entry : terminalEmulators())
                tried << entry.first;
            errors::noTerminal(shown, tried);
        }
        program = terminal->program;
        arguments = terminal->arguments;
        if (const int code = startObstacle(s.executable, s.workingDirectory))
            errors::cannotStart(shown, code, systemErrorText(code));
    }
    if (const int code = startObstacle(program, s.workingDirectory))
        errors::cannotStart(shown, code, systemErrorText(code));
#endif

    auto *process = new QProcess; // no parent: destroying it would kill the child
    process->setWorkingDirectory(s.workingDirectory);
    // Nobody reads what a child writes, so it goes nowhere and never fills a
    // pipe; an awaited child's output is read as it comes.
    if (s.mode != ProcessMode::OwnConsole) {
        process->setProcessChannelMode(QProcess::MergedChannels);
        if (!s.awaited)
            process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardInputFile(QProcess::nullDevice());
    }
#ifndef Q_OS_WIN
    // A group of its own, so that stopping it reaches what it started.
    if (s.awaited)
        process->setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
#ifdef Q_OS_WIN
    process->setProgram(how.program);
    if (s.mode == ProcessMode::OwnConsole) {
        // No pipes of ours: the child's handles come from its new console.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->setInputChannelMode(QProcess::ForwardedInputChannel);
    }
    const ProcessMode mode = s.mode;
    // The line as CreateProcess takes it: writable, alive while it runs.
    std::wstring commandLine = how.commandLine.toStdWString();
    process->setCreateProcessArgumentsModifier([mode, commandLine](QProcess::CreateProcessArguments *a) mutable {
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
        } else if (mode == ProcessMode::PipedHidden) {
            a->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            a->startupInfo->wShowWindow = SW_HIDE;
        }
    });
#else
    process->setProgram(program);
    if (s.mode == ProcessMode::OwnConsole) {
        // The terminal emulator's own messages are not ours to show.
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
    }
    process->setArguments(arguments);
#endif

    process->start();
    if (!process->waitForStarted(-1)) {
        const QString reason = process->errorString();
        delete process;
        errors::cannotStart(shown, systemErrorCode(SystemFailure::NotFound), reason);
    }

    auto *child = new Child;
    child->id = m_nextId++;
    child->process = process;
    child->awaited = s.awaited;
    m_children.append(child);
    if (s.awaited) {
#ifdef Q_OS_WIN
        // What javac starts joins its job (a child started in the first
        // moment may escape it).
        child->job = CreateJobObjectW(nullptr, nullptr);
        if (HANDLE handle = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(process->processId()))) {
            if (child->job && !AssignProcessToJobObject(child->job, handle)) {
                CloseHandle(child->job);
                child->job = nullptr;
            }
            CloseHandle(handle);
        }
#endif
        connect(process, &QProcess::readyReadStandardOutput, this,
                [child]() { child->output.append(child->process->readAllStandardOutput()); });
    }
    connect(process, &QProcess::finished, this, [this, child](int exitCode, QProcess::ExitStatus status) {
        ended(child, exitCode, status == QProcess::CrashExit);
    });
    return child->id;
}

void SystemProcessBackend::ended(Child *child, int exitCode, bool crashed)
{
    QProcess *process = child->process;
    child->process = nullptr;
    if (child->awaited) {
        child->output.append(process->readAllStandardOutput());
        child->end.kind = child->stopping ? ChildEnd::Kind::Stopped
                          : crashed       ? ChildEnd::Kind::Crashed
                                          : ChildEnd::Kind::Exited;
        child->end.exitCode = exitCode;
        child->end.output = child->output.bytes();
        child->end.outputDropped = child->output.dropped();
    } else {
        // Nobody collects its end.
        m_children.removeOne(child);
    }
    process->deleteLater();
    const int id = child->id;
    if (!child->awaited)
        delete child;
    emit childEnded(id);
}

void SystemProcessBackend::stop(int id)
{
    Child *child = find(id);
    if (!child || !child->process)
        return;
    child->stopping = true;
#ifdef Q_OS_WIN
    if (child->job)
        TerminateJobObject(child->job, 1);
    else
        child->process->kill();
#else
    const qint64 group = child->process->processId();
    if (group > 0)
        ::kill(-pid_t(group), SIGKILL);
#endif
}

ChildEnd SystemProcessBackend::waitForEnd(int id, const StopQuestion &askStop)
{
    Child *child = find(id);
    if (!child)
        return ChildEnd{};
    if (child->process) {
        QEventLoop loop;
        connect(this, &SystemProcessBackend::childEnded, &loop, [&loop, id](int ended) {
            if (ended == id)
                loop.quit();
        });
        std::function<void()> onLeave;
        if (askStop)
            onLeave = [this, id, askStop]() {
                if (askStop())
                    stop(id);
            };
        const ModalWait wait(std::move(onLeave));
        loop.exec();
    }
    child = find(id); // a child nobody awaits is gone by now
    if (!child)
        return ChildEnd{};
    m_children.removeOne(child);
#ifdef Q_OS_WIN
    if (child->job)
        CloseHandle(child->job);
#endif
    const ChildEnd end = child->end;
    delete child;
    return end;
}

ProcessComponent::ProcessComponent(QString name, ProcessMode mode, ProcessBackend &backend)
    : m_name(std::move(name)), m_mode(mode), m_backend(backend)
{
}

void ProcessComponent::start()
{
    start(false);
}

void ProcessComponent::startAwaited()
{
    start(true);
}

void ProcessComponent::start(bool awaited)
{
    ProcessStart s;
    s.component = m_name;
    s.mode = m_mode;
    s.executable = m_executable;
    s.arguments = m_parameters;
    s.workingDirectory = currentDir();
    s.awaited = awaited;
    m_lastChild = 0;
    m_lastChild = m_backend.start(s);
}

ChildEnd ProcessComponent::waitForEnd(const StopQuestion &askStop)
{
    if (!m_lastChild)
        return ChildEnd{};
    return m_backend.waitForEnd(m_lastChild, askStop);
}

} // namespace kelda
