#pragma once

namespace kelda {

struct Workspace;

// The snippets of the "Вставить" menu, each placed below the caret line.
enum class Snippet {
    Class, Interface, Main, If, IfElse, Switch, For, While, DoWhile, ForEach, TryCatch, Println,
};
// The bracket pairs appended to the caret line.
enum class BracketPair { Round, Curly, Square };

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
