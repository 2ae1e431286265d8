/*
 * Works out which bytes of a line an accepted entry replaces. Two leftward scans give the possible
 * starts: one stops at blanks and brackets, the other at the first byte that is not part of an
 * identifier, and completionEdit() picks between them. Carets outside the line are clamped to it.
 */
#include "completion/rules/completion_rules.h"

#include "java/rules/java_tokenizer.h"

#include <algorithm>

namespace kelda {

namespace {

int clampCaret(QByteArrayView line, int caret)
{
    return std::clamp(caret, 0, int(line.size()));
}

} // namespace

bool isCompletionWordEnd(unsigned char c)
{
    switch (c) {
    case '{': case '}': case '(': case ')': case '[': case ']':
        return true;
    default:
        // The byte is unsigned, so UTF-8 bytes from 0x80 up belong to the word; as signed values
        // they would fall below the blank.
        return c <= ' ' || c == 0x7F;
    }
}

int typedWordStart(QByteArrayView line, int caret)
{
    int start = clampCaret(line, caret);
    while (start > 0 && !isCompletionWordEnd(static_cast<unsigned char>(line[start - 1])))
        --start;
    return start;
}

QByteArrayView typedWord(QByteArrayView line, int caret)
{
    const int end = clampCaret(line, caret);
    const int start = typedWordStart(line, end);
    return line.sliced(start, end - start);
}

int identifierStartBefore(QByteArrayView line, int caret)
{
    int start = clampCaret(line, caret);
    while (start > 0 && isJavaIdentifierByte(static_cast<unsigned char>(line[start - 1])))
        --start;
    return start;
}

int identifierEndAfter(QByteArrayView line, int caret)
{
    int end = clampCaret(line, caret);
    while (end < line.size() && isJavaIdentifierByte(static_cast<unsigned char>(line[end])))
        ++end;
    return end;
}

int firstEntryWithPrefix(const QList<QByteArray> &entries, QByteArrayView word)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].startsWith(word))
            return int(i);
    }
    return -1;
}

CompletionEdit completionEdit(QByteArrayView line, int caret, int virtualSpace, QByteArrayView entry,
                              bool extendOverFollowing)
{
    CompletionEdit edit;
    if (virtualSpace > 0) {
        // Past the end of the line nothing is typed yet.
        edit.start = edit.end = int(line.size());
        // On a line of 10 bytes with 3 columns of virtual space, start and end are 10 and the text
        // is three blanks and the entry.
        edit.text = QByteArray(virtualSpace, ' ') + entry.toByteArray();
        return edit;
    }
    caret = clampCaret(line, caret);
    const QByteArrayView word = typedWord(line, caret);
    // With the caret at 13 in "System.out.pr", "System.out.println" begins with the whole word and
    // replaces from 0, while "println" does not and replaces from 11.
    edit.start = entry.startsWith(word) ? caret - int(word.size()) : identifierStartBefore(line, caret);
    edit.end = extendOverFollowing ? identifierEndAfter(line, caret) : caret;
    edit.text = entry.toByteArray();
    return edit;
}

} // namespace kelda
