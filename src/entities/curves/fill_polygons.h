// Fill polygons made from closed curves, and the current fill pattern of new
// polygons (CurPattern). The polygon entity kind has not landed: until it
// does, no closed curve gets a polygon and the fill commands find none.
#pragma once

// The current fill pattern (0 at start).
extern unsigned char CurPattern;
void POLY_SetFillPattern(unsigned char pattern);
// Turns the selected closed curves into fill polygons, selected in their
// place; the number made (none yet).
long POLY_BuildFillPolygons();
// Fills the property commands' polygon slots this folder can serve.
void POLY_InstallPropertyHooks();
