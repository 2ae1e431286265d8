#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace kelda {

// The platform's half of system errors (system_error_posix, _windows),
// besides the functions of system_error.h it defines.

// The system's codes whose reason is said in Russian, each with its reason,
// in the order inOwnWords tries them.
const QList<QPair<int, QString>> &commonSystemReasons();

// The system's own text for a code, in the system's language.
QString rawSystemText(int code);

} // namespace kelda
