// Small pieces the curve kinds share: the table of undo records of a curve
// and the quick rejection of a pick box by the view extents.
#pragma once

#include "entities/core/entity.h"

// Records the curve in the active undo list (ENTU_RecordUndo): actions 1
// and 6 its points, 2 its flags, 3 its removal (a new curve), 5 one flag
// with the change it makes; 4 and 7 to 15 record nothing. Any other action
// is a programming error, reported as a failed check of `module`.
void CURVE_RecordUndo(EntData* curve, UndoActionType action, UndoFlagType flag, const char* module);

// True when the entity's view extents lie wholly outside the pick box
// (xmin, ymin, xmax, ymax in view coordinates). False without a box or
// without extents, so that the full test decides.
inline bool CURVE_ExtentsMissBox(const EntData& e, const double* box)
{
    const EntExtents* x = e.Extents();
    if (box == nullptr || x == nullptr || x->viewMin.x > x->viewMax.x) return false;
    return x->viewMax.x < box[0] || x->viewMin.x > box[2] || x->viewMax.y < box[1] || x->viewMin.y > box[3];
}
