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

// The texts of the failures every layer reports, kept in one place.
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
