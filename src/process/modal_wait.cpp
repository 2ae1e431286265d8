#include "process/modal_wait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <exception>
#include <optional>

namespace kelda {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// A window the user can close: not a tooltip, menu or other pop-up that Qt
// closes on its own.
bool isClosableWindow(QObject *receiver)
{
    if (auto *window = qobject_cast<QWindow *>(receiver))
        return window->type() == Qt::Window || window->type() == Qt::Dialog;
    if (auto *widget = qobject_cast<QWidget *>(receiver))
        return widget->isWindow() && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog);
    return false;
}

// Windows, cursors and dialogs exist only in a program with widgets.
bool hasWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// Input that ended waits held back, not delivered yet, with the object each
// was for; only the window's thread touches it.
using HeldInput = QList<std::pair<QPointer<QObject>, std::shared_ptr<QEvent>>>;
HeldInput &heldAfterWaits()
{
    static HeldInput held;
    return held;
}

// The application's cursor while an object of this kind lives.
class CursorShape {
public:
    explicit CursorShape(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
    ~CursorShape() { QApplication::restoreOverrideCursor(); }
    CursorShape(const CursorShape &) = delete;
    CursorShape &operator=(const CursorShape &) = delete;
};

} // namespace

ModalWait::ModalWait(std::function<void()> onLeave) : m_onLeave(std::move(onLeave)), m_widgets(hasWidgets())
{
    if (m_widgets) {
        m_modalBefore = QApplication::activeModalWidget();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QCoreApplication::instance()->installEventFilter(this);
}

ModalWait::~ModalWait()
{
    m_ending = true;
    // Input that reached the program just before the end is held too.
    if (std::uncaught_exceptions() == 0)
        QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(this);
    if (m_widgets)
        QApplication::restoreOverrideCursor();
    // Delivered from the event loop once the command that waited is done,
    // in the order it came, unless the command opens a window first.
    if (m_heldInput.isEmpty())
        return;
    heldAfterWaits() += std::move(m_heldInput);
    QMetaObject::invokeMethod(QCoreApplication::instance(), &ModalWait::deliverHeldInput, Qt::QueuedConnection);
}

void ModalWait::deliverHeldInput()
{
    // Taken whole first: what an event does may wait again, or open a window.
    const HeldInput held = std::exchange(heldAfterWaits(), HeldInput());
    for (const auto &[receiver, event] : held) {
        if (receiver)
            QCoreApplication::sendEvent(receiver, event.get());
    }
}

// Keys and clicks are kept for afterwards; moves, the wheel and the rest are
// dropped.
bool ModalWait::hold(QObject *receiver, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return false;
    }
    m_heldInput.append({QPointer<QObject>(receiver), std::shared_ptr<QEvent>(event->clone())});
    return true;
}

bool ModalWait::inOwnDialog(QObject *receiver) const
{
    QWidget *modal = m_widgets ? QApplication::activeModalWidget() : nullptr;
    if (!modal || modal == m_modalBefore)
        return false;
    if (auto *widget = qobject_cast<QWidget *>(receiver))
        return widget->window() == modal;
    if (auto *window = qobject_cast<QWindow *>(receiver))
        return window == modal->windowHandle();
    return false;
}

bool ModalWait::eventFilter(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Close && !isUserInput(type))
        return false;
    if (inOwnDialog(receiver))
        return false;

    if (type == QEvent::Close) {
        if (!isClosableWindow(receiver))
            return false;
        event->ignore();
        requestLeave();
        return true;
    }
    if (type == QEvent::ShortcutOverride) {
        // Taken by the focus widget, so no shortcut fires; the key itself is dropped below.
        event->accept();
        return true;
    }
    const bool escape = (type == QEvent::KeyPress || type == QEvent::KeyRelease)
                        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    if (escape) {
        if (type == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            requestLeave();
    } else if (hold(receiver, event)) {
        // Held: taken here, so it does not travel on to the parents.
        event->accept();
        return true;
    }
    event->ignore();
    return true;
}

void ModalWait::requestLeave()
{
    if (!m_onLeave || m_leaving || m_ending)
        return;
    m_leaving = true;
    // Not from inside the event filter: the question runs from the event loop.
    QMetaObject::invokeMethod(this, &ModalWait::leave, Qt::QueuedConnection);
}

void ModalWait::leave()
{
    if (!m_ending) {
        std::optional<CursorShape> arrow; // over the question
        if (m_widgets)
            arrow.emplace(Qt::ArrowCursor);
        try {
            m_onLeave();
        } catch (...) {
            // Nothing may leave the event loop by an exception; the wait goes on.
        }
    }
    m_leaving = false;
}

} // namespace kelda
