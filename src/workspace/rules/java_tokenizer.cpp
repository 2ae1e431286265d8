/*
 * Splits Java source into tokens in one forward pass over its bytes, a line at a time. The class
 * of a token's first byte selects a branch in scanLine, a small scanner finds where the token
 * ends, and a sink receives it; the public functions differ mainly in what their sink does. Tokens
 * follow each other without gaps or overlaps, so their lengths add up to the length of the line.
 * The only thing carried between lines is whether one ended inside a block comment or a text
 * block, so lines must be scanned in order, each entered with the state the previous one returned.
 */
#include "workspace/rules/java_tokenizer.h"

#include <cstring>
#include <string_view>

namespace kelda {

namespace {

// ---------------------------------------------------------------------------
// Byte classes

enum Class : unsigned char {
    Blank,   // space, tab, form feed (and stray CR/LF handed in by a caller)
    Ident,   // identifier start: letters, '_', '$', bytes >= 0x80
    Digit,
    Quote,   // "
    Apos,    // '
    Slash,   // / : operator or the start of a comment
    Dot,     // . : operator or the start of a number
    At,      // @
    Op,      // other operators and punctuation
    Bad,     // anything Java does not allow outside literals and comments
};

constexpr std::array<Class, 256> makeClasses()
{
    std::array<Class, 256> t{};
    for (int c = 0; c < 256; ++c) {
        // Bad is the starting value, so a byte that no test below claims, such as '#', ends up
        // invalid without being listed.
        Class k = Bad;
        if (c == ' ' || c == '\t' || c == '\f' || c == '\n' || c == '\r')
            k = Blank;
        else if (c >= '0' && c <= '9')
            k = Digit;
        else if (isJavaIdentifierByte(static_cast<unsigned char>(c)))
            k = Ident;
        else if (c == '"')
            k = Quote;
        else if (c == '\'')
            k = Apos;
        else if (c == '/')
            k = Slash;
        else if (c == '.')
            k = Dot;
        else if (c == '@')
            k = At;
        else if (std::string_view("(){}[];,=<>!~?:+-*&|^%").find(static_cast<char>(c))
                 != std::string_view::npos)
            k = Op;
        t[c] = k;
    }
    return t;
}

constexpr std::array<Class, 256> kClass = makeClasses();

constexpr std::array<bool, 256> makeIdentBytes()
{
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = isJavaIdentifierByte(static_cast<unsigned char>(c));
    return t;
}

// Kept apart from kClass because it answers another question: whether a byte may continue an
// identifier, not which token it starts.
constexpr std::array<bool, 256> kIdent = makeIdentBytes();

constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool isHexDigit(unsigned char c)
{
    // Setting bit 0x20 turns 'A' to 'F' into 'a' to 'f', so one range test covers both cases. The
    // number scanner uses the same trick for prefixes, exponents and suffixes.
    return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// ---------------------------------------------------------------------------
// Keywords: a small open-addressing table built at compile time.

constexpr std::string_view kKeywords[] = {
    "abstract", "assert", "boolean", "break", "byte", "case", "catch", "char",
    "class", "const", "continue", "default", "do", "double", "else", "enum",
    "extends", "final", "finally", "float", "for", "goto", "if", "implements",
    "import", "instanceof", "int", "interface", "long", "native", "new",
    "package", "private", "protected", "public", "return", "short", "static",
    "strictfp", "super", "switch", "synchronized", "this", "throw", "throws",
    "transient", "try", "void", "volatile", "while", "_",
    "true", "false", "null",
    "var", "record", "yield", "sealed", "permits",
};

// Sizes the buffer in makeKeywordTable and bounds the lookup in keywordAt, so a longer word added
// to kKeywords needs a larger value here.
constexpr int kMaxKeywordLength = 12;  // "synchronized"
// A power of two, so that masking with kKeywordSlots - 1 wraps the index. It must stay above the
// number of words, because a search for a missing word ends only at an empty slot.
constexpr unsigned kKeywordSlots = 256;

// Needs n >= 1. For "do" the sum is 2 * 61 + 100 * 7 + 111 * 3 = 1155, and the mask leaves slot
// 131. The second byte counts only from three bytes on.
constexpr unsigned keywordHash(const unsigned char *s, int n)
{
    return (static_cast<unsigned>(n) * 61u + s[0] * 7u + s[n - 1] * 3u
            + (n > 2 ? s[1] : 0u)) & (kKeywordSlots - 1);
}

constexpr std::array<std::string_view, kKeywordSlots> makeKeywordTable()
{
    std::array<std::string_view, kKeywordSlots> t{};
    for (std::string_view w : kKeywords) {
        unsigned char buf[kMaxKeywordLength] = {};
        for (std::size_t i = 0; i < w.size(); ++i)
            buf[i] = static_cast<unsigned char>(w[i]);
        unsigned h = keywordHash(buf, static_cast<int>(w.size()));
        // A taken slot sends the word to the next free one. keywordAt walks the same way from the
        // same hash, so the two loops and the hash must change together.
        while (!t[h].empty())
            h = (h + 1) & (kKeywordSlots - 1);
        t[h] = w;
    }
    return t;
}

constexpr std::array<std::string_view, kKeywordSlots> kKeywordTable = makeKeywordTable();

// Needs n >= 1, as the first byte is read at once. The length and first-byte tests turn away names
// such as "String" before any hashing.
inline bool keywordAt(const unsigned char *s, int n)
{
    if (n > kMaxKeywordLength || !((s[0] >= 'a' && s[0] <= 'z') || s[0] == '_'))
        return false;
    unsigned h = keywordHash(s, n);
    while (!kKeywordTable[h].empty()) {
        const std::string_view w = kKeywordTable[h];
        if (static_cast<int>(w.size()) == n && std::memcmp(w.data(), s, n) == 0)
            return true;
        h = (h + 1) & (kKeywordSlots - 1);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Scanners. Each takes the line (s, n) and a position, and returns the
// position after the construct.

// After "/*": the position after the closing "*/", or -1 if the line ends first.
inline int findCommentEnd(const unsigned char *s, int from, int n)
{
    const unsigned char *p = s + from;
    const unsigned char *end = s + n;
    while (p < end) {
        p = static_cast<const unsigned char *>(std::memchr(p, '*', end - p));
        if (!p || p + 1 >= end)
            return -1;
        if (p[1] == '/')
            return static_cast<int>(p + 2 - s);
        ++p;
    }
    return -1;
}

// Inside a text block: the position after the closing """, or -1.
inline int findTextBlockEnd(const unsigned char *s, int from, int n)
{
    int i = from;
    while (i < n) {
        const unsigned char c = s[i];
        if (c == '\\') {
            // An escape hides the byte after it: in \""" the first quote is skipped and the two
            // that remain do not close the block. A backslash at the end of the line moves past n,
            // which just ends the loop.
            i += 2;
        } else if (c == '"' && i + 2 < n && s[i + 1] == '"' && s[i + 2] == '"') {
            return i + 3;
        } else {
            ++i;
        }
    }
    return -1;
}

// After an opening quote q: the position after the closing quote, or -1.
inline int findQuoteEnd(const unsigned char *s, int from, int n, unsigned char q)
{
    int i = from;
    while (i < n) {
        const unsigned char c = s[i];
        if (c == q)
            return i + 1;
        i += (c == '\\') ? 2 : 1;
    }
    return -1;
}

inline int skipIdent(const unsigned char *s, int i, int n)
{
    while (i < n && kIdent[s[i]])
        ++i;
    return i;
}

// Underscores count as digits here, so 1_000 is read in one go. When nothing matches, i comes back
// unchanged, which is how callers notice missing digits.
inline int skipDigits(const unsigned char *s, int i, int n)
{
    while (i < n && (isDigit(s[i]) || s[i] == '_'))
        ++i;
    return i;
}

inline int skipHexDigits(const unsigned char *s, int i, int n)
{
    while (i < n && (isHexDigit(s[i]) || s[i] == '_'))
        ++i;
    return i;
}

// A number starting at i (a digit, or a '.' followed by a digit). Sets
// `valid` to false for malformed literals such as 0x, 1e or 12abc.
inline int scanNumber(const unsigned char *s, int i, int n, bool &valid)
{
    valid = true;
    int j = i;
    if (s[i] == '0' && i + 1 < n && (s[i + 1] | 0x20) == 'x') {
        // The digits may stand on either side of the point, so 0x.8p1 passes. An 'f' or 'd'
        // directly after hexadecimal digits is read as one more digit, not as a suffix.
        j = skipHexDigits(s, i + 2, n);
        bool digits = j > i + 2;
        bool fraction = false;
        if (j < n && s[j] == '.') {
            const int k = skipHexDigits(s, j + 1, n);
            digits = digits || k > j + 1;
            fraction = true;
            j = k;
        }
        bool exponent = false;
        if (j < n && (s[j] | 0x20) == 'p') {
            ++j;
            if (j < n && (s[j] == '+' || s[j] == '-'))
                ++j;
            const int k = skipDigits(s, j, n);
            exponent = k > j;
            valid = exponent;
            j = k;
        }
        // A hexadecimal fraction needs an exponent: 0x1.8p1 is valid, 0x1.8 is not.
        if (!digits || (fraction && !exponent))
            valid = false;
        if (j < n) {
            const unsigned char c = s[j] | 0x20;
            // 'l' fits only a whole number, and 'f' or 'd' only one with a 'p' exponent. A suffix
            // that does not fit is left for the check on glued letters below.
            if (c == 'l' && !fraction && !exponent)
                ++j;
            else if ((c == 'f' || c == 'd') && exponent)
                ++j;
        }
    } else if (s[i] == '0' && i + 1 < n && (s[i + 1] | 0x20) == 'b') {
        j = i + 2;
        while (j < n && (s[j] == '0' || s[j] == '1' || s[j] == '_'))
            ++j;
        valid = j > i + 2;
        if (j < n && (s[j] | 0x20) == 'l')
            ++j;
    } else {
        // For a number such as .5 this takes nothing, and the branch for the point does the work.
        j = skipDigits(s, i, n);
        bool integral = true;
        if (j < n && s[j] == '.') {
            j = skipDigits(s, j + 1, n);
            integral = false;
        }
        if (j < n && (s[j] | 0x20) == 'e') {
            ++j;
            if (j < n && (s[j] == '+' || s[j] == '-'))
                ++j;
            const int k = skipDigits(s, j, n);
            // A sign alone is not enough: 1e+ has no digit after the sign and is invalid, while
            // 1e+5 is valid.
            valid = k > j;
            j = k;
            integral = false;
        }
        if (j < n) {
            const unsigned char c = s[j] | 0x20;
            // In 1.5L the number is no longer integral, so the L stays behind and the check below
            // makes the whole word invalid.
            if (c == 'f' || c == 'd' || (c == 'l' && integral))
                ++j;
        }
    }
    // Letters glued to a number (12abc, 0x1G) make the whole word invalid.
    if (j < n && kIdent[s[j]]) {
        j = skipIdent(s, j, n);
        valid = false;
    }
    return j;
}

// The shared scanner. The sink is called once per token, in order, with
// (start, length, kind) and length > 0.
template <class Sink>
inline LineState scanLine(const unsigned char *s, int n, LineState state, Sink &&sink)
{
    int i = 0;
    // A construct left open by the previous line is finished first. If it does not close here, the
    // whole line belongs to it and the state is passed on unchanged.
    if (state == LineState::BlockComment) {
        const int e = findCommentEnd(s, 0, n);
        if (e < 0) {
            // An empty line gives no token, since the sink is promised lengths above 0, but it
            // still keeps the state.
            if (n > 0)
                sink(0, n, TokenKind::Comment);
            return LineState::BlockComment;
        }
        sink(0, e, TokenKind::Comment);
        i = e;
    } else if (state == LineState::TextBlock) {
        const int e = findTextBlockEnd(s, 0, n);
        if (e < 0) {
            if (n > 0)
                sink(0, n, TokenKind::String);
            return LineState::TextBlock;
        }
        sink(0, e, TokenKind::String);
        i = e;
    }

    while (i < n) {
        const unsigned char c = s[i];
        switch (kClass[c]) {
        case Blank: {
            int j = i + 1;
            while (j < n && kClass[s[j]] == Blank)
                ++j;
            sink(i, j - i, TokenKind::Default);
            i = j;
            break;
        }
        case Ident: {
            int j = skipIdent(s, i + 1, n);
            TokenKind kind = TokenKind::Identifier;
            if (keywordAt(s + i, j - i)) {
                kind = TokenKind::Keyword;
            } else if (j - i == 3 && std::memcmp(s + i, "non-sealed", 3) == 0
                       && n - j >= 7 && std::memcmp(s + j, "-sealed", 7) == 0
                       && (j + 7 == n || !kIdent[s[j + 7]])) {
                // The identifier scan stops at the '-', so "non-sealed" is put together here from
                // "non" and the seven bytes after it. A further identifier byte, as in
                // "non-sealedX", prevents that.
                kind = TokenKind::Keyword;
                j += 7;
            }
            sink(i, j - i, kind);
            i = j;
            break;
        }
        case Digit: {
            bool valid;
            const int j = scanNumber(s, i, n, valid);
            sink(i, j - i, valid ? TokenKind::Number : TokenKind::Invalid);
            i = j;
            break;
        }
        case Quote: {
            // Three quotes are tested before one, or """ would be read as an empty string followed
            // by an opening quote. A plain "" falls through to findQuoteEnd.
            if (i + 2 < n && s[i + 1] == '"' && s[i + 2] == '"') {
                const int e = findTextBlockEnd(s, i + 3, n);
                if (e < 0) {
                    sink(i, n - i, TokenKind::String);
                    return LineState::TextBlock;
                }
                sink(i, e - i, TokenKind::String);
                i = e;
                break;
            }
            const int e = findQuoteEnd(s, i + 1, n, '"');
            if (e < 0) {
                // A string cannot go on to the next line, so the rest of this one is invalid and
                // the next starts in the normal state.
                sink(i, n - i, TokenKind::Invalid);
                return LineState::Normal;
            }
            sink(i, e - i, TokenKind::String);
            i = e;
            break;
        }
        case Apos: {
            const int e = findQuoteEnd(s, i + 1, n, '\'');
            if (e < 0) {
                sink(i, n - i, TokenKind::Invalid);
                return LineState::Normal;
            }
            // '' is an empty character literal, which Java rejects.
            sink(i, e - i, e == i + 2 ? TokenKind::Invalid : TokenKind::String);
            i = e;
            break;
        }
        case Slash:
            if (i + 1 < n && s[i + 1] == '/') {
                sink(i, n - i, TokenKind::Comment);
                return LineState::Normal;
            }
            if (i + 1 < n && s[i + 1] == '*') {
                const int e = findCommentEnd(s, i + 2, n);
                if (e < 0) {
                    sink(i, n - i, TokenKind::Comment);
                    return LineState::BlockComment;
                }
                sink(i, e - i, TokenKind::Comment);
                i = e;
                break;
            }
            // A slash that opens no comment is an ordinary operator.
            [[fallthrough]];
        case Op:
        case Dot: {
            if (c == '.' && i + 1 < n && isDigit(s[i + 1])) {
                bool valid;
                const int j = scanNumber(s, i, n, valid);
                sink(i, j - i, valid ? TokenKind::Number : TokenKind::Invalid);
                i = j;
                break;
            }
            // A run of operator bytes, stopping before a comment or a number.
            int j = i + 1;
            // Neighbouring operators become one token: ");//x" gives the symbol ");" and then a
            // comment, and "=.5" gives "=" and then the number .5. Each stop leaves its byte to be
            // classified afresh by the outer loop.
            while (j < n) {
                const Class k = kClass[s[j]];
                if (k == Op)
                    ++j;
                else if (k == Slash && !(j + 1 < n && (s[j + 1] == '/' || s[j + 1] == '*')))
                    ++j;
                else if (k == Dot && !(j + 1 < n && isDigit(s[j + 1])))
                    ++j;
                else
                    break;
            }
            sink(i, j - i, TokenKind::Symbol);
            i = j;
            break;
        }
        case At: {
            int j = i + 1;
            if (j < n && kClass[s[j]] == Ident) {
                j = skipIdent(s, j, n);
                // Ten bytes with the '@'. Tested before the dotted name is followed, because
                // "@interface" declares a type and is a keyword, not an annotation.
                if (j - i == 10 && std::memcmp(s + i + 1, "interface", 9) == 0) {
                    sink(i, j - i, TokenKind::Keyword);
                    i = j;
                    break;
                }
                // Takes a qualified name such as @java.lang.Override as one token. A dot is taken
                // only when an identifier starts right after it, so a trailing dot stays outside.
                while (j + 1 < n && s[j] == '.' && kClass[s[j + 1]] == Ident)
                    j = skipIdent(s, j + 1, n);
                sink(i, j - i, TokenKind::Annotation);
            } else {
                // An '@' with no name directly after it, as in "@ Test", is a symbol of its own.
                sink(i, 1, TokenKind::Symbol);
            }
            i = j;
            break;
        }
        case Bad: {
            int j = i + 1;
            while (j < n && kClass[s[j]] == Bad)
                ++j;
            sink(i, j - i, TokenKind::Invalid);
            i = j;
            break;
        }
        }
    }
    return LineState::Normal;
}

inline const unsigned char *bytes(QByteArrayView v)
{
    // Unsigned bytes, because they index the tables: where char is signed, a byte from 0x80 up
    // would give a negative index.
    return reinterpret_cast<const unsigned char *>(v.data());
}

}  // namespace

bool isJavaKeyword(QByteArrayView word)
{
    // The test for an empty word comes first, since keywordAt reads the first byte without
    // checking the length.
    return !word.isEmpty() && keywordAt(bytes(word), static_cast<int>(word.size()));
}

LineState tokenizeJavaLine(QByteArrayView line, LineState entering, std::vector<Token> &out)
{
    return scanLine(bytes(line), static_cast<int>(line.size()), entering,
                    [&out](int start, int length, TokenKind kind) {
                        out.push_back(Token{start, length, kind});
                    });
}

// Writes one style per byte, the numeric value of the token's kind. The styles buffer needs room
// for line.size() bytes, and all of them are set because the tokens leave no gaps.
LineState styleJavaLine(QByteArrayView line, LineState entering, unsigned char *styles)
{
    return scanLine(bytes(line), static_cast<int>(line.size()), entering,
                    [styles](int start, int length, TokenKind kind) {
                        std::memset(styles + start, static_cast<unsigned char>(kind),
                                    static_cast<std::size_t>(length));
                    });
}

// Token positions count from the start of the whole text. Each line break is a Default token of
// its own, even inside a comment or text block: "a\r\nb" gives tokens at 0, 1 and 3 with lengths
// 1, 2 and 1.
std::vector<Token> tokenizeJavaText(QByteArrayView text, LineState entering, LineState *leaving)
{
    std::vector<Token> out;
    const unsigned char *s = bytes(text);
    const int n = static_cast<int>(text.size());
    LineState state = entering;
    int lineStart = 0;
    while (lineStart < n) {
        int lineEnd = lineStart;
        while (lineEnd < n && s[lineEnd] != '\n' && s[lineEnd] != '\r')
            ++lineEnd;
        state = scanLine(s + lineStart, lineEnd - lineStart, state,
                         [&out, lineStart](int start, int length, TokenKind kind) {
                             out.push_back(Token{lineStart + start, length, kind});
                         });
        if (lineEnd == n)
            break;
        // CR and LF together are one break; either of them alone is a break too.
        const int breakLength = (s[lineEnd] == '\r' && lineEnd + 1 < n && s[lineEnd + 1] == '\n') ? 2 : 1;
        out.push_back(Token{lineEnd, breakLength, TokenKind::Default});
        lineStart = lineEnd + breakLength;
    }
    // The caller may pass null when it does not need the state. For an empty text this is the
    // entering state.
    if (leaving)
        *leaving = state;
    return out;
}

const char *tokenKindName(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Default: return "Default";
    case TokenKind::Identifier: return "Identifier";
    case TokenKind::Keyword: return "Keyword";
    case TokenKind::Annotation: return "Annotation";
    case TokenKind::Comment: return "Comment";
    case TokenKind::String: return "String";
    case TokenKind::Number: return "Number";
    case TokenKind::Symbol: return "Symbol";
    case TokenKind::Invalid: return "Invalid";
    }
    // Reached only by a value that is none of the enumerators. Without a default label, compilers
    // can warn when a new kind has no name here.
    return "";
}

}  // namespace kelda
