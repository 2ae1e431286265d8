#include "integration/jar_association.h"

#include "integration/rules/jar_association_text.h"
#include "workspace/current_dir.h"
#include "workspace/rules/paths.h"
#include "workspace/text_file.h"
#include "workspace/workspace.h"

#include <QScopeGuard>

namespace kelda {

void JarAssociationCommand(Workspace &ws)
{
    enterFolder(folderPart(ws.CurrentFile, ws.profile));
    ws.WorkList = toUtf8Lines(jarAssociationLines(ws.JdkDir));
    const auto freeList = qScopeGuard([&ws] { ws.WorkList.clear(); });
    // A Windows registry file: CR LF whatever the host.
    writeTextLines(QString::fromUtf16(kJarAssociationFileName), ws.WorkList, QByteArrayLiteral("\r\n"));
}

} // namespace kelda
