#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelda {

// The lists a user keeps in text files (the keywords of key_java.ini, the
// extra jar entries of file_dir.ini) hold each entry as the bytes read, and
// write an entry that was not changed back byte for byte, whatever its
// encoding. An entry the user adds is UTF-8.

// The text an entry is shown as: its bytes read as UTF-8 when they are valid
// UTF-8, otherwise read as Windows-1251, the code page such a list was most
// likely written in before.
QString entryText(QByteArrayView bytes);
QStringList entryTexts(const QList<QByteArray> &entries);
// True when the text shown, written as UTF-8, gives back the very bytes: an
// entry for which this is false must keep its bytes beside its text.
bool entryTextKeepsBytes(QByteArrayView bytes);

} // namespace kelda
