#pragma once

#include "base/rules/profile.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelda {

// The JDK folder for a stored choice: empty stays empty (tools from the search
// path), "runtime" (exactly) is the folder "runtime" beside the program, any
// other text is the JDK folder as it stands.
QString jdkDirFromSetting(const QString &setting, const QString &programPath, const Profile &profile);

// The built-in JDK: the program's folder, the separator, "runtime".
QString builtInJdkDir(const QString &programPath, const Profile &profile);

// The program a JDK tool is started as: jdkDir + binSubdir + name, or the bare
// name, found through the search path, when jdkDir is empty.
QString toolPath(const QString &jdkDir, const QString &binSubdir, const QString &toolName);

// The texts of the settings window.
namespace jdkTexts {
inline const QString windowCaption = QStringLiteral("Параметры");
inline const QString jdkGroup = QStringLiteral("JDK");
inline const QString defaultChoice = QStringLiteral("По умолчанию");
inline const QString builtInChoice = QStringLiteral("Встроенная");
inline const QString externalChoice = QStringLiteral("Внешняя:  ");
inline const QString pickFolder = QStringLiteral("...");
inline const QString encodingGroup = QStringLiteral("Кодировка компилированого файла:");
inline const QString encodingUtf8 = QStringLiteral("UTF8");
inline const QString encodingWin1251 = QStringLiteral("Win1251");
inline const QString encodingCp860 = QStringLiteral("CP860");
inline const QString save = QStringLiteral("Сохранить");
inline const QString close = QStringLiteral("Закрыть");
inline const QString builtInSetting = QStringLiteral("runtime");
inline const QString iniName = QStringLiteral("jdk.ini");
} // namespace jdkTexts

// The three choices of the settings window.
enum class JdkChoice { Default, BuiltIn, External };

// The choice a stored setting stands for: empty is the default, "runtime"
// (exactly) the built-in JDK, anything else an external folder.
JdkChoice choiceOfSetting(const QString &setting);
// The setting a choice stores; the external one stores the path field as typed
// (blanks kept), only without line breaks, which one line cannot hold.
QString settingOfChoice(JdkChoice choice, const QString &pathField);
// The lines of jdk.ini: the setting alone, one line.
QList<QByteArray> jdkIniLines(const QString &setting);
// The built-in choice's caption once its folder is known.
QString builtInCaption(const QString &jdkDir);

} // namespace kelda
