/*
 * Turns a stored JDK setting into a folder and then into the command for a tool. readJdkSetting
 * supplies the setting, JdkDirFromSetting maps it to a folder, and toolPath puts the tool's name
 * behind that folder.
 */
#include "toolchain/jdk_choice.h"

#include "workspace/errors.h"
#include "workspace/paths.h"
#include "workspace/text_file.h"

namespace kelda {

QString builtInJdkDir(const QString &programPath, const Profile &profile)
{
    return folderPart(programPath, profile) + profile.PathSep + QStringLiteral("runtime");
}

QString JdkDirFromSetting(const QString &setting, const QString &programPath, const Profile &profile)
{
    if (setting.isEmpty())
        return QString();
    if (setting == QLatin1String("runtime"))
        return builtInJdkDir(programPath, profile);
    return setting;
}

QString toolPath(const QString &jdkDir, const QString &binSubdir, const QString &toolName)
{
    // No separator is added here, so binSubdir has to bring those around it.
    return jdkDir.isEmpty() ? toolName : jdkDir + binSubdir + toolName;
}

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

} // namespace kelda
