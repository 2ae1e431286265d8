/*
 * Commands that replace the editor's text with a template, unless keepUnsavedText refuses.
 */
#pragma once

namespace kelda {

struct Workspace;

void consoleTemplateCommand(Workspace &ws);
void windowTemplateCommand(Workspace &ws);
void fxTemplateCommand(Workspace &ws);

} // namespace kelda
