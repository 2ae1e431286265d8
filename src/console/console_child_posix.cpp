/*
 * Runs a program as a child on POSIX and holds the terminal open after it. runChild puts a pipe in
 * place of the child's error output, copies each piece to our own and to the callback until the
 * pipe closes, and only then collects the exit status. Interrupts during that time are caught by
 * an empty handler, so blocking calls may return EINTR and are repeated.
 */
#include "console/console_child.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char **environ;

namespace kelda::console {

namespace {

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

// Ctrl+C reaches the program and this one alike: the program ends, this one
// goes on to say so. A handler, unlike ignoring the signal, is not inherited.
void noteInterrupt(int)
{
}

} // namespace

void prepareConsole()
{
}

// Needs argv[1] to exist and argv to end in a null pointer, since argv + 1 is passed on as the
// child's own argument list.
ChildOutcome runChild(int, char **argv, const std::function<void(std::string_view)> &onError)
{
    ChildOutcome outcome;
    outcome.command = argv[1];
    int pipe[2];
    // Both ends close on exec; the copy made by dup2 as descriptor 2 does not, so the child keeps
    // just that one.
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        outcome.startError = std::strerror(errno);
        return outcome;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);

    struct sigaction interrupt {};
    interrupt.sa_handler = noteInterrupt;
    sigemptyset(&interrupt.sa_mask);
    struct sigaction before {};
    ::sigaction(SIGINT, &interrupt, &before);

    pid_t child = 0;
    const int failed = ::posix_spawnp(&child, argv[1], &actions, nullptr, argv + 1, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    // posix_spawnp returns the error number itself and our write end must already be closed, or
    // read would never see the end.
    if (failed != 0) {
        ::close(pipe[0]);
        ::sigaction(SIGINT, &before, nullptr);
        outcome.startError = std::strerror(failed);
        return outcome;
    }
    outcome.started = true;

    char buffer[4096];
    while (true) {
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // The view handed to onError points into this buffer, which the next read overwrites, so
        // the callback has to copy what it keeps.
        writeAll(STDERR_FILENO, buffer, std::size_t(got));
        onError(std::string_view(buffer, std::size_t(got)));
    }
    ::close(pipe[0]);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::sigaction(SIGINT, &before, nullptr);
    if (WIFSIGNALED(status)) {
        outcome.signalled = true;
        outcome.code = WTERMSIG(status);
    } else {
        // Just the low eight bits of the status arrive: a program that exits with -1 gives 255.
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

void waitForEnter()
{
    if (::isatty(STDIN_FILENO))
        ::tcflush(STDIN_FILENO, TCIFLUSH);
    char c = 0;
    while (true) {
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n')
            return;
    }
}

bool fileInCurrentFolder(const std::string &name)
{
    // A name with a slash could lead out of the current directory, so it is refused before stat.
    if (name.empty() || name.find('/') != std::string::npos)
        return false;
    struct stat info {};
    return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace kelda::console
