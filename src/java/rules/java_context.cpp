/*
 * Decides whether a word in Java source is a keyword, an identifier or part of an annotation's
 * name. contextWord() takes the context by value, keeps the previous token aside and runs its
 * tests in a fixed order: annotation names, reserved words, names after a dot, module directives,
 * then the other contextual words. For several of these, Look reads ahead on the same line without
 * changing anything. The result travels back in the returned context, so words must be passed in
 * source order, each with the context left by the tokens before it.
 */
#include "java/rules/java_context.h"

#include "java/rules/java_literals.h"

#include <cstring>

namespace kelda::java_context {

using namespace java_scan;
using java_words::isModifierOrClass;
using java_words::isReserved;
using java_words::startsYieldValue;

namespace {

// Where a statement or a declaration may begin: a contextual word here can
// start one.
constexpr bool atStatementStart(Prev p)
{
    return p == Prev::None || p == Prev::Semi || p == Prev::LBrace || p == Prev::RBrace
        || p == Prev::Colon || p == Prev::HeaderClose || p == Prev::ElseDo;
}

// Where modifiers may go on (for a sealed or non-sealed that ends the line).
constexpr bool inModifiers(Prev p)
{
    // RParen is here for the end of an annotation's arguments, as in @A(1) sealed.
    return p == Prev::None || p == Prev::Semi || p == Prev::LBrace || p == Prev::RBrace
        || p == Prev::Modifier || p == Prev::AnnotationName || p == Prev::RParen;
}

// Lookahead on one line, from a word whose meaning depends on what follows.
// Where the deciding token would be on the next line, each rule takes the
// more likely reading.
struct Look {
    const unsigned char *s;
    int n;
    // Picks the findQuoteEnd variant when yieldStatement() skips a literal.
    bool decoded;
    Prev prev;  // the token before the word

    Look(Line line, Prev before)
        : s(line.s)
        , n(line.n)
        , decoded(line.decoded)
        , prev(before)
    {
    }

    // The next position that is not a blank or a comment, or n.
    int skipGap(int i) const
    {
        while (i < n) {
            const unsigned char c = s[i];
            if (kClass[c] == Blank) {
                ++i;
            } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
                // A comment left open on this line hides the rest of it, so callers see n, the
                // same answer as for a line that simply ends.
                const int e = findCommentEnd(s, i + 2, n);
                if (e < 0)
                    return n;
                i = e;
            } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
                return n;
            } else {
                return i;
            }
        }
        return n;
    }

    // The word at i, if one starts there.
    bool nextWord(int i, Word &w, int &end) const
    {
        // On false, w and end stay unset; callers must test the result before reading them.
        if (i >= n || kClass[s[i]] != Ident)
            return false;
        end = i;
        while (end < n && kIdent[s[end]])
            ++end;
        w = java_words::lookupWord(s + i, end - i);
        return true;
    }

    // "non-sealed" written together at i.
    bool nonSealedAt(int i) const
    {
        // Both neighbours are checked, so non-sealedX and xnon-sealed do not match.
        return n - i >= 10 && std::memcmp(s + i, "non-sealed", 10) == 0
            && (i + 10 == n || !kIdent[s[i + 10]]) && (i == 0 || !kIdent[s[i - 1]]);
    }

    bool sealedKeyword(int after, bool nonSealed) const;
    bool yieldStatement(int after) const;
    bool varType(int after) const;
    bool recordStart(int after) const;
};

bool Look::sealedKeyword(int after, bool nonSealed) const
{
    // With nothing left on the line, the token before the word decides.
    const int k = skipGap(after);
    if (k >= n)
        return inModifiers(prev);
    if (s[k] == '@') {
        if (nonSealed)
            return true;
        // "sealed @A class" continues the modifiers, while "sealed @interface" does not make
        // sealed a keyword.
        const int w = skipGap(k + 1);
        int e;
        Word next;
        return !(nextWord(w, next, e) && next == Word::Interface);
    }
    Word next;
    int e;
    if (!nextWord(k, next, e))
        return false;
    // nextWord() stops at the hyphen and sees just "non", so the full spelling has to be tested
    // before the word itself.
    if (nonSealedAt(k))
        return true;
    return next == Word::Sealed || isModifierOrClass(next);
}

// javac's rule for "yield" at the start of a statement: what follows decides
// between a yield statement and a use of a variable or method named yield.
bool Look::yieldStatement(int after) const
{
    const int k = skipGap(after);
    if (k >= n)
        return true;  // the value follows on the next line
    const unsigned char c = s[k];
    const unsigned char d = k + 1 < n ? s[k + 1] : 0;
    switch (kClass[c]) {
    case Ident: {
        Word w;
        int e;
        nextWord(k, w, e);
        return !isReserved(w) || startsYieldValue(w);
    }
    case Digit:
    case Quote:
    case Apos:
        return true;
    // "yield .5" yields a number; "yield.x" uses a name.
    case Dot:
        return isDigit(d);
    case Op:
        break;
    default:
        return false;
    }
    switch (c) {
    case '+':
    case '-':
        // "yield++;" increments a variable, but "yield ++x;" yields a value: a ';' right after the
        // second sign tells them apart.
        if (d == c) {
            const int t = skipGap(k + 2);
            return t >= n || s[t] != ';';
        }
        // "yield -1" is a statement; "yield -= 1" and the lambda "yield -> 1" are not.
        return d != '=' && !(c == '-' && d == '>');
    case '!':
        return d != '=';
    case '~':
    case ';':
        return true;
    // Scans to the matching parenthesis. "yield (x)" is a statement, "yield(a, b)" and "yield()"
    // are calls, and "yield (a, b) -> a" is a statement again because an arrow follows.
    case '(': {
        int depth = 1;
        bool comma = false;
        bool empty = true;
        int i = k + 1;
        while (i < n) {
            i = skipGap(i);
            if (i >= n)
                break;
            const unsigned char b = s[i];
            // Literals are skipped whole, so a parenthesis or comma inside one is not counted. Any
            // negative result, unclosed or kEscape, ends the scan.
            if (b == '"' || b == '\'') {
                const int e = (decoded ? findQuoteEnd<true>(s, i + 1, n, b) : findQuoteEnd<false>(s, i + 1, n, b));
                if (e < 0)
                    break;
                i = e;
                empty = false;
                continue;
            }
            ++i;
            if (b == '(') {
                ++depth;
            } else if (b == ')') {
                if (--depth == 0) {
                    const int t = skipGap(i);
                    const bool arrow = t + 1 < n && s[t] == '-' && s[t + 1] == '>';
                    return (!comma && !empty) || arrow;
                }
            } else if (b == ',' && depth == 1) {
                comma = true;
            }
            empty = false;
        }
        // The closing parenthesis is not on this line, so the commas seen so far decide.
        return !comma;
    }
    default:
        return false;
    }
}

// "var" is a type when a name follows: var x = ..., (var a, var b) -> ...
bool Look::varType(int after) const
{
    // At the end of the line nextWord() fails, so a trailing "var" stays an identifier.
    const int k = skipGap(after);
    Word w;
    int e;
    return nextWord(k, w, e) && !isReserved(w);
}

// javac's rule: "record" starts a declaration when a name and then '(' or '<'
// follow.
bool Look::recordStart(int after) const
{
    const int k = skipGap(after);
    if (k >= n)
        return atStatementStart(prev) || inModifiers(prev);
    Word w;
    int e;
    if (!nextWord(k, w, e) || isReserved(w))
        return false;
    const int t = skipGap(e);
    // "record Point" at the end of a line is accepted; "record r = x" is refused at the '='.
    return t >= n || s[t] == '(' || s[t] == '<';
}

}  // namespace

WordOutcome contextWord(Line line, Context cx, Word w, int i, int j)
{
    const Look look(line, cx.prev);
    const Prev before = cx.prev;
    // Set first, so each path that ends in a plain identifier already has the right previous
    // token; the keyword paths that need another value overwrite it.
    cx.prev = Prev::Ident;

    if (before == Prev::At || before == Prev::AnnotationDot) {
        if (w == Word::Interface && before == Prev::At) {
            cx.prev = Prev::ClassKw;
            cx.setClassHeader(true);
            return {cx, TokenKind::Keyword, j};
        }
        if (!isReserved(w)) {
            cx.prev = Prev::AnnotationName;
            return {cx, TokenKind::Annotation, j};
        }
    }

    if (isReserved(w)) {
        cx.prev = prevAfter(w);
        // In Foo.class the word follows a dot and opens no declaration, so it must not let permits
        // become a keyword.
        if (w == Word::Class || w == Word::Interface)
            cx.setClassHeader(before != Prev::Dot);
        return {cx, TokenKind::Keyword, j};
    }
    if (w == Word::None)
        return {cx, TokenKind::Identifier, j};
    // Stands before the module tests so that a package part such as "to" in "exports a.to.b"
    // remains a name.
    if (before == Prev::Dot)
        return {cx, TokenKind::Identifier, j};

    // Module declarations: the words of the header and of each directive.
    if (cx.module() != ModuleStep::None) {
        switch (cx.module()) {
        case ModuleStep::Body:
            if (before == Prev::LBrace || before == Prev::Semi) {
                cx.setModule(directiveAfter(w));
                // Rest alone does not prove a directive, so "uses", which has no further keywords,
                // is named explicitly.
                if (cx.module() != ModuleStep::Rest || w == Word::Uses)
                    return {cx, TokenKind::Keyword, j};
            }
            cx.setModule(ModuleStep::Rest);
            return {cx, TokenKind::Identifier, j};
        case ModuleStep::Requires:
            // In "requires transitive;" and "requires transitive.x;" the word is the module's
            // name; before anything else it is the modifier. Reserved words return earlier and
            // leave this step in force.
            if (w == Word::Transitive) {
                const int k = look.skipGap(j);
                if (k >= look.n || (look.s[k] != ';' && look.s[k] != '.')) {
                    cx.setModule(ModuleStep::RequiresTransitive);
                    return {cx, TokenKind::Keyword, j};
                }
            }
            cx.setModule(ModuleStep::Rest);
            return {cx, TokenKind::Identifier, j};
        case ModuleStep::RequiresTransitive:
            // The word after the modifier is a name, even a second "transitive".
            cx.setModule(ModuleStep::Rest);
            return {cx, TokenKind::Identifier, j};
        case ModuleStep::Exports:
            // Moving to Rest makes a later "to" in the same directive a name; semicolon() then
            // returns the step to Body.
            if (w == Word::To && before == Prev::Ident) {
                cx.setModule(ModuleStep::Rest);
                return {cx, TokenKind::Keyword, j};
            }
            return {cx, TokenKind::Identifier, j};
        case ModuleStep::Provides:
            if (w == Word::With && before == Prev::Ident) {
                cx.setModule(ModuleStep::Rest);
                return {cx, TokenKind::Keyword, j};
            }
            return {cx, TokenKind::Identifier, j};
        // Header and Rest come here: their words are names.
        default:
            return {cx, TokenKind::Identifier, j};
        }
    }

    switch (w) {
    case Word::Var:
        if (look.varType(j)) {
            cx.prev = Prev::Keyword;
            return {cx, TokenKind::Keyword, j};
        }
        break;
    case Word::Yield:
        if (atStatementStart(before) && look.yieldStatement(j)) {
            cx.prev = Prev::Keyword;
            return {cx, TokenKind::Keyword, j};
        }
        break;
    case Word::Record:
        if (look.recordStart(j)) {
            cx.prev = Prev::Keyword;
            return {cx, TokenKind::Keyword, j};
        }
        break;
    case Word::Sealed:
        if (look.sealedKeyword(j, false)) {
            cx.prev = Prev::Modifier;
            return {cx, TokenKind::Keyword, j};
        }
        break;
    case Word::Non:
        // The token grows to cover all ten bytes. Otherwise j is untouched and "non" alone is the
        // identifier, as in the subtraction "non - sealed".
        if (look.nonSealedAt(i) && look.sealedKeyword(i + 10, true)) {
            j = i + 10;
            cx.prev = Prev::Modifier;
            return {cx, TokenKind::Keyword, j};
        }
        break;
    case Word::Permits:
        if (cx.classHeader())
            return {cx, TokenKind::Keyword, j};
        break;
    case Word::Module:
    case Word::Open:
        // A module declaration can follow the file's start, an import's ';' or an annotation, and
        // nothing after the first counted '{'.
        if (!cx.seenBrace()
            && (before == Prev::None || before == Prev::Semi || before == Prev::RParen
                || before == Prev::AnnotationName || (before == Prev::Open && w == Word::Module))) {
            const int k = look.skipGap(j);
            Word next;
            int e;
            // The Header step lets openBrace() enter Body at the '{'.
            if (w == Word::Module && (k >= look.n || look.nextWord(k, next, e))) {
                cx.setModule(ModuleStep::Header);
                cx.prev = Prev::Keyword;
                return {cx, TokenKind::Keyword, j};
            }
            if (w == Word::Open && (k >= look.n || (look.nextWord(k, next, e) && next == Word::Module))) {
                // Prev::Open is what allows the "module" that comes next; the module step does not
                // change yet.
                cx.prev = Prev::Open;
                return {cx, TokenKind::Keyword, j};
            }
        }
        break;
    default:
        break;
    }
    return {cx, TokenKind::Identifier, j};
}


bool annotationAt(Line line, int i)
{
    // Prev::Other is a filler: skipGap() and nextWord() do not read prev.
    const Look look(line, Prev::Other);
    const int k = look.skipGap(i + 1);
    Word w;
    int e;
    // False for @interface, since that word is reserved.
    return k >= line.n || (look.nextWord(k, w, e) && !isReserved(w));
}

bool annotationDotAt(Line line, int i)
{
    const Look look(line, Prev::Other);
    const int k = look.skipGap(i + 1);
    // Unlike annotationAt(), the end of the line answers false, and reserved words are not ruled
    // out.
    return k < line.n && kClass[line.s[k]] == Ident;
}

}  // namespace kelda::java_context
