#include "process/process_runner.h"

#include "process/modal_wait.h"
#include "process/process_start.h"
#include "process/terminal_start.h"
#include "base/rules/errors.h"
#include "base/system_error.h"

#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace kelda {

// The record of an awaited child outlives its process so that the end can still be collected;
// ended() deletes the record of any other child.
struct SystemProcessBackend::Child {
    int id;
    QPointer<QProcess> process; // gone once the child has ended
    bool awaited = false;
    bool stopping = false;
    OutputHead output;
    ChildEnd end;               // set when it ended
    std::unique_ptr<ChildGroup> group; // an awaited child and what it starts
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
        // The connected lambdas hold the record deleted below, so no signal may reach them
        // afterwards.
        if (child->process)
            child->process->disconnect(this);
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

namespace {

// The editor's environment with the start's settings on top.
QProcessEnvironment childEnvironment(const ProcessStart &s)
{
    if (s.environment.isEmpty())
        return QProcessEnvironment(QProcessEnvironment::InheritFromParent);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &setting : s.environment) {
        const qsizetype equals = setting.indexOf(QLatin1Char('='));
        if (equals > 0)
            environment.insert(setting.left(equals), setting.mid(equals + 1));
    }
    return environment;
}

} // namespace

void cannotStartChild(const ProcessStart &s, const QString &shown, int code, const QString &reason)
{
    if (s.missingHint.isEmpty())
        errors::cannotStart(shown, code, reason);
    errors::cannotStart(shown, code, reason.isEmpty() ? s.missingHint : s.missingHint + QLatin1Char('\n') + reason);
}

int SystemProcessBackend::start(const ProcessStart &s)
{
    const QString shown = windowsCommandLine(s.executable, s.arguments);
    const QProcessEnvironment environment = childEnvironment(s);
    // Nobody tracks a console's terminal: the id names no child.
    if (startInTerminal(s, environment, m_find, shown, lateFailureReport(), this))
        return m_nextId++;

    auto process = std::make_unique<QProcess>(); // no parent: destroying it would kill the child
    process->setWorkingDirectory(s.workingDirectory);
    // Nobody reads what a child writes, so it goes nowhere and never fills a
    // pipe; an awaited child's output is read as it comes.
    if (s.mode != ProcessMode::OwnConsole) {
        process->setProcessChannelMode(QProcess::MergedChannels);
        if (!s.awaited)
            process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardInputFile(QProcess::nullDevice());
    }
    process->setProcessEnvironment(environment);
    prepareStart(*process, s, m_find, shown);

    process->start();
    if (!process->waitForStarted(-1))
        cannotStartChild(s, shown, systemErrorCode(SystemFailure::NotFound), process->errorString());

    auto *child = new Child;
    child->id = m_nextId++;
    child->process = process.release();
    child->awaited = s.awaited;
    m_children.append(child);
    if (s.awaited) {
        child->group = std::make_unique<ChildGroup>(*child->process);
        connect(child->process, &QProcess::readyReadStandardOutput, this,
                [child]() { child->output.append(child->process->readAllStandardOutput()); });
    }
    connect(child->process, &QProcess::finished, this, [this, child](int exitCode, QProcess::ExitStatus status) {
        ended(child, exitCode, status == QProcess::CrashExit);
    });
    return child->id;
}

void SystemProcessBackend::ended(Child *child, int exitCode, bool crashed)
{
    QProcess *process = child->process;
    child->process = nullptr;
    if (child->awaited) {
        // What is still buffered must be read before the head is copied into the end.
        child->output.append(process->readAllStandardOutput());
        // A child killed on request can also report a crash, so the request is looked at first.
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
    // This runs inside the process's own finished signal, so the object must live until control is
    // back in the event loop.
    process->deleteLater();
    // The record may be gone before the signal goes out, so the id is copied first.
    const int id = child->id;
    if (!child->awaited)
        delete child;
    emit childEnded(id);
}

void SystemProcessBackend::stop(int id)
{
    Child *child = find(id);
    // ended() clears the process pointer, so a child that ended while the user was being asked is
    // left alone.
    if (!child || !child->process)
        return;
    child->stopping = true;
    if (!child->group || !child->group->stop())
        child->process->kill();
}

ChildEnd SystemProcessBackend::waitForEnd(int id, const StopQuestion &askStop)
{
    Child *child = find(id);
    if (!child)
        return ChildEnd{};
    // A child that ended earlier has its end stored already and needs no wait.
    if (child->process) {
        QEventLoop loop;
        // Other children may end while this loop runs; only the awaited id quits it.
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
    // An end can be collected once: a second call with the same id gets a default ChildEnd.
    m_children.removeOne(child);
    const ChildEnd end = child->end;
    delete child;
    return end;
}

} // namespace kelda
