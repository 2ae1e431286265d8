// The Java tokenizer on any bytes: the tokens of a whole text cover every
// byte once, in order; tokenizing line by line, each line entering in the
// state the line before left, gives the same tokens; and the per-byte form
// the editor's colouring uses agrees with both.
#include "fuzz_check.h"

#include "java/rules/java_tokenizer.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace kelda;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    LineState leftWhole = LineState::Normal;
    const std::vector<Token> whole = tokenizeJavaText(text, LineState::Normal, &leftWhole);

    int covered = 0;
    for (const Token &t : whole) {
        KELDA_FUZZ_CHECK(t.start == covered && t.length > 0);
        covered += t.length;
    }
    KELDA_FUZZ_CHECK(covered == text.size());

    std::vector<Token> byLines;
    std::vector<Token> lineTokens;
    std::vector<unsigned char> styles;
    LineState state = LineState::Normal;
    const int n = int(text.size());
    int lineStart = 0;
    // The text ends with its last line, an empty one after a final break
    // included.
    while (lineStart <= n) {
        int lineEnd = lineStart;
        while (lineEnd < n && text[lineEnd] != '\n' && text[lineEnd] != '\r')
            ++lineEnd;
        const QByteArrayView line = text.sliced(lineStart, lineEnd - lineStart);
        const bool lastLine = lineEnd == n;

        lineTokens.clear();
        const LineState entering = state;
        state = tokenizeJavaLine(line, entering, lineTokens, lastLine);
        styles.assign(std::size_t(line.size()), 0xFF);
        KELDA_FUZZ_CHECK(styleJavaLine(line, entering, styles.data(), lastLine) == state);
        for (const Token &t : lineTokens) {
            for (int i = t.start; i < t.start + t.length; ++i)
                KELDA_FUZZ_CHECK(styles[std::size_t(i)] == static_cast<unsigned char>(t.kind));
            byLines.push_back(Token{lineStart + t.start, t.length, t.kind});
        }
        if (lastLine)
            break;
        const int breakLength = text[lineEnd] == '\r' && lineEnd + 1 < n && text[lineEnd + 1] == '\n' ? 2 : 1;
        byLines.push_back(Token{lineEnd, breakLength, TokenKind::Default});
        lineStart = lineEnd + breakLength;
    }
    KELDA_FUZZ_CHECK(byLines == whole);
    KELDA_FUZZ_CHECK(state == leftWhole);
    return 0;
}
