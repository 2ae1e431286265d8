#include "edit_commands/edit_commands.h"

#include "edit_commands/rules/snippet_texts.h"
#include "editor/editor.h"
#include "workspace/workspace.h"

namespace kelda {

// The snippet goes directly below the caret line. An empty line is appended
// first, so it ends up as the text's last line; the caret stays where it was.
void insertSnippet(Workspace &ws, Snippet snippet)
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
void appendBracketPair(Workspace &ws, BracketPair pair)
{
    Editor &e = *ws.editor;
    Editor::EditGroup group(e);
    const int index = e.caretLine() - 1;
    e.replaceLine(index, e.line(index) + bracketPairText(pair));
}

void undoCommand(Workspace &ws) { ws.editor->undo(); }
void redoCommand(Workspace &ws) { ws.editor->redo(); }

void cutCommand(Workspace &ws)
{
    if (ws.editor->hasSelectedText())
        ws.editor->cut();
}

void copyCommand(Workspace &ws)
{
    if (ws.editor->hasSelectedText())
        ws.editor->copy();
}

void pasteCommand(Workspace &ws) { ws.editor->paste(); }

void deleteSelectionCommand(Workspace &ws)
{
    if (ws.editor->hasSelectedText())
        ws.editor->removeSelectedText();
}

void selectAllCommand(Workspace &ws) { ws.editor->selectAll(); }

} // namespace kelda
