#include "workspace/text_file.h"

#include "workspace/errors.h"
#include "workspace/system_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelda {

QList<QByteArray> splitLines(const QByteArray &text)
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
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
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

QByteArray readFileBytes(const QString &path)
{
    if (path.isEmpty())
        errors::cannotRead(path, QStringLiteral("Имя файла не задано"));
    if (QFileInfo(path).isDir())
        errors::cannotRead(path, QStringLiteral("Это папка, а не файл"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        errors::cannotRead(path, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        errors::cannotRead(path, file.errorString());
    return bytes;
}

QList<QByteArray> readTextLines(const QString &path)
{
    return splitLines(readFileBytes(path));
}

void writeTextLines(const QString &path, const QList<QByteArray> &lines, const QByteArray &lineBreak)
{
    if (path.isEmpty())
        errors::cannotWrite(path, QStringLiteral("Имя файла не задано"));
    const QFileInfo info(path);
    if (info.isDir())
        errors::cannotWrite(path, QStringLiteral("Это папка, а не файл"));
    // The atomic replace would bypass a file's own write protection.
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & anyWrite)))
        errors::cannotWrite(path, systemErrorText(SystemFailure::AccessDenied));

    QSaveFile file(path);
    // Unbuffered, so a short write (disk full) shows at once and is not lost
    // in a flush that reports success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        errors::cannotWrite(path, file.errorString());
    const QByteArray bytes = joinLines(lines, lineBreak);
    clearLastSystemError();
    if (file.write(bytes) != bytes.size()) {
        const int code = lastSystemError();
        const QString reason = code ? systemErrorText(code) : file.errorString();
        file.cancelWriting();
        errors::cannotWrite(path, reason);
    }
    if (!file.commit())
        errors::cannotWrite(path, file.errorString());
}

void writeTextLines(const QString &path, const QStringList &lines, const QByteArray &lineBreak)
{
    writeTextLines(path, toUtf8Lines(lines), lineBreak);
}

bool fileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace kelda
