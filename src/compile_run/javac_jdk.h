#pragma once

#include "base/rules/profile.h"
#include "process/rules/command_line.h"
#include "toolchain/rules/jdk_release.h"

#include <QString>

#include <optional>

namespace kelda {

// The JDK javac comes from, as far as its faster start needs it.
struct JavacJdk {
    QString folder;   // the JDK's folder; for the JDK on the search path, the real one
    QString javac;    // the program started
    JdkRelease release;
    QString identity; // what tells this build from any other (javacArchiveName)
};

// The JDK of `jdkDir` (empty: the javac the search path finds, followed to
// its real folder), read from its release file; none when there is no
// release file, no known release in it, or no javac.
std::optional<JavacJdk> findJavacJdk(const Profile &profile, const QString &jdkDir, const ExecutableFinder &find);

} // namespace kelda
