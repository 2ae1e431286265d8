#pragma once

#include <QString>
#include <QStringList>

namespace kelda {

// Qt's name filters for a "Description|patterns" filter text.
QStringList qtNameFilters(const QString &filter);

} // namespace kelda
