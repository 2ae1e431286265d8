#pragma once

#include "process/rules/child_start.h"
#include "base/rules/profile.h"

#include <QString>
#include <QStringList>

namespace kelda {

// Where the JDK's tools are found, their names there, and what the
// environment they get from the editor holds.
struct JdkTools {
    QString jdkDir{}; // no trailing separator; empty: the tools on the search path
    QString javac = QStringLiteral("javac");
    QString java = QStringLiteral("java");
    QString javaw = QStringLiteral("javaw");
    // The locale the tools get from the editor's environment reads UTF-8.
    // Without one (LANG unset: the POSIX locale) a Linux JDK cannot open a
    // path with letters beyond ASCII, so its tools are given one that does.
    bool inheritsUtf8Locale = true;
};

// The document a compile or run acts on.
struct JavaSource {
    QString file{};        // its path
    QString packageName{}; // the package its text declares; empty: none
};

// What a compile or run command does: the child it starts, whole (the echo
// included), and the main window's new caption (empty: the caption stays as
// it is).
struct JavaCommand {
    ProcessStart start;
    QString caption;

    friend bool operator==(const JavaCommand &, const JavaCommand &) = default;
};

// Each command is refused (KeldaError) when an argument made of outside text
// would be read as an option or an argument file ("-...", "@..."), and a run
// when the class name is no Java class name. Each starts in `folder`, echoes
// its command line, and is awaited by nobody unless said. Each tool's start
// says what to do when the tool is not there (missingJdkHint) and carries
// jdkLocaleEnvironment in its environment.

// javac on the source, with no console window (its output comes to the
// report), awaited. With a package the classes go below the current
// directory ("-d ./"), without one beside the source. `toolOptions` is what
// the editor's environment holds in JAVA_TOOL_OPTIONS; javac's environment
// gets javacEnvironment(toolOptions). The caption is the source.
JavaCommand javacStart(const Profile &profile, const JdkTools &tools, const JavaSource &source,
                       const WorkFolder &folder, const QString &toolOptions);

// What separates a class path's folders: ";" on Windows, ":" elsewhere.
QChar classPathSeparator(const Profile &profile);

// The two runs of the compiled class: the document folder as class path and
// the class named after the file, package-qualified. A folder holding the
// class path separator is given as "." instead (the run starts in the
// document folder), so its name cannot add other folders. The caption
// becomes the qualified name only when there is a package.
//
// The run: java in a console of its own, under the console program beside
// the editor in its program folder (`programDir`, ending in the separator),
// which shows how the program ended.
JavaCommand consoleRunStart(const Profile &profile, const JdkTools &tools, const JavaSource &source,
                            const WorkFolder &folder, const QString &programDir);
// The windowed run: "javaw" where the JDK has one (win), the console
// launcher elsewhere, since Linux JDKs ship no javaw; piped.
JavaCommand windowedRunStart(const Profile &profile, const JdkTools &tools, const JavaSource &source,
                             const WorkFolder &folder);

// The jar beside the source (document folder + separator + class base name +
// ".jar") with the profile's jar launcher, with no console window. The echo
// keeps the launcher's trailing blank; the program is the launcher's name
// without it. The package plays no part.
JavaCommand jarRunStart(const Profile &profile, const JdkTools &tools, const JavaSource &source,
                        const WorkFolder &folder);

// What javac's environment gets so that it speaks English whatever the
// system's language (its messages are read and explained): the Java
// runtime's options, with the language set after whatever `existingOptions`
// (the environment's JAVA_TOOL_OPTIONS) hold, as "NAME=value". The command
// line stays as it is.
QStringList javacEnvironment(const QString &existingOptions);

// What a JDK tool's environment gets so that it reads and opens any path:
// none when the locale it inherits reads UTF-8 or on Windows (where the
// locale plays no part in that); else the C.UTF-8 locale for every category
// ("LC_ALL=C.UTF-8": a category set to a locale that is not installed
// would leave the tool in the POSIX locale again). The command line stays
// as it is.
QStringList jdkLocaleEnvironment(const Profile &profile, const JdkTools &tools);

} // namespace kelda
