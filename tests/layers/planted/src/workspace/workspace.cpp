#include "workspace/workspace.h"
#include "base/rules/lines.h"
#include "java/rules/tokenizer.h"
#include "recovery/recovery_keeper.h"
#include "compile_run/process.h" // flagged: workspace may include only
#include "app/main_window.h" // flagged: nothing includes app

// Through a macro, and of a file read before, which opens nothing.
#define WINDOW_HEADER "app/main_window.h"
#include WINDOW_HEADER // flagged: nothing includes app
#define KEEPER_HEADER <recovery/recovery_keeper.h>
#include KEEPER_HEADER

#include <QFile>
#include <QProcess>

// Effects may use files and processes.
bool exists(const QString &path) { return QFile::exists(path); }
