/*
 * Chooses one of three Russian texts for a tool that was not found: a given JDK folder comes
 * first, and only without one does the profile decide between Windows advice and apt advice.
 */
#include "toolchain/rules/jdk_hints.h"

namespace kelda {

QString missingJdkHint(const QString &jdkDir, const QString &toolName, const Profile &profile)
{
    // Both values go in with one arg call, so a folder name that itself contains "%2" is shown
    // unchanged and not filled with the tool's name.
    if (!jdkDir.isEmpty())
        return QStringLiteral("В папке JDK %1 нет программы %2. Выберите в окне «Параметры» (F12) папку, в "
                              "которой установлен JDK (в ней есть папка bin), или «По умолчанию».")
            .arg(jdkDir, toolName);
    if (profile.isWin())
        return QStringLiteral("Программа %1 не найдена: на компьютере не установлен JDK, или его папка bin не "
                              "указана в PATH. Установите JDK, положите его в папку runtime рядом с Kelda или "
                              "выберите папку JDK в окне «Параметры» (F12).")
            .arg(toolName);
    return QStringLiteral("Программа %1 не найдена: на компьютере не установлен JDK. Установите его (от имени "
                          "администратора: apt install default-jdk) или выберите папку JDK в окне «Параметры» (F12).")
        .arg(toolName);
}

} // namespace kelda
