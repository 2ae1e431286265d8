#pragma once

#include <QByteArray>
#include <QStringList>

namespace kelda {

// One entry per line; CR LF, LF or CR end a line, the last line may lack its
// break, and an empty line is an empty entry.
QStringList parseExtraEntries(const QByteArray &bytes);

} // namespace kelda
