#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelda {

// Every text file is a list of lines. Reading accepts CR LF, LF and CR; a
// line break at the very end adds no empty line; an empty file has no lines.
QList<QByteArray> splitLines(const QByteArray &text);
// Every line followed by the line break, the last one included.
QByteArray joinLines(const QList<QByteArray> &lines, const QByteArray &lineBreak);

QList<QByteArray> toUtf8Lines(const QStringList &lines);
QStringList fromUtf8Lines(const QList<QByteArray> &lines);

// Reads the whole file; throws KeldaError naming the path and the reason.
QByteArray readFileBytes(const QString &path);
QList<QByteArray> readTextLines(const QString &path);

// The one writer of text files: the lines (UTF-8, no byte-order mark), each
// followed by the line break. The file is replaced atomically, so a failed
// write (disk full, no permission, folder gone) leaves the old file as it was.
void writeTextLines(const QString &path, const QList<QByteArray> &lines, const QByteArray &lineBreak);
void writeTextLines(const QString &path, const QStringList &lines, const QByteArray &lineBreak);

bool fileExists(const QString &path);

} // namespace kelda
