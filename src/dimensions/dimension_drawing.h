// What the dimension kinds share to draw and explode themselves: the calls
// that draw lines, arrowheads and the pen width (a table, so that the tests
// can record what a kind draws), the vector helpers of their layouts, the
// point count of a circle outline by display resolution, and the plain
// lines of an explosion.
#pragma once

#include "base/math/pt3d.h"

class CurveClass;
class DimenClass;
class EntData;
class LineClass;
class kxLineFont;
class qozList;
class Matrix4;

// The drawing calls of the kinds; the program's are the display's line,
// arrowhead and 2-D pen width.
struct DimenDrawCalls {
    void (*line)(long n, Pt3D* pts, kxLineFont* pen, short mode);
    void (*arrow)(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, short style,
                  short mode);
    short (*penWidth)(short width);
};
DimenDrawCalls& DIMEN_DrawCalls();

// a · b.
inline double DIMEN_Dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The vector of length d along u (negative d points the other way); the
// null vector for a null u.
Pt3D DIMEN_Along(const Pt3D& u, double d);
// u multiplied by k component by component (Pt3D's own * rescales to a
// length instead).
inline Pt3D DIMEN_Times(const Pt3D& u, double k) { return Pt3D(u.x * k, u.y * k, u.z * k); }
// u of length 1; the null vector for a null u.
Pt3D DIMEN_Unit(const Pt3D& u);

// The points of a circle outline at a display resolution: 1 55, 2 70, 3 95,
// 4 250, 5 125, any other 50.
long DIMEN_ResolutionPoints(short resolution);

// The polyline of n model points in the dimension's pen (the points are
// copied: the line call overwrites them with view coordinates).
void DIMEN_DrawPolyline(DimenClass& dim, const Pt3D* pts, long n);
void DIMEN_DrawSegment(DimenClass& dim, const Pt3D& a, const Pt3D& b);
// An arrowhead of the dimension's arrow settings with its tip at `tip`,
// pointing away from `ref`; the absolute value of the draw mode.
void DIMEN_DrawArrow(DimenClass& dim, const Pt3D& tip, const Pt3D& ref, short mode);

// A new line through the points on the dimension's layer with its pen and
// display settings, appended to `out`; null when it cannot be made.
LineClass* DIMEN_AddLine(const DimenClass& dim, const Pt3D* pts, long n, qozList& out);
LineClass* DIMEN_AddSegment(const DimenClass& dim, const Pt3D& a, const Pt3D& b, qozList& out);
// A segment whose start (atStart) or end carries the dimension's arrowhead.
LineClass* DIMEN_AddArrowSegment(const DimenClass& dim, const Pt3D& a, const Pt3D& b, bool atStart, qozList& out);

// The translation row of a transform.
Pt3D DIMEN_Translation(const Matrix4& m);
// The whole dimension transformed: its definition points by the matrix, its
// plane's axes as normals, and every text item by its own Modify.
void DIMEN_TransformAll(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points);
// Whether the part id names one of the dimension's definition points.
bool DIMEN_IsDefPoint(const DimenClass& dim, long id);
// After a modification: the dimension regenerated and, unless the mode is
// 3, its dependants marked for regeneration.
void DIMEN_RegenAfterModify(DimenClass& dim, short mode);
// The first parent of the link kind (11 the measured object), or null; a
// deleted parent counts as none.
EntData* DIMEN_ParentOfKind(const DimenClass& dim, short linkKind);
EntData* DIMEN_ChildOfKind(const DimenClass& dim, short linkKind);
// The entity as a curve (class type 1), or null.
CurveClass* DIMEN_AsCurve(EntData* e);
