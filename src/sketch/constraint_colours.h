// The colours in which constrained sketch geometry is drawn by its state,
// and whether the constraint layer is shown: the constraint module holds
// them, its drawing reads them, the preferences load and save them.
#pragma once

#include "base/draw_records.h"

// The colour kinds.
enum eConstrColor : short {
    kConstrOverDefined = 1,
    kConstrUnderDefined = 2,
    kConstrFullyDefined = 3,
    kConstrFixed = 4,
};

// The colour of a kind; black for a kind outside 1 to 4.
RGB8 DCM_GetColor(short kind);
// Sets the colour of a kind and answers the one it had; a kind outside 1
// to 4 changes nothing and answers black.
RGB8 DCM_SetColor(short kind, const RGB8& colour);
// Whether the constraint layer is shown; setting it answers the previous
// value and, in sketch mode, shows or hides the sketch's constraint layer.
short DCM_ShowConstraints();
short DCM_ShowConstraints(short show);
// The module's initial values again (tests).
void DCM_ResetColours();
