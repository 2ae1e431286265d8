#include "editing/html_export.h"

#include "editing/rules/html_page.h"
#include "workspace/dialogs.h"
#include "workspace/editor.h"
#include "workspace/text_file.h"
#include "workspace/workspace.h"

#include <QGuiApplication>
#include <QPalette>

#include <exception>

namespace kelda {

FileDialog htmlExportDialog()
{
    return {FileDialog::Kind::Save, html_texts::dialogName, html_texts::filter, html_texts::defaultExt};
}

void HtmlExportCommand(Workspace &ws, FileDialog &dialog)
{
    try {
        // The system's window colour is the background of text windows (on
        // Windows COLOR_WINDOW), which Qt's palette calls Base.
        const std::uint32_t background = QGuiApplication::palette().color(QPalette::Base).rgb() & 0xFFFFFFu;
        const QList<QByteArray> page = javaHtmlPage(ws.editor->lines(), background, html_texts::pageTitle);

        if (dialog.fileName.isEmpty())
            dialog.fileName = html_texts::pageTitle;
        dialog.initialDir = ws.FileDir;
        if (!ws.dialogs->execute(ws.mainWindow, dialog))
            return;
        writeTextLines(dialog.fileName, page, ws.profile.lineBreak());
    } catch (const std::exception &) {
        // The export has a message of its own for every failure.
        ws.dialogs->showError(ws.mainWindow, html_texts::saveFailed);
    }
}

} // namespace kelda
