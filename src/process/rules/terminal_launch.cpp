/*
 * Holds the decisions behind opening a console in a terminal emulator, without touching files or
 * processes itself. The caller picks terminals and a launcher folder from the lists made here,
 * writes the launcher script to a file and gives the terminal that file's path as its last
 * argument. It then polls and asks for a verdict on what it saw, moving to the next terminal or,
 * when none is left, reporting every attempt. The path must stay a plain word throughout, while
 * the script carries the real command in shell quotes.
 */
#include "process/rules/terminal_launch.h"

namespace kelda {

namespace {

const QString kMinusE = QStringLiteral("-e");
const QString kMinusX = QStringLiteral("-x");

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

const QList<TerminalEmulator> &consoleTerminals()
{
    // The order matters beyond preference: foundTerminals keeps only the first entry that leads to
    // a given file.
    static const QList<TerminalEmulator> list = {
        {QStringLiteral("x-terminal-emulator"), {kMinusE}},
        // --wait keeps the command until its window closes, so a window that
        // never opened is seen as an end.
        {QStringLiteral("gnome-terminal"), {QStringLiteral("--wait"), QStringLiteral("--")}},
        {QStringLiteral("konsole"), {kMinusE}},
        {QStringLiteral("xfce4-terminal"), {kMinusX}},
        {QStringLiteral("mate-terminal"), {kMinusX}},
        {QStringLiteral("fly-term"), {kMinusE}},
        {QStringLiteral("qterminal"), {kMinusE}},
        {QStringLiteral("lxterminal"), {kMinusE}},
        {QStringLiteral("sakura"), {kMinusE}},
        {QStringLiteral("terminator"), {kMinusX}},
        {QStringLiteral("tilix"), {kMinusE}},
        {QStringLiteral("xterm"), {kMinusE}},
    };
    return list;
}

QStringList terminalRunOptions(const QString &programFileName)
{
    for (const TerminalEmulator &terminal : consoleTerminals()) {
        if (terminal.name == programFileName)
            return terminal.runOptions;
    }
    return {kMinusE};
}

QStringList terminalArguments(const QStringList &runOptions, const QString &launcher)
{
    return runOptions + QStringList{launcher};
}

bool isPlainWord(const QString &word)
{
    // A leading "-" could be read by the terminal as an option.
    if (word.isEmpty() || word.startsWith(QLatin1Char('-')))
        return false;
    // Compared as ASCII ranges on purpose: a Cyrillic letter is a letter to Qt, but not a plain
    // character here.
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '/'
                           || u == '.' || u == '_' || u == '+' || u == '-';
        if (!plain)
            return false;
    }
    return true;
}

QStringList launcherFolders(const LauncherFolderSources &s)
{
    QStringList candidates;
    const auto absolute = [](const QString &path) { return path.startsWith(QLatin1Char('/')); };
    // An unset variable arrives as an empty string, fails this test and adds no candidate, just
    // like a relative path.
    if (absolute(s.runtimeDir))
        candidates << joined(s.runtimeDir, QStringLiteral("kelda"));
    // The home folder stands in only when the cache folder is unset or relative, not when an
    // absolute one is dropped below for its characters.
    if (absolute(s.cacheHome))
        candidates << joined(s.cacheHome, QStringLiteral("kelda"));
    else if (absolute(s.home))
        candidates << joined(s.home, QStringLiteral(".cache/kelda"));
    // The temporary folder may be shared between users, so the user's number keeps the names
    // apart: "/tmp" and 1000 give "/tmp/kelda-1000".
    if (absolute(s.tempDir))
        candidates << joined(s.tempDir, QStringLiteral("kelda-%1").arg(s.userId));
    QStringList plain;
    for (const QString &folder : std::as_const(candidates)) {
        // Checked after joining, so the whole path counts: a home of "/home/a b" yields no folder.
        if (isPlainWord(folder) && !plain.contains(folder))
            plain << folder;
    }
    return plain;
}

QString noLauncherFolderText(const QStringList &folders)
{
    return QStringLiteral("Окно консоли не открылось: нет папки, из которой терминал может запустить программу "
                          "(проверены: %1). Такая папка должна принадлежать вам, быть закрыта для других и лежать "
                          "на диске, с которого можно запускать программы; сообщите об этом администратору "
                          "компьютера.")
        .arg(folders.isEmpty() ? QStringLiteral("ни одной") : folders.join(QStringLiteral(", ")));
}

QString launcherFileName(qint64 processId, quint64 serial)
{
    // Adds only letters, digits and "-", so a plain folder still gives a plain launcher path.
    // Process 4321 with serial 2 gives "console-4321-2".
    return QStringLiteral("console-%1-%2").arg(processId).arg(serial);
}

QByteArray shellQuoted(const QString &text)
{
    QByteArray quoted = "'";
    // Going byte by byte is enough, because in UTF-8 the quote's byte never occurs inside a longer
    // character. The text it's becomes 'it'\''s', and an empty text becomes '', still one word.
    for (const char c : text.toUtf8()) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

// The order of the script's lines is part of the protocol. rm runs without -f, so a missing file
// makes it fail and the script ends before it reaches the program. Once removed, the file stays
// open in the shell, which reads on to the end.
QByteArray consoleLauncherText(const QString &launcher, const QString &workingFolder, const QString &program,
                               const QStringList &arguments)
{
    QByteArray text = "#!/bin/sh\n"
                      "# Kelda's console: the terminal runs this file by its name, and it runs the\n"
                      "# program with its arguments exactly as Kelda gave them.\n";
    // Removed first: Kelda sees the console started; when Kelda removed it
    // first, this terminal came too late and runs nothing.
    // rm from the system's own folders: the search path is the pupil's and
    // passes to the program as it is.
    text += "command -p rm -- " + shellQuoted(launcher) + " 2>/dev/null || exit 0\n";
    if (!workingFolder.isEmpty()) {
        const QString refused = QStringLiteral("Не удалось перейти в папку %1. Нажмите Enter, чтобы закрыть окно.")
                                    .arg(workingFolder);
        // The message goes through %s, so a percent sign or backslash in the folder's name prints
        // as it is; read keeps the window open until Enter.
        text += "cd -- " + shellQuoted(workingFolder) + " || { printf '%s\\n' " + shellQuoted(refused)
                + "; read -r _; exit 1; }\n";
    }
    // exec replaces the shell, so the program itself is what the terminal waits for.
    text += "exec " + shellQuoted(program);
    for (const QString &argument : arguments)
        text += ' ' + shellQuoted(argument);
    text += '\n';
    return text;
}

ConsoleStart consoleStartVerdict(const ConsoleWatch &w)
{
    // Comes first: once the launcher has run, neither the terminal's exit code nor the time
    // matters.
    if (w.launcherGone)
        return ConsoleStart::Started;
    // A terminal that ended with code 0 passes this test: at 300 ms it is still Waiting, and at
    // 5000 ms the next check gives TryNext.
    if (w.terminalEnded && (w.terminalCrashed || w.terminalExitCode != 0))
        return ConsoleStart::TryNext;
    if (w.elapsedMs >= kConsoleStartMs)
        return ConsoleStart::TryNext;
    return ConsoleStart::Waiting;
}

QString noWorkingTerminalText(const QList<TerminalAttempt> &tried, const QStringList &searched)
{
    const QString install = QStringLiteral("Установите xterm (от имени администратора: apt install xterm) "
                                           "и запустите программу снова.");
    if (tried.isEmpty())
        return QStringLiteral("Окно консоли не открылось: на компьютере не найден ни один эмулятор терминала "
                              "(искали: %1).\n")
                   .arg(searched.join(QStringLiteral(", ")))
               + install;
    QString text = QStringLiteral("Окно консоли не открылось: ни один эмулятор терминала не запустил программу.\n");
    for (const TerminalAttempt &a : tried) {
        // Tested before the exit code, since a crashed attempt is marked as ended too. An attempt
        // that ended with code 0 falls to the last branch, because it was given up for time.
        if (a.crashed)
            text += QStringLiteral("%1: аварийно завершился сразу после запуска.\n").arg(a.terminal);
        else if (a.ended && a.exitCode != 0)
            text += QStringLiteral("%1: завершился сразу после запуска (код %2).\n").arg(a.terminal).arg(a.exitCode);
        else
            text += QStringLiteral("%1: не запустил программу за %2 с.\n").arg(a.terminal).arg(kConsoleStartMs / 1000);
    }
    return text + install;
}

} // namespace kelda
