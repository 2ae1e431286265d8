#pragma once

#include "compile_run/rules/javac_diagnostics.h"

#include "base/rules/profile.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelda {

// javac's diagnostics read together, and beside the source they are about.
// What this adds goes into each diagnostic's `finding`, `sameAs`, and, for a
// bracket found where it is, its place (javac's own kept in `javacLine`,
// `javacColumn`); the explanations, the report, the pane and the marks take
// it from there.

// Relates the diagnostics to one another: an error that follows from an
// earlier one is said to (a class of a package that does not exist, or of a
// class that extends one; a further error javac finds in a line it could
// not read), and the errors that repeat one about a file in another
// encoding point at the first.
void relateDiagnostics(QList<JavacDiagnostic> &diagnostics);

// Puts each error of the bracket family in the source where the bracket
// mistake is, when the bracket finder finds one in `sourceLines` (the text
// javac compiled); after a brace found so, the later errors of the family
// are said to follow from it.
void placeBracketMistakes(QList<JavacDiagnostic> &diagnostics, const Profile &profile, const QString &sourceFile,
                          const QList<QByteArray> &sourceLines);

// javac's output read into diagnostics, related, and, given the source,
// with the bracket mistakes placed.
QList<JavacDiagnostic> readDiagnostics(const Profile &profile, const QString &sourceFile, const QString &javacText,
                                       const QList<QByteArray> &sourceLines);

// Whether a diagnostic is about the file's encoding (javac says it for each
// letter it cannot read).
bool isEncodingDiagnostic(const JavacDiagnostic &diagnostic);

} // namespace kelda
