#pragma once

// The Java tokenizer behind the editor's colouring, the HTML export and the
// completion's identifier rule, so that all three agree.
//
// It works on raw bytes: the editor holds the file's bytes undecoded, which
// may be UTF-8, Windows-1251 or simply broken. Nothing is decoded and any
// byte sequence is accepted; every byte >= 0x80 counts as an identifier byte
// outside literals and comments.
//
// Tokenizing is resumable at line starts. A line is given without its line
// break; the state it leaves (see LineState) is the state the next line
// enters with. Tokens never span lines.

#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <vector>

namespace kelda {

// The values are used directly as Scintilla style numbers.
enum class TokenKind : unsigned char {
    Default = 0,  // blanks and line breaks
    Identifier,
    Keyword,
    Annotation,   // @Name, @java.lang.Override
    Comment,      // // ..., /* ... */, /** ... */
    String,       // "...", 'c', """ text blocks """
    Number,
    Symbol,       // operators and punctuation
    Invalid,      // unterminated literals, stray bytes such as # or a backslash
};

inline constexpr int kTokenKindCount = 9;

// Where a line leaves the tokenizer, and so where the next line enters: the
// lexical mode (inside a block comment or a text block, or neither) and the
// little grammar context that decides words Java makes keywords only in
// some places (var, yield, record, sealed, non-sealed, permits and the
// words of a module declaration). It packs into 17 bits; 0 is the state at
// the start of a file, so a fresh Scintilla line state means "nothing open,
// nothing seen".
class LineState
{
public:
    enum class Mode : unsigned char { Code = 0, BlockComment = 1, TextBlock = 2 };

    // The states a file can start in (only their modes differ).
    static const LineState Normal;
    static const LineState BlockComment;
    static const LineState TextBlock;

    constexpr LineState() = default;
    constexpr Mode mode() const { return static_cast<Mode>(m_bits & 3u); }

    // The packed form kept in an editor's per-line state, and back. Unknown
    // bits are dropped, so any stored value gives a usable state.
    constexpr std::uint32_t bits() const { return m_bits; }
    static constexpr LineState fromBits(std::uint32_t bits)
    {
        LineState s;
        s.m_bits = bits & kUsedBits;
        if ((s.m_bits & 3u) == 3u)
            s.m_bits &= ~3u;
        return s;
    }

    friend constexpr bool operator==(LineState, LineState) = default;

private:
    static constexpr std::uint32_t kUsedBits = (1u << 17) - 1;
    std::uint32_t m_bits = 0;
};

inline constexpr LineState LineState::Normal = LineState::fromBits(0);
inline constexpr LineState LineState::BlockComment = LineState::fromBits(1);
inline constexpr LineState LineState::TextBlock = LineState::fromBits(2);

struct Token {
    int start;   // see the function that produced it for what this is relative to
    int length;  // always > 0
    TokenKind kind;

    friend bool operator==(const Token &, const Token &) = default;
};

// ASCII letters, digits, '_', '$' and every byte >= 0x80. This is the
// identifier rule of the whole program (colouring, completion, word selection).
constexpr bool isJavaIdentifierByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '_' || c == '$' || c >= 0x80;
}

// True for the words that are keywords wherever they stand: the reserved
// words and the literals true, false and null. (Contextual words such as
// var or record are keywords only where the grammar makes them so; the
// tokenizer decides those from their neighbours.)
bool isJavaKeyword(QByteArrayView word);

// Tokenizes one line (without its line break), entering in `entering`.
// Appends tokens with offsets relative to the line start; they cover the line
// exactly, in order, without gaps. Returns the state the line leaves.
// `lastLine` says that the text ends with this line: a Ctrl-Z as its very
// last byte is then ignored (a blank), as Java compilers do.
//
// Unicode escapes (\u0041) count as the characters they stand for, outside
// literals too, as in Java: `int \u0061b;` declares ab. A keyword that is
// one only in context is decided from the tokens around it; where the
// deciding token is on the next line, the more likely reading is taken.
LineState tokenizeJavaLine(QByteArrayView line, LineState entering, std::vector<Token> &out,
                           bool lastLine = false);

// Same tokenizer, writing one TokenKind value per byte into
// styles[0 .. line.size()). This is the fast form the editor's lexer uses.
LineState styleJavaLine(QByteArrayView line, LineState entering, unsigned char *styles,
                        bool lastLine = false);

// Tokenizes a whole text; CR LF, LF and CR all end a line. Offsets are
// absolute (from the start of `text`) and the tokens cover every byte of it:
// each line break is a Default token of its own (CR LF is one token of two
// bytes). If `leaving` is given it receives the state after the last line.
std::vector<Token> tokenizeJavaText(QByteArrayView text,
                                    LineState entering = LineState::Normal,
                                    LineState *leaving = nullptr);

// How each token kind is shown, for the editor and the HTML export alike.
struct TokenStyle {
    std::uint32_t rgb;  // 0xRRGGBB
    bool bold;
    bool italic;
};

inline constexpr std::uint32_t kJavaPaperRgb = 0xFFFFFF;

inline constexpr std::array<TokenStyle, kTokenKindCount> kJavaTokenStyles = {{
    {0x000000, false, false},  // Default
    {0x000000, false, false},  // Identifier
    {0x0000FF, true, false},   // Keyword
    {0x800000, false, false},  // Annotation
    {0x008000, false, true},   // Comment
    {0x008000, false, false},  // String
    {0xFF0000, false, false},  // Number
    {0x808080, false, false},  // Symbol
    {0xFF0000, false, false},  // Invalid
}};

constexpr const TokenStyle &javaTokenStyle(TokenKind kind)
{
    return kJavaTokenStyles[static_cast<unsigned char>(kind)];
}

// A short English name of the kind ("Keyword", ...), for style descriptions.
const char *tokenKindName(TokenKind kind);

}  // namespace kelda
