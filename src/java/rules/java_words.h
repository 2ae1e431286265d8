#pragma once

// The words the Java tokenizer knows, and the little grammar context that
// decides the contextual ones. Internal to java_tokenizer.cpp.

#include <array>
#include <string_view>

namespace kelda::java_words {

// The last token before the current one (blanks and comments aside), as far
// as the contextual words care.
enum class Prev : unsigned char {
    None,            // nothing yet: the start of the text
    Semi,            // ;
    LBrace,          // {
    RBrace,          // }
    Colon,           // : of a label or a case
    HeaderClose,     // the ) that closes if ( ... ), while ( ... ), for ( ... )
    ElseDo,          // else, do
    RParen,          // any other )
    ListStart,       // ( , = : an array initializer's { may follow
    Dot,             // .
    Ident,           // an identifier
    Keyword,         // other keywords
    Modifier,        // public, static, ..., sealed, non-sealed
    IfWhileFor,      // if, while, for
    ClassKw,         // class, interface
    Open,            // open of an open module
    AnnotationName,  // a name of an annotation
    Other,           // literals, other symbols
    // A word after these belongs to an annotation.
    At,              // @
    AnnotationDot,   // a dot inside an annotation's name
    Count
};

// Word roles, in bits 8 and up of a Word value; bits 16 and up hold the Prev
// a plain word leaves.
inline constexpr unsigned kReserved = 1u << 8;     // a keyword wherever it stands
inline constexpr unsigned kModifier = 1u << 9;     // may follow sealed / non-sealed
inline constexpr unsigned kYieldValue = 1u << 10;  // may start the value of a yield
inline constexpr unsigned kContextual = 1u << 11;  // decided by its context
constexpr unsigned prevBits(Prev p) { return static_cast<unsigned>(p) << 16; }

// A looked-up word: which one it is (low byte), its roles, and the Prev it
// leaves when it needs no context.
enum class Word : unsigned {
    None = prevBits(Prev::Ident),  // an ordinary identifier
    Reserved = 1 | kReserved | prevBits(Prev::Keyword),
    Modifier = 2 | kReserved | kModifier | prevBits(Prev::Modifier),
    YieldValue = 3 | kReserved | kYieldValue | prevBits(Prev::Keyword),
    IfWhileFor = 4 | kReserved | prevBits(Prev::IfWhileFor),
    ElseDo = 5 | kReserved | prevBits(Prev::ElseDo),
    // class and interface open a class header.
    Class = 6 | kReserved | kModifier | kContextual | prevBits(Prev::ClassKw),
    Interface = 7 | kReserved | kModifier | kContextual | prevBits(Prev::ClassKw),
    // Contextual words: identifiers that are keywords in some places.
    Var = 16 | kContextual,
    Yield,
    Record,
    Sealed,
    Non,  // of non-sealed
    Permits,
    Module,
    Open,
    Requires,
    Transitive,
    Exports,
    Opens,
    To,
    Uses,
    Provides,
    With,
};

constexpr bool isReserved(Word w) { return static_cast<unsigned>(w) & kReserved; }
constexpr bool isModifierOrClass(Word w) { return static_cast<unsigned>(w) & kModifier; }
constexpr bool startsYieldValue(Word w) { return static_cast<unsigned>(w) & kYieldValue; }
constexpr bool isContextual(Word w) { return static_cast<unsigned>(w) & kContextual; }

// The Prev a reserved word or a plain identifier leaves.
constexpr Prev prevAfter(Word w) { return static_cast<Prev>(static_cast<unsigned>(w) >> 16); }

struct Entry {
    std::string_view text;
    Word word;
};

inline constexpr Entry kWords[] = {
    {"abstract", Word::Modifier}, {"assert", Word::Reserved}, {"boolean", Word::Reserved},
    {"break", Word::Reserved}, {"byte", Word::Reserved}, {"case", Word::Reserved},
    {"catch", Word::Reserved}, {"char", Word::Reserved}, {"class", Word::Class},
    {"const", Word::Reserved}, {"continue", Word::Reserved}, {"default", Word::Reserved},
    {"do", Word::ElseDo}, {"double", Word::Reserved}, {"else", Word::ElseDo},
    {"enum", Word::Modifier}, {"extends", Word::Reserved}, {"final", Word::Modifier},
    {"finally", Word::Reserved}, {"float", Word::Reserved}, {"for", Word::IfWhileFor},
    {"goto", Word::Reserved}, {"if", Word::IfWhileFor}, {"implements", Word::Reserved},
    {"import", Word::Reserved}, {"instanceof", Word::Reserved}, {"int", Word::Reserved},
    {"interface", Word::Interface}, {"long", Word::Reserved}, {"native", Word::Reserved},
    {"new", Word::YieldValue}, {"package", Word::Reserved}, {"private", Word::Modifier},
    {"protected", Word::Modifier}, {"public", Word::Modifier}, {"return", Word::Reserved},
    {"short", Word::Reserved}, {"static", Word::Modifier}, {"strictfp", Word::Modifier},
    {"super", Word::YieldValue}, {"switch", Word::YieldValue}, {"synchronized", Word::Reserved},
    {"this", Word::YieldValue}, {"throw", Word::Reserved}, {"throws", Word::Reserved},
    {"transient", Word::Reserved}, {"try", Word::Reserved}, {"void", Word::Reserved},
    {"volatile", Word::Reserved}, {"while", Word::IfWhileFor}, {"_", Word::Reserved},
    {"true", Word::YieldValue}, {"false", Word::YieldValue}, {"null", Word::YieldValue},
    {"var", Word::Var}, {"yield", Word::Yield}, {"record", Word::Record},
    {"sealed", Word::Sealed}, {"non", Word::Non}, {"permits", Word::Permits},
    {"module", Word::Module}, {"open", Word::Open}, {"requires", Word::Requires},
    {"transitive", Word::Transitive}, {"exports", Word::Exports}, {"opens", Word::Opens},
    {"to", Word::To}, {"uses", Word::Uses}, {"provides", Word::Provides}, {"with", Word::With},
};

// A small open-addressing table built at compile time.
inline constexpr int kMaxWordLength = 12;  // "synchronized"
inline constexpr unsigned kSlots = 256;

constexpr unsigned wordHash(const unsigned char *s, int n)
{
    return (static_cast<unsigned>(n) * 61u + s[0] * 7u + s[n - 1] * 3u + (n > 2 ? s[1] : 0u))
        & (kSlots - 1);
}

constexpr std::array<Entry, kSlots> makeTable()
{
    std::array<Entry, kSlots> t{};
    for (const Entry &e : kWords) {
        unsigned char buf[kMaxWordLength] = {};
        for (std::size_t i = 0; i < e.text.size(); ++i)
            buf[i] = static_cast<unsigned char>(e.text[i]);
        unsigned h = wordHash(buf, static_cast<int>(e.text.size()));
        while (!t[h].text.empty())
            h = (h + 1) & (kSlots - 1);
        t[h] = e;
    }
    return t;
}

inline constexpr std::array<Entry, kSlots> kTable = makeTable();

// Whether any word has this length and first byte: most identifiers are
// turned away here before hashing.
constexpr std::array<std::array<bool, 128>, kMaxWordLength + 1> makeCandidates()
{
    std::array<std::array<bool, 128>, kMaxWordLength + 1> t{};
    for (const Entry &e : kWords)
        t[e.text.size()][static_cast<unsigned char>(e.text[0])] = true;
    return t;
}

inline constexpr std::array<std::array<bool, 128>, kMaxWordLength + 1> kCandidates = makeCandidates();

inline Word lookupWord(const unsigned char *s, int n)
{
    if (n > kMaxWordLength || s[0] >= 128 || !kCandidates[n][s[0]])
        return Word::None;
    unsigned h = wordHash(s, n);
    while (!kTable[h].text.empty()) {
        const Entry &e = kTable[h];
        if (static_cast<int>(e.text.size()) == n) {
            int k = 0;
            while (k < n && static_cast<unsigned char>(e.text[k]) == s[k])
                ++k;
            if (k == n)
                return e.word;
        }
        h = (h + 1) & (kSlots - 1);
    }
    return Word::None;
}

// Where a module declaration stands.
enum class ModuleStep : unsigned char {
    None,                // no module declaration
    Header,              // [open] module name {
    Body,                // at the start of a directive
    Requires,            // requires: transitive and static may follow
    RequiresTransitive,  // requires transitive
    Exports,             // exports / opens a package: "to" may follow
    Provides,            // provides a service: "with" may follow
    Rest,                // the rest of a directive, up to its ;
};

constexpr ModuleStep directiveAfter(Word w)
{
    switch (w) {
    case Word::Requires: return ModuleStep::Requires;
    case Word::Exports:
    case Word::Opens: return ModuleStep::Exports;
    case Word::Provides: return ModuleStep::Provides;
    default: return ModuleStep::Rest;
    }
}

}  // namespace kelda::java_words
