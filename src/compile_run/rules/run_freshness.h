#pragma once

#include "base/rules/profile.h"

#include <QDateTime>
#include <QString>

namespace kelda {

// Whether a run starts the class compiled from the source as it now stands.

namespace runTexts {
// Said in the output pane below the run's echo when the class is older
// than its source.
extern const QString staleClass;
} // namespace runTexts

// The class file a run starts, where the compile put it: below the document
// folder in the package's folders ("D:\work\com\example\Hello.class"), or
// beside the source without a package.
QString runClassFile(const Profile &profile, const QString &sourceFile, const QString &packageName);

// Whether the class was made before the source last changed: both times
// known (an invalid time: no such file) and the source's the later. A
// missing class is no stale one: the launcher itself says it is missing.
bool classIsStale(const QDateTime &sourceChanged, const QDateTime &classMade);

} // namespace kelda
