#pragma once

#include "edit_commands/rules/snippet_texts.h"

namespace kelda {

struct Workspace;

void insertSnippet(Workspace &ws, Snippet snippet);
void appendBracketPair(Workspace &ws, BracketPair pair);

void undoCommand(Workspace &ws);
void redoCommand(Workspace &ws);
void cutCommand(Workspace &ws);
void copyCommand(Workspace &ws);
void pasteCommand(Workspace &ws);
void deleteSelectionCommand(Workspace &ws);
void selectAllCommand(Workspace &ws);

// "//" in or out at the first non-blank of each line of the selection, or of
// the caret's line; one undo step.
void toggleCommentsCommand(Workspace &ws);

} // namespace kelda
