/*
 * Keeps bytes while room lasts and counts the rest: with room for 2, appending 5 drops 3.
 */
#include "process/rules/child_end.h"

#include <algorithm>

namespace kelda {

void OutputHead::append(QByteArrayView bytes)
{
    const qsizetype room = std::max<qsizetype>(0, m_limit - m_head.size());
    const qsizetype kept = std::min(room, bytes.size());
    m_head.append(bytes.first(kept));
    m_dropped += bytes.size() - kept;
}

} // namespace kelda
