#pragma once

#include "edit_commands/editor_bar.h"

namespace kelda {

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
