#include "recovery/end_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace kelda {

namespace {

// The handler only writes the signal's number into a pipe; the event loop
// reads it and does the rest.
int g_pipe[2] = {-1, -1};
const int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

extern "C" void onEndSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

// When the connection to the X server breaks, Qt's xcb platform says so
// ("The X11 connection broke ...", from its event dispatcher, or from Xlib's
// I/O error handler) and ends the program with exit(1) right after: no event
// comes, no window closes. The message is the one moment left, so the
// program's message handler keeps the text then, on the window's thread,
// before the message goes on to the handler that was there before.
QtMessageHandler g_earlierHandler = nullptr;
EndSignals *g_endSignals = nullptr;

bool saysDisplayBroke(QtMsgType type, const QString &message)
{
    return type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"));
}

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_earlierHandler)
        g_earlierHandler(type, context, message);
    const QCoreApplication *app = QCoreApplication::instance();
    if (g_endSignals && app && QThread::currentThread() == app->thread() && saysDisplayBroke(type, message))
        g_endSignals->displayLost();
}

} // namespace

EndSignals::EndSignals(std::function<void()> atEnd, QObject *parent) : QObject(parent), m_atEnd(std::move(atEnd))
{
    if (!g_endSignals)
        g_endSignals = this;
    static const bool handlerInstalled = [] {
        g_earlierHandler = qInstallMessageHandler(onMessage);
        return true;
    }();
    Q_UNUSED(handlerInstalled);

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
    if (g_endSignals == this)
        g_endSignals = nullptr;
    if (g_pipe[0] < 0)
        return;
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
}

void EndSignals::displayLost()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_atEnd)
        m_atEnd();
    // Qt would end the program with exit(1) now, which runs the destructors
    // of everything static while Qt's own threads still run and nothing can
    // be shown any more. It ends the same way, with the same code, without
    // them.
    std::fflush(nullptr);
    std::_Exit(1);
}

void EndSignals::received()
{
    char byte = 0;
    if (::read(g_pipe[0], &byte, 1) != 1)
        return;
    if (!m_ended && m_atEnd)
        m_atEnd();
    m_ended = true;
    // Ended as the signal ends a program, so the session sees what it sent.
    const int signal = byte;
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace kelda
