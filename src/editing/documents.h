#pragma once

namespace kelda {

struct FileDialog;
struct Workspace;

// The main window's two document dialogs, each keeping its own state.
FileDialog openDocumentDialog();
FileDialog saveDocumentDialog();

void QuickStartCommand(Workspace &ws);
void OpenCommand(Workspace &ws, FileDialog &openDialog);
void SaveCommand(Workspace &ws, FileDialog &saveDialog);
void SaveAsCommand(Workspace &ws, FileDialog &saveDialog);

} // namespace kelda
