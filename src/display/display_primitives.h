// Small drawing and lookup routines of the display: dashed vectors, the
// twelve edges of a box, multi-polyline display lists, the origin marker of
// symbols, bevelled lines, model-space and window arrowheads, and whether a
// point lies in the view's pyramid. Model-space shapes go through
// DSP_DrawLine, window shapes through the 2-D calls; all work in curview.
#pragma once

#include "base/math/pt3d.h"

class kxLineFont;
struct DPt3D;

// The name of arrowhead type 1 to 8 copied into buffer (at most length
// characters): buffer when the copy succeeds, else the constant name, null
// for a type without a name.
const char* DSP_ArrowType2Text(short type, char* buffer, unsigned length);

// A segment in dashes and gaps of three pixels each, drawn one pixel wide;
// solid when shorter than a dash. 0 without a current view.
short DSP_DrawDashedVector(Pt3D a, Pt3D b);

// Multi-polyline display lists: element 0 holds in x the number of runs,
// each run a header element with its point count in x and then its points.
// Kind 5 draws every run without a pen; other kinds draw nothing.
void DSP_DrawDisplayList(short kind, DPt3D* list, long unused);
// Every run with a positive count with the pen; the count of the last run.
long DSP_DrawMultiList(DPt3D* list, kxLineFont* font);

// One edge of a box: its model ends, their window pixels (x0, y0, x1, y1)
// and whether it was considered.
struct EdgeStruct {
    Pt3D p0, p1;
    short x0, y0, x1, y1;
    short drawn;
};
void AddEdge(Pt3D* a, Pt3D* b, short index, EdgeStruct* edges);
// The twelve edges of the box of eight corners (two rings of four and the
// four edges between them); an edge covering the same pixels in the same
// direction as an earlier one is drawn once.
void DSP_DrawBox(Pt3D* corners);

// The origin marker of symbols: kinds 1, 2 and 10 draw it, 0, -2 and -10
// erase its square; only when its pixel lies strictly inside the window.
void DSP_DrawOrigin(short kind, const Pt3D& point);

// Two-pixel bevelled lines between the smaller and the larger coordinate.
void DSP_DrawHLine3D(short x1, short y, short x2, short raised);
void DSP_DrawVLine3D(short x, short y1, short y2, short raised);

// 1 when p lies on the inner side of every plane (point, outward normal).
short DSP_PointInVolume(const Pt3D& p, Pt3D* planePoints, Pt3D* normals, short count);
// 1 when p lies within the pyramid from the eye through the view window.
short DSP_PointInView(const Pt3D& p);

// A square arrowhead about the point's pixel: filled 0 erased and framed,
// 1 a filled polygon in fill mode |fill|.
void DrawRectangleArrow(Pt3D point, short filled, double size, short fill);
// A model-space arrowhead at tip pointing away from `from`, in the plane
// that contains up: 1, 2, 4 triangles, 3 open chevron, 5, 6, 7 circles,
// 8, 9 squares, 10 slash, 11 double chevron; other kinds draw nothing.
void DSP_DrawArrow(const Pt3D& tip, const Pt3D& from, const Pt3D& up, double size, short kind, short fill);
// An arrowhead in window pixels at the start of the segment xs[0], ys[0] to
// xs[1], ys[1], size h pixels (0: 0.4 of the segment's x extent), drawn
// after the segment: 1 to 4 triangles (filled black, outline, open, filled
// white), 5 to 7 ovals (painted, framed, erased and framed), 8, 9 squares
// (painted, framed), 10 slash, 11 step; other kinds draw only the segment.
void DSP_Draw2DArrow(short* xs, short* ys, short kind, short size);
