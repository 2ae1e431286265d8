#pragma once

#include "workspace/rules/user_file_places.h"

#include <QString>

namespace kelda {

struct Workspace;

// Where the pupil's jdk.ini, key_java.ini and first.java are read and
// written on this machine (the rule is userFilePlace): beside the program
// while its folder takes them, else in the pupil's own folders.
//
// Whether the folder takes them is found out by trying, each time a file is
// read or written: the folder by making a new empty file of a name nobody
// else uses and removing it again, an existing file by opening it for
// writing without writing. Asking for permission (access()) is not enough:
// on Windows it sees only the read-only attribute, not the access lists that
// make Program Files the admin's, and nowhere does it see what a security
// module or a network share refuses.
UserFilePlace userFilePlace(const Workspace &ws, const QString &name, UserFileKind kind);
UserFilePlace userFilePlace(const QString &programDir, const QString &name, UserFileKind kind);

// The pupil's own folders, as this system names them.
UserFolders userFoldersHere();

// Whether a folder takes a new file; whether an existing file may be written.
bool folderTakesNewFiles(const QString &folder);
bool fileTakesWrites(const QString &path);

// Makes the folder a save into the pupil's own place needs; nothing for a
// place beside the program. Throws KeldaError naming the file when the folder
// cannot be made.
void makeOwnFolder(const UserFilePlace &place);

} // namespace kelda
