#include "compile_run/rules/bracket_finder.h"

#include "compile_run/rules/bracket_reading.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace kelda {

namespace {

using namespace bracket_reading;

// How far back a statement is followed to its start, and how far a block
// inside parentheses (a lambda's) is followed, in lines.
constexpr int kStatementLines = 12;
constexpr int kInnerBlockLines = 60;

// Whether the { at `brace`, inside parentheses, opens a body that belongs
// there: a lambda's, an anonymous class's, an array's.
bool innerBlock(const LexedSource &s, int brace)
{
    const int p = brace - 1;
    if (s.is(p, "->") || s.is(p, "=") || s.is(p, ",") || s.is(p, "(") || s.is(p, "]") || s.is(p, "{"))
        return true;
    if (!s.is(p, ")"))
        return false;
    int k = s.partner(p) - 1;
    if (k < -1)
        return false;
    while (k >= 0 && (s.isKind(k, LexemeKind::Word) || s.is(k, ".") || s.is(k, "<") || s.is(k, ">")))
        --k;
    return s.is(k, "new");
}

BracketMistake extraParen(const Reader &r, int paren)
{
    BracketMistake m;
    m.kind = BracketMistake::Kind::ExtraCloseParen;
    m.line = r.lineOf(paren) + 1;
    m.afterLine = m.line;
    m.column = r.columnOf(paren);
    m.explanation = QStringLiteral("Лишняя закрывающая скобка «)» в строке %1: уберите её. У неё нет своей "
                                   "открывающей «(».")
                        .arg(m.line);
    return m;
}

// The ( at `open` is not closed before `end` ends its statement (a ; or a {;
// -1: the line's end): the ) goes after the lexeme before.
BracketMistake missingParen(const Reader &r, int open, int last, int end)
{
    const LexedSource &s = r.src;
    BracketMistake m;
    m.kind = BracketMistake::Kind::MissingCloseParen;
    m.line = r.lineOf(last) + 1;
    m.afterLine = m.line;
    m.column = r.columnAfter(last);
    m.blockLine = r.lineOf(open) + 1;
    const QString after = s.isKind(open - 1, LexemeKind::Word) || s.isKind(open - 1, LexemeKind::Keyword)
                              ? QStringLiteral(" после «%1»").arg(r.text(open - 1))
                              : QString();
    const bool sameLine = end >= 0 && r.lineOf(end) == r.lineOf(last);
    const QString where = sameLine && s.is(end, ";") ? QStringLiteral("перед «;»")
                          : sameLine && s.is(end, "{") ? QStringLiteral("перед «{»")
                                                       : QStringLiteral("в конце строки %1").arg(m.line);
    m.explanation = QStringLiteral("Не хватает закрывающей скобки «)»: допишите её %1. Скобка «(»%2 в строке %3 "
                                   "открыта, но не закрыта.")
                        .arg(where, after, QString::number(m.blockLine));
    return m;
}

// The parentheses of the statements that end on javac's line, from the
// start of the first of them.
std::optional<BracketMistake> parenMistakeAt(const Reader &r, int javacLine)
{
    const LexedSource &s = r.src;
    if (!r.hasLexemes(javacLine))
        return std::nullopt;
    // A line that closes what an earlier one opened ("});") goes on from there.
    int start = javacLine;
    for (int steps = 0; steps < kStatementLines; ++steps) {
        const int first = r.line(start).first;
        const int opened = s.partner(first);
        if (!(s.is(first, "}") || s.is(first, ")")) || opened < 0 || r.lineOf(opened) >= start)
            break;
        start = r.lineOf(opened);
    }
    const int top = start;
    while (start > top - kStatementLines && !r.startsStatement(start)) {
        const int before = codeLineBefore(r, start);
        if (before < 0)
            break;
        start = before;
    }
    std::vector<int> open;
    int semicolons = 0;
    int end = r.line(javacLine).end;
    int lastLine = javacLine;
    for (int i = r.line(start).first; i < s.size(); ++i) {
        // Past javac's line only a { that ends a header still open counts.
        if (i >= end && !(i == end && s.is(i, "{") && !open.empty()))
            break;
        if (s.is(i, "(")) {
            if (open.empty())
                semicolons = 0;
            open.push_back(i);
        } else if (s.is(i, ")")) {
            if (open.empty())
                return extraParen(r, i);
            open.pop_back();
        } else if (s.is(i, ";")) {
            if (open.empty())
                continue;
            if (s.is(open.front() - 1, "for") && ++semicolons <= 2)
                continue;
            return missingParen(r, open.back(), i - 1, i);
        } else if (s.is(i, "{") || s.is(i, "}")) {
            if (open.empty())
                continue;
            if (s.is(i, "}") || !innerBlock(s, i))
                return missingParen(r, open.back(), i - 1, i);
            // The statement goes on after the block, to the end of its line.
            const int close = s.partner(i);
            if (close < 0 || r.lineOf(close) > javacLine + kInnerBlockLines)
                return std::nullopt;
            i = close;
            lastLine = std::max(lastLine, r.lineOf(close));
            end = std::max(end, r.line(lastLine).end);
        }
    }
    if (open.empty())
        return std::nullopt;
    // Open at the line's end: the statement ends there only when the next
    // line starts one of its own.
    for (int k = lastLine + 1; k < r.lineCount(); ++k) {
        if (!r.hasLexemes(k))
            continue;
        if (!r.startsStatement(k))
            return std::nullopt;
        break;
    }
    return missingParen(r, open.back(), end - 1, -1);
}

} // namespace

BracketFamily bracketFamily(const QString &message)
{
    static const QRegularExpression braces(QStringLiteral(
        "^(reached end of file while parsing|illegal start of type|class, interface, enum, or record expected|"
        "'else' without 'if'|<identifier> expected|invalid method declaration; return type required|"
        "'(catch|finally)' without 'try'|orphaned (case|default)|'try' without 'catch'.*)$"));
    static const QRegularExpression parens(QStringLiteral("^('\\)' expected|';' expected|not a statement)$"));
    if (message == QLatin1String("illegal start of expression"))
        return BracketFamily::Both;
    if (braces.match(message).hasMatch())
        return BracketFamily::Braces;
    if (parens.match(message).hasMatch())
        return BracketFamily::Parens;
    return BracketFamily::None;
}

bool isBracketFamily(const QString &message)
{
    return bracketFamily(message) != BracketFamily::None;
}

std::optional<BracketMistake> findParenMistake(const LexedSource &source, int javacLine)
{
    if (!source.isRead() || source.size() == 0)
        return std::nullopt;
    const Reader r{source};
    return parenMistakeAt(r, std::clamp(javacLine - 1, 0, r.lineCount() - 1));
}

std::optional<BracketMistake> findBracketMistake(const LexedSource &source, const QString &message, int javacLine)
{
    const BracketFamily family = bracketFamily(message);
    if (family == BracketFamily::Parens || family == BracketFamily::Both) {
        if (auto paren = findParenMistake(source, javacLine))
            return paren;
    }
    if (family == BracketFamily::Braces || family == BracketFamily::Both)
        return findBraceMistake(source);
    return std::nullopt;
}

} // namespace kelda
