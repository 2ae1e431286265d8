#pragma once

// The grammar context that decides Java's contextual keywords (var, yield,
// record, sealed, non-sealed, permits and the words of a module
// declaration), as javac's parser decides them. Internal to the tokenizer,
// which keeps the context between tokens and across lines (packed into a
// LineState) and asks here whenever a contextual word or an @ comes.

#include "java/rules/java_tokenizer.h"
#include "java/rules/java_words.h"

#include <cstdint>

namespace kelda::java_context {

using java_words::ModuleStep;
using java_words::Prev;
using java_words::Word;

enum class Mode : unsigned char { Code, BlockComment, TextBlock };

// The context between tokens, kept as LineState's bits: the previous token
// apart, for it changes at every token, and the rest in place.
class Context
{
public:
    Prev prev = Prev::None;  // the last token that was not a blank or a comment

    static Context unpack(std::uint32_t b)
    {
        Context c;
        const unsigned p = (b >> 2) & 31u;
        c.prev = p < static_cast<unsigned>(Prev::Count) ? static_cast<Prev>(p) : Prev::None;
        c.m_bits = b & ~(31u << 2);
        return c;
    }
    std::uint32_t pack() const { return m_bits | (static_cast<std::uint32_t>(prev) << 2); }

    Mode mode() const { return static_cast<Mode>(m_bits & 3u); }
    void setMode(Mode m) { put(0, 3u, static_cast<unsigned>(m)); }
    // Inside if/while/for ( ... ): how many parentheses are open.
    unsigned header() const { return (m_bits >> 7) & 31u; }
    void setHeader(unsigned h) { put(7, 31u, h); }
    ModuleStep module() const { return static_cast<ModuleStep>((m_bits >> 12) & 7u); }
    void setModule(ModuleStep m) { put(12, 7u, static_cast<unsigned>(m)); }
    // A '{' came before: no module declaration any more.
    bool seenBrace() const { return (m_bits >> 15) & 1u; }
    void setSeenBrace() { m_bits |= 1u << 15; }
    // Between class/interface and its '{' (where permits may come).
    bool classHeader() const { return (m_bits >> 16) & 1u; }
    void setClassHeader(bool on) { put(16, 1u, on ? 1u : 0u); }

    // The context after ; { } ( ) — the operator bytes that change more than
    // the previous token. Each does the least work when no class header,
    // module declaration or if/while/for header is open.
    void semicolon()
    {
        prev = Prev::Semi;
        if (m_bits & (kModuleBits | kClassHeaderBit)) {
            m_bits &= ~kClassHeaderBit;
            if (module() > ModuleStep::Body)
                setModule(ModuleStep::Body);
        }
    }
    void openBrace()
    {
        // Not the { of an array in an annotation: @A({...}) module m {}
        if (prev != Prev::ListStart)
            setSeenBrace();
        prev = Prev::LBrace;
        if (m_bits & (kModuleBits | kClassHeaderBit)) {
            m_bits &= ~kClassHeaderBit;
            if (module() == ModuleStep::Header)
                setModule(ModuleStep::Body);
        }
    }
    void closeBrace()
    {
        prev = Prev::RBrace;
        if (m_bits & (kModuleBits | kClassHeaderBit)) {
            m_bits &= ~kClassHeaderBit;
            if (module() != ModuleStep::Header)
                setModule(ModuleStep::None);
        }
    }
    void openParen()
    {
        if (m_bits & kHeaderBits) {
            if (const unsigned h = header(); h < 31)
                setHeader(h + 1);
        } else if (prev == Prev::IfWhileFor) {
            setHeader(1);
        }
        prev = Prev::ListStart;
    }
    void closeParen()
    {
        prev = Prev::RParen;
        if (m_bits & kHeaderBits) {
            const unsigned h = header();
            setHeader(h - 1);
            if (h == 1)
                prev = Prev::HeaderClose;
        }
    }

private:
    static constexpr std::uint32_t kHeaderBits = 31u << 7;
    static constexpr std::uint32_t kModuleBits = 7u << 12;
    static constexpr std::uint32_t kClassHeaderBit = 1u << 16;

    void put(int shift, unsigned mask, unsigned value)
    {
        m_bits = (m_bits & ~(mask << shift)) | (value << shift);
    }
    std::uint32_t m_bits = 0;
};

// One line as the scanner sees it. `decoded`: the line came through Unicode
// escape decoding and may hold line terminators.
struct Line {
    const unsigned char *s;
    int n;
    bool decoded;
};

struct WordOutcome {
    Context cx;      // the context after the word
    TokenKind kind;  // Keyword, Identifier or Annotation
    int end;         // where the token ends (non-sealed spans three words)
};

// A word s[i, j) that is not simply an identifier or a reserved word: a
// contextual word, a word after @ or inside an annotation's name, or class /
// interface. Everything is passed and returned by value, so the scanner's
// own state never leaves its registers.
WordOutcome contextWord(Line line, Context cx, Word w, int i, int j);

// Whether the @ at i starts an annotation (a name follows, on this line or
// the next) rather than @interface.
bool annotationAt(Line line, int i);

// Whether the '.' at i goes on an annotation's name (@java.lang.Override).
bool annotationDotAt(Line line, int i);

}  // namespace kelda::java_context
