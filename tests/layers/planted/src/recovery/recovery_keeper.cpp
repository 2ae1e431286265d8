#include "recovery/recovery_keeper.h"
#include "editor/editor.h"
#include "workspace/workspace.h" // flagged: recovery may include only
#define ABOVE <workspace/dialogs.h>
#include ABOVE // flagged: recovery may include only

// The other platform's include, which this compiler does not read, is read from the text.
#ifdef _WIN32
#include "compile_run/process.h" // flagged: recovery may include only
#include <windows.h>
#endif
