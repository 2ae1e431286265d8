#include "integration/jar_association.h"

#include "integration/rules/jar_association_text.h"
#include "workspace/current_dir.h"
#include "workspace/rules/paths.h"
#include "workspace/text_file.h"
#include "workspace/workspace.h"

namespace kelda {

void jarAssociationCommand(Workspace &ws)
{
    enterFolder(folderPart(ws.CurrentFile, ws.profile));
    writeWindowsTextFile(QString::fromUtf16(kJarAssociationFileName), jarAssociationLines(ws.JdkDir));
}

} // namespace kelda
