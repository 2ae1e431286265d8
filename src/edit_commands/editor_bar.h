#pragma once

#include <QFrame>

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

    // A label of a row, its text as it stands.
    static QLabel *rowLabel(const QString &text, QWidget *parent);
    // Scrolls the editor so that the position is in sight, its line in the
    // middle when it was not.
    void bringIntoView(long position);

    Editor &m_editor;
};

} // namespace kelda
