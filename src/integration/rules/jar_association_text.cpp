#include "integration/rules/jar_association_text.h"

#include "base/rules/argument_checks.h"

namespace kelda {

QString DoubleBackslashes(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return doubled;
}

QStringList jarAssociationLines(const QString &jdkDir)
{
    // The folder stands in quotes twice over, the file's and the command's;
    // a quote would end both, and the shell replaces % forms in the command.
    requireNoneOf(refusalTexts::registry, QStringLiteral("папке JDK"), jdkDir, u"\"%");
    return {
        QStringLiteral("Windows Registry Editor Version 5.00"),
        QString(),
        QStringLiteral("[HKEY_CLASSES_ROOT\\.jar]"),
        QStringLiteral("@=\"jarfile\""),
        QString(),
        QStringLiteral("[HKEY_CLASSES_ROOT\\jarfile]"),
        QStringLiteral("@=\"Executable Jar File\""),
        QString(),
        QStringLiteral("[HKEY_CLASSES_ROOT\\jarfile\\shell]"),
        QString(),
        QStringLiteral("[HKEY_CLASSES_ROOT\\jarfile\\shell\\open]"),
        QString(),
        QStringLiteral("[HKEY_CLASSES_ROOT\\jarfile\\shell\\open\\command]"),
        QStringLiteral("@=\"\\\"") + DoubleBackslashes(jdkDir)
            + QStringLiteral("\\\\bin\\\\javaw.exe\\\" -jar \\\"%1\\\" %*\""),
    };
}

} // namespace kelda
