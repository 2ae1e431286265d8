#pragma once

#include <QObject>

class QsciScintilla;

namespace kelda {

struct TextChange;

// The thin bar in the gutter beside every line changed since the file was
// opened: yellow until the file is saved, green after. Each change touches
// only the markers of the lines it changed.
class ChangeMarks : public QObject {
    Q_OBJECT

public:
    // Defines the markers and the gutter's bar of the editor.
    explicit ChangeMarks(QsciScintilla &editor);

    // While off, changes leave no mark (a file going in).
    void setRecording(bool on) { m_recording = on; }

    void onTextChanged(const TextChange &change);
    // Every changed line becomes a saved line.
    void markSaved();

private:
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    QsciScintilla &m_editor;
    bool m_recording = true;
};

} // namespace kelda
