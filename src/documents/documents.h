#pragma once

#include <QByteArray>
#include <QList>

namespace kelda {

struct FileDialog;
struct Workspace;

// The main window's two document dialogs, each keeping its own state.
FileDialog openDocumentDialog();
FileDialog saveDocumentDialog();

void quickStartCommand(Workspace &ws, const QList<QByteArray> &firstLines);
void openCommand(Workspace &ws, FileDialog &openDialog);
void saveCommand(Workspace &ws, FileDialog &saveDialog);
void saveAsCommand(Workspace &ws, FileDialog &saveDialog);

} // namespace kelda
