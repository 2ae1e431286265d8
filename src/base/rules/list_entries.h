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

// How much of a kept list is read: a list of keywords or jar entries never
// needs more, and a larger file would stall the start, the keyword window
// and the completion.
inline constexpr qsizetype kListFileLimit = 1024 * 1024; // bytes read at most
inline constexpr qsizetype kListLineLimit = 4 * 1024;    // bytes of one entry at most

struct BoundedLines {
    QList<QByteArray> lines;
    bool cut = false;            // something of the file was left out
    QList<QByteArray> tooLong;   // the entries left out for their length
    bool endUnread = false;      // the file goes on past what was read
};
// The entries of a list file's first bytes. When the file goes on after
// `head`, the line it breaks off in is left out; an entry longer than
// kListLineLimit is left out whole (and kept aside).
BoundedLines boundedListLines(QByteArrayView head, bool fileGoesOn);

// What saving a list writes: its entries, then the entries too long to be
// shown, so a save loses nothing the user did not remove. Throws KeldaError
// when the list's file was not read to its end: a save would lose the rest.
QList<QByteArray> linesToSave(const QString &path, const QList<QByteArray> &entries, const BoundedLines &read);

// What the output pane says once when a list was cut.
QString cutListNotice(const QString &path);

} // namespace kelda
