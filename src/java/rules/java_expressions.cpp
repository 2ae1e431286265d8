/*
 * Gives Java expressions a type from the lexemes alone, without scopes. Construction passes once
 * over the source and gathers the types of declared variables and methods by name for the whole
 * file; later questions read those tables. chainEnd and chainStart find the far end of a chain
 * such as a.b(c)[0], and chainType walks from its first lexeme to its last, carrying the type
 * along and asking memberType about the members it meets. An empty type means unknown, and an
 * index of -1 means that no chain or type was recognised.
 */
#include "java/rules/java_expressions.h"

#include <QStringList>

namespace kelda {

namespace {

// How far a chain or a type is followed, in steps, and how deep
// parentheses inside a chain are typed.
constexpr int kLongestChain = 200;
constexpr int kDeepestTyping = 16;

// void is left out, so typeStart does not take it for a type and a void method leaves no entry in
// m_methods.
bool isPrimitive(QByteArrayView word)
{
    static const QList<QByteArrayView> words{"int", "long", "short", "byte", "char", "boolean", "double", "float"};
    return words.contains(word);
}

// One dimension comes off per index: int[][] gives int[], and that gives int. What is not an array
// gives an empty type.
QString elementOf(const QString &type)
{
    return type.endsWith(QLatin1String("[]")) ? type.chopped(2) : QString();
}

} // namespace

JavaExpressions::JavaExpressions(const LexedSource &source) : m_source(source)
{
    // The flags need their full size first, because readDeclarations sets them by lexeme index.
    m_declares.assign(std::size_t(source.size()), false);
    readDeclarations();
}

QString JavaExpressions::literalType(const LexedSource &s, int i)
{
    if (s.isKind(i, LexemeKind::String) || s.isKind(i, LexemeKind::TextBlock))
        return QStringLiteral("String");
    if (s.isKind(i, LexemeKind::Char))
        return QStringLiteral("char");
    if (s.is(i, "true") || s.is(i, "false"))
        return QStringLiteral("boolean");
    if (s.is(i, "null"))
        return QStringLiteral("null");
    if (!s.isKind(i, LexemeKind::Number))
        return QString();
    const QByteArray text = s.textOf(i).toByteArray().toLower();
    // F, D and E are digits in hexadecimal, so the suffix and exponent tests need this guard: 0x1F
    // is an int, while 1F is a float and 0x1p3 is a double through its p.
    const bool hex = text.startsWith("0x");
    if (!hex && (text.endsWith('f')))
        return QStringLiteral("float");
    // The float suffix has to be tested before this: 1.5e3f has a point and an exponent too.
    if (!hex && (text.contains('.') || text.contains('e') || text.endsWith('d')))
        return QStringLiteral("double");
    if (hex && text.contains('p'))
        return QStringLiteral("double");
    return text.endsWith('l') ? QStringLiteral("long") : QStringLiteral("int");
}

bool JavaExpressions::isIntegral(const QString &type)
{
    return type == QLatin1String("int") || type == QLatin1String("long") || type == QLatin1String("short")
           || type == QLatin1String("byte");
}

// Walks back from `end`, the last lexeme of a supposed type, and returns the index of its first
// one. `type` gets the simple name and the dimensions, without package or type arguments:
// java.util.List<String>[] becomes List[]. When -1 comes back, `type` is left as it was.
int JavaExpressions::typeStart(int end, QString &type) const
{
    const LexedSource &s = m_source;
    int i = end;
    QString dims;
    while (s.is(i, "]") && s.is(i - 1, "[")) {
        dims += QLatin1String("[]");
        i -= 2;
    }
    if (s.is(i, ">") || s.is(i, ">>") || s.is(i, ">>>")) {
        int depth = 0;
        // Read backwards, a closing bracket opens a level, and >> or >>> stands for two or three:
        // Map<String, List<Integer>> starts at 2, drops to 1 at the inner < and to 0 at the outer
        // one. A lexeme that cannot stand among type arguments ends the scan, so in if (a > b) the
        // ( shows that > was no end of a type.
        for (int steps = 0; i >= 0 && steps < kLongestChain; --i, ++steps) {
            if (s.is(i, ">"))
                ++depth;
            else if (s.is(i, ">>"))
                depth += 2;
            else if (s.is(i, ">>>"))
                depth += 3;
            else if (s.is(i, "<"))
                --depth;
            else if (!(s.isKind(i, LexemeKind::Word) || s.is(i, ",") || s.is(i, "?") || s.is(i, ".")
                       || s.is(i, "extends") || s.is(i, "super") || s.is(i, "[") || s.is(i, "]") || s.is(i, "&")
                       || isPrimitive(s.textOf(i))))
                return -1;
            if (depth == 0)
                break;
        }
        if (depth != 0)
            return -1;
        // From the < to the name the arguments belong to.
        --i;
    }
    if (s.isKind(i, LexemeKind::Word)) {
        type = QString::fromUtf8(s.textOf(i)) + dims;
        while (s.is(i - 1, ".") && s.isKind(i - 2, LexemeKind::Word))
            i -= 2;
        return i;
    }
    if (s.isKind(i, LexemeKind::Keyword) && (isPrimitive(s.textOf(i)) || s.is(i, "var"))) {
        type = QString::fromUtf8(s.textOf(i)) + dims;
        return i;
    }
    return -1;
}

void JavaExpressions::readDeclarations()
{
    const LexedSource &s = m_source;
    // The first declaration sets the type. Declaring the name again with another type, or with
    // var, keeps the key but empties the type for good: int n in one method and String n in
    // another leave n untyped. The key still tells typeOf that the name is a variable.
    const auto note = [](QHash<QString, QString> &names, const QString &name, const QString &type) {
        const auto found = names.constFind(name);
        if (found == names.cend())
            names.insert(name, type == QLatin1String("var") ? QString() : type);
        else if (*found != type)
            names.insert(name, QString());
    };
    for (int i = 0; i < s.size(); ++i) {
        if (!s.isKind(i, LexemeKind::Word))
            continue;
        // The lexeme after the word makes it a candidate: ) ends a parameter, : comes in an
        // enhanced for. A type must stand before it as well, which rules out return x; because
        // typeStart does not accept return.
        const bool named = s.is(i + 1, "=") || s.is(i + 1, ";") || s.is(i + 1, ",") || s.is(i + 1, ")")
                           || s.is(i + 1, ":") || (s.is(i + 1, "[") && s.is(i + 2, "]"));
        const bool method = s.is(i + 1, "(");
        if (!named && !method)
            continue;
        QString type;
        const int start = typeStart(i - 1, type);
        if (start < 0 || s.is(start - 1, "."))
            continue;
        const QString name = QString::fromUtf8(s.textOf(i));
        if (method) {
            note(m_methods, name, type);
            continue;
        }
        // int a[] declares an array too.
        if (s.is(i + 1, "["))
            type += QLatin1String("[]");
        note(m_variables, name, type);
        m_declares[std::size_t(i)] = true;
        // int a = 1, b = 2;
        int j = i + 1;
        // Later names have a comma before them instead of a type, so the outer loop passes them by
        // and they are noted here. In a parameter list such as int a, String b the word after the
        // comma is followed by another word, which ends this loop.
        for (int steps = 0; steps < kLongestChain && j < s.size(); ++steps) {
            while (s.is(j, "[") && s.is(j + 1, "]"))
                j += 2;
            if (s.is(j, "=")) {
                ++j;
                while (j < s.size() && !s.is(j, ",") && !s.is(j, ";") && !s.is(j, ")") && !s.is(j, "}")) {
                    // A bracket in the initialiser is jumped as a whole: in int a = f(1, 2), b = 3
                    // the comma between 1 and 2 is skipped and the scan stops at the one before b.
                    // A lexeme without a later partner moves j by one, so the loop always
                    // advances.
                    const int partner = s.partner(j);
                    j = partner > j ? partner + 1 : j + 1;
                }
            }
            if (!s.is(j, ",") || !s.isKind(j + 1, LexemeKind::Word)
                || !(s.is(j + 2, "=") || s.is(j + 2, ",") || s.is(j + 2, ";")))
                break;
            note(m_variables, QString::fromUtf8(s.textOf(j + 1)), type);
            m_declares[std::size_t(j) + 1] = true;
            j += 2;
        }
    }
}

// Empty for a name not declared in the file, for one declared with var and for one declared with
// differing types.
QString JavaExpressions::declaredType(const QString &name) const
{
    return m_variables.value(name);
}

// True where a variable, field or parameter is declared; method names are not flagged. An index
// outside the source gives false.
bool JavaExpressions::declaresName(int index) const
{
    return index >= 0 && index < int(m_declares.size()) && m_declares[std::size_t(index)];
}

// Returns the last lexeme of the chain that begins at `start`. The end of the primary is found
// first, then .name, .name(...) and [...] are added as long as they follow: in.nextLine().trim() +
// 1 ends at the ) after trim. A bracket without a partner makes i negative, which stops the loop
// and gives -1.
int JavaExpressions::chainEnd(int start) const
{
    const LexedSource &s = m_source;
    int i = start;
    if (!literalType(s, i).isEmpty() || s.is(i, "this")) {
        // i is the primary
    } else if (s.isKind(i, LexemeKind::Word)) {
        if (s.is(i + 1, "("))
            i = s.partner(i + 1);
    } else if (s.is(i, "(")) {
        i = s.partner(i);
    } else if (s.is(i, "new")) {
        int j = i + 1;
        while (s.isKind(j, LexemeKind::Word) && s.is(j + 1, "."))
            j += 2;
        if (!s.isKind(j, LexemeKind::Word) && !(s.isKind(j, LexemeKind::Keyword) && isPrimitive(s.textOf(j))))
            return -1;
        ++j;
        if (s.is(j, "<")) {
            int depth = 0;
            for (int steps = 0; j < s.size() && steps < kLongestChain; ++j, ++steps) {
                // A >> closes two levels at once, so the depth can fall below zero; the check
                // after the loop refuses that, and also a list still open after kLongestChain
                // steps.
                depth += s.is(j, "<") ? 1 : s.is(j, ">") ? -1 : s.is(j, ">>") ? -2 : s.is(j, ">>>") ? -3 : 0;
                if (depth <= 0)
                    break;
            }
            if (depth != 0)
                return -1;
            ++j;
        }
        if (s.is(j, "(")) {
            // The body of an anonymous class belongs to the creation, so a member access after its
            // } still continues the chain.
            i = s.partner(j);
            if (i >= 0 && s.is(i + 1, "{"))
                i = s.partner(i + 1);
        } else if (s.is(j, "[")) {
            i = -1;
            while (s.is(j, "[")) {
                i = s.partner(j);
                if (i < 0)
                    return -1;
                j = i + 1;
            }
            // An array with an initialiser, new int[]{1, 2}, ends at the } and not at the ].
            if (s.is(j, "{"))
                i = s.partner(j);
        } else {
            return -1;
        }
    } else {
        return -1;
    }
    for (int steps = 0; i >= 0 && steps < kLongestChain; ++steps) {
        // A dot with no plain name after it, as in Foo.class, is not taken: the chain then ends
        // before the dot.
        if (s.is(i + 1, ".") && s.isKind(i + 2, LexemeKind::Word)) {
            i += 2;
            if (s.is(i + 1, "("))
                i = s.partner(i + 1);
        } else if (s.is(i + 1, "[")) {
            i = s.partner(i + 1);
        } else {
            return i;
        }
    }
    return -1;
}

// The way back from `end`, which must be the chain's last lexeme. Each step jumps from a part to
// what it is applied to: a.b(c)[0] goes from ] to the ) before it, over b and its dot to a.
int JavaExpressions::chainStart(int end) const
{
    const LexedSource &s = m_source;
    int i = end;
    for (int steps = 0; i >= 0 && steps < kLongestChain; ++steps) {
        if (s.is(i, ")")) {
            const int open = s.partner(i);
            if (open < 0)
                return -1;
            const int name = open - 1;
            if (s.isKind(name, LexemeKind::Word)) {
                if (s.is(name - 1, ".")) {
                    i = name - 2;
                    continue;
                }
                // A call without a receiver starts at its own name, as print(x) does, but new
                // File(x) starts at new.
                int k = name;
                if (s.is(k - 1, "new"))
                    return k - 1;
                return k;
            }
            if (s.is(name, ">")) {
                // new ArrayList<>()
                int k = name;
                // In new ArrayList<>() k goes from > back to <; the type name is then at k - 1 and
                // new at k - 2. The next loop steps over a package in front of the name.
                while (k >= 0 && !s.is(k, "<") && k > name - kLongestChain)
                    --k;
                while (s.isKind(k - 1, LexemeKind::Word) && s.is(k - 2, "."))
                    k -= 2;
                return s.is(k - 2, "new") ? k - 2 : -1;
            }
            // (expression)
            return open;
        }
        if (s.is(i, "]")) {
            const int open = s.partner(i);
            if (open < 0)
                return -1;
            i = open - 1;
            continue;
        }
        if (s.isKind(i, LexemeKind::Word) || !literalType(s, i).isEmpty() || s.is(i, "this")) {
            if (s.is(i - 1, ".")) {
                i -= 2;
                continue;
            }
            return i;
        }
        return -1;
    }
    return -1;
}

// `owner` is a type name, class:Name for a static use, this, or empty when the part before is
// unknown. `call` tells a method from a field of the same name. Known library types are tried
// first, the names declared in the file last.
QString JavaExpressions::memberType(const QString &owner, const QString &member, bool call) const
{
    static const QStringList stringToString{"toUpperCase", "toLowerCase", "trim", "strip", "stripLeading",
                                            "stripTrailing", "substring", "replace", "replaceAll", "replaceFirst",
                                            "concat", "repeat", "intern", "formatted", "toString"};
    static const QStringList stringToInt{"length", "indexOf", "lastIndexOf", "compareTo", "compareToIgnoreCase",
                                         "hashCode", "codePointAt"};
    static const QStringList stringToBoolean{"equals", "equalsIgnoreCase", "isEmpty", "isBlank", "contains",
                                             "startsWith", "endsWith", "matches"};
    // Tested before the owner matters, so a chain can regain a type here: sb.append(x) has none,
    // yet sb.append(x).toString() is a String.
    if (call && member == QLatin1String("toString"))
        return QStringLiteral("String");
    if (!call && member == QLatin1String("length") && owner.endsWith(QLatin1String("[]")))
        return QStringLiteral("int");
    if (owner == QLatin1String("String") && call) {
        if (stringToString.contains(member))
            return QStringLiteral("String");
        if (stringToInt.contains(member))
            return QStringLiteral("int");
        if (stringToBoolean.contains(member))
            return QStringLiteral("boolean");
        if (member == QLatin1String("charAt"))
            return QStringLiteral("char");
        if (member == QLatin1String("split"))
            return QStringLiteral("String[]");
        if (member == QLatin1String("toCharArray"))
            return QStringLiteral("char[]");
        // Returning at once keeps an unlisted String method from the lookup at the end, where a
        // method of the file with the same name would lend its type.
        return QString();
    }
    if (owner == QLatin1String("Scanner") && call) {
        if (member == QLatin1String("next") || member == QLatin1String("nextLine"))
            return QStringLiteral("String");
        if (member == QLatin1String("nextInt"))
            return QStringLiteral("int");
        if (member == QLatin1String("nextLong"))
            return QStringLiteral("long");
        if (member == QLatin1String("nextDouble"))
            return QStringLiteral("double");
        return QString();
    }
    if (owner == QLatin1String("BufferedReader") && call)
        return member == QLatin1String("readLine") ? QStringLiteral("String") : QString();
    if (owner == QLatin1String("StringBuilder") && call) {
        if (member == QLatin1String("length") || member == QLatin1String("indexOf"))
            return QStringLiteral("int");
        if (member == QLatin1String("charAt"))
            return QStringLiteral("char");
        return QString();
    }
    if (owner == QLatin1String("class:String") && call)
        return QStringList{"valueOf", "format", "join", "copyValueOf"}.contains(member) ? QStringLiteral("String")
                                                                                        : QString();
    if (owner == QLatin1String("class:Integer")) {
        if (call && member == QLatin1String("parseInt"))
            return QStringLiteral("int");
        if (!call && (member == QLatin1String("MAX_VALUE") || member == QLatin1String("MIN_VALUE")))
            return QStringLiteral("int");
        return QString();
    }
    if (owner == QLatin1String("class:Long") && call && member == QLatin1String("parseLong"))
        return QStringLiteral("long");
    if (owner == QLatin1String("class:Double") && call && member == QLatin1String("parseDouble"))
        return QStringLiteral("double");
    if (owner == QLatin1String("class:Math")) {
        if (!call && (member == QLatin1String("PI") || member == QLatin1String("E")))
            return QStringLiteral("double");
        // These give a double whatever they are passed. abs, max, min and round take their type
        // from their arguments, which are not known here, so they stay untyped.
        if (call && QStringList{"sqrt", "pow", "random", "floor", "ceil", "sin", "cos", "tan", "log", "exp",
                                "cbrt", "hypot"}
                        .contains(member))
            return QStringLiteral("double");
        return QString();
    }
    if (owner.startsWith(QLatin1String("class:")))
        return QString();
    // The file's own classes: a field or a method the file declares with one type.
    if (owner.isEmpty() || owner == QLatin1String("this") || !owner[0].isUpper()
        || !QStringList{"List", "ArrayList", "LinkedList", "Map", "HashMap", "TreeMap", "Set", "HashSet", "Iterator",
                        "Optional", "Object", "Integer", "Double", "Character", "Boolean", "Long"}
                .contains(owner))
        return call ? m_methods.value(member) : m_variables.value(member);
    // Reached for the library types listed above: size() on a List stays untyped, even if the file
    // declares a size() of its own.
    return QString();
}

QString JavaExpressions::chainType(int first, int last) const
{
    return typeOf(first, last, 0);
}

// `i` is the last lexeme read and `type` the type of the chain up to it. The primary sets both,
// then each round of the loop takes one member or index.
QString JavaExpressions::typeOf(int first, int last, int depth) const
{
    const LexedSource &s = m_source;
    // Each nested parenthesis adds one to the depth: x inside 15 pairs is still typed, inside 16
    // it is not.
    if (depth >= kDeepestTyping || first < 0 || last < first)
        return QString();

    int i = first;
    QString type = literalType(s, i);
    if (!type.isEmpty()) {
        // a literal
    } else if (s.is(i, "this")) {
        type = QStringLiteral("this");
    } else if (s.isKind(i, LexemeKind::Word)) {
        const QString name = QString::fromUtf8(s.textOf(i));
        if (s.is(i + 1, "(")) {
            type = m_methods.value(name);
            i = s.partner(i + 1);
        } else if (s.is(i + 1, ".") && name[0].isUpper() && !m_variables.contains(name)) {
            // The prefix keeps static members apart from those of a value: Math.sqrt(2) asks
            // memberType about class:Math and gets double. A capitalised name that is a known
            // variable does not come here, even when its type is unknown.
            type = QStringLiteral("class:") + name;
        } else {
            type = declaredType(name);
        }
    } else if (s.is(i, "(")) {
        const int close = s.partner(i);
        if (close < 0)
            return QString();
        // The content is typed only if it is one chain up to the closing parenthesis. In (a + b)
        // the chain ends at a, so the type stays empty, but the walk goes on after the ) and a
        // toString() there still gives String.
        if (chainEnd(i + 1) == close - 1)
            type = typeOf(i + 1, close - 1, depth + 1);
        i = close;
    } else if (s.is(i, "new")) {
        int j = i + 1;
        while (s.isKind(j, LexemeKind::Word) && s.is(j + 1, "."))
            j += 2;
        type = QString::fromUtf8(s.textOf(j));
        // Checks the form of the creation and the pairing of its brackets before the partners are
        // followed below.
        const int end = chainEnd(i);
        if (end < 0)
            return QString();
        // The creation's own end, before any member after it.
        int k = j + 1;
        while (k <= end && !s.is(k, "(") && !s.is(k, "["))
            ++k;
        if (s.is(k, "[")) {
            // Each pair of brackets adds a dimension: new int[2][3] becomes int[][], and i ends on
            // the last ] or, with an initialiser, on its }.
            while (s.is(k, "[")) {
                type += QLatin1String("[]");
                k = s.partner(k) + 1;
            }
            i = s.is(k, "{") ? s.partner(k) : k - 1;
        } else {
            i = s.partner(k);
            if (s.is(i + 1, "{"))
                i = s.partner(i + 1);
        }
    } else {
        return QString();
    }
    for (int steps = 0; i >= 0 && i < last && steps < kLongestChain; ++steps) {
        if (s.is(i + 1, ".") && s.isKind(i + 2, LexemeKind::Word)) {
            const QString member = QString::fromUtf8(s.textOf(i + 2));
            i += 2;
            const bool call = s.is(i + 1, "(");
            type = memberType(type, member, call);
            if (call)
                i = s.partner(i + 1);
        } else if (s.is(i + 1, "[")) {
            // Taking an element of something that is no array, or of an unknown type, leaves the
            // type empty.
            type = elementOf(type);
            i = s.partner(i + 1);
        } else {
            return QString();
        }
    }
    // The walk must land exactly on `last`. If `last` lies inside the arguments of a call, i jumps
    // past it with the closing parenthesis and the answer is empty.
    return i == last ? type : QString();
}

} // namespace kelda
