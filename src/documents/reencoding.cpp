#include "documents/reencoding.h"

#include "base/rules/cp1251.h"
#include "editor/editor.h"
#include "workspace/workspace.h"

namespace kelda {

// Converts the whole text in place, as one undo step; line breaks and ASCII
// are untouched, so the lines stay as many as they were.
void Convertcp1251toutf8(Workspace &ws)
{
    Editor &e = *ws.editor;
    Editor::EditGroup group(e);
    e.setWholeText(cp1251ToUtf8(e.wholeText()));
}

} // namespace kelda
