#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace kelda {

// Holds the application while it waits for a child: the windows repaint but
// take no input, and what is typed or clicked meanwhile is dropped, never
// carried out afterwards. The busy cursor shows over the application. The
// close box of a window and Esc are the ways out: each calls `onLeave` (once
// at a time, from the event loop), which may ask the user and end the wait.
// A dialog that `onLeave` opens takes input as usual.
class ModalWait : public QObject {
    Q_OBJECT

public:
    explicit ModalWait(std::function<void()> onLeave = {});
    ~ModalWait() override;
    ModalWait(const ModalWait &) = delete;
    ModalWait &operator=(const ModalWait &) = delete;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    bool inOwnDialog(QObject *receiver) const;
    void requestLeave();
    void leave();

    std::function<void()> m_onLeave;
    bool m_widgets;                  // a program with windows, not a console one
    QPointer<QWidget> m_modalBefore; // a modal window already up when the wait began
    bool m_leaving = false;
    bool m_ending = false;
};

} // namespace kelda
