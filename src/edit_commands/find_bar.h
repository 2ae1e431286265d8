#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace kelda {

class Editor;

// A bar below the editor: no window of its own, the text stays in reach
// while it is open. Esc or its close box hides it and gives the keys back to
// the editor.
class EditorBar : public QFrame {
    Q_OBJECT

public:
    void dismiss();

protected:
    EditorBar(Editor &editor, const QString &objectName, QWidget *parent);
    void keyPressEvent(QKeyEvent *event) override;
    bool focusInside() const;
    QToolButton *closeButton(QWidget *row);
    // A line of the bar's own: what its last step found.
    QLabel *statusLabel(QWidget *row, const QString &objectName, const QString &longest);
    // Says it; a failure shows in the field too.
    void say(QLabel *status, QLineEdit *field, const QString &text, bool failed);

    Editor &m_editor;
};

// The find bar. The find field takes the word to look for, Enter or F3 goes
// to its next match from the caret, wrapping at the end of the text; a
// second row replaces matches, the current one or all at once (one undo
// step). Letter case counts only when its box is checked.
class FindBar : public EditorBar {
    Q_OBJECT

public:
    FindBar(Editor &editor, QWidget *parent = nullptr);

    // F3: opens the bar with the selected word in the field; while it is
    // open, goes to the next match.
    void findCommand();
    // Ctrl+R: the bar with its replace row.
    void replaceCommand();

    // From the caret (the end of the selection) on; false when nothing matched.
    bool findNext();
    // Replaces the selection when it is a match, then goes to the next one.
    void replaceOne();
    // Replaces every match in one undo step.
    void replaceAll();

    // What the bar says of the last step: wrapped, no match, N replaced.
    QString status() const;

private:
    void open(bool withReplace);
    bool takeSelection();
    QByteArray needle() const;
    void say(const QString &text, bool failed) { EditorBar::say(m_status, m_findField, text, failed); }

    QLineEdit *m_findField = nullptr;
    QLineEdit *m_replaceField = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QLabel *m_status = nullptr;
    QWidget *m_replaceRow = nullptr;
};

// The go-to-line bar: a line number, or a line and a column ("42:8"); Enter
// puts the caret there and shows it, the nearest line when the text has no
// such line, the nearest column likewise.
class LineBar : public EditorBar {
    Q_OBJECT

public:
    LineBar(Editor &editor, QWidget *parent = nullptr);

    // Ctrl+G: the bar, its field holding the caret's line.
    void openCommand();
    // False, and the bar says why, when the field holds no place.
    bool goTo();
    QString status() const;

private:
    QLineEdit *m_field = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace kelda
