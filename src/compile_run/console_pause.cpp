#include "compile_run/console_pause.h"

#include "editor/editor.h"
#include "workspace/workspace.h"

namespace kelda {

void insertConsolePause(Workspace &ws)
{
    Editor &editor = *ws.editor;
    // The caret's line from before the import goes in: the pause lines follow
    // the line that held it, which the import moves one line down.
    const int caret = editor.caretLine();
    const Editor::EditGroup group(editor);
    editor.appendLine(QByteArray());
    editor.insertLine(0, consolePause::importLine);
    editor.insertLine(caret + 1, consolePause::commentLine);
    editor.insertLine(caret + 2, consolePause::readerLine);
    editor.insertLine(caret + 3, consolePause::waitLine);
}

} // namespace kelda
