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

// Where children really start. Tests swap in a recording double.
class ProcessBackend {
public:
    virtual ~ProcessBackend() = default;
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
