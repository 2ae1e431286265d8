#pragma once

#include <QIcon>
#include <QString>

namespace kelda {

// The toolbar's icons, drawn in code: small, sharp at any scale, and cheap
// to make at start-up.
QIcon toolIcon(const QString &buttonName);

} // namespace kelda
