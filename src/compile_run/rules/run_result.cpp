/*
 * Reads the small text record of how a program's run ended and words it for the user.
 * readRunResult accepts a record whole or not at all: a first line naming the format, one "key
 * value" line per fact with escaped values, and a closing "end". From the resulting RunResult,
 * runResultPlace works out the source line of an exception, and runResultLine makes the one-line
 * report, using that place when there is one. The remaining functions settle the record's folder,
 * file name and command-line option.
 */
#include "compile_run/rules/run_result.h"

#include "compile_run/rules/javac_diagnostics.h"
#include "base/rules/paths.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>

namespace kelda {

namespace {

const QByteArray kFirstLine = "kelda-run-result 1";

// Undoes the escapes \\, \n, \r, \t and \x with two lower-case hex digits. Another character after
// a backslash, a backslash at the end or a raw control byte refuses the whole value.
std::optional<QByteArray> unescaped(const QByteArray &value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            const auto hex = [](char d) { return QByteArrayView("0123456789abcdef").indexOf(d); };
            // i stands on the x, so the digits are at i + 1 and i + 2: "\x1b" gives 1 * 16 + 11 =
            // 27.
            if (i + 2 >= value.size() || hex(value[i + 1]) < 0 || hex(value[i + 2]) < 0)
                return std::nullopt;
            out += char(hex(value[i + 1]) * 16 + hex(value[i + 2]));
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::optional<int> number(const QString &text, int lowest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Comparing with the number written back refuses its other spellings, such as "+5" or "007".
    if (!ok || value < lowest || text != QString::number(value))
        return std::nullopt;
    return value;
}

// A path below the run's folder: plain names joined by "/".
bool relativePath(const QString &path)
{
    if (path.isEmpty())
        return false;
    // An empty part means a leading, trailing or doubled "/". The other tests refuse steps up with
    // "..", backslashes and drive letters, any of which could lead the joined path out of the
    // run's folder.
    for (const QString &part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")
            || part.contains(QLatin1Char('\\')) || part.contains(QLatin1Char(':')))
            return false;
    }
    return true;
}

QString simpleName(const QString &className)
{
    return className.mid(className.lastIndexOf(QLatin1Char('.')) + 1);
}

QString capitalized(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString withoutTrailingSeparators(QString folder)
{
    // Stops at one character, so that the root "/" is kept.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

} // namespace

std::optional<RunResult> readRunResult(const QByteArray &text)
{
    if (text.size() > kRunResultBytes || !text.endsWith('\n'))
        return std::nullopt;
    QList<QByteArray> lines = text.split('\n');
    // The final newline leaves an empty last piece; without it the last line must be "end", which
    // a record cut short lacks.
    lines.removeLast();
    if (lines.size() < 2 || lines.first() != kFirstLine || lines.last() != "end")
        return std::nullopt;
    RunResult result;
    QSet<QByteArray> seen;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype blank = line.indexOf(' ');
        if (blank <= 0)
            return std::nullopt;
        const QByteArray key = line.left(blank);
        // Unescaping comes after the split, so a line break inside a value, written as \n, does
        // not end its line.
        const std::optional<QByteArray> raw = unescaped(line.mid(blank + 1));
        if (!raw || seen.contains(key))
            return std::nullopt;
        // A key that the chain below does not know is recorded too: it is passed over, but must
        // still be well formed and appear once.
        seen.insert(key);
        const QString value = QString::fromUtf8(*raw);
        if (key == "ending") {
            static const QList<std::pair<QString, RunResult::Ending>> endings = {
                {QStringLiteral("exited"), RunResult::Ending::Exited},
                {QStringLiteral("signalled"), RunResult::Ending::Signalled},
                {QStringLiteral("interrupted"), RunResult::Ending::Interrupted},
                {QStringLiteral("closed"), RunResult::Ending::Closed},
                {QStringLiteral("not-started"), RunResult::Ending::NotStarted}};
            const auto found = std::find_if(endings.begin(), endings.end(),
                                            [&](const auto &e) { return e.first == value; });
            if (found == endings.end())
                return std::nullopt;
            result.ending = found->second;
        } else if (key == "code") {
            const std::optional<int> code = number(value, INT_MIN);
            if (!code)
                return std::nullopt;
            result.code = *code;
        } else if (key == "line") {
            const std::optional<int> line = number(value, 1);
            if (!line)
                return std::nullopt;
            result.line = *line;
        } else if (key == "program") {
            result.program = value;
        } else if (key == "start-error") {
            result.startError = value;
        } else if (key == "exception") {
            result.exceptionClass = value;
        } else if (key == "message") {
            result.message = value;
        } else if (key == "summary") {
            result.summary = value;
        } else if (key == "explanation") {
            result.explanation = value;
        } else if (key == "launcher-error") {
            // The text shares the summary field with the "summary" key; the flag makes
            // runResultLine word it as a failed start.
            result.launcherError = true;
            result.summary = value;
        } else if (key == "file") {
            if (!relativePath(value))
                return std::nullopt;
            result.file = value;
        }
    }
    // The ending and the code are required. File and line come together or not at all, and only
    // with a non-empty exception, whose place they give.
    if (!seen.contains("ending") || !seen.contains("code") || seen.contains("file") != seen.contains("line")
        || (seen.contains("file") && result.exceptionClass.isEmpty()))
        return std::nullopt;
    return result;
}

QString runResultFolder(const Profile &profile, const QString &runtimeDir, const QString &localAppData,
                        const QString &tempDir, const QString &userId)
{
    if (profile.isWin()) {
        const QString base = withoutTrailingSeparators(localAppData.isEmpty() ? tempDir : localAppData);
        return base + QStringLiteral("\\Kelda\\runs");
    }
    // An empty or relative runtime folder falls through to the temporary folder, where the user id
    // in the name keeps users who share that folder apart. "/run/user/1000/" gives
    // "/run/user/1000/kelda".
    if (runtimeDir.startsWith(QLatin1Char('/')))
        return withoutTrailingSeparators(runtimeDir) + QStringLiteral("/kelda");
    return withoutTrailingSeparators(tempDir) + QStringLiteral("/kelda-runs-") + userId;
}

QString runResultFileName(const QString &runId)
{
    return QStringLiteral("run-") + runId + QStringLiteral(".result");
}

bool isRunResultFileName(const QString &name)
{
    // Matches what runResultFileName makes from an id of ASCII letters and digits, and the same
    // name with a number and ".tmp" behind it: "run-a1.result" and "run-a1.result.42.tmp".
    static const QRegularExpression pattern(QStringLiteral("^run-[A-Za-z0-9]+\\.result(\\.[0-9]+\\.tmp)?$"));
    return pattern.match(name).hasMatch();
}

QString runResultOption(const QString &path)
{
    return QStringLiteral("--result=") + path;
}

std::optional<RunPlace> runResultPlace(const Profile &profile, const RunResult &result, const QString &runFolder)
{
    if (result.file.isEmpty() || result.line < 1 || result.exceptionClass.isEmpty())
        return std::nullopt;
    QString relative = result.file;
    relative.replace(QLatin1Char('/'), profile.pathSep);
    RunPlace place;
    // With a backslash as separator, "com/example/Main.java" in the folder "D:\work\" becomes
    // "D:\work\com\example\Main.java".
    place.file = withoutTrailingSeparators(runFolder) + profile.pathSep + relative;
    place.line = result.line;
    place.text = result.exceptionClass;
    if (!result.message.isEmpty())
        place.text += QStringLiteral(": ") + result.message;
    if (!result.explanation.isEmpty())
        place.text += QLatin1Char('\n') + capitalized(result.explanation);
    return place;
}

QString runResultLine(const Profile &profile, const RunResult &result, const QString &runFolder,
                      const QString &currentFile)
{
    // The other endings are answered here in full; what follows deals with Exited alone, testing
    // for a launcher error first, then an exception, then reporting a plain exit code.
    switch (result.ending) {
    case RunResult::Ending::NotStarted:
        return QStringLiteral("Не удалось запустить %1: %2").arg(result.program, result.startError);
    case RunResult::Ending::Interrupted:
        return QStringLiteral("Программа остановлена (Ctrl+C).");
    case RunResult::Ending::Closed:
        return QStringLiteral("Программа остановлена: окно консоли закрыто.");
    case RunResult::Ending::Signalled:
        return QStringLiteral("Программа прервана (сигнал %1)").arg(result.code);
    case RunResult::Ending::Exited:
        break;
    }
    if (result.launcherError)
        return QStringLiteral("Программа не запустилась: ") + result.summary;
    if (result.exceptionClass.isEmpty())
        return QStringLiteral("Программа завершилась (код %1)").arg(result.code);
    QString line = QStringLiteral("Программа завершилась с ошибкой");
    // One arg() call fills in both values, so a "%2" inside the summary stays as it is.
    // "java.lang.ArithmeticException" is shown as "ArithmeticException".
    line += result.summary.isEmpty()
                ? QStringLiteral(" (%1)").arg(simpleName(result.exceptionClass))
                : QStringLiteral(": %1 (%2)").arg(result.summary, simpleName(result.exceptionClass));
    if (const std::optional<RunPlace> place = runResultPlace(profile, result, runFolder)) {
        line += QStringLiteral(", строка %1").arg(place->line);
        // The file is named only when the exception's place is not in currentFile; otherwise the
        // line number is enough.
        if (!sameSourceFile(profile, place->file, currentFile))
            line += QStringLiteral(" файла ") + fileNamePart(place->file, profile);
    }
    return line;
}

} // namespace kelda
