#include "compile_run/rules/compile_report.h"

#include "compile_run/rules/javac_explanations.h"

#include <QStringList>

namespace kelda {

namespace compileTexts {

const QString stopQuestion = QStringLiteral("Компиляция ещё не закончилась.\nОстановить её?");

QString exitedHeading(const QString &sourceFile, int exitCode)
{
    return QStringLiteral("Компиляция не удалась: javac завершился с кодом %1.\nФайл: %2")
        .arg(exitCode)
        .arg(sourceFile);
}

QString crashedHeading(const QString &sourceFile)
{
    return QStringLiteral("Компиляция не удалась: javac завершился аварийно.\nФайл: %1").arg(sourceFile);
}

QString stoppedHeading(const QString &sourceFile)
{
    return QStringLiteral("Компиляция не удалась: javac остановлен по вашей просьбе.\nФайл: %1").arg(sourceFile);
}

QString cutNote(qint64 bytesNotShown)
{
    return QStringLiteral("[… вывод javac длиннее: ещё %1 байт не показано]").arg(bytesNotShown);
}

QString explanationLine(const QString &explanation)
{
    return QStringLiteral("    Пояснение: ") + explanation;
}

} // namespace compileTexts

int firstErrorLine(const Profile &profile, const QString &sourceFile, const QString &diagnostics)
{
    for (const JavacDiagnostic &d : parseJavacDiagnostics(diagnostics)) {
        if (!d.isError() || d.line == 0)
            continue;
        return sameSourceFile(profile, d.file, sourceFile) ? d.line : 0;
    }
    return 0;
}

ReportDetail reportDetail(const Profile &profile, const QString &sourceFile, const CompileReport &report)
{
    ReportDetail shown;
    QStringList out;
    const QStringList javacLines = report.detail.split(QLatin1Char('\n'));
    qsizetype next = 0; // javac's next line not yet shown
    auto copyUpTo = [&](qsizetype end) {
        for (; next < end && next < javacLines.size(); ++next)
            out.append(javacLines[next]);
    };
    for (const JavacDiagnostic &d : report.diagnostics) {
        copyUpTo(d.firstTextLine);
        ReportEntry entry;
        entry.firstLine = int(out.size());
        copyUpTo(d.firstTextLine + 1);
        const QString explanation = explainDiagnostic(d);
        if (!explanation.isEmpty()) {
            shown.asideLines.append(int(out.size()));
            out.append(compileTexts::explanationLine(explanation));
        }
        copyUpTo(d.firstTextLine + d.textLineCount);
        entry.lineCount = int(out.size()) - entry.firstLine;
        shown.entries.append(entry);
    }
    copyUpTo(javacLines.size());
    shown.text = out.join(QLatin1Char('\n'));
    shown.startEntry = firstErrorInFile(profile, sourceFile, report.diagnostics);
    return shown;
}

QString markText(const JavacDiagnostic &diagnostic)
{
    const QString explanation = explainDiagnostic(diagnostic);
    return explanation.isEmpty() ? diagnostic.message : diagnostic.message + QLatin1Char('\n') + explanation;
}

CompileReport compileFailureReport(const Profile &profile, const QString &sourceFile, const ChildEnd &end)
{
    CompileReport report;
    switch (end.kind) {
    case ChildEnd::Kind::Exited:
        report.text = compileTexts::exitedHeading(sourceFile, end.exitCode);
        break;
    case ChildEnd::Kind::Crashed:
        report.text = compileTexts::crashedHeading(sourceFile);
        break;
    case ChildEnd::Kind::Stopped:
        report.text = compileTexts::stoppedHeading(sourceFile);
        break;
    }

    QByteArray shown = end.output;
    qint64 notShown = end.outputDropped;
    if (notShown > 0) {
        // A head cut inside a line ends at the last whole line.
        const qsizetype lastBreak = shown.lastIndexOf('\n');
        if (lastBreak >= 0) {
            notShown += shown.size() - (lastBreak + 1);
            shown.truncate(lastBreak + 1);
        }
    }
    // javac writes in the system's own encoding.
    QString detail = QString::fromLocal8Bit(shown);
    detail.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    detail.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (notShown > 0) {
        if (!detail.isEmpty() && !detail.endsWith(QLatin1Char('\n')))
            detail += QLatin1Char('\n');
        detail += compileTexts::cutNote(notShown);
    }
    while (detail.endsWith(QLatin1Char('\n')))
        detail.chop(1);
    report.detail = detail;
    report.diagnostics = parseJavacDiagnostics(detail);
    report.errorLine = firstErrorLine(profile, sourceFile, detail);
    return report;
}

} // namespace kelda
