/*
 * Turns the stored bytes of list entries into text for display and tells whether that text leads
 * back to the same bytes.
 */
#include "workspace/rules/list_entries.h"

#include "workspace/rules/cp1251.h"

namespace kelda {

QString entryText(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    // The lone byte 0xCF is not valid UTF-8, so it becomes "П".
    return QString::fromUtf8(cp1251ToUtf8(bytes.toByteArray()));
}

bool entryTextKeepsBytes(QByteArrayView bytes)
{
    // Reading UTF-8 drops a leading byte-order mark.
    return bytes.isValidUtf8() && !bytes.startsWith("\xef\xbb\xbf");
}

QStringList entryTexts(const QList<QByteArray> &entries)
{
    QStringList out;
    out.reserve(entries.size());
    for (const QByteArray &entry : entries)
        out.append(entryText(entry));
    return out;
}

} // namespace kelda
