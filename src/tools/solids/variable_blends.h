// The variable-radius blends by positions: the user picks edges of a solid,
// then clicks positions along them, each carrying the radius (or chamfer
// distance) in the QuickBar when it was clicked; the blend feature through
// those positions (sub-type 236 for a fillet, 211 for a chamfer).
#pragma once

#include "base/math/pt3d.h"

class EVT_DAClass;

// How many positions one blend holds: the radius table and the builder
// take no more, and a click beyond them is refused.
inline constexpr long kMaxBlendPositions = 50;

// The radius of each position, entry i for position i + 1; it exists only
// while a variable method runs (VARBLEND_Begin and VARBLEND_End), null
// otherwise.
extern double* gVarRadius;
// Makes the table, its first entry the current radius; frees it.
void VARBLEND_Begin();
void VARBLEND_End();

// Collects the positions on the point input (mode 2: until a double-click,
// its largest count, or another tool or option), with the acceptance test
// as its callback and snapping to faces off meanwhile.
void GetVariableLocations(EVT_DAClass& input);
// The acceptance test of the position just added (reason 1): within 0.01
// of an edge of the picked chains and no more than the table holds, it
// takes the current radius and is marked with its value; else it is taken
// out again with a beep and an alert (0). Any other call answers 1.
short UpdateVarBlend(EVT_DAClass* input, Pt3D point, short reason);
// The text shown beside a position of that radius (in the user's unit, at
// the preferences' decimals).
void VARBLEND_RadiusLabel(double radius, char* text, int size);
// Draws the tangent chain of the first picked edge and selects its curves.
void SelectSmoothEdges();
// Builds and commits the blend through the positions (at most the table's
// count): 1 built; 0 when nothing could be built (no edge curve to place a
// position on, no memory) or its regeneration failed.
short MakeVariableEdgeFillet(Pt3D* positions, long count, short subType);
// The QuickBar's handler of the variable methods: the radius for the next
// positions; a text that is no number changes nothing.
void QBModifyVariableFillet(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short mode);
