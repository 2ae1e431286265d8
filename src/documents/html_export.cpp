#include "documents/html_export.h"

#include "documents/rules/html_page.h"
#include "workspace/dialogs.h"
#include "editor/editor.h"
#include "base/text_file.h"
#include "workspace/workspace.h"

#include <QGuiApplication>
#include <QPalette>

#include <exception>

namespace kelda {

FileDialog htmlExportDialog()
{
    return {FileDialog::Kind::Save, htmlTexts::dialogName, htmlTexts::filter, htmlTexts::defaultExt};
}

void htmlExportCommand(Workspace &ws, FileDialog &dialog)
{
    try {
        // The system's window colour is the background of text windows (on
        // Windows COLOR_WINDOW), which Qt's palette calls Base.
        const std::uint32_t background = QGuiApplication::palette().color(QPalette::Base).rgb() & 0xFFFFFFu;
        const QList<QByteArray> page = javaHtmlPage(ws.editor->lines(), background, htmlTexts::pageTitle);

        if (dialog.fileName.isEmpty())
            dialog.fileName = htmlTexts::pageTitle;
        dialog.initialDir = ws.fileDir;
        if (!ws.dialogs->execute(ws.mainWindow, dialog))
            return;
        writeTextLines(dialog.fileName, page, ws.profile.lineBreak());
    } catch (const std::exception &) {
        // The export has a message of its own for every failure.
        ws.dialogs->showError(ws.mainWindow, htmlTexts::saveFailed);
    }
}

} // namespace kelda
