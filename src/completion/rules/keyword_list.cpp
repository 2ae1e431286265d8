/*
 * Finds and orders keywords by one comparison that ignores letter case, which sorting and
 * inserting must share.
 */
#include "completion/rules/keyword_list.h"

#include <algorithm>
#include <numeric>

namespace kelda {

int findKeyword(const QStringList &entries, const QString &text)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool keywordLess(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

QList<int> sortedKeywordOrder(const QStringList &entries)
{
    QList<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Positions are sorted, not strings: "b", "A", "a" give 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&entries](int a, int b) { return keywordLess(entries[a], entries[b]); });
    return order;
}

int sortedInsertPosition(const QStringList &sorted, const QString &entry)
{
    // The binary search needs `sorted` already in keywordLess order; an empty list gives 0.
    return int(std::upper_bound(sorted.begin(), sorted.end(), entry, keywordLess) - sorted.begin());
}

} // namespace kelda
