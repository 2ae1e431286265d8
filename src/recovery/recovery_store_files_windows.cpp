#include "recovery/recovery_store_files.h"

#include "base/system_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kelda::store_files {

bool isPlainFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

bool nameTaken(const QString &path)
{
    const QFileInfo info(path);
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

QString writeFile(const QString &path, const QByteArray &bytes, bool fresh)
{
    if (fresh && nameTaken(path))
        return systemReasons::exists;
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(inOwnWords(file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = inOwnWords(file.errorString());
        file.cancelWriting();
        return failure(reason);
    }
    if (!file.commit())
        return failure(inOwnWords(file.errorString()));
    return QString();
}

QString ownTemporaryFolder()
{
    return QDir::tempPath() + QStringLiteral("/kelda-recovery");
}

} // namespace kelda::store_files
