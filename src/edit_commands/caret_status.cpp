/*
 * Keeps a text of the caret's line, column and selection size, and emits changed only when that
 * text differs from the last one. Cursor signals store the position and clear m_stale; an edit
 * before the caret or a newly taken text sets it, and update then asks Scintilla for the position
 * again.
 */
#include "edit_commands/caret_status.h"

#include "edit_commands/rules/find_texts.h"
#include "editor/editor.h"
#include "editor/text_changes.h"

namespace kelda {

namespace {

using Sci = QsciScintillaBase;

} // namespace

CaretStatus::CaretStatus(Editor &editor) : EditorAttachment(editor)
{
    connect(&editor, &QsciScintilla::cursorPositionChanged, this, &CaretStatus::onCaretMoved);
    // After the editor's own handler, which reports a caret that moved.
    connect(&editor, &QsciScintillaBase::SCN_UPDATEUI, this, &CaretStatus::onUpdateUi);
    // No cursor signal has come yet, so the first update must read the position itself; m_text is
    // filled once construction ends.
    m_stale = true;
    update();
}

void CaretStatus::onCaretMoved(int line, int column)
{
    m_line = line;
    m_column = column;
    m_stale = false;
}

// An edit before the caret on its line may change its column though the
// caret keeps its place in the text.
void CaretStatus::textChanged(const TextChange &change)
{
    if (change.position < send(Sci::SCI_GETCURRENTPOS))
        m_stale = true;
}

void CaretStatus::textTaken()
{
    m_stale = true;
    update();
}

void CaretStatus::onUpdateUi(int updated)
{
    // Scrolling alone changes nothing shown here.
    if (updated & (Sci::SC_UPDATE_SELECTION | Sci::SC_UPDATE_CONTENT))
        update();
}

void CaretStatus::update()
{
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    if (m_stale) {
        m_line = int(send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)));
        m_column = int(send(Sci::SCI_GETCOLUMN, static_cast<unsigned long>(caret)));
        m_stale = false;
    }
    // With several selections, the main one alone is reported.
    const unsigned long main = static_cast<unsigned long>(send(Sci::SCI_GETMAINSELECTION));
    const int virtualSpace = int(send(Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE, main));
    const long start = send(Sci::SCI_GETSELECTIONNSTART, main);
    const long end = send(Sci::SCI_GETSELECTIONNEND, main);
    // Positions are byte offsets, so the difference would overcount letters of more than one byte.
    const long selected = end > start ? send(Sci::SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), end) : 0;
    // Both numbers are shown from 1: column 8 with 3 columns of virtual space gives 12.
    QString text = findTexts::caretPlace(m_line + 1, m_column + virtualSpace + 1, selected);
    if (text == m_text)
        return;
    m_text = std::move(text);
    emit changed(m_text);
}

} // namespace kelda
