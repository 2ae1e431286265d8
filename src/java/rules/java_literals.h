#pragma once

// Byte classes and literal scanners shared by the Java tokenizer and its
// lookahead. Internal to the tokenizer.

#include "java/rules/java_tokenizer.h"

#include <array>
#include <cstring>
#include <string_view>

namespace kelda::java_scan {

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

inline constexpr std::array<Class, 256> kClass = makeClasses();

constexpr std::array<bool, 256> makeIdentBytes()
{
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = isJavaIdentifierByte(static_cast<unsigned char>(c));
    return t;
}

inline constexpr std::array<bool, 256> kIdent = makeIdentBytes();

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

// The end of a Unicode escape (\\uXXXX, \\uuXXXX, ...) whose backslash is at i,
// or -1; `value` gets the character. (The backslash counts only when an even
// number of backslashes stands before it; the caller sees to that.)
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

// What a scanner of the raw line returns when it meets a Unicode escape that
// may change the tokens (a quote, a backslash, a line break, a star or a
// slash): the line must be decoded first. Any other escape inside a literal
// or a comment is one character like the rest.
inline constexpr int kEscape = -2;

// What harmlessEscapeEnd() says of a backslash and a u that start no escape.
inline constexpr int kNoEscape = -3;

// A Unicode escape at i that stands for an ordinary character inside a
// literal or a comment: its end; -1 for an escape that may change the
// tokens; kNoEscape where no well-formed escape starts.
inline int harmlessEscapeEnd(const unsigned char *s, int i, int n)
{
    unsigned value;
    const int e = escapeEnd(s, i, n, value);
    if (e < 0)
        return kNoEscape;
    switch (value) {
    case '"': case '\'': case '\\': case '\n': case '\r': case '*': case '/':
        return -1;
    default:
        return e;
    }
}

// Inside a literal, the backslash at i: the position after its escape
// sequence, or kEscape.
template <bool decoded>
inline int afterBackslash(const unsigned char *s, int i, int n)
{
    if (!decoded && i + 1 < n && s[i + 1] == 'u') {
        const int e = harmlessEscapeEnd(s, i, n);
        if (e == -1)
            return kEscape;
        return e == kNoEscape ? i + 2 : e;
    }
    return i + 2;
}

// Inside a text block: the position after the closing """, or -1 (or
// kEscape).
template <bool decoded>
inline int findTextBlockEnd(const unsigned char *s, int from, int n)
{
    int i = from;
    while (i < n) {
        const unsigned char c = s[i];
        if (c == '\\') {
            i = afterBackslash<decoded>(s, i, n);
            if (i == kEscape)
                return kEscape;
        } else if (c == '"' && i + 2 < n && s[i + 1] == '"' && s[i + 2] == '"') {
            return i + 3;
        } else {
            ++i;
        }
    }
    return -1;
}

// After an opening quote q: the position after the closing quote, or -1
// (or kEscape).
template <bool decoded>
inline int findQuoteEnd(const unsigned char *s, int from, int n, unsigned char q)
{
    int i = from;
    while (i < n) {
        const unsigned char c = s[i];
        if (c == q)
            return i + 1;
        if (c == '\\') {
            i = afterBackslash<decoded>(s, i, n);
            if (i == kEscape)
                return kEscape;
            continue;
        }
        if (decoded && isLineEnd(c))
            return -1;
        ++i;
    }
    return -1;
}

// Whether the comment text s[from, to) holds a Unicode escape that may end
// the comment (a line break, a star or a slash). `n` is the line's length.
inline bool mayHoldEscape(const unsigned char *s, int from, int to, int n)
{
    if (from >= to)
        return false;
    const unsigned char *p = s + from;
    const unsigned char *end = s + to;
    while ((p = static_cast<const unsigned char *>(std::memchr(p, '\\', end - p)))) {
        const int i = static_cast<int>(p - s);
        if (i + 1 < n && s[i + 1] == 'u' && harmlessEscapeEnd(s, i, n) == -1)
            return true;
        ++p;
    }
    return false;
}

// The end of a line comment starting at i.
template <bool decoded>
inline int lineCommentEnd(const unsigned char *s, int i, int n)
{
    if constexpr (decoded) {
        while (i < n && !isLineEnd(s[i]))
            ++i;
        return i;
    } else {
        (void)s;
        (void)i;
        return n;
    }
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
    if (c == '\\' && length > 2 && s[from + 1] == 'u')
        return harmlessEscapeEnd(s, from, to) == to;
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

}  // namespace kelda::java_scan
