#pragma once

#include "recovery/recovery_store.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace kelda {

class Editor;

// Keeps a copy of the editor's unsaved text in the recovery store, so that no
// text is lost though no command ever asks before it discards one.
//
// While the text differs from what was last loaded or saved, its copy is in
// the store: written a moment after typing pauses (a key only restarts a
// timer), and at once when a command is about to replace or drop the text.
// A save removes the copy; a discarded text's last copy stays. A store that
// cannot be written is said once a run in the output pane; Kelda goes on.
class RecoveryKeeper : public QObject {
    Q_OBJECT

public:
    // How long typing must pause before the copy is written.
    static constexpr int pauseMs = 2000;

    // The path of the document in the editor (empty while it has none).
    using DocumentPath = std::function<QString()>;
    // Puts one line below what the output pane shows.
    using SayLine = std::function<void(const QString &)>;

    RecoveryKeeper(Editor &editor, DocumentPath documentPath, SayLine sayLine, RecoveryStore store);

    const RecoveryStore &store() const { return m_store; }
    // The copy of the text in the editor now; empty when there is none.
    const QString &currentCopy() const { return m_copy; }

    // The text is about to be replaced or dropped: its copy is brought up to
    // date and stays in the store; the next text gets a copy of its own.
    void keepText();
    // A save is about to replace the file at `path`: when it exists and is
    // not the document's own file, its bytes are copied into the store.
    void keepReplacedFile(const QString &path, const QString &documentPath);
    // At start: removes copies past the bounds, then names the newest copy an
    // earlier run left, if any, in the output pane.
    void reportEarlierCopies();

private:
    void textChanged();
    void typingPaused();
    void textLoaded();
    void textSaved();
    void writeCopy();
    bool write(const QString &path, const QByteArray &bytes);
    void sayFailure(const QString &line);
    void say(const QString &line) const;

    Editor &m_editor;
    DocumentPath m_documentPath;
    SayLine m_sayLine;
    RecoveryStore m_store;
    QTimer m_pause;
    QString m_copy;          // the current text's copy, once written
    bool m_changed = false;  // the text changed since its copy was written
    bool m_kept = false;     // the text as it stands was kept for a command
    bool m_failureSaid = false;
};

} // namespace kelda
