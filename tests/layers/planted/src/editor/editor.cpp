#include "editor/editor.h"
// An include the compiler does not find ends its reading of the file, so it
// stands last: in angle brackets, it climbs out of src/ from the folder the
// compiler looks in (src/ itself).
#include <../../app/main_window.h> // flagged: an include leaves src/
