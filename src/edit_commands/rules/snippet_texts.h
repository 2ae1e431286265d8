#pragma once

#include <QByteArray>
#include <QList>

namespace kelda {

// The snippets of the "Вставить" menu, each placed below the caret line.
enum class Snippet {
    Class, Interface, Main, If, IfElse, Switch, For, While, DoWhile, ForEach, TryCatch, Println,
};
// The bracket pairs appended to the caret line.
enum class BracketPair { Round, Curly, Square };

// The lines of a snippet, exactly as they are inserted: the indentation is
// fixed and does not follow the caret line.
const QList<QByteArray> &snippetLines(Snippet snippet);
// The two characters a bracket-pair command appends to the caret line.
QByteArray bracketPairText(BracketPair pair);

} // namespace kelda
