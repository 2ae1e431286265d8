/*
 * Starts child programs through QProcess and lets a caller wait for one to end. A ProcessComponent
 * gathers an executable and its parameters, hands them with the current directory to its backend
 * and remembers the returned id. SystemProcessBackend first looks for a reason why the start would
 * fail, then starts the process and keeps a Child record until the finished signal removes it.
 * waitForEnd() finds the process by its id among these records, so for a child that has already
 * ended it returns at once.
 */
#include "compile_run/process_runner.h"

#include "workspace/current_dir.h"
#include "workspace/rules/errors.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kelda {

namespace {

// The system's reason why a program cannot start, found before the start so
// the report can name it; 0 when nothing speaks against it.
int startObstacle(const QString &program, const QString &workingDirectory)
{
    if (program.isEmpty())
        return ENOENT;
    QString path = program;
    // A bare name such as "javac" is looked up on the search path first and, if it is not there,
    // in the working directory; "bin/run" goes straight to the working directory, and an absolute
    // path is checked as it is.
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
        return ENOENT;
    // Directories usually carry the execute permission on Unix, so isExecutable() alone would let
    // one through.
    if (info.isDir() || !info.isExecutable())
        return EACCES;
    return 0;
}

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

struct SystemProcessBackend::Child {
    int id;
    QPointer<QProcess> process;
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
        // The finished handler holds this raw child pointer, so it is cut off before the child is
        // freed.
        if (child->process)
            child->process->disconnect(this);
        delete child;
    }
}

int SystemProcessBackend::start(const ProcessStart &s)
{
    // Error messages name the program that was asked for, even when a terminal emulator is what
    // gets started.
    const QString shown = windowsCommandLine(s.executable, s.arguments);
    QString program = s.executable;
    QStringList arguments = s.arguments;

#ifndef Q_OS_WIN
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
        // The terminal could start even if the program inside it could not, so the program is
        // checked here and the terminal below.
        if (const int code = startObstacle(s.executable, s.workingDirectory))
            errors::cannotStart(shown, code, systemReason(code));
    }
#endif
    if (const int code = startObstacle(program, s.workingDirectory))
        errors::cannotStart(shown, code, systemReason(code));

    auto *process = new QProcess; // no parent: destroying it would kill the child
    process->setProgram(program);
    process->setWorkingDirectory(s.workingDirectory);
    // Nobody reads what a child writes, so it goes nowhere and never fills a pipe.
    if (s.mode != ProcessMode::OwnConsole) {
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardInputFile(QProcess::nullDevice());
    }
#ifdef Q_OS_WIN
    process->setNativeArguments(windowsCommandLine(QString(), arguments).mid(1));
    const ProcessMode mode = s.mode;
    process->setCreateProcessArgumentsModifier([mode](QProcess::CreateProcessArguments *a) {
        // Windows ignores CREATE_NO_WINDOW next to CREATE_NEW_CONSOLE, so this mode leaves before
        // the latter is set.
        if (mode == ProcessMode::PipedNoConsole) {
            a->flags |= CREATE_NO_WINDOW;
            return;
        }
        a->flags |= CREATE_NEW_CONSOLE;
        if (mode == ProcessMode::PipedHidden) {
            a->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            a->startupInfo->wShowWindow = SW_HIDE;
        }
    });
#else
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
        errors::cannotStart(shown, ENOENT, reason);
    }

    // Ids start at 1, which leaves 0 free for "no child yet" in ProcessComponent.
    auto *child = new Child{m_nextId++, process};
    m_children.append(child);
    connect(process, &QProcess::finished, this, [this, child]() {
        m_children.removeOne(child);
        // The process is the sender of the signal being handled, so its deletion is left to the
        // event loop.
        if (child->process)
            child->process->deleteLater();
        delete child;
    });
    return child->id;
}

void SystemProcessBackend::waitForEnd(int id)
{
    // The finished handler frees the Child while the loop below runs, so the wait holds the
    // process through a QPointer of its own.
    QPointer<QProcess> process;
    for (const Child *child : std::as_const(m_children))
        if (child->id == id)
            process = child->process;
    if (!process || process->state() == QProcess::NotRunning)
        return;
    QEventLoop loop;
    connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(process, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

ProcessComponent::ProcessComponent(QString name, ProcessMode mode, ProcessBackend &backend)
    : m_name(std::move(name)), m_mode(mode), m_backend(backend)
{
}

void ProcessComponent::start()
{
    ProcessStart s;
    s.component = m_name;
    s.mode = m_mode;
    s.executable = m_executable;
    s.arguments = m_parameters;
    s.workingDirectory = currentDir();
    // When the backend throws, m_lastChild keeps the id of the earlier child.
    m_lastChild = m_backend.start(s);
}

void ProcessComponent::waitForEnd()
{
    if (m_lastChild)
        m_backend.waitForEnd(m_lastChild);
}

} // namespace kelda
