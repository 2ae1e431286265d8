/*
 * Declares the editing commands as free functions that take the Workspace by reference, so a
 * forward declaration of it is enough here.
 */
#pragma once

#include "editing/rules/snippet_texts.h"

namespace kelda {

struct Workspace;

void InsertSnippet(Workspace &ws, Snippet snippet);
void AppendBracketPair(Workspace &ws, BracketPair pair);

void UndoCommand(Workspace &ws);
void RedoCommand(Workspace &ws);
void CutCommand(Workspace &ws);
void CopyCommand(Workspace &ws);
void PasteCommand(Workspace &ws);
void DeleteSelectionCommand(Workspace &ws);
void SelectAllCommand(Workspace &ws);

} // namespace kelda
