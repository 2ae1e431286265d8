#include "compile_run/rules/compile_report.h"

#include <QRegularExpression>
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

} // namespace compileTexts

namespace {

// javac names a file as it was given; on Windows the separators and the case
// may differ.
bool sameFile(const Profile &profile, QString a, QString b)
{
    if (!profile.isWin())
        return a == b;
    a.replace(QLatin1Char('/'), QLatin1Char('\\'));
    b.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

int firstErrorLine(const Profile &profile, const QString &sourceFile, const QString &diagnostics)
{
    // "<file>.java:<line>: <kind>: <message>"; the shortest file part, so a
    // drive letter's colon stays in it.
    static const QRegularExpression diagnostic(QStringLiteral("^(.+?\\.java):(\\d+): (.*)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    for (const QString &line : diagnostics.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = diagnostic.match(line);
        if (!m.hasMatch() || m.captured(3).startsWith(QLatin1String("warning:")))
            continue;
        if (!sameFile(profile, m.captured(1), sourceFile))
            return 0;
        bool ok = false;
        const int number = m.captured(2).toInt(&ok);
        return ok ? number : 0;
    }
    return 0;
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
    report.errorLine = firstErrorLine(profile, sourceFile, detail);
    return report;
}

} // namespace kelda
