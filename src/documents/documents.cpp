#include "documents/documents.h"

#include "java/rules/source_inspection.h"
#include "documents/rules/document_texts.h"
#include "base/current_dir.h"
#include "workspace/dialogs.h"
#include "editor/editor.h"
#include "base/rules/paths.h"
#include "base/text_file.h"
#include "recovery/recovery_keeper.h"
#include "workspace/user_files.h"
#include "workspace/workspace.h"

#include <QPlainTextEdit>

#include <utility>

namespace kelda {

namespace {

// A class found in the text names the file the save dialog proposes, and the
// main window's caption shows it even if the dialog is then cancelled.
void proposeClassName(Workspace &ws, FileDialog &d)
{
    const QString className = QString::fromUtf8(FindClassName(ws.editor->wholeText()));
    if (className.isEmpty())
        return;
    d.fileName = className + documentTexts::javaExtension;
    ws.setCaption(className);
}

// The save dialog; for a text brought back from a copy it opens in the folder
// of the document the copy was made of, not wherever it was last.
bool executeSaveDialog(Workspace &ws, FileDialog &d)
{
    const QString origin = ws.recovery && ws.currentFile.isEmpty() ? ws.recovery->textOrigin() : QString();
    if (origin.isEmpty())
        return ws.dialogs->execute(ws.mainWindow, d);
    const QString before = std::exchange(d.initialDir, folderPart(origin, ws.profile));
    const bool confirmed = ws.dialogs->execute(ws.mainWindow, d);
    d.initialDir = before;
    return confirmed;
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
    if (!ws.keepUnsavedText())
        return;
    ws.output->clear();
    // Beside the program while its folder is the pupil's; in the pupil's own
    // folder where it is an admin's, started from the admin's first.java
    // when there is one.
    const UserFilePlace place = userFilePlace(ws, documentTexts::quickStartFileName, UserFileKind::Document);
    const QString path = place.own ? place.write
                                   : folderPart(ws.programPath, ws.profile) + ws.profile.pathSep
                                         + documentTexts::quickStartFileName;
    // The editor's text is replaced only once the file is read, so a failure
    // leaves the text and currentFile as they were and a following save cannot
    // write an emptied editor over the document.
    if (fileExists(path)) {
        ws.editor->loadFromFile(path);
        ws.currentFile = path;
        ws.fileDir = folderWithSeparator(path, ws.profile);
    } else if (place.own) {
        const QList<QByteArray> lines = place.seed.isEmpty() ? firstLines : readTextLines(place.seed);
        makeOwnFolder(place);
        const QString folder = folderWithSeparator(path, ws.profile);
        setCurrentDir(folder);
        writeTextLines(path, lines, ws.profile.lineBreak());
        ws.editor->loadFromFile(path);
        ws.currentFile = path;
        ws.fileDir = folder;
    } else {
        setCurrentDir(ws.programDir);
        const QString created = ws.programDir + documentTexts::quickStartFileName;
        writeTextLines(created, firstLines, ws.profile.lineBreak());
        ws.editor->loadFromFile(created);
        ws.currentFile = path;
        ws.fileDir = ws.programDir;
    }
    ws.jarPlusCaption = ws.currentFile;
    ws.showInOutput(ws.currentFile);
}

void openCommand(Workspace &ws, FileDialog &d)
{
    if (ws.dialogs->execute(ws.mainWindow, d)) {
        const QString path = d.fileName;
        if (!ws.keepUnsavedText())
            return;
        // Read first: a file that cannot be read leaves the document as it was.
        ws.editor->loadFromFile(path);
        ws.currentFile = path;
        ws.setCaption(ws.currentFile);
    }
    ws.fileDir = folderWithSeparator(ws.currentFile, ws.profile);
}

void saveCommand(Workspace &ws, FileDialog &d)
{
    if (ws.currentFile.isEmpty()) {
        proposeClassName(ws, d);
        if (executeSaveDialog(ws, d))
            ws.currentFile = d.fileName;
    }
    if (!ws.currentFile.isEmpty())
        ws.editor->saveToFile(ws.currentFile);
    ws.showInOutput(ws.currentFile);
    ws.jarPlusCaption = ws.currentFile;
}

void newTextCommand(Workspace &ws)
{
    if (!ws.keepUnsavedText())
        return;
    ws.editor->startEmpty();
    forgetDocumentName(ws);
    ws.editor->setFocus();
}

void forgetDocumentName(Workspace &ws)
{
    ws.currentFile.clear();
    ws.jarPlusCaption.reset();
    ws.setCaption(ws.programDir);
}

void saveAsCommand(Workspace &ws, FileDialog &d)
{
    proposeClassName(ws, d);
    if (executeSaveDialog(ws, d)) {
        // The editor's save guard keeps the bytes of a file written over.
        ws.currentFile = d.fileName;
        ws.editor->saveToFile(ws.currentFile);
    }
}

} // namespace kelda
