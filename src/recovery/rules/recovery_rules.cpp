#include "recovery/rules/recovery_rules.h"

#include <algorithm>

namespace kelda {

namespace recoveryTexts {

QString earlierCopiesLine(const QString &newestPath, int count)
{
    return QStringLiteral("Несохранённый текст сохранён в копии: %1 (копий в хранилище: %2)")
        .arg(newestPath)
        .arg(count);
}

QString cannotKeepLine(const QString &path, const QString &reason)
{
    return QStringLiteral("Не удалось сохранить копию несохранённого текста в %1: %2").arg(path, reason);
}

} // namespace recoveryTexts

namespace {

const QString kExtension = QStringLiteral(".java");

// The longest part of a copy's name taken from the document's name.
constexpr int kMaxBaseLength = 80;

bool unfitForName(QChar c)
{
    return c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c);
}

} // namespace

QString recoveryCopyName(const QString &documentPath, const QDateTime &when, int attempt)
{
    // The file-name part under either separator, whatever the profile.
    QString base = documentPath.mid(std::max(documentPath.lastIndexOf(QLatin1Char('/')),
                                             documentPath.lastIndexOf(QLatin1Char('\\'))) + 1);
    if (base.endsWith(kExtension, Qt::CaseInsensitive))
        base.chop(kExtension.size());
    for (QChar &c : base) {
        if (unfitForName(c))
            c = QLatin1Char('_');
    }
    base = base.left(kMaxBaseLength).trimmed();
    // Windows drops trailing dots from a name; a name of dots alone is a folder.
    while (base.endsWith(QLatin1Char('.')))
        base.chop(1);
    if (base.isEmpty())
        base = recoveryTexts::unnamedText;

    QString name = base + QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    if (attempt > 1)
        name += QStringLiteral(" (%1)").arg(attempt);
    return name + kExtension;
}

bool isRecoveryCopyName(const QString &fileName)
{
    return fileName.size() > kExtension.size() && fileName.endsWith(kExtension, Qt::CaseInsensitive);
}

const StoredCopy *newestCopy(const QList<StoredCopy> &copies)
{
    const auto newest = std::max_element(copies.begin(), copies.end(), [](const StoredCopy &a, const StoredCopy &b) {
        return a.modified != b.modified ? a.modified < b.modified : a.name < b.name;
    });
    return newest == copies.end() ? nullptr : &*newest;
}

QStringList copiesToDrop(const QList<StoredCopy> &copies, const QDateTime &now, const QStringList &keep,
                         const RecoveryBounds &bounds)
{
    QList<StoredCopy> oldestFirst = copies;
    std::sort(oldestFirst.begin(), oldestFirst.end(), [](const StoredCopy &a, const StoredCopy &b) {
        return a.modified != b.modified ? a.modified < b.modified : a.name < b.name;
    });
    QStringList kept = keep;
    if (!oldestFirst.isEmpty())
        kept.append(oldestFirst.last().name);

    const QDateTime oldestAllowed = now.addDays(-bounds.maxAgeDays);
    int count = int(oldestFirst.size());
    qint64 bytes = 0;
    for (const StoredCopy &c : oldestFirst)
        bytes += c.size;

    QStringList drop;
    for (const StoredCopy &c : oldestFirst) {
        if (kept.contains(c.name))
            continue;
        if (c.modified < oldestAllowed || count > bounds.maxCopies || bytes > bounds.maxBytes) {
            drop.append(c.name);
            --count;
            bytes -= c.size;
        }
    }
    return drop;
}

} // namespace kelda
