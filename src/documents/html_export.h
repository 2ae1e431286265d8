#pragma once

#include <QString>

namespace kelda {

struct FileDialog;
struct Workspace;

namespace htmlTexts {
inline const QString pageTitle = QStringLiteral("File_export_html");
inline const QString dialogName = QStringLiteral("SaveDialog_html");
inline const QString filter = QStringLiteral("Документ HTML (*.htm,*.html)|*.htm;*.html");
inline const QString defaultExt = QStringLiteral(".html");
inline const QString saveFailed = QStringLiteral("Ошибка при сохранении файла");
} // namespace htmlTexts

// Exports the editor's text as a coloured HTML page into a file the user
// picks; any failure shows the export's own message.
void htmlExportCommand(Workspace &ws, FileDialog &dialog);
// The export's save dialog, which keeps its own state between uses.
FileDialog htmlExportDialog();

} // namespace kelda
