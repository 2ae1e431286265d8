#include "integration/jar_association.h"

#include "workspace/workspace.h"

namespace kelda {

void JarAssociationCommand(Workspace &ws)
{
    Q_UNUSED(ws);
}

} // namespace kelda
