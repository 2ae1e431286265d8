/*
 * Reads the source line javac printed, with its caret column, for a few common slips, and builds
 * the text the pupil should have written. The readers don't depend on one another and share
 * nothing that changes, only constant tables and compiled patterns. Those that start from the
 * caret get it through caretIn and give up with an empty result at the first check that fails, so
 * a line that fits only partly yields no advice. statementOutsideMethod needs the line alone,
 * javaLangClassLike just a name.
 */
#include "compile_run/rules/javac_line_reading.h"

#include <QRegularExpression>

namespace kelda {

namespace {

// Letters of any alphabet count, so a name in Cyrillic is read whole.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The caret's column when it lies within the printed line, else -1.
int caretIn(const JavacDiagnostic &d)
{
    // A column equal to the length is let through, for a caret just past the last character.
    // left() and mid() take it as it is, but code that reads s[c] must check the upper bound
    // itself.
    return d.column >= 0 && d.column <= d.sourceLine.size() ? d.column : -1;
}

// Where the bracket that closes the one at `open` stands in `text`, or -1.
qsizetype closingBracket(const QString &text, qsizetype open)
{
    // Starts at `open` itself, so depth is 1 after the first step and the bracket that brings it
    // back to 0 is the match. A call that goes on in the next line gives -1.
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
}

} // namespace

const QStringList &javaLangClasses()
{
    static const QStringList classes{"System",  "String",  "Math",          "Integer", "Double",
                                     "Character", "Boolean", "Long",        "Float",   "Short",
                                     "Byte",    "Object",  "StringBuilder", "Thread",  "Exception",
                                     "Runtime", "Number",  "Comparable",    "Iterable", "Override"};
    return classes;
}

QString javaLangClassLike(const QString &name)
{
    for (const QString &c : javaLangClasses()) {
        // The exact spelling is passed over, so "String" gives nothing while "string" gives
        // "String".
        if (c != name && c.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return QString();
}

CallWithType typeWrittenInCall(const JavacDiagnostic &d)
{
    const int c = caretIn(d);
    if (c < 0)
        return {};
    const QString &s = d.sourceLine;
    // println(int x): the caret on the name after the type.
    static const QRegularExpression before(
        QStringLiteral("((?:[A-Za-z_]\\w*\\.)*([A-Za-z_]\\w*))\\s*\\(([^()]*,\\s*)?((?:int|long|short|byte|char|"
                       "boolean|double|float|[A-Z]\\w*)(?:<[\\w<>, ?]*>)?(?:\\[\\])*)(\\s*)$"));
    // The two patterns meet at the caret: `before` must end there and `after` must begin there. In
    // `before`, group 2 is the method's bare name, 3 the arguments already passed, 4 the type and
    // 5 the blanks after it.
    static const QRegularExpression after(QStringLiteral("^(\\s*)([A-Za-z_]\\w*)\\s*([,)])"));
    const QString left = s.left(c);
    const QRegularExpressionMatch m = before.match(left);
    const QRegularExpressionMatch name = after.match(s.mid(c));
    // Without a blank on either side of the caret, type and name would be two halves of one word,
    // as in "foo(Str" and "ing)".
    if (!m.hasMatch() || !name.hasMatch() || (m.captured(5).isEmpty() && name.captured(1).isEmpty()))
        return {};
    // "void print(String s)" declares a method; a call stands alone, after
    // "=", "(", "return" and the like.
    const QString ahead = left.left(m.capturedStart(1)).trimmed();
    // A word, ">" or "]" before the name is taken for a return type, which makes the line a
    // declaration. "return" and "new" end in a letter too, but a call may follow them.
    if (!ahead.isEmpty() && (isWordChar(ahead.back()) || ahead.endsWith(QLatin1Char('>')) || ahead.endsWith(QLatin1Char(']')))
        && !ahead.endsWith(QLatin1String("return")) && !ahead.endsWith(QLatin1String("new")))
        return {};
    const QString more = name.captured(3) == QLatin1String(",") ? QStringLiteral(", …") : QString();
    CallWithType call;
    call.written = m.captured(2) + QLatin1Char('(') + m.captured(3) + m.captured(4) + QLatin1Char(' ')
                   + name.captured(2) + more + QLatin1Char(')');
    call.fixed = m.captured(2) + QLatin1Char('(') + m.captured(3) + name.captured(2) + more + QLatin1Char(')');
    return call;
}

QString creationWithNew(const JavacDiagnostic &d, const QString &name)
{
    // The compiler's caret must stand on the name itself; elsewhere in the line the same word
    // proves nothing.
    const int c = caretIn(d);
    if (c < 0 || name.isEmpty() || !name[0].isUpper())
        return QString();
    const QString &s = d.sourceLine;
    if (!s.mid(c).startsWith(name))
        return QString();
    // After a dot the name is a method of something else, and after "new" nothing is missing.
    const QString left = s.left(c).trimmed();
    if (left.endsWith(QLatin1Char('.')) || left.endsWith(QLatin1String("new")))
        return QString();
    static const QStringList classes{
        "Scanner",    "StringBuilder", "ArrayList",   "LinkedList",   "HashMap",   "HashSet", "TreeMap",
        "TreeSet",    "Random",        "File",        "FileReader",   "FileWriter", "BufferedReader",
        "InputStreamReader", "PrintWriter", "Thread", "Date",         "String",    "Integer", "Object",
        "Exception",  "RuntimeException", "IllegalArgumentException", "Point",     "Color",   "Font",
        "JFrame",     "JButton",       "JLabel",      "JPanel",       "JTextField", "Label",  "Button",
        "Stage",      "Scene"};
    // "Scanner in = Scanner(...)": declared with the same type.
    const QRegularExpression declared(QStringLiteral("\\b") + QRegularExpression::escape(name)
                                      + QStringLiteral("\\s*(<[^>]*>)?(\\[\\])*\\s+\\w+\\s*=$"));
    // A class that isn't in the list still counts when the line declares its variable with the
    // same type, as in "Dog d = Dog(3)", where `left` ends with "Dog d =".
    if (!classes.contains(name) && !declared.match(left).hasMatch())
        return QString();
    const qsizetype open = s.indexOf(QLatin1Char('('), c + name.size());
    if (open < 0 || !s.mid(c + name.size(), open - c - name.size()).trimmed().isEmpty())
        return QString();
    // When the brackets close on a later line, the arguments are shown as "(…)".
    const qsizetype close = closingBracket(s, open);
    const QString call = close > 0 ? s.mid(c, close - c + 1) : name + QStringLiteral("(…)");
    return QStringLiteral("new ") + call;
}

QString conditionWithComparison(const JavacDiagnostic &d)
{
    const int c = caretIn(d);
    const QString &s = d.sourceLine;
    // Zero is turned down as well, because the next check reads s[c - 1].
    if (c <= 0 || c >= s.size() || s[c] != QLatin1Char('='))
        return QString();
    // The neighbours rule out "==", "<=", "+=" and the other operators that contain "=".
    if ((c + 1 < s.size() && s[c + 1] == QLatin1Char('=')) || QStringLiteral("=!<>+-*/%&|^").contains(s[c - 1]))
        return QString();
    // The parentheses around it, and the if or while before them.
    qsizetype lo = c - 1;
    // Goes left to the first "(" that isn't closed before the caret. In "if (f(a) = 5)" the
    // brackets of f(a) cancel out, and the loop stops at the one after "if".
    for (int depth = 0; lo >= 0; --lo) {
        if (s[lo] == QLatin1Char(')'))
            ++depth;
        else if (s[lo] == QLatin1Char('(') && depth-- == 0)
            break;
    }
    if (lo < 0)
        return QString();
    const qsizetype hi = closingBracket(s, lo);
    // The bracket must follow if or while directly, so "while ((s = next()) != null)", a proper
    // assignment, gets no advice.
    static const QRegularExpression header(QStringLiteral("\\b(if|while)\\s*$"));
    if (hi < 0 || !header.match(s.left(lo)).hasMatch())
        return QString();
    QString condition = s.mid(lo + 1, hi - lo - 1);
    // The index is moved from the line to the condition: in "if (x = 5)" lo is 3 and c is 6, so
    // position 2 of "x = 5" is replaced.
    condition.replace(c - lo - 1, 1, QStringLiteral("=="));
    return condition.trimmed();
}

bool statementOutsideMethod(const JavacDiagnostic &d)
{
    // Takes a call ending in ";", an assignment or step such as "x++;", or a line that begins with
    // a control keyword. "int x = 5;" doesn't match, since a field may stand in a class's body.
    static const QRegularExpression statement(QStringLiteral(
        "^(([\\w.]+\\s*\\(.*\\)\\s*;)|(\\w+(\\[[^\\]]*\\])?\\s*(=|\\+=|-=|\\*=|/=|\\+\\+|--)[^=].*)|"
        "((if|for|while|switch|return|do)\\b.*))$"));
    return statement.match(d.sourceLine.trimmed()).hasMatch();
}

QString nameBeforeCaret(const JavacDiagnostic &d)
{
    const int c = caretIn(d);
    if (c <= 0)
        return QString();
    const QString &s = d.sourceLine;
    qsizetype end = c;
    // Blanks between the name and the caret are skipped. If what stands before them is no word
    // character, such as ")", the result is empty.
    while (end > 0 && s[end - 1].isSpace())
        --end;
    qsizetype start = end;
    while (start > 0 && isWordChar(s[start - 1]))
        --start;
    return s.mid(start, end - start);
}

QString nameAtCaret(const JavacDiagnostic &d)
{
    const int c = caretIn(d);
    if (c < 0)
        return QString();
    const QString &s = d.sourceLine;
    // Reads to the right only, so a caret inside a name gives just the rest of it.
    qsizetype end = c;
    while (end < s.size() && isWordChar(s[end]))
        ++end;
    return s.mid(c, end - c);
}

} // namespace kelda
