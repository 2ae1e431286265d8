/*
 * Reads and changes the current folder, which the whole process shares. enterFolder leaves it
 * alone for an empty path, where setCurrentDir reports an error.
 */
#include "workspace/current_dir.h"

#include "workspace/rules/errors.h"

#include <QDir>
#include <QFileInfo>

namespace kelda {

QString currentDir()
{
    return QDir::currentPath();
}

void setCurrentDir(const QString &dir)
{
    const QFileInfo info(dir);
    if (dir.isEmpty() || !info.exists())
        errors::cannotChangeDir(dir, QStringLiteral("No such file or directory"));
    // isDir is also false for a missing path, so existence is tested first.
    if (!info.isDir())
        errors::cannotChangeDir(dir, QStringLiteral("Not a directory"));
    if (!QDir::setCurrent(dir))
        errors::cannotChangeDir(dir, QStringLiteral("Permission denied"));
}

void enterFolder(const QString &dir)
{
    if (!dir.isEmpty())
        setCurrentDir(dir);
}

} // namespace kelda
