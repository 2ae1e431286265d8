#pragma once

#include "base/rules/profile.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QSet>

namespace kelda {

class EditorAttachment;
class JavaLexer;
class TextChanges;
struct TextChange;

// The Java source editor. It holds bytes: text moves in and out unchanged,
// never through a QString round trip, so a Windows-1251 file keeps its bytes
// until it is converted on purpose.
//
// Commands see the text as a list of lines. A line is the text between line
// breaks; a line break at the very end of the text ends the last line and
// starts no new one. "No lines" and "one empty line" are different states of
// an empty document: a cleared editor holds no lines; one empty line appears
// when a command appends it or the user types into the editor.
class Editor : public QsciScintilla {
    Q_OBJECT

public:
    explicit Editor(const Profile &profile, QWidget *parent = nullptr);
    ~Editor() override;

    // --- line model ---
    int lineCount() const;
    QByteArray line(int index) const;             // "" past the last line
    QList<QByteArray> lines() const;
    void replaceLine(int index, const QByteArray &text); // at lineCount(): appends
    void appendLine(const QByteArray &text);
    void insertLine(int index, const QByteArray &text);  // clamped to 0..lineCount()
    void clearLines();
    void setLines(const QList<QByteArray> &lines);
    bool hasText() const { return lineCount() > 0; }

    // Every line followed by the profile's line break; empty exactly when the
    // editor holds no line.
    QByteArray wholeText() const;
    // Replaces everything by the lines of the text.
    void setWholeText(const QByteArray &text);

    // The file's bytes replace the text, split into lines at CR LF, LF or CR.
    void loadFromFile(const QString &path);
    // The lines written unchanged, each ended by the profile's line break.
    // Every attachment hears of the save first, with whether the text came
    // from that very file (loaded from it or saved to it, and not replaced
    // as a whole since); one may throw to stop the save.
    void saveToFile(const QString &path);

    // Line of the caret, counted from 1.
    int caretLine() const;

    // Where the caret stands: its line (from 0), its byte offset in the line,
    // and how many columns of virtual space lie beyond the line's end.
    struct CaretPlace {
        int line = 0;
        int column = 0;
        int virtualSpace = 0;
    };
    CaretPlace caretPlace() const;
    // The cell of that byte of the line in viewport coordinates: its left and
    // top edge, one line high.
    QRect cellRect(int line, int column) const;
    // Replaces the bytes [start, end) of the line by the text as one undo
    // step; the caret ends after the text.
    void replaceInLine(int line, int start, int end, const QByteArray &text);

    // Shows the lines for reading only: no undo history, no change marks, the
    // caret at the start.
    void showReadOnly(const QList<QByteArray> &lines);
    // An empty text of no file, as at a start: no lines, no undo history,
    // nothing changed or marked.
    void startEmpty();

    // Groups line edits into one undo step; the caret keeps its line and
    // column, within the line's new length, and the view does not scroll.
    class EditGroup {
    public:
        explicit EditGroup(Editor &editor);
        ~EditGroup();
        EditGroup(const EditGroup &) = delete;
        EditGroup &operator=(const EditGroup &) = delete;

    private:
        Editor &m_editor;
        int m_line;
        int m_column;       // bytes from the line's start
        int m_virtualSpace; // columns past the line's end
        int m_firstVisible;
    };

    // --- font ---
    // The size in points as the commands see it. No bound is applied; the
    // text is drawn at least one point high.
    qreal fontPointSize() const { return m_pointSize; }
    void setFontPointSize(qreal points);
    // The normal size: the first font size, and no zoom of Ctrl with the wheel.
    void resetZoom();
    QFont editorFont() const;
    QColor fontColour() const;

    // Keys the window's commands bind are taken from the editor's own map.
    // Should such a key still arrive here (on X11 Qt finds no shortcut for a
    // key of the numeric keypad), the editor passes it on to the window.
    void releaseKey(const QKeySequence &keys);

    // --- completion ---
    const QList<QByteArray> &completionItems() const { return m_completionItems; }
    void setCompletionItems(const QList<QByteArray> &items);

    JavaLexer *javaLexer() const { return m_lexer; }
    const Profile &profile() const { return m_profile; }

    // Raw document bytes as Scintilla holds them.
    QByteArray rawText() const;

    // Changes are reported to the attachments just after they happen, at
    // the latest before the next paint; flushChanges() reports the one in
    // progress now.
    void flushChanges();
    // Whether the changes reported carry their bytes (costs a copy of each).
    void setChangesKeepText(bool keep);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void setRawText(const QByteArray &bytes);
    int docLength() const;
    int lineStart(int index) const;
    int lineEnd(int index) const;
    void insertAt(int position, const QByteArray &bytes);
    void caretToStart();
    void applyFont();
    void updateLineNumberWidth();
    void textTaken();
    void onTextChanged(const TextChange &change);
    void onContainerAction(int token, bool undone);
    // Calls `event` with every attachment, in the order they were attached.
    template <typename Event>
    void notify(const Event &event);

    friend class EditorAttachment;

    Profile m_profile;
    QByteArray m_eol;            // the document's own line break
    JavaLexer *m_lexer = nullptr;
    bool m_noLines = true;       // an empty document holds no lines
    TextChanges *m_changes = nullptr;
    QList<EditorAttachment *> m_attachments;
    int m_lineNumberDigits = 0;
    qreal m_pointSize = 0;
    QList<QByteArray> m_completionItems;
    QSet<int> m_windowKeys;      // keys the window's commands bind
    QString m_origin;            // the file the text came from; empty after a replacement
};

} // namespace kelda
