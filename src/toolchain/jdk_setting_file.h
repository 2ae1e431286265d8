#pragma once

#include "base/rules/profile.h"
#include "workspace/user_files.h"

#include <QString>

namespace kelda {

struct Workspace;

// A jdk.ini's first line as the program takes it.
struct JdkSettingRead {
    // Empty when the file is missing, empty, unreadable or refused (the
    // default choice).
    QString setting;
    // Why the line was refused; empty when it was not.
    QString refusal;
};
// Reads only the head of the file: its first line is all that counts, and
// one longer than any folder's path names none (refused as the default
// choice, with the reason).
JdkSettingRead readJdkSetting(const QString &iniPath, const Profile &profile);

// Why a setting can name no folder: its path is longer than any this
// platform has (4095 bytes of UTF-8 on Linux, 32,767 UTF-16 units on
// Windows); empty when it may.
QString jdkSettingRefusal(const QString &setting, const Profile &profile);
// What the settings window says of a first line refused for that reason.
QString refusedSettingLine(const QString &refusal);

// Where jdk.ini is read and saved: beside the program, or the pupil's own
// with the admin's beside the program as the default.
UserFilePlace jdkSettingPlace(const Workspace &ws);

} // namespace kelda
