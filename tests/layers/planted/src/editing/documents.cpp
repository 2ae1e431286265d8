#include "editing/documents.h"
#include "editing/rules/document_texts.h"
#include "workspace/editor.h"
#include "java/rules/source_inspection.h"
#include "toolchain/rules/tool_paths.h"
#include "toolchain/jdk_setting_file.h" // flagged: only toolchain's rules are open to the subsystems
#include "templates/rules/template_texts.h" // flagged: sideways
#include <templates/rules/template_texts.h> // flagged: sideways, in angle brackets
