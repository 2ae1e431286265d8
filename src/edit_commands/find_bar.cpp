#include "edit_commands/find_bar.h"

#include "edit_commands/rules/find_texts.h"
#include "edit_commands/rules/line_place.h"
#include "edit_commands/rules/text_search.h"
#include "editor/editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelda {

namespace {

using Sci = QsciScintillaBase;

const QColor kFailedField(0xFF, 0xD0, 0xD0);

QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Scrolls so that the line is in sight, in the middle when it was not.
void bringIntoView(Editor &e, long position)
{
    const long line = e.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long first = e.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long shown = std::max(1L, long(e.SendScintilla(Sci::SCI_LINESONSCREEN)));
    if (line < first || line >= first + shown)
        e.SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(0L, line - shown / 2)));
}

} // namespace

// --- the bars' common part ------------------------------------------------------

EditorBar::EditorBar(Editor &editor, const QString &objectName, QWidget *parent) : QFrame(parent), m_editor(editor)
{
    setObjectName(objectName);
    setFrameShape(QFrame::StyledPanel);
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
    return focus && isAncestorOf(focus);
}

void EditorBar::keyPressEvent(QKeyEvent *event)
{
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
    palette.setColor(QPalette::Base, failed ? kFailedField : QApplication::palette(field).color(QPalette::Base));
    field->setPalette(palette);
    field->setProperty("failed", failed);
}

// --- find and replace --------------------------------------------------------------

FindBar::FindBar(Editor &editor, QWidget *parent) : EditorBar(editor, QStringLiteral("FindBar"), parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);

    auto *findRow = new QWidget(this);
    auto *findBox = new QHBoxLayout(findRow);
    findBox->setContentsMargins(0, 0, 0, 0);
    QLabel *findLabel = rowLabel(findTexts::findLabel, findRow);
    m_findField = new QLineEdit(findRow);
    m_findField->setObjectName(QStringLiteral("FindText"));
    m_findField->setAccessibleName(findTexts::findLabel);
    findLabel->setBuddy(m_findField);
    m_matchCase = new QCheckBox(findTexts::matchCase, findRow);
    m_matchCase->setObjectName(QStringLiteral("FindMatchCase"));
    m_status = statusLabel(findRow, QStringLiteral("FindStatus"), findTexts::wrapped);
    findBox->addWidget(findLabel);
    findBox->addWidget(m_findField, 1);
    findBox->addWidget(m_matchCase);
    findBox->addWidget(m_status);
    findBox->addWidget(closeButton(findRow));
    column->addWidget(findRow);

    m_replaceRow = new QWidget(this);
    m_replaceRow->setObjectName(QStringLiteral("ReplaceRow"));
    auto *replaceBox = new QHBoxLayout(m_replaceRow);
    replaceBox->setContentsMargins(0, 0, 0, 0);
    QLabel *replaceLabel = rowLabel(findTexts::replaceLabel, m_replaceRow);
    m_replaceField = new QLineEdit(m_replaceRow);
    m_replaceField->setObjectName(QStringLiteral("ReplaceText"));
    m_replaceField->setAccessibleName(findTexts::replaceLabel);
    replaceLabel->setBuddy(m_replaceField);
    auto *replaceOneButton = new QPushButton(findTexts::replaceOne, m_replaceRow);
    replaceOneButton->setObjectName(QStringLiteral("ReplaceOne"));
    auto *replaceAllButton = new QPushButton(findTexts::replaceAll, m_replaceRow);
    replaceAllButton->setObjectName(QStringLiteral("ReplaceAll"));
    for (QPushButton *b : {replaceOneButton, replaceAllButton})
        b->setAutoDefault(false);
    replaceBox->addWidget(replaceLabel);
    replaceBox->addWidget(m_replaceField, 1);
    replaceBox->addWidget(replaceOneButton);
    replaceBox->addWidget(replaceAllButton);
    column->addWidget(m_replaceRow);

    // Tab goes from field to field, then to the buttons and the box.
    setTabOrder(m_findField, m_replaceField);
    setTabOrder(m_replaceField, replaceOneButton);
    setTabOrder(replaceOneButton, replaceAllButton);
    setTabOrder(replaceAllButton, m_matchCase);

    // The fields start at one edge, whichever label is longer.
    const int labelWidth = std::max(findLabel->sizeHint().width(), replaceLabel->sizeHint().width());
    findLabel->setFixedWidth(labelWidth);
    replaceLabel->setFixedWidth(labelWidth);

    connect(m_findField, &QLineEdit::returnPressed, this, &FindBar::findNext);
    connect(m_replaceField, &QLineEdit::returnPressed, this, &FindBar::replaceOne);
    connect(m_findField, &QLineEdit::textEdited, this, [this]() { say(QString(), false); });
    connect(m_matchCase, &QCheckBox::toggled, this, [this]() { say(QString(), false); });
    connect(replaceOneButton, &QPushButton::clicked, this, &FindBar::replaceOne);
    connect(replaceAllButton, &QPushButton::clicked, this, &FindBar::replaceAll);
}

void FindBar::findCommand()
{
    if (!isVisible()) {
        takeSelection();
        open(false);
        return;
    }
    // From the editor, a word selected anew is what to look for.
    if (!focusInside() && (takeSelection() || needle().isEmpty())) {
        m_findField->setFocus(Qt::ShortcutFocusReason);
        m_findField->selectAll();
        return;
    }
    findNext();
}

void FindBar::replaceCommand()
{
    const bool took = (!isVisible() || !focusInside()) && takeSelection();
    open(true);
    if (took) {
        m_replaceField->setFocus(Qt::ShortcutFocusReason);
        m_replaceField->selectAll();
    }
}

void FindBar::open(bool withReplace)
{
    m_replaceRow->setVisible(withReplace);
    show();
    m_findField->setFocus(Qt::ShortcutFocusReason);
    m_findField->selectAll();
}

// A selection within one line goes into the find field unless it is a
// match of what is there already; true when it went in.
bool FindBar::takeSelection()
{
    const long start = m_editor.SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long end = m_editor.SendScintilla(Sci::SCI_GETSELECTIONEND);
    if (end <= start)
        return false;
    const QByteArray selected = m_editor.rawText().mid(start, end - start);
    if (selected.contains('\n') || selected.contains('\r') || isMatch(selected, needle(), m_matchCase->isChecked()))
        return false;
    m_findField->setText(QString::fromUtf8(selected));
    say(QString(), false);
    return true;
}

QByteArray FindBar::needle() const
{
    return m_findField->text().toUtf8();
}

bool FindBar::findNext()
{
    const QByteArray wanted = needle();
    if (wanted.isEmpty())
        return false;
    const long from = m_editor.SendScintilla(Sci::SCI_GETSELECTIONEND);
    const NextMatch next = kelda::findNext(m_editor.rawText(), wanted, from, m_matchCase->isChecked());
    if (!next.match.found()) {
        say(findTexts::notFound, true);
        return false;
    }
    bringIntoView(m_editor, next.match.start);
    m_editor.SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(next.match.start), long(next.match.end));
    say(next.wrapped ? findTexts::wrapped : QString(), false);
    return true;
}

void FindBar::replaceOne()
{
    const QByteArray wanted = needle();
    if (wanted.isEmpty())
        return;
    const long start = m_editor.SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long end = m_editor.SendScintilla(Sci::SCI_GETSELECTIONEND);
    const bool replacing =
        end > start && isMatch(m_editor.rawText().mid(start, end - start), wanted, m_matchCase->isChecked());
    if (replacing) {
        const QByteArray by = m_replaceField->text().toUtf8();
        m_editor.SendScintilla(Sci::SCI_BEGINUNDOACTION);
        m_editor.SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
        m_editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(by.size()), by.constData());
        m_editor.SendScintilla(Sci::SCI_ENDUNDOACTION);
        m_editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(start + by.size()));
    }
    if (!findNext() && replacing)
        say(findTexts::noMore, false);
}

void FindBar::replaceAll()
{
    const QByteArray wanted = needle();
    if (wanted.isEmpty())
        return;
    const QList<TextMatch> matches = findAll(m_editor.rawText(), wanted, m_matchCase->isChecked());
    if (matches.isEmpty()) {
        say(findTexts::notFound, true);
        return;
    }
    const QByteArray by = m_replaceField->text().toUtf8();
    {
        // From the last match back, so the places still to come stay put.
        Editor::EditGroup group(m_editor);
        for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
            m_editor.SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(m->start), long(m->end));
            m_editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(by.size()), by.constData());
        }
    }
    say(findTexts::replacedCount(matches.size()), false);
}

QString FindBar::status() const
{
    return m_status->text();
}

// --- go to a line ------------------------------------------------------------------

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
    long position = e.SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    if (place->column > 0) {
        const long end = e.SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
        const int width = int(e.SendScintilla(Sci::SCI_GETCOLUMN, static_cast<unsigned long>(end)));
        position = e.SendScintilla(Sci::SCI_FINDCOLUMN, line, long(nearestColumn(place->column, width) - 1));
    }
    bringIntoView(e, position);
    e.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(position));
    e.SendScintilla(Sci::SCI_CHOOSECARETX);
    dismiss();
    return true;
}

QString LineBar::status() const
{
    return m_status->text();
}

} // namespace kelda
