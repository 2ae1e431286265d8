/*
 * Reads one byte past the limit at most, hands boundedListLines the part that fits and whether the
 * file goes on, and lets the Workspace overload turn a cut result into a notice.
 */
#include "workspace/list_file.h"

#include "base/rules/errors.h"
#include "base/system_error.h"
#include "base/text_file.h"
#include "workspace/workspace.h"

#include <QFile>
#include <QFileInfo>

namespace kelda {

BoundedLines readListFile(const QString &path)
{
    // Anything but a plain file (a folder, a pipe, no file at all) is
    // reported as every read reports it.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return boundedListLines(readFileBytes(path), false);
    QFile file(path);
    // Cleared so that a failed open reports its own error, not one left by an earlier call.
    clearLastSystemError();
    if (!file.open(QIODevice::ReadOnly))
        errors::cannotRead(path, failureReason(file, lastSystemError()));
    clearLastSystemError();
    // The extra byte tells a file of exactly kListFileLimit bytes, which is whole, from a longer
    // one; it is dropped before the lines are made.
    const QByteArray head = file.read(kListFileLimit + 1);
    if (file.error() != QFileDevice::NoError)
        errors::cannotRead(path, failureReason(file, lastSystemError()));
    const bool goesOn = head.size() > kListFileLimit;
    return boundedListLines(QByteArrayView(head).first(qMin(head.size(), kListFileLimit)), goesOn);
}

void noteCutList(const Workspace &ws, const QString &path)
{
    ws.sayLine(cutListNotice(QFileInfo(path).absoluteFilePath()));
}

QList<QByteArray> readListFile(const Workspace &ws, const QString &path)
{
    BoundedLines list = readListFile(path);
    if (list.cut)
        noteCutList(ws, path);
    return std::move(list.lines);
}

} // namespace kelda
