#pragma once

#include "editor/editor_attachment.h"

namespace kelda {

// The thin bar in the gutter beside every line changed since the file was
// opened: yellow until the file is saved, green after. Each change touches
// only the markers of the lines it changed; a text taken as a whole (a file
// going in) leaves no mark. Undo that brings the text back to what was
// saved takes the yellow bars away.
class ChangeMarks : public EditorAttachment {
    Q_OBJECT

public:
    // Defines the markers and the gutter's bar of the editor.
    explicit ChangeMarks(Editor &editor);

private:
    void textChanged(const TextChange &change) override;
    void takingText() override { m_recording = false; }
    void textTaken() override { m_recording = true; }
    // A save sets its save point after no undo.
    void beforeSave(const QString &, bool) override { m_replayed = false; }
    // Every changed line becomes a saved line.
    void textSaved() override;
    void onSavePointReached();

    bool m_recording = true;
    bool m_replayed = false; // the last change came from undo or redo
};

} // namespace kelda
