/*
 * Decides block indentation from the text of single lines. opensBlock tokenizes the line and scans
 * its tokens from the end, and indentAfterEnter builds on its answer; braceIsFirstOnLine looks at
 * raw bytes only.
 */
#include "edit_commands/rules/indent_rules.h"

#include <vector>

namespace kelda {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

bool opensBlock(QByteArrayView line, LineState entering)
{
    std::vector<Token> tokens;
    tokenizeJavaLine(line, entering, tokens);
    // The last token that counts decides: in "if (x) { // note" the comment is skipped and "{" is
    // found.
    for (auto t = tokens.rbegin(); t != tokens.rend(); ++t) {
        if (t->kind == TokenKind::Default || t->kind == TokenKind::Comment)
            continue;
        return t->kind == TokenKind::Symbol && line[t->start + t->length - 1] == '{';
    }
    return false;
}

int indentAfterEnter(QByteArrayView previous, LineState entering, int previousIndent,
                     QByteArrayView newLine, int currentIndent, int step)
{
    if (!opensBlock(previous, entering))
        return currentIndent;
    qsizetype first = 0;
    while (first < newLine.size() && isBlank(newLine[first]))
        ++first;
    if (first < newLine.size() && newLine[first] == '}')
        return previousIndent;
    // With previousIndent 4 and step 4 the new line gets 8; the return above gives 4 when it
    // begins with "}".
    return previousIndent + step;
}

bool braceIsFirstOnLine(QByteArrayView line, qsizetype at)
{
    if (at < 0 || at >= line.size() || line[at] != '}')
        return false;
    for (qsizetype i = 0; i < at; ++i) {
        if (!isBlank(line[i]))
            return false;
    }
    return true;
}

} // namespace kelda
