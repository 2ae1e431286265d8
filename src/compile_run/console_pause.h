#pragma once

#include <QByteArray>

namespace kelda {

struct Workspace;

// The lines that make a console program wait for Enter before it ends.
namespace consolePause {
inline const QByteArray importLine = QByteArrayLiteral("import java.util.Scanner;");
inline const QByteArray commentLine = QByteArrayLiteral("    //остановка закрытия окна");
inline const QByteArray readerLine = QByteArrayLiteral("    Scanner s = new Scanner(System.in);");
inline const QByteArray waitLine = QByteArrayLiteral("    s.nextLine();");
} // namespace consolePause

// Appends an empty line, puts the import first and the three pause lines
// directly below the line that held the caret, in one undo step. The caret
// keeps its line number and column.
void insertConsolePause(Workspace &ws);

} // namespace kelda
