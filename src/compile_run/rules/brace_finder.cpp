#include "compile_run/rules/bracket_finder.h"

#include "compile_run/rules/bracket_reading.h"

#include <vector>

namespace kelda {

namespace {

using namespace bracket_reading;

// A block open while the lines are read.
struct Open {
    int brace;         // the lexeme
    int line;
    int indent;        // of the line that holds it
    bool deeper = false; // a line of its body stood deeper than that
    bool isSwitch = false;
};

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
                                       "строки %3. Строки ниже уже стоят левее тела блока, то есть блок на строке "
                                       "%3 кончается, а его «}» нет.")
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

} // namespace kelda
