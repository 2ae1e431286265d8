#pragma once

#include "process/rules/child_start.h"
#include "base/rules/profile.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kelda {

// The jar build as text: the manifest and the jar tool's start. Pure rules:
// the callers supply every value.

inline constexpr char16_t kManifestFileName[] = u"MYMANIFEST.MF";
inline constexpr char16_t kClassPattern[] = u"*.class";

// The top package folder: the package cut before its first "." (the whole
// name when it holds none).
QString TopPackageName(QString packageName);

// The jar's name: the class base name and ".jar".
QString jarFileName(const QString &currentFileName);

// The two manifest lines: "main-class: " and the main class, then an empty line.
// A main class holding a line break or another control character is refused.
QStringList manifestLines(const QString &mainClass);

// A jar build of the document, in its folder.
struct JarBuild {
    QString jdkDir{};           // no trailing separator; empty: the jar tool on the search path
    QString sourceFileName{};   // the document's file name: the jar is named after it
    QString packageName{};      // the package its text declares; empty: none
    QStringList extraEntries{}; // in list order
    // For a tool that does not expand the class pattern itself: the class
    // files of the document folder, passed sorted in its place (the pattern
    // stays when there is none, so the tool reports it as it would); used
    // without a package only. None: the tool expands the pattern.
    std::optional<QStringList> classFiles{};
};

// The JDK's jar tool started on the build: piped, in a hidden console
// window, awaited by nobody. Its arguments: "-cvfm", the jar, the manifest, the top package folder (with
// a package) or the class pattern (without one), then every extra entry in
// list order. Empty texts add nothing to the command line and are left out.
// Every argument after "-cvfm" that the tool would read as an option or an
// argument file ("-...", "@...") is refused (KeldaError).
// Its echo: the tool, " -cvfm ", the jar, " MYMANIFEST.MF ", the top package
// folder or "*.class " (with its blank), then a blank and each entry.
ProcessStart jarBuildStart(const Profile &profile, const JarBuild &build, const WorkFolder &folder);

} // namespace kelda
