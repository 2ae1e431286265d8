#include "recovery/end_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kelda {

namespace {

// The handler only writes the signal's number into a pipe; the event loop
// reads it and does the rest.
int g_pipe[2] = {-1, -1};
const int kSignals[] = {SIGTERM, SIGHUP};

extern "C" void onEndSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

EndSignals::EndSignals(std::function<void()> atEnd, QObject *parent) : QObject(parent), m_atEnd(std::move(atEnd))
{
    if (g_pipe[0] >= 0 || ::pipe(g_pipe) != 0)
        return;
    for (const int fd : g_pipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &EndSignals::received);
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals()
{
    if (g_pipe[0] < 0)
        return;
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
}

void EndSignals::received()
{
    char byte = 0;
    if (::read(g_pipe[0], &byte, 1) != 1)
        return;
    if (m_atEnd)
        m_atEnd();
    // Ended as the signal ends a program, so the session sees what it sent.
    const int signal = byte;
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace kelda
