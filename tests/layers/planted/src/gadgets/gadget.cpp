// A room the arrow table does not know.
#include "workspace/workspace.h" // flagged: a room of its own reaches nothing
