/*
 * Turns system failures into Russian through the platform's table of common reasons, searched by
 * code or by message text; a reason not listed there keeps the system's or library's wording.
 */
#include "base/system_error.h"

#include "base/system_error_platform.h"

namespace kelda {

QString systemErrorText(int code)
{
    for (const auto &[common, reason] : commonSystemReasons()) {
        if (common == code)
            return reason;
    }
    return rawSystemText(code);
}

QString inOwnWords(const QString &reason)
{
    const QString trimmed = reason.trimmed();
    // Each listed code is turned into the system's own text for the comparison, so the match does
    // not depend on the system's language.
    for (const auto &[code, ownWords] : commonSystemReasons()) {
        if (trimmed.compare(rawSystemText(code).trimmed(), Qt::CaseInsensitive) == 0)
            return ownWords;
    }
    return reason;
}

} // namespace kelda
