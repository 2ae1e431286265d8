/*
 * Writes the association file, its lines built from the workspace's JDK folder, after entering the
 * folder derived from the current file's path.
 */
#include "integration/jar_association.h"

#include "integration/rules/jar_association_text.h"
#include "base/current_dir.h"
#include "base/rules/paths.h"
#include "base/text_file.h"
#include "workspace/workspace.h"

namespace kelda {

void jarAssociationCommand(Workspace &ws)
{
    enterFolder(folderPart(ws.currentFile, ws.profile));
    writeWindowsTextFile(QString::fromUtf16(kJarAssociationFileName), jarAssociationLines(ws.jdkDir));
}

} // namespace kelda
