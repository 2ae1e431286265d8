#pragma once

#include "compile_run/rules/javac_diagnostics.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelda {

// A short explanation in Russian, for a pupil, of what javac's English
// message means and what usually mends it, filled in with what the message
// names. Empty for a message the table does not know: that one is shown
// exactly as javac wrote it. `namesInSource` are the names the source uses:
// a name javac cannot find that is a slip of one of them is said to be so.
QString explainDiagnostic(const JavacDiagnostic &diagnostic, const QStringList &namesInSource = {});

// The names (identifiers) the source uses, outside comments and strings,
// each once.
QStringList sourceNames(const QList<QByteArray> &lines);

// The first sentence of an explanation, for a line of its own.
QString shortExplanation(const QString &explanation);

} // namespace kelda
