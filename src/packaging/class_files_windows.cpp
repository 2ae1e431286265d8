/*
 * Gives no list, so jarArguments passes the pattern on unexpanded.
 */
#include "packaging/class_files.h"

namespace kelda {

std::optional<QStringList> classFilesForPattern(const QString &)
{
    return std::nullopt;
}

} // namespace kelda
