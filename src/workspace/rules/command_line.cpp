/*
 * Builds command lines and terminal calls from the values passed in; whether a program exists is
 * asked only through the caller's finder.
 */
#include "workspace/rules/command_line.h"

namespace kelda {

QString windowsCommandLine(const QString &executable, const QStringList &arguments)
{
    auto quoted = [](const QString &s) {
        if (s.contains(QLatin1Char(' ')) && !s.contains(QLatin1Char('"')))
            return QLatin1Char('"') + s + QLatin1Char('"');
        return s;
    };
    // An empty executable leaves the line starting with the blank before the first argument, so
    // the result can be appended to another command. For example, javac with -g and "A B.java"
    // gives: javac -g "A B.java".
    QString line = quoted(executable);
    for (const QString &argument : arguments)
        line += QLatin1Char(' ') + quoted(argument);
    return line;
}

const QList<QPair<QString, QString>> &terminalEmulators()
{
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("x-terminal-emulator"), QStringLiteral("-e")},
        {QStringLiteral("gnome-terminal"), QStringLiteral("--")},
        {QStringLiteral("konsole"), QStringLiteral("-e")},
        {QStringLiteral("xfce4-terminal"), QStringLiteral("-x")},
        {QStringLiteral("mate-terminal"), QStringLiteral("-x")},
        {QStringLiteral("lxterminal"), QStringLiteral("-e")},
        {QStringLiteral("xterm"), QStringLiteral("-e")},
    };
    return list;
}

std::unique_ptr<TerminalCommand> terminalCommand(const QString &executable, const QStringList &arguments,
                                                 const ExecutableFinder &find)
{
    // The list's order is the preference: the search ends at the first name the finder gives a
    // path for.
    for (const auto &[name, option] : terminalEmulators()) {
        const QString path = find(name);
        if (path.isEmpty())
            continue;
        auto command = std::make_unique<TerminalCommand>();
        command->program = path;
        command->arguments << option << executable << arguments;
        return command;
    }
    return nullptr;
}

} // namespace kelda
