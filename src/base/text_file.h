#pragma once

#include "base/rules/lines.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QFileDevice;

namespace kelda {

// Reads the whole file; throws KeldaError naming the path and the reason.
// Only a plain file is read: a folder, a pipe or a device is refused.
QByteArray readFileBytes(const QString &path);
QList<QByteArray> readTextLines(const QString &path);

// The one writer of text files: the lines (UTF-8, no byte-order mark), each
// followed by the line break. A failed write (disk full, no permission,
// folder gone) throws KeldaError with the system's reason and leaves the old
// file as it was.
//
// A save keeps the file what it was. Normally the text goes to a new file
// beside the old one, which then takes its place. Where that would make a
// different file of it (it has more than one hard link, or another owner or
// group) or cannot be done (the folder takes no new files, but the file
// itself may be written), the file is written in place, with the room for the
// text reserved first and the old text put back when a write fails. A
// symbolic link is followed and stays a link.
void writeTextLines(const QString &path, const QList<QByteArray> &lines, const QByteArray &lineBreak);
void writeTextLines(const QString &path, const QStringList &lines, const QByteArray &lineBreak);

// A file read by Windows tools (a batch script, a jar manifest, a registry
// file): the lines in UTF-8, each ended by CR LF whatever the host.
void writeWindowsTextFile(const QString &path, const QStringList &lines);

bool fileExists(const QString &path);

// Why a call on `file` failed, given the system's code it left (0 when none):
// the common reasons in Russian whatever the system's language, else the
// library's text.
QString failureReason(const QFileDevice &file, int code);

} // namespace kelda
