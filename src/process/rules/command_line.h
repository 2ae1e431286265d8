#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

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

// A console window on Linux: the first terminal emulator found runs the
// command with its own input and output.
struct TerminalCommand {
    QString program;
    QStringList arguments;
};
using ExecutableFinder = std::function<QString(const QString &name)>;
// The terminal emulators tried, in order, each with the option that runs the
// rest of its arguments as the command.
const QList<QPair<QString, QString>> &terminalEmulators();
// Null when none of them is found.
std::unique_ptr<TerminalCommand> terminalCommand(const QString &executable, const QStringList &arguments,
                                                 const ExecutableFinder &find);

} // namespace kelda
