#pragma once

#include <QByteArray>
#include <QList>

namespace kelda::templateTexts {

// The programs the "Создать" menu puts into the editor. Each begins with the
// line "//Шаблон ".
// The console program of class `className`: prints a line, then waits for Enter.
QList<QByteArray> consoleProgramLines(const QByteArray &className);
// The quick start's first text: the console program, its class named "first".
const QList<QByteArray> &quickStartLines();
const QList<QByteArray> &consoleTemplateLines();  // 13 lines, the last one empty
const QList<QByteArray> &windowTemplateLines();   // 29 lines, the last one empty
const QList<QByteArray> &fxTemplateLines();       // 36 lines, the last one "}"

} // namespace kelda::templateTexts
