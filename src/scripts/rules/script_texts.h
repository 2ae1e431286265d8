#pragma once

#include "process/rules/child_start.h"

#include <QString>
#include <QStringList>

namespace kelda {

// The texts of the two Windows batch scripts that compile and run the current
// program in a console of their own, and how a script is started. Pure
// rules: the callers supply every value.

// What both scripts name.
struct ScriptNames {
    QString jdkDir{};      // the JDK folder; empty: the tools on the search path
    QString binSubdir{};   // between the JDK folder and its tools: the profile's
    QString fileName{};    // the document's file name; the script runs in its folder
    QString packageName{}; // the package its text declares; empty: none
};

// 'set path="<jdkDir><binSubdir>";%path%', nothing escaped or doubled.
QString scriptPathLine(const ScriptNames &names);

// Both scripts are refused (KeldaError) when a name would not stand in them
// as plain text: a JDK folder holding a quote or a control character, a file
// name or package holding any character cmd acts on, a file name that javac
// would take for an option, or a class name java could not take as one.

// The 29 lines of the compile-and-run script. The compile line carries
// "-d ./" when the source declares a package.
QStringList compileRunScriptLines(const ScriptNames &names);

// The 20 lines of the run script, which runs the class with `javaName`.
QStringList runScriptLines(const ScriptNames &names, const QString &javaName);

// A script just written, `scriptPath` as the system names the file, started
// in `folder`, where it lies, in a console of its own, with no arguments and
// awaited by nobody; nothing is echoed.
ProcessStart scriptStart(const QString &scriptPath, const WorkFolder &folder);

} // namespace kelda
