/*
 * Defines the shared document pointers, which both start out null.
 */
#include "entities/core/document_context.h"

VarListClass* varList = nullptr;
UndoList* undo = nullptr;
