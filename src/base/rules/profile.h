#pragma once

#include <QByteArray>
#include <QString>

namespace kelda {

// The platform profile: the values that differ between the Windows and the
// Linux build. The profile of the running program is fixed at build time, but
// every rule takes it as a value, so both profiles are exercised on one host.
struct Profile {
    QString osName;           // "win" or "linux"
    QString pathSep;          // "\" or "/"
    QString binSubdir;        // between a JDK folder and a tool name
    QString jarLauncher;      // launcher of the jar run, ends in one blank
    QString compileRunScript; // compile-and-run script (win only)
    QString runScript;        // run script (win only)
    QString jshellName;

    bool isWin() const { return osName == QLatin1String("win"); }
    // The line break every written text file uses: CR LF on Windows, LF on Linux.
    QByteArray lineBreak() const;

    static Profile byName(const QString &osName);
    static Profile builtIn();
    static QString builtInName();
};

} // namespace kelda
