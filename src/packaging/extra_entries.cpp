/*
 * Keeps the extra entries as bytes and serves them to Qt views as a list model. Text coming in is
 * encoded to UTF-8, lines from a file are stored as read, and entries are turned into text only on
 * the way out. A change of the whole list goes through replaceAll, and load also keeps what it
 * left out so that save can write it back.
 */
#include "packaging/extra_entries.h"

#include "base/rules/list_entries.h"
#include "base/rules/lines.h"
#include "workspace/list_file.h"
#include "base/text_file.h"

namespace kelda {

ExtraEntries::ExtraEntries(QObject *parent) : QAbstractListModel(parent) {}

QStringList ExtraEntries::entries() const
{
    return entryTexts(m_entries);
}

QString ExtraEntries::entry(int index) const
{
    return index >= 0 && index < m_entries.size() ? entryText(m_entries[index]) : QString();
}

void ExtraEntries::append(const QString &entry)
{
    // The new row takes the old count as its number, 3 for a list of three, and views must be told
    // before the list changes.
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    m_entries.append(entry.toUtf8());
    endInsertRows();
}

void ExtraEntries::removeAt(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.removeAt(row);
    endRemoveRows();
}

void ExtraEntries::setStringList(const QStringList &entries)
{
    replaceAll(toUtf8Lines(entries));
}

void ExtraEntries::replaceAll(QList<QByteArray> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

bool ExtraEntries::load(const QString &path)
{
    // When this throws, neither member has changed yet, so the old list stays whole.
    BoundedLines list = readListFile(path);
    replaceAll(std::move(list.lines));
    m_leftOut = list;
    return list.cut;
}

bool ExtraEntries::loadIfExists(const QString &path)
{
    // False means either that there is no file or that the file was taken in whole.
    return fileExists(path) && load(path);
}

void ExtraEntries::save(const QString &path) const
{
    writeTextLines(path, linesToSave(path, m_entries, m_leftOut), QByteArrayLiteral("\r\n"));
}

int ExtraEntries::rowCount(const QModelIndex &parent) const
{
    // The list is flat: an entry used as a parent has no rows of its own.
    return parent.isValid() ? 0 : count();
}

QVariant ExtraEntries::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return entryText(m_entries[index.row()]);
}

} // namespace kelda
