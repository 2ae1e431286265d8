#include "templates/new_file_templates.h"

#include "templates/rules/template_texts.h"
#include "editor/editor.h"
#include "workspace/workspace.h"

namespace kelda {

namespace {

// The template replaces the editor's text as one undo step; currentFile and
// the caption stay, so a following save writes it into the open file.
void putTemplate(Workspace &ws, const QList<QByteArray> &lines)
{
    if (!ws.keepUnsavedText())
        return;
    Editor &e = *ws.editor;
    Editor::EditGroup group(e);
    e.clearLines();
    for (const QByteArray &line : lines)
        e.appendLine(line);
}

} // namespace

void consoleTemplateCommand(Workspace &ws)
{
    putTemplate(ws, templateTexts::consoleTemplateLines());
}

void windowTemplateCommand(Workspace &ws)
{
    putTemplate(ws, templateTexts::windowTemplateLines());
}

void fxTemplateCommand(Workspace &ws)
{
    putTemplate(ws, templateTexts::fxTemplateLines());
}

} // namespace kelda
