/*
 * Lets tests drive a whole Kelda without a user. A Harness builds the application on temporary
 * folders and hands it scripted dialogs and a process backend that either records starts or runs
 * real children. Tests queue answers beforehand, trigger actions, and then look at the lists the
 * doubles have filled. With real processes, a small shell script plays the terminal and leaves a
 * line for each console that ended, which waitForLast counts. Free functions add file access, a
 * file size limit and a watch for modal windows.
 */
#include "doubles.h"

#include "compile_run/javac_archive.h"
#include "editor/editor.h"
#include "base/rules/errors.h"
#include "base/system_error.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace kelda::test {

int RecordingProcessBackend::start(const ProcessStart &start)
{
    if (failStarts)
        errors::cannotStart(windowsCommandLine(start.executable, start.arguments),
                            systemErrorCode(SystemFailure::NotFound), systemErrorText(SystemFailure::NotFound));
    starts.append(start);
    // Children are numbered from 1 by the length of the list, so child 2 is starts[1]. The number
    // 0 stays free, which WatchedProcessBackend uses for no child.
    return int(starts.size());
}

ChildEnd RecordingProcessBackend::waitForEnd(int child, const StopQuestion &askStop)
{
    waited.append(child);
    if (duringWait)
        duringWait();
    // Asked once, after duringWait, so whatever that callback changes can already affect the
    // answer. A stopped child leaves the queue in ends untouched.
    if (leaveDuringWait && askStop && askStop()) {
        ChildEnd stopped;
        stopped.kind = ChildEnd::Kind::Stopped;
        stopped.exitCode = 9;
        return stopped;
    }
    return ends.isEmpty() ? ChildEnd{} : ends.takeFirst();
}

int WatchedProcessBackend::start(const ProcessStart &start)
{
    // Cleared before the start, so that if the start throws, waitForLast does not wait for an
    // earlier child.
    last = 0;
    last = SystemProcessBackend::start(start);
    starts.append(start);
    return last;
}

void WatchedProcessBackend::waitForLast()
{
    if (!last)
        return;
    // Taking the number out makes a second call return at once instead of waiting for the same
    // child again.
    const int child = std::exchange(last, 0);
    if (starts.last().mode != ProcessMode::OwnConsole || consoleEnds.isEmpty() || Profile::builtIn().isWin()) {
        waitForEnd(child, {});
        return;
    }
    // Counts the consoles of the backend's whole life, because the terminal script appends to one
    // file: after a second console has started, two lines are needed. The wait gives up after
    // 60000 ms without failing the test itself.
    const qsizetype consoles =
        std::count_if(starts.cbegin(), starts.cend(), [](const ProcessStart &p) { return p.mode == ProcessMode::OwnConsole; });
    QElapsedTimer clock;
    clock.start();
    while (readBytes(consoleEnds).count('\n') < consoles && clock.elapsed() < 60000)
        QTest::qWait(20);
}

bool ScriptedDialogs::execute(QWidget *, FileDialog &d)
{
    // Recorded before the answer runs, since an answer may change the dialog, as confirmWith does
    // with fileName.
    shownFileDialogs.append(d);
    if (fileAnswers.isEmpty())
        return false;
    return fileAnswers.takeFirst()(d);
}

bool ScriptedDialogs::executePrint(QWidget *, QPrinter &printer)
{
    if (printAnswers.isEmpty())
        return false;
    return printAnswers.takeFirst()(printer);
}

void ScriptedDialogs::showError(QWidget *, const QString &text, const QString &detail)
{
    errors.append(text);
    errorDetails.append(detail);
}

int ScriptedDialogs::showReport(QWidget *, const QString &text, const ReportDetail &detail)
{
    errors.append(text);
    errorDetails.append(detail.text);
    reports.append(detail);
    return reportAnswers.isEmpty() ? -1 : reportAnswers.takeFirst();
}

bool ScriptedDialogs::askYesNo(QWidget *, const QString &text)
{
    questions.append(text);
    return !answers.isEmpty() && answers.takeFirst();
}

void ScriptedDialogs::confirmWith(const QString &path)
{
    fileAnswers.append([path](FileDialog &d) {
        d.fileName = path;
        return true;
    });
}

void ScriptedDialogs::cancelNext()
{
    fileAnswers.append([](FileDialog &) { return false; });
}

CurrentDirKept::CurrentDirKept() : path(QDir::currentPath()) {}

CurrentDirKept::~CurrentDirKept()
{
    QDir::setCurrent(path);
}

Harness::Harness(const QString &osName, const QStringList &extraArgs,
                 const std::function<void(const QString &)> &prepare, Processes processKind)
{
    // Runs before the application is built, so files a test puts into the program folder are there
    // from its start.
    if (prepare)
        prepare(programDir());
    Environment env;
    env.osName = osName;
    env.arguments = QStringList{programPath()};
    // The argument is a copy because replace changes the string in place. With the program in
    // /tmp/x/, "{dir}first.java" becomes "/tmp/x/first.java".
    for (QString argument : extraArgs)
        env.arguments << argument.replace(QStringLiteral("{dir}"), programDir());
    env.processes = processKind == Processes::Real ? static_cast<ProcessBackend *>(&realProcesses)
                                                   : static_cast<ProcessBackend *>(&processes);
    if (processKind == Processes::Real) {
        // A run starts its program in the console program beside kelda, in a
        // terminal: here one that runs it with no input and shows nothing.
#ifdef Q_OS_WIN
        const QString console = QStringLiteral("kelda-console.exe");
#else
        const QString console = QStringLiteral("kelda-console");
#endif
        QFile::copy(qEnvironmentVariable("KELDA_TEST_PROGRAM_DIR") + QLatin1Char('/') + console, programDir() + console);
        const QString terminal = dataDir.filePath(QStringLiteral("terminal"));
        realProcesses.consoleEnds = dataDir.filePath(QStringLiteral("console-ends"));
        // The script drops its first argument and runs the rest as a command, with "$@" keeping
        // arguments that hold blanks whole. The closing echo runs whatever the command's exit code
        // was, so a failed console is counted too.
        writeBytes(terminal, "#!/bin/sh\nshift\n\"$@\" </dev/null >/dev/null 2>&1\necho ended >> '"
                                 + QFile::encodeName(realProcesses.consoleEnds) + "'\n");
        // writeBytes creates a plain file; without the execute permission the script could not be
        // started as a program.
        QFile::setPermissions(terminal, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Only xterm is found, and it is the script, so the terminals installed on the machine
        // play no part.
        realProcesses.setExecutableFinder([terminal](const QString &name) {
            return name == QLatin1String("xterm") ? terminal : QString();
        });
    }
    env.dialogs = &dialogs;
    env.recoveryFolder = recoveryFolder();
    env.recoveryFallbackFolder = recoveryFallbackFolder();
    env.javacCacheFolder = javacCacheFolder();
    app = std::make_unique<KeldaApp>(env);
    // Recorded starts hold on any machine: javac's archive sees no JDK on
    // the search path, only a JDK folder a test chooses.
    if (processKind == Processes::Recorded)
        window().javacArchive().setExecutableFinder([](const QString &) { return QString(); });
}

// Members go in reverse order of declaration: app first, while the dialogs and backends it was
// given pointers to still exist, and startDir before the two temporary folders. Keep that order
// when adding members.
Harness::~Harness() = default;

QString Harness::programDir() const
{
    return dir.path() + QLatin1Char('/');
}

QString Harness::programPath() const
{
    return programDir() + QStringLiteral("kelda");
}

QString Harness::recoveryFallbackFolder() const
{
    return dataDir.filePath(QStringLiteral("fallback"));
}

QString Harness::javacCacheFolder() const
{
    return dataDir.filePath(QStringLiteral("javac-cache"));
}

QString Harness::recoveryFolder() const
{
    return dataDir.filePath(QStringLiteral("recovery"));
}

Editor &Harness::editor()
{
    return *ws().editor;
}

bool Harness::showWithLines(const QList<QByteArray> &lines)
{
    app->show();
    if (!QTest::qWaitForWindowActive(&window()))
        return false;
    editor().setLines(lines);
    // Comes after setLines, so that undo steps left by filling the editor are dropped too.
    editor().SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor().setCursorPosition(0, 0);
    editor().setFocus();
    return true;
}

void Harness::trigger(const QString &actionName)
{
    auto *action = window().findChild<QAction *>(actionName);
    // On failure this returns from trigger only, before the null action is used; the calling test
    // goes on unless it checks for the failure itself.
    QVERIFY2(action, qPrintable(QStringLiteral("no action ") + actionName));
    action->trigger();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool withFileSizeLimit(qint64 bytes, const std::function<void()> &act)
{
#ifdef Q_OS_UNIX
    // A write past the limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without special rights.
    small.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &small);
    act();
    setrlimit(RLIMIT_FSIZE, &saved);
    return true;
#else
    Q_UNUSED(bytes);
    Q_UNUSED(act);
    return false;
#endif
}

namespace {

// Which test function (and data row) is running: a watch belongs to it.
QByteArray currentTest()
{
    // Both calls can return null, the tag for instance in a test without data rows, which then
    // gives "name/".
    const char *function = QTest::currentTestFunction();
    const char *tag = QTest::currentDataTag();
    return QByteArray(function ? function : "") + '/' + QByteArray(tag ? tag : "");
}

} // namespace

void whenModalShown(const std::function<void(QWidget *)> &act)
{
    // The application owns the watch, so none lives past it; the watch ends
    // itself once it has acted, at its deadline, or as soon as it finds that
    // the test that set it is over, so it never drives another test's window.
    constexpr int deadlineMs = 60000;
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    // Taken now, while the test that sets the watch is running; each tick compares it with the
    // test running then.
    const QByteArray owner = currentTest();
    const QDeadlineTimer deadline(deadlineMs);
    // Everything is captured by value, because this function has returned by the time the timer
    // first fires.
    QObject::connect(timer, &QTimer::timeout, [timer, act, owner, deadline]() {
        if (currentTest() != owner) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            // The deadline counts only while no modal window is up, so one found on a late tick is
            // still handed to act.
            if (deadline.hasExpired()) {
                qWarning("%s: no modal window was shown within %d ms", owner.constData(), deadlineMs);
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        // Stopped before act runs: act may spin an event loop of its own, in which a live timer
        // would fire again and call act twice. deleteLater is used because this code runs from the
        // timer's own signal.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

} // namespace kelda::test
