/*
 * Turns a failure into the finished text the user reads and throws it as a KeldaError, so none of
 * the functions in `errors` comes back to its caller. Long values are cut first, then put into the
 * fixed wording, and the exception carries the result. Nothing here keeps state between calls.
 */
#include "base/rules/errors.h"

#include <QStringList>

#include <algorithm>

namespace kelda {

// m_text is declared before m_utf8 and so is set first; the UTF-8 copy must come from m_text,
// since `text` has been moved from by then. Keeping the copy in the object lets what() return a
// pointer that lives as long as the exception.
KeldaError::KeldaError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}

QString shownInMessage(const QString &text, int maxChars)
{
    if (text.size() <= maxChars)
        return text;
    const QString gap = QStringLiteral("…");
    // With the limit of 400, one place goes to the gap and 399 remain: 199 for the head and 200
    // for the tail. The floor of 2 leaves each side one unit even under a tiny limit.
    const qsizetype room = std::max<qsizetype>(maxChars - gap.size(), 2);
    qsizetype head = room / 2;
    qsizetype tail = room - head;
    // Neither side keeps half of a surrogate pair.
    if (head > 0 && text[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && text[text.size() - tail].isLowSurrogate())
        --tail;
    return text.left(head) + gap + text.right(tail);
}

namespace errors {

namespace {

// The limit holds for each value separately, so a message with a path and a reason can carry up to
// 800 characters of them besides its own wording.
QString shown(const QString &text)
{
    return shownInMessage(text);
}

} // namespace

void cannotRead(const QString &path, const QString &reason)
{
    // Both values go into one arg() call, so a "%2" inside the path stays as it is and is not
    // taken for a place to fill.
    throw KeldaError(QStringLiteral("Не удалось прочитать файл %1\n%2").arg(shown(path), shown(reason)));
}

void cannotWrite(const QString &path, const QString &reason)
{
    throw KeldaError(QStringLiteral("Не удалось записать файл %1\n%2").arg(shown(path), shown(reason)));
}

void cannotChangeDir(const QString &path, const QString &reason)
{
    throw KeldaError(QStringLiteral("Не удалось перейти в папку %1\n%2").arg(shown(path), shown(reason)));
}

void cannotStart(const QString &commandLine, int code, const QString &reason)
{
    QString text = QStringLiteral("Failed to execute %1 : %2").arg(shown(commandLine)).arg(code);
    // Without a reason the message ends after the code, with no empty second line.
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + shown(reason);
    throw KeldaError(text);
}

void noTerminal(const QString &commandLine, const QString &why)
{
    // `why` is appended after the substitution and uncut, so its percent signs and its full length
    // survive.
    throw KeldaError(QStringLiteral("Failed to execute %1 : 2\n").arg(shown(commandLine)) + why);
}

void noConsoleHost(const QString &commandLine, const QString &host)
{
    throw KeldaError(QStringLiteral("Failed to execute %1 : 2\n"
                                    "Не найдена программа %2, в окне которой запускается программа. "
                                    "Она ставится вместе с Kelda, рядом с ней; переустановите Kelda.")
                         .arg(shown(commandLine), shown(host)));
}

void cmdActiveCharacter(const QString &refused, const QString &what, const QString &text, const QString &character)
{
    throw KeldaError(QStringLiteral("%1: в %2 «%3» стоит %4. Такой символ изменил бы команду; "
                                    "переименуйте файл или папку.")
                         .arg(shown(refused), what, shown(text), character));
}

void optionLookingArgument(const QString &refused, const QString &argument, const QString &first)
{
    throw KeldaError(QStringLiteral("%1: имя «%2» начинается с «%3», и инструмент JDK принял бы его "
                                    "за ключ или файл аргументов. Переименуйте файл.")
                         .arg(shown(refused), shown(argument), first));
}

void notJavaClassName(const QString &refused, const QString &name, const QString &character)
{
    throw KeldaError(QStringLiteral("%1: «%2» не может быть именем класса Java, в нём стоит %3. "
                                    "Переименуйте файл или исправьте строку package.")
                         .arg(shown(refused), shown(name), character));
}

} // namespace errors

} // namespace kelda
