#include "templates/new_file_templates.h"

#include "workspace/workspace.h"

namespace kelda {

void ConsoleTemplateCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

void WindowTemplateCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

void FxTemplateCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

} // namespace kelda
