/*
 * Turns text typed as a line, or a line and a column, into a caret position in the editor.
 * openCommand fills the field with the current line and shows the bar; Enter runs goTo, which
 * parses the text, clamps it to what the document has, moves the caret and dismisses the bar. Text
 * that does not parse leaves the caret and the bar where they are, with an error in the status
 * label.
 */
#include "edit_commands/line_bar.h"

#include "edit_commands/rules/find_texts.h"
#include "edit_commands/rules/line_place.h"
#include "editor/editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelda {

LineBar::LineBar(Editor &editor, QWidget *parent) : EditorBar(editor, QStringLiteral("LineBar"), parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    QLabel *label = rowLabel(findTexts::lineLabel, this);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("LineText"));
    m_field->setAccessibleName(findTexts::lineLabel);
    m_field->setFixedWidth(m_field->fontMetrics().horizontalAdvance(QStringLiteral("00000:000")) + 16);
    label->setBuddy(m_field);
    m_status = statusLabel(this, QStringLiteral("LineStatus"), findTexts::lineHint);
    row->addWidget(label);
    row->addWidget(m_field);
    row->addWidget(m_status, 1);
    row->addWidget(closeButton(this));
    connect(m_field, &QLineEdit::returnPressed, this, &LineBar::goTo);
    // textEdited fires for typing but not for setText, so openCommand has to reset the hint
    // itself.
    connect(m_field, &QLineEdit::textEdited, this, [this]() { say(m_status, m_field, findTexts::lineHint, false); });
}

void LineBar::openCommand()
{
    m_field->setText(QString::number(m_editor.caretLine()));
    say(m_status, m_field, findTexts::lineHint, false);
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

bool LineBar::goTo()
{
    const std::optional<LinePlace> place = parseLinePlace(m_field->text());
    if (!place) {
        say(m_status, m_field, findTexts::lineNotANumber, true);
        return false;
    }
    Editor &e = m_editor;
    const auto line = static_cast<unsigned long>(nearestLine(place->line, e.lineCount()) - 1);
    long position = e.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    if (place->column > 0) {
        const long end = e.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        const int width = int(e.SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, static_cast<unsigned long>(end)));
        // The column may be one past the width: on "abc" the width is 3, so a typed 9 becomes 4
        // and then column 3, the line's end.
        position = e.SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, line, long(nearestColumn(place->column, width) - 1));
    }
    bringIntoView(position);
    e.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(position));
    e.SendScintilla(QsciScintillaBase::SCI_CHOOSECARETX);
    dismiss();
    return true;
}

QString LineBar::status() const
{
    return m_status->text();
}

} // namespace kelda
