#include "entities/core/document_context.h"

qozList* varList = nullptr;
UndoList* undo = nullptr;
