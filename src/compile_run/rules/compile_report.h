#pragma once

#include "compile_run/rules/javac_diagnostics.h"
#include "process/rules/child_end.h"
#include "base/rules/profile.h"
#include "workspace/rules/report_detail.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelda {

// The compile command's own texts.
namespace compileTexts {
// Asked when the pupil closes the window or presses Esc while javac runs.
extern const QString stopQuestion;
// The report's heading: what went wrong, then the source file.
QString exitedHeading(const QString &sourceFile, int exitCode);
QString crashedHeading(const QString &sourceFile);
QString stoppedHeading(const QString &sourceFile);
// Closes a diagnostics text that was cut short.
QString cutNote(qint64 bytesNotShown);
// Puts an explanation beneath javac's message in the report.
QString explanationLine(const QString &explanation);
// The output pane's line after a compile without errors, naming the class
// file made (relative to the document folder) and counting the warnings.
QString succeededLine(const QString &classFile, int warnings);
// The output pane's first line after a failed compile: the errors counted,
// or the heading's first line when javac said none. `partRead`: javac wrote
// more than was read, and the count is of the part read.
QString failedCountLine(int errors, bool partRead = false);
QString failedLine(const QString &heading);
// Closes the one line said for an error javac repeats for each letter.
QString sameAgainNote(int repeats);
// How to see what a note of javac's sums up.
QString detailAdvice(const QString &option, const QString &fileName);
// javac's closing words ("2 errors", "symbol:", "location:") in Russian.
QString javacWordsLine(int errors, int warnings, bool symbol, bool location);
} // namespace compileTexts

// What the pupil is told about a compile that did not succeed.
struct CompileReport {
    QString text;      // the heading
    QString detail;    // javac's diagnostics as it wrote them, bounded; may be empty
    int errorLine = 0; // the line of the first error, counted from 1, when it lies in the source; else 0
    QList<JavacDiagnostic> diagnostics; // read from the detail
    QStringList sourceNames; // the names the source uses, for the explanations
};

// Given the source javac compiled, a bracket mistake is placed where it is
// (the diagnostic's line and column; javac's own kept beside them).
CompileReport compileFailureReport(const Profile &profile, const QString &sourceFile, const ChildEnd &end,
                                   const QList<QByteArray> &sourceLines = {});

// javac's output as text, bounded (a cut is said), its line breaks made
// "\n", without the Java runtime's own notices ("Picked up
// JAVA_TOOL_OPTIONS: ...") and without trailing line breaks.
QString javacOutputText(const ChildEnd &end);

// One line of the output pane after a compile; a line that names a place in
// the source leads there.
struct OutcomeLine {
    QString text;
    int line = 0;    // counted from 1; 0: leads nowhere
    int column = -1; // in the editor's characters; -1: the line's start
};

// What the output pane says below the echo when the compile has ended: on
// success, that it worked, the class file and each warning, javac's and then
// the mistakes javac accepts (accepted_mistakes.h); on failure, each error
// and warning in javac's order with its line, a short explanation and
// javac's message, a bracket mistake at its own place, an error javac
// repeats for each letter said once. javac's notes get a line of their own.
// `sourceLines` are the text javac compiled.
QList<OutcomeLine> compileOutcome(const Profile &profile, const QString &sourceFile, const QString &packageName,
                                  const ChildEnd &end, const QList<QByteArray> &sourceLines);

// Which line of the output pane to scroll to its top after a compile, so
// that the first line that leads into the source is in view, with the count
// above it when both fit: the pane holds `linesBefore` lines (the echo),
// then `outcome`, and shows `visibleLines` lines. 0 when all of that is in
// view from the top; -1 when no line leads anywhere.
int outcomeTopLine(int linesBefore, const QList<OutcomeLine> &outcome, int visibleLines);

// The line of javac's first error ("File.java:LINE: error: ..."), counted
// from 1, when that error is in the source file; 0 when there is none or it
// is in another file. Warnings are passed over.
int firstErrorLine(const Profile &profile, const QString &sourceFile, const QString &diagnostics);

// The detail as the report shows it: one entry for each diagnostic, javac's
// lines as it printed them with the explanation beneath its message; the
// report opens on the first error in the source.
ReportDetail reportDetail(const Profile &profile, const QString &sourceFile, const CompileReport &report);

// What a mark in the editor says when the pointer rests on it: javac's
// message and the explanation.
QString markText(const JavacDiagnostic &diagnostic, const QStringList &sourceNames = {});

} // namespace kelda
