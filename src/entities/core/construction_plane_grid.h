// The grid of the current construction plane and its symbol: snapping points
// to the grid, drawing the grid (clipped to the view) with its corners
// recorded in the grid preferences, drawing and erasing the plane symbol.
#pragma once

#include "base/math/pt3d.h"

class CPClass;

// The nearest node of the plane's grid of spacings dx, dy to (x, y, z); a
// spacing that is not positive leaves that coordinate of the projection as it is.
void _OnGrid(CPClass* plane, double dx, double dy, double* x, double* y, double* z);
// _OnGrid of the current plane with the snap spacings.
void OnGrid(double* x, double* y, double* z);
// The window point projected onto the plane and snapped; a spacing of 0
// stands for the major spacing.
void _WinToGrid(CPClass* plane, short wx, short wy, Pt3D& out, double dx, double dy);
// Whether the vector, laid off from the model origin, is at least `pixels` long on screen.
short _PixelDistOk(const Pt3D& v, short pixels);
void showgrid(short unused);
// Draws the grid when shown and the symbol (mode 1), or erases the symbol (mode 0).
void cp_display(short mode);
// Invalidates the 200-pixel square about the plane's origin in the current window.
void DrawUpdate();

// What the last showgrid drew (tests and benchmarks).
struct GridDrawCounts {
    long majorLines = 0;
    long subdivisionLines = 0;
    long dotRuns = 0;
    long dots = 0;
};
const GridDrawCounts& CP_LastGridCounts();
