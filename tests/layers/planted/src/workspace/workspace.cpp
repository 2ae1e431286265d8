#include "workspace/workspace.h"
#include "workspace/rules/lines.h"
#include "java/rules/tokenizer.h"
#include "compile_run/process.h" // flagged: a floor up
#include "app/main_window.h" // flagged: nothing includes app

#include <QFile>
#include <QProcess>

// Effects may use files and processes.
bool exists(const QString &path) { return QFile::exists(path); }
