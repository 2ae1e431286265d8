#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kelda {

// The platform's half of the jar build (class_files_posix, _windows): what
// the jar tool gets for the class pattern "*.class" of a source without a
// package. The Java launcher on Windows expands the pattern itself: none.
// Elsewhere the tool starts without a shell and would look for a file of
// that name: the class files in `folder`, by name.
std::optional<QStringList> classFilesForPattern(const QString &folder);

} // namespace kelda
