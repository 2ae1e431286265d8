#pragma once

#include "packaging/rules/extra_entries_file.h"

#include <QByteArray>
#include <QStringList>
#include <QStringListModel>

namespace kelda {

// The list of extra files and folders packed into every jar, in insertion
// order (no sorting, duplicates allowed). The Jar+ window shows it and owns it
// for the whole run; the jar builder loads and reads it.
class ExtraEntries : public QStringListModel {
    Q_OBJECT

public:
    // The file the list is kept in, named without a folder: it is read and
    // written in the program's current directory.
    static QString fileName() { return QStringLiteral("file_dir.ini"); }

    explicit ExtraEntries(QObject *parent = nullptr);

    QStringList entries() const { return stringList(); }
    int count() const { return rowCount(); }
    QString entry(int index) const { return entries().value(index); }

    void append(const QString &entry);
    void removeAt(int index); // nothing when out of range

    // Replaces the entries by the file's lines; throws KeldaError when the
    // file cannot be read.
    void load(const QString &path);
    // Loads the file when it exists; a missing file keeps the entries.
    void loadIfExists(const QString &path);
    // Writes every entry as one line ended by CR LF (an empty list gives an
    // empty file); throws KeldaError and leaves the old file when it fails.
    void save(const QString &path) const;
};

} // namespace kelda
