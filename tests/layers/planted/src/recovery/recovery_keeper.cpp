#include "recovery/recovery_keeper.h"
#include "editor/editor.h"
#include "workspace/workspace.h" // flagged: recovery may include only
