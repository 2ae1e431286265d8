#include "packaging/extra_entries.h"

#include "workspace/text_file.h"

namespace kelda {

ExtraEntries::ExtraEntries(QObject *parent) : QStringListModel(parent) {}

void ExtraEntries::append(const QString &entry)
{
    const int row = rowCount();
    insertRows(row, 1);
    setData(index(row), entry);
}

void ExtraEntries::removeAt(int row)
{
    if (row >= 0 && row < rowCount())
        removeRows(row, 1);
}

void ExtraEntries::load(const QString &path)
{
    setStringList(parseExtraEntries(readFileBytes(path)));
}

void ExtraEntries::loadIfExists(const QString &path)
{
    if (fileExists(path))
        load(path);
}

void ExtraEntries::save(const QString &path) const
{
    writeTextLines(path, entries(), QByteArrayLiteral("\r\n"));
}

} // namespace kelda
