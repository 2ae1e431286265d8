#pragma once

#include "java/rules/java_lexemes.h"

#include <QString>

#include <optional>

namespace kelda {

// A bracket the pupil left out or put in too many, found where it is rather
// than where javac's count breaks (the end of the file, the next method).
struct BracketMistake {
    enum class Kind {
        MissingCloseBrace, // a block whose lines step back out without its }
        ExtraCloseBrace,   // a } that closes its block too early, or has none
        MissingOpenBrace,  // a header whose body is indented and closed, but not opened
        MissingCloseParen,
        ExtraCloseParen,
    };

    Kind kind = Kind::MissingCloseBrace;
    int line = 0;       // where the mark and the caret go, counted from 1
    int column = 0;     // there, in javac's count: UTF-16 units of the line's UTF-8
    int afterLine = 0;  // a missing bracket belongs at the end of this line (from 1); for an extra one, its line
    int blockLine = 0;  // the line that opens the block or bracket concerned, from 1; 0 when there is none
    QString block;      // that block in Russian, as in "у цикла for": "цикла for", "метода «main»"; may be empty
    QString explanation; // what is wrong and what to write, in Russian
};

// Whether javac's message is one that a missing or extra bracket causes and
// that javac reports where its count of brackets breaks, and which
// brackets it is about.
enum class BracketFamily { None, Braces, Parens, Both };
BracketFamily bracketFamily(const QString &message);
bool isBracketFamily(const QString &message);

// For a diagnostic of the bracket family (javac's message and its line,
// counted from 1): the brace that is missing or too many, read from the
// braces against the indentation the pupil gave, or the parenthesis missing
// or too many in the statement javac names. Nothing when the brackets add up,
// when the indentation does not tell, or when the source was not read.
std::optional<BracketMistake> findBracketMistake(const LexedSource &source, const QString &message, int javacLine);

// Its two halves: the braces of the whole source, the same whatever javac
// said, and the parentheses of the statement on javac's line.
std::optional<BracketMistake> findBraceMistake(const LexedSource &source);
std::optional<BracketMistake> findParenMistake(const LexedSource &source, int javacLine);

} // namespace kelda
