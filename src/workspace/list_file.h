#pragma once

#include "base/rules/list_entries.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelda {

class Workspace;

// Reads a kept list (key_java.ini, file_dir.ini) within its bounds: at most
// kListFileLimit bytes, entries of at most kListLineLimit bytes. Throws
// KeldaError, as any read, when the file cannot be read.
BoundedLines readListFile(const QString &path);

// The same, and when the file was cut, the output pane says so in one line
// below what it shows.
QList<QByteArray> readListFile(const Workspace &ws, const QString &path);
void noteCutList(const Workspace &ws, const QString &path);

} // namespace kelda
