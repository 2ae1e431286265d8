/*
 * Collects the facts the path rules need from the environment and the disk, and creates the user's
 * folder. userFilePlace tests the folder and file beside the program anew on each call, so its
 * answer holds for that moment only. It creates no folder itself: makeOwnFolder has to run before
 * a save to place.write.
 */
#include "workspace/user_files.h"

#include "base/rules/errors.h"
#include "base/system_error.h"
#include "base/text_file.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kelda {

UserFolders userFoldersHere()
{
    UserFolderSources sources;
#ifdef Q_OS_WIN
    sources.windows = true;
    sources.appData = QDir::toNativeSeparators(qEnvironmentVariable("APPDATA"));
    sources.documents = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
#else
    sources.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    sources.home = qEnvironmentVariable("HOME");
#endif
    return userFolders(sources);
}

bool folderTakesNewFiles(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // Made with O_EXCL under a name of its own, so no file of anyone's is
    // touched, and removed at once.
    QTemporaryFile probe(folder + QStringLiteral("/.kelda-probe-XXXXXX"));
    // Creating a file tests the folder itself instead of reading its permission bits; the
    // destructor deletes the probe on return.
    return probe.open();
}

bool fileTakesWrites(const QString &path)
{
    QFile file(path);
    // Append keeps the open from truncating the file, and ExistingOnly keeps it from creating one.
    return file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly);
}

UserFilePlace userFilePlace(const QString &programDir, const QString &name, UserFileKind kind)
{
#ifdef Q_OS_WIN
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    // Joined with no separator, so programDir must already end in one.
    const QString beside = programDir + name;
    const QFileInfo info(beside);
    BesideProgram found;
    found.folderWritable = folderTakesNewFiles(info.absolutePath());
    found.exists = info.isFile();
    found.fileWritable = !found.exists || fileTakesWrites(beside);
    const QString own = ownFilePath(userFoldersHere(), kind, name, windows);
    // A folder bearing the file's name does not count as the user's file.
    return userFilePlace(beside, own, found, !own.isEmpty() && QFileInfo(own).isFile());
}

UserFilePlace userFilePlace(const Workspace &ws, const QString &name, UserFileKind kind)
{
    return userFilePlace(ws.programDir, name, kind);
}

void makeOwnFolder(const UserFilePlace &place)
{
    if (!place.own)
        return;
    const QString folder = QFileInfo(place.write).absolutePath();
    if (QFileInfo(folder).isDir())
        return;
    // mkpath returns only a bool, so the reason comes from the system error; clearing it first
    // keeps an older failure from being reported. A code of 0 is reported as access denied.
    clearLastSystemError();
    if (!QDir().mkpath(folder)) {
        const int code = lastSystemError();
        errors::cannotWrite(place.write, systemErrorText(code ? code : systemErrorCode(SystemFailure::AccessDenied)));
    }
}

} // namespace kelda
