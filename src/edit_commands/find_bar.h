#pragma once

#include "edit_commands/editor_bar.h"

class QCheckBox;

namespace kelda {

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

} // namespace kelda
