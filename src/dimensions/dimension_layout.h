// What the layouts of the dimension kinds share: the drawing primitives
// they draw through, the sample counts of the entity resolutions, the text
// anchors and boxes they place texts by, and the line entities of their
// explosions.
#pragma once

#include <string>

#include "base/math/pt3d.h"
#include "dimensions/dimension.h"

class CurveClass;
class LineClass;
class TextClass;
class kxLineFont;
class qozList;

// The two primitives every kind draws with, in model coordinates: the
// display's polyline and arrowhead (tests put a recorder in their place).
struct DimenDrawing {
    void (*line)(long n, Pt3D* points, kxLineFont* pen, short mode);
    void (*arrow)(const Pt3D& tip, const Pt3D& tail, const Pt3D& normal, double length, double width, short style,
                  short mode);
};
DimenDrawing& DIMEN_Drawing();
// Back to the display's own primitives.
void DIMEN_ResetDrawing();

// The number of curve samples of an entity resolution: 1 gives 55, 2 gives
// 70, 3 gives 95, 4 gives 250, 5 gives 125, any other 50. The length
// dimension and the detail callout both sample by it.
short DIMEN_ResolutionSamples(short resolution);

// One line of the dimension's pen in model coordinates (mode 2); the
// points are copied, since the display overwrites what it is given.
void DIMEN_DrawSegment(DimenClass& dim, const Pt3D& a, const Pt3D& b);
// A polyline of the dimension's pen, copied the same way.
void DIMEN_DrawPolyline(DimenClass& dim, const Pt3D* points, long n);
// An arrowhead of the dimension's settings with its tip at `tip`, pointing
// away from `tail`.
void DIMEN_DrawArrow(DimenClass& dim, const Pt3D& tip, const Pt3D& tail, short mode);

// The anchor of a text (its definition point 0), and setting it.
Pt3D DIMEN_TextAnchor(const TextClass* text);
void DIMEN_SetTextAnchor(TextClass* text, const Pt3D& anchor);
// The corners of one text at its anchor: 0 lower left, 1 upper left, 2
// upper right, 3 lower right, and 0 again.
void DIMEN_TextCorners(TextClass* text, Pt3D* five);
// The width of a text: the distance of its corners 0 and 3.
double DIMEN_TextWidth(TextClass* text);
// The joint box of the dimension's texts (GetCornerPoints); false when no
// text takes part, the corners then all at the origin.
bool DIMEN_Box(DimenClass& dim, unsigned flags, Pt3D* five);
inline Pt3D DIMEN_Mid(const Pt3D& a, const Pt3D& b) { return Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2); }
inline double DIMEN_Dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Pt3D DIMEN_Unit(Pt3D v)
{
    v.normalize();
    return v;
}

// The curve of the dimension's first parent link of `linkKind`, or null.
EntData* DIMEN_FirstParent(const DimenClass& dim, short linkKind);
// The entity as a curve (class type 1), or null.
CurveClass* DIMEN_AsCurve(EntData* e);

// Appends a line from a to b with the dimension's layer and pens; with
// `arrowed` its start shows the dimension's arrowhead. The line.
LineClass* DIMEN_AddExplodedLine(DimenClass& dim, qozList& out, const Pt3D& a, const Pt3D& b, bool arrowed);
// Appends a polyline through the points with the dimension's layer and pens.
LineClass* DIMEN_AddExplodedPolyline(DimenClass& dim, qozList& out, const Pt3D* points, long n);

// The definition points transformed by m, the plane's axes as directions,
// and every text item modified with the same mode and matrix.
void DIMEN_TransformWhole(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points);
// Whether the picked part ids, or the pick of the whole entity, ask for the
// whole dimension to move.
bool DIMEN_PickedWhole(const DimenClass& dim);
// Whether a picked part id names one of the dimension's definition points.
inline bool DIMEN_NamesDefPt(const DimenClass& dim, long id) { return id >= 0 && id < dim.GetNumDefPts(); }

// The measured value in the other unit system, without its unit symbol:
// inches when the dimension shows a metric unit, millimetres otherwise,
// with the dimension's decimals and zero flags; `out` holds DIMEN_TextRoom
// bytes.
void DIMEN_OtherUnitValue(DimenClass& dim, char* out);
// The text of a text item, cut to the characters an item holds.
void DIMEN_SetItemText(TextClass* text, const std::string& s);

// Where a suffix (`after`) or a prefix meets the value text: with tolerance
// type 5 (stacked limits) half the `height` below the middle of the group's
// right or left edge, otherwise the group's lower right or left corner on
// the value's baseline. The group is the box of all texts but prefix and
// suffix, into K; the value's corners go into v.
Pt3D DIMEN_AffixPoint(DimenClass& dim, bool after, double height, Pt3D* K, Pt3D* v);
// Item 7 holding the value in the other unit system, " [value]", at the
// value's angle, below the group of the other texts; null without a value
// text.
TextClass* DIMEN_PlaceDualBelow(DimenClass& dim, const char* value);
