// The parts of the active document's context that have no other home yet:
// its equation variables and its undo and redo stacks. The drawing windows
// swap them in and out with the rest of the document (thelist, viewlist,
// layerlist, cp); both are null while no document is open.
#pragma once

class qozList;
class UndoList;

extern qozList* varList;
extern UndoList* undo;
