/*
 * Does the recovery store's file work on Windows, with Qt for the questions about names and
 * folders and Win32 calls for the write. writeFile fills a temporary file beside the target,
 * flushes and closes it, then moves it into place. One code variable carries the first error
 * through these steps: the flush and the move run just while it is still 0.
 */
#include "recovery/recovery_store_files.h"

#include "base/system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <windows.h>

#include <algorithm>

namespace kelda::store_files {

namespace {

std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

bool isPlainFile(const QString &path)
{
    // isFile looks through a link at its target, so links are ruled out by a test of their own.
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

// The folder is the user's own (under %LOCALAPPDATA%): the name's shape and
// a plain file tell the store's copies there.
bool isOwnCopyFile(const QString &path)
{
    return isPlainFile(path);
}

bool nameTaken(const QString &path)
{
    const QFileInfo info(path);
    // exists is false for a link whose target is gone; isSymLink still finds it.
    return info.exists() || info.isSymLink();
}

QString ensureFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return notAFolderReason(folder);
    if (!info.exists() && !QDir().mkpath(folder))
        return systemErrorText(lastSystemError());
    return QString();
}

// Written to a fresh file of the store's own, flushed to the disk, then moved
// into place (over the old copy, or only where nothing is, for a fresh one).
QString writeFile(const QString &path, const QByteArray &bytes, bool fresh)
{
    if (fresh && nameTaken(path))
        return systemReasons::exists;
    const QString temp = temporaryPath(QFileInfo(path).absolutePath());
    const HANDLE file = ::CreateFileW(native(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return systemErrorText(int(::GetLastError()));
    DWORD code = 0;
    for (qsizetype done = 0; code == 0 && done < bytes.size();) {
        // WriteFile takes a 32-bit length, so the bytes go in pieces of at most 1 GiB: 2.5 GiB
        // takes at least three calls.
        const DWORD chunk = DWORD(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.constData() + done, chunk, &written, nullptr))
            code = ::GetLastError();
        else if (written == 0)
            code = ERROR_WRITE_FAULT;
        done += qsizetype(written);
    }
    if (code == 0 && !::FlushFileBuffers(file))
        code = ::GetLastError();
    // The file was opened with no sharing, so it must be closed before it can be moved.
    if (!::CloseHandle(file) && code == 0)
        code = ::GetLastError();
    if (code == 0) {
        // Without the replace flag the move fails when the target exists, which covers a fresh
        // name taken since the check at the top.
        const DWORD flags = MOVEFILE_WRITE_THROUGH | (fresh ? 0 : MOVEFILE_REPLACE_EXISTING);
        if (!::MoveFileExW(native(temp).c_str(), native(path).c_str(), flags))
            code = ::GetLastError();
    }
    if (code == 0)
        return QString();
    ::DeleteFileW(native(temp).c_str());
    if (fresh && (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS))
        return systemReasons::exists;
    return systemErrorText(int(code));
}

QString creationFailure(const QString &folder)
{
    QFile probe(temporaryPath(folder));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failure(inOwnWords(probe.errorString()));
    probe.close();
    probe.remove();
    return QString();
}

QString ownTemporaryFolder()
{
    return QDir::tempPath() + QStringLiteral("/kelda-recovery");
}

} // namespace kelda::store_files
