// The tools of the utilities palette that combine or cut bodies: union,
// subtraction, intersection, split by a plane, surface or solid, and the
// trim (shave) of a solid on one side of a cutting object, with the trim
// arrows and the moves of decals between history containers.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class ASurfClass;
class EntData;
class SolidClass;
class SurfClass;

// Union and subtraction: one pick sequence per run of their palette item.
void SolidUnionUIO();
void SolidSubtractUIO();
void SolidIntersectUIO();
// Split and trim loop until another tool is chosen.
void SolidSplitUIO();
void SolidTrimUIO();

// Splits the solid by whichever of the three is given: 1 with the pieces
// made (a split container and its pieces, recorded in the open undo
// command), 0 with nothing changed when fewer than two pieces come out.
short SplitSolidWithSurface(SolidClass* solid, ASurfClass* surface, SurfClass* plane, SolidClass* splitter);

// The Option-key hooks: the trim's kept side flipped on release; the
// subtraction's tools kept while Option is held.
short TrimFlipOptionCallback(short);
short KeepToolCallback(short);

// The trim arrows on a cutting object, and a curve's ten arrows for the
// direction stored with them (the curves' repaint calls it).
void DrawTrimDirection(EntData* cutter, Pt3D direction);
void DrawTrimCurve(EntData* curve, const Pt3D& direction);
// The arrows DrawTrimCurve draws: at ten even parameters, the curve's point
// and the unit arrow direction x tangent, reversed by gCurveFlip (the other
// way round for circles and ellipses).
struct TrimArrow {
    Pt3D at, direction;
};
std::vector<TrimArrow> TrimArrowsOf(EntData* curve, const Pt3D& direction);

// Decals hang on a solid's history container: moved to another solid's,
// or deleted with a consumed tool.
void MoveDecals(SolidClass* from, SolidClass* to);
void RemoveDecals(SolidClass* from);

// The trim's state: which side is kept (toggled by Option) and the sweep
// direction; the drop-down's choice (1 line of sight, 2 two points, else
// Z), kept in "Last Tools Options" ("gTrimSweepOption").
extern short gCurveFlip;
extern Pt3D gFlipSweepDirection;
extern int16_t gTrimSweepOption;
// 1 while the subtraction keeps its tools (Option held).
extern short gBoolKeepTool;
void BOOLTOOLS_BindOptions();
