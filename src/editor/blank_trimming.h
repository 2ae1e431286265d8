#pragma once

#include <QObject>

class QsciScintilla;

namespace kelda {

// Blanks typed at the end of a line are dropped once the caret leaves it.
// The line typed on carries an invisible marker, so it keeps its identity
// while lines above it come and go; the marker moves only when the typing
// moves to another line.
class BlankTrimming : public QObject {
    Q_OBJECT

public:
    explicit BlankTrimming(QsciScintilla &editor);

    // Forgets the line typed on without trimming it.
    void forget();

private:
    void onCharAdded(int ch);
    void onUpdateUi(int updated);
    void setPending(int line);
    int pendingLine() const;
    bool caretLineIsPending(int line) const;
    int caretLine() const;
    void trimPending();
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    QsciScintilla &m_editor;
    int m_handle = -1; // the marker on the line typed on
};

} // namespace kelda
