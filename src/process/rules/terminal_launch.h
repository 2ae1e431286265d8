#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelda {

// A console window on Linux is whatever terminal emulator the machine has,
// and terminals do not agree on what follows their "run this" option:
// qterminal takes the one word after -e and splits it at blanks, sakura joins
// every word and splits the line again like a shell, others run the words as
// they are. So a terminal is given one word that no splitting can change: the
// path of a small launcher, made of letters, digits and "/._+-" only, which
// holds the exact program, arguments and folder. The terminal runs the
// launcher; the launcher first removes itself, which tells Kelda that the
// console started (and lets a terminal that comes too late run nothing), then
// enters the folder and starts the program with the arguments byte for byte.

// A terminal emulator and the options that make it run the word after them.
struct TerminalEmulator {
    QString name;
    QStringList runOptions;
};

// The terminals tried, in order: Debian's choice (x-terminal-emulator), then
// the desktops' own terminals (GNOME, KDE, Xfce and MATE, which ALT's and
// many schools' desktops are; Astra Linux's fly-term; LXQt's qterminal,
// LXDE's lxterminal, sakura, terminator, tilix), xterm last.
const QList<TerminalEmulator> &consoleTerminals();

// The options for a terminal known by its program's file name (what
// x-terminal-emulator leads to, the links followed); "-e", which every
// terminal takes, for one not known.
QStringList terminalRunOptions(const QString &programFileName);

// The terminal's arguments: its options, then the launcher's one word.
QStringList terminalArguments(const QStringList &runOptions, const QString &launcher);

// A word every terminal passes on as it is: letters, digits and "/._+-"
// only, not empty and not starting with "-".
bool isPlainWord(const QString &word);

// Where launchers may be written, in order; each a folder of the user's own
// whose path is a plain word (the one who writes them makes it 0700, checks
// that it is a folder of the user's and that programs may run from it).
struct LauncherFolderSources {
    QString runtimeDir; // XDG_RUNTIME_DIR
    QString cacheHome;  // XDG_CACHE_HOME
    QString home;       // HOME
    QString tempDir;    // the system's temporary folder
    uint userId = 0;
};
QStringList launcherFolders(const LauncherFolderSources &sources);
// The report's second line when none of `folders` may hold a launcher.
QString noLauncherFolderText(const QStringList &folders);

// The launcher's file name for one start: the editor's process and a count.
QString launcherFileName(qint64 processId, quint64 serial);

// A text as one shell word in single quotes: every byte as it is, a quote
// written as '\''.
QByteArray shellQuoted(const QString &text);

// The launcher: a POSIX shell script, UTF-8. It removes itself (and runs
// nothing when it is gone already: Kelda gave up on that terminal), enters
// `workingFolder` (when not empty; when it cannot, says so and waits for
// Enter) and becomes `program` with `arguments`.
QByteArray consoleLauncherText(const QString &launcher, const QString &workingFolder, const QString &program,
                               const QStringList &arguments);

// How long a terminal has to run the launcher.
inline constexpr int kConsoleStartMs = 5000;

// What was seen of a terminal since it was started.
struct ConsoleWatch {
    bool launcherGone = false;  // the launcher removed itself: the console runs
    bool terminalEnded = false; // the terminal's own process has ended
    bool terminalCrashed = false;
    int terminalExitCode = 0;
    int elapsedMs = 0;
};
enum class ConsoleStart {
    Started, // the console program runs
    Waiting, // not yet: look again
    TryNext, // this terminal will not run it: remove the launcher, try the next
};
// A terminal that ended with an error or a signal before the launcher ran
// failed at once (zutty without its font); one that ended well may have
// handed the window to a terminal already running (gnome-terminal,
// xfce4-terminal, konsole) and has its time like one that still runs (or runs
// an idle shell).
ConsoleStart consoleStartVerdict(const ConsoleWatch &watch);

// One terminal that was tried and did not run the console.
struct TerminalAttempt {
    QString terminal;
    bool ended = false; // ended by itself (with exitCode, or by a signal)
    bool crashed = false;
    int exitCode = 0;
};
// The report when no terminal ran the console: what each did, and what to
// install. `tried` empty: none of `searched` was found.
QString noWorkingTerminalText(const QList<TerminalAttempt> &tried, const QStringList &searched);

} // namespace kelda
