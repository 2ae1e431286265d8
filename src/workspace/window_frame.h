#pragma once

#include <Qt>

namespace kelda {

// The frame of Kelda's secondary windows: a title bar with a close box only,
// no minimise and no maximise box.
inline constexpr Qt::WindowFlags kCloseBoxOnly =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace kelda
