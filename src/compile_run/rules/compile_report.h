#pragma once

#include "compile_run/rules/javac_diagnostics.h"
#include "process/rules/child_end.h"
#include "base/rules/profile.h"
#include "workspace/rules/report_detail.h"

#include <QString>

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
} // namespace compileTexts

// What the pupil is told about a compile that did not succeed.
struct CompileReport {
    QString text;      // the heading
    QString detail;    // javac's diagnostics as it wrote them, bounded; may be empty
    int errorLine = 0; // the line of the first error, counted from 1, when it lies in the source; else 0
    QList<JavacDiagnostic> diagnostics; // read from the detail
};

CompileReport compileFailureReport(const Profile &profile, const QString &sourceFile, const ChildEnd &end);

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
QString markText(const JavacDiagnostic &diagnostic);

} // namespace kelda
