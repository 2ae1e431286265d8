#pragma once

#include "compile_run/rules/javac_diagnostics.h"

#include <QString>

namespace kelda {

// A short explanation in Russian, for a pupil, of what javac's English
// message means and what usually mends it, filled in with what the message
// names. Empty for a message the table does not know: that one is shown
// exactly as javac wrote it.
QString explainDiagnostic(const JavacDiagnostic &diagnostic);

} // namespace kelda
