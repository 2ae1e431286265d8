/*
 * Turns javac's plain text output into JavacDiagnostic records and works out which file and column
 * a record points at. Parsing is one forward pass over the lines: a header opens a record, a
 * header with a place may take the source line and caret after it, and indented lines are then
 * gathered until something else comes. The remaining functions read finished records and change
 * nothing in them. Columns stay in UTF-16 units until characterColumn converts them.
 */
#include "compile_run/rules/javac_diagnostics.h"

#include <QRegularExpression>

#include <algorithm>

namespace kelda {

namespace {

// "<file>.java:<line>: <kind>: <message>"; the shortest file part, so a
// drive letter's colon stays in it.
const QRegularExpression &placedHeader()
{
    static const QRegularExpression re(QStringLiteral("^(.+?\\.java):(\\d+): (error|warning|Note): ?(.*)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &placelessHeader()
{
    // Tried only after the placed form has failed. Here case counts and the blank after the colon
    // is required, so fewer ordinary lines pass for a header.
    static const QRegularExpression re(QStringLiteral("^(error|warning|Note): (.*)$"));
    return re;
}

// "1 error", "12 warnings": javac's count closes its output.
const QRegularExpression &countLine()
{
    static const QRegularExpression re(QStringLiteral("^\\d+ (error|errors|warning|warnings)$"));
    return re;
}

bool isCaretLine(const QString &line)
{
    const qsizetype caret = line.indexOf(QLatin1Char('^'));
    if (caret < 0)
        return false;
    // One caret is excused by its index; a second one, or any character but a blank or tab, makes
    // this an ordinary line.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (i != caret && line[i] != QLatin1Char(' ') && line[i] != QLatin1Char('\t'))
            return false;
    }
    return true;
}

JavacDiagnostic::Kind kindOf(const QString &word)
{
    if (word.compare(QLatin1String("warning"), Qt::CaseInsensitive) == 0)
        return JavacDiagnostic::Kind::Warning;
    if (word.compare(QLatin1String("note"), Qt::CaseInsensitive) == 0)
        return JavacDiagnostic::Kind::Note;
    return JavacDiagnostic::Kind::Error;
}

// A header opens a diagnostic; fills it and returns true.
bool readHeader(const QString &line, JavacDiagnostic &d)
{
    QRegularExpressionMatch m = placedHeader().match(line);
    if (m.hasMatch()) {
        bool ok = false;
        const int number = m.captured(2).toInt(&ok);
        // A line number too big for int makes the line no header at all. `d` is still untouched at
        // this point.
        if (!ok)
            return false;
        d.kind = kindOf(m.captured(3));
        d.file = m.captured(1);
        d.line = number;
        d.message = m.captured(4);
        return true;
    }
    m = placelessHeader().match(line);
    if (!m.hasMatch())
        return false;
    d.kind = kindOf(m.captured(1));
    d.message = m.captured(2);
    return true;
}

} // namespace

QList<JavacDiagnostic> parseJavacDiagnostics(const QString &output)
{
    QList<JavacDiagnostic> found;
    const QStringList lines = output.split(QLatin1Char('\n'));
    qsizetype i = 0;
    while (i < lines.size()) {
        JavacDiagnostic d;
        if (!readHeader(lines[i], d)) {
            ++i;
            continue;
        }
        d.firstTextLine = int(i);
        ++i;
        // The source line and the caret under it follow a placed header.
        if (d.line > 0) {
            // The pair is tried first, since the caret is what proves that the line above it is
            // source. Without a caret nothing is consumed, and the loop below may take the lines
            // as message text.
            if (i + 1 < lines.size() && isCaretLine(lines[i + 1])) {
                d.sourceLine = lines[i];
                d.caretLine = lines[i + 1];
                i += 2;
            } else if (i < lines.size() && isCaretLine(lines[i])) {
                d.caretLine = lines[i];
                ++i;
            }
            if (!d.caretLine.isEmpty())
                d.column = int(d.caretLine.indexOf(QLatin1Char('^')));
        }
        // The message's further lines, up to the next diagnostic or the count.
        while (i < lines.size()) {
            JavacDiagnostic next;
            // `next` is thrown away and `i` stays put, so the outer loop reads the same header
            // again as a record of its own.
            if (readHeader(lines[i], next) || countLine().match(lines[i]).hasMatch() || lines[i].isEmpty())
                break;
            if (!lines[i].startsWith(QLatin1Char(' ')) && !lines[i].startsWith(QLatin1Char('\t')))
                break;
            d.more.append(lines[i]);
            ++i;
        }
        d.textLineCount = int(i) - d.firstTextLine;
        found.append(d);
    }
    return found;
}

QString furtherLine(const JavacDiagnostic &d, QLatin1String label)
{
    for (const QString &line : d.more) {
        const QString trimmed = line.trimmed();
        // The colon must follow the label directly, so "symbol" does not pick up a line labelled
        // "symbols:".
        if (trimmed.startsWith(label) && trimmed.mid(label.size()).startsWith(QLatin1Char(':')))
            return trimmed.mid(label.size() + 1).trimmed();
    }
    return QString();
}

bool sameSourceFile(const Profile &profile, QString javacName, QString sourceFile)
{
    if (!profile.isWin())
        return javacName == sourceFile;
    javacName.replace(QLatin1Char('/'), QLatin1Char('\\'));
    sourceFile.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return javacName.compare(sourceFile, Qt::CaseInsensitive) == 0;
}

int firstErrorInFile(const Profile &profile, const QString &sourceFile, const QList<JavacDiagnostic> &diagnostics)
{
    for (qsizetype i = 0; i < diagnostics.size(); ++i) {
        const JavacDiagnostic &d = diagnostics[i];
        // Errors without a place are passed over, as they offer no line to go to.
        if (d.isError() && d.line > 0 && sameSourceFile(profile, d.file, sourceFile))
            return int(i);
    }
    return -1;
}

int diagnosticColumn(const JavacDiagnostic &d)
{
    static const QRegularExpression publicClass(QStringLiteral("^class (\\S+) is public, should be declared in a file named "));
    const QRegularExpressionMatch m = publicClass.match(d.message);
    if (!m.hasMatch() || d.column < 0)
        return d.column;
    const QRegularExpression named(QStringLiteral("\\bclass\\s+(") + QRegularExpression::escape(m.captured(1))
                                   + QStringLiteral(")\\b"));
    // The search starts at the caret: for "public class Foo {" with the caret at 7, the name is
    // found at 13. Without a match the caret's column stands.
    const QRegularExpressionMatch at = named.match(d.sourceLine, d.column);
    return at.hasMatch() ? int(at.capturedStart(1)) : d.column;
}

int characterColumn(const QString &line, int utf16Column)
{
    const qsizetype end = std::min<qsizetype>(std::max(utf16Column, 0), line.size());
    int characters = 0;
    for (qsizetype i = 0; i < end; ++i) {
        // A surrogate pair counts once: an emoji followed by "x" with column 3 gives 2. A column
        // inside a pair counts the whole pair.
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
            ++i;
        ++characters;
    }
    return characters;
}

} // namespace kelda
