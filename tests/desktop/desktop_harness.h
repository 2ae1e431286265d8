#pragma once

// The desktop tier: the built kelda on an X display of its own (Xvfb) with a
// window manager (openbox), driven through XTEST (xdotool) and judged by what
// a user sees: files written, windows, their frames, pixels.
//
// Every process started here is stopped by its PID when its owner goes.
// Waits poll a condition until a deadline; none of them is a fixed sleep.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace kelda::desktop {

// Polls the condition until it holds or the time is up; true when it held.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000);

// Starts a daemon (its error output dropped) and returns the first line it
// prints (its display, its address), trimmed; empty when it ends or the time
// is up before a whole line.
QByteArray startAnnouncing(QProcess &daemon, const QString &program, const QStringList &arguments,
                           int timeoutMs = 30000);

// A child process stopped (SIGKILL, then reaped) when this object goes.
class Child {
public:
    Child() = default;
    ~Child() { stop(); }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    QProcess &process() { return m_process; }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Asks it to end (SIGTERM), and makes it after the grace time.
    void stop(int graceMs = 3000);

private:
    QProcess m_process;
};

// Xvfb on a free display number with openbox on it, and a copy of the built
// kelda in a program folder of its own, so settings files and stand-ins never
// touch the build folder.
class Desktop {
public:
    Desktop() = default;
    ~Desktop();

    // Copies the program, starts both and waits until the window manager
    // runs; false with error() set when something is missing or does not
    // come up.
    bool start();
    const QString &error() const { return m_error; }

    // Ends in "/".
    QString programFolder() const { return m_programFolder.path() + QLatin1Char('/'); }
    QString program() const
    {
        return m_program.isEmpty() ? programFolder() + QStringLiteral("kelda") : m_program;
    }
    // Runs that program instead of the copy (a packaged one), in the same
    // working folder.
    void setProgram(const QString &path) { m_program = path; }

    QString display() const { return m_display; }
    // The user's data folder (XDG_DATA_HOME) of programs on this display, so
    // that nothing they keep there reaches the real home.
    QString dataHome() const { return m_dataHome.path(); }
    // Their cache folder (XDG_CACHE_HOME): javac's archives.
    QString cacheHome() const { return m_cacheHome.path(); }
    // The environment of programs on this display.
    QProcessEnvironment environment() const;
    // Sets or removes one variable of that environment (empty value: removed).
    void setVariable(const QString &name, const QString &value);

    // Runs a tool (xdotool, xprop, import) on this display; true when it
    // ended well, with what it printed in output.
    bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);
    // What the tool printed; empty when it failed.
    QByteArray output(const QString &program, const QStringList &arguments);

    // Kills the X server at once (SIGKILL), as a crash of it would: every
    // program on the display loses its connection. True once it has ended.
    bool killDisplay();

    // xdotool key, one keysym chord per argument ("ctrl+KP_Add").
    bool keys(const QStringList &chords);
    bool type(const QString &text);
    // A left click at a point of the window, in its own coordinates.
    bool click(const QString &window, int x, int y);
    // Left clicks at a point of the screen (a double-click with 2).
    bool clickOnScreen(const QPoint &point, int clicks = 1);

    QString activeWindow();
    // One X property of a window as xprop prints it.
    QString property(const QString &window, const QString &name);
    // What is drawn in the window now.
    QImage grab(const QString &window);

private:
    bool copyProgram();

    QTemporaryDir m_programFolder;
    QTemporaryDir m_dataHome;
    QTemporaryDir m_cacheHome;
    Child m_xvfb;
    Child m_windowManager;
    QString m_display;
    QString m_program;
    QString m_error;
    QHash<QString, QString> m_variables;
};

// One run of kelda on a desktop. What it writes to its output and error
// output is kept in a file: when it holds a sanitizer's report (the tests'
// sanitizer options reach kelda through their environment), the test fails
// with it once kelda has ended, and a failed test shows all of it.
class Kelda {
public:
    explicit Kelda(Desktop &desktop) : m_desktop(desktop) {}
    ~Kelda();
    Kelda(const Kelda &) = delete;
    Kelda &operator=(const Kelda &) = delete;

    // Starts it with the arguments and waits until its main window is mapped,
    // maximised and active; false with error() set otherwise.
    bool start(const QStringList &arguments = {});
    const QString &error() const { return m_error; }

    QString mainWindow() const { return m_mainWindow; }
    // Its mapped windows, pop-up menus included.
    QStringList visibleWindows();
    // Waits until a window other than the main window is active, and
    // returns it; empty when none came.
    QString waitForOtherWindow();
    bool waitForMainWindowActive();
    // Closes it as a user does, with Alt+F4 to its active window, so that it
    // ends through its own exit, where a leak check runs; asks it to end
    // (SIGTERM) when it does not, and makes it.
    void stop();
    qint64 pid() const { return m_process.pid(); }
    // The process itself: whether and how it ended.
    QProcess &process() { return m_process.process(); }
    // What it wrote to its output and error output so far.
    QByteArray output() const;

private:
    Desktop &m_desktop;
    Child m_process;
    QTemporaryDir m_outputFolder;
    QString m_mainWindow;
    QString m_error;
};

// The lines of a sanitizer's report (AddressSanitizer, LeakSanitizer,
// UndefinedBehaviorSanitizer) in a program's error output; empty when there
// are none.
QByteArray sanitizerReport(const QByteArray &errorOutput);

// The recovery copies in a user's data folder, wherever the store lies in it.
QStringList copiesIn(const QString &dataHome);

// Writes a shell script there (a stand-in for a tool) that its owner may run.
void makeExecutable(const QString &path, const QByteArray &script);

// Reads a whole file; empty when it cannot be read.
QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace kelda::desktop
