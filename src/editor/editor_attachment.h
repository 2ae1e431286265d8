#pragma once

#include <QObject>

class QString;

namespace kelda {

class Editor;
struct TextChange;

// A feature attached to an editor: change marks, trimming, the accessible
// text, error marks, completion, the recovery keeper. Made, it is attached:
// a child of the editor that hears the editor's events below, in the order
// the features were attached. Deleted, it is detached. It goes with the
// editor's children, when the editor itself is half gone: its destructor
// must not use the editor.
//
// The events come on the typing path: an attachment that does not need one
// does nothing for it, and none may cost in proportion to the document.
class EditorAttachment : public QObject {
    Q_OBJECT

public:
    explicit EditorAttachment(Editor &editor);
    ~EditorAttachment() override;
    EditorAttachment(const EditorAttachment &) = delete;
    EditorAttachment &operator=(const EditorAttachment &) = delete;

    Editor &editor() const { return m_editor; }
    // A message to the editor's Scintilla.
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

protected:
    friend class Editor;

    // A change is about to happen, as Scintilla announces it: where, how
    // many bytes, inserted or removed, and the line it begins on. The
    // bytes removed are there only while the editor keeps them.
    virtual void textChanging(const TextChange &change);
    // A change has happened (reported at the latest before the next paint).
    virtual void textChanged(const TextChange &change);
    // A text is about to replace the editor's as a whole, from a file or
    // for reading: the changes reported until textTaken() are no edits.
    virtual void takingText();
    // That text is in: no line counts as edited, none is typed on.
    virtual void textTaken();
    // A group of line edits (Editor::EditGroup) has ended.
    virtual void editGroupEnded();
    // The text now is what the file holds, just loaded from it.
    virtual void textLoaded();
    // A save to `path` is about to write; `fromThatFile`: the text came from
    // that very file. May throw to stop the save.
    virtual void beforeSave(const QString &path, bool fromThatFile);
    // The text now is what the file holds, just saved to it.
    virtual void textSaved();
    // The editor's completion list was replaced.
    virtual void completionItemsChanged();

private:
    Editor &m_editor;
    bool m_attached = true; // false once the editor is going
};

} // namespace kelda
