#include "lines.h"
#include "../rules/paths.h"
#include "base/text_file.h" // flagged: rules include only rules/ folders
#include "../text_file.h" // flagged: rules include only rules/ folders
#include "java/rules/tokenizer.h" // flagged: base may include only its own files
// A name the preprocessor makes.
#define QUOTED(name) #name
#include QUOTED(workspace/workspace.h) // flagged: base may include only its own files
