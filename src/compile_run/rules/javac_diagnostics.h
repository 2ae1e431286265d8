#pragma once

#include "base/rules/profile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kelda {

// One diagnostic as javac prints it in its plain format:
//   File.java:LINE: error: first line of the message
//   the source line
//       ^
//     further lines of the message ("symbol:   variable x")
// or, without a place, "error: ...", "warning: ..." and "Note: ...".
struct JavacDiagnostic {
    enum class Kind { Error, Warning, Note };

    Kind kind = Kind::Error;
    QString file;          // as javac named it; empty when it names none
    int line = 0;          // counted from 1; 0 when there is none
    int column = -1;       // characters before javac's caret; -1 without a caret
    QString message;       // the first line of the message
    QStringList more;      // its further lines, as printed
    QString sourceLine;    // as printed; empty when there is none
    QString caretLine;
    int firstTextLine = 0; // where its lines stand in javac's output, from 0
    int textLineCount = 1;

    bool isError() const { return kind == Kind::Error; }
};

// javac's output (lines split at "\n") read into its diagnostics, in order.
// Lines that belong to none (the "2 errors" count, a usage text) are left out.
QList<JavacDiagnostic> parseJavacDiagnostics(const QString &output);

// Whether javac's name for a file names the source: on Windows the
// separators and the case may differ.
bool sameSourceFile(const Profile &profile, QString javacName, QString sourceFile);

// The first error that javac placed in the source, or -1.
int firstErrorInFile(const Profile &profile, const QString &sourceFile, const QList<JavacDiagnostic> &diagnostics);

// Where in its line a diagnostic points, in javac's count (UTF-16 units):
// javac's caret, except that a public class in the wrong file points at the
// class's name rather than at "class". -1 without a caret.
int diagnosticColumn(const JavacDiagnostic &diagnostic);

// javac counts a line in UTF-16 units, the editor in characters: a column
// past a character outside the Basic Multilingual Plane (an emoji) is one
// character less per such character. Clamped to the line.
int characterColumn(const QString &line, int utf16Column);

} // namespace kelda
