#pragma once

#include "process/rules/child_end.h"
#include "process/rules/child_start.h"
#include "process/rules/command_line.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kelda {

// Asked when the user wants to leave a wait (the close box, Esc): true stops
// the child.
using StopQuestion = std::function<bool()>;

// Hears of a failure that shows only after start() has returned (no terminal
// ran a console): the whole text for the general error report.
using LateFailureReport = std::function<void(const QString &text)>;

// Where children really start. Tests swap in a recording double.
class ProcessBackend {
public:
    virtual ~ProcessBackend() = default;
    // Who tells the user of a late failure; set by the one who shows the
    // window.
    void setLateFailureReport(LateFailureReport report) { m_lateFailure = std::move(report); }
    // Returns once the child runs; throws KeldaError when it cannot start.
    // The result identifies the child for waitForEnd.
    virtual int start(const ProcessStart &start) = 0;
    // Waits for the child's end, holding the application as ModalWait does
    // (modal_wait.h): the windows repaint meanwhile but take no input; the
    // keys typed and the clicks made meanwhile are kept and reach their
    // windows once the wait is over, in the order they came; other input,
    // such as moves of the mouse and the wheel, is dropped. The busy cursor
    // shows. The close box and Esc ask to leave: when `askStop` says yes, the
    // child and what it started are stopped. The output is there for an
    // awaited child only.
    virtual ChildEnd waitForEnd(int child, const StopQuestion &askStop) = 0;

protected:
    const LateFailureReport &lateFailureReport() const { return m_lateFailure; }

private:
    LateFailureReport m_lateFailure;
};

// Starts real processes. Output that nobody reads goes to the null device, and
// an awaited child's output is read as it comes, so no child ever blocks on a
// full pipe; a child is reaped when it ends and is left running when the
// editor closes. A child in a console of its own on Linux runs in a terminal
// emulator: start() returns once a terminal runs, and the terminals are tried
// in turn until one runs the console (terminal_start.h); when none does, the
// late failure report hears it.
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
