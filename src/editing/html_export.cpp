#include "editing/html_export.h"

#include "workspace/workspace.h"

namespace kelda {

void HtmlExportCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

} // namespace kelda
