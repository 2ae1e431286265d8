// The rules that read a pupil's source on any bytes: the lexemes lie in
// order within their lines and their brackets pair both ways; the bracket
// finder, whatever javac's bracket message and line, points into the
// source, at a line from 1 and a column within that line, and says what it
// found; the checks after a good compile say each mistake at a place
// within its line, "Строка N: " first. The work is bounded: a text past
// the lexemes' limit is not read.
#include "fuzz_check.h"

#include "compile_run/rules/accepted_mistakes.h"
#include "compile_run/rules/bracket_finder.h"
#include "java/rules/java_lexemes.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace kelda;

namespace {

int utf16Length(const LexedSource &source, int line)
{
    return int(QString::fromUtf8(source.lineText(line)).size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const LexedSource source(bytes);
    KELDA_FUZZ_CHECK(source.isRead());
    const int lines = int(source.lines().size());
    KELDA_FUZZ_CHECK(lines >= 1);

    int after = 0;
    for (int i = 0; i < source.size(); ++i) {
        const Lexeme &x = source.lexemes()[std::size_t(i)];
        KELDA_FUZZ_CHECK(x.offset >= after && x.length > 0 && x.line >= 0 && x.line < lines);
        const LexedLine &l = source.lines()[std::size_t(x.line)];
        KELDA_FUZZ_CHECK(x.column == x.offset - l.offset && x.column + x.length <= l.length);
        KELDA_FUZZ_CHECK(i >= l.first && i < l.end);
        after = x.offset + x.length;
        const int p = source.partner(i);
        KELDA_FUZZ_CHECK(p == -1 || (source.partner(p) == i && p != i));
    }

    static const char *const messages[] = {"reached end of file while parsing", "illegal start of expression",
                                           "<identifier> expected", "')' expected", "';' expected",
                                           "class, interface, enum, or record expected"};
    const int javacLine = size > 0 ? 1 + data[size - 1] % lines : 1;
    for (const char *message : messages) {
        const auto m = findBracketMistake(source, QString::fromLatin1(message), javacLine);
        if (!m)
            continue;
        KELDA_FUZZ_CHECK(m->line >= 1 && m->line <= lines && !m->explanation.isEmpty());
        KELDA_FUZZ_CHECK(m->column >= 0 && m->column <= utf16Length(source, m->line - 1));
        KELDA_FUZZ_CHECK(m->afterLine >= 1 && m->afterLine <= lines && m->blockLine >= 0 && m->blockLine <= lines);
    }

    for (const SourceWarning &w : acceptedMistakes(source)) {
        KELDA_FUZZ_CHECK(w.line >= 1 && w.line <= lines && w.length >= 1 && !w.hover.isEmpty());
        const int characters = int(QString::fromUtf8(source.lineText(w.line - 1)).toUcs4().size());
        KELDA_FUZZ_CHECK(w.column >= 0 && w.column + w.length <= characters);
        KELDA_FUZZ_CHECK(w.text.startsWith(QStringLiteral("Строка %1: ").arg(w.line)));
    }
    return 0;
}
