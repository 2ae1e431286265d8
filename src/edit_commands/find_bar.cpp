/*
 * Finds and replaces text from a bar with a find row and an optional replace row. Needle and
 * replacement are turned into UTF-8, and match offsets serve directly as Scintilla positions. The
 * editor's selection carries the state between steps: findNext searches from its end and selects
 * what it finds, and replaceOne replaces it if it matches, then calls findNext. replaceAll instead
 * collects its matches before it edits anything. Each step reports through say, which also colours
 * the find field on failure.
 */
#include "edit_commands/find_bar.h"

#include "edit_commands/rules/find_texts.h"
#include "edit_commands/rules/text_search.h"
#include "editor/editor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelda {

namespace {

using Sci = QsciScintillaBase;

} // namespace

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
    // The wrapped message sets the label's minimum width; a longer message can still widen it.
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
    // Inside a dialog, an auto-default button could be pressed by Enter, which here belongs to the
    // fields.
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
    // textEdited fires for the user's typing but not for setText, so takeSelection has to clear
    // the old message itself.
    connect(m_findField, &QLineEdit::textEdited, this, [this]() { say(QString(), false); });
    connect(m_matchCase, &QCheckBox::toggled, this, [this]() { say(QString(), false); });
    connect(replaceOneButton, &QPushButton::clicked, this, &FindBar::replaceOne);
    connect(replaceAllButton, &QPushButton::clicked, this, &FindBar::replaceAll);
}

void FindBar::findCommand()
{
    // The first call only opens the bar, without searching, whether or not a selection was taken.
    if (!isVisible()) {
        takeSelection();
        open(false);
        return;
    }
    // From the editor, a word selected anew is what to look for.
    if (!focusInside() && (takeSelection() || needle().isEmpty())) {
        // A newly taken word or an empty field stops here without searching; the field is ready
        // for typing or Enter.
        m_findField->setFocus(Qt::ShortcutFocusReason);
        m_findField->selectAll();
        return;
    }
    // Reached when the focus is in the bar, or when the field has text and the selection gave
    // nothing new.
    findNext();
}

void FindBar::replaceCommand()
{
    // With the focus already inside an open bar the selection is not looked at, so what was typed
    // in the find field stays.
    const bool took = (!isVisible() || !focusInside()) && takeSelection();
    open(true);
    // The find field has just been filled, so the replacement is the next thing to type. This must
    // follow open, which puts the focus in the find field.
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
    // Selecting the old text lets typing replace it at once.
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
    // A match left selected by findNext must be refused here; otherwise findCommand, called from
    // the editor, would stop at the field each time instead of moving on. With case ignored, a
    // selected "Foo" also leaves "foo" in the field as it was.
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
    // An empty needle returns false without a message, so the status keeps its last text.
    if (wanted.isEmpty())
        return false;
    // Starting at the selection's end steps past the match selected by the previous call.
    const long from = m_editor.SendScintilla(Sci::SCI_GETSELECTIONEND);
    // Qualified because the member of the same name hides the free function.
    const NextMatch next = kelda::findNext(m_editor.rawText(), wanted, from, m_matchCase->isChecked());
    if (!next.match.found()) {
        say(findTexts::notFound, true);
        return false;
    }
    // Scrolled before selecting: SCI_SETSEL brings the caret into view by itself, and would leave
    // no hidden line for this to centre.
    bringIntoView(next.match.start);
    // The caret lands at the match's end, where the next search begins.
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
    // If the selection is no match, nothing is replaced and the call only finds the next one, so
    // the user sees a match before it changes.
    const bool replacing =
        end > start && isMatch(m_editor.rawText().mid(start, end - start), wanted, m_matchCase->isChecked());
    if (replacing) {
        const QByteArray by = m_replaceField->text().toUtf8();
        m_editor.SendScintilla(Sci::SCI_BEGINUNDOACTION);
        m_editor.SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
        m_editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(by.size()), by.constData());
        m_editor.SendScintilla(Sci::SCI_ENDUNDOACTION);
        // The caret goes past the new text so that the search does not find the needle inside it.
        // Replacing "a" at 10 by "aa" continues from 12; starting at 10 would match the
        // replacement again.
        m_editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(start + by.size()));
    }
    // findNext has just reported a failure; after a successful replacement this overwrites it with
    // a plain message and clears the field's colour.
    if (!findNext() && replacing)
        say(findTexts::noMore, false);
}

void FindBar::replaceAll()
{
    const QByteArray wanted = needle();
    if (wanted.isEmpty())
        return;
    // Collected from the text before any edit, so a replacement that contains the needle is not
    // replaced again.
    const QList<TextMatch> matches = findAll(m_editor.rawText(), wanted, m_matchCase->isChecked());
    if (matches.isEmpty()) {
        say(findTexts::notFound, true);
        return;
    }
    const QByteArray by = m_replaceField->text().toUtf8();
    {
        // From the last match back, so the places still to come stay put.
        Editor::EditGroup group(m_editor);
        // Relies on findAll listing matches in ascending order. With matches at 2 and 10, changing
        // the one at 10 first leaves 2 valid whatever the replacement's length.
        for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
            m_editor.SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(m->start), long(m->end));
            m_editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(by.size()), by.constData());
        }
    }
    say(findTexts::replacedCount(matches.size()), false);
}

QString FindBar::status() const
{
    // Read from the label itself, so it is empty once an edit in the find field has cleared the
    // message.
    return m_status->text();
}

} // namespace kelda
