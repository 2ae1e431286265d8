/*
 * Accepts the workspace and returns without touching it.
 */
#include "editing/reencoding.h"

#include "workspace/workspace.h"

namespace kelda {

void Convertcp1251toutf8(Workspace &ws)
{
    Q_UNUSED(ws);
}

} // namespace kelda
