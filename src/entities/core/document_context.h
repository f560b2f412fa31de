// The parts of the active document's context that have no other home yet:
// its equation variables (with their relations, document_variables.h) and
// its undo and redo stacks. The drawing windows
// swap them in and out with the rest of the document (thelist, viewlist,
// layerlist, cp); both are null while no document is open.
#pragma once

class VarListClass;
class UndoList;

extern VarListClass* varList;
extern UndoList* undo;
