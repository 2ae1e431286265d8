#pragma once

#include <QString>

namespace kelda {

// The first line of a jdk.ini; empty when the file is missing, empty or
// unreadable (the default choice).
QString readJdkSetting(const QString &iniPath);

} // namespace kelda
