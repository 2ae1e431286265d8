#include "recovery/recovery_keeper.h"

#include "base/rules/errors.h"
#include "base/text_file.h"
#include "editor/editor.h"
#include "editor/text_changes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kelda {

namespace {

// The folder part of a document's path, under either separator.
QString folderOf(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut <= 0 ? QString() : path.left(cut);
}

// The start's lines for the copies found, newest first: the first few each
// on a line of its own, told apart from one another, then a count.
QList<RecoveryKeeper::StartLine> startLines(const QList<RecoveryStore::Found> &found)
{
    QList<RecoveryKeeper::StartLine> lines;
    for (const RecoveryStore::Found &f : found) {
        if (lines.size() == kCopiesNamedOneByOne) {
            lines.append({recoveryTexts::moreCopiesLine(int(found.size()) - kCopiesNamedOneByOne,
                                                        QDir::toNativeSeparators(QFileInfo(f.path).absolutePath())),
                          QString(), QString()});
            break;
        }
        const std::optional<CopyNameParts> parts = parseRecoveryCopyName(f.copy.name);
        const QString name = parts ? parts->documentName : f.copy.name;
        const QString folder = folderOf(f.copy.origin);
        QString text = recoveryTexts::copyLine(f.copy.kind, name, folder, f.copy.made);
        // Each line is known by its text: two alike would open one copy.
        if (std::any_of(lines.begin(), lines.end(), [&text](const auto &l) { return l.text == text; }))
            text = recoveryTexts::copyLine(f.copy.kind, name, folder, f.copy.made, f.copy.name);
        lines.append({text, f.path, f.copy.origin});
    }
    return lines;
}

} // namespace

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
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_pause, &QTimer::timeout, this, &RecoveryKeeper::typingPaused);
    connect(&m_steady, &QTimer::timeout, this, &RecoveryKeeper::typingPaused);
    connect(&m_slice, &QTimer::timeout, this, &RecoveryKeeper::takeSlice);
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

QString RecoveryKeeper::copiedDocument() const
{
    const QString path = m_documentPath();
    return path.isEmpty() ? m_origin : path;
}

// Before every change: a copy being taken takes again what changed.
void RecoveryKeeper::textChanging(const TextChange &change)
{
    if (m_snapshot && (m_snapshot->changedFrom < 0 || change.position < m_snapshot->changedFrom))
        m_snapshot->changedFrom = change.position;
}

// On every key: nothing but a flag and the restart of a timer; the steady
// timer runs on from the first key after a copy.
void RecoveryKeeper::textChanged(const TextChange &)
{
    m_changed = true;
    m_sameAs.clear();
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
        const QString copy = m_copy;
        later([copy](const RecoveryStore &store) {
            store.remove(copy);
            return QStringList();
        });
        m_copy.clear();
    }
    m_changed = false;
}

// The bytes are taken in slices from the event loop, the rest goes on on the
// writer's thread. What runs there uses no QRegularExpression, nor a QDir
// name filter (which is one): on the MinGW runtime a regular expression used
// on a second thread was seen to leave the program unable to end (under
// Wine, at exit, in libstdc++'s thread-exit bookkeeping).
void RecoveryKeeper::writeCopyLater()
{
    if (m_writing)
        return; // the next pause, or the end of this write, starts the next one
    const qsizetype length = send(QsciScintillaBase::SCI_GETLENGTH);
    // An emptied editor leaves the last copy of its text as it was.
    if (length == 0)
        return;
    m_steady.stop();
    m_changed = false;
    m_writing = true;
    m_snapshot.emplace();
    m_snapshot->bytes.reserve(length + 1);
    takeSlice();
}

// One slice of the text after what was taken; what changed behind the slices
// taken so far is taken again. The copy is whole once it reaches the end.
void RecoveryKeeper::takeSlice()
{
    if (!m_snapshot)
        return;
    Snapshot &s = *m_snapshot;
    if (s.changedFrom >= 0 && s.changedFrom < s.bytes.size())
        s.bytes.truncate(s.changedFrom);
    s.changedFrom = -1;
    const qsizetype length = send(QsciScintillaBase::SCI_GETLENGTH);
    if (s.bytes.size() > length)
        s.bytes.truncate(length);
    const qsizetype from = s.bytes.size();
    const qsizetype to = std::min<qsizetype>(length, from + sliceBytes);
    if (to > from) {
        s.bytes.resize(to + 1); // the range comes with a NUL after it
        editor().SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, long(from), long(to), s.bytes.data() + from);
        s.bytes.resize(to);
    }
    if (to < length) {
        m_slice.start();
        return;
    }
    QByteArray bytes = std::move(s.bytes);
    m_snapshot.reset();
    startWrite(std::move(bytes));
}

void RecoveryKeeper::startWrite(QByteArray bytes)
{
    const QString path = m_copy;
    const QString document = copiedDocument();
    RecoveryStore store = m_store;
    m_writer.start([this, store, path, document, bytes = std::move(bytes)]() mutable {
        Pending done;
        done.fresh = path.isEmpty();
        done.path = path;
        done.written = done.fresh ? store.writeNew(document, CopyKind::Text, bytes, true) : store.rewrite(path, bytes);
        if (!done.fresh && done.written.path.isEmpty()) { // the copy is gone: a fresh one
            done.written = store.writeNew(document, CopyKind::Text, bytes, true);
            done.fresh = true;
        }
        if (done.fresh && !done.written.path.isEmpty() && !done.written.reused)
            done.droppedUnnamed = store.prune({done.written.path});
        // Given back here, before the write counts as done: freeing a large
        // text takes the process's memory lock, which the window's thread
        // would otherwise wait for while it takes the next copy.
        bytes = QByteArray();
        {
            std::lock_guard guard(m_doneMutex);
            m_done = std::move(done);
        }
        QMetaObject::invokeMethod(this, &RecoveryKeeper::collect, Qt::QueuedConnection);
    });
}

void RecoveryKeeper::later(std::function<QStringList(const RecoveryStore &)> change)
{
    RecoveryStore store = m_store;
    m_writer.start([this, store, change = std::move(change)]() {
        const QStringList dropped = change(store);
        {
            std::lock_guard guard(m_doneMutex);
            m_droppedDone += dropped;
        }
        QMetaObject::invokeMethod(this, &RecoveryKeeper::sayStoreFailures, Qt::QueuedConnection);
    });
}

void RecoveryKeeper::finishWrites()
{
    // A copy being taken is taken whole now.
    while (m_snapshot)
        takeSlice();
    m_writer.waitForDone();
    // What the writer's thread left for the window's, in the order it came.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    collect();
    sayStoreFailures();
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
    sayDropped(done.droppedUnnamed);
    sayStoreFailures();
    if (w.path.isEmpty()) {
        m_changed = true; // not kept: the next pause tries again
        sayFailure(w.reason);
        return;
    }
    if (!w.reason.isEmpty())
        sayElsewhere(w); // the second place took it
    if (w.reused) {
        // The same bytes are kept already, in a copy that is not this text's.
        if (!done.path.isEmpty() && done.path != w.path) {
            const QString own = done.path;
            later([own](const RecoveryStore &store) {
                store.remove(own);
                return QStringList();
            });
        }
        m_copy.clear();
        m_sameAs = w.path;
        return;
    }
    m_copy = w.path;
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
    done.written = done.fresh ? m_store.writeNew(copiedDocument(), CopyKind::Text, bytes, true)
                              : m_store.rewrite(m_copy, bytes);
    if (!done.fresh && done.written.path.isEmpty()) {
        done.written = m_store.writeNew(copiedDocument(), CopyKind::Text, bytes, true);
        done.fresh = true;
    }
    m_changed = false;
    settle(done);
    if (done.written.path.isEmpty()) {
        *reason = done.written.reason;
        return false;
    }
    if (done.fresh && !done.written.reused) {
        const QString written = done.written.path;
        later([written](const RecoveryStore &store) { return store.prune({written}); });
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
    const QString copy = std::exchange(m_copy, QString());
    // A text brought back from a copy and dropped as it came: that copy is
    // named again at the next start.
    const QString sameAs = m_sameAs;
    if (!copy.isEmpty() || !sameAs.isEmpty()) {
        later([copy, sameAs](const RecoveryStore &store) {
            if (!copy.isEmpty())
                store.release(copy);
            if (!sameAs.isEmpty())
                store.offerAgain(sameAs);
            return QStringList();
        });
    }
    m_changed = false;
    m_kept = true;
    // The program is ending: nothing is left for later.
    if (!mayAsk)
        m_writer.waitForDone();
    return true;
}

// A text of another origin comes (a file, an empty text): a copy being taken
// of the text that goes is taken whole first, and the copy brought back is
// no longer what the editor holds.
void RecoveryKeeper::takingText()
{
    while (m_snapshot)
        takeSlice();
    m_origin.clear();
    m_sameAs.clear();
}

void RecoveryKeeper::textLoaded()
{
    m_pause.stop();
    m_steady.stop();
    finishWrites();
    // The text now is a file's: whatever copy was kept of the text before stays.
    if (!m_copy.isEmpty()) {
        const QString copy = m_copy;
        later([copy](const RecoveryStore &store) {
            store.release(copy);
            return QStringList();
        });
    }
    m_copy.clear();
    m_sameAs.clear();
    m_origin.clear();
    m_changed = false;
    m_kept = false;
}

void RecoveryKeeper::textSaved()
{
    m_pause.stop();
    m_steady.stop();
    finishWrites();
    if (!m_copy.isEmpty()) {
        const QString copy = m_copy;
        later([copy](const RecoveryStore &store) {
            store.remove(copy);
            return QStringList();
        });
    }
    m_copy.clear();
    m_sameAs.clear();
    m_origin.clear();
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
        finishWrites();
        const RecoveryStore::Written w = m_store.writeNew(path, CopyKind::ReplacedFile, bytes, false);
        if (!w.path.isEmpty()) {
            if (!w.reason.isEmpty())
                sayElsewhere(w);
            sayStoreFailures();
            const QStringList keep{w.path, m_copy};
            later([keep](const RecoveryStore &store) { return store.prune(keep); });
            return true;
        }
        reason = w.reason;
    }
    sayFailure(reason);
    return !(m_ask && m_ask(recoveryTexts::keepFileQuestion(QDir::toNativeSeparators(path), reason)));
}

void RecoveryKeeper::nameEarlierCopies(const QStringList &olderFolders, ShowLines show)
{
    RecoveryStore store = m_store;
    m_writer.start([this, store, olderFolders, show = std::move(show)]() {
        store.takeIn(olderFolders);
        store.sweepLeftovers();
        const QList<RecoveryStore::Found> found = store.takeCopiesToName();
        const QStringList dropped = store.prune();
        const QList<StartLine> lines = startLines(found);
        QMetaObject::invokeMethod(
            this,
            [this, show, lines, dropped]() {
                if (show)
                    show(lines);
                sayDropped(dropped);
                sayStoreFailures();
            },
            Qt::QueuedConnection);
    });
}

// What the store could not write in its record, and the copies no start had
// named that keeping its bounds took: said in the pane.
void RecoveryKeeper::sayStoreFailures()
{
    QStringList dropped;
    {
        std::lock_guard guard(m_doneMutex);
        dropped.swap(m_droppedDone);
    }
    sayDropped(dropped);
    const QString reason = m_store.takeRecordFailure();
    if (reason.isEmpty() || m_recordFailureSaid)
        return;
    m_recordFailureSaid = true;
    say(recoveryTexts::notRecordedLine(QDir::toNativeSeparators(m_store.folder()), reason));
}

void RecoveryKeeper::sayDropped(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    QStringList names;
    for (const QString &path : paths)
        names.append(QFileInfo(path).fileName());
    say(recoveryTexts::unnamedDroppedLine(names, QDir::toNativeSeparators(QFileInfo(paths[0]).absolutePath())));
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
