#pragma once

#include "editor/editor_attachment.h"

namespace kelda {

// Blanks typed at the end of a line are dropped once the caret leaves it.
// The line typed on carries an invisible marker, so it keeps its identity
// while lines above it come and go; the marker moves only when the typing
// moves to another line.
class BlankTrimming : public EditorAttachment {
    Q_OBJECT

public:
    explicit BlankTrimming(Editor &editor);

private:
    // A text taken anew, or lines edited as a group: the line typed on is
    // forgotten without trimming it.
    void textTaken() override { forget(); }
    void editGroupEnded() override { forget(); }
    void forget();
    void onCharAdded(int ch);
    void onUpdateUi(int updated);
    void setPending(int line);
    int pendingLine() const;
    bool caretLineIsPending(int line) const;
    int caretLine() const;
    void trimPending();

    int m_handle = -1; // the marker on the line typed on
};

} // namespace kelda
