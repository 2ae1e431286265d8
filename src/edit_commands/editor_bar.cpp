/*
 * Gives bars below the editor their common behaviour: closing, status labels, a failure colour on
 * a field and scrolling to a position. Escape and the close button both end in dismiss, which
 * hides the bar before handing the focus to the editor. The bar refers to the editor without
 * owning it, so the editor must outlive its use here.
 */
#include "edit_commands/editor_bar.h"

#include "edit_commands/rules/find_texts.h"
#include "editor/editor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace kelda {

namespace {

using Sci = QsciScintillaBase;

const QColor kFailedField(0xFF, 0xD0, 0xD0);

} // namespace

EditorBar::EditorBar(Editor &editor, const QString &objectName, QWidget *parent) : QFrame(parent), m_editor(editor)
{
    setObjectName(objectName);
    setFrameShape(QFrame::StyledPanel);
    // An explicit hide keeps the bar closed when its parent is shown; it appears only on a later
    // show.
    hide();
}

void EditorBar::dismiss()
{
    hide();
    m_editor.setFocus(Qt::OtherFocusReason);
}

bool EditorBar::focusInside() const
{
    const QWidget *focus = QApplication::focusWidget();
    // The focus widget is null when the application has no focus, and isAncestorOf is false for
    // the bar itself, so only its children count.
    return focus && isAncestorOf(focus);
}

void EditorBar::keyPressEvent(QKeyEvent *event)
{
    // Arrives here when the focused child leaves the key unhandled; Escape with a modifier goes on
    // to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        dismiss();
        return;
    }
    QFrame::keyPressEvent(event);
}

QToolButton *EditorBar::closeButton(QWidget *row)
{
    auto *button = new QToolButton(row);
    button->setObjectName(objectName() + QStringLiteral("Close"));
    button->setText(QStringLiteral("×"));
    button->setAutoRaise(true);
    // Neither a click nor Tab moves the focus to this button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(findTexts::closeHint);
    button->setAccessibleName(findTexts::close);
    connect(button, &QToolButton::clicked, this, &EditorBar::dismiss);
    return button;
}

QLabel *EditorBar::statusLabel(QWidget *row, const QString &objectName, const QString &longest)
{
    QLabel *label = rowLabel(QString(), row);
    label->setObjectName(objectName);
    // As wide as its longest word, so the bar does not move as it speaks.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(longest) + 8);
    return label;
}

void EditorBar::say(QLabel *status, QLineEdit *field, const QString &text, bool failed)
{
    status->setText(text);
    QPalette palette = field->palette();
    // The normal colour comes from the application's palette, because the field's own may still
    // hold the failure colour.
    palette.setColor(QPalette::Base, failed ? kFailedField : QApplication::palette(field).color(QPalette::Base));
    field->setPalette(palette);
    field->setProperty("failed", failed);
}

QLabel *EditorBar::rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void EditorBar::bringIntoView(long position)
{
    Editor &e = m_editor;
    const long line = e.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long first = e.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    // At least one line, or the range tested below would be empty.
    const long shown = std::max(1L, long(e.SendScintilla(Sci::SCI_LINESONSCREEN)));
    if (line < first || line >= first + shown)
        e.SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(0L, line - shown / 2)));
}

} // namespace kelda
