#include "compile_run/rules/bracket_finder.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace kelda {

namespace {

// How far back a statement is followed to its start, and how far a block
// inside parentheses (a lambda's) is followed, in lines.
constexpr int kStatementLines = 12;
constexpr int kInnerBlockLines = 60;

// ---------------------------------------------------------------------------
// Reading the lexemes

struct Reader {
    const LexedSource &src;

    const Lexeme &at(int i) const { return src.lexemes()[std::size_t(i)]; }
    int lineOf(int i) const { return at(i).line; }
    const LexedLine &line(int l) const { return src.lines()[std::size_t(l)]; }
    int lineCount() const { return int(src.lines().size()); }
    bool hasLexemes(int l) const { return l >= 0 && l < lineCount() && line(l).first >= 0; }
    int indent(int l) const { return line(l).indent; }

    // Whether a statement starts with the line's first lexeme: it is the
    // text's first, or the lexeme before it closes a statement or a block.
    bool startsStatement(int l) const
    {
        const int first = line(l).first;
        if (first <= 0)
            return first == 0;
        return src.is(first - 1, ";") || src.is(first - 1, "{") || src.is(first - 1, "}") || src.is(first - 1, ":");
    }

    // The column, in UTF-16 units, of a byte of a line.
    int utf16Column(int l, int byteColumn) const
    {
        return int(QString::fromUtf8(src.lineText(l).first(std::min<qsizetype>(byteColumn, line(l).length))).size());
    }
    int columnOf(int i) const { return utf16Column(lineOf(i), at(i).column); }
    int columnAfter(int i) const { return utf16Column(lineOf(i), at(i).column + at(i).length); }

    QString text(int i) const { return QString::fromUtf8(src.textOf(i)); }
};

// What a block is, as in "у цикла for" and as in "закрывает цикл for".
struct BlockName {
    QString genitive;
    QString accusative;
};

BlockName named(const char *genitive, const char *accusative, const QString &name = QString())
{
    const auto fill = [&name](const char *form) {
        const QString text = QString::fromUtf8(form);
        return name.isEmpty() ? text : text + QStringLiteral(" «%1»").arg(name);
    };
    return BlockName{fill(genitive), fill(accusative)};
}

// What a block is, from the lexemes before its {.
BlockName blockName(const Reader &r, int brace)
{
    const LexedSource &s = r.src;
    const int p = brace - 1;
    if (s.is(p, ")")) {
        const int open = s.partner(p);
        const int w = open - 1;
        if (s.is(w, "if"))
            return named("блока if", "блок if");
        if (s.is(w, "for"))
            return named("цикла for", "цикл for");
        if (s.is(w, "while"))
            return named("цикла while", "цикл while");
        if (s.is(w, "switch"))
            return named("блока switch", "блок switch");
        if (s.is(w, "catch"))
            return named("блока catch", "блок catch");
        if (s.is(w, "try"))
            return named("блока try", "блок try");
        if (open >= 0 && s.isKind(w, LexemeKind::Word)) {
            const QString name = r.text(w);
            // new Name(...) { : an anonymous class.
            int k = w - 1;
            while (k >= 0 && (s.is(k, ".") || s.isKind(k, LexemeKind::Word)))
                --k;
            if (s.is(k, "new"))
                return named("анонимного класса", "анонимный класс");
            // A type before the name makes a method; a modifier alone, a constructor.
            const int before = w - 1;
            static const QStringList primitives{"void", "int", "long", "double", "float", "boolean", "char",
                                                "byte", "short"};
            if (s.isKind(before, LexemeKind::Word) || s.is(before, ">") || s.is(before, "]")
                || primitives.contains(r.text(before)))
                return named("метода", "метод", name);
            if (s.isKind(before, LexemeKind::Keyword) || before < 0 || s.is(before, "}") || s.is(before, ";")
                || s.is(before, "{"))
                return named("конструктора", "конструктор", name);
        }
        return named("блока", "блок");
    }
    if (s.is(p, "else"))
        return named("блока else", "блок else");
    if (s.is(p, "do"))
        return named("цикла do", "цикл do");
    if (s.is(p, "try"))
        return named("блока try", "блок try");
    if (s.is(p, "finally"))
        return named("блока finally", "блок finally");
    if (s.is(p, "->"))
        return named("лямбда-выражения", "лямбда-выражение");
    if (s.is(p, "=") || s.is(p, "]") || s.is(p, ",") || s.is(p, "{"))
        return named("массива", "массив");
    // class Name ... {
    for (int k = p; k >= 0 && k > p - 40; --k) {
        if (s.is(k, ";") || s.is(k, "{") || s.is(k, "}"))
            break;
        if (!s.isKind(k + 1, LexemeKind::Word))
            continue;
        const QString name = r.text(k + 1);
        if (s.is(k, "class"))
            return named("класса", "класс", name);
        if (s.is(k, "interface"))
            return named("интерфейса", "интерфейс", name);
        if (s.is(k, "enum"))
            return named("перечисления", "перечисление", name);
        if (s.is(k, "record"))
            return named("записи", "запись", name);
    }
    return named("блока", "блок");
}

bool isHeaderKeyword(const LexedSource &s, int i)
{
    return s.is(i, "if") || s.is(i, "for") || s.is(i, "while") || s.is(i, "switch") || s.is(i, "else")
           || s.is(i, "do") || s.is(i, "try") || s.is(i, "catch") || s.is(i, "finally");
}

// The last lexeme of a line, or -1.
int lastOn(const Reader &r, int l)
{
    return r.hasLexemes(l) ? r.line(l).end - 1 : -1;
}

// ---------------------------------------------------------------------------
// Braces against indentation

struct Open {
    int brace;         // the lexeme
    int line;
    int indent;        // of the line that holds it
    bool deeper = false; // a line of its body stood deeper than that
    bool isSwitch = false;
};

// The last line with lexemes before `l`, from `l - 1` down; -1 when none.
int codeLineBefore(const Reader &r, int l)
{
    for (int k = l - 1; k >= 0; --k) {
        if (r.hasLexemes(k))
            return k;
    }
    return -1;
}

BracketMistake missingCloseBrace(const Reader &r, const Open &block, int afterLine, bool atEnd)
{
    BracketMistake m;
    m.kind = BracketMistake::Kind::MissingCloseBrace;
    m.afterLine = afterLine + 1;
    m.line = afterLine + 1;
    m.column = r.columnAfter(lastOn(r, afterLine));
    m.blockLine = block.line + 1;
    m.block = blockName(r, block.brace).genitive;
    if (atEnd)
        m.explanation = QStringLiteral("Не хватает закрывающей скобки «}» у %1 из строки %2: допишите её после "
                                       "строки %3. Файл кончается, а этот блок так и не закрыт.")
                            .arg(m.block)
                            .arg(m.blockLine)
                            .arg(m.afterLine);
    else
        m.explanation = QStringLiteral("Не хватает закрывающей скобки «}» у %1 из строки %2: допишите её после "
                                       "строки %3. Строки ниже стоят с тем же отступом, что и начало блока, то "
                                       "есть блок на строке %3 кончается, а его «}» нет.")
                            .arg(m.block)
                            .arg(m.blockLine)
                            .arg(m.afterLine);
    return m;
}

// The braces read with the indentation: a block whose lines step back out
// to its own indentation or further without a } lacks one there. Gives the
// first such block, and how many were found.
std::optional<BracketMistake> findMissingCloseBrace(const Reader &r, int missing)
{
    const LexedSource &s = r.src;
    std::vector<Open> open;
    std::optional<BracketMistake> first;
    int found = 0;
    int lastCode = -1;
    for (int l = 0; l < r.lineCount(); ++l) {
        if (!r.hasLexemes(l))
            continue;
        const int I = r.indent(l);
        const int firstLexeme = r.line(l).first;
        const bool closes = s.is(firstLexeme, "}");
        if (!open.empty() && open.back().line < l && I > open.back().indent && !closes)
            open.back().deeper = true;
        if (closes) {
            // A } further left than the open blocks: those deeper than it lack theirs.
            qsizetype k = qsizetype(open.size()) - 1;
            while (k >= 0 && open[std::size_t(k)].indent > I)
                --k;
            if (k >= 0 && k < qsizetype(open.size()) - 1) {
                const Open &innermost = open.back();
                if (innermost.line < l && innermost.deeper) {
                    ++found;
                    if (!first)
                        first = missingCloseBrace(r, innermost, lastCode, false);
                }
                open.resize(std::size_t(k) + 1);
            }
        } else if (r.startsStatement(l)) {
            const bool caseLabel = s.is(firstLexeme, "case") || s.is(firstLexeme, "default");
            while (!open.empty() && open.back().line < l && open.back().deeper && I <= open.back().indent
                   && !(open.back().isSwitch && caseLabel)) {
                ++found;
                if (!first)
                    first = missingCloseBrace(r, open.back(), lastCode, false);
                open.pop_back();
            }
        }
        for (int i = firstLexeme; i < r.line(l).end; ++i) {
            if (s.is(i, "{")) {
                Open o;
                o.brace = i;
                o.line = l;
                o.indent = I;
                o.isSwitch = s.is(i - 1, ")") && s.is(s.partner(i - 1) - 1, "switch");
                open.push_back(o);
            } else if (s.is(i, "}") && !open.empty()) {
                open.pop_back();
            }
        }
        lastCode = l;
    }
    // Still open at the end: said only of a block whose body the pupil
    // indented, else the indentation tells nothing of where it ends.
    if (!first && !open.empty() && lastCode >= 0) {
        if (!open.back().deeper)
            return std::nullopt;
        ++found;
        first = missingCloseBrace(r, open.back(), lastCode, true);
    }
    // More blocks that step out than braces missing: the indentation does
    // not follow the braces well enough to tell which one it is.
    if (found > missing)
        return std::nullopt;
    return first;
}

// A header line at `indent` above a } at `closeLine`, whose body below it is
// indented and closed by that } but which has no { of its own.
std::optional<BracketMistake> findMissingOpenBrace(const Reader &r, int closeLine, int indent)
{
    const LexedSource &s = r.src;
    for (int l = closeLine - 1; l >= 0 && l > closeLine - 200; --l) {
        if (!r.hasLexemes(l) || r.indent(l) > indent)
            continue;
        if (r.indent(l) < indent)
            return std::nullopt;
        const int last = lastOn(r, l);
        int firstWord = r.line(l).first;
        if (s.is(firstWord, "}"))
            ++firstWord;
        const bool header = isHeaderKeyword(s, firstWord) || s.is(last, ")");
        const int next = [&] {
            for (int k = l + 1; k < closeLine; ++k) {
                if (r.hasLexemes(k))
                    return k;
            }
            return -1;
        }();
        if (!header || next < 0 || r.indent(next) <= indent || s.is(last, ";") || s.is(last, "{")
            || s.is(last, "}"))
            return std::nullopt;
        BracketMistake m;
        m.kind = BracketMistake::Kind::MissingOpenBrace;
        m.line = l + 1;
        m.afterLine = l + 1;
        m.column = r.columnAfter(last);
        m.blockLine = l + 1;
        const QString what = isHeaderKeyword(s, firstWord) ? QStringLiteral("«%1»").arg(r.text(firstWord))
                                                           : QStringLiteral("в строке %1").arg(l + 1);
        m.block = what;
        m.explanation = QStringLiteral("Не хватает открывающей скобки «{» в конце строки %1: допишите её после "
                                       "заголовка %2. Строки ниже сдвинуты вправо как его тело, и закрывающая "
                                       "«}» в строке %3 у него есть, а открывающей нет.")
                            .arg(l + 1)
                            .arg(isHeaderKeyword(s, firstWord) ? what : QStringLiteral("выше"))
                            .arg(closeLine + 1);
        return m;
    }
    return std::nullopt;
}

// A } by count with no block left to close, or one that closes its block
// while the lines below still stand as that block's body.
std::optional<BracketMistake> findExtraCloseBrace(const Reader &r)
{
    const LexedSource &s = r.src;
    std::vector<Open> open;
    std::optional<BracketMistake> early;
    for (int l = 0; l < r.lineCount(); ++l) {
        if (!r.hasLexemes(l))
            continue;
        const int I = r.indent(l);
        for (int i = r.line(l).first; i < r.line(l).end; ++i) {
            if (s.is(i, "{")) {
                open.push_back(Open{i, l, I});
                continue;
            }
            if (!s.is(i, "}"))
                continue;
            BracketMistake m;
            m.kind = BracketMistake::Kind::ExtraCloseBrace;
            m.line = l + 1;
            m.afterLine = l + 1;
            m.column = r.columnOf(i);
            if (open.empty()) {
                if (early)
                    return early;
                if (auto header = findMissingOpenBrace(r, l, I))
                    return header;
                m.explanation = QStringLiteral("Лишняя закрывающая скобка «}» в строке %1: уберите её. У неё нет "
                                               "своей открывающей «{»: все блоки выше уже закрыты.")
                                    .arg(l + 1);
                return m;
            }
            const Open block = open.back();
            open.pop_back();
            if (early || block.line == l)
                continue;
            // Only what closes the line's code counts: "}", "});", "},".
            bool endsLine = true;
            for (int k = i + 1; k < r.line(l).end; ++k)
                endsLine = endsLine && (s.is(k, ";") || s.is(k, ")") || s.is(k, ","));
            const int next = [&] {
                for (int k = l + 1; k < r.lineCount(); ++k) {
                    if (r.hasLexemes(k))
                        return k;
                }
                return -1;
            }();
            if (!endsLine || next < 0 || s.is(r.line(next).first, "}") || r.indent(next) <= block.indent)
                continue;
            if (auto header = findMissingOpenBrace(r, l, I)) {
                early = header;
                continue;
            }
            m.blockLine = block.line + 1;
            const BlockName name = blockName(r, block.brace);
            m.block = name.genitive;
            m.explanation = QStringLiteral("Лишняя закрывающая скобка «}» в строке %1: уберите её. Она закрывает "
                                           "%2 из строки %3 раньше времени, и строки ниже, сдвинутые как его "
                                           "тело, оказываются вне него.")
                                .arg(l + 1)
                                .arg(name.accusative, QString::number(m.blockLine));
            early = m;
        }
    }
    return early;
}

// ---------------------------------------------------------------------------
// Parentheses in one statement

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

int braceBalance(const LexedSource &s)
{
    int balance = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (s.is(i, "{"))
            ++balance;
        else if (s.is(i, "}"))
            --balance;
    }
    return balance;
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

std::optional<BracketMistake> findBraceMistake(const LexedSource &source)
{
    if (!source.isRead() || source.size() == 0)
        return std::nullopt;
    const Reader r{source};
    const int balance = braceBalance(source);
    if (balance > 0)
        return findMissingCloseBrace(r, balance);
    if (balance < 0)
        return findExtraCloseBrace(r);
    return std::nullopt;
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
