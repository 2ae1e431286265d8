#pragma once

// A Java source as its grammar sees it, for the rules that look for a pupil's
// mistakes: the tokenizer's tokens without blanks and comments, its runs of
// operator bytes cut into Java's operators one by one, each with its line and
// column; every line's indentation; and the partner of every bracket.
//
// Made from bytes, like the tokenizer, and for any bytes. A text longer than
// kLongestLexedText is not read at all (isRead() is false and there are no
// lexemes), so whatever looks at the lexemes does bounded work.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <string_view>
#include <vector>

namespace kelda {

inline constexpr int kLongestLexedText = 2 << 20;

enum class LexemeKind : unsigned char {
    Word,       // an identifier
    Keyword,    // a reserved word, true, false, null, or a contextual word where it is one
    Annotation, // the @ of an annotation and the parts of its name
    Number,
    String,     // "..."
    Char,       // 'c'
    TextBlock,  // """ ..., the piece on its first line (the lines inside it hold no lexeme)
    Operator,   // one operator or separator: ( ) { } [ ] ; , . == += -> ...
    Invalid,    // what the tokenizer calls invalid: an unclosed literal, a stray byte
};

struct Lexeme {
    int offset = 0; // bytes from the start of the text
    int length = 0;
    int line = 0;   // counted from 0
    int column = 0; // bytes from the start of its line
    LexemeKind kind = LexemeKind::Invalid;
};

struct LexedLine {
    int offset = 0; // where it starts in the text
    int length = 0; // in bytes, without its line break
    int indent = 0; // columns of its leading blanks, a tab reaching the next multiple of 4
    int first = -1; // its first lexeme; -1 when no lexeme lies on it
    int end = -1;   // one past its last lexeme; -1 likewise
};

class LexedSource {
public:
    // CR LF, LF and CR end a line, as for the tokenizer.
    explicit LexedSource(const QByteArray &text);
    // The lines joined with "\n", each a line of the source whatever it holds.
    static LexedSource fromLines(const QList<QByteArray> &lines);

    bool isRead() const { return m_read; }
    const QByteArray &text() const { return m_text; }
    const std::vector<Lexeme> &lexemes() const { return m_lexemes; }
    const std::vector<LexedLine> &lines() const { return m_lines; }
    int size() const { return int(m_lexemes.size()); }

    // The bytes of a lexeme; empty for an index out of range.
    QByteArrayView textOf(int index) const;
    // Whether the lexeme at `index` exists and is exactly `text`.
    bool is(int index, std::string_view text) const;
    // Whether it exists and is of that kind.
    bool isKind(int index, LexemeKind kind) const;
    // The other bracket of a ( ) [ ] { }, paired by count, each kind apart;
    // -1 for a bracket without a partner and for any other lexeme.
    int partner(int index) const;
    // The bytes of a line without its line break; empty out of range.
    QByteArrayView lineText(int line) const;

private:
    LexedSource() = default; // a text too long to read

    QByteArray m_text;
    bool m_read = false;
    std::vector<Lexeme> m_lexemes;
    std::vector<LexedLine> m_lines;
    std::vector<int> m_partner;
};

} // namespace kelda
