#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kelda {

// Checks on outside text (file names, packages, folders, list entries)
// before it goes into a script line, a registry or manifest line, or a JDK
// tool's argument list. Each check throws KeldaError naming the text and the
// character at fault; the ordinary names pass unchanged.

// Where a text stands in a batch script line.
enum class CmdPlace {
    Bare,   // among the words of a command: & | < > ^ % ! " would change the command
    // Inside double quotes: only a quote (or a line break) ends the literal
    // stretch. % forms there are expanded from the user's own environment,
    // which cannot end the quotes, and are kept as written.
    Quoted,
};

// The first character of `text` that cmd would not take literally in that
// place; line breaks and every other control character count too.
std::optional<char32_t> cmdActiveCharacter(QStringView text, CmdPlace place);

// The first character that may not stand in a file line at all (a line break
// would start a line of its own, other control characters are not text).
std::optional<char32_t> controlCharacter(QStringView text);

// True for a character Java allows after the first in an identifier; the
// characters Java ignores there (controls, format characters) are refused.
bool isJavaIdentifierPart(char32_t c);

// `refused` says what was not done ("Скрипт не записан", ...); `what` names
// the text in the genitive case ("имени файла", "папке JDK", ...).
void requireCmdLiteral(const QString &refused, const QString &what, const QString &text, CmdPlace place);
void requirePlainLine(const QString &refused, const QString &what, const QString &text);
// Refuses the characters given, and every control character.
void requireNoneOf(const QString &refused, const QString &what, const QString &text, QStringView characters);

// An argument a JDK tool would read as an option ("-...") or as a file of
// further arguments ("@...").
void requireNoOptionLook(const QString &refused, const QString &argument);

// A class name as java and javaw take it: dot-separated Java identifiers
// (empty parts are let through: the launcher reports those itself). Also
// refuses what would look like an option or an argument file.
void requireJavaClassName(const QString &refused, const QString &className);

namespace refusalTexts {
inline const QString script = QStringLiteral("Скрипт не записан");
inline const QString command = QStringLiteral("Команда не выполнена");
inline const QString registry = QStringLiteral("Файл реестра не записан");
inline const QString jar = QStringLiteral("Jar-файл не собран");
} // namespace refusalTexts

} // namespace kelda
