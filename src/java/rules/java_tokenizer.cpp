#include "java/rules/java_tokenizer.h"

#include "java/rules/java_context.h"
#include "java/rules/java_literals.h"
#include "java/rules/java_words.h"

#include <cstring>
#include <vector>

namespace kelda {

namespace {

using namespace java_scan;
using java_context::Context;
using java_context::Line;
using java_context::Mode;
using java_context::WordOutcome;
using java_words::ModuleStep;
using java_words::Prev;
using java_words::Word;

// ---------------------------------------------------------------------------
// The scanner of one line.

#if defined(__GNUC__)
#define KELDA_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define KELDA_ALWAYS_INLINE inline
#endif

// What scanCode<false> returns when the line may hold a Unicode escape: its
// tokens are void, and the line is scanned again decoded.
constexpr std::uint32_t kEscapeFound = ~0u;

// The context after the operator byte s[k] of a run that began at i:
// braces, parentheses and the last token of the run.
KELDA_ALWAYS_INLINE void followSymbol(const unsigned char *s, int n, int i, int k, Context &cx)
{
    switch (s[k]) {
    case ';': cx.semicolon(); break;
    case '{': cx.openBrace(); break;
    case '}': cx.closeBrace(); break;
    case '(': cx.openParen(); break;
    case ')': cx.closeParen(); break;
    case ',':
    case '=': cx.prev = Prev::ListStart; break;
    case '.': cx.prev = Prev::Dot; break;
    case ':':
        cx.prev = (k + 1 < n && s[k + 1] == ':') || (k > i && s[k - 1] == ':') ? Prev::Other : Prev::Colon;
        break;
    default: cx.prev = Prev::Other; break;
    }
}

// Scans the line s[0, n) entering in `entering`; returns the state it leaves.
template <bool decoded, class Sink>
KELDA_ALWAYS_INLINE std::uint32_t scanCode(const unsigned char *s, int n, std::uint32_t entering, Sink &sink)
{
    const Line line{s, n, decoded};
    // A line that stays inside a comment or a text block leaves the state it
    // entered with.
    const auto entered = static_cast<Mode>(entering & 3u);
    int i = 0;
    if (entered == Mode::BlockComment) {
        const int e = findCommentEnd(s, 0, n);
        if (!decoded && mayHoldEscape(s, 0, e < 0 ? n : e, n))
            return kEscapeFound;
        if (e < 0) {
            if (n > 0)
                sink(0, n, TokenKind::Comment);
            return entering;
        }
        sink(0, e, TokenKind::Comment);
        i = e;
    } else if (entered == Mode::TextBlock) {
        const int e = findTextBlockEnd<decoded>(s, 0, n);
        if (e == kEscape)
            return kEscapeFound;
        if (e < 0) {
            if (n > 0)
                sink(0, n, TokenKind::String);
            return entering;
        }
        sink(0, e, TokenKind::String);
        i = e;
    }
    Context cx = Context::unpack(entering);
    if (entered != Mode::Code)
        cx.setMode(Mode::Code);

    while (i < n) {
        const unsigned char c = s[i];
        switch (kClass[c]) {
        case Blank: {
            int j = i + 1;
            if (j < n && kClass[s[j]] == Blank) {
                do
                    ++j;
                while (j < n && kClass[s[j]] == Blank);
            }
            sink(i, j - i, TokenKind::Default);
            i = j;
            break;
        }
        case Ident: {
            // Plain identifiers and reserved words are settled here, the
            // rest by their context.
            int j = i + 1;
            while (j < n && kIdent[s[j]])
                ++j;
            const Word w = java_words::lookupWord(s + i, j - i);
            TokenKind kind;
            if (!java_words::isContextual(w) && cx.prev < Prev::At) {
                kind = java_words::isReserved(w) ? TokenKind::Keyword : TokenKind::Identifier;
                cx.prev = java_words::prevAfter(w);
            } else {
                const WordOutcome o = contextWord(line, cx, w, i, j);
                cx = o.cx;
                kind = o.kind;
                j = o.end;
            }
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
                    const int e = findTextBlockEnd<decoded>(s, i + 3, n);
                    if (e == kEscape)
                        return kEscapeFound;
                    const int end = e < 0 ? n : e;
                    sink(i, end - i, TokenKind::Invalid);
                    i = end;
                    break;
                }
                const int e = findTextBlockEnd<decoded>(s, k, n);
                if (e == kEscape)
                    return kEscapeFound;
                if (e < 0) {
                    sink(i, n - i, TokenKind::String);
                    cx.setMode(Mode::TextBlock);
                    return cx.pack();
                }
                sink(i, e - i, TokenKind::String);
                i = e;
                break;
            }
            const int e = findQuoteEnd<decoded>(s, i + 1, n, '"');
            if (e == kEscape)
                return kEscapeFound;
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
            if (e == kEscape)
                return kEscapeFound;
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
                if (!decoded && mayHoldEscape(s, i + 2, e, n))
                    return kEscapeFound;
                sink(i, e - i, TokenKind::Comment);
                i = e;
                break;
            }
            if (i + 1 < n && s[i + 1] == '*') {
                const int e = findCommentEnd(s, i + 2, n);
                if (!decoded && mayHoldEscape(s, i + 2, e < 0 ? n : e, n))
                    return kEscapeFound;
                if (e < 0) {
                    sink(i, n - i, TokenKind::Comment);
                    cx.setMode(Mode::BlockComment);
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
            if (c == '.' && cx.prev == Prev::AnnotationName && annotationDotAt(line, i)) {
                sink(i, 1, TokenKind::Annotation);
                cx.prev = Prev::AnnotationDot;
                ++i;
                break;
            }
            // A run of operator bytes, stopping before a comment or a number.
            int j = i;
            for (;;) {
                followSymbol(s, n, i, j, cx);
                if (++j >= n)
                    break;
                const Class k = kClass[s[j]];
                if (k == Op)
                    continue;
                if (k == Slash && !(j + 1 < n && (s[j + 1] == '/' || s[j + 1] == '*')))
                    continue;
                if (k == Dot && !(j + 1 < n && isDigit(s[j + 1])))
                    continue;
                break;
            }
            sink(i, j - i, TokenKind::Symbol);
            i = j;
            break;
        }
        case At: {
            // The @ of an annotation, also with blanks or comments before
            // the name; the @ of @interface is a plain symbol.
            sink(i, 1, annotationAt(line, i) ? TokenKind::Annotation : TokenKind::Symbol);
            cx.prev = Prev::At;
            ++i;
            break;
        }
        case Bad: {
            int j = i;
            while (j < n && kClass[s[j]] == Bad) {
                if (!decoded && s[j] == '\\' && j + 1 < n && s[j + 1] == 'u')
                    return kEscapeFound;
                ++j;
            }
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
    return scanCode<true>(text.data(), static_cast<int>(text.size()), entering, mapped);
}

// Scans one line. The raw scan gives up when it meets a backslash and a u in
// a place where an escape would count; then `discard` drops what the sink
// got so far and the line is scanned again, decoded.
template <class Sink, class Discard>
LineState scanLine(QByteArrayView line, LineState entering, bool lastLine, Sink &&sink,
                   Discard &&discard)
{
    const auto *s = reinterpret_cast<const unsigned char *>(line.data());
    int n = static_cast<int>(line.size());
    // A Ctrl-Z that ends the text is no part of it.
    const bool endMark = lastLine && n > 0 && s[n - 1] == 0x1A;
    if (endMark)
        --n;
    std::uint32_t leaving = scanCode<false>(s, n, entering.bits(), sink);
    if (leaving == kEscapeFound) {
        discard();
        leaving = scanEscapedLine(s, n, entering.bits(), sink);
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
    return !word.isEmpty() && java_words::isReserved(java_words::lookupWord(bytes(word), static_cast<int>(word.size())));
}

LineState tokenizeJavaLine(QByteArrayView line, LineState entering, std::vector<Token> &out,
                           bool lastLine)
{
    const std::size_t mark = out.size();
    return scanLine(
        line, entering, lastLine,
        [&out](int start, int length, TokenKind kind) { out.push_back(Token{start, length, kind}); },
        [&out, mark] { out.resize(mark); });
}

LineState styleJavaLine(QByteArrayView line, LineState entering, unsigned char *styles,
                        bool lastLine)
{
    const int size = static_cast<int>(line.size());
    return scanLine(
        line, entering, lastLine,
        [styles, size](int start, int length, TokenKind kind) {
            // Tokens come in order, so a short one may be written as eight
            // bytes: the next tokens overwrite the bytes past its end.
            unsigned char *p = styles + start;
            const std::uint64_t eight = 0x0101010101010101ull * static_cast<unsigned char>(kind);
            if (length <= 8 && start + 8 <= size) {
                std::memcpy(p, &eight, 8);
            } else if (length <= 16 && start + 16 <= size) {
                std::memcpy(p, &eight, 8);
                std::memcpy(p + 8, &eight, 8);
            } else {
                std::memset(p, static_cast<unsigned char>(kind), static_cast<std::size_t>(length));
            }
        },
        [] {});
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
        const std::size_t mark = out.size();
        state = scanLine(
            text.sliced(lineStart, lineEnd - lineStart), state, last,
            [&out, lineStart](int start, int length, TokenKind kind) {
                out.push_back(Token{lineStart + start, length, kind});
            },
            [&out, mark] { out.resize(mark); });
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
