#pragma once

namespace kelda {

struct Workspace;

// "Настроить запуск Jar - файлов с JDK/JRE": writes the registry file that
// associates jar files with the chosen JDK into the document folder. The user
// applies it; in either profile the same file is written.
void jarAssociationCommand(Workspace &ws);

} // namespace kelda
