#pragma once

#include "editing/edit_commands.h"

#include <QByteArray>
#include <QList>

namespace kelda {

// The lines of a snippet, exactly as they are inserted: the indentation is
// fixed and does not follow the caret line.
const QList<QByteArray> &snippetLines(Snippet snippet);
// The two characters a bracket-pair command appends to the caret line.
QByteArray bracketPairText(BracketPair pair);

} // namespace kelda
