/*
 * Turns the bytes of a list file into entries and guards what is written back. boundedListLines
 * sorts the part that was read into usable and overlong lines and notes whether anything was left
 * out; linesToSave uses that record to refuse a save or to carry the overlong lines along.
 */
#include "base/rules/list_entries.h"

#include "base/rules/errors.h"

#include "base/rules/cp1251.h"
#include "base/rules/lines.h"

namespace kelda {

QString entryText(QByteArrayView bytes)
{
    // Decided entry by entry, so one list may mix both encodings.
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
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

BoundedLines boundedListLines(QByteArrayView head, bool fileGoesOn)
{
    BoundedLines result;
    result.cut = fileGoesOn;
    result.endUnread = fileGoesOn;
    // The last line may be broken off where the reading stopped: `ab\ncd` becomes `ab\n`, and a
    // head with no break gives no lines.
    if (fileGoesOn) {
        qsizetype end = head.size();
        while (end > 0 && head[end - 1] != '\n' && head[end - 1] != '\r')
            --end;
        head = head.first(end);
    }
    for (QByteArray &line : splitLines(head)) {
        // Sets cut but not endUnread: the line is kept in tooLong, so the list can still be saved.
        if (line.size() > kListLineLimit) {
            result.cut = true;
            result.tooLong << std::move(line);
        } else
            result.lines << std::move(line);
    }
    return result;
}

QList<QByteArray> linesToSave(const QString &path, const QList<QByteArray> &entries, const BoundedLines &read)
{
    if (read.endUnread)
        throw KeldaError(QStringLiteral("Файл %1 не сохранён: он больше %2 КБ и прочитан не весь, а сохранение "
                                        "стёрло бы строки, которые не были прочитаны.")
                             .arg(path)
                             .arg(kListFileLimit / 1024));
    // Overlong lines come after the entries, whatever their place in the file was.
    return entries + read.tooLong;
}

QString cutListNotice(const QString &path)
{
    return QStringLiteral("Файл %1 прочитан не весь: из него берутся только первые %2 КБ и строки "
                          "не длиннее %3 байт, остальное пропущено.")
        .arg(path)
        .arg(kListFileLimit / 1024)
        .arg(kListLineLimit);
}

} // namespace kelda
