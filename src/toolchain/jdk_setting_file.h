#pragma once

#include "workspace/user_files.h"

#include <QString>

namespace kelda {

struct Workspace;

// The first line of a jdk.ini; empty when the file is missing, empty or
// unreadable (the default choice).
QString readJdkSetting(const QString &iniPath);

// Where jdk.ini is read and saved: beside the program, or the pupil's own
// with the admin's beside the program as the default.
UserFilePlace jdkSettingPlace(const Workspace &ws);

} // namespace kelda
