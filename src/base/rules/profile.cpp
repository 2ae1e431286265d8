/*
 * Fills a Profile from a system name; the build's own profile goes through the same function, with
 * the name fixed by a macro.
 */
#include "base/rules/profile.h"

#ifndef KELDA_PROFILE
// Used only when the build does not define the macro itself.
#define KELDA_PROFILE "linux"
#endif

namespace kelda {

QByteArray Profile::lineBreak() const
{
    return isWin() ? QByteArray("\r\n") : QByteArray("\n");
}

Profile Profile::byName(const QString &osName)
{
    Profile p;
    p.osName = osName;
    // Any name but "win" takes the other branch, yet osName keeps the name as given.
    if (osName == QLatin1String("win")) {
        p.pathSep = QStringLiteral("\\");
        p.binSubdir = QStringLiteral("\\bin\\");
        p.jarLauncher = QStringLiteral("javaw ");
        p.compileRunScript = QStringLiteral("0_compile_run.bat");
        p.runScript = QStringLiteral("0_run.bat");
        p.jshellName = QStringLiteral("jshell.exe");
    } else {
        // The two script names stay empty here.
        p.pathSep = QStringLiteral("/");
        p.binSubdir = QStringLiteral("/bin/");
        p.jarLauncher = QStringLiteral("java ");
        p.jshellName = QStringLiteral("jshell");
    }
    return p;
}

QString Profile::builtInName()
{
    return QStringLiteral(KELDA_PROFILE);
}

Profile Profile::builtIn()
{
    return byName(builtInName());
}

} // namespace kelda
