#include "workspace/java_tokenizer.h"

#include "workspace/java_words.h"

#include <cstring>
#include <string_view>

namespace kelda {

namespace {

using namespace java_words;

// ---------------------------------------------------------------------------
// Byte classes

enum Class : unsigned char {
    Blank,   // space, tab, form feed (and CR/LF, from an escape or a caller)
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

constexpr std::array<bool, 256> kIdent = makeIdentBytes();

constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool isHexDigit(unsigned char c)
{
    return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}
constexpr bool isLineEnd(unsigned char c) { return c == '\n' || c == '\r'; }

// ---------------------------------------------------------------------------
// Literal scanners. Each takes the line (s, n) and a position, and returns the
// position after the construct. With `decoded`, the line came through Unicode
// escape decoding and may hold line terminators, which end literals and line
// comments as in Java.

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
template <bool decoded>
inline int findQuoteEnd(const unsigned char *s, int from, int n, unsigned char q)
{
    int i = from;
    while (i < n) {
        const unsigned char c = s[i];
        if (c == q)
            return i + 1;
        if (decoded && isLineEnd(c))
            return -1;
        i += (c == '\\') ? 2 : 1;
    }
    return -1;
}

// The end of a line comment starting at i.
template <bool decoded>
inline int lineCommentEnd(const unsigned char *s, int i, int n)
{
    if constexpr (decoded) {
        while (i < n && !isLineEnd(s[i]))
            ++i;
    }
    (void)s;
    (void)i;
    return n;
}

// The body of a character literal, s[from, to), is exactly one character or
// one escape sequence. A character is one byte, or one well-formed UTF-8
// sequence of two or three bytes; a four-byte sequence is a character Java
// holds in two chars, too many for a char literal.
inline bool isOneChar(const unsigned char *s, int from, int to)
{
    const int length = to - from;
    if (length <= 0)
        return false;
    const unsigned char c = s[from];
    if (c == '\\') {
        if (length == 2 && std::string_view("btnfrs\"'\\").find(static_cast<char>(s[from + 1]))
                               != std::string_view::npos)
            return true;
        // Octal: \0 .. \377
        const int most = s[from + 1] <= '3' ? 3 : 2;
        if (length - 1 > most)
            return false;
        for (int k = from + 1; k < to; ++k) {
            if (s[k] < '0' || s[k] > '7')
                return false;
        }
        return true;
    }
    if (length == 1)
        return true;
    const int sequence = c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : 0;
    if (sequence != length)
        return false;
    for (int k = from + 1; k < to; ++k) {
        if ((s[k] & 0xC0) != 0x80)
            return false;
    }
    return true;
}

// [0-9_]* etc. from i; `ok` turns false when the group begins or ends with
// an underscore, which Java allows only between digits.
template <class IsDigit>
inline int digitGroup(const unsigned char *s, int i, int n, IsDigit isDigitOf, bool &ok)
{
    const int from = i;
    while (i < n && (isDigitOf(s[i]) || s[i] == '_'))
        ++i;
    if (i > from && (s[from] == '_' || s[i - 1] == '_'))
        ok = false;
    return i;
}

// A number starting at i (a digit, or a '.' followed by a digit). Sets
// `valid` to false for malformed literals such as 0x, 1e, 1_ or 12abc.
inline int scanNumber(const unsigned char *s, int i, int n, bool &valid)
{
    valid = true;
    int j = i;
    const auto dec = [](unsigned char c) { return isDigit(c); };
    const auto hex = [](unsigned char c) { return isHexDigit(c); };
    if (s[i] == '0' && i + 1 < n && (s[i + 1] | 0x20) == 'x') {
        j = digitGroup(s, i + 2, n, hex, valid);
        bool digits = j > i + 2;
        bool fraction = false;
        if (j < n && s[j] == '.') {
            const int k = digitGroup(s, j + 1, n, hex, valid);
            digits = digits || k > j + 1;
            fraction = true;
            j = k;
        }
        bool exponent = false;
        if (j < n && (s[j] | 0x20) == 'p') {
            ++j;
            if (j < n && (s[j] == '+' || s[j] == '-'))
                ++j;
            const int k = digitGroup(s, j, n, dec, valid);
            exponent = k > j;
            valid = valid && exponent;
            j = k;
        }
        if (!digits || (fraction && !exponent))
            valid = false;
        if (j < n) {
            const unsigned char c = s[j] | 0x20;
            if (c == 'l' && !fraction && !exponent)
                ++j;
            else if ((c == 'f' || c == 'd') && exponent)
                ++j;
        }
    } else if (s[i] == '0' && i + 1 < n && (s[i + 1] | 0x20) == 'b') {
        j = digitGroup(s, i + 2, n, [](unsigned char c) { return c == '0' || c == '1'; }, valid);
        valid = valid && j > i + 2;
        if (j < n && (s[j] | 0x20) == 'l')
            ++j;
    } else {
        j = digitGroup(s, i, n, dec, valid);
        bool integral = true;
        if (j < n && s[j] == '.') {
            j = digitGroup(s, j + 1, n, dec, valid);
            integral = false;
        }
        if (j < n && (s[j] | 0x20) == 'e') {
            ++j;
            if (j < n && (s[j] == '+' || s[j] == '-'))
                ++j;
            const int k = digitGroup(s, j, n, dec, valid);
            valid = valid && k > j;
            j = k;
            integral = false;
        }
        if (j < n) {
            const unsigned char c = s[j] | 0x20;
            if (c == 'f' || c == 'd' || (c == 'l' && integral))
                ++j;
        }
    }
    // Letters glued to a number (12abc, 0x1G) make the whole word invalid.
    if (j < n && kIdent[s[j]]) {
        while (j < n && kIdent[s[j]])
            ++j;
        valid = false;
    }
    return j;
}

// ---------------------------------------------------------------------------
// The state between tokens, unpacked from LineState.

enum class Mode : unsigned char { Code, BlockComment, TextBlock };

struct Context {
    Mode mode = Mode::Code;
    Prev prev = Prev::None;    // the last token that was not a blank or a comment
    unsigned char header = 0;  // inside if/while/for ( ... ): open parentheses
    ModuleStep module = ModuleStep::None;
    bool seenBrace = false;    // a '{' came before: no module declaration any more
    bool classHeader = false;  // between class/interface and its '{'

    static Context unpack(std::uint32_t b)
    {
        Context c;
        c.mode = static_cast<Mode>(b & 3u);
        c.prev = static_cast<Prev>((b >> 2) & 31u);
        c.header = static_cast<unsigned char>((b >> 7) & 31u);
        c.module = static_cast<ModuleStep>((b >> 12) & 7u);
        c.seenBrace = (b >> 15) & 1u;
        c.classHeader = (b >> 16) & 1u;
        if (c.prev >= Prev::Count)
            c.prev = Prev::None;
        return c;
    }

    std::uint32_t pack() const
    {
        return static_cast<std::uint32_t>(mode) | (static_cast<std::uint32_t>(prev) << 2)
            | (static_cast<std::uint32_t>(header) << 7) | (static_cast<std::uint32_t>(module) << 12)
            | (static_cast<std::uint32_t>(seenBrace) << 15)
            | (static_cast<std::uint32_t>(classHeader) << 16);
    }
};

// Where a statement or a declaration may begin: a contextual word here can
// start one.
constexpr bool atStatementStart(Prev p)
{
    return p == Prev::None || p == Prev::Semi || p == Prev::LBrace || p == Prev::RBrace
        || p == Prev::Colon || p == Prev::HeaderClose || p == Prev::ElseDo;
}

// Where modifiers may go on (for a sealed or non-sealed that ends the line).
constexpr bool inModifiers(Prev p)
{
    return p == Prev::None || p == Prev::Semi || p == Prev::LBrace || p == Prev::RBrace
        || p == Prev::Modifier || p == Prev::AnnotationName || p == Prev::RParen;
}

// ---------------------------------------------------------------------------
// The scanner of one line.

template <bool decoded, class Sink>
class LineScanner
{
public:
    LineScanner(const unsigned char *s, int n, Sink &sink)
        : s(s)
        , n(n)
        , sink(sink)
    {
    }

    std::uint32_t run(std::uint32_t entering);

private:
    const unsigned char *const s;
    const int n;
    Sink &sink;
    Context cx;

    // Lookahead on this line: the next position that is not a blank or a
    // comment, or n.
    int skipGap(int i) const
    {
        while (i < n) {
            const unsigned char c = s[i];
            if (kClass[c] == Blank) {
                ++i;
            } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
                const int e = findCommentEnd(s, i + 2, n);
                if (e < 0)
                    return n;
                i = e;
            } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
                return n;
            } else {
                return i;
            }
        }
        return n;
    }

    int wordEnd(int i) const
    {
        if (i >= n || kClass[s[i]] != Ident)
            return i;
        while (i < n && kIdent[s[i]])
            ++i;
        return i;
    }

    Word wordAt(int i, int end) const { return lookupWord(s + i, end - i); }

    // The word at i (after skipGap) if there is one, else Word::None with
    // `isWord` false.
    bool nextWord(int i, Word &w, int &end) const
    {
        end = wordEnd(i);
        if (end == i)
            return false;
        w = wordAt(i, end);
        return true;
    }

    bool isSeparate(int i) const { return i >= n || !kIdent[s[i]]; }

    // "non-sealed" written together at i.
    bool nonSealedAt(int i) const
    {
        return n - i >= 10 && std::memcmp(s + i, "non-sealed", 10) == 0 && isSeparate(i + 10)
            && (i == 0 || !kIdent[s[i - 1]]);
    }

    bool sealedKeyword(int after, bool nonSealed) const;
    bool yieldStatement(int after) const;
    bool varType(int after) const;
    bool recordStart(int after) const;
    TokenKind word(int i, int &j);
    void symbols(int i, int j);
    void closeBrace();
    void semicolon();
};

// javac's rule: sealed and non-sealed are modifiers when a modifier, a class
// keyword or an annotation follows (not @interface after sealed).
template <bool decoded, class Sink>
bool LineScanner<decoded, Sink>::sealedKeyword(int after, bool nonSealed) const
{
    const int k = skipGap(after);
    if (k >= n)
        return inModifiers(cx.prev);
    if (s[k] == '@') {
        if (nonSealed)
            return true;
        const int w = skipGap(k + 1);
        int e;
        Word next;
        return !(nextWord(w, next, e) && next == Word::Interface);
    }
    Word next;
    int e;
    if (!nextWord(k, next, e))
        return false;
    if (nonSealedAt(k))
        return true;
    return next == Word::Sealed || isModifierOrClass(next);
}

// javac's rule for "yield" at the start of a statement: what follows decides
// between a yield statement and a use of a variable or method named yield.
template <bool decoded, class Sink>
bool LineScanner<decoded, Sink>::yieldStatement(int after) const
{
    const int k = skipGap(after);
    if (k >= n)
        return true;  // the value follows on the next line
    const unsigned char c = s[k];
    const unsigned char d = k + 1 < n ? s[k + 1] : 0;
    switch (kClass[c]) {
    case Ident: {
        Word w;
        int e;
        nextWord(k, w, e);
        return !isReserved(w) || startsYieldValue(w);
    }
    case Digit:
    case Quote:
    case Apos:
        return true;
    case Dot:
        return isDigit(d);
    case Op:
        break;
    default:
        return false;
    }
    switch (c) {
    case '+':
    case '-':
        if (d == c) {
            const int t = skipGap(k + 2);
            return t >= n || s[t] != ';';
        }
        return d != '=' && !(c == '-' && d == '>');
    case '!':
        return d != '=';
    case '~':
    case ';':
        return true;
    case '(': {
        int depth = 1;
        bool comma = false;
        bool empty = true;
        int i = k + 1;
        while (i < n) {
            i = skipGap(i);
            if (i >= n)
                break;
            const unsigned char b = s[i];
            if (b == '"' || b == '\'') {
                const int e = findQuoteEnd<decoded>(s, i + 1, n, b);
                if (e < 0)
                    break;
                i = e;
                empty = false;
                continue;
            }
            ++i;
            if (b == '(') {
                ++depth;
            } else if (b == ')') {
                if (--depth == 0) {
                    const int t = skipGap(i);
                    const bool arrow = t + 1 < n && s[t] == '-' && s[t + 1] == '>';
                    return (!comma && !empty) || arrow;
                }
            } else if (b == ',' && depth == 1) {
                comma = true;
            }
            empty = false;
        }
        return !comma;
    }
    default:
        return false;
    }
}

// "var" is a type when a name follows: var x = ..., (var a, var b) -> ...
template <bool decoded, class Sink>
bool LineScanner<decoded, Sink>::varType(int after) const
{
    const int k = skipGap(after);
    Word w;
    int e;
    return nextWord(k, w, e) && !isReserved(w);
}

// javac's rule: "record" starts a declaration when a name and then '(' or '<'
// follow.
template <bool decoded, class Sink>
bool LineScanner<decoded, Sink>::recordStart(int after) const
{
    const int k = skipGap(after);
    if (k >= n)
        return atStatementStart(cx.prev) || inModifiers(cx.prev);
    Word w;
    int e;
    if (!nextWord(k, w, e) || isReserved(w))
        return false;
    const int t = skipGap(e);
    return t >= n || s[t] == '(' || s[t] == '<';
}

// An identifier or keyword at i; sets j past it (a "non-sealed" may take
// more than one word) and returns its kind, updating the context.
template <bool decoded, class Sink>
TokenKind LineScanner<decoded, Sink>::word(int i, int &j)
{
    j = wordEnd(i);
    const Word w = wordAt(i, j);
    const Prev before = cx.prev;
    cx.prev = Prev::Ident;

    if (before == Prev::At || before == Prev::AnnotationDot) {
        if (w == Word::Interface && before == Prev::At) {
            cx.prev = Prev::ClassKw;
            cx.classHeader = true;
            return TokenKind::Keyword;
        }
        if (!isReserved(w)) {
            cx.prev = Prev::AnnotationName;
            return TokenKind::Annotation;
        }
    }

    if (isReserved(w)) {
        cx.prev = prevAfter(w);
        if (w == Word::Class || w == Word::Interface)
            cx.classHeader = before != Prev::Dot;
        return TokenKind::Keyword;
    }
    if (w == Word::None)
        return TokenKind::Identifier;
    if (before == Prev::Dot)
        return TokenKind::Identifier;

    // Module declarations: the words of the header and of each directive.
    if (cx.module != ModuleStep::None) {
        switch (cx.module) {
        case ModuleStep::Body:
            if (before == Prev::LBrace || before == Prev::Semi) {
                cx.module = directiveAfter(w);
                if (cx.module != ModuleStep::Rest || w == Word::Uses)
                    return TokenKind::Keyword;
            }
            cx.module = ModuleStep::Rest;
            return TokenKind::Identifier;
        case ModuleStep::Requires:
            if (w == Word::Transitive) {
                const int k = skipGap(j);
                if (k >= n || (s[k] != ';' && s[k] != '.')) {
                    cx.module = ModuleStep::RequiresTransitive;
                    return TokenKind::Keyword;
                }
            }
            cx.module = ModuleStep::Rest;
            return TokenKind::Identifier;
        case ModuleStep::RequiresTransitive:
            cx.module = ModuleStep::Rest;
            return TokenKind::Identifier;
        case ModuleStep::Exports:
            if (w == Word::To && before == Prev::Ident) {
                cx.module = ModuleStep::Rest;
                return TokenKind::Keyword;
            }
            return TokenKind::Identifier;
        case ModuleStep::Provides:
            if (w == Word::With && before == Prev::Ident) {
                cx.module = ModuleStep::Rest;
                return TokenKind::Keyword;
            }
            return TokenKind::Identifier;
        default:
            return TokenKind::Identifier;
        }
    }

    switch (w) {
    case Word::Var:
        if (varType(j)) {
            cx.prev = Prev::Keyword;
            return TokenKind::Keyword;
        }
        break;
    case Word::Yield:
        if (atStatementStart(before) && yieldStatement(j)) {
            cx.prev = Prev::Keyword;
            return TokenKind::Keyword;
        }
        break;
    case Word::Record:
        if (recordStart(j)) {
            cx.prev = Prev::Keyword;
            return TokenKind::Keyword;
        }
        break;
    case Word::Sealed:
        if (sealedKeyword(j, false)) {
            cx.prev = Prev::Modifier;
            return TokenKind::Keyword;
        }
        break;
    case Word::Non:
        if (nonSealedAt(i) && sealedKeyword(i + 10, true)) {
            j = i + 10;
            cx.prev = Prev::Modifier;
            return TokenKind::Keyword;
        }
        break;
    case Word::Permits:
        if (cx.classHeader)
            return TokenKind::Keyword;
        break;
    case Word::Module:
    case Word::Open:
        if (!cx.seenBrace
            && (before == Prev::None || before == Prev::Semi || before == Prev::RParen
                || before == Prev::AnnotationName || (before == Prev::Open && w == Word::Module))) {
            const int k = skipGap(j);
            Word next;
            int e;
            if (w == Word::Module && (k >= n || nextWord(k, next, e))) {
                cx.module = ModuleStep::Header;
                cx.prev = Prev::Keyword;
                return TokenKind::Keyword;
            }
            if (w == Word::Open && (k >= n || (nextWord(k, next, e) && next == Word::Module))) {
                cx.prev = Prev::Open;
                return TokenKind::Keyword;
            }
        }
        break;
    default:
        break;
    }
    return TokenKind::Identifier;
}

template <bool decoded, class Sink>
void LineScanner<decoded, Sink>::closeBrace()
{
    cx.prev = Prev::RBrace;
    cx.classHeader = false;
    if (cx.module != ModuleStep::None && cx.module != ModuleStep::Header)
        cx.module = ModuleStep::None;
}

template <bool decoded, class Sink>
void LineScanner<decoded, Sink>::semicolon()
{
    cx.prev = Prev::Semi;
    cx.classHeader = false;
    if (cx.module > ModuleStep::Body)
        cx.module = ModuleStep::Body;
}

// A run of operator bytes s[i, j): follows braces, parentheses and the last
// token of the run.
template <bool decoded, class Sink>
void LineScanner<decoded, Sink>::symbols(int i, int j)
{
    for (int k = i; k < j; ++k) {
        const unsigned char c = s[k];
        switch (c) {
        case ';':
            semicolon();
            break;
        case '{':
            // Not the { of an array in an annotation: @A({...}) module m {}
            cx.seenBrace = cx.seenBrace || cx.prev != Prev::ListStart;
            cx.prev = Prev::LBrace;
            cx.classHeader = false;
            if (cx.module == ModuleStep::Header)
                cx.module = ModuleStep::Body;
            break;
        case '}':
            closeBrace();
            break;
        case '(':
            if (cx.header > 0)
                cx.header = static_cast<unsigned char>(cx.header < 31 ? cx.header + 1 : 31);
            else if (cx.prev == Prev::IfWhileFor)
                cx.header = 1;
            cx.prev = Prev::ListStart;
            break;
        case ',':
        case '=':
            cx.prev = Prev::ListStart;
            break;
        case ')':
            cx.prev = Prev::RParen;
            if (cx.header > 0 && --cx.header == 0)
                cx.prev = Prev::HeaderClose;
            break;
        case ':':
            cx.prev = (k + 1 < j && s[k + 1] == ':') || (k > i && s[k - 1] == ':') ? Prev::Other
                                                                                   : Prev::Colon;
            break;
        case '.':
            cx.prev = Prev::Dot;
            break;
        default:
            cx.prev = Prev::Other;
            break;
        }
    }
}

template <bool decoded, class Sink>
std::uint32_t LineScanner<decoded, Sink>::run(std::uint32_t entering)
{
    cx = Context::unpack(entering);
    int i = 0;
    if (cx.mode == Mode::BlockComment) {
        const int e = findCommentEnd(s, 0, n);
        if (e < 0) {
            if (n > 0)
                sink(0, n, TokenKind::Comment);
            return cx.pack();
        }
        sink(0, e, TokenKind::Comment);
        i = e;
    } else if (cx.mode == Mode::TextBlock) {
        const int e = findTextBlockEnd(s, 0, n);
        if (e < 0) {
            if (n > 0)
                sink(0, n, TokenKind::String);
            return cx.pack();
        }
        sink(0, e, TokenKind::String);
        i = e;
    }
    cx.mode = Mode::Code;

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
            int j;
            const TokenKind kind = word(i, j);
            sink(i, j - i, kind);
            i = j;
            break;
        }
        case Digit: {
            bool valid;
            const int j = scanNumber(s, i, n, valid);
            sink(i, j - i, valid ? TokenKind::Number : TokenKind::Invalid);
            cx.prev = Prev::Other;
            i = j;
            break;
        }
        case Quote: {
            cx.prev = Prev::Other;
            if (i + 2 < n && s[i + 1] == '"' && s[i + 2] == '"') {
                // A text block opens with """ and nothing but blanks up to the
                // line's end.
                int k = i + 3;
                while (k < n && (s[k] == ' ' || s[k] == '\t' || s[k] == '\f'))
                    ++k;
                if (k < n && !(decoded && isLineEnd(s[k]))) {
                    const int e = findTextBlockEnd(s, i + 3, n);
                    const int end = e < 0 ? n : e;
                    sink(i, end - i, TokenKind::Invalid);
                    i = end;
                    break;
                }
                const int e = findTextBlockEnd(s, k, n);
                if (e < 0) {
                    sink(i, n - i, TokenKind::String);
                    cx.mode = Mode::TextBlock;
                    return cx.pack();
                }
                sink(i, e - i, TokenKind::String);
                i = e;
                break;
            }
            const int e = findQuoteEnd<decoded>(s, i + 1, n, '"');
            if (e < 0) {
                sink(i, n - i, TokenKind::Invalid);
                return cx.pack();
            }
            sink(i, e - i, TokenKind::String);
            i = e;
            break;
        }
        case Apos: {
            cx.prev = Prev::Other;
            if (i + 1 < n && s[i + 1] == '\'') {  // '' : Java has no empty character
                sink(i, 2, TokenKind::Invalid);
                i += 2;
                break;
            }
            const int e = findQuoteEnd<decoded>(s, i + 1, n, '\'');
            if (e < 0) {
                sink(i, n - i, TokenKind::Invalid);
                return cx.pack();
            }
            sink(i, e - i, isOneChar(s, i + 1, e - 1) ? TokenKind::String : TokenKind::Invalid);
            i = e;
            break;
        }
        case Slash:
            if (i + 1 < n && s[i + 1] == '/') {
                const int e = lineCommentEnd<decoded>(s, i + 2, n);
                sink(i, e - i, TokenKind::Comment);
                i = e;
                break;
            }
            if (i + 1 < n && s[i + 1] == '*') {
                const int e = findCommentEnd(s, i + 2, n);
                if (e < 0) {
                    sink(i, n - i, TokenKind::Comment);
                    cx.mode = Mode::BlockComment;
                    return cx.pack();
                }
                sink(i, e - i, TokenKind::Comment);
                i = e;
                break;
            }
            [[fallthrough]];
        case Op:
        case Dot: {
            if (c == '.' && i + 1 < n && isDigit(s[i + 1])) {
                bool valid;
                const int j = scanNumber(s, i, n, valid);
                sink(i, j - i, valid ? TokenKind::Number : TokenKind::Invalid);
                cx.prev = Prev::Other;
                i = j;
                break;
            }
            // The dots of a qualified annotation name: @java.lang.Override
            if (c == '.' && cx.prev == Prev::AnnotationName) {
                const int k = skipGap(i + 1);
                if (k < n && kClass[s[k]] == Ident) {
                    sink(i, 1, TokenKind::Annotation);
                    cx.prev = Prev::AnnotationDot;
                    ++i;
                    break;
                }
            }
            // A run of operator bytes, stopping before a comment or a number.
            int j = i + 1;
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
            symbols(i, j);
            i = j;
            break;
        }
        case At: {
            // The @ of an annotation, also with blanks or comments before
            // the name; the @ of @interface is a plain symbol.
            const int k = skipGap(i + 1);
            Word w;
            int e;
            const bool annotation = k >= n || (nextWord(k, w, e) && !isReserved(w));
            sink(i, 1, annotation ? TokenKind::Annotation : TokenKind::Symbol);
            cx.prev = Prev::At;
            ++i;
            break;
        }
        case Bad: {
            int j = i + 1;
            while (j < n && kClass[s[j]] == Bad)
                ++j;
            sink(i, j - i, TokenKind::Invalid);
            cx.prev = Prev::Other;
            i = j;
            break;
        }
        }
    }
    return cx.pack();
}

// ---------------------------------------------------------------------------
// Unicode escapes. A line that holds one is decoded first: each escape
// becomes the byte of its character (any character beyond ASCII becomes
// 0x80, an identifier byte like the rest), the decoded line is scanned, and
// each token is mapped back onto the escapes it came from.

// The end of an escape whose backslash is at i, or -1. The backslash counts
// only when an even number of backslashes stands before it.
inline int escapeEnd(const unsigned char *s, int i, int n, unsigned &value)
{
    int j = i + 1;
    if (j >= n || s[j] != 'u')
        return -1;
    while (j < n && s[j] == 'u')
        ++j;
    if (n - j < 4)
        return -1;
    value = 0;
    for (int k = j; k < j + 4; ++k) {
        if (!isHexDigit(s[k]))
            return -1;
        value = value * 16 + (isDigit(s[k]) ? s[k] - '0' : (s[k] | 0x20) - 'a' + 10);
    }
    return j + 4;
}

inline bool hasEscape(const unsigned char *s, int n)
{
    const unsigned char *p = s;
    const unsigned char *end = s + n;
    while ((p = static_cast<const unsigned char *>(std::memchr(p, '\\', end - p)))) {
        const unsigned char *q = p;
        while (q < end && *q == '\\')
            ++q;
        unsigned value;
        if ((q - p) % 2 == 1 && escapeEnd(s, static_cast<int>(q - 1 - s), n, value) >= 0)
            return true;
        p = q;
    }
    return false;
}

template <class Sink>
std::uint32_t scanEscapedLine(const unsigned char *s, int n, std::uint32_t entering, Sink &sink)
{
    std::vector<unsigned char> text;
    std::vector<int> at;  // raw offset of each decoded byte, and n at the end
    text.reserve(static_cast<std::size_t>(n));
    at.reserve(static_cast<std::size_t>(n) + 1);
    int backslashes = 0;
    for (int i = 0; i < n;) {
        unsigned value;
        int e;
        if (s[i] == '\\' && backslashes % 2 == 0 && (e = escapeEnd(s, i, n, value)) >= 0) {
            text.push_back(value < 0x80 ? static_cast<unsigned char>(value) : 0x80);
            at.push_back(i);
            backslashes = 0;
            i = e;
            continue;
        }
        backslashes = s[i] == '\\' ? backslashes + 1 : 0;
        text.push_back(s[i]);
        at.push_back(i);
        ++i;
    }
    at.push_back(n);
    auto mapped = [&sink, &at](int start, int length, TokenKind kind) {
        sink(at[start], at[start + length] - at[start], kind);
    };
    LineScanner<true, decltype(mapped)> scanner(text.data(), static_cast<int>(text.size()), mapped);
    return scanner.run(entering);
}

template <class Sink>
LineState scanLine(QByteArrayView line, LineState entering, bool lastLine, Sink &&sink)
{
    const auto *s = reinterpret_cast<const unsigned char *>(line.data());
    int n = static_cast<int>(line.size());
    // A Ctrl-Z that ends the text is no part of it.
    const bool endMark = lastLine && n > 0 && s[n - 1] == 0x1A;
    if (endMark)
        --n;
    std::uint32_t leaving;
    if (hasEscape(s, n)) {
        leaving = scanEscapedLine(s, n, entering.bits(), sink);
    } else {
        LineScanner<false, Sink> scanner(s, n, sink);
        leaving = scanner.run(entering.bits());
    }
    if (endMark)
        sink(n, 1, TokenKind::Default);
    return LineState::fromBits(leaving);
}

inline const unsigned char *bytes(QByteArrayView v)
{
    return reinterpret_cast<const unsigned char *>(v.data());
}

}  // namespace

bool isJavaKeyword(QByteArrayView word)
{
    return !word.isEmpty() && isReserved(lookupWord(bytes(word), static_cast<int>(word.size())));
}

LineState tokenizeJavaLine(QByteArrayView line, LineState entering, std::vector<Token> &out,
                           bool lastLine)
{
    return scanLine(line, entering, lastLine, [&out](int start, int length, TokenKind kind) {
        out.push_back(Token{start, length, kind});
    });
}

LineState styleJavaLine(QByteArrayView line, LineState entering, unsigned char *styles,
                        bool lastLine)
{
    return scanLine(line, entering, lastLine, [styles](int start, int length, TokenKind kind) {
        std::memset(styles + start, static_cast<unsigned char>(kind), static_cast<std::size_t>(length));
    });
}

std::vector<Token> tokenizeJavaText(QByteArrayView text, LineState entering, LineState *leaving)
{
    std::vector<Token> out;
    const unsigned char *s = bytes(text);
    const int n = static_cast<int>(text.size());
    LineState state = entering;
    int lineStart = 0;
    while (lineStart <= n) {
        int lineEnd = lineStart;
        while (lineEnd < n && s[lineEnd] != '\n' && s[lineEnd] != '\r')
            ++lineEnd;
        const bool last = lineEnd == n;
        state = scanLine(text.sliced(lineStart, lineEnd - lineStart), state, last,
                         [&out, lineStart](int start, int length, TokenKind kind) {
                             out.push_back(Token{lineStart + start, length, kind});
                         });
        if (last)
            break;
        const int breakLength = (s[lineEnd] == '\r' && lineEnd + 1 < n && s[lineEnd + 1] == '\n') ? 2 : 1;
        out.push_back(Token{lineEnd, breakLength, TokenKind::Default});
        lineStart = lineEnd + breakLength;
    }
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
    return "";
}

}  // namespace kelda
