#include "editing/edit_commands.h"

#include "workspace/workspace.h"

namespace kelda {

void InsertSnippet(Workspace &ws, Snippet snippet)
{
    Q_UNUSED(ws);
    Q_UNUSED(snippet);
}

void AppendBracketPair(Workspace &ws, BracketPair pair)
{
    Q_UNUSED(ws);
    Q_UNUSED(pair);
}

void UndoCommand(Workspace &ws) { Q_UNUSED(ws); }
void RedoCommand(Workspace &ws) { Q_UNUSED(ws); }
void CutCommand(Workspace &ws) { Q_UNUSED(ws); }
void CopyCommand(Workspace &ws) { Q_UNUSED(ws); }
void PasteCommand(Workspace &ws) { Q_UNUSED(ws); }
void DeleteSelectionCommand(Workspace &ws) { Q_UNUSED(ws); }
void SelectAllCommand(Workspace &ws) { Q_UNUSED(ws); }

} // namespace kelda
