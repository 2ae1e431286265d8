#include "integration/launchers.h"

#include "process/process_runner.h"
#include "integration/rules/launcher_paths.h"
#include "base/current_dir.h"
#include "base/text_file.h"
#include "workspace/workspace.h"

namespace kelda {

// JShell in a console window of its own, in whatever folder is current.
void jshellCommand(Workspace &ws)
{
    const QString path = jshellPath(ws.profile, ws.jdkDir);
    ws.showInOutput(path);
    ProcessStart start;
    start.mode = ProcessMode::OwnConsole;
    start.executable = path;
    start.workingDirectory = currentDir();
    ws.processes->start(start);
}

// The JavaFX designer from the program folder, which it gets as its working
// directory; nothing at all when it is not there. The file found there is the
// one started: a bare name would be looked up on the search path on Linux.
void sceneBuilderCommand(Workspace &ws)
{
    const QString folder = setCurrentDir(ws.programDir);
    const QString path = sceneBuilderPath(ws.programDir);
    if (!fileExists(path))
        return;
    ws.showInOutput(kSceneBuilderName);
    ProcessStart start;
    start.mode = ProcessMode::PipedShownConsole;
    start.executable = path;
    start.workingDirectory = folder;
    ws.processes->start(start);
}

} // namespace kelda
