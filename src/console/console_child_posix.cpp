#include "console/console_child.h"

#include "console/rules/console_texts.h"

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace kelda::console {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a program told to end (its window closed) may take before it is
// made to, and how long and how much of what is left in the error pipe is
// read once java has ended.
constexpr milliseconds kGrace{1000};
constexpr milliseconds kDrainTime{1000};
constexpr milliseconds kDrainPause{100};
constexpr std::size_t kDrainBytes = 1024 * 1024;

// The signals the console handles; the child gets the system's defaults.
constexpr int kHandled[] = {SIGHUP, SIGTERM, SIGINT, SIGCHLD};
constexpr int kDefaultInChild[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGCHLD, SIGPIPE, SIGTTIN, SIGTTOU, SIGTSTP};

int g_wake[2] = {-1, -1};              // written by the signal handler
volatile sig_atomic_t g_endSignal = 0; // SIGHUP or SIGTERM once received
volatile sig_atomic_t g_interrupted = 0;

bool g_terminalInput = false; // stdin is a terminal, its state saved in g_terminal
termios g_terminal{};
pid_t g_group = 0; // the child's process group

void onSignal(int signal)
{
    const int saved = errno;
    if (signal == SIGHUP || signal == SIGTERM)
        g_endSignal = signal;
    else if (signal == SIGINT)
        g_interrupted = 1;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(g_wake[1], &byte, 1);
    errno = saved;
}

// A single write may take only part of the data, so the rest is sent in further turns; on an error
// other than EINTR the remainder is dropped.
void writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += written;
        size -= std::size_t(written);
    }
}

void drainWake()
{
    char bytes[64];
    while (::read(g_wake[0], bytes, sizeof bytes) > 0) {
    }
}

// Runs `change` on the terminal without being stopped for it: a process
// group in the background gets SIGTTOU when it changes the terminal.
template <class Change>
void withTerminal(Change change)
{
    sigset_t block;
    sigset_t before;
    sigemptyset(&block);
    sigaddset(&block, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &block, &before);
    change();
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

Failure failureOf(int error)
{
    switch (error) {
    case ENOENT:
    case ELOOP:
        return Failure::NotFound;
    case ENOTDIR:
        return Failure::NotAFolder;
    case EACCES:
    case EPERM:
        return Failure::AccessDenied;
    case ENOEXEC:
    case EISDIR:
        return Failure::NotAProgram;
    case E2BIG:
    case ENAMETOOLONG:
        return Failure::TooLong;
    case ENOMEM:
        return Failure::OutOfMemory;
    case ENOSPC:
    case EDQUOT:
        return Failure::NoSpace;
    case EROFS:
        return Failure::ReadOnly;
    default:
        return Failure::Other;
    }
}

// The system's own words are in the pupil's language where it has them.
std::string startFailure(int error)
{
    return startFailureText(failureOf(error), std::strerror(error));
}

int remainingMs(Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
    return left <= 0 ? 0 : int(left);
}

// Reaps every child that has ended: the program, and (where the console
// adopts them) what it started and left behind. The program's own end is
// kept in `status`.
bool reap(pid_t child, int &status)
{
    bool ended = false;
    int got = 0;
    pid_t pid = 0;
    while ((pid = ::waitpid(-1, &got, WNOHANG | WUNTRACED)) > 0) {
        if (pid != child)
            continue;
        if (WIFSTOPPED(got)) {
            // Ctrl+Z: nothing here would ever let it go on.
            if (WSTOPSIG(got) == SIGTSTP)
                ::kill(-child, SIGCONT);
            continue;
        }
        status = got;
        ended = true;
    }
    return ended;
}

bool groupAlive()
{
    return g_group > 0 && (::kill(-g_group, 0) == 0 || errno == EPERM);
}

// Asks the group to end with `signal`, and after the grace makes it.
// Returns once the group is gone or killed; the child's end is reaped into
// `status` when `child` is given.
void endGroup(int signal, pid_t child, int &status, bool &childEnded)
{
    ::kill(-g_group, signal);
    ::kill(-g_group, SIGCONT);
    const Clock::time_point deadline = Clock::now() + kGrace;
    while (groupAlive() && Clock::now() < deadline) {
        pollfd wake{g_wake[0], POLLIN, 0};
        ::poll(&wake, 1, std::min(remainingMs(deadline), 20));
        drainWake();
        if (reap(child, status))
            childEnded = true;
    }
    if (groupAlive())
        ::kill(-g_group, SIGKILL);
    else
        g_group = 0;
    while (child > 0 && !childEnded) {
        if (::waitpid(child, &status, 0) == child)
            childEnded = true;
        else if (errno != EINTR)
            break;
    }
    int ignored = 0;
    reap(-1, ignored);
}

} // namespace

ConsoleCommand readCommand(int argc, char **argv)
{
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const ConsoleCall call = readConsoleCall(arguments);
    ConsoleCommand command;
    command.options = call.options;
    command.program.assign(arguments.begin() + std::ptrdiff_t(call.program), arguments.end());
    return command;
}

void prepareConsole()
{
    // The system's messages in the pupil's language.
    std::setlocale(LC_ALL, "");
    if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        g_wake[0] = g_wake[1] = -1;
    struct sigaction handler {};
    handler.sa_handler = onSignal;
    handler.sa_flags = SA_RESTART;
    sigemptyset(&handler.sa_mask);
    for (const int signal : kHandled)
        ::sigaction(signal, &handler, nullptr);
    // A closed terminal is a write error, not the end of the console.
    ::signal(SIGPIPE, SIG_IGN);
    g_terminalInput = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &g_terminal) == 0;
#ifdef __linux__
    // What the program starts and leaves behind comes to the console, which
    // reaps it, not to init.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}

void setTitle(const std::string &title)
{
    if (::isatty(STDOUT_FILENO))
        say(titleSequence(title));
}

int terminalWidth()
{
    winsize size{};
    if (!::isatty(STDOUT_FILENO) || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

void restoreTerminal()
{
    if (g_terminalInput) {
        withTerminal([] {
            ::tcsetattr(STDIN_FILENO, TCSANOW, &g_terminal);
            ::tcflush(STDIN_FILENO, TCIFLUSH);
        });
    }
    if (::isatty(STDOUT_FILENO))
        say(terminalReset());
}

ChildOutcome runChild(const ConsoleCommand &command, const std::function<void(std::string_view)> &onError)
{
    ChildOutcome outcome;
    outcome.command = command.program[0];
    int errors[2];
    int execReport[2];
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        outcome.startError = startFailure(errno);
        return outcome;
    }
    if (::pipe2(execReport, O_CLOEXEC) != 0) {
        outcome.startError = startFailure(errno);
        ::close(errors[0]);
        ::close(errors[1]);
        return outcome;
    }
    std::vector<char *> argv;
    for (const std::string &argument : command.program)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    // The program runs in a process group of its own, so that it and all it
    // starts end together; it has the terminal's foreground, where Ctrl+C
    // and the window's closing reach it, when the console had it.
    const bool foreground = g_terminalInput && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);
        if (foreground)
            ::tcsetpgrp(STDIN_FILENO, ::getpid());
        for (const int signal : kDefaultInChild)
            ::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::dup2(errors[1], STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        const int error = errno;
        writeAll(execReport[1], reinterpret_cast<const char *>(&error), sizeof error);
        ::_exit(127);
    }
    const int forkError = errno;
    if (child > 0) {
        ::setpgid(child, child);
        g_group = child;
        if (foreground)
            withTerminal([child] { ::tcsetpgrp(STDIN_FILENO, child); });
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::close(errors[1]);
    ::close(execReport[1]);
    if (child < 0) {
        ::close(errors[0]);
        ::close(execReport[0]);
        outcome.startError = startFailure(forkError);
        return outcome;
    }
    int execError = 0;
    ssize_t got = 0;
    while ((got = ::read(execReport[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    ::close(execReport[0]);

    int status = 0;
    bool ended = false;
    if (got == ssize_t(sizeof execError)) {
        ::close(errors[0]);
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        g_group = 0;
        if (foreground)
            withTerminal([] { ::tcsetpgrp(STDIN_FILENO, ::getpgrp()); });
        outcome.startError = startFailure(execError);
        return outcome;
    }
    outcome.started = true;

    // Until java ends: its error output passed on, the window's closing
    // passed to it. After: what is left in the pipe, within bounds.
    int pipe = errors[0];
    Clock::time_point drainEnd{};
    std::size_t drained = 0;
    char buffer[16384];
    while (true) {
        if (!ended && g_endSignal != 0 && !outcome.hungUp) {
            outcome.hungUp = true;
            endGroup(g_endSignal, child, status, ended);
        }
        if (g_interrupted) {
            // Ctrl+C meant for the program, sent to the console's group.
            g_interrupted = 0;
            if (!ended)
                ::kill(-child, SIGINT);
        }
        if (!ended && reap(child, status)) {
            ended = true;
            drainEnd = Clock::now() + kDrainTime;
        }
        if (ended && (outcome.hungUp || pipe < 0 || drained >= kDrainBytes || Clock::now() >= drainEnd))
            break;
        // A terminal that hangs up while the console is in the background
        // (it is not always the one the system tells) shows on its input.
        pollfd fds[3] = {{g_wake[0], POLLIN, 0}, {pipe, POLLIN, 0}, {g_terminalInput ? STDIN_FILENO : -1, 0, 0}};
        const int timeout = ended ? std::min(remainingMs(drainEnd), int(kDrainPause.count())) : -1;
        const int ready = ::poll(fds, 3, timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready == 0 && ended)
            break; // nothing more came for a while: what java left is read
        if (fds[0].revents)
            drainWake();
        if (fds[2].revents & POLLHUP)
            g_endSignal = SIGHUP;
        if (pipe >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t read = ::read(pipe, buffer, sizeof buffer);
            if (read > 0) {
                writeAll(STDERR_FILENO, buffer, std::size_t(read));
                onError(std::string_view(buffer, std::size_t(read)));
                if (ended)
                    drained += std::size_t(read);
            } else if (read == 0 || errno != EINTR) {
                ::close(pipe);
                pipe = -1;
            }
        }
    }
    if (pipe >= 0)
        ::close(pipe);
    if (foreground && !outcome.hungUp)
        withTerminal([] { ::tcsetpgrp(STDIN_FILENO, ::getpgrp()); });
    if (WIFSIGNALED(status)) {
        outcome.signalled = true;
        outcome.code = WTERMSIG(status);
    } else {
        outcome.code = WEXITSTATUS(status);
    }
    return outcome;
}

std::string errorTextAsUtf8(const std::string &bytes)
{
    return bytes;
}

void say(const std::string &text)
{
    writeAll(STDOUT_FILENO, text.data(), text.size());
}

bool waitForEnter()
{
    char bytes[256];
    while (g_endSignal == 0) {
        pollfd fds[2] = {{g_wake[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return true;
        }
        if (fds[0].revents)
            drainWake();
        if (!fds[1].revents)
            continue;
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return true;
        const std::string_view typed(bytes, std::size_t(got));
        if (typed.find_first_of("\n\r") != std::string_view::npos)
            return true;
    }
    return false;
}

void endProgramGroup()
{
    if (!groupAlive())
        return;
    int status = 0;
    bool ended = false;
    endGroup(SIGHUP, 0, status, ended);
}

std::optional<std::string> readPupilFile(const std::string &relativePath, std::size_t limit)
{
    if (relativePath.empty() || relativePath[0] == '/')
        return std::nullopt;
    const int fd = ::open(relativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    while (text.size() < limit) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - text.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, std::size_t(got));
    }
    ::close(fd);
    return text;
}

char pathSeparator()
{
    return '/';
}

std::string writeWholeFile(const std::string &path, const std::string &text)
{
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    // Beside the file, so that the rename stays on one file system.
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return writeFailureText(failureOf(errno), std::strerror(errno));
    std::size_t done = 0;
    int error = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error = written < 0 ? errno : ENOSPC;
            break;
        }
        done += std::size_t(written);
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return writeFailureText(failureOf(error), std::strerror(error));
    }
    return {};
}

} // namespace kelda::console
