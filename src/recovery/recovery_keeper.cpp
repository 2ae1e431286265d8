#include "recovery/recovery_keeper.h"

#include "editor/editor.h"
#include "base/rules/errors.h"
#include "base/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kelda {

RecoveryKeeper::RecoveryKeeper(Editor &editor, DocumentPath documentPath, SayLine sayLine, RecoveryStore store)
    : QObject(&editor), m_editor(editor), m_documentPath(std::move(documentPath)), m_sayLine(std::move(sayLine)),
      m_store(std::move(store))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMs);
    connect(&m_pause, &QTimer::timeout, this, &RecoveryKeeper::typingPaused);
    connect(&editor, &QsciScintilla::textChanged, this, &RecoveryKeeper::textChanged);
    connect(&editor, &Editor::textLoaded, this, &RecoveryKeeper::textLoaded);
    connect(&editor, &Editor::textSaved, this, &RecoveryKeeper::textSaved);
    // The end of the program, however it comes, keeps what is unsaved.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &RecoveryKeeper::keepText);
}

// On every key: nothing but a flag and the restart of a timer.
void RecoveryKeeper::textChanged()
{
    m_changed = true;
    m_pause.start();
}

void RecoveryKeeper::typingPaused()
{
    if (m_editor.isModified()) {
        writeCopy();
    } else if (!m_copy.isEmpty()) {
        // Undone back to what the file holds: the copy is no longer needed.
        m_store.remove(m_copy);
        m_copy.clear();
    }
}

void RecoveryKeeper::keepText()
{
    m_pause.stop();
    // Kept once: the close box and the end of the program both ask.
    if (m_editor.isModified() && (m_changed || (m_copy.isEmpty() && !m_kept)))
        writeCopy();
    m_copy.clear();
    m_changed = false;
    m_kept = true;
}

// The text now is a file's: whatever copy was kept of the text before stays.
void RecoveryKeeper::textLoaded()
{
    m_pause.stop();
    m_copy.clear();
    m_changed = false;
    m_kept = false;
}

void RecoveryKeeper::textSaved()
{
    m_pause.stop();
    if (!m_copy.isEmpty())
        m_store.remove(m_copy);
    m_copy.clear();
    m_changed = false;
    m_kept = false;
}

void RecoveryKeeper::writeCopy()
{
    const QByteArray bytes = m_editor.rawText();
    // An emptied editor leaves the last copy of its text as it was.
    if (bytes.isEmpty())
        return;
    const bool fresh = m_copy.isEmpty();
    const QString path = fresh ? m_store.newCopyPath(m_documentPath(), QDateTime::currentDateTime()) : m_copy;
    if (!write(path, bytes))
        return;
    m_copy = path;
    m_changed = false;
    if (fresh)
        m_store.prune(QDateTime::currentDateTime(), {m_copy});
}

void RecoveryKeeper::keepReplacedFile(const QString &path, const QString &documentPath)
{
    const QFileInfo target(path);
    if (!target.isFile())
        return;
    if (!documentPath.isEmpty() && target == QFileInfo(documentPath))
        return;
    QByteArray bytes;
    try {
        bytes = readFileBytes(path);
    } catch (const KeldaError &e) {
        sayFailure(e.text());
        return;
    }
    const QString copy = m_store.newCopyPath(path, QDateTime::currentDateTime());
    if (write(copy, bytes))
        m_store.prune(QDateTime::currentDateTime(), {copy, m_copy});
}

void RecoveryKeeper::reportEarlierCopies()
{
    m_store.prune(QDateTime::currentDateTime());
    const QList<StoredCopy> copies = m_store.copies();
    if (const StoredCopy *newest = newestCopy(copies)) {
        const QString path = QDir::toNativeSeparators(QDir(m_store.folder()).absoluteFilePath(newest->name));
        say(recoveryTexts::earlierCopiesLine(path, int(copies.size())));
    }
}

bool RecoveryKeeper::write(const QString &path, const QByteArray &bytes)
{
    const QString reason = m_store.write(path, bytes);
    if (reason.isEmpty())
        return true;
    sayFailure(recoveryTexts::cannotKeepLine(QDir::toNativeSeparators(m_store.folder()), reason));
    return false;
}

// Said once a run: a store that cannot be written now will not be written a
// moment later either, and the pane is not to fill with it.
void RecoveryKeeper::sayFailure(const QString &line)
{
    if (m_failureSaid)
        return;
    m_failureSaid = true;
    say(line);
}

void RecoveryKeeper::say(const QString &line) const
{
    if (m_sayLine)
        m_sayLine(line);
}

} // namespace kelda
