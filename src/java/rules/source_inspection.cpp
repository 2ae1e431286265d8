/*
 * Plain byte searches, with no tokenizing, take a class name from a whole source text and a
 * package name from its lines; for the package, a line is picked first and the name is then cut
 * out of it.
 */
#include "java/rules/source_inspection.h"

namespace kelda {

namespace {

bool endsName(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

QByteArray FindClassName(const QByteArray &wholeText)
{
    QByteArray name;
    const qsizetype p = wholeText.indexOf("class");
    if (p >= 0) {
        // The character right after the five letters is skipped unexamined.
        for (qsizetype i = p + 6; i < wholeText.size(); ++i) {
            const char c = wholeText[i];
            if (!endsName(c))
                name.append(c);
            else if (!name.isEmpty())
                break;
        }
    }
    // With no blank before the brace, "class Foo{int x" collects "Foo{int", which is cut here to
    // "Foo".
    const qsizetype brace = name.indexOf('{');
    if (brace >= 0)
        name.truncate(brace);
    return name;
}

int FindPackageLine(const QList<QByteArray> &lines)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains("package"))
            return i;
    return 0;
}

QByteArray PackageFromLine(const QByteArray &line)
{
    const qsizetype p = line.indexOf("package");
    if (p < 0 || line.contains("//"))
        return QByteArray();
    return RemoveChar(RemoveChar(line.mid(p + 7), ' '), ';');
}

QByteArray RemoveChar(QByteArray text, char c)
{
    text.replace(QByteArray(1, c), QByteArray());
    return text;
}

QByteArray DetectPackage(const QList<QByteArray> &lines)
{
    // Index 0 can also mean that no line matched, so PackageFromLine searches the line again and
    // returns an empty name; value() gives an empty line when the list is empty.
    return PackageFromLine(lines.value(FindPackageLine(lines)));
}

QString detectedPackageName(const QList<QByteArray> &lines)
{
    return QString::fromUtf8(DetectPackage(lines));
}

} // namespace kelda
