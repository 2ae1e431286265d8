#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kelda {

// The jar build as text: the manifest, the jar tool's arguments and the
// command echo. Pure rules: the callers supply every value.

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

// The jar tool's arguments: "-cvfm", the jar, the manifest, the top package
// folder (with a package) or the class pattern (without one), then every extra
// entry in list order. `classFiles` is for a tool that does not expand the
// class pattern itself: the class files of the document folder, passed sorted
// in its place (the pattern stays when there is none, so the tool reports it
// as it would). Empty texts add nothing to the command line and are left out.
// Every argument after "-cvfm" that the tool would read as an option or an
// argument file ("-...", "@...") is refused.
QStringList jarArguments(const QString &jarFile, const QString &packageName, const QStringList &extraEntries,
                         const std::optional<QStringList> &classFiles = std::nullopt);

// The command echo: the tool, " -cvfm ", the jar, " MYMANIFEST.MF ", the top
// package folder or "*.class " (with its blank), then a blank and each entry.
QString jarEcho(const QString &jarTool, const QString &jarFile, const QString &packageName,
                const QStringList &extraEntries);

} // namespace kelda
