#pragma once

#include <QSize>
#include <QWidget>

namespace kelda {

// The frame of Kelda's secondary windows: a title bar with a close box only,
// no minimise and no maximise box.
inline constexpr Qt::WindowFlags kCloseBoxOnly =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Gives a secondary window that frame at a fixed client size. Window
// managers take a fixed size (equal minimum and maximum in the size hints)
// as "not resizable" and then offer neither resizing nor maximising; the
// flags ask them to leave out the minimise and maximise boxes.
inline void setCloseBoxOnlyFrame(QWidget &window, const QSize &clientSize)
{
    window.setWindowFlags(kCloseBoxOnly);
    window.setFixedSize(clientSize);
}

} // namespace kelda
