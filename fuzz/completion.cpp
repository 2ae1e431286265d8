// The completion's text rules on any line, caret and entry: the typed word
// is the run left of the caret without a word end; accepting an entry
// replaces a range around the caret that lies in the line, starts no later
// than the caret and ends no earlier, and puts the entry in; the first entry
// found begins with the word and none before it does.
#include "fuzz_check.h"

#include "completion/rules/completion_rules.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace kelda;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    // Three bytes of settings, then the line and the entries, split at NUL.
    const int caretByte = data[0];
    const int virtualSpace = data[1] % 4;
    const bool extend = data[2] & 1;
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3)).split('\0');
    const QByteArray &line = parts.first();
    const QList<QByteArray> entries = parts.mid(1);
    const int caret = std::min(caretByte, int(line.size()));

    const int wordStart = typedWordStart(line, caret);
    KELDA_FUZZ_CHECK(wordStart >= 0 && wordStart <= caret);
    for (int i = wordStart; i < caret; ++i)
        KELDA_FUZZ_CHECK(!isCompletionWordEnd(static_cast<unsigned char>(line[i])));
    KELDA_FUZZ_CHECK(wordStart == 0 || isCompletionWordEnd(static_cast<unsigned char>(line[wordStart - 1])));
    const QByteArrayView word = typedWord(line, caret);
    KELDA_FUZZ_CHECK(word == QByteArrayView(line).sliced(wordStart, caret - wordStart));

    const int first = firstEntryWithPrefix(entries, word);
    KELDA_FUZZ_CHECK(first >= -1 && first < entries.size());
    for (int i = 0; i < (first < 0 ? int(entries.size()) : first); ++i)
        KELDA_FUZZ_CHECK(!entries[i].startsWith(word));
    if (first >= 0)
        KELDA_FUZZ_CHECK(entries[first].startsWith(word));

    const QByteArray entry = entries.value(0);
    const CompletionEdit edit = completionEdit(line, caret, virtualSpace, entry, extend);
    KELDA_FUZZ_CHECK(0 <= edit.start && edit.start <= edit.end && edit.end <= line.size());
    KELDA_FUZZ_CHECK(edit.text.endsWith(entry));
    if (virtualSpace > 0) {
        KELDA_FUZZ_CHECK(edit.start == line.size() && edit.text == QByteArray(virtualSpace, ' ') + entry);
    } else {
        KELDA_FUZZ_CHECK(edit.start <= caret && caret <= edit.end && edit.text == entry);
        KELDA_FUZZ_CHECK(extend || edit.end == caret);
        // What is replaced before the caret lies within the typed word.
        KELDA_FUZZ_CHECK(edit.start >= wordStart);
    }
    return 0;
}
