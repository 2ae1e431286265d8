/*
 * Names the block that a { opens, in the two Russian cases the explanations need, by looking back
 * at the lexemes before the brace, and gives the small line lookups the brace and parenthesis
 * finders share. It works on the lexemes through Reader and keeps no state, so a call depends on
 * the source alone. Lines and lexemes are counted from 0 here; the callers add 1 for what the
 * pupil sees.
 */
#include "compile_run/rules/bracket_reading.h"

#include <QStringList>

namespace kelda::bracket_reading {

namespace {

// The name is put after both forms unchanged: "метода" and "метод" with the name main give "метода
// «main»" and "метод «main»". Without a name the forms stand alone.
BlockName named(const char *genitive, const char *accusative, const QString &name = QString())
{
    const auto fill = [&name](const char *form) {
        const QString text = QString::fromUtf8(form);
        return name.isEmpty() ? text : text + QStringLiteral(" «%1»").arg(name);
    };
    return BlockName{fill(genitive), fill(accusative)};
}

} // namespace

BlockName blockName(const Reader &r, int brace)
{
    const LexedSource &s = r.src;
    const int p = brace - 1;
    if (s.is(p, ")")) {
        const int open = s.partner(p);
        const int w = open - 1;
        if (s.is(w, "if"))
            return named("блока if", "блок if");
        if (s.is(w, "for"))
            return named("цикла for", "цикл for");
        if (s.is(w, "while"))
            return named("цикла while", "цикл while");
        if (s.is(w, "switch"))
            return named("блока switch", "блок switch");
        if (s.is(w, "catch"))
            return named("блока catch", "блок catch");
        if (s.is(w, "try"))
            return named("блока try", "блок try");
        // A ) that has no partner gives a negative `open`, and the brace is then called a plain
        // block instead of being read as a method's.
        if (open >= 0 && s.isKind(w, LexemeKind::Word)) {
            const QString name = r.text(w);
            // new Name(...) { : an anonymous class.
            int k = w - 1;
            // Steps back over a qualified name, so that "new java.util.Foo() {" is recognised too.
            // This has to come before the constructor test, which would take the keyword "new" for
            // a modifier.
            while (k >= 0 && (s.is(k, ".") || s.isKind(k, LexemeKind::Word)))
                --k;
            if (s.is(k, "new"))
                return named("анонимного класса", "анонимный класс");
            // A type before the name makes a method; a modifier alone, a constructor.
            const int before = w - 1;
            static const QStringList primitives{"void", "int", "long", "double", "float", "boolean", "char",
                                                "byte", "short"};
            // The primitive types and void are reserved words in Java, so they are matched by
            // their text before the keyword test below: "void main() {" is a method, "public
            // Main() {" a constructor.
            if (s.isKind(before, LexemeKind::Word) || s.is(before, ">") || s.is(before, "]")
                || primitives.contains(r.text(before)))
                return named("метода", "метод", name);
            if (s.isKind(before, LexemeKind::Keyword) || before < 0 || s.is(before, "}") || s.is(before, ";")
                || s.is(before, "{"))
                return named("конструктора", "конструктор", name);
        }
        return named("блока", "блок");
    }
    if (s.is(p, "else"))
        return named("блока else", "блок else");
    if (s.is(p, "do"))
        return named("цикла do", "цикл do");
    if (s.is(p, "try"))
        return named("блока try", "блок try");
    if (s.is(p, "finally"))
        return named("блока finally", "блок finally");
    if (s.is(p, "->"))
        return named("лямбда-выражения", "лямбда-выражение");
    if (s.is(p, "=") || s.is(p, "]") || s.is(p, ",") || s.is(p, "{"))
        return named("массива", "массив");
    // class Name ... {
    for (int k = p; k >= 0 && k > p - 40; --k) {
        // The end of an earlier statement or block ends the header, so a class declared further up
        // does not lend its name to this brace.
        if (s.is(k, ";") || s.is(k, "{") || s.is(k, "}"))
            break;
        // Looks at pairs of lexemes: in "class A extends B {" the walk from the brace passes B,
        // "extends" and A, until k is at "class" and k + 1 at the name.
        if (!s.isKind(k + 1, LexemeKind::Word))
            continue;
        const QString name = r.text(k + 1);
        if (s.is(k, "class"))
            return named("класса", "класс", name);
        if (s.is(k, "interface"))
            return named("интерфейса", "интерфейс", name);
        if (s.is(k, "enum"))
            return named("перечисления", "перечисление", name);
        if (s.is(k, "record"))
            return named("записи", "запись", name);
    }
    return named("блока", "блок");
}

bool isHeaderKeyword(const LexedSource &s, int i)
{
    return s.is(i, "if") || s.is(i, "for") || s.is(i, "while") || s.is(i, "switch") || s.is(i, "else")
           || s.is(i, "do") || s.is(i, "try") || s.is(i, "catch") || s.is(i, "finally");
}

int lastOn(const Reader &r, int l)
{
    // `end` is one past the line's last lexeme.
    return r.hasLexemes(l) ? r.line(l).end - 1 : -1;
}

int codeLineBefore(const Reader &r, int l)
{
    for (int k = l - 1; k >= 0; --k) {
        if (r.hasLexemes(k))
            return k;
    }
    return -1;
}

} // namespace kelda::bracket_reading
