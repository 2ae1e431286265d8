#pragma once

#include "editor/editor_attachment.h"
#include "recovery/recovery_store.h"

#include <QByteArray>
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
// taken from the text in slices between the keys, and hashed and written on a
// thread of its own, so a large text does not hold up the keys), and at once
// when a command is about to replace or drop the text. A save removes the
// copy; a discarded text's last copy stays, and so does one that holds the
// same bytes as a copy brought back from the store, which the next start
// names again. A save that would replace a file's bytes with a text that did
// not come from that file copies those bytes first.
//
// When no copy can be written anywhere, the user is asked before the text is
// dropped or the file replaced; the answer given by default keeps both.
//
// The window's thread never waits on the store's record: whatever the store
// does besides the copies a command waits for (removing and releasing
// copies, keeping the bounds, the start's names) runs on the writer's thread.
class RecoveryKeeper : public EditorAttachment {
    Q_OBJECT

public:
    // How long typing must pause before the copy is written.
    static constexpr int pauseMs = 2000;
    // How long typing may go on without a pause before the copy is written.
    static constexpr int steadyMs = 10000;
    // How much of the text one slice of a copy takes at a time, in bytes:
    // far less than a frame of the window's time.
    static constexpr int sliceBytes = 1024 * 1024;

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

    // The text now in the editor was brought back from a copy made of the
    // document at `origin` (empty: a text that never had a path). Until the
    // text is loaded from a file or saved, its copies are named after that
    // document and their lines say where it came from.
    void setTextOrigin(const QString &origin) { m_origin = origin; }
    const QString &textOrigin() const { return m_origin; }

    // The lines a start says about the copies earlier runs left: one per copy
    // made since they were last named (newest first, the first few, then a
    // count), each telling its copy apart from the others. A line with a
    // copy opens it.
    struct StartLine {
        QString text;
        QString copyPath; // empty for a line that opens nothing
        QString origin;   // the document the copy was made of; empty when it had no path
    };
    using ShowLines = std::function<void(const QList<StartLine> &)>;
    // At start, on the writer's thread: takes in the copies of earlier
    // versions' stores, removes what a killed write left, names the copies
    // made since the last start once, then removes copies past the bounds.
    // `show` gets the lines on the window's thread.
    void nameEarlierCopies(const QStringList &olderFolders, ShowLines show);

    // Every write started so far has ended and been taken in, a copy being
    // taken included (for tests and the end of the program).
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
        QStringList droppedUnnamed; // what keeping the bounds after it took unseen
    };
    // A copy of the text being taken slice by slice: its first bytes as they
    // stand now, whatever was typed behind them since.
    struct Snapshot {
        QByteArray bytes;
        qsizetype changedFrom = -1; // the first byte changed since the last slice; -1: none
    };

    void textChanging(const TextChange &change) override;
    void textChanged(const TextChange &change) override;
    void typingPaused();
    void takingText() override;
    void textLoaded() override;
    void textSaved() override;
    void beforeSave(const QString &path, bool fromThatFile) override;
    void writeCopyLater();
    void takeSlice();
    void startWrite(QByteArray bytes);
    bool writeCopyNow(QString *reason);
    void collect();
    void settle(const Pending &done);
    // Runs a change of the store on the writer's thread, after what was
    // started before it.
    void later(std::function<QStringList(const RecoveryStore &)> change);
    void sayStoreFailures();
    void sayDropped(const QStringList &paths);
    void sayFailure(const QString &reason);
    void sayElsewhere(const RecoveryStore::Written &written);
    void say(const QString &line) const;
    QString copiedDocument() const;

    DocumentPath m_documentPath;
    SayLine m_sayLine;
    Ask m_ask;
    RecoveryStore m_store;
    QTimer m_pause;
    QTimer m_steady;
    QTimer m_slice;           // the next slice of a copy being taken
    QThreadPool m_writer;     // one thread: copies are written in order
    std::mutex m_doneMutex;
    std::optional<Pending> m_done; // a write that ended, not yet taken in
    QStringList m_droppedDone;     // what the writer's other changes took unseen, not yet said
    std::optional<Snapshot> m_snapshot;
    bool m_writing = false;   // a copy is being taken, or written on the writer's thread
    QString m_copy;           // the current text's copy, once written
    QString m_sameAs;         // an earlier copy that holds the text as it stands
    QString m_origin;         // where a text brought back from a copy came from
    bool m_changed = false;   // the text changed since its copy was taken
    bool m_kept = false;      // the text as it stands was kept for a command
    bool m_failureSaid = false;
    bool m_recordFailureSaid = false;
};

} // namespace kelda
