// The recovery store's copy names, on any document name: every name is one a
// file system takes (at most 255 bytes of UTF-8, no separator, no character
// Windows refuses, no lone half of a surrogate pair, no trailing dot or
// blank), and it reads back as what it was made of: the store's own name,
// with its time and attempt, and the record that lists it gives it back.
// The input read as a record, too: whatever its lines hold, every copy read
// from it is named by a bare name of the store's own (one name within the
// folder: nothing absolute, no separator, no drive), and the record written
// from them reads back the same.
#include "fuzz_check.h"

#include "recovery/rules/recovery_rules.h"

#include <QByteArray>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace kelda;

namespace {

// The store's naming as a regular expression: what the hand-written reader
// must agree with on any name.
std::optional<CopyNameParts> byPattern(const QString &fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A(.+) (\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d)(?: \\(([1-9]\\d{0,8})\\))?\\.java\\z"));
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    CopyNameParts parts;
    parts.documentName = m.captured(1);
    const QDate date = QDate::fromString(m.captured(2).left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(m.captured(2).mid(11), QStringLiteral("HH-mm-ss"));
    parts.when = QDateTime(date, time, Qt::UTC);
    parts.attempt = m.captured(3).isEmpty() ? 1 : m.captured(3).toInt();
    if (!parts.when.isValid() || (m.capturedLength(3) > 0 && parts.attempt < 2))
        return std::nullopt;
    return parts;
}

} // namespace

namespace {

void checkRecord(const char *data, std::size_t size)
{
    const QList<RecordedCopy> read = parseRecord(QByteArrayView(data, qsizetype(size)));
    for (const RecordedCopy &c : read) {
        KELDA_FUZZ_CHECK(isRecoveryCopyName(c.name));
        KELDA_FUZZ_CHECK(!c.name.contains(QLatin1Char('/')) && !c.name.contains(QLatin1Char('\\')));
        KELDA_FUZZ_CHECK(c.name != QLatin1String(".") && c.name != QLatin1String(".."));
        KELDA_FUZZ_CHECK(!c.name.contains(QLatin1Char(':')) && c.name.toUtf8().size() <= kMaxCopyNameBytes);
        KELDA_FUZZ_CHECK(c.size >= 0 && !c.origin.contains(QLatin1Char('\n')));
    }
    const QList<RecordedCopy> again = parseRecord(recordText(read));
    KELDA_FUZZ_CHECK(again.size() == read.size());
    for (qsizetype i = 0; i < read.size() && i < again.size(); ++i) {
        const RecordedCopy &a = read[i];
        const RecordedCopy &b = again[i];
        KELDA_FUZZ_CHECK(a.name == b.name && a.kind == b.kind && a.named == b.named && a.made == b.made
                         && a.size == b.size && a.hash == b.hash && a.owner == b.owner && a.origin == b.origin);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkRecord(reinterpret_cast<const char *>(data), size);
    if (size < 6)
        return 0;
    // The first bytes choose the time and the attempt; the rest is the
    // document's path, as UTF-16 (lone surrogates included) and as UTF-8.
    std::uint32_t seconds = 0;
    std::memcpy(&seconds, data, 4);
    const int attempt = 1 + (data[4] | (data[5] << 8)) % 100000;
    const QDateTime when = QDateTime::fromSecsSinceEpoch(qint64(seconds) % (4102444800LL), Qt::UTC);
    const char *rest = reinterpret_cast<const char *>(data + 6);
    const qsizetype restSize = qsizetype(size - 6);
    const QString documents[] = {
        QString::fromUtf16(reinterpret_cast<const char16_t *>(rest), restSize / 2),
        QString::fromUtf8(rest, restSize),
    };
    // Any name at all, read by hand and by the pattern alike.
    for (const QString &name : documents) {
        const std::optional<CopyNameParts> read = parseRecoveryCopyName(name);
        const std::optional<CopyNameParts> expected = byPattern(name);
        KELDA_FUZZ_CHECK(read.has_value() == expected.has_value());
        if (read)
            KELDA_FUZZ_CHECK(read->documentName == expected->documentName && read->when == expected->when
                             && read->attempt == expected->attempt);
    }
    for (const QString &document : documents) {
        const QString name = recoveryCopyName(document, when, attempt);
        const QByteArray utf8 = name.toUtf8();
        KELDA_FUZZ_CHECK(utf8.size() <= kMaxCopyNameBytes);
        KELDA_FUZZ_CHECK(QString::fromUtf8(utf8) == name); // no lone surrogate
        for (const QChar c : name)
            KELDA_FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7f && !QStringLiteral("<>:\"/\\|?*").contains(c));
        KELDA_FUZZ_CHECK(name != QLatin1String(".") && name != QLatin1String(".."));

        const std::optional<CopyNameParts> parts = parseRecoveryCopyName(name);
        KELDA_FUZZ_CHECK(parts.has_value());
        KELDA_FUZZ_CHECK(parts->attempt == attempt);
        KELDA_FUZZ_CHECK(parts->when == when);
        KELDA_FUZZ_CHECK(!parts->documentName.isEmpty());
        KELDA_FUZZ_CHECK(!parts->documentName.endsWith(QLatin1Char('.')));
        KELDA_FUZZ_CHECK(parts->documentName == parts->documentName.trimmed());
        KELDA_FUZZ_CHECK(recoveryCopyName(parts->documentName, parts->when, parts->attempt) == name);

        RecordedCopy copy;
        copy.name = name;
        copy.made = when;
        copy.size = restSize;
        copy.hash = QByteArray(rest, qMin<qsizetype>(restSize, 32));
        const QList<RecordedCopy> back = parseRecord(recordText({copy}));
        KELDA_FUZZ_CHECK(back.size() == 1 && back[0].name == name && back[0].size == copy.size
                         && back[0].hash == copy.hash && back[0].made == copy.made);
    }
    return 0;
}
