#include "packaging/rules/extra_entries_file.h"

#include "workspace/rules/lines.h"

namespace kelda {

QStringList parseExtraEntries(const QByteArray &bytes)
{
    return fromUtf8Lines(splitLines(bytes));
}

} // namespace kelda
