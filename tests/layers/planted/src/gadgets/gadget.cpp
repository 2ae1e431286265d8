// A room the arrow table does not know.
#include "workspace/workspace.h" // flagged: gadgets may include only its own files
