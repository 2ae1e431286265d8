/*
 * Accepts an editor and returns without using or changing it.
 */
#include "editing/completion.h"

#include "workspace/editor.h"

namespace kelda {

void attachCompletion(Editor &editor)
{
    Q_UNUSED(editor);
}

} // namespace kelda
