#pragma once

#include <QString>
#include <QStringList>

namespace kelda {

// The texts of the two Windows batch scripts that compile and run the current
// program in a console of their own. Pure rules: the callers supply every value.

// 'set path="<jdkDir><binSubdir>";%path%', nothing escaped or doubled.
QString scriptPathLine(const QString &jdkDir, const QString &binSubdir);

// Both scripts are refused (KeldaError) when a name would not stand in them
// as plain text: a JDK folder holding a quote or a control character, a file
// name or package holding any character cmd acts on, a file name that javac
// would take for an option, or a class name java could not take as one.

// The 29 lines of the compile-and-run script. The compile line carries
// "-d ./" when the source declares a package.
QStringList compileRunScriptLines(const QString &jdkDir, const QString &binSubdir,
                                  const QString &currentFileName, const QString &packageName);

// The 20 lines of the run script.
QStringList runScriptLines(const QString &jdkDir, const QString &binSubdir, const QString &javaName,
                           const QString &currentFileName, const QString &packageName);

} // namespace kelda
