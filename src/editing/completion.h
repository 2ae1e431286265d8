#pragma once

namespace kelda {

class Editor;

// Attaches the word completion pop-up (Ctrl+Space) to the editor; it takes its
// entries from the editor's completion list.
void attachCompletion(Editor &editor);

} // namespace kelda
