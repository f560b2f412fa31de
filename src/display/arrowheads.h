// Arrowheads at the ends of a pen's lines: the shape of every style, drawn
// into the current view or given as a plain outline for the exporters, and
// the names of the styles.
//
// Style codes: 0 none, 1 filled chevron, 2 filled triangle, 3 frame chevron,
// 4 none, 5 slash right, 6 slash left, 7 filled circle, 8 frame circle,
// 9 filled datum triangle, 10 frame datum triangle, 11 cross; any other
// code draws nothing.
#pragma once

#include "base/math/pt3d.h"

class kxLineFont;

// One arrowhead with its tip at `tip`, pointing away from `ref`; `normal`
// is the view's normal, `length` and `width` are model units and `mode` the
// caller's pen drawing mode.
void DSP_DrawArrow2(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, short style,
                    short mode);

// Replaces the polyline in pts (count points, at least two) by the outline
// of the pen's arrowhead (the end's when both ends show one) and sets count
// to its number of points, 0 for none; pts must hold DSP_ArrowPtsCapacity
// points. A slash clears `filled`.
inline constexpr long DSP_ArrowPtsCapacity = 6;
void DSP_GetArrowPts(long& count, Pt3D* pts, kxLineFont* font, short& filled);

// The shape routines: each fills pts and count with its outline.
void GetFancyArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, Pt3D* pts,
                   long* count);
void GetTriangleArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, Pt3D* pts,
                      long* count);
// left: the slash of code 6, else that of code 5.
void GetSlashArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, short left, Pt3D* pts,
                   long* count);
void GetXArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, Pt3D* pts, long* count);
// The outline of a style (1, 3 chevron; 2 triangle; 5, 6 slash; 11 cross);
// other styles leave pts and count alone.
void GetArrow2(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, short style,
               Pt3D* pts, long* count);

// The drawing routines. fill: 1 filled, 0 outline; the triangle's 2 is an
// outline on every road (the normals' heads).
void DrawFancyArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, short fill,
                    short mode);
void DrawTriangleArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, short fill,
                       short mode);
void DrawSlashArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, short left);
void DrawCircleArrow(const Pt3D& tip, double length, short filled, short mode);
void DrawDatumArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, short fill, short mode);

// The names of styles 1 to 8 ("{none}" for 4; "" for the others), and the
// style of a name (4 for an unknown one).
const char* DSP_ArrowType2Text(short style);
short DSP_Text2ArrowType(const char* text);
