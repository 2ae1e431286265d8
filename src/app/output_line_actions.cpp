/*
 * Watches a text pane through an event filter and looks up the full text of the line under the
 * mouse or cursor in a table of actions. A match runs its action and swallows the event;
 * everything else goes on to the pane.
 */
#include "app/output_line_actions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace kelda {

OutputLineActions::OutputLineActions(QPlainTextEdit &pane) : QObject(&pane), m_pane(pane)
{
    // A scroll area gets its mouse events at the viewport but key presses at the widget itself, so
    // both are filtered.
    pane.viewport()->installEventFilter(this);
    pane.installEventFilter(this);
}

void OutputLineActions::add(const QString &line, std::function<void()> action)
{
    // Adding the same text again replaces its earlier action.
    m_actions.insert(line, std::move(action));
}

bool OutputLineActions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pane.viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            return run(m_pane.cursorForPosition(mouse->position().toPoint()).block().text());
    } else if (watched == &m_pane && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return run(m_pane.textCursor().block().text());
    }
    return false;
}

bool OutputLineActions::run(const QString &line)
{
    const auto found = m_actions.constFind(line);
    if (found == m_actions.constEnd())
        return false;
    // A copy: the action may replace what the pane shows.
    const std::function<void()> action = found.value();
    action();
    return true;
}

} // namespace kelda
