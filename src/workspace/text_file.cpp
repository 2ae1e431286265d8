#include "workspace/text_file.h"

#include "workspace/rules/errors.h"
#include "workspace/rules/lines.h"
#include "workspace/system_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelda {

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

void writeWindowsTextFile(const QString &path, const QStringList &lines)
{
    writeTextLines(path, lines, QByteArrayLiteral("\r\n"));
}

bool fileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace kelda
