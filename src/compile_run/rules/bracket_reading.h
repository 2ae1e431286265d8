#pragma once

// How the bracket finder reads the lexemes: lines, their indentation and
// columns, and what a block is. Internal to the bracket finder.

#include "java/rules/java_lexemes.h"

#include <QString>

#include <algorithm>

namespace kelda::bracket_reading {

// The lexemes of a source by its lines.
struct Reader {
    const LexedSource &src;

    const Lexeme &at(int i) const { return src.lexemes()[std::size_t(i)]; }
    int lineOf(int i) const { return at(i).line; }
    const LexedLine &line(int l) const { return src.lines()[std::size_t(l)]; }
    int lineCount() const { return int(src.lines().size()); }
    bool hasLexemes(int l) const { return l >= 0 && l < lineCount() && line(l).first >= 0; }
    int indent(int l) const { return line(l).indent; }

    // Whether a statement starts with the line's first lexeme: it is the
    // text's first, or the lexeme before it closes a statement or a block.
    bool startsStatement(int l) const
    {
        const int first = line(l).first;
        if (first <= 0)
            return first == 0;
        return src.is(first - 1, ";") || src.is(first - 1, "{") || src.is(first - 1, "}") || src.is(first - 1, ":");
    }

    // The column, in UTF-16 units, of a byte of a line.
    int utf16Column(int l, int byteColumn) const
    {
        return int(QString::fromUtf8(src.lineText(l).first(std::min<qsizetype>(byteColumn, line(l).length))).size());
    }
    int columnOf(int i) const { return utf16Column(lineOf(i), at(i).column); }
    int columnAfter(int i) const { return utf16Column(lineOf(i), at(i).column + at(i).length); }

    QString text(int i) const { return QString::fromUtf8(src.textOf(i)); }
};

// A block as "у цикла for" and as "закрывает цикл for" name it.
struct BlockName {
    QString genitive;
    QString accusative;
};

// What the block whose { is at `brace` is, from the lexemes before it.
BlockName blockName(const Reader &r, int brace);
// Whether the lexeme is a word that heads a block: if, for, else, try, ...
bool isHeaderKeyword(const LexedSource &s, int i);
// The last lexeme of a line, or -1.
int lastOn(const Reader &r, int l);
// The last line with lexemes before `l`, from `l - 1` down; -1 when none.
int codeLineBefore(const Reader &r, int l);

} // namespace kelda::bracket_reading
