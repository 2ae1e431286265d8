/*
 * Expands the class pattern against the folder on disk, giving bare names sorted by name.
 */
#include "packaging/class_files.h"

#include "packaging/rules/jar_texts.h"

#include <QDir>

namespace kelda {

std::optional<QStringList> classFilesForPattern(const QString &folder)
{
    return QDir(folder).entryList({QString::fromUtf16(kClassPattern)}, QDir::Files, QDir::Name);
}

} // namespace kelda
