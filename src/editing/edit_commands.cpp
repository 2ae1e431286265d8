#include "editing/edit_commands.h"

#include "editing/rules/snippet_texts.h"
#include "workspace/editor.h"
#include "workspace/workspace.h"

namespace kelda {

// The snippet goes directly below the caret line. An empty line is appended
// first, so it ends up as the text's last line; the caret stays where it was.
void InsertSnippet(Workspace &ws, Snippet snippet)
{
    Editor &e = *ws.editor;
    Editor::EditGroup group(e);
    const int caret = e.caretLine();
    e.appendLine(QByteArray());
    int index = caret;
    for (const QByteArray &line : snippetLines(snippet))
        e.insertLine(index++, line);
}

// The pair goes to the end of the caret line, wherever the caret stands in it.
void AppendBracketPair(Workspace &ws, BracketPair pair)
{
    Editor &e = *ws.editor;
    Editor::EditGroup group(e);
    const int index = e.caretLine() - 1;
    e.replaceLine(index, e.line(index) + bracketPairText(pair));
}

void UndoCommand(Workspace &ws) { ws.editor->undo(); }
void RedoCommand(Workspace &ws) { ws.editor->redo(); }

void CutCommand(Workspace &ws)
{
    if (ws.editor->hasSelectedText())
        ws.editor->cut();
}

void CopyCommand(Workspace &ws)
{
    if (ws.editor->hasSelectedText())
        ws.editor->copy();
}

void PasteCommand(Workspace &ws) { ws.editor->paste(); }

void DeleteSelectionCommand(Workspace &ws)
{
    if (ws.editor->hasSelectedText())
        ws.editor->removeSelectedText();
}

void SelectAllCommand(Workspace &ws) { ws.editor->selectAll(); }

} // namespace kelda
