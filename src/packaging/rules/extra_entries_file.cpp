/*
 * Splits the bytes of an entry list into lines without decoding them.
 */
#include "packaging/rules/extra_entries_file.h"

#include "base/rules/lines.h"

namespace kelda {

QList<QByteArray> parseExtraEntries(const QByteArray &bytes)
{
    return splitLines(bytes);
}

} // namespace kelda
