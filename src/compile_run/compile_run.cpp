#include "compile_run/compile_run.h"

#include "compile_run/error_marks.h"
#include "process/process_runner.h"
#include "process/process_start.h"
#include "compile_run/rules/compile_report.h"
#include "compile_run/rules/java_commands.h"
#include "compile_run/rules/javac_explanations.h"
#include "java/rules/source_inspection.h"
#include "base/current_dir.h"
#include "editor/editor.h"
#include "base/rules/paths.h"
#include "workspace/output_places.h"
#include "workspace/workspace.h"

#include <algorithm>
#include <climits>

namespace kelda {

namespace {

// Shows the command where the user sees it, then starts it as its rule made
// it. Returns the child.
int echoAndStart(const Workspace &ws, const JavaCommand &command)
{
    if (!command.caption.isEmpty())
        ws.setCaption(command.caption);
    if (command.start.echo)
        ws.showInOutput(*command.start.echo);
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

// Marks what javac found in the source, each with its explanation.
void markDiagnostics(const Workspace &ws, ErrorMarks &marks, const QList<JavacDiagnostic> &diagnostics,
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
    marks.show(shown);
}

// Says below the echo how the compile ended, a line for each of javac's
// findings, leading to its place.
void sayOutcome(const Workspace &ws, const ChildEnd &end, const QList<QByteArray> &compiled)
{
    QList<OutputLine> lines;
    for (const OutcomeLine &o : compileOutcome(ws.profile, ws.currentFile, detectedPackageName(compiled), end, compiled))
        lines.append(OutputLine{o.text, o.line - 1, o.column});
    ws.sayLines(lines);
}

// Tells the pupil why the compile failed, with javac's own messages
// explained, and puts the caret where they chose to go, else on the first
// error in the source.
void reportFailedCompile(const Workspace &ws, ErrorMarks &marks, const ChildEnd &end, const QStringList &names)
{
    CompileReport report = compileFailureReport(ws.profile, ws.currentFile, end);
    report.sourceNames = names;
    markDiagnostics(ws, marks, report.diagnostics, names);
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
        // Warnings only: marked, and said in the pane; no window.
        markDiagnostics(ws, marks, parseJavacDiagnostics(javacOutputText(end)), names);
        return true;
    }
    reportFailedCompile(ws, marks, end, names);
    return false;
}

void runCommand(Workspace &ws)
{
    if (!ws.editor->hasText())
        return;
    const WorkFolder folder = enterDocumentFolder(ws);
    echoAndStart(ws, consoleRunStart(ws.profile, jdkTools(ws), documentSource(ws, ws.editor->lines()), folder,
                                     ws.programDir));
}

void compileAndRunCommand(Workspace &ws, ErrorMarks &marks)
{
    if (!ws.editor->hasText())
        return;
    // Only what compiled runs: after a failed compile the class file is old.
    if (compileCommand(ws, marks))
        runCommand(ws);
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
    echoAndStart(ws, windowedRunStart(ws.profile, jdkTools(ws), documentSource(ws, ws.editor->lines()), folder));
}

} // namespace kelda
