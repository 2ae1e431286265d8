#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelda {

// Every text file is a list of lines. Reading accepts CR LF, LF and CR; a
// line break at the very end adds no empty line; an empty file has no lines.
QList<QByteArray> splitLines(QByteArrayView text);
// Every line followed by the line break, the last one included.
QByteArray joinLines(const QList<QByteArray> &lines, const QByteArray &lineBreak);

QList<QByteArray> toUtf8Lines(const QStringList &lines);
QStringList fromUtf8Lines(const QList<QByteArray> &lines);

} // namespace kelda
