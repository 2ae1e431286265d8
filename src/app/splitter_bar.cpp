/*
 * Notes the target's height at the press and works out each new height from that start, so
 * rounding never adds up.
 */
#include "app/splitter_bar.h"

#include <QMouseEvent>

namespace kelda {

SplitterBar::SplitterBar(QWidget *target, QWidget *parent) : QFrame(parent), m_target(target)
{
    setFixedHeight(5);
    setCursor(Qt::SplitVCursor);
}

void SplitterBar::mousePressEvent(QMouseEvent *event)
{
    m_pressY = int(event->globalPosition().y());
    m_startHeight = m_target->height();
}

void SplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int dy = int(event->globalPosition().y()) - m_pressY;
    // In a parent 500 high, a target of 200 dragged up by 30 becomes 230, and 440 is the limit.
    const int room = m_target->parentWidget() ? m_target->parentWidget()->height() - 60 : 1000;
    m_target->setFixedHeight(std::clamp(m_startHeight - dy, 0, std::max(room, 0)));
}

} // namespace kelda
