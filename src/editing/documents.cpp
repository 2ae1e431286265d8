#include "editing/documents.h"

#include "workspace/workspace.h"

namespace kelda {

void QuickStartCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

void OpenCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

void SaveCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

void SaveAsCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

} // namespace kelda
