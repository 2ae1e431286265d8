#pragma once

#include "compile_run/rules/javac_diagnostics.h"

#include <QString>
#include <QStringList>

namespace kelda {

// What javac could not find ("cannot find symbol"), explained: a slip of a
// name of the source, a method written as a field or the other way round, a
// class of java.lang in small letters, `new` forgotten before a class, or a
// name that is not declared. `names` are the names the source uses.
QString explainCannotFindSymbol(const JavacDiagnostic &diagnostic, const QStringList &names);

// The name of `names` that `name` is most likely a slip of: the same but
// for big and small letters, or one or two slips of the keyboard away (one
// for short names, none for names of one or two letters); empty for none.
QString likelyMeant(const QString &name, const QStringList &names);

} // namespace kelda
