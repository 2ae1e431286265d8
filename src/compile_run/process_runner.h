#pragma once

#include "compile_run/rules/command_line.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kelda {

// How a component starts its children.
enum class ProcessMode {
    PipedConsole,   // pipes, error output joined; a new console window, shown
    OwnConsole,     // the console's own input and output, no pipes; a new console
    PipedHidden,    // pipes, error output joined; a new console window
    PipedNoConsole, // pipes, error output joined; no console
};

// One child to start: the executable with its arguments, one each, in the
// working directory, as the named component configured it.
struct ProcessStart {
    QString component;
    ProcessMode mode = ProcessMode::PipedConsole;
    QString executable;
    QStringList arguments;
    QString workingDirectory;

    friend bool operator==(const ProcessStart &, const ProcessStart &) = default;
};

// Where children really start. Tests swap in a recording double.
class ProcessBackend {
public:
    virtual ~ProcessBackend() = default;
    // Returns once the child runs; throws KeldaError when it cannot start.
    // The result identifies the child for waitForEnd.
    virtual int start(const ProcessStart &start) = 0;
    // Waits for the child's end; the window repaints meanwhile but takes no input.
    virtual void waitForEnd(int child) = 0;
};

// Starts real processes. Output that nobody reads goes to the null device, so
// no child ever blocks on a full pipe; a child is reaped when it ends and is
// left running when the editor closes.
class SystemProcessBackend : public QObject, public ProcessBackend {
    Q_OBJECT

public:
    explicit SystemProcessBackend(QObject *parent = nullptr);
    ~SystemProcessBackend() override;

    int start(const ProcessStart &start) override;
    void waitForEnd(int child) override;

    void setExecutableFinder(ExecutableFinder find) { m_find = std::move(find); }

private:
    struct Child;
    QList<Child *> m_children;
    int m_nextId = 1;
    ExecutableFinder m_find;
};

// A process component of the main window: an executable, an ordered
// parameter list and fixed start options.
class ProcessComponent {
public:
    ProcessComponent(QString name, ProcessMode mode, ProcessBackend &backend);

    const QString &name() const { return m_name; }
    ProcessMode mode() const { return m_mode; }

    void clearParameters() { m_parameters.clear(); }
    void setExecutable(const QString &executable) { m_executable = executable; }
    void addParameter(const QString &parameter) { m_parameters.append(parameter); }
    const QString &executable() const { return m_executable; }
    const QStringList &parameters() const { return m_parameters; }

    // Starts the child in the program's current directory and returns as
    // soon as it runs. An earlier child is left running, untracked.
    void start();
    // Waits for the end of the child started last.
    void waitForEnd();

private:
    QString m_name;
    ProcessMode m_mode;
    ProcessBackend &m_backend;
    QString m_executable;
    QStringList m_parameters;
    int m_lastChild = 0;
};

} // namespace kelda
