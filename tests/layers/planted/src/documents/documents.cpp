#include "documents/documents.h"
#include "documents/rules/document_texts.h"
#include "editor/editor.h"
#include "recovery/recovery_keeper.h"
#include "java/rules/source_inspection.h"
#include "toolchain/rules/tool_paths.h"
#include "toolchain/jdk_setting_file.h" // flagged: documents may include only
#include "templates/rules/template_texts.h" // flagged: documents may include only
#include <templates/rules/template_texts.h> // flagged: documents may include only
#include "../../outside.h" // flagged: an include leaves src/
#include "../../tests/support/doubles.h" // flagged: an include leaves src/
#include <../tests/support/doubles.h> // flagged: an include leaves src/
// Comments inside the directive.
#include /* the window */ "app/main_window.h" // flagged: nothing includes app
#include "editor/editor.h" /* below */
#include /* the settings window, above the commands */ <toolchain/jdk_settings_window.h> // flagged: documents may include only
