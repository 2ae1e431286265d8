// The program's entry belongs to app, which may include anything.
#include "app/kelda_app.h"
#include "documents/documents.h"
