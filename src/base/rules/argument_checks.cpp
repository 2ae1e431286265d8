/*
 * Scans text by code point for characters that would change the meaning of the line or argument it
 * is put into, and throws with the first one found. firstOf does the scan; the checks give it
 * their own tests, and characterName turns the hit into words for the message. Nothing is escaped
 * or altered: text either passes as it is or ends in a throw, so a check has to run before the
 * text is used. Empty text passes.
 */
#include "base/rules/argument_checks.h"

#include "base/rules/errors.h"

#include <QChar>

namespace kelda {

namespace {

bool isControl(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph;
}

template <typename Refused>
std::optional<char32_t> firstOf(QStringView text, Refused refused)
{
    for (const char32_t c : text.toUcs4())
        if (refused(c))
            return c;
    return std::nullopt;
}

// How the character is named in a message: itself in quotes when it can be
// seen, its code when it cannot.
QString characterName(char32_t c)
{
    // Padded to four digits, so a tab reads U+0009 and a line feed U+000A.
    const QString code = QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    if (isControl(c) || QChar::category(c) == QChar::Other_Format)
        return QStringLiteral("управляющий символ U+") + code;
    if (c == u' ')
        return QStringLiteral("пробел");
    if (QChar::isSpace(c))
        return QStringLiteral("символ U+") + code;
    return QStringLiteral("символ «%1»").arg(QString::fromUcs4(&c, 1));
}

} // namespace

std::optional<char32_t> cmdActiveCharacter(QStringView text, CmdPlace place)
{
    return firstOf(text, [place](char32_t c) {
        if (isControl(c) || c == u'"')
            return true;
        // `a&b` is therefore refused as Bare and accepted as Quoted.
        return place == CmdPlace::Bare
               && (c == u'&' || c == u'|' || c == u'<' || c == u'>' || c == u'^' || c == u'%' || c == u'!');
    });
}

std::optional<char32_t> controlCharacter(QStringView text)
{
    return firstOf(text, isControl);
}

bool isJavaIdentifierPart(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Symbol_Currency:
    case QChar::Punctuation_Connector:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
        return true;
    default:
        return false;
    }
}

void requireCmdLiteral(const QString &refused, const QString &what, const QString &text, CmdPlace place)
{
    if (const auto c = cmdActiveCharacter(text, place))
        errors::cmdActiveCharacter(refused, what, text, characterName(*c));
}

void requireNoneOf(const QString &refused, const QString &what, const QString &text, QStringView characters)
{
    const auto c = firstOf(text, [characters](char32_t c) {
        // Characters from U+10000 up are kept out of the cast, which would cut U+10026 down to
        // `&`.
        return isControl(c) || (c < 0x10000 && characters.contains(QChar(char16_t(c))));
    });
    if (c)
        errors::cmdActiveCharacter(refused, what, text, characterName(*c));
}

void requirePlainLine(const QString &refused, const QString &what, const QString &text)
{
    if (const auto c = controlCharacter(text))
        errors::cmdActiveCharacter(refused, what, text, characterName(*c));
}

void requireNoOptionLook(const QString &refused, const QString &argument)
{
    if (argument.startsWith(QLatin1Char('-')) || argument.startsWith(QLatin1Char('@')))
        errors::optionLookingArgument(refused, argument, argument.left(1));
}

void requireJavaClassName(const QString &refused, const QString &className)
{
    // The option look is tested first, so `-cp` gets the message about options rather than the one
    // about its character. The scan below tests each character alone, without regard to its place
    // in a part: `1a.B` passes.
    requireNoOptionLook(refused, className);
    if (const auto c = firstOf(className, [](char32_t c) { return c != u'.' && !isJavaIdentifierPart(c); }))
        errors::notJavaClassName(refused, className, characterName(*c));
}

} // namespace kelda
