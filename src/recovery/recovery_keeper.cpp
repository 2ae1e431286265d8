#include "recovery/recovery_keeper.h"

#include "base/rules/errors.h"
#include "base/text_file.h"
#include "editor/editor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kelda {

RecoveryKeeper::RecoveryKeeper(Editor &editor, DocumentPath documentPath, SayLine sayLine, RecoveryStore store,
                               Ask ask)
    : EditorAttachment(editor), m_documentPath(std::move(documentPath)), m_sayLine(std::move(sayLine)),
      m_ask(std::move(ask)), m_store(std::move(store))
{
    m_writer.setMaxThreadCount(1);
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMs);
    m_steady.setSingleShot(true);
    m_steady.setInterval(steadyMs);
    connect(&m_pause, &QTimer::timeout, this, &RecoveryKeeper::typingPaused);
    connect(&m_steady, &QTimer::timeout, this, &RecoveryKeeper::typingPaused);
    // The end of the program, however it comes, keeps what is unsaved.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this]() { keepText(false); });
}

// The editor may be half gone already (the keeper is its child): only the
// writer's thread is waited for.
RecoveryKeeper::~RecoveryKeeper()
{
    m_writer.waitForDone();
}

QString RecoveryKeeper::currentCopy()
{
    finishWrites();
    return m_copy;
}

// On every key: nothing but a flag and the restart of a timer; the steady
// timer runs on from the first key after a copy.
void RecoveryKeeper::textChanged(const TextChange &)
{
    m_changed = true;
    m_pause.start();
    if (!m_steady.isActive())
        m_steady.start();
}

void RecoveryKeeper::typingPaused()
{
    if (editor().isModified()) {
        if (m_changed)
            writeCopyLater();
        return;
    }
    m_pause.stop();
    m_steady.stop();
    finishWrites();
    if (!m_copy.isEmpty()) {
        // Undone back to what the file holds: the copy is no longer needed.
        m_store.remove(m_copy);
        m_copy.clear();
    }
    m_changed = false;
}

// The bytes are taken now; the writing goes on on the writer's thread. What
// runs there uses no QRegularExpression, nor a QDir name filter (which is
// one): on the MinGW runtime a regular expression used on a second thread
// was seen to leave the program unable to end (under Wine, at exit, in
// libstdc++'s thread-exit bookkeeping).
void RecoveryKeeper::writeCopyLater()
{
    if (m_writing)
        return; // the next pause, or the end of this write, starts the next one
    QByteArray bytes = editor().rawText();
    // An emptied editor leaves the last copy of its text as it was.
    if (bytes.isEmpty())
        return;
    m_steady.stop();
    m_changed = false;
    m_writing = true;
    const QString path = m_copy;
    const QString document = m_documentPath();
    RecoveryStore store = m_store;
    m_writer.start([this, store, path, document, bytes = std::move(bytes)]() {
        Pending done;
        done.fresh = path.isEmpty();
        done.path = path;
        done.written = done.fresh ? store.writeNew(document, CopyKind::Text, bytes, true) : store.rewrite(path, bytes);
        if (!done.fresh && done.written.path.isEmpty()) // the copy is gone: a fresh one
            done.written = store.writeNew(document, CopyKind::Text, bytes, true);
        {
            std::lock_guard guard(m_doneMutex);
            m_done = std::move(done);
        }
        QMetaObject::invokeMethod(this, &RecoveryKeeper::collect, Qt::QueuedConnection);
    });
}

void RecoveryKeeper::finishWrites()
{
    m_writer.waitForDone();
    collect();
}

// Takes in the write that ended, if any.
void RecoveryKeeper::collect()
{
    std::optional<Pending> done;
    {
        std::lock_guard guard(m_doneMutex);
        done.swap(m_done);
    }
    if (!done)
        return;
    m_writing = false;
    settle(*done);
    if (m_changed && editor().isModified() && !m_pause.isActive())
        m_pause.start();
}

void RecoveryKeeper::settle(const Pending &done)
{
    const RecoveryStore::Written &w = done.written;
    if (w.path.isEmpty()) {
        m_changed = true; // not kept: the next pause tries again
        sayFailure(w.reason);
        return;
    }
    if (!w.reason.isEmpty())
        sayElsewhere(w); // the second place took it
    if (w.reused) {
        // The same bytes are kept already, in a copy that is not this text's.
        if (!done.path.isEmpty() && done.path != w.path)
            m_store.remove(done.path);
        m_copy.clear();
        return;
    }
    m_copy = w.path;
    if (done.fresh)
        m_store.prune(QDateTime::currentDateTime(), {m_copy});
}

bool RecoveryKeeper::writeCopyNow(QString *reason)
{
    finishWrites();
    const QByteArray bytes = editor().rawText();
    if (bytes.isEmpty())
        return true;
    Pending done;
    done.path = m_copy;
    done.fresh = m_copy.isEmpty();
    done.written = done.fresh ? m_store.writeNew(m_documentPath(), CopyKind::Text, bytes, true)
                              : m_store.rewrite(m_copy, bytes);
    if (!done.fresh && done.written.path.isEmpty())
        done.written = m_store.writeNew(m_documentPath(), CopyKind::Text, bytes, true);
    m_changed = false;
    settle(done);
    if (done.written.path.isEmpty()) {
        *reason = done.written.reason;
        return false;
    }
    return true;
}

bool RecoveryKeeper::keepText(bool mayAsk)
{
    m_pause.stop();
    m_steady.stop();
    finishWrites();
    // A copy another instance removed meanwhile is written again.
    const bool copyGone = !m_copy.isEmpty() && !QFileInfo::exists(m_copy);
    // Kept once: the close box and the end of the program both ask.
    if (editor().isModified() && (m_changed || copyGone || (m_copy.isEmpty() && !m_kept))) {
        if (copyGone)
            m_copy.clear();
        QString reason;
        if (!writeCopyNow(&reason) && mayAsk && m_ask && m_ask(recoveryTexts::keepTextQuestion(reason))) {
            m_changed = true;
            return false;
        }
    }
    if (!m_copy.isEmpty())
        m_store.release(m_copy);
    m_copy.clear();
    m_changed = false;
    m_kept = true;
    return true;
}

void RecoveryKeeper::textLoaded()
{
    m_pause.stop();
    m_steady.stop();
    finishWrites();
    // The text now is a file's: whatever copy was kept of the text before stays.
    if (!m_copy.isEmpty())
        m_store.release(m_copy);
    m_copy.clear();
    m_changed = false;
    m_kept = false;
}

void RecoveryKeeper::textSaved()
{
    m_pause.stop();
    m_steady.stop();
    finishWrites();
    if (!m_copy.isEmpty())
        m_store.remove(m_copy);
    m_copy.clear();
    m_changed = false;
    m_kept = false;
}

void RecoveryKeeper::beforeSave(const QString &path, bool fromThatFile)
{
    if (!fromThatFile && !keepReplacedFile(path))
        throw CommandCancelled();
}

bool RecoveryKeeper::keepReplacedFile(const QString &path)
{
    const QFileInfo target(path);
    if (!target.isFile())
        return true;
    QByteArray bytes;
    QString reason;
    try {
        bytes = readFileBytes(path);
    } catch (const KeldaError &e) {
        reason = e.text();
    }
    if (reason.isEmpty()) {
        const RecoveryStore::Written w = m_store.writeNew(path, CopyKind::ReplacedFile, bytes, false);
        if (!w.path.isEmpty()) {
            if (!w.reason.isEmpty())
                sayElsewhere(w);
            finishWrites();
            m_store.prune(QDateTime::currentDateTime(), {w.path, m_copy});
            return true;
        }
        reason = w.reason;
    }
    sayFailure(reason);
    return !(m_ask && m_ask(recoveryTexts::keepFileQuestion(QDir::toNativeSeparators(path), reason)));
}

QList<RecoveryKeeper::StartLine> RecoveryKeeper::earlierCopies(const QStringList &olderFolders)
{
    m_store.takeIn(olderFolders);
    m_store.prune(QDateTime::currentDateTime());
    const QList<RecoveryStore::Found> found = m_store.takeCopiesToName();
    QList<StartLine> lines;
    for (const RecoveryStore::Found &f : found) {
        if (lines.size() == kCopiesNamedOneByOne) {
            lines.append({recoveryTexts::moreCopiesLine(int(found.size()) - kCopiesNamedOneByOne,
                                                        QDir::toNativeSeparators(QFileInfo(f.path).absolutePath())),
                          QString()});
            break;
        }
        const std::optional<CopyNameParts> parts = parseRecoveryCopyName(f.copy.name);
        const QString name = parts ? parts->documentName : f.copy.name;
        lines.append({recoveryTexts::copyLine(f.copy.kind, name, f.copy.made), f.path});
    }
    return lines;
}

// Said once a run: a store that cannot be written now will not be written a
// moment later either, and the pane is not to fill with it.
void RecoveryKeeper::sayFailure(const QString &reason)
{
    if (m_failureSaid)
        return;
    m_failureSaid = true;
    say(recoveryTexts::cannotKeepLine(QDir::toNativeSeparators(m_store.folder()), reason));
}

void RecoveryKeeper::sayElsewhere(const RecoveryStore::Written &written)
{
    if (m_failureSaid)
        return;
    m_failureSaid = true;
    say(recoveryTexts::keptElsewhereLine(QDir::toNativeSeparators(QFileInfo(written.path).absolutePath()),
                                         QDir::toNativeSeparators(m_store.folder()), written.reason));
}

void RecoveryKeeper::say(const QString &line) const
{
    if (m_sayLine)
        m_sayLine(line);
}

} // namespace kelda
