#include "integration/launchers.h"

#include "process/process_runner.h"
#include "integration/rules/launcher_paths.h"
#include "base/current_dir.h"
#include "base/text_file.h"
#include "workspace/workspace.h"

namespace kelda {

// JShell in a console window of its own, in whatever folder is current. The
// parameter list is left as it is: its only other users clear it and add
// nothing.
void jshellCommand(Workspace &ws)
{
    const QString path = jshellPath(ws.profile, ws.jdkDir);
    ws.showInOutput(path);
    ws.ProcessUTF8_2->setExecutable(path);
    ws.ProcessUTF8_2->start();
}

// The JavaFX designer from the program folder, which it gets as its working
// directory; nothing at all when it is not there. The file found there is the
// one started: a bare name would be looked up on the search path on Linux.
void sceneBuilderCommand(Workspace &ws)
{
    setCurrentDir(ws.programDir);
    ws.ProcessUTF8_1->clearParameters();
    const QString path = sceneBuilderPath(ws.programDir);
    if (!fileExists(path))
        return;
    ws.ProcessUTF8_1->setExecutable(path);
    ws.showInOutput(kSceneBuilderName);
    ws.ProcessUTF8_1->start();
}

} // namespace kelda
