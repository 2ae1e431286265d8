#pragma once

#include <QString>

namespace kelda {

// The program's current directory is shared state: commands make a folder
// current before they write files there. A child is given its working folder
// by the command that starts it, never by this state.
QString currentDir();
// Throws KeldaError when the folder cannot be made current. Returns the
// current directory as the system names it now.
QString setCurrentDir(const QString &dir);
// As setCurrentDir, but an empty folder leaves the current directory as it is.
QString enterFolder(const QString &dir);

} // namespace kelda
