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

// A new empty text without a name: the text it replaces is kept in the
// recovery store first when it is unsaved; the first save asks where.
void newTextCommand(Workspace &ws);
// The document has no name any more: the caption and the state as at a
// start without a file.
void forgetDocumentName(Workspace &ws);

} // namespace kelda
