#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

class QWidget;

namespace kelda {

// Holds the application while it waits for a child: the windows repaint but
// take no input meanwhile; the keys typed and the clicks made are kept and
// reach their windows once the wait ends, in the order they came, as a
// window that does not respond gets its input afterwards: from the event
// loop once the command that waited is done, or before that, when the
// command opens a window of its own (deliverHeldInput). Other input, such as
// moves of the mouse and the wheel, is dropped. The busy cursor shows over
// the application. The close box of a window and Esc are the ways out: each
// calls `onLeave` (once at a time, from the event loop), which may ask the
// user and end the wait. A dialog that `onLeave` opens takes input as usual.
class ModalWait : public QObject {
    Q_OBJECT

public:
    explicit ModalWait(std::function<void()> onLeave = {});
    ~ModalWait() override;
    ModalWait(const ModalWait &) = delete;
    ModalWait &operator=(const ModalWait &) = delete;

    // Delivers now, in the order it came, what ended waits held back and
    // did not deliver yet. Called before a modal window opens: input sent
    // behind one is lost, and what was typed during the wait belongs where
    // it was typed (the editor), before anything the window asks.
    static void deliverHeldInput();

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    bool inOwnDialog(QObject *receiver) const;
    bool hold(QObject *receiver, const QEvent *event);
    void requestLeave();
    void leave();

    std::function<void()> m_onLeave;
    bool m_widgets;                  // a program with windows, not a console one
    QPointer<QWidget> m_modalBefore; // a modal window already up when the wait began
    bool m_leaving = false;
    bool m_ending = false;
    // The input held back, with the object each was for.
    QList<std::pair<QPointer<QObject>, std::shared_ptr<QEvent>>> m_heldInput;
};

} // namespace kelda
