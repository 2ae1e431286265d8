#pragma once

#include "base/rules/profile.h"

#include <QString>
#include <QStringList>

namespace kelda {

// What a compile or run command starts and shows: the program and its
// arguments, one each, the one line echoed into the output pane, and the main
// window's new caption (empty: the caption stays as it is).
struct JavaCommand {
    QString executable;
    QStringList arguments;
    QString echo;
    QString caption;

    friend bool operator==(const JavaCommand &, const JavaCommand &) = default;
};

// Each command is refused (KeldaError) when an argument made of outside text
// would be read as an option or an argument file ("-...", "@..."), and a run
// when the class name is no Java class name.

// javac on the source: with a package the classes go below the current
// directory ("-d ./"), without one beside the source. The caption is the source.
JavaCommand javacCommand(const Profile &profile, const QString &jdkDir, const QString &javacName,
                         const QString &sourceFile, const QString &packageName);

// What separates a class path's folders: ";" on Windows, ":" elsewhere.
QChar classPathSeparator(const Profile &profile);

// A launcher on the compiled class: the document folder as class path and the
// class named after the file, package-qualified. A folder holding the class
// path separator is given as "." instead (the run starts in the document
// folder), so its name cannot add other folders. The caption becomes the
// qualified name only when there is a package.
JavaCommand classRunCommand(const Profile &profile, const QString &jdkDir, const QString &launcherName,
                            const QString &sourceFile, const QString &packageName);

// The jar beside the source (document folder + separator + class base name +
// ".jar") with the profile's jar launcher. The echo keeps the launcher's
// trailing blank; the program is the launcher's name without it.
JavaCommand jarRunCommand(const Profile &profile, const QString &jdkDir, const QString &sourceFile);

// What javac's environment gets so that it speaks English whatever the
// system's language (its messages are read and explained): the Java
// runtime's options, with the language set after whatever `existingOptions`
// (the environment's JAVA_TOOL_OPTIONS) hold, as "NAME=value". The command
// line stays as it is.
QStringList javacEnvironment(const QString &existingOptions);

// The launcher of the windowed run: "javaw" where the JDK has one (win), the
// console launcher elsewhere, since Linux JDKs ship no javaw.
QString windowedLauncherName(const Profile &profile, const QString &javawName, const QString &javaName);

// The console program a run starts the pupil's program in: kelda-console,
// beside the editor in its program folder (which ends in the separator).
QString consoleHostPath(const Profile &profile, const QString &programDir);

} // namespace kelda
