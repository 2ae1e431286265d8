#pragma once

#include "editor/editor_attachment.h"
#include "recovery/recovery_store.h"

#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <mutex>
#include <optional>

namespace kelda {

// Keeps a copy of the editor's unsaved text in the recovery store, so that no
// text is lost though no command ever asks before it discards one.
//
// While the text differs from what was last loaded or saved, its copy is in
// the store: written a moment after typing pauses, and at least every few
// seconds while typing goes on (a key only restarts a timer; the copy is
// taken from the text at once and written on a thread of its own, so a large
// text does not hold up the keys), and at once when a command is about to
// replace or drop the text. A save removes the copy; a discarded text's last
// copy stays. A save that would replace a file's bytes with a text that did
// not come from that file copies those bytes first.
//
// When no copy can be written anywhere, the user is asked before the text is
// dropped or the file replaced; the answer given by default keeps both.
class RecoveryKeeper : public EditorAttachment {
    Q_OBJECT

public:
    // How long typing must pause before the copy is written.
    static constexpr int pauseMs = 2000;
    // How long typing may go on without a pause before the copy is written.
    static constexpr int steadyMs = 10000;

    // The path of the document in the editor (empty while it has none).
    using DocumentPath = std::function<QString()>;
    // Puts one line below what the output pane shows.
    using SayLine = std::function<void(const QString &)>;
    // Asks a question with "Да" (the default) and "Нет"; true for "Да".
    using Ask = std::function<bool(const QString &)>;

    RecoveryKeeper(Editor &editor, DocumentPath documentPath, SayLine sayLine, RecoveryStore store, Ask ask = {});
    ~RecoveryKeeper() override;

    const RecoveryStore &store() const { return m_store; }
    // The copy of the text in the editor now; empty when there is none.
    QString currentCopy();

    // The text is about to be replaced or dropped: its copy is brought up to
    // date and stays in the store; the next text gets a copy of its own.
    // False when no copy could be written and the user chose to keep the
    // text: the command must not go on. `mayAsk` false: never asks (the
    // program is ending anyway).
    bool keepText(bool mayAsk = true);
    // A write is about to replace the file at `path` with bytes that did not
    // come from it: its bytes are copied into the store. False when no copy
    // could be written and the user chose to keep the file as it is.
    bool keepReplacedFile(const QString &path);

    // The lines a start says about the copies earlier runs left: one per copy
    // made since they were last named (newest first, the first few, then a
    // count). A line with a copy opens it.
    struct StartLine {
        QString text;
        QString copyPath; // empty for the line that only counts
    };
    // At start: takes in the copies of earlier versions' stores, removes
    // copies past the bounds, and names the new ones once.
    QList<StartLine> earlierCopies(const QStringList &olderFolders = {});

    // Every write started so far has ended (for tests and the end of the
    // program).
    void finishWrites();
    // Copies the text as a pause in typing does (for tests and benchmarks).
    void copyAfterPause() { typingPaused(); }
    // A copy is being taken or written now.
    bool copying() const { return m_writing; }

private:
    struct Pending {
        QString path;
        RecoveryStore::Written written;
        bool fresh = false;
    };

    void textChanged(const TextChange &change) override;
    void typingPaused();
    void textLoaded() override;
    void textSaved() override;
    void beforeSave(const QString &path, bool fromThatFile) override;
    void writeCopyLater();
    bool writeCopyNow(QString *reason);
    void collect();
    void settle(const Pending &done);
    void sayFailure(const QString &reason);
    void sayElsewhere(const RecoveryStore::Written &written);
    void say(const QString &line) const;

    DocumentPath m_documentPath;
    SayLine m_sayLine;
    Ask m_ask;
    RecoveryStore m_store;
    QTimer m_pause;
    QTimer m_steady;
    QThreadPool m_writer;     // one thread: copies are written in order
    std::mutex m_doneMutex;
    std::optional<Pending> m_done; // a write that ended, not yet taken in
    bool m_writing = false;   // a write runs on the writer's thread
    QString m_copy;           // the current text's copy, once written
    bool m_changed = false;   // the text changed since its copy was taken
    bool m_kept = false;      // the text as it stands was kept for a command
    bool m_failureSaid = false;
};

} // namespace kelda
