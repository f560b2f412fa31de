// The small drawing primitives besides lines: point dots, highlighted
// points and diamond markers at model points, the box of an extents pair,
// the direction arrow of a normal and the construction line, drawn from
// one window edge to the other. All draw into the current view: through the
// 3-D layer during a 3-D pass, otherwise in window pixels, and a mark only
// when its window point lies strictly inside the view's window rectangle.
#pragma once

#include "base/math/pt3d.h"

void DSP_DrawPnt(const Pt3D& p);
// kind is the platform's drawing mode; 10 (selected) is larger.
void DSP_DrawHilitePnt(const Pt3D& p, short kind);
void DSP_DrawMarker(Pt3D* p, short kind);
// The point symbol at a model point, centred on its window point: 10 plus
// and 11 cross of half-size 2, 12 circle and 13 square of half-size 3, any
// other a circle with the cross (scaled by the output scale when printing);
// nothing when it would touch the window's edge. Through OpenGL a point of
// the marker's size (enlarged in mode 10, the selection).
enum : short { kPointPlus = 10, kPointCross = 11, kPointCircle = 12, kPointSquare = 13 };
void DSP_DrawPointSymbol(const Pt3D& p, short symbol, short mode);

// The view-space extents of the model box with corners min and max.
void DSP_BoxViewExtents(const Pt3D& min, const Pt3D& max, Pt3D* vmin, Pt3D* vmax);
// Whether DSP_BoxViewExtents maps boxes onto boxes in the current view.
bool DSP_ViewMapsBoxesOntoBoxes();
// The twelve edges of the model box.
void DSP_DrawBoxExtents(const Pt3D& min, const Pt3D& max);
// An arrow from base along dir, `length` long whatever dir's length.
void DSP_DrawNormal(Pt3D base, const Pt3D& dir, double length, short mode);

// Moves the two model points to where their line leaves the window on
// either side and, unless computeOnly is set, draws the line (type is the
// draw mode: 0 and 4 erase, 2 and -2 XOR, 10 selected). A line seen end-on
// or missing the window changes nothing and draws nothing.
void DSP_DrawConstructionLine(Pt3D* pts, short computeOnly, short width, short type);
