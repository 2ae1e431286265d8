/*
 * Reads and changes the process-wide current folder through Qt, and throws through
 * errors::cannotChangeDir when a change fails.
 */
#include "base/current_dir.h"

#include "base/rules/errors.h"
#include "base/system_error.h"

#include <QDir>
#include <QFileInfo>

namespace kelda {

QString currentDir()
{
    return QDir::currentPath();
}

QString setCurrentDir(const QString &dir)
{
    const QFileInfo info(dir);
    if (dir.isEmpty() || !info.exists())
        errors::cannotChangeDir(dir, systemErrorText(SystemFailure::NotFound));
    if (!info.isDir())
        errors::cannotChangeDir(dir, systemErrorText(SystemFailure::NotAFolder));
    // Cleared before the call so that a code read after a failure belongs to it; when the code is
    // still 0, access denied stands in.
    clearLastSystemError();
    if (!QDir::setCurrent(dir)) {
        const int code = lastSystemError();
        errors::cannotChangeDir(dir, systemErrorText(code ? code : systemErrorCode(SystemFailure::AccessDenied)));
    }
    return currentDir();
}

QString enterFolder(const QString &dir)
{
    if (!dir.isEmpty())
        return setCurrentDir(dir);
    return currentDir();
}

} // namespace kelda
