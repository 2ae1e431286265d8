#include "edit_commands/edit_commands.h"

#include "edit_commands/rules/line_comments.h"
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

// Each edit goes in where it stands, so the selection keeps its lines and
// the caret its place in the text; a selection that ends at a line's start
// leaves that line out.
void toggleCommentsCommand(Workspace &ws)
{
    using Sci = QsciScintillaBase;
    Editor &e = *ws.editor;
    if (!e.hasText())
        return;
    const auto at = [&e](unsigned int message, long value) {
        return long(e.SendScintilla(message, static_cast<unsigned long>(value)));
    };
    const long start = e.SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long end = e.SendScintilla(Sci::SCI_GETSELECTIONEND);
    const int first = int(at(Sci::SCI_LINEFROMPOSITION, start));
    int last = int(at(Sci::SCI_LINEFROMPOSITION, end));
    if (last > first && end == at(Sci::SCI_POSITIONFROMLINE, last))
        --last;
    QList<QByteArray> lines;
    for (int l = first; l <= last; ++l)
        lines.append(e.line(l));
    const QList<CommentEdit> edits = toggleLineComments(lines, first);
    e.SendScintilla(Sci::SCI_BEGINUNDOACTION);
    // Through the target: unlike an insert, it leaves the selection be.
    for (auto edit = edits.crbegin(); edit != edits.crend(); ++edit) {
        const long position = at(Sci::SCI_POSITIONFROMLINE, edit->line) + edit->offset;
        e.SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(position), position + (edit->add ? 0 : 2));
        e.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(edit->add ? 2 : 0), "//");
    }
    e.SendScintilla(Sci::SCI_ENDUNDOACTION);
}

} // namespace kelda
