/*
 * Both functions accept their arguments and return without reading or changing them.
 */
#include "editing/printing.h"

#include "workspace/workspace.h"

namespace kelda {

void PrintStrings(Workspace &ws, const QList<QByteArray> &lines)
{
    Q_UNUSED(ws);
    Q_UNUSED(lines);
}

void PrintCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

} // namespace kelda
