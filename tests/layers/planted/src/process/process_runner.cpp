#include "process/process_runner.h"
#include "base/rules/errors.h"
#include "editor/editor.h" // flagged: process may include only
// Out of src/ and back in, to a room it may not include.
#include <../src/app/main_window.h> // flagged: an include leaves src/
