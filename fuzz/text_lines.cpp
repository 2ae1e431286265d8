// Text files as lists of lines, on any bytes: a line holds no line break;
// writing what was read changes nothing but the line breaks; and a file
// already in written form (every line ended by the profile's break) reads
// and writes back byte for byte.
#include "fuzz_check.h"

#include "base/rules/lines.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

using namespace kelda;

namespace {

QByteArray withoutBreaks(QByteArray bytes)
{
    bytes.replace('\r', QByteArray()).replace('\n', QByteArray());
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> lines = splitLines(file);
    for (const QByteArray &line : lines)
        KELDA_FUZZ_CHECK(!line.contains('\r') && !line.contains('\n'));

    for (const QByteArray &lineBreak : {QByteArray("\r\n"), QByteArray("\n")}) {
        const QByteArray written = joinLines(lines, lineBreak);
        KELDA_FUZZ_CHECK(withoutBreaks(written) == withoutBreaks(file));
        KELDA_FUZZ_CHECK(written.isEmpty() || written.endsWith(lineBreak));
        KELDA_FUZZ_CHECK(splitLines(written) == lines);
        KELDA_FUZZ_CHECK(joinLines(splitLines(written), lineBreak) == written);
    }
    return 0;
}
