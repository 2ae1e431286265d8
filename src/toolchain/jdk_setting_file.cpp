#include "toolchain/jdk_setting_file.h"

#include "toolchain/rules/jdk_choice.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelda {

namespace {

// The longest path each platform takes.
constexpr qsizetype kLinuxPathBytes = 4095;
constexpr qsizetype kWindowsPathUnits = 32767;

// More than any line a folder's path can make, in any of its encodings.
constexpr qsizetype kHeadBytes = 4 * kWindowsPathUnits;

// Why a path of that length (bytes on Linux, UTF-16 units on Windows) names
// no folder; empty when it may.
QString refusalForLength(qsizetype length, const Profile &profile)
{
    const qsizetype limit = profile.isWin() ? kWindowsPathUnits : kLinuxPathBytes;
    if (length <= limit)
        return QString();
    return QStringLiteral("такой папки быть не может: путь к папке не бывает длиннее %1 %2")
        .arg(limit)
        .arg(profile.isWin() ? QStringLiteral("знаков") : QStringLiteral("байт"));
}

} // namespace

QString jdkSettingRefusal(const QString &setting, const Profile &profile)
{
    return refusalForLength(profile.isWin() ? setting.size() : setting.toUtf8().size(), profile);
}

QString refusedSettingLine(const QString &refusal)
{
    return QStringLiteral("Первая строка файла %1 не принята: %2. Используется JDK по умолчанию; выберите JDK "
                          "и нажмите «%3».")
        .arg(jdkTexts::iniName, refusal, jdkTexts::save);
}

JdkSettingRead readJdkSetting(const QString &iniPath, const Profile &profile)
{
    // A folder, a pipe or a device is no settings file: the default.
    if (iniPath.isEmpty() || !QFileInfo(iniPath).isFile())
        return {};
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(kHeadBytes);
    qsizetype end = 0;
    while (end < head.size() && head[end] != '\n' && head[end] != '\r')
        ++end;
    if (end == head.size() && !file.atEnd())
        return {QString(), refusedSettingLine(refusalForLength(kHeadBytes + 1, profile))};
    const QString setting = QString::fromUtf8(head.left(end));
    const QString refusal = refusalForLength(profile.isWin() ? setting.size() : end, profile);
    if (!refusal.isEmpty())
        return {QString(), refusedSettingLine(refusal)};
    return {setting, QString()};
}

UserFilePlace jdkSettingPlace(const Workspace &ws)
{
    return userFilePlace(ws, jdkTexts::iniName, UserFileKind::Setting);
}

} // namespace kelda
