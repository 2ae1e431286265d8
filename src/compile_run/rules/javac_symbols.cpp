/*
 * Turns javac's "cannot find symbol" diagnostic into advice in Russian. The symbol line gives the
 * kind and name that were missing, the location line the type javac searched, and
 * explainCannotFindSymbol tries explanations from the specific to the general, returning at the
 * first that fits. Small tables of known methods serve the specific ones; likelyMeant, which
 * compares names by edit distance, puts a guess at the intended name in front of the general ones.
 */
#include "compile_run/rules/javac_symbols.h"

#include "compile_run/rules/javac_line_reading.h"

#include <QRegularExpression>

#include <algorithm>

namespace kelda {

namespace {

// The type javac looked in: "class String", "variable s of type String",
// "variable a of type int[]", "variable l of type ArrayList<Integer>".
QString locationType(const QString &location)
{
    // Only the declared type is captured, not the variable's name. A location of neither form
    // gives an empty type, which matches no table in knownMethod.
    static const QRegularExpression ofType(QStringLiteral("^variable \\S+ of type (.+)$"));
    static const QRegularExpression kindAndType(QStringLiteral("^(?:class|interface|enum|record) (.+)$"));
    QRegularExpressionMatch m = ofType.match(location);
    if (!m.hasMatch())
        m = kindAndType.match(location);
    if (!m.hasMatch())
        return QString();
    QString type = m.captured(1);
    // Type arguments go before the qualifier: in "java.util.ArrayList<java.lang.Integer>" the last
    // dot lies inside the brackets and would leave "Integer>" instead of "ArrayList".
    const qsizetype generic = type.indexOf(QLatin1Char('<'));
    if (generic >= 0)
        type.truncate(generic);
    const qsizetype dot = type.lastIndexOf(QLatin1Char('.'));
    // An array type keeps its "[]", since explainCannotFindSymbol recognises arrays by that
    // ending.
    return dot >= 0 && !type.endsWith(QLatin1String("[]")) ? type.mid(dot + 1) : type;
}

// Methods of the classes a pupil meets first, for telling a method written
// as a field (and the other way round) from a name that does not exist.
bool knownMethod(const QString &type, const QString &name)
{
    static const QStringList string{"length", "charAt", "isEmpty", "isBlank", "trim", "strip", "toUpperCase",
                                    "toLowerCase", "substring", "indexOf", "lastIndexOf", "equals",
                                    "equalsIgnoreCase", "compareTo", "contains", "startsWith", "endsWith",
                                    "replace", "split", "toCharArray", "chars", "repeat", "hashCode", "toString"};
    static const QStringList builder{"length", "charAt", "append", "insert", "reverse", "deleteCharAt", "delete",
                                     "setCharAt", "indexOf", "toString", "isEmpty"};
    static const QStringList list{"size", "isEmpty", "get", "set", "add", "remove", "clear", "contains", "indexOf",
                                  "sort", "toString"};
    static const QStringList scanner{"nextInt", "nextLine", "next", "nextDouble", "nextLong", "nextBoolean",
                                     "hasNext", "hasNextInt", "hasNextLine", "close"};
    if (type == QLatin1String("String"))
        return string.contains(name);
    if (type == QLatin1String("StringBuilder"))
        return builder.contains(name);
    if (type == QLatin1String("ArrayList") || type == QLatin1String("List") || type == QLatin1String("LinkedList"))
        return list.contains(name);
    if (type == QLatin1String("Scanner"))
        return scanner.contains(name);
    return false;
}

// Slips of the keyboard: the edits (a letter added, dropped, changed, or two
// neighbours swapped) that turn one name into the other.
// Both names are at most kLongestName long.
constexpr qsizetype kLongestName = 64;

// d[i][j] is the cost of turning the first i characters of a into the first j of b, so the last
// cell is the answer. Case counts as a difference here.
int slipDistance(const QString &a, const QString &b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // One extra row and column stand for the empty prefix. A name longer than kLongestName would
    // write past the end, so the caller must check both lengths first.
    int d[kLongestName + 1][kLongestName + 1];
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two swapped neighbours count as one slip instead of two changes: "lenght" and
            // "length" are at distance 1. The test on i and j keeps the indexes i - 2 and j - 2 in
            // range.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

} // namespace

QString likelyMeant(const QString &name, const QStringList &names)
{
    if (name.isEmpty() || name.size() > kLongestName)
        return QString();
    // Short names lie within a slip or two of too many others: up to 2 characters allow no edit, 3
    // or 4 allow one, 5 and more allow two.
    const int allowed = name.size() <= 2 ? 0 : name.size() <= 4 ? 1 : 2;
    QString best;
    int bestDistance = 0;
    for (const QString &candidate : names) {
        // The distance is at least the difference in length, so a larger difference than allowed
        // needs no table. The length limit also guards slipDistance's fixed array.
        if (candidate == name || candidate.size() > kLongestName
            || qAbs(candidate.size() - name.size()) > allowed)
            continue;
        // A difference of case alone counts as 0, so "S" can be offered for "s" although names
        // that short allow no edits.
        const int distance = candidate.compare(name, Qt::CaseInsensitive) == 0 ? 0 : slipDistance(name, candidate);
        if (distance > allowed)
            continue;
        // Of equally near candidates the earlier stays. An accepted candidate is never empty,
        // because the allowance is smaller than the name's length, so an empty best means none
        // found yet.
        if (best.isEmpty() || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

QString explainCannotFindSymbol(const JavacDiagnostic &d, const QStringList &names)
{
    const QString symbol = furtherLine(d, QLatin1String("symbol"));
    const QString type = locationType(furtherLine(d, QLatin1String("location")));
    static const QRegularExpression kindAndName(QStringLiteral("^(variable|method|class|interface|enum|record) (.+)$"));
    // When the symbol line has another form, kind stays empty and the whole line serves as the
    // name; then only the java.lang check and the two general answers at the end can apply.
    const QRegularExpressionMatch m = kindAndName.match(symbol);
    const QString kind = m.captured(1);
    const QString name = m.hasMatch() ? m.captured(2) : symbol;
    // A method's name comes with its parameter types: "add(int)" is cut to "add" for the
    // comparisons, while name keeps them for the text shown.
    const qsizetype bracket = name.indexOf(QLatin1Char('('));
    const QString bare = bracket >= 0 ? name.left(bracket) : name;

    // A method written as a field, or a field written as a method.
    if (kind == QLatin1String("variable") && knownMethod(type, name))
        return QStringLiteral("«%1» у %2 — это метод, а не переменная: после имени метода нужны круглые "
                              "скобки, «%1()».")
            .arg(name, type);
    if (kind == QLatin1String("method") && type.endsWith(QLatin1String("[]")) && bare == QLatin1String("length"))
        return QStringLiteral("Длина массива — это поле length, его пишут без скобок: «имя.length», а не "
                              "«имя.length()» (скобки нужны у строки: «текст.length()»).");
    if (kind == QLatin1String("method") && (type == QLatin1String("ArrayList") || type == QLatin1String("List"))
        && (bare == QLatin1String("length") || bare == QLatin1String("count")))
        return QStringLiteral("Число элементов списка даёт метод size(): «список.size()».");

    // "system", "math", "string": a class of java.lang in small letters.
    const QString langClass = kind == QLatin1String("method") ? QString() : javaLangClassLike(bare);
    if (!langClass.isEmpty())
        return QStringLiteral("Java не знает «%1»: может быть, «%2»? Это класс, его имя пишут с большой буквы: "
                              "большие и маленькие буквы в Java различаются.")
            .arg(bare, langClass);
    // "Scanner in = Scanner(System.in);": a class called like a method.
    if (kind == QLatin1String("method")) {
        const QString creation = creationWithNew(d, bare);
        if (!creation.isEmpty())
            return QStringLiteral("Чтобы создать объект, перед именем класса пишут слово new: «%1». Без new "
                                  "Java ищет метод «%2» и не находит его.")
                .arg(creation, bare);
    }
    // Names of the source come first, so at equal distance likelyMeant prefers them to a class of
    // java.lang.
    const QStringList candidates = names + javaLangClasses();
    // The class kinds are left out because they get their own guess further down.
    const QString meant = kind == QLatin1String("variable") || kind == QLatin1String("method") || !m.hasMatch()
                              ? likelyMeant(bare, candidates)
                              : QString();
    const QString slip = meant.isEmpty()
                             ? QString()
                             : QStringLiteral("Проверьте написание: может быть, вы имели в виду «%1»? ").arg(meant);
    if (kind == QLatin1String("variable"))
        return slip
               + QStringLiteral("Java не знает переменную «%1». Объявите её до первого использования "
                                "(например, «int %1 = 0;») и проверьте, нет ли опечатки: большие и маленькие "
                                "буквы различаются.")
                     .arg(name);
    if (kind == QLatin1String("method"))
        return slip
               + QStringLiteral("Java не знает метод «%1». Проверьте имя метода, большие и маленькие буквы "
                                "и то, у какого объекта или класса он вызван.")
                     .arg(name);
    if (m.hasMatch()) {
        const QString meantClass = likelyMeant(name, candidates);
        return (meantClass.isEmpty() ? QString()
                                     : QStringLiteral("Проверьте написание: может быть, вы имели в виду «%1»? ")
                                           .arg(meantClass))
               + QStringLiteral("Java не знает класс «%1». Проверьте написание (имена классов начинаются с "
                                "большой буквы, например String) или добавьте нужный import.")
                     .arg(name);
    }
    // With no symbol text at all, the sentence below, which quotes no name, is used.
    if (!name.isEmpty())
        return slip + QStringLiteral("Java не знает имя «%1». Проверьте, объявлено ли оно, и нет ли опечатки.").arg(name);
    return QStringLiteral("Java не знает это имя. Проверьте, объявлено ли оно, и нет ли опечатки.");
}

} // namespace kelda
