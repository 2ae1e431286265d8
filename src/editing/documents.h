#pragma once

namespace kelda {

struct Workspace;

void QuickStartCommand(Workspace &ws);
void OpenCommand(Workspace &ws);
void SaveCommand(Workspace &ws);
void SaveAsCommand(Workspace &ws);

} // namespace kelda
