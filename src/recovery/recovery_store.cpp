#include "recovery/recovery_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace kelda {

namespace {

// A failure always comes back with a reason, even where the system gave none.
QString failure(const QString &reason)
{
    return reason.isEmpty() ? QStringLiteral("запись не удалась") : reason;
}

} // namespace

RecoveryStore::RecoveryStore(QString folder) : m_folder(std::move(folder)) {}

QString RecoveryStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QLatin1Char('/')
           + recoveryTexts::folderName;
}

QString RecoveryStore::newCopyPath(const QString &documentPath, const QDateTime &when) const
{
    const QDir dir(m_folder);
    for (int attempt = 1;; ++attempt) {
        const QString path = dir.filePath(recoveryCopyName(documentPath, when, attempt));
        if (!QFileInfo::exists(path))
            return path;
    }
}

QString RecoveryStore::write(const QString &path, const QByteArray &bytes) const
{
    // A folder that cannot be made makes the open below fail with its reason.
    QDir().mkpath(m_folder);
    QSaveFile file(path);
    // Unbuffered: a write cut short (a full disk) shows in what write()
    // returns, which a buffered flush would not tell.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failure(reason);
    }
    if (!file.commit())
        return failure(file.errorString());
    return QString();
}

void RecoveryStore::remove(const QString &path) const
{
    QFile::remove(path);
}

QList<StoredCopy> RecoveryStore::copies() const
{
    QList<StoredCopy> result;
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &f : files) {
        if (isRecoveryCopyName(f.fileName()))
            result.append({f.fileName(), f.size(), f.lastModified()});
    }
    return result;
}

void RecoveryStore::prune(const QDateTime &now, const QStringList &keep, const RecoveryBounds &bounds) const
{
    QStringList keptNames;
    for (const QString &path : keep)
        keptNames.append(QFileInfo(path).fileName());
    const QDir dir(m_folder);
    for (const QString &name : copiesToDrop(copies(), now, keptNames, bounds))
        QFile::remove(dir.filePath(name));
}

} // namespace kelda
