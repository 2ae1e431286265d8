#pragma once

// What the lexemes of a source say about its simple expressions, for the
// rules that look for a pupil's mistakes: where a chain such as
// `s.trim().length()` or `a[i]` begins and ends, and its type where the file
// itself tells it: a literal, a name declared in the file with one type
// only, and the methods of the classes a pupil meets first (String,
// Scanner, ...). An empty type means "not known"; nothing is guessed.

#include "java/rules/java_lexemes.h"

#include <QHash>
#include <QString>

namespace kelda {

class JavaExpressions {
public:
    explicit JavaExpressions(const LexedSource &source);

    // The first lexeme of the chain that ends at `end`, or -1 when `end`
    // ends none.
    int chainStart(int end) const;
    // The last lexeme of the chain that starts at `start`, or -1.
    int chainEnd(int start) const;
    // The type of the chain [first, last]: "String", "int", "String[]",
    // "boolean", "null", ...; empty when not known.
    QString chainType(int first, int last) const;

    // The type the file declares a variable, field or parameter with, the
    // same wherever it is declared; empty when it declares it with none or
    // with several.
    QString declaredType(const QString &name) const;
    // Whether the lexeme at `index` is the name in a declaration.
    bool declaresName(int index) const;

    // The type of a literal lexeme, empty for any other.
    static QString literalType(const LexedSource &source, int index);
    static bool isIntegral(const QString &type);

private:
    void readDeclarations();
    // The first lexeme of the type that ends at `end`, or -1; the type's
    // name without its package into `type`.
    int typeStart(int end, QString &type) const;
    QString memberType(const QString &owner, const QString &member, bool call) const;
    QString typeOf(int first, int last, int depth) const;

    const LexedSource &m_source;
    QHash<QString, QString> m_variables; // name → type; "" where declared with several
    QHash<QString, QString> m_methods;   // name → result type; "" likewise
    std::vector<bool> m_declares;
};

} // namespace kelda
