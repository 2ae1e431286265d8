#pragma once

#include "editor/editor_attachment.h"

namespace kelda {

// An indent that follows the braces as the pupil types: Enter after a line
// that opens a block indents the new line one step (the tab width) more
// than that line; a "}" typed as the first non-blank of a line puts the
// line at the indent of the line that opened its block. Only typed keys
// count: pasted text is left as it is, and no other key changes what it
// types.
class BraceIndent : public EditorAttachment {
    Q_OBJECT

public:
    explicit BraceIndent(Editor &editor);

private:
    void onCharAdded(int ch);
    void indentNewLine(int line);
    void alignClosingBrace(int bracePosition);
    void setIndent(int line, int columns);
};

} // namespace kelda
