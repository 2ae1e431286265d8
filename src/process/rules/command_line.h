#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kelda {

// The Windows command line: the executable and the arguments joined by single
// blanks, each written so that CommandLineToArgvW and the C runtime read it
// back unchanged. An argument that is empty or holds a blank, a tab, a line
// break or a quote stands in quotes, with its quotes escaped and the
// backslashes before them doubled; every other argument stands as it is.
// The program name is quoted when it holds a blank or a tab (an empty name
// stays empty: nothing can be started by it).
QString windowsCommandLine(const QString &executable, const QStringList &arguments);
QString windowsProgramName(const QString &program);
QString windowsArgument(const QString &argument);

// How CommandLineToArgvW (and the C runtime after 2008) splits a command
// line into the program name and its arguments: the other half of the
// round trip, for checking what windowsCommandLine composes.
QStringList splitWindowsCommandLine(const QString &commandLine);

// Finds a program by its name as the search path does; empty: not found.
using ExecutableFinder = std::function<QString(const QString &name)>;

} // namespace kelda
