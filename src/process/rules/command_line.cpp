/*
 * Turns a program name and its arguments into one Windows command line, and splits such a line
 * back into words. The program name and the arguments follow different quoting rules: backslashes
 * escape nothing in the name, but they do count before a quote in an argument. The splitter
 * applies the same two rules, so a composed list comes back equal as long as the program name
 * holds no quote. Change one side only together with the other.
 */
#include "process/rules/command_line.h"

namespace kelda {

QString windowsProgramName(const QString &program)
{
    // The program name ends at the next quote, without backslash escapes; a
    // path cannot hold a quote.
    if (program.contains(QLatin1Char(' ')) || program.contains(QLatin1Char('\t')))
        return QLatin1Char('"') + program + QLatin1Char('"');
    return program;
}

QString windowsArgument(const QString &argument)
{
    // An empty argument needs its quotes, or it would vanish among the blanks between its
    // neighbours.
    const bool needsQuotes = argument.isEmpty() || argument.contains(QLatin1Char(' '))
                             || argument.contains(QLatin1Char('\t')) || argument.contains(QLatin1Char('\n'))
                             || argument.contains(QLatin1Char('\v')) || argument.contains(QLatin1Char('"'));
    if (!needsQuotes)
        return argument;
    // Backslashes count only before a quote: there each one is doubled, and
    // the quote itself is escaped; those before the closing quote are doubled.
    QString quoted(QLatin1Char('"'));
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // One backslash before a quote becomes 1 * 2 + 1 = 3, which reads back as one
            // backslash and a literal quote.
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
            quoted += c;
        } else {
            quoted += QString(backslashes, QLatin1Char('\\'));
            quoted += c;
        }
        backslashes = 0;
    }
    // Left single, a final backslash would escape the closing quote, and the next argument would
    // run into this one.
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

QString windowsCommandLine(const QString &executable, const QStringList &arguments)
{
    // With an empty executable the line begins with the blank before the first argument;
    // windowsStart uses this to append arguments after a batch file's name.
    QString line = windowsProgramName(executable);
    for (const QString &argument : arguments)
        line += QLatin1Char(' ') + windowsArgument(argument);
    return line;
}

QStringList splitWindowsCommandLine(const QString &commandLine)
{
    QStringList words;
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    const qsizetype n = commandLine.size();
    qsizetype i = 0;

    // The program name: up to the closing quote, or to the first blank.
    QString program;
    if (i < n && commandLine[i] == QLatin1Char('"')) {
        ++i;
        while (i < n && commandLine[i] != QLatin1Char('"'))
            program += commandLine[i++];
        if (i < n)
            ++i;
    } else {
        while (i < n && !isBlank(commandLine[i]))
            program += commandLine[i++];
    }
    words << program;

    while (true) {
        while (i < n && isBlank(commandLine[i]))
            ++i;
        // Tested after the blanks are skipped, so trailing blanks add no empty word.
        if (i >= n)
            break;
        QString word;
        bool quoted = false;
        while (i < n && (quoted || !isBlank(commandLine[i]))) {
            qsizetype backslashes = 0;
            while (i < n && commandLine[i] == QLatin1Char('\\')) {
                ++backslashes;
                ++i;
            }
            if (i < n && commandLine[i] == QLatin1Char('"')) {
                word += QString(backslashes / 2, QLatin1Char('\\'));
                if (backslashes % 2) {
                    word += QLatin1Char('"');
                    ++i;
                } else if (quoted && i + 1 < n && commandLine[i + 1] == QLatin1Char('"')) {
                    word += QLatin1Char('"'); // "" inside quotes: one quote
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            word += QString(backslashes, QLatin1Char('\\'));
            // The backslashes may have run up to the end or to a blank that ends the word, so both
            // are tested again.
            if (i < n && (quoted || !isBlank(commandLine[i])))
                word += commandLine[i++];
        }
        words << word;
    }
    return words;
}

} // namespace kelda
