#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelda::documentTexts {

// The open dialog shows Java files only.
inline const QString openDialogName = QStringLiteral("OpenDialog1");
inline const QString openFilter = QStringLiteral("Файлы Java (*.java)|*.java");

// One save dialog serves save and save as; a name typed without an extension
// gets ".java".
inline const QString saveDialogName = QStringLiteral("SaveDialog1");
inline const QString saveFilter = QStringLiteral("Файлы java (*.java)|*.java");
inline const QString saveDefaultExt = QStringLiteral(".java");

// The extension added to a detected class name to propose a file name.
inline const QString javaExtension = QStringLiteral(".java");

// The quick start's file beside the program; the text it starts with is the
// console program's template, which the caller hands in.
inline const QString quickStartFileName = QStringLiteral("first.java");

} // namespace kelda::documentTexts
