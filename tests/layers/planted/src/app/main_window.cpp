#include "app/main_window.h"
#include "compile_run/compile_run.h"
#include "toolchain/jdk_settings_window.h"
#include "workspace/workspace.h"
