#pragma once

#include "recovery/recovery_store.h"

namespace kelda {

class BlankTrimming;
class BraceIndent;
class CaretStatus;
class ChangeMarks;
class Completion;
class Editor;
class EditorAccessibility;
class ErrorMarks;
class RecoveryKeeper;
struct Workspace;

// What is attached to the main window's editor, in the order attached.
struct EditorFeatures {
    ChangeMarks *changeMarks = nullptr;
    BlankTrimming *trimming = nullptr;
    EditorAccessibility *accessibility = nullptr;
    ErrorMarks *errorMarks = nullptr;
    Completion *completion = nullptr;
    RecoveryKeeper *recovery = nullptr;
    BraceIndent *braceIndent = nullptr;
    CaretStatus *caretStatus = nullptr; // what the status line shows
};

// Attaches every feature of the editor; the only place that does. The
// accessible text comes before the editor is first named or shown, so that
// an assistive client never meets the editor without it. The recovery
// keeper asks and speaks through the workspace and keeps its copies in
// `store`.
EditorFeatures attachFeatures(Editor &editor, Workspace &ws, RecoveryStore store);

} // namespace kelda
