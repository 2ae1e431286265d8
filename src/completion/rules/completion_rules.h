#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace kelda {

// The word completion's text rules, on the bytes of one editor line. Columns
// are byte offsets into the line; the caret sits before the byte at `caret`.

// True for the bytes that end a typed word: blanks, control characters and
// the brackets "{}()[]". A dot, an equals sign and every other byte belong
// to the word.
bool isCompletionWordEnd(unsigned char c);

// Start of the typed word: the longest run directly left of the caret that
// holds no word end.
int typedWordStart(QByteArrayView line, int caret);
QByteArrayView typedWord(QByteArrayView line, int caret);

// The run of identifier bytes (as the Java colouring sees them) directly left
// of the caret, and directly right of it.
int identifierStartBefore(QByteArrayView line, int caret);
int identifierEndAfter(QByteArrayView line, int caret);

// Index of the first entry, in list order, that begins with the word
// (case-sensitive); -1 when none does. Every entry begins with an empty word.
int firstEntryWithPrefix(const QList<QByteArray> &entries, QByteArrayView word);

// What accepting an entry does to the caret's line: the bytes [start, end)
// are replaced by `text`, and the caret ends after it.
struct CompletionEdit {
    int start = 0;
    int end = 0;
    QByteArray text;

    friend bool operator==(const CompletionEdit &, const CompletionEdit &) = default;
};

// The identifier before the caret is replaced by the entry, extended over the
// identifier after the caret when `extendOverFollowing` (Shift) is set. When
// the entry begins with the whole typed word ("System.out.pr" and
// "System.out.println"), the whole typed word is replaced instead, so the part
// before the last dot is not doubled. A caret standing `virtualSpace` columns
// past the end of the line gets those blanks in front of the entry.
CompletionEdit completionEdit(QByteArrayView line, int caret, int virtualSpace, QByteArrayView entry,
                              bool extendOverFollowing);

} // namespace kelda
