#pragma once

#include "process/rules/child_end.h"
#include "process/rules/command_line.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kelda {

// The four ways a child starts, each a fixed set of start options.
enum class ProcessMode {
    PipedConsole,   // pipes, error output joined; a new console window, shown
    OwnConsole,     // the console's own input and output, no pipes; a new console
    PipedHidden,    // pipes, error output joined; a new console window
    PipedNoConsole, // pipes, error output joined; no console
};

// One child to start: the executable with its arguments, one each, in the
// working directory, started the chosen way. Commands build it where they
// start the child; nothing of it is taken from elsewhere.
struct ProcessStart {
    ProcessMode mode = ProcessMode::PipedConsole;
    QString executable;
    QStringList arguments;
    QString workingDirectory;
    // The console program the child runs under, when it runs in a console of
    // its own (OwnConsole): that program starts in the new console with the
    // child's executable and arguments after its own name, starts the child
    // there and shows how it ended. Empty: the child itself is started.
    QString consoleHost;
    // The caller waits for this child: the head of its output is kept for the
    // caller, and stopping it stops whatever it started as well.
    bool awaited = false;
    // Set in the child's environment on top of the editor's own, "NAME=value".
    QStringList environment;

    friend bool operator==(const ProcessStart &, const ProcessStart &) = default;
};

// Asked when the user wants to leave a wait (the close box, Esc): true stops
// the child.
using StopQuestion = std::function<bool()>;

// Where children really start. Tests swap in a recording double.
class ProcessBackend {
public:
    virtual ~ProcessBackend() = default;
    // Returns once the child runs; throws KeldaError when it cannot start.
    // The result identifies the child for waitForEnd.
    virtual int start(const ProcessStart &start) = 0;
    // Waits for the child's end. The windows repaint meanwhile but take no
    // input, and input made meanwhile is dropped; the busy cursor shows. When
    // the user asks to leave and `askStop` says yes, the child and what it
    // started are stopped. The output is there for an awaited child only.
    virtual ChildEnd waitForEnd(int child, const StopQuestion &askStop) = 0;
};

// Starts real processes. Output that nobody reads goes to the null device, and
// an awaited child's output is read as it comes, so no child ever blocks on a
// full pipe; a child is reaped when it ends and is left running when the
// editor closes.
class SystemProcessBackend : public QObject, public ProcessBackend {
    Q_OBJECT

public:
    explicit SystemProcessBackend(QObject *parent = nullptr);
    ~SystemProcessBackend() override;

    int start(const ProcessStart &start) override;
    ChildEnd waitForEnd(int child, const StopQuestion &askStop) override;

    void setExecutableFinder(ExecutableFinder find) { m_find = std::move(find); }

signals:
    void childEnded(int child);

private:
    struct Child;
    Child *find(int id) const;
    void stop(int id);
    void ended(Child *child, int exitCode, bool crashed);

    QList<Child *> m_children;
    int m_nextId = 1;
    ExecutableFinder m_find;
};

} // namespace kelda
