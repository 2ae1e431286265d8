/*
 * Gives a test its own X display with a window manager and works kelda there from outside.
 * Desktop::start() has to come first: it copies the program, starts Xvfb and then openbox, and
 * environment() passes the display on to what is started later. Keys, clicks, window properties
 * and screenshots each take one run of a command-line tool through Desktop::run(). Kelda starts
 * the copied program, follows it by the ids of its windows and, when it goes, searches its output
 * for sanitizer reports. waitFor() is the polling loop under the start-up and shutdown waits.
 */
#include "desktop_harness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

namespace kelda::desktop {

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Tested before the deadline, so a timeout of 0 still tests once and the last sleep is
        // followed by one more test. A condition that blocks can overrun the limit.
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        // Lets Qt notice what happened to child processes whose state the condition asks for.
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
}

QByteArray startAnnouncing(QProcess &daemon, const QString &program, const QStringList &arguments, int timeoutMs)
{
    daemon.setProgram(program);
    daemon.setArguments(arguments);
    daemon.setStandardErrorFile(QProcess::nullDevice());
    daemon.start();
    QByteArray line;
    const bool whole = waitFor(
        [&] {
            daemon.waitForReadyRead(50);
            // The line can come in pieces, "9" and then "9\n", so they are gathered until the
            // break is there. A daemon that exits ends the wait early.
            line += daemon.readAllStandardOutput();
            return line.contains('\n') || daemon.state() == QProcess::NotRunning;
        },
        timeoutMs);
    // Just the first line counts: "99\n" gives "99". A timeout, or an exit before the line is
    // whole, gives an empty result, which the callers take as not started.
    return whole && line.contains('\n') ? line.left(line.indexOf('\n')).trimmed() : QByteArray();
}

void Child::stop(int graceMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asked first, so Xvfb removes its lock file; then made to.
    m_process.terminate();
    if (!m_process.waitForFinished(graceMs)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

// --- Desktop ------------------------------------------------------------------

Desktop::~Desktop()
{
    // The window manager first, then its display.
    m_windowManager.stop();
    m_xvfb.stop();
}

bool Desktop::start()
{
    if (!copyProgram()) {
        m_error = QStringLiteral("the built kelda could not be copied from KELDA_TEST_PROGRAM_DIR");
        return false;
    }
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "xprop", "import"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_error = QStringLiteral("%1 is not installed (see the README's test command)").arg(tool);
            return false;
        }
    }

    // Xvfb picks a free display itself and writes its number to the pipe
    // once it accepts clients.
    QProcess &xvfb = m_xvfb.process();
    // Descriptor 1 is the pipe that startAnnouncing() reads. Without -noreset the server would
    // reset itself whenever its last client left, and a short xprop run can be that client.
    const QByteArray number =
        startAnnouncing(xvfb, QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                         QStringLiteral("-noreset")});
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb did not start");
        return false;
    }
    // A number of "99" makes the display ":99". It has to be set before environment() is called
    // for the window manager below.
    m_display = QStringLiteral(":") + QString::fromLatin1(number);

    QProcess &wm = m_windowManager.process();
    wm.setProgram(QStringLiteral("openbox"));
    wm.setArguments({QStringLiteral("--sm-disable")});
    wm.setProcessEnvironment(environment());
    wm.setStandardOutputFile(QProcess::nullDevice());
    wm.setStandardErrorFile(QProcess::nullDevice());
    wm.start();
    // A window manager announces itself on the root window.
    const bool managing = waitFor([&] {
        return output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .contains("window id");
    });
    if (!managing) {
        m_error = QStringLiteral("openbox did not start on ") + m_display;
        return false;
    }
    m_error.clear();
    return true;
}

bool Desktop::killDisplay()
{
    QProcess &xvfb = m_xvfb.process();
    // Xvfb gets no chance to tidy up, and its clients lose their connection. The result is false
    // also when the display had already ended.
    xvfb.kill();
    return xvfb.waitForFinished(10000);
}

QProcessEnvironment Desktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome.path());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_cacheHome.path());
    // Applied last, so setVariable() overrides the values above; an empty value removes the
    // variable, even one inherited from the caller. Programs already running keep the environment
    // they were started with.
    for (auto it = m_variables.cbegin(); it != m_variables.cend(); ++it) {
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    return env;
}

void Desktop::setVariable(const QString &name, const QString &value)
{
    m_variables.insert(name, value);
}

bool Desktop::run(const QString &program, const QStringList &arguments, QByteArray *output)
{
    Child child;
    QProcess &p = child.process();
    p.setProcessEnvironment(environment());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, arguments);
    // A tool that cannot start, takes over 10 s, crashes or exits with anything but 0 counts as
    // failed, and the caller's output is left as it was.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(" failed");
        return false;
    }
    if (output)
        *output = p.readAllStandardOutput();
    return true;
}

QByteArray Desktop::output(const QString &program, const QStringList &arguments)
{
    QByteArray out;
    return run(program, arguments, &out) ? out : QByteArray();
}

bool Desktop::keys(const QStringList &chords)
{
    // The chords, such as "alt+F4", go in order to whichever window has the focus, so the caller
    // sees to that first.
    return run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + chords);
}

bool Desktop::type(const QString &text)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

bool Desktop::click(const QString &window, int x, int y)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                           QString::number(x), QString::number(y), QStringLiteral("click"),
                                           QStringLiteral("1")});
}

bool Desktop::clickOnScreen(const QPoint &point, int clicks)
{
    // The point is in screen coordinates, not a window's as in click(); a count of 2 makes a
    // double click.
    return run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(point.x()),
                                           QString::number(point.y()), QStringLiteral("click"),
                                           QStringLiteral("--repeat"), QString::number(clicks), QStringLiteral("1")});
}

QString Desktop::activeWindow()
{
    // The id has the same decimal form as those from visibleWindows(), so they compare as text. It
    // is empty when no window is active.
    return QString::fromLatin1(output(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed());
}

QString Desktop::property(const QString &window, const QString &name)
{
    return QString::fromUtf8(output(QStringLiteral("xprop"), {QStringLiteral("-id"), window, name}));
}

QImage Desktop::grab(const QString &window)
{
    const QByteArray png = output(QStringLiteral("import"), {QStringLiteral("-window"), window, QStringLiteral("png:-")});
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

bool Desktop::copyProgram()
{
    const QString built = qEnvironmentVariable("KELDA_TEST_PROGRAM_DIR");
    // QFile::copy() does not overwrite, so a second start() of the same Desktop fails in this
    // method.
    if (built.isEmpty() || !m_programFolder.isValid())
        return false;
    // A copy, not a link: the program takes its folder from its own path.
    // Runs start their program in the console program beside it.
    return QFile::copy(built + QStringLiteral("/kelda"), program())
           && QFile::copy(built + QStringLiteral("/kelda-console"), programFolder() + QStringLiteral("kelda-console"))
           && QFile::copy(built + QStringLiteral("/key_java.ini"), programFolder() + QStringLiteral("key_java.ini"));
}

// --- Kelda ------------------------------------------------------------------------

namespace {

const QString kOutputName = QStringLiteral("kelda-output.txt");

} // namespace

Kelda::~Kelda()
{
    if (!QFileInfo::exists(m_outputFolder.filePath(kOutputName)))
        return; // never started
    // The program has to have ended before its output is read, since a leak report is written at
    // exit.
    stop();
    const QByteArray all = output();
    const QByteArray report = sanitizerReport(all);
    if (!report.isEmpty()) {
        // qFail() marks the running test as failed even if its own checks passed.
        QTest::qFail(qPrintable(QStringLiteral("kelda's error output holds a sanitizer's report:\n")
                                + QString::fromUtf8(report)),
                     __FILE__, __LINE__);
    } else if (QTest::currentTestFailed() && !all.trimmed().isEmpty()) {
        qInfo("kelda's output and error output:\n%s", all.constData());
    }
}

void Kelda::stop()
{
    if (!m_process.running())
        return;
    if (!m_mainWindow.isEmpty()) {
        waitFor(
            [&] {
                if (!m_process.running() || m_process.process().waitForFinished(0))
                    return true;
                // Only into a window of its own: a key for another program's
                // window would close that one.
                const QString active = m_desktop.activeWindow();
                // Each round closes one window, so an open dialog goes first and the main window
                // after it. When the active window is not kelda's, its main window is brought
                // forward for the next round.
                if (visibleWindows().contains(active))
                    m_desktop.keys({QStringLiteral("alt+F4")});
                else
                    m_desktop.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), m_mainWindow});
                return !m_process.running() || m_process.process().waitForFinished(1000);
            },
            30000);
    }
    // Does nothing when the program has gone; otherwise it gets 10 s to end when asked, and is
    // then killed.
    m_process.stop(10000);
}

QByteArray Kelda::output() const
{
    return readFile(m_outputFolder.filePath(kOutputName));
}

bool Kelda::start(const QStringList &arguments)
{
    QProcess &p = m_process.process();
    p.setProcessEnvironment(m_desktop.environment());
    p.setWorkingDirectory(m_desktop.programFolder());
    // Both into one file, in the order written.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The file is truncated when opened, so a second start() drops the output of the first.
    p.setStandardOutputFile(m_outputFolder.filePath(kOutputName));
    p.start(m_desktop.program(), arguments);
    if (!p.waitForStarted(10000)) {
        m_error = QStringLiteral("kelda did not start: ") + p.errorString();
        return false;
    }
    // The main window: mapped, maximised by the window manager, and active.
    const bool up = waitFor([&] {
        // An exit ends the wait with true, which is why the process state is looked at before the
        // result below.
        if (p.state() == QProcess::NotRunning || p.waitForFinished(0))
            return true;
        const QStringList ids = visibleWindows();
        // With several windows up, the main one cannot be told from the rest, so the wait goes on
        // until exactly one is visible.
        if (ids.size() != 1)
            return false;
        // Kept even if the checks below fail to the end, so that stop() can still close the window
        // by keys.
        m_mainWindow = ids.first();
        if (!m_desktop.property(m_mainWindow, QStringLiteral("_NET_WM_STATE")).contains("MAXIMIZED_HORZ"))
            return false;
        if (m_desktop.activeWindow() == m_mainWindow)
            return true;
        m_desktop.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), m_mainWindow});
        return false;
    }, 60000);
    if (p.state() == QProcess::NotRunning) {
        m_error = QStringLiteral("kelda ended before its main window came up: ") + QString::fromUtf8(output());
        return false;
    }
    if (!up) {
        m_error = QStringLiteral("kelda's main window did not come up");
        return false;
    }
    return true;
}

QStringList Kelda::visibleWindows()
{
    const QByteArray found = m_desktop.output(QStringLiteral("xdotool"), {QStringLiteral("search"),
                                                                         QStringLiteral("--onlyvisible"),
                                                                         QStringLiteral("--pid"),
                                                                         QString::number(m_process.pid())});
    // xdotool prints one id a line and fails when it finds none, so a failed run and no window
    // both give an empty list.
    return QString::fromLatin1(found).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString Kelda::waitForOtherWindow()
{
    QString other;
    waitFor([&] {
        const QString active = m_desktop.activeWindow();
        // The window's owner is not checked, so another program's window counts too. The main
        // window's id has to be known, so start() comes first.
        if (active.isEmpty() || active == m_mainWindow)
            return false;
        other = active;
        return true;
    });
    return other;
}

bool Kelda::waitForMainWindowActive()
{
    return waitFor([&] { return m_desktop.activeWindow() == m_mainWindow; });
}

QByteArray sanitizerReport(const QByteArray &errorOutput)
{
    // Where a report begins: "==4711==ERROR: AddressSanitizer: ...", "ERROR:
    // LeakSanitizer: ...", "file.cpp:12:5: runtime error: ...", and the
    // summary each ends with.
    static const QRegularExpression start(
        QStringLiteral("(ERROR|WARNING|SUMMARY): [A-Za-z]*Sanitizer|: runtime error: "));
    const QString text = QString::fromUtf8(errorOutput);
    const QRegularExpressionMatch first = start.match(text);
    if (!first.hasMatch())
        return QByteArray();
    // The match can begin inside a line: in "ok\nfile.cpp:12:5: runtime error: x" it starts at 16,
    // the break before it is at 2, and the report is taken from 3. On the first line, -1 + 1 gives
    // 0.
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), first.capturedStart()) + 1;
    return text.mid(lineStart).toUtf8();
}

// --- files ----------------------------------------------------------------------------

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing file and an empty one both give empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QStringList copiesIn(const QString &dataHome)
{
    QStringList found;
    // Goes through the subfolders and takes in hidden files; the paths come unsorted, so a caller
    // should not rely on their order.
    QDirIterator it(dataHome, {QStringLiteral("*.java")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

void makeExecutable(const QString &path, const QByteArray &script)
{
    // QVERIFY returns from this function alone: after a failure the test is marked as failed, but
    // the caller goes on.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeFile(path, "#!/bin/sh\n" + script));
    // Replaces the whole mode: the owner may read, write and run the script, nobody else.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace kelda::desktop
