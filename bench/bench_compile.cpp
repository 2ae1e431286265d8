// The compile against bare javac, in interleaved rounds:
//
//   bench_compile [--rounds N] [--jdk FOLDER] [--no-window]
//
// 1. javac's own time, for Hello.java and a 300-line pupil's program
//    (programs/ beside this file), started with the arguments Kelda gives
//    it: bare (no JAVA_TOOL_OPTIONS at all), as Kelda started it before
//    (the language only), and as Kelda starts it now (JavacArchive: the JVM
//    options and the archive made for the JDK); then the first compile after
//    start, when the archive is still being made in the background (a fresh
//    cache each round) against bare javac.
// 2. The compile as the pupil waits for it: from F7 (the compile action of
//    a main window made fresh each round, with a cache of its own) to the
//    output pane's outcome line, the first compile after start apart from
//    the second, beside bare javac on the same file.
//
// Each row gives the median wall-clock time and the median CPU time of
// javac (its own and its threads'), and the wall-clock ratio to bare javac
// of the same round set. The JDK is the one on the search path unless
// --jdk names a folder.

#include "app/kelda_app.h"
#include "compile_run/javac_archive.h"
#include "compile_run/rules/java_commands.h"
#include "editor/editor.h"
#include "process/process_runner.h"
#include "workspace/dialogs.h"
#include "workspace/workspace.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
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

// javac as a child of its own, its output to the null device; the wall clock
// from the spawn to the reaped end, the CPU time from the kernel's account.
Sample runJavac(const QString &javac, const QStringList &arguments, const QString &folder, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("JAVA_TOOL_OPTIONS"));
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

bool waitFor(JavacArchive &archive, int ms)
{
    QDeadlineTimer deadline(ms);
    while (archive.isBusy() && !deadline.hasExpired()) {
        QThread::msleep(5);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return !archive.isBusy();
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

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The offscreen platform's notices about window sizes are no result.
QtMessageHandler previousHandler = nullptr;

void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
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
    const QStringList before = javacEnvironment(qEnvironmentVariable("JAVA_TOOL_OPTIONS"));
    JavacArchive archive(profile, tmp.filePath(QStringLiteral("cache")));
    archive.prepare(jdkDir, before);
    if (!waitFor(archive, 300000) || archive.readyArchive(jdkDir).isEmpty()) {
        std::fprintf(stderr, "the archive was not made\n");
        return 2;
    }
    const QStringList after = archive.startEnvironment(jdkDir, before);
    std::printf("%s\n", qPrintable(after.join(QLatin1Char(' '))));

    for (const QString &program : {QStringLiteral("Hello.java"), QStringLiteral("Journal.java")}) {
        const QString folder = tmp.filePath(QStringLiteral("work"));
        const QString source = copyProgram(program, folder);
        const JavaCommand command = javacCommand(profile, jdk->folder, QStringLiteral("javac"), source, QString());
        std::vector<Row> rows{{"bare javac", {}}, {"Kelda before: the language only", {}},
                              {"Kelda now: JVM options and the archive", {}}};
        std::vector<Row> first{{"bare javac", {}}, {"Kelda now, first compile, the archive's making held", {}}};
        Sample coldBare;
        Sample coldKelda;
        for (int r = 0; r < rounds; ++r) {
            const Sample b = runJavac(command.executable, command.arguments, folder, {});
            const Sample k0 = runJavac(command.executable, command.arguments, folder, before);
            const Sample k1 = runJavac(command.executable, command.arguments, folder, after);
            if (r == 0) {
                // The process's first starts: counted apart.
                coldBare = b;
                coldKelda = k1;
                continue;
            }
            rows[0].samples.push_back(b);
            rows[1].samples.push_back(k0);
            rows[2].samples.push_back(k1);
            // Right after start: the archive's maker runs (low) beside the compile.
            JavacArchive fresh(profile, tmp.filePath(QStringLiteral("fresh-%1").arg(r)));
            first[0].samples.push_back(runJavac(command.executable, command.arguments, folder, {}));
            fresh.prepare(jdkDir, before);
            {
                // As the compile holds it: the making waits while javac runs.
                const JavacArchive::Hold hold = fresh.holdMaking();
                first[1].samples.push_back(
                    runJavac(command.executable, command.arguments, folder, fresh.startEnvironment(jdkDir, before)));
            }
            waitFor(fresh, 300000);
        }
        printRows(qPrintable(QStringLiteral("javac's own time on %1 (%2 lines)").arg(program).arg(lineCount(source))),
                  rows);
        std::printf("  the process's first javac: bare %.0f ms, Kelda now %.0f ms\n", coldBare.wallMs, coldKelda.wallMs);
        printRows("  the first compile after start, the archive still being made (a fresh cache each round)", first);
    }
    if (!window)
        return 0;

    // The compile as the pupil waits for it, in the main window.
    for (const QString &program : {QStringLiteral("Hello.java"), QStringLiteral("Journal.java")}) {
        std::vector<Row> rows{{"bare javac", {}}, {"F7 to the outcome line, first after start", {}},
                              {"F7 to the outcome line, second", {}}};
        for (int r = 0; r < rounds; ++r) {
            const QString folder = tmp.filePath(QStringLiteral("window-%1").arg(r));
            const QString source = copyProgram(program, folder);
            const JavaCommand command = javacCommand(profile, jdk->folder, QStringLiteral("javac"), source, QString());
            const Sample bare = runJavac(command.executable, command.arguments, folder, {});
            // A program folder and a cache of its own: the start is a first start.
            QDir().mkpath(folder + QStringLiteral("/program"));
            if (!jdkDir.isEmpty()) {
                QFile ini(folder + QStringLiteral("/program/jdk.ini"));
                if (ini.open(QIODevice::WriteOnly))
                    ini.write(jdkDir.toUtf8() + '\n');
            }
            qputenv("XDG_CACHE_HOME", (folder + QStringLiteral("/cache")).toLocal8Bit());
            SystemProcessBackend processes;
            QuietDialogs dialogs;
            Environment env;
            env.arguments = QStringList{folder + QStringLiteral("/program/kelda"), source};
            env.processes = &processes;
            env.dialogs = &dialogs;
            env.recoveryFolder = folder + QStringLiteral("/recovery");
            env.recoveryFallbackFolder = folder + QStringLiteral("/recovery-fallback");
            auto kelda = std::make_unique<KeldaApp>(env);
            kelda->show();
            spin(300); // what runs once the window is up gets its start
            auto *compile = kelda->mainWindow().findChild<QAction *>(QStringLiteral("MenuItemCompileOnly"));
            QPlainTextEdit *pane = kelda->mainWindow().outputPane();
            Sample f7[2];
            for (Sample &s : f7) {
                struct rusage start {};
                getrusage(RUSAGE_CHILDREN, &start);
                QElapsedTimer clock;
                clock.start();
                compile->trigger();
                s.wallMs = double(clock.nsecsElapsed()) / 1e6;
                struct rusage end {};
                getrusage(RUSAGE_CHILDREN, &end);
                s.cpuMs = cpuMs(end) - cpuMs(start);
                if (pane->document()->blockCount() < 2) {
                    std::fprintf(stderr, "the pane has no outcome line: %s\n", qPrintable(pane->toPlainText()));
                    return 2;
                }
            }
            kelda.reset();
            if (r == 0)
                continue; // the process's first window: its libraries and fonts load
            rows[0].samples.push_back(bare);
            rows[1].samples.push_back(f7[0]);
            rows[2].samples.push_back(f7[1]);
        }
        printRows(qPrintable(QStringLiteral("the compile as the pupil waits for it, %1").arg(program)), rows);
    }
    return 0;
}
