// Fill polygons made from closed curves for the fill commands.
#pragma once

// The current fill pattern (CurPattern, POLY_SetFillPattern) is the
// polygon's.
#include "entities/curves/polygon.h"

// Turns the selected closed curves into fill polygons, selected in their
// place: a circle or an ellipse each a polygon of its own, the other curves
// one polygon together, all in one undo command; the number made.
long POLY_BuildFillPolygons();
// Fills the property commands' polygon slots this folder can serve.
void POLY_InstallPropertyHooks();
