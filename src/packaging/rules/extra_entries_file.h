#pragma once

#include <QByteArray>
#include <QList>

namespace kelda {

// One entry per line, kept as the bytes of the line; CR LF, LF or CR end a
// line, the last line may lack its break, and an empty line is an empty
// entry.
QList<QByteArray> parseExtraEntries(const QByteArray &bytes);

} // namespace kelda
