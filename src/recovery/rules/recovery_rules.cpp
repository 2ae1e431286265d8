/*
 * Decides, without touching a disk, how recovery copies are named, recorded, announced and
 * dropped. recoveryCopyName builds a name from a document's path and a time, and
 * parseRecoveryCopyName takes it apart; isRecoveryCopyName accepts a name when the two agree, and
 * parseRecord relies on that to filter what it reads. copiesToDrop picks copies to remove by age,
 * count and size, and copiesToName picks those to announce. The recoveryTexts functions put the
 * outcome into Russian sentences. The clock and the running owners come in as arguments.
 */
#include "recovery/rules/recovery_rules.h"

#include "base/rules/errors.h"

#include <algorithm>

namespace kelda {

namespace recoveryTexts {

namespace {

QString shownTime(const QDateTime &made)
{
    return made.toString(QStringLiteral("dd.MM.yyyy в HH:mm:ss"));
}

// " из папки X" for a text that came from a document's folder.
QString fromFolder(const QString &folder)
{
    return folder.isEmpty() ? QString() : QStringLiteral(" из папки %1").arg(shownInMessage(folder));
}

} // namespace

QString copiesWord(int count)
{
    // The last two digits are looked at first, since 11 to 14 break the rule of the last digit: 1
    // and 21 give "копия", 3 gives "копии", 11 and 112 give "копий".
    const int lastTwo = count % 100;
    const int last = count % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return QStringLiteral("копий");
    if (last == 1)
        return QStringLiteral("копия");
    if (last >= 2 && last <= 4)
        return QStringLiteral("копии");
    return QStringLiteral("копий");
}

QString copyLine(CopyKind kind, const QString &documentName, const QString &folder, const QDateTime &made,
                 const QString &copyName)
{
    const QString action = QStringLiteral("можно вернуть: дважды щёлкните по этой строке.");
    QString when = shownTime(made);
    if (!copyName.isEmpty())
        when += QStringLiteral(" (копия «%1»)").arg(copyName);
    // The strings go into one arg call, which fills the places in a single pass, so a "%2" inside
    // a document's name stays as it is.
    if (kind == CopyKind::ReplacedFile)
        return QStringLiteral("Прежний текст файла «%1»%2, заменённый %3, %4")
            .arg(documentName, fromFolder(folder), when, action);
    // Both tests are needed: a document with a file may itself bear the unnamed text's word, and
    // its folder then tells it apart.
    if (documentName == unnamedText && folder.isEmpty())
        return QStringLiteral("Текст без имени, не сохранённый %1, %2").arg(when, action);
    return QStringLiteral("Текст «%1»%2, не сохранённый %3, %4").arg(documentName, fromFolder(folder), when, action);
}

QString moreCopiesLine(int more, const QString &folder)
{
    return QStringLiteral("Ещё %1 %2 в папке %3").arg(more).arg(copiesWord(more), folder);
}

QString cannotKeepLine(const QString &path, const QString &reason)
{
    return QStringLiteral("Не удалось сохранить копию несохранённого текста в %1: %2").arg(path, reason);
}

QString keptElsewhereLine(const QString &elsewhere, const QString &path, const QString &reason)
{
    return QStringLiteral("Копия несохранённого текста записана в запасную папку %1: в %2 записать не удалось (%3)")
        .arg(elsewhere, path, reason);
}

QString notRecordedLine(const QString &folder, const QString &reason)
{
    return QStringLiteral("Копия несохранённого текста записана в папку %1, но список копий в ней записать не "
                          "удалось (%2). Копия осталась в папке; следующий запуск Kelda найдёт её и назовёт.")
        .arg(shownInMessage(folder), reason);
}

QString unnamedDroppedLine(const QStringList &names, const QString &folder)
{
    return QStringLiteral("Папка копий %1 переполнена (больше 100 МБ), и удалены %2 %3, которые ещё не "
                          "показывались: %4. Сохраните нужные тексты в файлы.")
        .arg(shownInMessage(folder))
        .arg(names.size())
        .arg(copiesWord(int(names.size())), shownInMessage(names.join(QStringLiteral(", "))));
}

QString keepTextQuestion(const QString &reason)
{
    return QStringLiteral("Копию несохранённого текста записать не удалось: %1.\n\n"
                          "Оставить текст в редакторе? Если ответить «Нет», текст будет потерян.")
        .arg(reason);
}

QString keepFileQuestion(const QString &path, const QString &reason)
{
    return QStringLiteral("Копию прежнего текста файла %1 записать не удалось: %2.\n\n"
                          "Оставить файл как есть? Если ответить «Нет», его прежний текст будет потерян.")
        .arg(path, reason);
}

} // namespace recoveryTexts

namespace {

const QString kExtension = QStringLiteral(".java");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH-mm-ss");

// The longest part of a copy's name taken from the document's name, in
// characters; the byte bound below may cut it shorter.
constexpr int kMaxBaseLength = 80;

// Control characters, what Windows refuses in a name, and the byte-order
// mark, which a reader of UTF-8 drops from the start of a text.
bool unfitForName(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() == 0xfeff
           || QStringLiteral("<>:\"/\\|?*").contains(c);
}

int utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// The base made fit for a name: unfit characters and lone halves of a
// surrogate pair become "_".
QString fitForName(const QString &base)
{
    // Each unfit unit turns into one "_", so "a:b" becomes "a_b" and the length in units stays the
    // same. A pair is copied whole, which lets cutName count it as one character.
    QString out;
    out.reserve(base.size());
    for (qsizetype i = 0; i < base.size(); ++i) {
        const QChar c = base[i];
        if (c.isHighSurrogate() && i + 1 < base.size() && base[i + 1].isLowSurrogate()) {
            out += c;
            out += base[++i];
        } else if (c.isSurrogate() || unfitForName(c)) {
            out += QLatin1Char('_');
        } else {
            out += c;
        }
    }
    return out;
}

// At most `maxChars` characters and `maxBytes` bytes of UTF-8, whole
// characters only.
QString cutName(const QString &base, int maxChars, int maxBytes)
{
    int bytes = 0;
    int chars = 0;
    qsizetype i = 0;
    while (i < base.size() && chars < maxChars) {
        const bool pair = base[i].isHighSurrogate() && i + 1 < base.size();
        const char32_t c = pair ? QChar::surrogateToUcs4(base[i], base[i + 1]) : base[i].unicode();
        // The test comes before the character is added, so the byte bound is never passed. With
        // 230 bytes and four-byte characters, 57 fit (228 bytes) and the next would make 232.
        if (bytes + utf8Length(c) > maxBytes)
            break;
        bytes += utf8Length(c);
        ++chars;
        i += pair ? 2 : 1;
    }
    return base.left(i);
}

QString suffix(const QDateTime &when, int attempt)
{
    QString s = QLatin1Char(' ') + when.toString(kTimeFormat);
    // The first attempt gets no number; parseRecoveryCopyName refuses a " (1)" for the same
    // reason.
    if (attempt > 1)
        s += QStringLiteral(" (%1)").arg(attempt);
    return s + kExtension;
}

bool olderFirst(const StoredCopy &a, const StoredCopy &b)
{
    return a.modified != b.modified ? a.modified < b.modified : a.name < b.name;
}

} // namespace

namespace {

// A name part that reads back as itself: no blank at either end, no trailing
// dot (Windows drops them; a name of dots alone is a folder), and no
// ".java" of its own at the end, which the copy's name adds.
QString tidyBase(QString base)
{
    // One pass can uncover more to cut, so it repeats until nothing changes: "A .java" loses its
    // ending in the first pass and the blank this uncovers in the second.
    for (;;) {
        const QString before = base;
        base = base.trimmed();
        while (base.endsWith(QLatin1Char('.')))
            base.chop(1);
        if (base.endsWith(kExtension, Qt::CaseInsensitive))
            base.chop(kExtension.size());
        if (base == before)
            return base;
    }
}

} // namespace

QString recoveryCopyName(const QString &documentPath, const QDateTime &when, int attempt)
{
    // The file-name part under either separator, whatever the profile.
    QString base = tidyBase(documentPath.mid(std::max(documentPath.lastIndexOf(QLatin1Char('/')),
                                                      documentPath.lastIndexOf(QLatin1Char('\\'))) + 1));
    const QString tail = suffix(when, std::max(attempt, 1));
    // The tail is measured first, so the cut falls on the document's part and not on the time: a
    // first attempt's tail takes 25 bytes and leaves 230. Tidying runs again because the cut may
    // leave a blank or a dot at the end.
    base = tidyBase(cutName(fitForName(base), kMaxBaseLength, kMaxCopyNameBytes - int(tail.toUtf8().size())));
    // Nothing is left of a path such as "/x/.java" or of one that ends in a separator.
    if (base.isEmpty())
        base = recoveryTexts::unnamedText;
    return base + tail;
}

namespace {

bool asciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "yyyy-MM-dd HH-mm-ss": the shape alone, digits and dashes where the name
// puts them.
bool hasTimeShape(QStringView text)
{
    static constexpr char shape[] = "dddd-dd-dd dd-dd-dd";
    // The minus one leaves out the array's closing null. A month of 99 still passes here; the date
    // check in parseRecoveryCopyName turns it away.
    if (text.size() != qsizetype(sizeof shape - 1))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (shape[i] == 'd' ? !asciiDigit(text[i]) : text[i] != QLatin1Char(shape[i]))
            return false;
    }
    return true;
}

} // namespace

// Read by hand, without a regular expression: the store's writer thread
// reads its record through this, and a regular expression used off the main
// thread leaves the MinGW runtime unable to end the program (seen under Wine).
std::optional<CopyNameParts> parseRecoveryCopyName(const QString &fileName)
{
    if (!fileName.endsWith(kExtension) || fileName.contains(QLatin1Char('\n')))
        return std::nullopt;
    QStringView rest = QStringView(fileName).chopped(kExtension.size());
    CopyNameParts parts;
    // " (N)", N from 2 up, at most nine digits.
    if (rest.endsWith(QLatin1Char(')'))) {
        // With no " (" before the bracket the digits stay empty and the name is refused.
        const qsizetype open = rest.lastIndexOf(QLatin1String(" ("));
        const QStringView digits = open < 0 ? QStringView() : rest.mid(open + 2).chopped(1);
        // A number with a leading zero would not come back the same from recoveryCopyName, and
        // nine digits fit an int.
        if (digits.isEmpty() || digits.size() > 9 || digits[0] == QLatin1Char('0')
            || !std::all_of(digits.begin(), digits.end(), asciiDigit))
            return std::nullopt;
        parts.attempt = digits.toInt();
        if (parts.attempt < 2)
            return std::nullopt;
        rest = rest.left(open);
    }
    const qsizetype timeLength = 19;
    // The shortest fit is 21 characters: one of the document's name, a blank and 19 of the time.
    if (rest.size() < timeLength + 2 || rest[rest.size() - timeLength - 1] != QLatin1Char(' ')
        || !hasTimeShape(rest.right(timeLength)))
        return std::nullopt;
    const QStringView time = rest.right(timeLength);
    parts.documentName = rest.left(rest.size() - timeLength - 1).toString();
    // The time as the name writes it, whatever the clock was changed to since.
    const QDate date = QDate::fromString(time.left(10).toString(), QStringLiteral("yyyy-MM-dd"));
    const QTime clock = QTime::fromString(time.mid(11).toString(), QStringLiteral("HH-mm-ss"));
    // UTC has no hours skipped by daylight saving, so a time read from a name stays valid and
    // prints the same again.
    parts.when = QDateTime(date, clock, Qt::UTC);
    if (!parts.when.isValid())
        return std::nullopt;
    return parts;
}

bool isRecoveryCopyName(const QString &fileName)
{
    const std::optional<CopyNameParts> parts = parseRecoveryCopyName(fileName);
    // Building the name again catches what the shape lets through: for "../x" before the time,
    // recoveryCopyName keeps just "x", the two names differ and the answer is false.
    return parts && recoveryCopyName(parts->documentName, parts->when, parts->attempt) == fileName;
}

const StoredCopy *newestCopy(const QList<StoredCopy> &copies)
{
    const auto newest = std::max_element(copies.begin(), copies.end(), olderFirst);
    // The pointer leads into the caller's list and is good as long as that list lives unchanged.
    return newest == copies.end() ? nullptr : &*newest;
}

CopiesToDrop copiesToDrop(const QList<StoredCopy> &copies, const QDateTime &now, const QStringList &keep,
                          const RecoveryBounds &bounds)
{
    QList<StoredCopy> oldestFirst = copies;
    std::sort(oldestFirst.begin(), oldestFirst.end(), olderFirst);
    // The newest copy joins the kept names, so it stays even when it alone is over the size bound.
    QStringList kept = keep;
    if (!oldestFirst.isEmpty())
        kept.append(oldestFirst.last().name);

    const QDateTime oldestAllowed = now.addDays(-bounds.maxAgeDays);
    // The totals count kept and unnamed copies too, so those can push out named ones.
    int count = int(oldestFirst.size());
    qint64 bytes = 0;
    for (const StoredCopy &c : oldestFirst)
        bytes += c.size;

    CopiesToDrop drop;
    for (const StoredCopy &c : oldestFirst) {
        if (!c.named || kept.contains(c.name))
            continue;
        // With 102 small, recent copies, all named, and a bound of 100, the two oldest go: the
        // count falls to 101, then to 100, and the rest stay. Lowering the totals at once is what
        // stops the dropping.
        if (c.modified < oldestAllowed || count > bounds.maxCopies || bytes > bounds.maxBytes) {
            drop.named.append(c.name);
            --count;
            bytes -= c.size;
        }
    }
    // Age and count play no part here. The loop stops as soon as the bytes fit, and may end above
    // the bound when what remains is kept or named.
    for (const StoredCopy &c : oldestFirst) {
        if (bytes <= bounds.maxBytes)
            break;
        if (c.named || kept.contains(c.name))
            continue;
        drop.unnamed.append(c.name);
        bytes -= c.size;
    }
    return drop;
}

// --- the record --------------------------------------------------------------

namespace {

const QByteArray kRecordTag = QByteArrayLiteral("kelda-copy-1");
const QByteArray kOriginTag = QByteArrayLiteral("kelda-origin-1");

// An owner is a run's name: its process number and a number of its own.
bool isRunName(const QByteArray &owner)
{
    return owner.size() <= 64
           && std::all_of(owner.begin(), owner.end(), [](char c) {
                  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
              });
}

} // namespace

QByteArray recordText(const QList<RecordedCopy> &copies)
{
    QByteArray out;
    for (const RecordedCopy &c : copies) {
        // Eight fields parted by tabs. The owner and the name go in as they are, so neither may
        // hold a tab or a line break; a name from recoveryCopyName has none.
        out += kRecordTag + '\t' + (c.kind == CopyKind::ReplacedFile ? 'f' : 't') + '\t' + (c.named ? '1' : '0')
               + '\t' + QByteArray::number(c.made.toMSecsSinceEpoch()) + '\t' + QByteArray::number(c.size) + '\t'
               + c.hash.toHex() + '\t' + c.owner.toUtf8() + '\t' + c.name.toUtf8() + '\n';
        // Percent-encoding turns tabs and line breaks in a path into plain characters, so the line
        // keeps its three fields.
        if (!c.origin.isEmpty())
            out += kOriginTag + '\t' + c.name.toUtf8() + '\t' + c.origin.toUtf8().toPercentEncoding() + '\n';
    }
    return out;
}

QList<RecordedCopy> parseRecord(QByteArrayView text)
{
    QList<RecordedCopy> result;
    // Origins are gathered first and matched at the end, so such a line may stand before or after
    // its copy; one that matches no copy is dropped.
    QList<std::pair<QString, QString>> origins;
    for (const QByteArray &line : QByteArray(text.data(), text.size()).split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() == 3 && f[0] == kOriginTag) {
            const QString origin = QString::fromUtf8(QByteArray::fromPercentEncoding(f[2]));
            // A path shown in a line and proposed to a save: one line of text.
            if (!origin.contains(QLatin1Char('\n')) && !origin.contains(QLatin1Char('\r')))
                origins.append({QString::fromUtf8(f[1]), origin});
            continue;
        }
        if (f.size() != 8 || f[0] != kRecordTag || (f[1] != "t" && f[1] != "f") || (f[2] != "0" && f[2] != "1")
            || !isRunName(f[6]))
            continue;
        bool madeOk = false;
        bool sizeOk = false;
        RecordedCopy c;
        c.kind = f[1] == "f" ? CopyKind::ReplacedFile : CopyKind::Text;
        c.named = f[2] == "1";
        c.made = QDateTime::fromMSecsSinceEpoch(f[3].toLongLong(&madeOk));
        c.size = f[4].toLongLong(&sizeOk);
        c.hash = QByteArray::fromHex(f[5]);
        c.owner = QString::fromUtf8(f[6]);
        c.name = QString::fromUtf8(f[7]);
        // A number that does not parse, a negative size or a foreign name drops this line alone,
        // and reading goes on with the next.
        if (madeOk && sizeOk && c.size >= 0 && isRecoveryCopyName(c.name))
            result.append(c);
    }
    // When two origin lines bear the same name, the later one wins.
    for (const auto &[name, origin] : origins) {
        for (RecordedCopy &c : result) {
            if (c.name == name)
                c.origin = origin;
        }
    }
    return result;
}

QList<RecordedCopy> copiesToName(const QList<RecordedCopy> &record, const QSet<QString> &runningOwners)
{
    QList<RecordedCopy> result;
    for (const RecordedCopy &c : record) {
        // An empty owner counts as ended whatever the set holds, so such a copy is picked if it
        // was not named yet.
        if (!c.named && (c.owner.isEmpty() || !runningOwners.contains(c.owner)))
            result.append(c);
    }
    std::sort(result.begin(), result.end(), [](const RecordedCopy &a, const RecordedCopy &b) {
        return a.made != b.made ? a.made > b.made : a.name > b.name;
    });
    return result;
}

} // namespace kelda
