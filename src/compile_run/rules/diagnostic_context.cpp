/*
 * Reads javac's diagnostics in order and adds what can only be told from several of them together,
 * or from the source. The first pass carries what it has learned of missing imports forward from
 * one diagnostic to the next, so an error is related only to ones before it in the list. The
 * second pass lexes the source when a bracket error first needs it and moves such errors to the
 * place of the mistake. The passes must run in that order: the first compares javac's own lines
 * and columns, which the second overwrites, and a bracket explanation replaces a finding the first
 * pass left.
 */
#include "compile_run/rules/diagnostic_context.h"

#include "compile_run/rules/bracket_finder.h"

#include "java/rules/java_lexemes.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace kelda {

namespace {

// The messages javac gives when it cannot read a statement.
bool isSyntaxError(const JavacDiagnostic &d)
{
    // The blank before "expected" belongs to the test: "';' expected" passes, a message that
    // merely ends in the word inside a name does not.
    return d.isError()
           && (d.message.endsWith(QLatin1String(" expected")) || d.message == QLatin1String("not a statement")
               || d.message.startsWith(QLatin1String("illegal start of ")));
}

// Both callers put these words after "из", hence the genitive.
QString missingPackageWords(const QString &package)
{
    return package.startsWith(QLatin1String("javafx"))
               ? QStringLiteral("пакета «%1», которого нет в этом JDK").arg(package)
               : QStringLiteral("пакета «%1», которого нет").arg(package);
}

// Ends in a blank because the callers append a further sentence directly.
QString followsText(int line)
{
    return QStringLiteral("Это следствие ошибки в строке %1: исправьте её, и эта ошибка уйдёт сама. ").arg(line);
}

// The packages that do not exist, as their imports named them.
struct MissingImports {
    // For "import javafx.application.Application;" this holds Application → javafx.application.
    QHash<QString, QString> classes;  // simple name → its package
    QStringList wildcards;            // packages imported whole
    int firstLine = 0;                // where the first such import stands
    QHash<QString, QString> heirs;    // a class of the source → the missing class it extends
    QHash<QString, QString> heirPackages;

    bool any() const { return !classes.isEmpty() || !wildcards.isEmpty(); }
    // The package a name would have come from; empty when none.
    QString packageOf(const QString &name) const
    {
        // A class imported by name wins over a wildcard. A wildcard import gives no class names,
        // so only a name with a capital first letter is put down to one, and with several
        // wildcards the first is named.
        if (classes.contains(name))
            return classes.value(name);
        if (!wildcards.isEmpty() && !name.isEmpty() && name[0].isUpper())
            return wildcards.first();
        return QString();
    }
};

void noteMissingImport(MissingImports &missing, const JavacDiagnostic &d, const QString &package)
{
    // Matches the source line javac printed. A package missing from a qualified name inside the
    // code does not match, so it adds nothing here. The last part before the semicolon is the
    // third capture: a simple name or "*".
    static const QRegularExpression import(QStringLiteral("^\\s*import\\s+(static\\s+)?([\\w.]+?)\\.(\\w+|\\*)\\s*;"));
    const QRegularExpressionMatch m = import.match(d.sourceLine);
    if (!m.hasMatch())
        return;
    // 0 stands for "none yet", so later missing imports leave the first line in place.
    if (missing.firstLine == 0)
        missing.firstLine = d.line;
    if (m.captured(3) == QLatin1String("*"))
        missing.wildcards.append(package);
    else
        missing.classes.insert(m.captured(3), package);
}

// An error that follows from a missing import: the class itself, or what a
// class that extends it would have had from it.
QString importConsequence(MissingImports &missing, const JavacDiagnostic &d)
{
    static const QRegularExpression kindAndName(QStringLiteral("^(class|variable|method|interface) (\\w+)"));
    static const QRegularExpression locationClass(QStringLiteral("^class (\\w+)$"));
    if (d.message == QLatin1String("cannot find symbol")) {
        const QRegularExpressionMatch m = kindAndName.match(furtherLine(d, QLatin1String("symbol")));
        const QString name = m.captured(2);
        // A variable counts as well as a class: for Color.RED with Color unknown, javac calls
        // Color a variable. A missing method is left to the inheritance check below.
        if (m.hasMatch() && m.captured(1) != QLatin1String("method")) {
            const QString package = missing.packageOf(name);
            if (!package.isEmpty()) {
                // public class Main extends Application {
                const QRegularExpression extends(QStringLiteral("\\bclass\\s+(\\w+)\\b.*\\bextends\\s+")
                                                 + QRegularExpression::escape(name) + QStringLiteral("\\b"));
                // Remembers the heir while the list is still being walked. After "class Main
                // extends Application" with Application missing, heirs holds Main → Application,
                // and later errors located in Main can be explained by it.
                const QRegularExpressionMatch heir = extends.match(d.sourceLine);
                if (heir.hasMatch()) {
                    missing.heirs.insert(heir.captured(1), name);
                    missing.heirPackages.insert(heir.captured(1), package);
                }
                return followsText(missing.firstLine)
                       + QStringLiteral("Класс «%1» взят из %2.").arg(name, missingPackageWords(package));
            }
        }
    }
    // What the class would have had from the class it extends.
    QString heir = locationClass.match(furtherLine(d, QLatin1String("location"))).captured(1);
    // Some messages, such as the one about @Override, come without a location line. With a single
    // heir known it is taken to be the class meant; with two or more the name stays empty and the
    // error is left unexplained.
    if (heir.isEmpty() && missing.heirs.size() == 1)
        heir = missing.heirs.begin().key();
    if (!missing.heirs.contains(heir))
        return QString();
    const bool inherited = d.message == QLatin1String("cannot find symbol")
                           || d.message == QLatin1String("method does not override or implement a method from a "
                                                         "supertype")
                           || d.message.startsWith(QLatin1String("non-static variable super"))
                           || d.message.startsWith(QLatin1String("non-static variable this"));
    if (!inherited)
        return QString();
    return followsText(missing.firstLine)
           + QStringLiteral("Класс «%1» наследует «%2» из %3, поэтому Java не знает и того, что он получил бы "
                            "от «%2»: его методов (например, launch), super и @Override.")
                 .arg(heir, missing.heirs.value(heir), missingPackageWords(missing.heirPackages.value(heir)));
}

// The place of a brace mistake is the same for every error it causes.
bool isBraceKind(BracketMistake::Kind kind)
{
    return kind == BracketMistake::Kind::MissingCloseBrace || kind == BracketMistake::Kind::ExtraCloseBrace
           || kind == BracketMistake::Kind::MissingOpenBrace;
}

} // namespace

bool isEncodingDiagnostic(const JavacDiagnostic &d)
{
    static const QRegularExpression unmappable(QStringLiteral("^unmappable character (\\(0x[0-9A-Fa-f]+\\) )?for "
                                                              "encoding \\S+$"));
    return unmappable.match(d.message).hasMatch();
}

void relateDiagnostics(QList<JavacDiagnostic> &diagnostics)
{
    static const QRegularExpression missingPackage(QStringLiteral("^package ([\\w.]+) does not exist$"));
    MissingImports missing;
    // Index of the first encoding error, -1 until one is seen. The later ones store it in sameAs,
    // so it holds only while the list keeps its order.
    int encoding = -1;
    for (qsizetype i = 0; i < diagnostics.size(); ++i) {
        JavacDiagnostic &d = diagnostics[i];
        if (isEncodingDiagnostic(d)) {
            if (encoding < 0)
                encoding = int(i);
            else
                d.sameAs = encoding;
            continue;
        }
        const QRegularExpressionMatch m = missingPackage.match(d.message);
        if (m.hasMatch()) {
            noteMissingImport(missing, d, m.captured(1));
            continue;
        }
        if (missing.any()) {
            // An empty answer means the error does not come from an import, and it goes on to the
            // syntax check.
            d.finding = importConsequence(missing, d);
            if (!d.finding.isEmpty())
                continue;
        }
        // A second error in a line javac could not read follows from the first.
        if (!isSyntaxError(d) || d.line == 0)
            continue;
        // Only an error further left in the same line counts as the cause: after one at column 10,
        // one at column 14 is marked, but not the other way round.
        for (qsizetype k = i - 1; k >= 0; --k) {
            const JavacDiagnostic &before = diagnostics[k];
            if (before.line == d.line && before.file == d.file && isSyntaxError(before) && before.column < d.column) {
                d.finding = QStringLiteral("Скорее всего, это следствие предыдущей ошибки в этой же строке: "
                                           "исправьте сначала её, и javac прочитает строку заново.");
                break;
            }
        }
    }
}

void placeBracketMistakes(QList<JavacDiagnostic> &diagnostics, const Profile &profile, const QString &sourceFile,
                          const QList<QByteArray> &sourceLines)
{
    std::optional<LexedSource> source;
    // The braces of the source tell the same for every diagnostic: read once.
    std::optional<std::optional<BracketMistake>> braces;
    std::optional<BracketMistake> brace; // a brace found, and placed
    QSet<int> parenLines;                // javac's lines whose parenthesis mistake is placed
    for (qsizetype i = 0; i < diagnostics.size(); ++i) {
        JavacDiagnostic &d = diagnostics[i];
        const BracketFamily family = bracketFamily(d.message);
        if (!d.isError() || d.line == 0 || family == BracketFamily::None || !sameSourceFile(profile, d.file, sourceFile))
            continue;
        // Stands before the parenthesis checks, so after a placed brace the later errors of the
        // whole bracket family get this finding. They keep javac's line and column.
        if (brace) {
            d.finding = QStringLiteral("Это следствие той же ошибки со скобками (строка %1). ").arg(brace->line)
                        + brace->explanation;
            continue;
        }
        if (parenLines.contains(d.line))
            continue;
        if (!source)
            source.emplace(LexedSource::fromLines(sourceLines));
        std::optional<BracketMistake> m;
        // When the message fits both families, the parentheses of javac's own line are tried
        // first, and the braces of the whole source only if nothing is wrong there.
        if (family == BracketFamily::Parens || family == BracketFamily::Both)
            m = findParenMistake(*source, d.line);
        if (!m && (family == BracketFamily::Braces || family == BracketFamily::Both)) {
            if (!braces)
                braces = findBraceMistake(*source);
            m = *braces;
        }
        if (!m)
            continue;
        d.javacLine = d.line;
        d.javacColumn = d.column;
        d.finding = m->explanation;
        if (m->line != d.line)
            d.finding += QStringLiteral(" (javac заметил ошибку только в строке %1.)").arg(d.line);
        d.line = m->line;
        d.column = m->column;
        if (isBraceKind(m->kind))
            brace = m;
        else
            parenLines.insert(d.javacLine);
    }
}

QList<JavacDiagnostic> readDiagnostics(const Profile &profile, const QString &sourceFile, const QString &javacText,
                                       const QList<QByteArray> &sourceLines)
{
    QList<JavacDiagnostic> diagnostics = parseJavacDiagnostics(javacText);
    relateDiagnostics(diagnostics);
    // Without source lines the diagnostics keep javac's places and only the relations between them
    // are added.
    if (!sourceLines.isEmpty())
        placeBracketMistakes(diagnostics, profile, sourceFile, sourceLines);
    return diagnostics;
}

} // namespace kelda
