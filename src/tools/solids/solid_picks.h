// The picks the solid tools share: the box of three clicks with its
// rubber band, a point on a solid's surface (projected along a hole's or
// boss's axis), the axis itself, an edge curve by its id and a free seed point. Each gives up as soon as another tool
// or option is chosen.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"
#include "entities/core/select_records.h"

class EntData;
class SolidClass;

// The box of three clicks: the first corner, the opposite corner of the
// base (in the plane through the first corner parallel to the work plane)
// and the height. `height` in: the preview height of the box drawn while
// the base is dragged; out: the height, never negative. `axes` out: X, Y
// and the normal of the base (the face's under the first corner, else the
// work plane's); a height point below the base reverses X and the normal.
// `points` out: the first corner, the opposite base corner, the height
// point. 1 with all three, 0 when another tool or option was chosen (no
// box is left on the screen either way). The rubber band is drawn in XOR,
// so that drawing it twice leaves the screen as it was.
short SOLIDU_Get3Pts(const char* prefix, Pt3D* points, double* height, Pt3D* axes);
// The menu-command hook while the box is dragged: before a command runs it
// erases the box (1), so that a redraw leaves no stray box and the next
// move draws it afresh.
short Update3DBox(short menu, short item, short before);
// Black, XOR, width 1, solid: the pen of every rubber band of the picks.
void SetDynamicDrawMode();
// The corners of a box with the base corner `first`, the opposite base
// corner `corner`, the base's X and Y axes and the top offset `up`, in the
// order DSP_DrawBox takes them; with `square` the base is squared on its
// shorter side first.
void SOLIDU_BoxCorners(const Pt3D& first, Pt3D corner, const Pt3D& x, const Pt3D& y, const Pt3D& up, bool square,
                       Pt3D* box);

// The rubber-band box on the screen: ShowBox erases the one shown (XOR)
// and draws these eight corners; EraseBox takes the shown one away.
void SOLIDU_ShowBox(const Pt3D* box);
void SOLIDU_EraseBox();

// Axis kinds of holes and bosses: 0 normal to the face (the closest
// point), 1 to 3 world X, Y, Z, 4 through two picked points; anything else
// no axis.
Pt3D GetHoleBossAxis(short boss, short kind);
short SOLIDUIO_GetPtOnSolid(SolidClass* solid, long faceId, short kind, Pt3D* point, double* u, double* v, bool boss,
                            Pt3D* axis);
short SOLIDUIO_GetPtOnFace(SolidClass* solid, long& faceId, short kind, Pt3D* point, double* u, double* v);
// The selection's defaults for one solid picked alone (at most one, no
// Shift extension) by the parts given: faces, or the whole solid by any of
// its faces and edges. A face pick takes the face the user sees under the
// pointer, not every face the pick ray crosses (which would ask which one
// was meant).
SelectStruct SOLIDTOOLS_OneSolidRequest(uint32_t parts);
// The face of `solid` a feature ends on, picked by the user (kind 1 the
// lower end, 2 the upper end, 0 a face; the prompt by kind); a face of
// another solid is refused with a note and picked again. 0 when the pick
// was cancelled: then the running tool ends (NewOption 1).
long SOLID_GetTerminationFace(SolidClass* solid, short kind);
// The solid's edge curve of that edge id, or null.
EntData* IdToCurve(SolidClass* solid, long edgeId);
// One free model point; 0 when another tool was chosen.
short GetSeedPoint(Pt3D* point);
