#pragma once

#include "java/rules/java_tokenizer.h"

#include <QByteArrayView>

namespace kelda {

// Whether the line opens a block: the last thing on it, comments and
// blanks aside, is "{" outside a string or comment. `entering` is the state
// the line begins in (inside a block comment, ...).
bool opensBlock(QByteArrayView line, LineState entering);

// The indent, in columns, of the line Enter has just begun below
// `previous`, which is indented `previousIndent` columns: one step more when
// `previous` opens a block, unless the new line begins with the "}" that
// closes it (Enter between "{" and "}"); otherwise as the editor has set it.
int indentAfterEnter(QByteArrayView previous, LineState entering, int previousIndent,
                     QByteArrayView newLine, int currentIndent, int step);

// Whether a "}" typed at byte `at` of the line is its first non-blank.
bool braceIsFirstOnLine(QByteArrayView line, qsizetype at);

} // namespace kelda
