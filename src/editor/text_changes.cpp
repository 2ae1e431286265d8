/*
 * Turns Scintilla's announcements before a change into two signals: changing() at once, and
 * changed() when the edit is in the document. At most one change waits in between, delivered by
 * the next announcement, by a queued call or by a direct flush().
 */
#include "editor/text_changes.h"

#include <Qsci/qsciscintillabase.h>

namespace kelda {

TextChanges::TextChanges(QsciScintillaBase &editor) : QObject(&editor), m_editor(editor)
{
    // Only the announcements before a change, and our own undo actions. No
    // "performed" flag may stand in the mask: Scintilla passes an event on
    // when any of its bits is in the mask.
    editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                         QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE
                             | QsciScintillaBase::SC_MOD_CONTAINER);
    connect(&editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int token, int) {
                onModified(position, type, length, token);
            });
}

int TextChanges::lineCount() const
{
    return int(m_editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
}

QByteArray TextChanges::textRange(int start, int end) const
{
    // Leaves room for the terminating NUL, chopped off below.
    QByteArray bytes(end - start + 1, '\0');
    m_editor.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, long(start), long(end), bytes.data());
    bytes.chop(1);
    return bytes;
}

void TextChanges::flush()
{
    if (!m_pending)
        return;
    TextChange change = std::move(*m_pending);
    // Cleared before the signal, so a slot that calls flush() again does not report the change
    // twice.
    m_pending.reset();
    // Negative when a removal joins lines: from 12 lines to 10 gives -2.
    change.linesAdded = lineCount() - m_linesBefore;
    // Inserted bytes can be read only now; removed ones were taken in onModified().
    if (change.inserted && m_keepText)
        change.text = textRange(change.position, change.position + change.length);
    emit changed(change);
}

void TextChanges::onModified(int position, int type, int length, int token)
{
    // The previous edit is done and the new one has not begun, so the document still matches the
    // waiting change.
    flush();
    if (type & QsciScintillaBase::SC_MOD_CONTAINER) {
        emit containerActionReplayed(token, (type & QsciScintillaBase::SC_PERFORMED_UNDO) != 0);
        return;
    }
    const bool inserting = type & QsciScintillaBase::SC_MOD_BEFOREINSERT;
    if (!inserting && !(type & QsciScintillaBase::SC_MOD_BEFOREDELETE))
        return;
    TextChange change;
    change.inserted = inserting;
    change.position = position;
    change.length = length;
    change.replayed = type & (QsciScintillaBase::SC_PERFORMED_UNDO | QsciScintillaBase::SC_PERFORMED_REDO);
    change.firstLine = int(m_editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                                  static_cast<unsigned long>(position)));
    m_linesBefore = lineCount();
    if (!inserting && m_keepText) {
        // The last moment at which these bytes exist.
        change.text = textRange(position, position + length);
    }
    // Emitted before the change is stored, so a flush() from a slot cannot report it before it has
    // happened.
    emit changing(change);
    m_pending = std::move(change);
    // One queued call serves a whole run of edits, as each announcement flushes the one before.
    if (!m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Reset first, so an edit made by a slot during the flush queues a call of its
                // own.
                m_flushQueued = false;
                flush();
            },
            Qt::QueuedConnection);
    }
}

} // namespace kelda
