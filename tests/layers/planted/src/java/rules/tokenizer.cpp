#include "java/rules/tokenizer.h"
#include "workspace/rules/lines.h" // flagged: java includes nothing of ours
