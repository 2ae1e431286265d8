#pragma once

#include <QByteArray>
#include <QString>

namespace kelda {

// The platform profile: the values that differ between the Windows and the
// Linux build. The profile of the running program is fixed at build time, but
// every rule takes it as a value, so both profiles are exercised on one host.
struct Profile {
    QString OsName;           // "win" or "linux"
    QString PathSep;          // "\" or "/"
    QString BinSubdir;        // between a JDK folder and a tool name
    QString JarLauncher;      // launcher of the jar run, ends in one blank
    QString CompileRunScript; // compile-and-run script (win only)
    QString RunScript;        // run script (win only)
    QString JshellName;

    bool isWin() const { return OsName == QLatin1String("win"); }
    // The line break every written text file uses: CR LF on Windows, LF on Linux.
    QByteArray lineBreak() const;

    static Profile byName(const QString &osName);
    static Profile builtIn();
    static QString builtInName();
};

} // namespace kelda
