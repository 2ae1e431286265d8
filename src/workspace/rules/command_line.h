#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kelda {

// The Windows command line: the executable and the arguments joined by single
// blanks, every one that holds a blank and no double quote in double quotes.
QString windowsCommandLine(const QString &executable, const QStringList &arguments);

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
