/*
 * Picks the path a user file is read from and the one it is saved to, from values passed in,
 * without touching the disk. userFolders turns system values into folders, ownFilePath makes a
 * candidate path from one of them, and userFilePlace weighs that path against the file beside the
 * program. An unknown folder travels through all three as an empty string.
 */
#include "workspace/rules/user_file_places.h"

namespace kelda {

namespace {

const QString kFolderName = QStringLiteral("Kelda");

QString joined(const QString &folder, const QString &name, bool windows)
{
    // Joining onto an empty folder would give "/Kelda", a path at the root.
    if (folder.isEmpty())
        return QString();
    const QChar separator = windows ? QLatin1Char('\\') : QLatin1Char('/');
    return folder.endsWith(separator) || (windows && folder.endsWith(QLatin1Char('/'))) ? folder + name
                                                                                         : folder + separator + name;
}

} // namespace

UserFilePlace userFilePlace(const QString &besideProgram, const QString &own, const BesideProgram &found,
                            bool ownExists)
{
    UserFilePlace place;
    // fileWritable counts only when the file exists.
    const bool writableBeside = found.folderWritable && (!found.exists || found.fileWritable);
    if (writableBeside || own.isEmpty()) {
        place.read = besideProgram;
        place.write = besideProgram;
        return place;
    }
    place.own = true;
    place.write = own;
    // With neither file there, read still names the missing one beside the program and seed stays
    // empty.
    place.read = ownExists ? own : besideProgram;
    if (!ownExists && found.exists)
        place.seed = besideProgram;
    return place;
}

UserFolders userFolders(const UserFolderSources &s)
{
    UserFolders folders;
    if (s.windows) {
        folders.settings = joined(s.appData, kFolderName, true);
        folders.documents = joined(s.documents, kFolderName, true);
        return folders;
    }
    // A value such as "conf" is passed over for home's .config; with home empty too, settings ends
    // up empty.
    const QString configHome = s.configHome.startsWith(QLatin1Char('/')) ? s.configHome
                                                                           : joined(s.home, QStringLiteral(".config"), false);
    folders.settings = joined(configHome, kFolderName, false);
    folders.documents = joined(s.home, kFolderName, false);
    return folders;
}

QString ownFilePath(const UserFolders &folders, UserFileKind kind, const QString &name, bool windows)
{
    return joined(kind == UserFileKind::Setting ? folders.settings : folders.documents, name, windows);
}

} // namespace kelda
