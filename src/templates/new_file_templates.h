#pragma once

namespace kelda {

struct Workspace;

void ConsoleTemplateCommand(Workspace &ws);
void WindowTemplateCommand(Workspace &ws);
void FxTemplateCommand(Workspace &ws);

} // namespace kelda
