#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kelda {

// The four ways a child starts, each a fixed set of start options. The
// console windows are Windows' own: on Linux the three piped ways start the
// child alike, with no window, and a child in its own console runs in a
// terminal emulator.
enum class ProcessMode {
    PipedShownConsole,  // pipes, error output joined; a new console window, shown
    OwnConsole,         // the console's own input and output, no pipes; a new console window
    PipedHiddenConsole, // pipes, error output joined; a new console window, hidden
    PipedNoConsole,     // pipes, error output joined; no console
};

// One child to start, whole: the executable with its arguments, one each, in
// the working directory, started the chosen way, and the line the command
// shows for it. The command rules make it from the values they are given;
// the commands hand it on as it is.
struct ProcessStart {
    ProcessMode mode = ProcessMode::PipedShownConsole;
    QString executable;
    QStringList arguments;
    QString workingDirectory;
    // The console program the child runs under, when it runs in a console of
    // its own (OwnConsole): that program starts in the new console with the
    // child's executable and arguments after its own name, starts the child
    // there and shows how it ended. Empty: the child itself is started.
    QString consoleHost;
    // The caller waits for this child: the head of its output is kept for the
    // caller, and stopping it stops whatever it started as well.
    bool awaited = false;
    // Set in the child's environment on top of the editor's own, "NAME=value".
    QStringList environment;
    // What to do when the executable cannot be started because it is not
    // there or cannot run (choose a JDK, install one): a line said below the
    // start's report. Empty: the report alone.
    QString missingHint;
    // The line the output pane shows, in place of what it held, as the child
    // is started; none: the pane stays as it is.
    std::optional<QString> echo;

    friend bool operator==(const ProcessStart &, const ProcessStart &) = default;
};

// What the console program gets after its own name: the child's executable
// and its arguments, which it starts exactly so. Every platform starts the
// console program with these.
inline QStringList consoleHostArguments(const ProcessStart &start)
{
    return QStringList{start.executable} + start.arguments;
}

// The folder a child starts in, as the system names it once the command has
// made it current. A type of its own, so that a rule's caller cannot give it
// in the place of another path.
struct WorkFolder {
    QString path{};
};

} // namespace kelda
