#include "java/rules/tokenizer.h"
#include "base/rules/lines.h"
#include "editor/editor.h" // flagged: java may include only base
