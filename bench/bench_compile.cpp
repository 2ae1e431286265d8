// The compile against bare javac, in interleaved rounds:
//
//   bench_compile [--rounds N] [--jdk FOLDER] [--no-window]
//
// 1. javac's own time, for Hello.java and a 300-line pupil's program
//    (programs/ beside this file), started with the arguments Kelda gives
//    it: bare (no JAVA_TOOL_OPTIONS at all), as Kelda started it before
//    (the language only), and with the environment JavacArchive gives it
//    (the JVM options and the archive made for the JDK).
// 2. The compile as the pupil waits for it: F7 (the compile action) in a
//    main window made fresh each round, with a cache folder of its own
//    (XDG_CACHE_HOME), so that every round is a first start. The first
//    compile comes as soon as the window has painted and its archive's
//    making has begun; the next once the window has made its archive. Each
//    is timed from F7 to the outcome line in the pane, and javac's own run
//    as the window's process backend starts and reaps it; bare javac on the
//    same file before and after, with the same arguments and no JVM options.
//
// Each row gives the median wall-clock time and the median CPU time of
// javac (its own and its threads'), and the wall-clock ratio to bare javac
// of the same round set. The JDK is the one on the search path unless
// --jdk names a folder.

#include "app/kelda_app.h"
#include "compile_run/javac_archive.h"
#include "compile_run/rules/java_commands.h"
#include "editor/editor.h"
#include "process/rules/child_start.h"
#include "process/process_runner.h"
#include "workspace/dialogs.h"
#include "workspace/workspace.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelda;

namespace {

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
};

struct Row {
    std::string name;
    std::vector<Sample> samples;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double medianWall(const Row &row)
{
    std::vector<double> v;
    for (const Sample &s : row.samples)
        v.push_back(s.wallMs);
    return median(v);
}

double medianCpu(const Row &row)
{
    std::vector<double> v;
    for (const Sample &s : row.samples)
        v.push_back(s.cpuMs);
    return median(v);
}

void printRows(const char *title, const std::vector<Row> &rows)
{
    std::printf("\n%s\n", title);
    std::printf("  %-52s %9s %9s %7s\n", "", "wall", "CPU", "ratio");
    const double base = rows.empty() ? 0 : medianWall(rows.front());
    for (const Row &row : rows)
        std::printf("  %-52s %6.0f ms %6.0f ms %7.2f\n", row.name.c_str(), medianWall(row), medianCpu(row),
                    base > 0 ? medianWall(row) / base : 0.0);
    std::fflush(stdout);
}

double cpuMs(const struct rusage &u)
{
    return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1000.0
           + (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1000.0;
}

// javac as a child of its own, its output to the null device, with no JVM
// options but those of `environment`; the wall clock
// from the spawn to the reaped end, the CPU time from the kernel's account.
Sample runJavac(const QString &javac, const QStringList &arguments, const QString &folder, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("JAVA_TOOL_OPTIONS"));
    env.remove(QStringLiteral("_JAVA_OPTIONS"));
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    std::vector<QByteArray> envBytes;
    for (const QString &entry : env.toStringList())
        envBytes.push_back(entry.toLocal8Bit());
    std::vector<QByteArray> argBytes{javac.toLocal8Bit()};
    for (const QString &a : arguments)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const QByteArray dir = folder.toLocal8Bit();
    posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    Sample s;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    s.wallMs = double(clock.nsecsElapsed()) / 1e6;
    s.cpuMs = cpuMs(usage);
    posix_spawn_file_actions_destroy(&actions);
    return s;
}

QString copyProgram(const QString &name, const QString &folder)
{
    QDir().mkpath(folder);
    const QString target = folder + QLatin1Char('/') + name;
    QFile::remove(target);
    QFile::copy(QStringLiteral(KELDA_BENCH_PROGRAMS) + QLatin1Char('/') + name, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

int lineCount(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

// Dialogs that answer at once: a failed compile's report closes unseen.
class QuietDialogs : public Dialogs {
public:
    bool execute(QWidget *, FileDialog &) override { return false; }
    bool executePrint(QWidget *, QPrinter &) override { return false; }
    void showError(QWidget *, const QString &, const QString &) override {}
    int showReport(QWidget *, const QString &, const ReportDetail &) override { return -1; }
    bool askYesNo(QWidget *, const QString &) override { return false; }
};

// The offscreen platform's notices about window sizes are no result.
QtMessageHandler previousHandler = nullptr;

void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Starts javac as the window does and times its run: from the start to the
// end the wait sees, and the CPU time of what was reaped meanwhile (the
// archive's making is held while javac runs, so that is javac).
class TimedProcesses : public SystemProcessBackend {
public:
    int start(const ProcessStart &start) override
    {
        getrusage(RUSAGE_CHILDREN, &m_before);
        m_clock.start();
        lastEnvironment = start.environment;
        return SystemProcessBackend::start(start);
    }
    ChildEnd waitForEnd(int child, const StopQuestion &askStop) override
    {
        const ChildEnd end = SystemProcessBackend::waitForEnd(child, askStop);
        last.wallMs = double(m_clock.nsecsElapsed()) / 1e6;
        struct rusage after {};
        getrusage(RUSAGE_CHILDREN, &after);
        last.cpuMs = cpuMs(after) - cpuMs(m_before);
        lastEnd = end;
        return end;
    }

    Sample last;
    ChildEnd lastEnd;
    QStringList lastEnvironment;

private:
    QElapsedTimer m_clock;
    struct rusage m_before {};
};

// Whether javac's start named an archive for its JVM.
bool usesArchive(const QStringList &environment)
{
    const QString all = environment.join(QLatin1Char(' '));
    return all.contains(QLatin1String("SharedArchiveFile")) || all.contains(QLatin1String("AOTCache"));
}

// Notes the first paint of a widget.
class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
    bool painted = false;
};

bool spinUntil(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    int rounds = 15;
    QString jdkDir;
    bool window = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(3, args[++i].toInt());
        else if (args[i] == QLatin1String("--jdk") && i + 1 < args.size())
            jdkDir = args[++i];
        else if (args[i] == QLatin1String("--no-window"))
            window = false;
    }
    const Profile profile = Profile::builtIn();
    const auto jdk = findJavacJdk(profile, jdkDir, [](const QString &n) { return QStandardPaths::findExecutable(n); });
    if (!jdk) {
        std::fprintf(stderr, "no JDK found (javac on the search path, or --jdk FOLDER)\n");
        return 2;
    }
    std::printf("JDK %s in %s, %d rounds, %d cores\n", qPrintable(jdk->release.version), qPrintable(jdk->folder),
                rounds, QThread::idealThreadCount());

    QTemporaryDir tmp;
    // javac started by its folder, with the arguments the compile gives it.
    const auto javacArguments = [&](const QString &source, const QString &folder) {
        return javacStart(profile, JdkTools{.jdkDir = jdk->folder}, JavaSource{.file = source}, WorkFolder{folder},
                          QString())
            .start;
    };

    const QStringList before = javacEnvironment(qEnvironmentVariable("JAVA_TOOL_OPTIONS"));
    JavacArchive archive(profile, tmp.filePath(QStringLiteral("cache")));
    archive.prepare(jdkDir, before);
    if (!spinUntil([&] { return !archive.isBusy(); }, 300000) || archive.readyArchive(jdkDir).isEmpty()) {
        std::fprintf(stderr, "the archive was not made\n");
        return 2;
    }
    const QStringList after = archive.startEnvironment(jdkDir, before);
    std::printf("%s\n", qPrintable(after.join(QLatin1Char(' '))));

    for (const QString &program : {QStringLiteral("Hello.java"), QStringLiteral("Journal.java")}) {
        const QString folder = tmp.filePath(QStringLiteral("work"));
        const QString source = copyProgram(program, folder);
        const ProcessStart javac = javacArguments(source, folder);
        std::vector<Row> rows{{"bare javac", {}}, {"Kelda before: the language only", {}},
                              {"Kelda now: JVM options and the archive", {}}};
        Sample coldBare;
        Sample coldKelda;
        for (int r = 0; r < rounds; ++r) {
            const Sample b = runJavac(javac.executable, javac.arguments, folder, {});
            const Sample k0 = runJavac(javac.executable, javac.arguments, folder, before);
            const Sample k1 = runJavac(javac.executable, javac.arguments, folder, after);
            if (r == 0) {
                // The process's first starts: counted apart.
                coldBare = b;
                coldKelda = k1;
                continue;
            }
            rows[0].samples.push_back(b);
            rows[1].samples.push_back(k0);
            rows[2].samples.push_back(k1);
        }
        printRows(qPrintable(QStringLiteral("javac's own time on %1 (%2 lines)").arg(program).arg(lineCount(source))),
                  rows);
        std::printf("  the process's first javac: bare %.0f ms, Kelda now %.0f ms\n", coldBare.wallMs, coldKelda.wallMs);
    }
    if (!window)
        return 0;

    // The compile as the pupil waits for it, in the main window.
    bool windowMakesArchive = true; // until a window made none in time
    for (const QString &program : {QStringLiteral("Hello.java"), QStringLiteral("Journal.java")}) {
        std::vector<Row> rows{{"bare javac", {}},
                              {"first F7 after start: javac's own run", {}},
                              {"first F7 after start: F7 to the outcome line", {}},
                              {"F7, the archive made: javac's own run", {}},
                              {"F7, the archive made: F7 to the outcome line", {}}};
        int archiveUsed = 0;
        for (int r = 0; r < rounds; ++r) {
            // A folder of its own for every window, its cache among it.
            const QString folder = tmp.filePath(QStringLiteral("window-%1-%2").arg(QFileInfo(program).baseName()).arg(r));
            const QString source = copyProgram(program, folder);
            const ProcessStart javac = javacArguments(source, folder);
            const Sample bareBefore = runJavac(javac.executable, javac.arguments, folder, {});
            // A program folder and a cache of its own: the start is a first start.
            QDir().mkpath(folder + QStringLiteral("/program"));
            if (!jdkDir.isEmpty()) {
                QFile ini(folder + QStringLiteral("/program/jdk.ini"));
                if (ini.open(QIODevice::WriteOnly))
                    ini.write(jdkDir.toUtf8() + '\n');
            }
            qputenv("XDG_CACHE_HOME", (folder + QStringLiteral("/cache")).toLocal8Bit());
            TimedProcesses processes;
            QuietDialogs dialogs;
            Environment env;
            env.arguments = QStringList{folder + QStringLiteral("/program/kelda"), source};
            env.processes = &processes;
            env.dialogs = &dialogs;
            env.recoveryFolder = folder + QStringLiteral("/recovery");
            env.recoveryFallbackFolder = folder + QStringLiteral("/recovery-fallback");
            auto kelda = std::make_unique<KeldaApp>(env);
            MainWindow &main = kelda->mainWindow();
            auto *paint = new FirstPaint(main.editor()->viewport());
            main.editor()->viewport()->installEventFilter(paint);
            kelda->show();
            spinUntil([&] { return paint->painted; }, 30000);
            // The window's own archive, where it keeps one: the first compile
            // comes once its making has begun.
            auto *windowArchive = main.findChild<JavacArchive *>();
            bool settled = false;
            if (windowArchive) {
                QObject::connect(windowArchive, &JavacArchive::settled, [&settled]() { settled = true; });
                spinUntil([&] { return windowArchive->isBusy() || settled; }, 10000);
            }
            auto *compile = main.findChild<QAction *>(QStringLiteral("MenuItemCompileOnly"));
            QPlainTextEdit *pane = main.outputPane();
            const auto f7 = [&](Sample &wait, Sample &own) {
                struct rusage start {};
                getrusage(RUSAGE_CHILDREN, &start);
                QElapsedTimer clock;
                clock.start();
                compile->trigger();
                wait.wallMs = double(clock.nsecsElapsed()) / 1e6;
                struct rusage end {};
                getrusage(RUSAGE_CHILDREN, &end);
                wait.cpuMs = cpuMs(end) - cpuMs(start);
                own = processes.last;
                if (pane->document()->blockCount() < 2 || !processes.lastEnd.succeeded()) {
                    std::fprintf(stderr, "the compile failed: %s\n%s\n", qPrintable(pane->toPlainText()),
                                 processes.lastEnd.output.constData());
                    std::exit(2);
                }
            };
            Sample firstWait, firstOwn, readyWait, readyOwn;
            f7(firstWait, firstOwn);
            const Sample bareAfter = runJavac(javac.executable, javac.arguments, folder, {});
            if (windowArchive && windowMakesArchive) {
                const bool made = spinUntil([&] { return !windowArchive->isBusy(); }, 120000)
                                  && !windowArchive->readyArchive(jdkDir).isEmpty();
                if (!made) {
                    std::printf("  (the window made no archive in two minutes; no more waits for it)\n");
                    windowMakesArchive = false;
                }
            }
            f7(readyWait, readyOwn);
            archiveUsed += usesArchive(processes.lastEnvironment) ? 1 : 0;
            kelda.reset();
            if (r == 0)
                continue; // the process's first window: its libraries and fonts load
            rows[0].samples.push_back(bareBefore);
            rows[0].samples.push_back(bareAfter);
            rows[1].samples.push_back(firstOwn);
            rows[2].samples.push_back(firstWait);
            rows[3].samples.push_back(readyOwn);
            rows[4].samples.push_back(readyWait);
        }
        printRows(qPrintable(QStringLiteral("the compile as the pupil waits for it, %1").arg(program)), rows);
        std::printf("  F7 with the archive made handed javac the archive in %d of %d rounds\n", archiveUsed, rounds);
    }
    qunsetenv("XDG_CACHE_HOME");
    return 0;
}
