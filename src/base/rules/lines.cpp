/*
 * Cuts bytes into lines, joins them again, and converts lists of lines between UTF-8 bytes and
 * QString. The kind of line break found is not kept, so joinLines has to be told which one to
 * write.
 */
#include "base/rules/lines.h"

namespace kelda {

QList<QByteArray> splitLines(QByteArrayView text)
{
    QList<QByteArray> lines;
    const char *data = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.append(QByteArray(data + start, i - start));
        // CR LF counts as one break: in `a\r\nb` the LF is skipped, or an empty line would follow
        // `a`.
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Only text after the last break is left here; for `a\n` start equals n and nothing is added.
    if (start < n)
        lines.append(QByteArray(data + start, n - start));
    return lines;
}

QByteArray joinLines(const QList<QByteArray> &lines, const QByteArray &lineBreak)
{
    qsizetype size = 0;
    for (const QByteArray &line : lines)
        size += line.size() + lineBreak.size();
    QByteArray out;
    out.reserve(size);
    for (const QByteArray &line : lines) {
        out.append(line);
        out.append(lineBreak);
    }
    return out;
}

QList<QByteArray> toUtf8Lines(const QStringList &lines)
{
    QList<QByteArray> out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out.append(line.toUtf8());
    return out;
}

QStringList fromUtf8Lines(const QList<QByteArray> &lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QByteArray &line : lines)
        out.append(QString::fromUtf8(line));
    return out;
}

} // namespace kelda
