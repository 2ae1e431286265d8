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

    // What reading it beside the source and the other diagnostics adds
    // (compile_run/rules/diagnostic_context.h); nothing when read alone.
    // Where javac put it when Kelda points elsewhere (`line` and `column`
    // then hold Kelda's place, a bracket mistake found where it is): 0, -1
    // when javac's place is kept.
    int javacLine = 0;
    int javacColumn = -1;
    // Kelda's own explanation, said instead of the table's: a bracket found
    // where it is, an error that follows from an earlier one.
    QString finding;
    // An earlier diagnostic that says the same of the file (a file in
    // another encoding: one per letter); said once, there. -1: none.
    int sameAs = -1;

    bool isError() const { return kind == Kind::Error; }
};

// A further line of the message by its label: "  symbol:   variable x"
// gives "variable x" for "symbol"; empty when there is none.
QString furtherLine(const JavacDiagnostic &diagnostic, QLatin1String label);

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
