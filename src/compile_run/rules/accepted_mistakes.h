#pragma once

#include "java/rules/java_lexemes.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelda {

// A mistake javac accepts without a word, found in a source that compiled.
struct SourceWarning {
    enum class Kind {
        StringComparison,      // "==" or "!=" on strings
        EmptyStatement,        // "if (…);", "for (…);", "while (…);"
        DroppedResult,         // "s.toUpperCase();": a String method's result thrown away
        IntegerDivision,       // "double avg = sum / n;" with int operands
        AssignmentInCondition, // "if (done = true)"
    };

    Kind kind = Kind::StringComparison;
    int line = 0;      // counted from 1
    int column = 0;    // in the editor's characters
    int length = 1;    // in characters
    QString text;      // the output pane's line: "Строка N: …", what to write instead
    QString hover;     // what the mark says when the pointer rests on it
};

// The mistakes a pupil makes that compile and cost most to find, each said
// with what to write instead, in the order of the source. Each kind is
// said only where the source itself shows it (the types of the names it
// compares or divides come from their declarations in the file, and a name
// declared with two types is not guessed at); nothing for a source that was
// not read whole, and no more than the first hundred.
QList<SourceWarning> acceptedMistakes(const LexedSource &source);
QList<SourceWarning> acceptedMistakes(const QList<QByteArray> &sourceLines);

} // namespace kelda
