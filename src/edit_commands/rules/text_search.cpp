#include "edit_commands/rules/text_search.h"

#include <QChar>

#include <algorithm>

#include <vector>

namespace kelda {

namespace {

// One character of the text: a code point of valid UTF-8, or a stray byte,
// kept apart from every code point.
struct Unit {
    char32_t value;
    int length;
};

constexpr char32_t kStrayByte = 0x80000000u;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

Unit unitAt(QByteArrayView text, qsizetype i)
{
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80)
        return {c, 1};
    int length = 0;
    char32_t value = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        value = c & 0x07;
    } else {
        return {kStrayByte | c, 1};
    }
    if (i + length > text.size())
        return {kStrayByte | c, 1};
    for (int k = 1; k < length; ++k) {
        if (!isContinuation(byte(i + k)))
            return {kStrayByte | c, 1};
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no characters.
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return {kStrayByte | c, 1};
    return {value, length};
}

char32_t folded(char32_t value, bool matchCase)
{
    if (matchCase || (value & kStrayByte))
        return value;
    if (value < 0x80)
        return (value >= 'A' && value <= 'Z') ? value + ('a' - 'A') : value;
    return QChar::toCaseFolded(value);
}

std::vector<char32_t> foldedUnits(QByteArrayView text, bool matchCase)
{
    std::vector<char32_t> units;
    for (qsizetype i = 0; i < text.size();) {
        const Unit u = unitAt(text, i);
        units.push_back(folded(u.value, matchCase));
        i += u.length;
    }
    return units;
}

// The end of the match of `needle` beginning at `i`, or -1.
qsizetype matchEnd(QByteArrayView text, qsizetype i, const std::vector<char32_t> &needle, bool matchCase)
{
    for (char32_t wanted : needle) {
        if (i >= text.size())
            return -1;
        const Unit u = unitAt(text, i);
        if (folded(u.value, matchCase) != wanted)
            return -1;
        i += u.length;
    }
    return i;
}

// The first match beginning in [from, until), searched character by
// character; `from` is a character's start.
TextMatch search(QByteArrayView text, QByteArrayView needle, qsizetype from, qsizetype until, bool matchCase)
{
    if (needle.isEmpty() || from < 0)
        return {};
    if (matchCase) {
        // Valid UTF-8 cannot begin inside a character, so a plain byte
        // search finds only matches that begin at one.
        const qsizetype at = QByteArrayView(text).indexOf(needle, from);
        if (at < 0 || at >= until)
            return {};
        return {at, at + needle.size()};
    }
    const std::vector<char32_t> wanted = foldedUnits(needle, matchCase);
    for (qsizetype i = from; i < until && i < text.size();) {
        const qsizetype end = matchEnd(text, i, wanted, matchCase);
        if (end >= 0)
            return {i, end};
        i += unitAt(text, i).length;
    }
    return {};
}

} // namespace

TextMatch findFrom(QByteArrayView text, QByteArrayView needle, qsizetype from, bool matchCase)
{
    return search(text, needle, from, text.size(), matchCase);
}

NextMatch findNext(QByteArrayView text, QByteArrayView needle, qsizetype from, bool matchCase)
{
    from = std::clamp<qsizetype>(from, 0, text.size());
    if (const TextMatch m = findFrom(text, needle, from, matchCase); m.found())
        return {m, false};
    // A match that reaches over `from` begins before it and is found here.
    return {search(text, needle, 0, from, matchCase), true};
}

QList<TextMatch> findAll(QByteArrayView text, QByteArrayView needle, bool matchCase)
{
    QList<TextMatch> all;
    for (TextMatch m = findFrom(text, needle, 0, matchCase); m.found();
         m = findFrom(text, needle, m.end, matchCase))
        all.append(m);
    return all;
}

bool isMatch(QByteArrayView candidate, QByteArrayView needle, bool matchCase)
{
    if (needle.isEmpty() || candidate.isEmpty())
        return false;
    if (matchCase)
        return candidate == needle;
    return matchEnd(candidate, 0, foldedUnits(needle, false), false) == candidate.size();
}

} // namespace kelda
