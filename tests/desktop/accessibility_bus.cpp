/*
 * Brings up a session bus and an accessibility bus for one test run, and questions them through
 * short-lived helper programs. start() hands each address on through the Desktop's variables, so
 * the session bus has to be up before the launcher, and both before the programs to be read. A
 * query runs the Python client once and takes its answer from the last line printed, as a JSON
 * object. watch() and watched() split one such run in two and share m_watch. A failed query leaves
 * its reason in m_error, and a good answer empties it.
 */
#include "accessibility_bus.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>

namespace kelda::desktop {

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString kScript = QStringLiteral(KELDA_DESKTOP_DIR "/atspi_read.py");
// How long the client listens for an event at most: the test's own
// deadline, which starts once its keys went out, is watched().
constexpr int kWatchSeconds = 600;
// How long an event may take to come once watched() waits for it.
constexpr int kWatchedMs = 30000;

// Whether the process has ended (gone, or a zombie nobody reaps).
bool ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The command name stands in parentheses and may itself hold spaces and parentheses, so the
    // last closing one counts: in "4711 (dbus-daemon) S 1" it is at 17 and the state letter at 19.
    // Without a match the sum is 1, which counts as ended.
    const qsizetype state = line.lastIndexOf(") ") + 2;
    return state < 2 || state >= line.size() || line.at(state) == 'Z' || line.at(state) == 'X';
}

// The process's command name, to make sure a PID still names the process
// it was found for before a signal goes to it.
QByteArray commandName(qint64 pid)
{
    // The kernel cuts this name to 15 characters, which is why stop() looks for "at-spi2-registr".
    // A process that has gone gives an empty name, and endProcess() then sends no signal.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

// Waits until a process that something else started ends, and makes it end
// when it does not.
void endProcess(qint64 pid, const QByteArray &name)
{
    // A PID of -1 means none was found; handed to kill() it would signal every process this user
    // may signal.
    if (pid <= 0 || waitFor([&] { return ended(pid); }, 5000))
        return;
    if (!commandName(pid).startsWith(name))
        return;
    ::kill(pid_t(pid), SIGKILL);
    waitFor([&] { return ended(pid); }, 5000);
}

} // namespace

bool AccessibilityBus::start()
{
    for (const char *tool : {"dbus-daemon", "dbus-send"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_error = QStringLiteral("%1 is not installed (see the README's test command)").arg(tool);
            return false;
        }
    }
    for (const QString &program : {kLauncher, kPython}) {
        if (!QFileInfo(program).isExecutable()) {
            m_error = program + QStringLiteral(" is not installed (see the README's test command)");
            return false;
        }
    }
    if (!QFileInfo::exists(kScript) || !m_runtimeDir.isValid()) {
        m_error = QStringLiteral("no ") + kScript + QStringLiteral(" or no temporary folder");
        return false;
    }
    // The buses' sockets and the programs' runtime files stay in a folder of
    // this run; a bus of the caller's is never reached.
    m_desktop.setVariable(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir.path());
    // An empty value makes Desktop::environment() remove the variable, so an address inherited
    // from the caller is not passed on.
    m_desktop.setVariable(QStringLiteral("AT_SPI_BUS_ADDRESS"), QString());
    m_desktop.setVariable(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString());
    // The launcher registers on the session bus, whose address startSessionBus() puts into the
    // environment first. After a failure, whatever did start runs on until stop().
    if (!startSessionBus() || !startLauncher())
        return false;
    // Makes Qt serve accessibility without waiting for a screen reader to be announced. Only
    // programs started after this line see it.
    m_desktop.setVariable(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    m_error.clear();
    return true;
}

bool AccessibilityBus::startSessionBus()
{
    QProcess &bus = m_sessionBus.process();
    bus.setProcessEnvironment(m_desktop.environment());
    // --nofork keeps the daemon the direct child, so stopping m_sessionBus ends the bus itself,
    // and --print-address=1 writes the address to the standard output that startAnnouncing()
    // reads.
    const QByteArray address =
        startAnnouncing(bus, QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                         QStringLiteral("--address=unix:dir=") + m_runtimeDir.path()});
    if (address.isEmpty()) {
        m_error = QStringLiteral("the D-Bus session bus (dbus-daemon --session) did not start");
        return false;
    }
    // From here on dbus-send --session, and so a dbusCall() with an empty bus, reaches this bus.
    m_desktop.setVariable(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
    return true;
}

bool AccessibilityBus::startLauncher()
{
    QProcess &launcher = m_launcher.process();
    launcher.setProgram(kLauncher);
    launcher.setArguments({QStringLiteral("--launch-immediately")});
    launcher.setProcessEnvironment(m_desktop.environment());
    launcher.setStandardOutputFile(QProcess::nullDevice());
    launcher.setStandardErrorFile(QProcess::nullDevice());
    launcher.start();
    // Asked whether the name is owned rather than called through it: a call
    // would have the session bus start a launcher of its own.
    const bool registered = waitFor([&] {
        // An early exit of the launcher ends the wait as well, so its state is tested again below
        // before the address is asked for.
        return launcher.state() == QProcess::NotRunning
               || dbusCall(QString(), QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                           QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("org.a11y.Bus"))
                      .contains(QLatin1String("boolean true"));
    });
    if (registered && launcher.state() != QProcess::NotRunning) {
        const QString reply = dbusCall(QString(), QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus.GetAddress"));
        // dbus-send prints the address in quotes; a reply without them, or no reply, leaves the
        // address empty and the start fails.
        const QRegularExpressionMatch quoted = QRegularExpression(QStringLiteral("\"(.+)\"")).match(reply);
        m_accessibilityAddress = quoted.captured(1);
    }
    if (m_accessibilityAddress.isEmpty()) {
        m_error = kLauncher + QStringLiteral(" did not register the accessibility bus");
        return false;
    }
    return true;
}

void AccessibilityBus::stop()
{
    m_watch.stop();
    // The bus starts the registry on its own and does not end it: its PID is
    // asked for while the bus still answers.
    qint64 registry = -1;
    qint64 accessibilityDaemon = -1;
    // After a failed start or an earlier stop() there is nothing to ask, and both PIDs stay -1,
    // which endProcess() passes over. The destructor's second call relies on this.
    if (m_launcher.running() && !m_accessibilityAddress.isEmpty()) {
        registry = pidOnAccessibilityBus(QStringLiteral("org.a11y.atspi.Registry"));
        accessibilityDaemon = pidOnAccessibilityBus(QStringLiteral("org.freedesktop.DBus"));
    }
    m_launcher.stop();
    m_sessionBus.stop();
    // Both end with the buses they serve.
    endProcess(registry, "at-spi2-registr");
    endProcess(accessibilityDaemon, "dbus-daemon");
    m_accessibilityAddress.clear();
}

QString AccessibilityBus::dbusCall(const QString &bus, const QString &destination, const QString &path,
                                   const QString &method, const QString &argument)
{
    // The reply limit of 5 s lies below the 10 s that Desktop::run() allows, so dbus-send itself
    // gives up on a silent service first.
    QStringList arguments{bus.isEmpty() ? QStringLiteral("--session") : QStringLiteral("--bus=") + bus,
                          QStringLiteral("--print-reply"), QStringLiteral("--reply-timeout=5000"),
                          QStringLiteral("--dest=") + destination, path, method};
    if (!argument.isEmpty())
        arguments << QStringLiteral("string:") + argument;
    // A failed call gives an empty string, which the callers' searches take as no answer.
    return QString::fromUtf8(m_desktop.output(QStringLiteral("dbus-send"), arguments));
}

qint64 AccessibilityBus::pidOnAccessibilityBus(const QString &name)
{
    const QString reply = dbusCall(m_accessibilityAddress, QStringLiteral("org.freedesktop.DBus"),
                                   QStringLiteral("/org/freedesktop/DBus"),
                                   QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"), name);
    const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("uint32 (\\d+)")).match(reply);
    return number.hasMatch() ? number.captured(1).toLongLong() : -1;
}

QJsonObject AccessibilityBus::ask(const QStringList &arguments)
{
    Child client;
    QProcess &p = client.process();
    p.setProcessEnvironment(m_desktop.environment());
    p.start(kPython, QStringList{kScript} + arguments);
    if (!p.waitForFinished(60000)) {
        m_error = QStringLiteral("atspi_read.py %1 gave no answer").arg(arguments.value(0));
        return {};
    }
    return answer(client);
}

QStringList AccessibilityBus::names(qint64 pid, const QString &prefix)
{
    QStringList found;
    const QJsonObject answer = ask({QStringLiteral("names"), QString::number(pid), prefix});
    for (const QJsonValue &name : answer.value(QStringLiteral("names")).toArray())
        found << name.toString();
    // A good answer has emptied m_error, so a reason still there is the client's own failure and
    // is kept.
    if (found.isEmpty() && m_error.isEmpty())
        m_error = QStringLiteral("no accessible name begins with ") + prefix;
    return found;
}

QJsonObject AccessibilityBus::read(qint64 pid, const QString &name)
{
    return ask({QStringLiteral("read"), QString::number(pid), name});
}

QRect AccessibilityBus::place(const QStringList &arguments)
{
    QRect shown;
    // A single try may take up to 60 s in ask(), so the whole wait can run past waitFor()'s limit.
    waitFor([&] {
        const QJsonObject answer = ask(arguments);
        // An empty answer has none of these keys and gives an empty rectangle; after a timeout
        // that is the result, with m_error from the last try.
        shown = QRect(answer.value("x").toInt(), answer.value("y").toInt(), answer.value("width").toInt(),
                      answer.value("height").toInt());
        return !answer.isEmpty();
    });
    return shown;
}

QRect AccessibilityBus::extents(qint64 pid, const QString &name, const QString &role)
{
    return place({QStringLiteral("extents"), QString::number(pid), name, role});
}

QRect AccessibilityBus::characterExtents(qint64 pid, const QString &name, const QString &role, int offset)
{
    return place({QStringLiteral("character"), QString::number(pid), name, role, QString::number(offset)});
}

bool AccessibilityBus::watch(qint64 pid, const QString &name, const QString &event)
{
    m_watch.stop();
    QProcess &p = m_watch.process();
    p.setProcessEnvironment(m_desktop.environment());
    p.start(kPython, {kScript, QStringLiteral("watch"), QString::number(pid), name, event,
                      QString::number(kWatchSeconds)});
    // The client prints "ready" once it listens. Returning earlier would let the test send its
    // keys too soon and miss the event.
    const bool listening = waitFor([&] {
        p.waitForReadyRead(50);
        return p.canReadLine() || p.state() == QProcess::NotRunning;
    });
    if (listening && p.readLine().trimmed() == "ready")
        return true;
    // Gives a failing client time to end, so that its error output is complete when it is read.
    p.waitForFinished(5000);
    m_error = QStringLiteral("atspi_read.py watch did not listen: ")
              + QString::fromUtf8(p.readAllStandardError().trimmed());
    m_watch.stop();
    return false;
}

QJsonObject AccessibilityBus::watched()
{
    QProcess &p = m_watch.process();
    if (!waitFor([&] { return !m_watch.running() || p.waitForFinished(50); }, kWatchedMs)) {
        m_error = QStringLiteral("atspi_read.py watch saw no such event within %1 s").arg(kWatchedMs / 1000);
        m_watch.stop();
        return {};
    }
    // watch() has already taken the "ready" line, so what is left to read is the event.
    return answer(m_watch);
}

QJsonObject AccessibilityBus::answer(Child &client)
{
    QProcess &p = client.process();
    // The client has to have ended before this is called, or its exit code says nothing.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("atspi_read.py: ") + QString::fromUtf8(p.readAllStandardError().trimmed());
        return {};
    }
    const QByteArray out = p.readAllStandardOutput().trimmed();
    // Other output may come before the answer: for "note\n{...}" the break is at 4 and the JSON is
    // read from 5. Without a break, -1 + 1 takes the whole output.
    const QJsonDocument json = QJsonDocument::fromJson(out.mid(out.lastIndexOf('\n') + 1));
    if (!json.isObject()) {
        m_error = QStringLiteral("atspi_read.py printed no answer: ") + QString::fromUtf8(out);
        return {};
    }
    m_error.clear();
    return json.object();
}

} // namespace kelda::desktop
