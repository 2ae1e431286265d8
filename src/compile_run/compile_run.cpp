#include "compile_run/compile_run.h"

#include "compile_run/error_marks.h"
#include "process/process_runner.h"
#include "process/process_start.h"
#include "compile_run/rules/accepted_mistakes.h"
#include "compile_run/rules/compile_report.h"
#include "compile_run/rules/java_commands.h"
#include "compile_run/rules/javac_explanations.h"
#include "compile_run/rules/run_freshness.h"
#include "java/rules/source_inspection.h"
#include "base/current_dir.h"
#include "editor/editor.h"
#include "base/rules/paths.h"
#include "workspace/output_places.h"
#include "workspace/workspace.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace kelda {

namespace {

// Shows the command where the user sees it, with a note below the echo
// when there is one, then starts it as its rule made it. Returns the child.
int echoAndStart(const Workspace &ws, const JavaCommand &command, const QString &note = QString())
{
    if (!command.caption.isEmpty())
        ws.setCaption(command.caption);
    if (command.start.echo)
        ws.showInOutput(*command.start.echo);
    if (!note.isEmpty())
        ws.sayLine(note);
    return ws.processes->start(command.start);
}

JdkTools jdkTools(const Workspace &ws)
{
    return {.jdkDir = ws.jdkDir,
            .javac = ws.javacName,
            .java = ws.javaName,
            .javaw = ws.javawName,
            .inheritsUtf8Locale = inheritedLocaleIsUtf8()};
}

// The document folder, made current: where a compile or run starts.
WorkFolder enterDocumentFolder(const Workspace &ws)
{
    return {enterFolder(folderPart(ws.currentFile, ws.profile))};
}

// The document with the package its text declares.
JavaSource documentSource(const Workspace &ws, const QList<QByteArray> &lines)
{
    return {.file = ws.currentFile, .packageName = detectedPackageName(lines)};
}

// javac's column in the editor's characters.
int editorColumn(const Workspace &ws, const JavacDiagnostic &d)
{
    const int column = diagnosticColumn(d);
    if (column < 0)
        return column;
    return characterColumn(QString::fromUtf8(ws.editor->line(d.line - 1)), column);
}

// The marks of what javac found in the source, each with its explanation.
QList<ErrorMarks::Mark> diagnosticMarks(const Workspace &ws, const QList<JavacDiagnostic> &diagnostics,
                                        const QStringList &names)
{
    QList<ErrorMarks::Mark> shown;
    for (const JavacDiagnostic &d : diagnostics) {
        if (d.line == 0 || !sameSourceFile(ws.profile, d.file, ws.currentFile))
            continue;
        ErrorMarks::Mark mark;
        mark.line = d.line - 1;
        mark.column = editorColumn(ws, d);
        mark.warning = !d.isError();
        mark.text = markText(d, names);
        shown.append(mark);
    }
    return shown;
}

// The marks of the mistakes javac accepts: warnings, the whole place
// underlined ("==", the stray ";").
QList<ErrorMarks::Mark> acceptedMistakeMarks(const QList<SourceWarning> &warnings)
{
    QList<ErrorMarks::Mark> shown;
    for (const SourceWarning &w : warnings)
        shown.append(ErrorMarks::Mark{
            .line = w.line - 1, .column = w.column, .length = w.length, .warning = true, .text = w.hover});
    return shown;
}

// Says below the echo how the compile ended, a line for each of javac's
// findings, leading to its place; the pane, a few lines high, is scrolled
// so that the first of them shows with the count above it.
void sayOutcome(const Workspace &ws, const ChildEnd &end, const QList<QByteArray> &compiled)
{
    const QList<OutcomeLine> outcome =
        compileOutcome(ws.profile, ws.currentFile, detectedPackageName(compiled), end, compiled);
    QList<OutputLine> lines;
    for (const OutcomeLine &o : outcome)
        lines.append(OutputLine{o.text, o.line - 1, o.column});
    const QString before = ws.outputText();
    const int linesBefore = before.isEmpty() ? 0 : int(before.count(QLatin1Char('\n'))) + 1;
    ws.sayLines(lines);
    if (!ws.outputPlaces)
        return;
    const int top = outcomeTopLine(linesBefore, outcome, ws.outputPlaces->visibleLines());
    if (top >= 0)
        ws.outputPlaces->showFrom(top);
}

// Tells the pupil why the compile failed, with javac's own messages
// explained, and puts the caret where they chose to go, else on the first
// error in the source.
// A bracket mistake is marked and gone to where it is, javac's own place
// kept in the report.
void reportFailedCompile(const Workspace &ws, ErrorMarks &marks, const ChildEnd &end,
                         const QList<QByteArray> &compiled, const QStringList &names)
{
    CompileReport report = compileFailureReport(ws.profile, ws.currentFile, end, compiled);
    report.sourceNames = names;
    marks.show(diagnosticMarks(ws, report.diagnostics, names));
    const ReportDetail detail = reportDetail(ws.profile, ws.currentFile, report);
    const int chosen = ws.reportError(report.text, detail);
    const int target = chosen >= 0 ? chosen : detail.startEntry;
    if (target < 0 || target >= report.diagnostics.size())
        return;
    const JavacDiagnostic &d = report.diagnostics[target];
    if (d.line < 1 || d.line > ws.editor->lineCount() || !sameSourceFile(ws.profile, d.file, ws.currentFile))
        return;
    // Past the line's end the caret would wrap to the next line.
    const int length = characterColumn(QString::fromUtf8(ws.editor->line(d.line - 1)), INT_MAX);
    ws.editor->setCursorPosition(d.line - 1, std::clamp(editorColumn(ws, d), 0, length));
}

// The digest of a file's bytes; empty when it cannot be read.
QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

// The note below a run's echo when the class it starts was compiled before
// the source was last changed: the old version runs. A save that wrote the
// bytes the class was made from again changes nothing.
QString staleNote(const Workspace &ws, const JavaSource &source)
{
    const QString classFile = runClassFile(ws.profile, source.file, source.packageName);
    if (source.file.isEmpty()
        || !classIsStale(QFileInfo(source.file).lastModified(), QFileInfo(classFile).lastModified()))
        return QString();
    const Workspace::CompiledSource &made = ws.lastGoodCompile;
    if (made.file == source.file && !made.digest.isEmpty() && fileDigest(source.file) == made.digest)
        return QString();
    return runTexts::staleClass;
}

// Starts the class in a console of its own. A class just compiled is the
// source's, whatever the file times say.
void startConsoleRun(const Workspace &ws, bool justCompiled)
{
    const WorkFolder folder = enterDocumentFolder(ws);
    const JavaSource source = documentSource(ws, ws.editor->lines());
    echoAndStart(ws, consoleRunStart(ws.profile, jdkTools(ws), source, folder, ws.programDir),
                 justCompiled ? QString() : staleNote(ws, source));
}

} // namespace

bool compileCommand(Workspace &ws, ErrorMarks &marks)
{
    if (!ws.editor->hasText())
        return false;
    ws.editor->saveToFile(ws.currentFile);
    const WorkFolder folder = enterDocumentFolder(ws);
    const QList<QByteArray> compiled = ws.editor->lines();
    const JavaSource source = documentSource(ws, compiled);
    // javac speaks English on any system, so that what it says is read and
    // explained the same everywhere.
    const int javac = echoAndStart(
        ws, javacStart(ws.profile, jdkTools(ws), source, folder, qEnvironmentVariable("JAVA_TOOL_OPTIONS")));
    const ChildEnd end = ws.processes->waitForEnd(
        javac, [&ws]() { return ws.dialogs->askYesNo(ws.mainWindow, compileTexts::stopQuestion); });
    const QStringList names = sourceNames(compiled);
    sayOutcome(ws, end, compiled);
    if (end.succeeded()) {
        ws.lastGoodCompile = {ws.currentFile, fileDigest(ws.currentFile)};
        // Warnings only, javac's and the mistakes it accepts: marked, and
        // said in the pane; no window.
        marks.show(diagnosticMarks(ws, parseJavacDiagnostics(javacOutputText(end)), names)
                   + acceptedMistakeMarks(acceptedMistakes(compiled)));
        return true;
    }
    reportFailedCompile(ws, marks, end, compiled, names);
    return false;
}

void runCommand(Workspace &ws)
{
    if (!ws.editor->hasText())
        return;
    startConsoleRun(ws, false);
}

void compileAndRunCommand(Workspace &ws, ErrorMarks &marks)
{
    if (!ws.editor->hasText())
        return;
    // Only what compiled runs: after a failed compile the class file is old.
    if (compileCommand(ws, marks))
        startConsoleRun(ws, true);
}

void jarRunCommand(Workspace &ws)
{
    if (!ws.editor->hasText())
        return;
    const WorkFolder folder = enterDocumentFolder(ws);
    echoAndStart(ws, jarRunStart(ws.profile, jdkTools(ws), JavaSource{.file = ws.currentFile}, folder));
}

void windowedRunCommand(Workspace &ws)
{
    if (!ws.editor->hasText())
        return;
    const WorkFolder folder = enterDocumentFolder(ws);
    const JavaSource source = documentSource(ws, ws.editor->lines());
    echoAndStart(ws, windowedRunStart(ws.profile, jdkTools(ws), source, folder), staleNote(ws, source));
}

} // namespace kelda
