#pragma once

#include <QString>
#include <QStringList>

namespace kelda {

// The registry file that makes the system open jar files with javaw.exe of
// the chosen JDK. Pure rules.

inline constexpr char16_t kJarAssociationFileName[] = u"zub_jar_fix_0.reg";

// The text with every backslash doubled; nothing else changes.
QString DoubleBackslashes(const QString &text);

// The fourteen lines of the registry file; the last one is the command that
// opens a jar: "<jdkDir>\bin\javaw.exe" -jar "%1" %*, in the file's escaping.
// A JDK folder holding % " or a control character is refused.
QStringList jarAssociationLines(const QString &jdkDir);

} // namespace kelda
