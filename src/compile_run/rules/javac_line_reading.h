#pragma once

#include "compile_run/rules/javac_diagnostics.h"

#include <QString>
#include <QStringList>

namespace kelda {

// What the source line javac printed under its message shows about the
// pupil's mistake, where the message alone would lead the wrong way. Each
// gives the text the pupil should write instead, or an empty text when the
// line does not show that mistake.

// A type written in a call: "println(int x)" as written, "println(x)" as it
// should stand. Both empty when the line shows none.
struct CallWithType {
    QString written;
    QString fixed;
};
CallWithType typeWrittenInCall(const JavacDiagnostic &diagnostic);

// A class called like a method, "Scanner(System.in)" with `new` forgotten:
// gives "new Scanner(System.in)". `name` is the method javac looked for.
QString creationWithNew(const JavacDiagnostic &diagnostic, const QString &name);

// An assignment where a condition belongs, "if (x = 5)": gives "x == 5".
QString conditionWithComparison(const JavacDiagnostic &diagnostic);

// A statement written in a class's body, outside any method.
bool statementOutsideMethod(const JavacDiagnostic &diagnostic);

// The name javac's caret stands on or just before: "n" for "n.length()".
QString nameBeforeCaret(const JavacDiagnostic &diagnostic);
QString nameAtCaret(const JavacDiagnostic &diagnostic);

// The class of java.lang a name is, but for big and small letters
// ("system" gives "System"); empty when it is none or is written right.
QString javaLangClassLike(const QString &name);
// The classes of java.lang a pupil writes most.
const QStringList &javaLangClasses();

} // namespace kelda
