/*
 * Turns the bytes of a Java text into lines, lexemes and bracket partners. The constructor does
 * all of this in a fixed order: lines are split first because each lexeme finds its line by
 * offset, then the tokenizer's tokens are filtered and cut, and brackets are paired last, over the
 * finished lexeme list. The lookups afterwards only check the index and read what was built, and
 * fromLines() joins its lines and goes through the same constructor.
 */
#include "java/rules/java_lexemes.h"

#include "java/rules/java_tokenizer.h"

#include <algorithm>
#include <array>

namespace kelda {

namespace {

// The description of LexedLine::indent in the header states this width too, so the two must change
// together.
constexpr int kTabWidth = 4;

// Java's operators of more than one byte, the longest first, so that a run of
// operator bytes is cut as javac cuts it.
constexpr std::array<std::string_view, 25> kLongOperators = {
    ">>>=", "<<=", ">>=", ">>>", "...", "->", "::", "++", "--", "&&", "||", "==", "!=",
    "<=",   ">=",  "+=",  "-=",  "*=",  "/=", "&=", "|=", "^=", "%=", "<<", ">>",
};

// The first match wins, which is why the table's order matters: "+=-" gives "+=" and then "-". The
// two closing brackets of List<List<String>> come out as the single operator ">>". A byte that
// starts no long operator counts as one, so the caller's loop always advances.
int operatorLength(QByteArrayView run, int at)
{
    for (std::string_view op : kLongOperators) {
        const auto n = qsizetype(op.size());
        if (at + n <= run.size() && run.sliced(at, n) == QByteArrayView(op.data(), n))
            return int(n);
    }
    return 1;
}

LexemeKind kindOf(TokenKind kind, QByteArrayView bytes)
{
    switch (kind) {
    case TokenKind::Identifier: return LexemeKind::Word;
    case TokenKind::Keyword: return LexemeKind::Keyword;
    case TokenKind::Annotation: return LexemeKind::Annotation;
    case TokenKind::Number: return LexemeKind::Number;
    case TokenKind::String:
        // Tested before the single quote mark, since a text block also starts with one; the empty
        // string "" has only two and stays a String.
        if (bytes.startsWith("\"\"\""))
            return LexemeKind::TextBlock;
        return bytes.startsWith('\'') ? LexemeKind::Char : LexemeKind::String;
    case TokenKind::Symbol: return LexemeKind::Operator;
    default: return LexemeKind::Invalid;
    }
}

// A tab moves to the next multiple of kTabWidth: two spaces and a tab give (2 / 4 + 1) * 4 = 4,
// and a second tab gives 8.
int indentOf(QByteArrayView line)
{
    int width = 0;
    for (char c : line) {
        if (c == ' ' || c == '\f')
            ++width;
        else if (c == '\t')
            width = (width / kTabWidth + 1) * kTabWidth;
        else
            break;
    }
    return width;
}

} // namespace

LexedSource::LexedSource(const QByteArray &text) : m_text(text)
{
    // Leaves m_read false and the line and lexeme lists empty, so every lookup answers as for an
    // index out of range. The limit also keeps the int offsets below from overflowing.
    if (text.size() > kLongestLexedText)
        return;
    m_read = true;
    const int n = int(text.size());
    const char *s = text.constData();
    // There is one line more than there are line breaks: "a\n" gives a line at 0 and an empty one
    // at 2, and an empty text gives one empty line.
    for (int start = 0;;) {
        int end = start;
        while (end < n && s[end] != '\n' && s[end] != '\r')
            ++end;
        LexedLine line;
        line.offset = start;
        line.length = end - start;
        line.indent = indentOf(QByteArrayView(s + start, end - start));
        m_lines.push_back(line);
        if (end == n)
            break;
        start = end + (s[end] == '\r' && end + 1 < n && s[end + 1] == '\n' ? 2 : 1);
    }

    int line = 0;
    // Tokens arrive in order of offset, so `line` only moves forward and the whole text is walked
    // once.
    const auto add = [this, &line](int offset, int length, LexemeKind kind) {
        while (line + 1 < int(m_lines.size()) && m_lines[std::size_t(line) + 1].offset <= offset)
            ++line;
        LexedLine &l = m_lines[std::size_t(line)];
        if (l.first < 0)
            l.first = int(m_lexemes.size());
        l.end = int(m_lexemes.size()) + 1;
        m_lexemes.push_back(Lexeme{offset, length, line, offset - l.offset, kind});
    };
    for (const Token &t : tokenizeJavaText(text)) {
        if (t.kind == TokenKind::Default || t.kind == TokenKind::Comment)
            continue;
        const QByteArrayView bytes(s + t.start, t.length);
        // A text block's lines after its first are no lexemes of their own.
        if (t.kind == TokenKind::String && !bytes.startsWith('"') && !bytes.startsWith('\''))
            continue;
        const LexemeKind kind = kindOf(t.kind, bytes);
        // A run of operator bytes is cut into operators, unless it came
        // from Unicode escapes (its bytes are then no operators).
        if (kind != LexemeKind::Operator || bytes.contains('\\')) {
            add(t.start, t.length, kind == LexemeKind::Operator ? LexemeKind::Invalid : kind);
            continue;
        }
        for (int at = 0; at < bytes.size();) {
            const int length = operatorLength(bytes, at);
            add(t.start + at, length, LexemeKind::Operator);
            at += length;
        }
    }

    // Brackets paired by count, each kind on a stack of its own.
    m_partner.assign(m_lexemes.size(), -1);
    // Since each kind has its own stack, in "([)" the parentheses still pair and only the square
    // bracket keeps -1.
    std::array<std::vector<int>, 3> open;
    for (int i = 0; i < size(); ++i) {
        const Lexeme &x = m_lexemes[std::size_t(i)];
        if (x.kind != LexemeKind::Operator || x.length != 1)
            continue;
        const char c = s[x.offset];
        const std::string_view openers = "([{";
        const std::string_view closers = ")]}";
        if (const auto k = openers.find(c); k != std::string_view::npos) {
            open[k].push_back(i);
        } else if (const auto k2 = closers.find(c); k2 != std::string_view::npos && !open[k2].empty()) {
            const int o = open[k2].back();
            open[k2].pop_back();
            m_partner[std::size_t(o)] = i;
            m_partner[std::size_t(i)] = o;
        }
    }
}

LexedSource LexedSource::fromLines(const QList<QByteArray> &lines)
{
    qsizetype total = 0;
    for (const QByteArray &line : lines) {
        total += line.size() + 1;
        // Checked while summing, before anything is copied.
        if (total > kLongestLexedText)
            return LexedSource();
    }
    // The lines are the caller's: a CR inside one ends no line here (it
    // counts as a blank, as it would inside a line for javac's count).
    QByteArray text;
    text.reserve(total);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        // Each CR is replaced byte for byte in the part just appended, so columns still match the
        // caller's line.
        text += lines[i];
        if (lines[i].contains('\r'))
            std::replace(text.end() - lines[i].size(), text.end(), '\r', ' ');
    }
    return LexedSource(text);
}

// The view points into m_text, so it must not be kept longer than this object.
QByteArrayView LexedSource::textOf(int index) const
{
    if (index < 0 || index >= size())
        return {};
    const Lexeme &x = m_lexemes[std::size_t(index)];
    return QByteArrayView(m_text.constData() + x.offset, x.length);
}

bool LexedSource::is(int index, std::string_view text) const
{
    // The range is checked here as well because textOf() gives an empty view for a bad index,
    // which would equal an empty `text`.
    return index >= 0 && index < size() && textOf(index) == QByteArrayView(text.data(), qsizetype(text.size()));
}

bool LexedSource::isKind(int index, LexemeKind kind) const
{
    return index >= 0 && index < size() && m_lexemes[std::size_t(index)].kind == kind;
}

int LexedSource::partner(int index) const
{
    return index >= 0 && index < int(m_partner.size()) ? m_partner[std::size_t(index)] : -1;
}

QByteArrayView LexedSource::lineText(int line) const
{
    if (line < 0 || line >= int(m_lines.size()))
        return {};
    const LexedLine &l = m_lines[std::size_t(line)];
    return QByteArrayView(m_text.constData() + l.offset, l.length);
}

} // namespace kelda
