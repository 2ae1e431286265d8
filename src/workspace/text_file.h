#pragma once

#include "workspace/rules/lines.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelda {

// Reads the whole file; throws KeldaError naming the path and the reason.
QByteArray readFileBytes(const QString &path);
QList<QByteArray> readTextLines(const QString &path);

// The one writer of text files: the lines (UTF-8, no byte-order mark), each
// followed by the line break. The file is replaced atomically, so a failed
// write (disk full, no permission, folder gone) leaves the old file as it was.
void writeTextLines(const QString &path, const QList<QByteArray> &lines, const QByteArray &lineBreak);
void writeTextLines(const QString &path, const QStringList &lines, const QByteArray &lineBreak);

// A file read by Windows tools (a batch script, a jar manifest, a registry
// file): the lines in UTF-8, each ended by CR LF whatever the host.
void writeWindowsTextFile(const QString &path, const QStringList &lines);

bool fileExists(const QString &path);

} // namespace kelda
