#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kelda {

// Rules of the keyword window's list.

// The file of the keyword list, beside the program.
inline const QString keywordFileName = QStringLiteral("key_java.ini");

// Search: the first entry equal to the text as a whole, letter case ignored;
// -1 when none is.
int findKeyword(const QStringList &entries, const QString &text);

// Alphabetical order with letter case ignored.
bool keywordLess(const QString &a, const QString &b);
// The positions of the entries taken in that order; entries that compare
// equal keep their order.
QList<int> sortedKeywordOrder(const QStringList &entries);
// Where an entry goes in a sorted list: after every entry that does not
// come after it.
int sortedInsertPosition(const QStringList &sorted, const QString &entry);

} // namespace kelda
