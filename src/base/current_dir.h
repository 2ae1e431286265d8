#pragma once

#include <QString>

namespace kelda {

// The program's current directory is shared state: commands make a folder
// current before they write files or start tools, which inherit it.
QString currentDir();
// Throws KeldaError when the folder cannot be made current.
void setCurrentDir(const QString &dir);
// As setCurrentDir, but an empty folder leaves the current directory as it is.
void enterFolder(const QString &dir);

} // namespace kelda
