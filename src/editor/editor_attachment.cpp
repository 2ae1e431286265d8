/*
 * Ties a feature to its editor's lifetime and event list, and gives each event an empty default so
 * that a feature overrides only what it needs.
 */
#include "editor/editor_attachment.h"

#include "editor/editor.h"

namespace kelda {

EditorAttachment::EditorAttachment(Editor &editor) : QObject(&editor), m_editor(editor)
{
    editor.m_attachments.append(this);
}

EditorAttachment::~EditorAttachment()
{
    // Once the editor is going, its list may no longer exist, so it is left alone.
    if (m_attached)
        m_editor.m_attachments.removeOne(this);
}

long EditorAttachment::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return m_editor.SendScintilla(message, wParam, lParam);
}

void EditorAttachment::textChanging(const TextChange &) {}
void EditorAttachment::textChanged(const TextChange &) {}
void EditorAttachment::takingText() {}
void EditorAttachment::textTaken() {}
void EditorAttachment::editGroupEnded() {}
void EditorAttachment::textLoaded() {}
void EditorAttachment::beforeSave(const QString &, bool) {}
void EditorAttachment::textSaved() {}
void EditorAttachment::completionItemsChanged() {}

} // namespace kelda
