#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace kelda {

struct Workspace;

// Prints the lines in the editor's current font, page by page. With no
// printer among `printers` (the system's), the pupil is told so first; the
// print window then offers a PDF file only.
void PrintStrings(Workspace &ws, const QList<QByteArray> &lines, const QStringList &printers);
// The same with the system's printers.
void PrintStrings(Workspace &ws, const QList<QByteArray> &lines);
void printCommand(Workspace &ws);

} // namespace kelda
