/*
 * Holds the rules that link the stored JDK setting, the three choices of the window and the paths
 * of the tools. choiceOfSetting and jdkDirFromSetting test the same two special values, empty and
 * "runtime", and have to stay in step, or the window would show one choice while the tools used
 * another.
 */
#include "toolchain/rules/jdk_choice.h"

#include "base/rules/paths.h"

namespace kelda {

QString builtInJdkDir(const QString &programPath, const Profile &profile)
{
    return folderPart(programPath, profile) + profile.pathSep + jdkTexts::builtInSetting;
}

QString jdkDirFromSetting(const QString &setting, const QString &programPath, const Profile &profile)
{
    if (setting.isEmpty())
        return QString();
    if (setting == jdkTexts::builtInSetting)
        return builtInJdkDir(programPath, profile);
    return setting;
}

QString toolPath(const QString &jdkDir, const QString &binSubdir, const QString &toolName)
{
    // Plain joining: "/opt/jdk", "/bin/" and "javac" give "/opt/jdk/bin/javac".
    return jdkDir.isEmpty() ? toolName : jdkDir + binSubdir + toolName;
}

JdkChoice choiceOfSetting(const QString &setting)
{
    if (setting.isEmpty())
        return JdkChoice::Default;
    if (setting == jdkTexts::builtInSetting)
        return JdkChoice::BuiltIn;
    return JdkChoice::External;
}

QString settingOfChoice(JdkChoice choice, const QString &pathField)
{
    switch (choice) {
    case JdkChoice::Default:
        return QString();
    case JdkChoice::BuiltIn:
        return jdkTexts::builtInSetting;
    case JdkChoice::External:
        break;
    }
    // jdk.ini holds one line: a line break pasted into the field would split
    // the setting, so the file read at the next start would differ from it.
    QString setting = pathField;
    // Only CR and LF go, wherever they stand: "/opt/jdk" with a line break behind it is stored as
    // "/opt/jdk". An empty field gives the empty setting, which reads back as Default.
    setting.remove(QLatin1Char('\r'));
    setting.remove(QLatin1Char('\n'));
    return setting;
}

QList<QByteArray> jdkIniLines(const QString &setting)
{
    return {setting.toUtf8()};
}

QString builtInCaption(const QString &jdkDir)
{
    return jdkTexts::builtInChoice + QLatin1Char('(') + jdkDir + QLatin1Char(')');
}

} // namespace kelda
