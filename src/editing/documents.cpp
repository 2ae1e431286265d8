#include "editing/documents.h"

#include "java/rules/source_inspection.h"
#include "editing/rules/document_texts.h"
#include "workspace/current_dir.h"
#include "workspace/dialogs.h"
#include "workspace/editor.h"
#include "workspace/rules/paths.h"
#include "workspace/text_file.h"
#include "workspace/workspace.h"

#include <QPlainTextEdit>

namespace kelda {

namespace {

// A class found in the text names the file the save dialog proposes, and the
// main window's caption shows it even if the dialog is then cancelled.
void proposeClassName(Workspace &ws, FileDialog &d)
{
    ws.DetectedClassName = QString::fromUtf8(FindClassName(ws.editor->wholeText()));
    if (ws.DetectedClassName.isEmpty())
        return;
    d.fileName = ws.DetectedClassName + documentTexts::javaExtension;
    ws.setCaption(ws.DetectedClassName);
}

} // namespace

FileDialog openDocumentDialog()
{
    return {FileDialog::Kind::Open, documentTexts::openDialogName, documentTexts::openFilter};
}

// One save dialog serves save and save as; the proposed name stays from its
// last use unless a command sets it.
FileDialog saveDocumentDialog()
{
    return {FileDialog::Kind::Save, documentTexts::saveDialogName, documentTexts::saveFilter, documentTexts::saveDefaultExt};
}

void quickStartCommand(Workspace &ws, const QList<QByteArray> &firstLines)
{
    ws.keepUnsavedText();
    ws.output->clear();
    const QString path =
        folderPart(ws.ProgramPath, ws.profile) + ws.profile.PathSep + documentTexts::quickStartFileName;
    // The editor's text is replaced only once the file is read, so a failure
    // leaves the text and CurrentFile as they were and a following save cannot
    // write an emptied editor over the document.
    if (fileExists(path)) {
        ws.editor->loadFromFile(path);
        ws.CurrentFile = path;
        ws.FileDir = folderWithSeparator(path, ws.profile);
    } else {
        setCurrentDir(ws.ProgramDir);
        ws.WorkList = firstLines;
        const QString created = ws.ProgramDir + documentTexts::quickStartFileName;
        writeTextLines(created, ws.WorkList, ws.profile.lineBreak());
        ws.editor->loadFromFile(created);
        ws.CurrentFile = path;
        ws.FileDir = ws.ProgramDir;
    }
    ws.jarPlusCaption = ws.CurrentFile;
    ws.showInOutput(ws.CurrentFile);
}

void openCommand(Workspace &ws, FileDialog &d)
{
    if (ws.dialogs->execute(ws.mainWindow, d)) {
        const QString path = d.fileName;
        ws.keepUnsavedText();
        // Read first: a file that cannot be read leaves the document as it was.
        ws.editor->loadFromFile(path);
        ws.CurrentFile = path;
        ws.setCaption(ws.CurrentFile);
    }
    ws.FileDir = folderWithSeparator(ws.CurrentFile, ws.profile);
}

void saveCommand(Workspace &ws, FileDialog &d)
{
    if (ws.CurrentFile.isEmpty()) {
        proposeClassName(ws, d);
        if (ws.dialogs->execute(ws.mainWindow, d)) {
            ws.keepReplacedFile(d.fileName);
            ws.CurrentFile = d.fileName;
        }
    }
    if (!ws.CurrentFile.isEmpty())
        ws.editor->saveToFile(ws.CurrentFile);
    ws.showInOutput(ws.CurrentFile);
    ws.jarPlusCaption = ws.CurrentFile;
}

void saveAsCommand(Workspace &ws, FileDialog &d)
{
    proposeClassName(ws, d);
    if (ws.dialogs->execute(ws.mainWindow, d)) {
        ws.keepReplacedFile(d.fileName);
        ws.CurrentFile = d.fileName;
        ws.editor->saveToFile(ws.CurrentFile);
    }
}

} // namespace kelda
