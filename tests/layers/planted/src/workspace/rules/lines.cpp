#include "lines.h"
#include "../rules/paths.h"
#include "workspace/editor.h" // flagged: a rule includes an effect of its own room
#include "../editor.h" // flagged: the same, by a relative name
#include "editing/rules/cp1251.h" // flagged: a floor up, though a rule
