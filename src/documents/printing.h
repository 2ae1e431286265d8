#pragma once

#include <QByteArray>
#include <QList>

namespace kelda {

struct Workspace;

// Prints the lines in the editor's current font, page by page.
void PrintStrings(Workspace &ws, const QList<QByteArray> &lines);
void printCommand(Workspace &ws);

} // namespace kelda
