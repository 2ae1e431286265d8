#pragma once

#include "app/kelda_app.h"
#include "process/process_runner.h"
#include "workspace/dialogs.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace kelda::test {

// Records every start instead of running anything.
class RecordingProcessBackend : public ProcessBackend {
public:
    int start(const ProcessStart &start) override;
    ChildEnd waitForEnd(int child, const StopQuestion &askStop) override;

    QList<ProcessStart> starts;
    QList<int> waited;
    // When set, every start fails as a missing program does.
    bool failStarts = false;
    // How waited children end, first in first out; an exit with code 0 once
    // none is left.
    QList<ChildEnd> ends;
    // When set, every wait is asked to end once, as the close box or Esc
    // would; a yes ends it as a stopped child.
    bool leaveDuringWait = false;
    // Run in every wait, as what happens meanwhile.
    std::function<void()> duringWait;
    // A failure that shows after its start has returned, as a terminal that
    // never ran the console makes one.
    void reportLate(const QString &text) const { lateFailureReport()(text); }
};

// Starts real children and keeps the one started last, for a test to wait for.
class WatchedProcessBackend : public SystemProcessBackend {
public:
    int start(const ProcessStart &start) override;
    // Waits for the end of the child started last, when there is one. A
    // console's terminal is no child the backend tracks: for one, waits (a
    // minute at most) until `consoleEnds` holds a line for every console
    // started.
    void waitForLast();

    QList<ProcessStart> starts;
    int last = 0;
    // Where the terminal writes a line as each console ends; empty: none.
    QString consoleEnds;
};

// Answers dialogs from a script, first in first out, and records what was shown.
class ScriptedDialogs : public Dialogs {
public:
    using FileAnswer = std::function<bool(FileDialog &)>;

    bool execute(QWidget *parent, FileDialog &d) override;
    bool executePrint(QWidget *parent, QPrinter &printer) override;
    void showError(QWidget *parent, const QString &text, const QString &detail = QString()) override;
    int showReport(QWidget *parent, const QString &text, const ReportDetail &detail) override;
    bool askYesNo(QWidget *parent, const QString &text) override;

    // Scripted answers: confirm with a path, or cancel.
    void confirmWith(const QString &path);
    void cancelNext();

    QList<FileAnswer> fileAnswers;
    QList<FileDialog> shownFileDialogs; // as they stood when shown
    QList<std::function<bool(QPrinter &)>> printAnswers;
    QStringList errors;
    QStringList errorDetails; // beside errors, one each; empty where none was given
    // Reports with entries are recorded in errors and errorDetails as well.
    QList<ReportDetail> reports;
    // The entries activated in reports, first in first out; none (-1) once none is left.
    QList<int> reportAnswers;
    // Answers to questions, first in first out; "Нет" once none is left.
    QList<bool> answers;
    QStringList questions;
};

// The current directory when made, made current again at the end: commands
// enter their document's folder, the test goes on in its own.
struct CurrentDirKept {
    CurrentDirKept();
    ~CurrentDirKept();
    CurrentDirKept(const CurrentDirKept &) = delete;
    CurrentDirKept &operator=(const CurrentDirKept &) = delete;

    const QString path;
};

// A Kelda with recording doubles whose program lives in a temporary folder.
// In an argument, {dir} stands for the program's folder (ending in "/").
struct Harness {
    enum class Processes { Recorded, Real };

    explicit Harness(const QString &osName = QStringLiteral("linux"), const QStringList &extraArgs = {},
                     const std::function<void(const QString &programDir)> &prepare = {},
                     Processes processKind = Processes::Recorded);
    ~Harness();

    QString programDir() const;     // ends in "/"
    QString programPath() const;
    QString recoveryFolder() const;
    QString recoveryFallbackFolder() const; // where copies go when the store cannot be written
    QString javacCacheFolder() const; // javac's archives, made once the window is shown
    Workspace &ws() { return app->workspace(); }
    MainWindow &window() { return app->mainWindow(); }
    Editor &editor();
    // Triggers the action of that object name, as a user's click would.
    void trigger(const QString &actionName);
    // The window shown and active, the editor holding the lines with no
    // undo history, the caret at the start, the keys the editor's. False
    // when the window did not become active.
    bool showWithLines(const QList<QByteArray> &lines);

    QTemporaryDir dir;
    QTemporaryDir dataDir;               // the user's data: the recovery store, javac's archives
    // Made current again before the folders go: Windows removes no folder
    // that is a process's current one.
    CurrentDirKept startDir;
    RecordingProcessBackend processes;   // used unless Processes::Real is asked for
    WatchedProcessBackend realProcesses;
    ScriptedDialogs dialogs;
    std::unique_ptr<KeldaApp> app;
};

// The quick start's own text, as a new first.java holds it under Linux.
inline const QByteArray quickStartFileOnLinux = "//Шаблон \n"
                                                "import java.util.Scanner; \n"
                                                "public class first {\n"
                                                "   public static void main(String[] args){\n"
                                                "\n"
                                                "      //Ваш код \n"
                                                "      System.out.println(\"Шаблон программы!\");\n"
                                                "      //Остановка закрытия окна \n"
                                                "      Scanner s = new Scanner(System.in);\n"
                                                "      s.nextLine();\n"
                                                "   } \n"
                                                "}\n"
                                                "\n";

// Writes a file with these exact bytes, creating folders as needed.
void writeBytes(const QString &path, const QByteArray &bytes);
QByteArray readBytes(const QString &path);

// Runs `act` while this process may write no file past `bytes`, as on a full
// disk. Returns false, without running `act`, where the system has no such
// per-process limit (Windows).
bool withFileSizeLimit(qint64 bytes, const std::function<void()> &act);

// Runs `act` on the next modal window once it is up (then returns at once),
// so a test can drive a window that a command shows with exec(). The watch
// belongs to the running test: it ends with it, or after a minute without a
// modal window, with a warning.
void whenModalShown(const std::function<void(QWidget *)> &act);

} // namespace kelda::test
