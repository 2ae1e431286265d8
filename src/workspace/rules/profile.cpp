/*
 * Fills in the platform values by name; builtIn passes the name fixed at compile time through the
 * same byName, so both routes give equal profiles.
 */
#include "workspace/rules/profile.h"

#ifndef KELDA_PROFILE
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
    p.OsName = osName;
    if (osName == QLatin1String("win")) {
        p.PathSep = QStringLiteral("\\");
        p.BinSubdir = QStringLiteral("\\bin\\");
        p.JarLauncher = QStringLiteral("javaw ");
        p.CompileRunScript = QStringLiteral("0_compile_run.bat");
        p.RunScript = QStringLiteral("0_run.bat");
        p.JshellName = QStringLiteral("jshell.exe");
    } else {
        // Every name but "win" lands here, and the two script names stay empty.
        p.PathSep = QStringLiteral("/");
        p.BinSubdir = QStringLiteral("/bin/");
        p.JarLauncher = QStringLiteral("java ");
        p.JshellName = QStringLiteral("jshell");
    }
    return p;
}

QString Profile::builtInName()
{
    // QStringLiteral needs a literal, so a KELDA_PROFILE set by the build must include its quotes.
    return QStringLiteral(KELDA_PROFILE);
}

Profile Profile::builtIn()
{
    return byName(builtInName());
}

} // namespace kelda
