#pragma once

#include <QByteArray>
#include <QObject>

#include <optional>

class QsciScintillaBase;

namespace kelda {

// One finished change of the document's bytes.
struct TextChange {
    bool inserted = true; // else removed
    int position = 0;     // where the change begins, in bytes
    int length = 0;       // bytes inserted or removed
    int firstLine = 0;    // the line holding `position`
    int linesAdded = 0;   // negative when lines went
    QByteArray text;      // the bytes, only while setKeepText(true) holds
    bool replayed = false; // undone or redone from the editor's history
};

// Reports every change of an editor's text: as it is about to happen, and
// once it is done.
//
// Scintilla is asked to announce a change only before it happens. QScintilla
// answers each announced finished change by counting the characters from the
// start of the document up to it (for its accessibility support, whether an
// assistive client listens or not), which makes every key cost in proportion
// to the caret's distance from the start. So a change is reported when the
// next one begins, when flush() is called, or at the latest from the event
// loop, before the next paint.
class TextChanges : public QObject {
    Q_OBJECT

public:
    explicit TextChanges(QsciScintillaBase &editor);

    // Reports the change in progress, if any, now.
    void flush();

    // Whether reports carry the changed bytes (costs a copy of each change).
    void setKeepText(bool keep) { m_keepText = keep; }

signals:
    // A change is about to happen: all but linesAdded is known.
    void changing(const kelda::TextChange &change);
    void changed(const kelda::TextChange &change);
    // An action of our own in the undo history was undone or redone.
    void containerActionReplayed(int token, bool undone);

private:
    void onModified(int position, int type, int length, int token);
    int lineCount() const;
    QByteArray textRange(int start, int end) const;

    QsciScintillaBase &m_editor;
    std::optional<TextChange> m_pending;
    int m_linesBefore = 0;
    bool m_flushQueued = false;
    bool m_keepText = false;
};

} // namespace kelda
