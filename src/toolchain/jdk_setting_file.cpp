#include "toolchain/jdk_setting_file.h"

#include "base/rules/errors.h"
#include "base/text_file.h"
#include "toolchain/rules/jdk_choice.h"
#include "workspace/workspace.h"

namespace kelda {

QString readJdkSetting(const QString &iniPath)
{
    if (!fileExists(iniPath))
        return QString();
    try {
        const QList<QByteArray> lines = readTextLines(iniPath);
        return lines.isEmpty() ? QString() : QString::fromUtf8(lines.constFirst());
    } catch (const KeldaError &) {
        return QString();
    }
}

UserFilePlace jdkSettingPlace(const Workspace &ws)
{
    return userFilePlace(ws, jdkTexts::iniName, UserFileKind::Setting);
}

} // namespace kelda
