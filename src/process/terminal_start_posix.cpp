#include "process/terminal_start.h"

#include "process/process_start.h"
#include "process/rules/terminal_launch.h"
#include "base/rules/errors.h"
#include "base/system_error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kelda {

namespace {

// What the terminal's launcher runs: the console program with the child's
// command after its name, or the child itself, in the child's folder.
struct Console {
    QString program;
    QStringList arguments;
    QString folder;
};

// A terminal of the search order that this machine has, with the options
// that make it run the word after them.
struct FoundTerminal {
    QString name;
    QString path;
    QStringList runOptions;
};

QStringList terminalNames()
{
    QStringList names;
    for (const TerminalEmulator &t : consoleTerminals())
        names << t.name;
    return names;
}

// The terminals found, in the search order, each file once (links
// followed): x-terminal-emulator is the terminal it leads to, with that
// one's options.
QList<FoundTerminal> foundTerminals(const ExecutableFinder &find)
{
    QList<FoundTerminal> found;
    QStringList files;
    for (const TerminalEmulator &t : consoleTerminals()) {
        const QString path = find(t.name);
        if (path.isEmpty())
            continue;
        QString file = QFileInfo(path).canonicalFilePath();
        if (file.isEmpty())
            file = path;
        if (files.contains(file))
            continue;
        files << file;
        if (t.name != QLatin1String("x-terminal-emulator")) {
            found << FoundTerminal{t.name, path, t.runOptions};
            continue;
        }
        // Named with the terminal it leads to, which the report says.
        const QString leadsTo = QFileInfo(file).fileName();
        const QString name = leadsTo == t.name ? t.name : t.name + QStringLiteral(" (") + leadsTo + QLatin1Char(')');
        found << FoundTerminal{name, path, terminalRunOptions(leadsTo)};
    }
    return found;
}

// The first of the folders that may hold launchers: made 0700 where it is
// missing, and taken only when it is a folder (no link) of the user's own,
// closed to everyone else, on a file system that runs programs. Empty: none.
QString firstLauncherFolder(const QStringList &folders)
{
    for (const QString &folder : folders) {
        QDir().mkpath(QFileInfo(folder).path());
        const QByteArray path = QFile::encodeName(folder);
        ::mkdir(path.constData(), 0700);
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()
            || (st.st_mode & 077) != 0)
            continue;
        struct statvfs fs;
        if (::statvfs(path.constData(), &fs) != 0 || (fs.f_flag & ST_NOEXEC) != 0)
            continue;
        return folder;
    }
    return {};
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Writes a fresh launcher for the console into the folder: a new file of a
// name of its own (never one that is there), the user's alone, that runs.
// Throws KeldaError when it cannot.
QString writeLauncher(const QString &folder, const Console &console)
{
    static quint64 serial = 0;
    QString path;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + QLatin1Char('/') + launcherFileName(qint64(::getpid()), ++serial);
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            break;
        // Raw bytes: the program, its arguments and folder exactly.
        const QByteArray text = consoleLauncherText(path, console.folder, console.program, console.arguments);
        bool written = ::fchmod(fd, 0700) == 0 && writeAll(fd, text);
        const int code = errno;
        written = ::close(fd) == 0 && written;
        if (written)
            return path;
        ::unlink(name.constData());
        errno = code;
        break;
    }
    const int code = errno;
    errors::cannotWrite(path, systemErrorText(code));
}

// One console's start: the terminals tried in turn, each given a fresh
// launcher, until one runs it. Polls what it can see: the launcher gone (the
// console runs), the terminal's end, the time since it started.
class TerminalStart : public QObject {
public:
    // `late` is the owner's, read when a failure shows: whoever tells the
    // user then.
    TerminalStart(QList<FoundTerminal> terminals, QString folder, Console console, QProcessEnvironment environment,
                  QString workingDirectory, const LateFailureReport &late, QObject *owner)
        : QObject(owner), m_terminals(std::move(terminals)), m_folder(std::move(folder)),
          m_console(std::move(console)), m_environment(std::move(environment)),
          m_workingDirectory(std::move(workingDirectory)), m_late(late)
    {
        m_timer.setInterval(kPollMs);
        connect(&m_timer, &QTimer::timeout, this, &TerminalStart::look);
    }

    // Writes the launcher and starts the first terminal that starts; throws
    // KeldaError when none does.
    void begin(const QString &shown)
    {
        m_launcher = writeLauncher(m_folder, m_console);
        if (!startNextTerminal()) {
            ::unlink(QFile::encodeName(m_launcher).constData());
            errors::noTerminal(shown, noWorkingTerminalText(m_attempts, terminalNames()));
        }
    }

private:
    static constexpr int kPollMs = 50;

    // Starts the terminals from the next on until one runs; false when none
    // is left.
    bool startNextTerminal()
    {
        while (m_next < m_terminals.size()) {
            const FoundTerminal &t = m_terminals[m_next++];
            auto *process = new QProcess; // no parent: destroying it would kill the terminal
            process->setProgram(t.path);
            process->setArguments(terminalArguments(t.runOptions, m_launcher));
            process->setProcessEnvironment(m_environment);
            if (!m_workingDirectory.isEmpty())
                process->setWorkingDirectory(m_workingDirectory);
            // The terminal's own messages are not ours to show.
            process->setStandardInputFile(QProcess::nullDevice());
            process->setStandardOutputFile(QProcess::nullDevice());
            process->setStandardErrorFile(QProcess::nullDevice());
            // Each terminal is reaped when it ends, whoever still watches.
            connect(process, &QProcess::finished, process, &QObject::deleteLater);
            connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
                if (process != m_terminal)
                    return;
                m_ended = true;
                m_crashed = status == QProcess::CrashExit;
                m_exitCode = code;
            });
            process->start();
            if (!process->waitForStarted(-1)) {
                // It could not run at all: as a shell says of a command it cannot run.
                m_attempts << TerminalAttempt{t.name, true, false, 127};
                delete process;
                continue;
            }
            m_terminal = process;
            m_terminalName = t.name;
            m_ended = m_crashed = false;
            m_exitCode = 0;
            m_clock.start();
            m_timer.start();
            return true;
        }
        return false;
    }

    bool launcherGone() const
    {
        struct stat st;
        return ::lstat(QFile::encodeName(m_launcher).constData(), &st) != 0 && errno == ENOENT;
    }

    void look()
    {
        const ConsoleWatch watch{launcherGone(), m_ended, m_crashed, m_exitCode, int(m_clock.elapsed())};
        switch (consoleStartVerdict(watch)) {
        case ConsoleStart::Started:
            finish();
            return;
        case ConsoleStart::Waiting:
            return;
        case ConsoleStart::TryNext:
            tryNext(watch);
            return;
        }
    }

    void tryNext(const ConsoleWatch &watch)
    {
        // Removing the launcher claims it: a terminal that runs it from now
        // on runs nothing. Already gone: the console started after all.
        if (::unlink(QFile::encodeName(m_launcher).constData()) != 0 && errno == ENOENT) {
            finish();
            return;
        }
        m_attempts << TerminalAttempt{m_terminalName, watch.terminalEnded, watch.terminalCrashed, watch.terminalExitCode};
        if (m_terminal && m_terminal->state() != QProcess::NotRunning)
            m_terminal->kill();
        m_terminal = nullptr;
        try {
            if (m_next < m_terminals.size()) {
                m_launcher = writeLauncher(m_folder, m_console);
                if (startNextTerminal())
                    return;
                ::unlink(QFile::encodeName(m_launcher).constData());
            }
            fail(noWorkingTerminalText(m_attempts, terminalNames()));
        } catch (const KeldaError &e) {
            fail(e.text());
        }
    }

    void fail(const QString &text)
    {
        if (m_late)
            m_late(text);
        finish();
    }

    void finish()
    {
        m_timer.stop();
        deleteLater();
    }

    QList<FoundTerminal> m_terminals;
    qsizetype m_next = 0;
    QString m_folder;
    Console m_console;
    QProcessEnvironment m_environment;
    QString m_workingDirectory;
    const LateFailureReport &m_late;
    QString m_launcher;
    QPointer<QProcess> m_terminal;
    QString m_terminalName;
    bool m_ended = false;
    bool m_crashed = false;
    int m_exitCode = 0;
    QElapsedTimer m_clock;
    QTimer m_timer;
    QList<TerminalAttempt> m_attempts;
};

} // namespace

bool startInTerminal(const ProcessStart &s, const QProcessEnvironment &environment, const ExecutableFinder &find,
                     const QString &shown, const LateFailureReport &late, QObject *owner)
{
    if (s.mode != ProcessMode::OwnConsole)
        return false;
    // The console program, when there is one, starts the child in the
    // terminal. What the console program itself is to get beyond the child's
    // command (an option, a setting of its own) goes into the console here.
    Console console{s.executable, s.arguments, s.workingDirectory};
    if (!s.consoleHost.isEmpty()) {
        const QFileInfo host(s.consoleHost);
        if (!host.isFile() || !host.isExecutable())
            errors::noConsoleHost(shown, s.consoleHost);
        console.program = s.consoleHost;
        console.arguments = consoleHostArguments(s);
    }
    requireStartable(s, shown);

    const QList<FoundTerminal> terminals = foundTerminals(find);
    if (terminals.isEmpty())
        errors::noTerminal(shown, noWorkingTerminalText({}, terminalNames()));
    const LauncherFolderSources sources{qEnvironmentVariable("XDG_RUNTIME_DIR"), qEnvironmentVariable("XDG_CACHE_HOME"),
                                        qEnvironmentVariable("HOME"), QDir::tempPath(), uint(::geteuid())};
    const QStringList folders = launcherFolders(sources);
    const QString folder = firstLauncherFolder(folders);
    if (folder.isEmpty())
        errors::cannotStart(shown, systemErrorCode(SystemFailure::AccessDenied), noLauncherFolderText(folders));

    auto *start = new TerminalStart(terminals, folder, console, environment, s.workingDirectory, late, owner);
    try {
        start->begin(shown);
    } catch (...) {
        delete start;
        throw;
    }
    return true;
}

} // namespace kelda
