#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelda {

// Plain text search for the class and package names in the editor's bytes.
// Nothing here parses Java: every search is exact and case-sensitive.

// The first name after the first "class" anywhere in the text (a comment or a
// longer word counts too), cut before a "{". The name ends at a blank, a tab
// or a line break; leading ones are skipped. "" when nothing is found.
QByteArray FindClassName(const QByteArray &wholeText);

// Index of the first line that contains "package"; 0 when none does.
int FindPackageLine(const QList<QByteArray> &lines);

// What follows "package" on the line, blanks and ";" removed; "" when the line
// holds no "package" or holds "//" anywhere.
QByteArray PackageFromLine(const QByteArray &line);

// The text with every occurrence of the character removed.
QByteArray RemoveChar(QByteArray text, char c);

// The package the source declares: PackageFromLine of the line FindPackageLine
// names (an empty line when the editor holds no lines).
QByteArray DetectPackage(const QList<QByteArray> &lines);
// The same package name as the workspace keeps it (UTF-8 decoded).
QString detectedPackageName(const QList<QByteArray> &lines);

} // namespace kelda
