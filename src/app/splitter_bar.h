#pragma once

#include <QFrame>

namespace kelda {

// A 5-pixel bar above the output area; dragging it changes the area's height.
class SplitterBar : public QFrame {
    Q_OBJECT

public:
    SplitterBar(QWidget *target, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QWidget *m_target;
    int m_pressY = 0;
    int m_startHeight = 0;
};

} // namespace kelda
