/*
 * Creates the helpers that work on one editor and returns plain pointers, which the main window
 * hands on to the workspace, the command context and the status line.
 */
#include "app/editor_features.h"

#include "compile_run/error_marks.h"
#include "completion/completion.h"
#include "edit_commands/brace_indent.h"
#include "edit_commands/caret_status.h"
#include "editor/blank_trimming.h"
#include "editor/change_marks.h"
#include "editor/editor.h"
#include "editor/editor_accessibility.h"
#include "recovery/recovery_keeper.h"
#include "workspace/workspace.h"

namespace kelda {

EditorFeatures attachFeatures(Editor &editor, Workspace &ws, RecoveryStore store)
{
    EditorFeatures f;
    f.changeMarks = new ChangeMarks(editor);
    f.trimming = new BlankTrimming(editor);
    f.accessibility = new EditorAccessibility(editor);
    f.errorMarks = new ErrorMarks(editor);
    f.completion = new Completion(editor);
    // The lambdas read the workspace at each call, so it must outlive them: the main window sets
    // currentFile only after this function returns, and a copy taken here would miss it.
    f.recovery = new RecoveryKeeper(
        editor, [&ws]() { return ws.currentFile; }, [&ws](const QString &line) { ws.sayLine(line); },
        std::move(store), [&ws](const QString &question) { return ws.dialogs->askYesNo(ws.mainWindow, question); });
    f.braceIndent = new BraceIndent(editor);
    f.caretStatus = new CaretStatus(editor);
    return f;
}

} // namespace kelda
