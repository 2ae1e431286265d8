#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

namespace kelda {

// A failure that ends the current command. It carries the whole text the user
// sees: what failed, on which path, and the system's reason.
class KeldaError : public std::exception {
public:
    explicit KeldaError(QString text);
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// A command the user chose not to go on with (a question answered so): it
// ends quietly, with nothing more to report.
class CommandCancelled : public std::exception {
public:
    const char *what() const noexcept override { return "cancelled"; }
};

// The longest a path, a command line or a name stands in a message, in
// characters: a message box lays out its whole text, and one line of a
// megabyte keeps the window busy for minutes.
inline constexpr int kShownInMessage = 400;

// The text as a message shows it: whole when it is short enough, else its
// start and its end with "…" between them (a path keeps its first folders
// and its file name), never cutting a character in two.
QString shownInMessage(const QString &text, int maxChars = kShownInMessage);

// The texts of the failures every layer reports, kept in one place. Each
// shows the paths, command lines and names it is given as shownInMessage
// does.
namespace errors {
[[noreturn]] void cannotRead(const QString &path, const QString &reason);
[[noreturn]] void cannotWrite(const QString &path, const QString &reason);
[[noreturn]] void cannotChangeDir(const QString &path, const QString &reason);
[[noreturn]] void cannotStart(const QString &commandLine, int code, const QString &reason);
// No terminal ran the console: `why` says what each did and what to install.
[[noreturn]] void noTerminal(const QString &commandLine, const QString &why);
[[noreturn]] void noConsoleHost(const QString &commandLine, const QString &host);
// Outside text that would change what a script line, a file line or a tool's
// argument list does. `refused` says what was not done.
[[noreturn]] void cmdActiveCharacter(const QString &refused, const QString &what, const QString &text,
                                     const QString &character);
[[noreturn]] void optionLookingArgument(const QString &refused, const QString &argument, const QString &first);
[[noreturn]] void notJavaClassName(const QString &refused, const QString &name, const QString &character);
} // namespace errors

} // namespace kelda
