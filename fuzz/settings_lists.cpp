// The kept lists (key_java.ini, file_dir.ini) on any bytes: loading and
// saving gives the same entries again and changes no byte but the line
// breaks; each entry is shown without a replacement character the bytes did
// not hold, and an entry whose shown text would not give its bytes back is
// known as such; the keyword window's sorted order is an order of all
// entries.
#include "fuzz_check.h"

#include "completion/rules/keyword_list.h"
#include "base/rules/list_entries.h"
#include "packaging/rules/extra_entries_file.h"
#include "base/rules/lines.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace kelda;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> entries = parseExtraEntries(file);

    const QByteArray saved = joinLines(entries, "\r\n");
    KELDA_FUZZ_CHECK(parseExtraEntries(saved) == entries);
    QByteArray plainFile = file;
    QByteArray plainSaved = saved;
    plainFile.replace('\r', QByteArray()).replace('\n', QByteArray());
    plainSaved.replace('\r', QByteArray()).replace('\n', QByteArray());
    KELDA_FUZZ_CHECK(plainFile == plainSaved);

    const QStringList texts = entryTexts(entries);
    KELDA_FUZZ_CHECK(texts.size() == entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QByteArray &bytes = entries[i];
        const QString &text = texts[i];
        KELDA_FUZZ_CHECK(text == entryText(bytes));
        if (text.contains(QChar::ReplacementCharacter))
            KELDA_FUZZ_CHECK(bytes.contains("\xef\xbf\xbd"));
        if (entryTextKeepsBytes(bytes))
            KELDA_FUZZ_CHECK(text.toUtf8() == bytes);
        KELDA_FUZZ_CHECK(findKeyword(texts, text) <= i && findKeyword(texts, text) >= 0);
    }

    QList<int> order = sortedKeywordOrder(texts);
    for (qsizetype i = 1; i < order.size(); ++i)
        KELDA_FUZZ_CHECK(!keywordLess(texts[order[i]], texts[order[i - 1]]));
    std::sort(order.begin(), order.end());
    for (qsizetype i = 0; i < order.size(); ++i)
        KELDA_FUZZ_CHECK(order[i] == i);
    return 0;
}
