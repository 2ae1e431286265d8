#pragma once

#include <QString>

namespace kelda {

// The files Kelda keeps for the pupil beside the program (jdk.ini,
// key_java.ini, first.java) where the program folder is the pupil's, and in
// folders of the pupil's own where it belongs to an admin (a package's
// /usr/lib/kelda, Program Files, a school's read-only share). The admin's
// files beside the program are then the defaults the pupil starts from.

// A setting (jdk.ini, key_java.ini) or the quick start's document (first.java).
enum class UserFileKind { Setting, Document };

// What was found of the file beside the program.
struct BesideProgram {
    bool folderWritable = true; // the folder takes new files
    bool exists = false;        // a plain file is there
    bool fileWritable = true;   // that file may be written (when it exists)
};

// Where a file is read and where a save writes it.
struct UserFilePlace {
    QString read;  // may be missing: then the file's default applies
    QString write;
    // A document of the pupil's own that is not there yet starts as a copy of
    // this one, the admin's beside the program; "" when there is none.
    QString seed;
    bool own = false; // in the pupil's folder rather than beside the program
};

// Beside the program while the folder takes new files and the file, if there,
// may be written: both paths are that file, byte for byte where it always
// was. Otherwise the pupil's own file is written; it is read once it exists,
// and until then the one beside the program. Without a folder of the pupil's
// (`own` empty) the file stays beside the program.
UserFilePlace userFilePlace(const QString &besideProgram, const QString &own, const BesideProgram &found,
                            bool ownExists);

// Where the pupil's own folders are, from what the system says.
struct UserFolderSources {
    bool windows = false;
    QString configHome; // XDG_CONFIG_HOME (POSIX)
    QString home;       // the home folder (POSIX)
    QString appData;    // %APPDATA%, in Windows' own separators
    QString documents;  // the Documents folder, in Windows' own separators
};
struct UserFolders {
    QString settings;  // jdk.ini and key_java.ini
    QString documents; // first.java
};
// POSIX: $XDG_CONFIG_HOME/Kelda (a relative value counts as none, so
// ~/.config/Kelda) and ~/Kelda. Windows: %APPDATA%\Kelda and Documents\Kelda.
// A folder whose source is unknown is "".
UserFolders userFolders(const UserFolderSources &sources);

// The folder of the pupil's own for a kind of file, the separator, the name;
// "" when that folder is unknown.
QString ownFilePath(const UserFolders &folders, UserFileKind kind, const QString &name, bool windows);

} // namespace kelda
