#pragma once

#include <QByteArrayView>
#include <QList>

namespace kelda {

// A stretch of the text found by a search: the bytes [start, end).
struct TextMatch {
    qsizetype start = -1;
    qsizetype end = -1;
    bool found() const { return start >= 0; }
    friend bool operator==(const TextMatch &, const TextMatch &) = default;
};

// The editor's text is bytes, mostly UTF-8. Without letter case a UTF-8
// letter matches its other case (Cyrillic too: "ПРИВЕТ" finds "привет");
// a byte that is not part of valid UTF-8 matches only itself. A match
// begins where a character begins.

// The first match beginning at or after `from`.
TextMatch findFrom(QByteArrayView text, QByteArrayView needle, qsizetype from, bool matchCase);

// The next match from `from` on; when there is none before the end of the
// text, the first one from its start (`wrapped` says so).
struct NextMatch {
    TextMatch match;
    bool wrapped = false;
};
NextMatch findNext(QByteArrayView text, QByteArrayView needle, qsizetype from, bool matchCase);

// Every match from the start, none overlapping the one before it.
QList<TextMatch> findAll(QByteArrayView text, QByteArrayView needle, bool matchCase);

// Whether the candidate is, as a whole, a match of the needle.
bool isMatch(QByteArrayView candidate, QByteArrayView needle, bool matchCase);

} // namespace kelda
