// javac's report read on any bytes: every diagnostic's lines lie within the
// output, in order and apart; its line is counted from 1 and its column is
// javac's caret within the caret line; the report's entries and remarks lie
// within its text; and each line the output pane says leads, if anywhere,
// to a line of the source and a character within it. Read beside a source
// (the same bytes), a diagnostic put where a bracket mistake is points into
// that source and keeps javac's place; one that repeats another points back
// at an earlier one.
#include "fuzz_check.h"

#include "base/rules/profile.h"
#include "compile_run/rules/compile_report.h"
#include "compile_run/rules/diagnostic_context.h"
#include "compile_run/rules/javac_diagnostics.h"
#include "compile_run/rules/javac_explanations.h"
#include "process/rules/child_end.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

using namespace kelda;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Profile profile = Profile::byName(size % 2 ? QStringLiteral("win") : QStringLiteral("linux"));
    const QString source = QStringLiteral("/w/Main.java");

    ChildEnd end;
    end.exitCode = size > 0 ? data[0] % 3 : 0;
    end.output = bytes;
    const QString text = javacOutputText(end);
    const qsizetype lineCount = text.split(QLatin1Char('\n')).size();

    const QList<JavacDiagnostic> diagnostics = parseJavacDiagnostics(text);
    int nextFree = 0;
    for (const JavacDiagnostic &d : diagnostics) {
        KELDA_FUZZ_CHECK(d.firstTextLine >= nextFree);
        KELDA_FUZZ_CHECK(d.textLineCount >= 1 && d.firstTextLine + d.textLineCount <= lineCount);
        nextFree = d.firstTextLine + d.textLineCount;
        KELDA_FUZZ_CHECK(d.line >= 0);
        KELDA_FUZZ_CHECK(d.line > 0 || d.column == -1);
        KELDA_FUZZ_CHECK(d.caretLine.isEmpty() ? d.column == -1
                                               : d.column >= 0 && d.column < d.caretLine.size()
                                                     && d.caretLine[d.column] == QLatin1Char('^'));
        const int column = diagnosticColumn(d);
        KELDA_FUZZ_CHECK(column >= -1 && (column == d.column || column < d.sourceLine.size()));
        const int characters = characterColumn(d.sourceLine, column);
        KELDA_FUZZ_CHECK(characters >= 0 && characters <= d.sourceLine.size() && characters <= std::max(column, 0));
        const QString explanation = explainDiagnostic(d, {QStringLiteral("count"), QStringLiteral("String")});
        KELDA_FUZZ_CHECK(explanation.startsWith(shortExplanation(explanation)));
    }

    CompileReport report = compileFailureReport(profile, source, end);
    KELDA_FUZZ_CHECK(report.detail == text && report.diagnostics.size() == diagnostics.size());
    const ReportDetail shown = reportDetail(profile, source, report);
    const qsizetype shownLines = shown.text.split(QLatin1Char('\n')).size();
    KELDA_FUZZ_CHECK(shown.entries.size() == diagnostics.size());
    int after = 0;
    for (const ReportEntry &e : shown.entries) {
        KELDA_FUZZ_CHECK(e.firstLine >= after && e.lineCount >= 1 && e.firstLine + e.lineCount <= shownLines);
        after = e.firstLine + e.lineCount;
    }
    for (int aside : shown.asideLines)
        KELDA_FUZZ_CHECK(aside >= 0 && aside < shownLines);
    KELDA_FUZZ_CHECK(shown.startEntry >= -1 && shown.startEntry < shown.entries.size());

    // The output as the source as well: any lines, any bytes.
    const QList<QByteArray> sourceLines = bytes.split('\n');
    const CompileReport placed = compileFailureReport(profile, source, end, sourceLines);
    KELDA_FUZZ_CHECK(placed.diagnostics.size() == diagnostics.size());
    for (qsizetype i = 0; i < placed.diagnostics.size(); ++i) {
        const JavacDiagnostic &d = placed.diagnostics[i];
        KELDA_FUZZ_CHECK(d.sameAs < i && (d.sameAs < 0 || isEncodingDiagnostic(placed.diagnostics[d.sameAs])));
        if (d.javacLine == 0) {
            KELDA_FUZZ_CHECK(d.line == diagnostics[i].line && d.column == diagnostics[i].column);
            continue;
        }
        KELDA_FUZZ_CHECK(d.javacLine == diagnostics[i].line && d.javacColumn == diagnostics[i].column);
        KELDA_FUZZ_CHECK(d.line >= 1 && d.line <= sourceLines.size() && !d.finding.isEmpty());
        KELDA_FUZZ_CHECK(d.column >= 0 && d.column <= QString::fromUtf8(sourceLines[d.line - 1]).size());
        KELDA_FUZZ_CHECK(explainDiagnostic(d) == d.finding);
    }
    const QList<OutcomeLine> said = compileOutcome(profile, source, QStringLiteral("p"), end, sourceLines);
    KELDA_FUZZ_CHECK(!said.isEmpty());
    const int top = outcomeTopLine(1, said, int(size % 5));
    KELDA_FUZZ_CHECK(top >= -1 && top <= said.size());
    for (const OutcomeLine &line : said) {
        KELDA_FUZZ_CHECK(line.line >= 0 && line.line <= sourceLines.size());
        if (line.line == 0)
            KELDA_FUZZ_CHECK(line.column == -1);
        else
            KELDA_FUZZ_CHECK(line.column >= -1
                             && line.column <= QString::fromUtf8(sourceLines[line.line - 1]).toUcs4().size());
    }
    return 0;
}
