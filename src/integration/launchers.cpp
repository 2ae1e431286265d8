#include "integration/launchers.h"

#include "process/process_runner.h"
#include "integration/rules/launcher_paths.h"
#include "base/current_dir.h"
#include "base/text_file.h"
#include "workspace/workspace.h"

namespace kelda {

namespace {

// Shows the start's echo where the user sees it, then starts it.
void echoAndStart(const Workspace &ws, const ProcessStart &start)
{
    if (start.echo)
        ws.showInOutput(*start.echo);
    ws.processes->start(start);
}

} // namespace

// JShell in a console window of its own, in whatever folder is current.
void jshellCommand(Workspace &ws)
{
    echoAndStart(ws, jshellStart(ws.profile, ws.jdkDir, WorkFolder{currentDir()}));
}

// The JavaFX designer from the program folder, which it gets as its working
// directory; nothing at all when it is not there. The file found there is the
// one started: a bare name would be looked up on the search path on Linux.
void sceneBuilderCommand(Workspace &ws)
{
    const ProcessStart start = sceneBuilderStart(ws.programDir, WorkFolder{setCurrentDir(ws.programDir)});
    if (!fileExists(start.executable))
        return;
    echoAndStart(ws, start);
}

} // namespace kelda
