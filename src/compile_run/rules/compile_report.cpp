/*
 * Turns the end of a javac run and its output into the Russian text the pupil reads. The output is
 * first made into clean text, then read into diagnostics, and from these come either a failure
 * report, whose detail is javac's own text with explanations set between its lines, or a list of
 * outcome lines that begins with the result and goes on with the findings. The wording stands
 * apart in compileTexts, and the rest decides what is said, where, and how often. Line numbers of
 * the source count from 1, with 0 for no line, while positions in the shown text count from 0.
 */
#include "compile_run/rules/compile_report.h"

#include "compile_run/rules/accepted_mistakes.h"
#include "compile_run/rules/diagnostic_context.h"
#include "compile_run/rules/javac_explanations.h"

#include "base/rules/paths.h"

#include <QRegularExpression>
#include <QStringList>

namespace kelda {

namespace compileTexts {

const QString stopQuestion = QStringLiteral("Компиляция ещё не закончилась.\nОстановить её?");

// javac ends with 1 when the source has errors; other codes mean it could
// not do its work at all (a wrong argument, a file it cannot read, no memory).
QString exitedHeading(const QString &sourceFile, int exitCode)
{
    if (exitCode == 1)
        return QStringLiteral("Компиляция не удалась: javac нашёл в программе ошибки, файл .class не создан.\n"
                              "Файл: %1")
            .arg(sourceFile);
    // The path is put in last, so a percent sign with a digit in it is not taken for a place still
    // to be filled.
    return QStringLiteral("Компиляция не удалась: javac не смог выполнить работу (код завершения %1), файл "
                          ".class не создан.\nФайл: %2")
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

namespace {

// "1 ошибка", "2 ошибки", "5 ошибок".
QString counted(int n, const char *one, const char *few, const char *many)
{
    // The last two digits are looked at first, because 11 to 14 take the "many" form whatever
    // their last digit: 21 gives "21 ошибка", but 11 and 111 give "ошибок". Zero takes "many" as
    // well.
    const int tens = n % 100;
    const int units = n % 10;
    const char *word = (tens >= 11 && tens <= 14) ? many : units == 1 ? one : (units >= 2 && units <= 4) ? few : many;
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

QString errorsCounted(int n)
{
    return counted(n, "ошибка", "ошибки", "ошибок");
}

QString warningsCounted(int n)
{
    return counted(n, "предупреждение", "предупреждения", "предупреждений");
}

} // namespace

QString succeededLine(const QString &classFile, int warnings)
{
    if (warnings == 0)
        return QStringLiteral("Готово: ошибок нет, создан %1").arg(classFile);
    // Both values go in with one call, so a "%2" inside the file name stays as it is. The line
    // ends with a colon because the warnings follow it.
    return QStringLiteral("Готово: ошибок нет, создан %1, но есть %2:").arg(classFile, warningsCounted(warnings));
}

QString failedCountLine(int errors, bool partRead)
{
    // When the output was cut, the count covers only what was read, and the sentence has to say
    // so.
    if (partRead)
        return QStringLiteral("Компиляция не удалась: в прочитанной части вывода javac %1 (вывод слишком длинный, "
                              "дальше он не читался), файл .class не создан.")
            .arg(errorsCounted(errors));
    return QStringLiteral("Компиляция не удалась: %1, файл .class не создан.").arg(errorsCounted(errors));
}

QString detailAdvice(const QString &option, const QString &fileName)
{
    return QStringLiteral("Подробности покажет команда «javac %1 %2», набранная в терминале в папке программы.")
        .arg(option, fileName);
}

QString sameAgainNote(int repeats)
{
    return QStringLiteral("(и ещё %1 таких же: так javac говорит о каждой букве)").arg(repeats);
}

QString failedLine(const QString &heading)
{
    // The headings above put the file on a second line; only the first is kept.
    return heading.section(QLatin1Char('\n'), 0, 0);
}

QString javacWordsLine(int errors, int warnings, bool symbol, bool location)
{
    // Only the words that occurred are explained. With none of them the result is empty, and the
    // caller then adds no line.
    QStringList words;
    if (errors > 0)
        words.append(QStringLiteral("«%1» — %2")
                         .arg(errors == 1 ? QStringLiteral("1 error") : QStringLiteral("%1 errors").arg(errors),
                              errorsCounted(errors)));
    if (warnings > 0)
        words.append(QStringLiteral("«%1» — %2")
                         .arg(warnings == 1 ? QStringLiteral("1 warning") : QStringLiteral("%1 warnings").arg(warnings),
                              warningsCounted(warnings)));
    if (symbol)
        words.append(QStringLiteral("«symbol:» — имя, которое Java не нашла"));
    if (location)
        words.append(QStringLiteral("«location:» — где она его искала"));
    if (words.isEmpty())
        return QString();
    return QStringLiteral("Слова javac: ") + words.join(QStringLiteral("; ")) + QLatin1Char('.');
}

} // namespace compileTexts

namespace {

// "Строка 3, ошибка", "Other.java, строка 1, предупреждение", "Замечание".
QString placeWords(const Profile &profile, const QString &sourceFile, const JavacDiagnostic &d)
{
    const QString kind = d.kind == JavacDiagnostic::Kind::Error     ? QStringLiteral("ошибка")
                         : d.kind == JavacDiagnostic::Kind::Warning ? QStringLiteral("предупреждение")
                                                                    : QStringLiteral("замечание");
    // A diagnostic without a line has no place to name, so the kind stands alone with a capital
    // letter. This goes before the file comparison.
    if (d.line == 0)
        return kind.left(1).toUpper() + kind.mid(1);
    if (sameSourceFile(profile, d.file, sourceFile))
        return QStringLiteral("Строка %1, %2").arg(d.line).arg(kind);
    return QStringLiteral("%1, строка %2, %3").arg(fileNamePart(d.file, profile)).arg(d.line).arg(kind);
}

// javac's own message, set apart: "[javac: cannot find symbol]", with
// javac's line where Kelda points elsewhere.
QString javacSaid(const JavacDiagnostic &d)
{
    if (d.javacLine > 0 && d.javacLine != d.line)
        return QStringLiteral("[javac, строка %1: %2]").arg(d.javacLine).arg(d.message);
    return QStringLiteral("[javac: %1]").arg(d.message);
}

} // namespace

int firstErrorLine(const Profile &profile, const QString &sourceFile, const QString &diagnostics)
{
    for (const JavacDiagnostic &d : parseJavacDiagnostics(diagnostics)) {
        if (!d.isError() || d.line == 0)
            continue;
        // The first error that has a line decides. If it is in another file the answer is 0, and
        // later errors in this file are not looked for.
        return sameSourceFile(profile, d.file, sourceFile) ? d.line : 0;
    }
    return 0;
}

ReportDetail reportDetail(const Profile &profile, const QString &sourceFile, const CompileReport &report)
{
    ReportDetail shown;
    QStringList out;
    // The diagnostics point into this list by line number, so report.detail must be the very text
    // they were read from.
    const QStringList javacLines = report.detail.split(QLatin1Char('\n'));
    qsizetype next = 0; // javac's next line not yet shown
    // Copies javac's lines up to `end`, not including it. `next` only moves forward, so no line is
    // shown twice, and lines between two diagnostics are carried over too.
    auto copyUpTo = [&](qsizetype end) {
        for (; next < end && next < javacLines.size(); ++next)
            out.append(javacLines[next]);
    };
    for (const JavacDiagnostic &d : report.diagnostics) {
        copyUpTo(d.firstTextLine);
        ReportEntry entry;
        entry.firstLine = int(out.size());
        // The diagnostic's first line goes out before its explanation, the source line and the
        // other lines after it.
        copyUpTo(d.firstTextLine + 1);
        // What repeats an earlier diagnostic is explained there only.
        const QString explanation = d.sameAs >= 0 ? QString() : explainDiagnostic(d, report.sourceNames);
        if (!explanation.isEmpty()) {
            shown.asideLines.append(int(out.size()));
            out.append(compileTexts::explanationLine(explanation));
        }
        copyUpTo(d.firstTextLine + d.textLineCount);
        entry.lineCount = int(out.size()) - entry.firstLine;
        // One entry is added for each diagnostic, explained or not, so an index into
        // report.diagnostics is also an index into the entries. startEntry below relies on this.
        shown.entries.append(entry);
    }
    copyUpTo(javacLines.size());
    // javac's closing counts ("2 errors", "1 warning") and the labels of its
    // further lines, said in Russian once, below all of it.
    static const QRegularExpression count(QStringLiteral("^(\\d{1,9}) (error|warning)s?$"));
    // The pattern must fit the whole line, so a message that merely mentions errors is not
    // counted. Nine digits at most keep the number within an int.
    int errors = 0;
    int warnings = 0;
    for (const QString &line : javacLines) {
        const QRegularExpressionMatch m = count.match(line);
        if (m.hasMatch())
            (m.captured(2) == QLatin1String("error") ? errors : warnings) = m.captured(1).toInt();
    }
    bool symbol = false;
    bool location = false;
    for (const JavacDiagnostic &d : report.diagnostics) {
        for (const QString &line : d.more) {
            symbol = symbol || line.trimmed().startsWith(QLatin1String("symbol:"));
            location = location || line.trimmed().startsWith(QLatin1String("location:"));
        }
    }
    const QString words = compileTexts::javacWordsLine(errors, warnings, symbol, location);
    if (!words.isEmpty()) {
        shown.asideLines.append(int(out.size()));
        out.append(compileTexts::explanationLine(words));
    }
    shown.text = out.join(QLatin1Char('\n'));
    shown.startEntry = firstErrorInFile(profile, sourceFile, report.diagnostics);
    return shown;
}

QString markText(const JavacDiagnostic &diagnostic, const QStringList &sourceNames)
{
    // The explanation is made from the untouched diagnostic, before the byte's code is taken out
    // of the copy of the message.
    const QString explanation = explainDiagnostic(diagnostic, sourceNames);
    // javac names each letter it cannot read; the marks of a line say it once.
    QString message = diagnostic.message;
    if (isEncodingDiagnostic(diagnostic))
        message.remove(QRegularExpression(QStringLiteral("\\(0x[0-9A-Fa-f]+\\) ")));
    return explanation.isEmpty() ? message : message + QLatin1Char('\n') + explanation;
}

QString javacOutputText(const ChildEnd &end)
{
    QByteArray shown = end.output;
    qint64 notShown = end.outputDropped;
    // The cut is made on bytes, before decoding, so that the count stays in bytes. With "a\nbc"
    // and 10 bytes dropped, "a\n" is kept and 12 are reported as not shown. A head without a line
    // break is kept as it is.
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
    // The pairs go first: the other way round, "\r\n" would become two line breaks and the line
    // numbers of the diagnostics would count empty lines.
    detail.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    detail.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (notShown > 0) {
        if (!detail.isEmpty() && !detail.endsWith(QLatin1Char('\n')))
            detail += QLatin1Char('\n');
        detail += compileTexts::cutNote(notShown);
    }
    // The Java runtime says so when it takes options from the environment;
    // that is no word of javac's.
    static const QRegularExpression runtimeNotice(QStringLiteral("^Picked up (JAVA_TOOL_OPTIONS|_JAVA_OPTIONS|JDK_JAVA_OPTIONS): .*\\n?"),
                                                  QRegularExpression::MultilineOption);
    // This needs the line ends already made "\n", since the pattern takes the notice together with
    // its line break and leaves no empty line behind.
    detail.remove(runtimeNotice);
    // Without this, splitting the text at its line breaks would give empty lines at the end of the
    // report.
    while (detail.endsWith(QLatin1Char('\n')))
        detail.chop(1);
    return detail;
}

CompileReport compileFailureReport(const Profile &profile, const QString &sourceFile, const ChildEnd &end,
                                   const QList<QByteArray> &sourceLines)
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

    const QString detail = javacOutputText(end);
    report.detail = detail;
    // Read from the same text that is stored in report.detail, because reportDetail uses the
    // diagnostics' line numbers to walk through it.
    report.diagnostics = readDiagnostics(profile, sourceFile, detail, sourceLines);
    report.errorLine = 0;
    for (const JavacDiagnostic &d : report.diagnostics) {
        if (d.isError() && d.line > 0) {
            // The same rule as in firstErrorLine: an error in another file gives 0 and still ends
            // the search.
            report.errorLine = sameSourceFile(profile, d.file, sourceFile) ? d.line : 0;
            break;
        }
    }
    return report;
}

// Builds the list in order: the result line, javac's findings without their repeats, then the
// accepted mistakes. Counting takes a first pass over the diagnostics, because the result line and
// the notes on repeats need totals before the first finding is written.
QList<OutcomeLine> compileOutcome(const Profile &profile, const QString &sourceFile, const QString &packageName,
                                  const ChildEnd &end, const QList<QByteArray> &sourceLines)
{
    const QList<JavacDiagnostic> diagnostics = readDiagnostics(profile, sourceFile, javacOutputText(end), sourceLines);
    const QStringList names = sourceNames(sourceLines);
    QList<OutcomeLine> out;
    int errors = 0;
    int warnings = 0;
    QList<int> repeats(diagnostics.size(), 0);
    for (const JavacDiagnostic &d : diagnostics) {
        // Repeats are counted here too, although they get no line of their own below.
        errors += d.kind == JavacDiagnostic::Kind::Error ? 1 : 0;
        warnings += d.kind == JavacDiagnostic::Kind::Warning ? 1 : 0;
        // The count is kept at the index of the diagnostic that is repeated: if the second and
        // third both have sameAs 0, repeats[0] becomes 2 and the first one's line says so.
        if (d.sameAs >= 0 && d.sameAs < repeats.size())
            ++repeats[d.sameAs];
    }
    // After a good compile, the mistakes javac accepts are said beside its warnings.
    const QList<SourceWarning> accepted = end.succeeded() ? acceptedMistakes(sourceLines) : QList<SourceWarning>();
    // Added before the result line is made, so that its number covers both kinds. After a failed
    // compile the list is empty and changes nothing.
    warnings += int(accepted.size());
    if (end.succeeded()) {
        QString classFile = classBaseName(fileNamePart(sourceFile, profile)) + QStringLiteral(".class");
        // The package becomes folders: "a.b" and Main.java give "a/b/Main.class" where the
        // separator is "/". The name is copied first, since replace changes the string it is
        // called on.
        if (!packageName.isEmpty())
            classFile = QString(packageName).replace(QLatin1Char('.'), profile.pathSep) + profile.pathSep + classFile;
        out.append({compileTexts::succeededLine(classFile, warnings)});
    } else {
        // Only the heading is taken from this report, so it is made without the source lines.
        const CompileReport report = compileFailureReport(profile, sourceFile, end);
        QString first = compileTexts::failedLine(report.text);
        // Errors are counted in the result line only when javac ended by itself. After a crash or
        // a stop the heading stays, because it names the real reason even if some errors were
        // printed before.
        if (errors > 0 && end.kind == ChildEnd::Kind::Exited)
            first = compileTexts::failedCountLine(errors, end.outputDropped > 0);
        out.append({first});
    }
    static const QRegularExpression recompile(QStringLiteral("^Recompile with (-Xlint:\\S+) for details\\.$"));
    for (qsizetype i = 0; i < diagnostics.size(); ++i) {
        const JavacDiagnostic &d = diagnostics[i];
        if (d.sameAs >= 0)
            continue;
        const QRegularExpressionMatch advice = recompile.match(d.message);
        // The result line is always first in the list, so a size above 1 means there is a finding
        // the advice can be joined to. Otherwise the note goes on and gets a line of its own.
        // "Recompile with -Xlint:unchecked for details." yields the option "-Xlint:unchecked".
        if (d.kind == JavacDiagnostic::Kind::Note && advice.hasMatch() && !out.isEmpty() && out.size() > 1) {
            // The note it belongs to says how to see the detail.
            out.last().text += QLatin1Char(' ')
                               + compileTexts::detailAdvice(advice.captured(1), fileNamePart(sourceFile, profile));
            continue;
        }
        OutcomeLine line;
        const QString explanation = explainDiagnostic(d, names);
        // A note keeps its whole explanation, an error or a warning the short one. javac's words
        // follow in any case, so a finding without an explanation still says something.
        const QString said = d.kind == JavacDiagnostic::Kind::Note ? explanation : shortExplanation(explanation);
        line.text = placeWords(profile, sourceFile, d) + QStringLiteral(": ")
                    + (said.isEmpty() ? QString() : said + QLatin1Char(' ')) + javacSaid(d);
        if (repeats[i] > 0)
            line.text += QLatin1Char(' ') + compileTexts::sameAgainNote(repeats[i]);
        // A place is given only for this file and only within the lines at hand, which also keeps
        // the index d.line - 1 in range. Other findings are shown as text without a place.
        if (d.line > 0 && d.line <= sourceLines.size() && sameSourceFile(profile, d.file, sourceFile)) {
            line.line = d.line;
            // A negative column means none is known; the line is then still given. Otherwise the
            // column is converted against the decoded source line.
            const int column = diagnosticColumn(d);
            if (column >= 0)
                line.column = characterColumn(QString::fromUtf8(sourceLines[d.line - 1]), column);
        }
        out.append(line);
    }
    for (const SourceWarning &w : accepted)
        out.append(OutcomeLine{w.text, w.line, w.column});
    return out;
}

int outcomeTopLine(int linesBefore, const QList<OutcomeLine> &outcome, int visibleLines)
{
    // Looks for the first outcome line that has a place in the source; the result line has none.
    qsizetype finding = 0;
    while (finding < outcome.size() && outcome[finding].line <= 0)
        ++finding;
    // -1 says there is nothing to scroll to: no finding has a place, or no line is visible.
    if (finding >= outcome.size() || visibleLines < 1)
        return -1;
    // Each outcome line is taken as one row below the linesBefore rows. With 20 rows before, 10
    // visible and the finding at index 1, the row is 21 and the top becomes 20, the result line.
    // At index 12 the row is 32 and the top 23, so rows 23 to 32 show and the finding is the last.
    const int row = linesBefore + int(finding);
    if (row < visibleLines)
        return 0;
    // The count line above the finding when both fit, else the finding last.
    if (row - linesBefore < visibleLines)
        return linesBefore;
    return row - visibleLines + 1;
}

} // namespace kelda
