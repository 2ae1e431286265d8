#pragma once

#include "packaging/rules/extra_entries_file.h"

#include "base/rules/list_entries.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QStringList>

namespace kelda {

// The list of extra files and folders packed into every jar, in insertion
// order (no sorting, duplicates allowed). The Jar+ window shows it and owns it
// for the whole run; the jar builder loads and reads it.
//
// Each entry is kept as bytes: what was read from the file goes back to it
// unchanged, in whatever encoding it was; an added entry is UTF-8. The list
// shows, and hands to the jar tool, each entry's text.
class ExtraEntries : public QAbstractListModel {
    Q_OBJECT

public:
    // The file the list is kept in, named without a folder: it is read and
    // written in the program's current directory.
    static QString fileName() { return QStringLiteral("file_dir.ini"); }

    explicit ExtraEntries(QObject *parent = nullptr);

    QStringList entries() const;
    QStringList stringList() const { return entries(); }
    const QList<QByteArray> &entryBytes() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    QString entry(int index) const;

    void append(const QString &entry);
    void removeAt(int index); // nothing when out of range
    // Replaces the entries by these texts.
    void setStringList(const QStringList &entries);

    // Replaces the entries by the file's lines, read within the bounds of a
    // kept list; throws KeldaError when the file cannot be read. True when
    // something of the file was left out.
    bool load(const QString &path);
    // Loads the file when it exists; a missing file keeps the entries.
    bool loadIfExists(const QString &path);
    // Writes every entry as one line ended by CR LF (an empty list gives an
    // empty file), then the lines too long to be shown when the list was
    // read; throws KeldaError and leaves the old file when it fails, or when
    // the file was not read to its end (a save would lose the rest).
    void save(const QString &path) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void replaceAll(QList<QByteArray> entries);

    QList<QByteArray> m_entries;
    BoundedLines m_leftOut; // what the last load did not show
};

} // namespace kelda
