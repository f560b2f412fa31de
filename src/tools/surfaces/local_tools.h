// The local surface tools of the local palette (palette 20), which change
// the control structure of one free-form surface: match an edge to another
// surface with tangent continuity, rebuild, untrim, raise the degree and
// insert knots. Each replaces the picked surface by a new one in one undo
// command: a plain surface (sub-kind 225) that takes the picked one's
// layer, pen, display and render settings while the picked one is deleted,
// or, for the match, a history surface of which the picked one becomes a
// derived parent. The builders take what was picked, so that the picking
// loops and the tests share them.
#pragma once

#include "base/math/pt3d.h"

class ASurfClass;
class EntData;

// The family tool of surface item 4 (declared with the palettes:
// SURF_LocalUIO), and its tools.
void MatchSurfaceUIO();
void MatchSlopeUIO(short mode);
void RebuildSurfaceUIO();
void UnTrimSurfaceUIO();
void SURFLOCAL_ElevateUIO();
void SURFLOCAL_AddKnotUIO();

// The degree of the surface raised by one both ways. A trimmed surface is
// refused with alert 3388, a degree above 22 with alert 6371 (the surface's
// wording of the curve tool's 2187). The new surface, or null.
ASurfClass* SURFLOCAL_Elevate(EntData* surface);
// `count` knots spread over the surface (null for a trimmed one, silently).
ASurfClass* SURFLOCAL_SpreadKnots(EntData* surface, short count);
// A knot at the surface's point nearest `point`: on a u boundary a v knot
// only, on a v boundary a u knot only, else one both ways.
ASurfClass* SURFLOCAL_KnotAt(EntData* surface, const Pt3D& point);
// The surface's edge `edgeId` matched to `target` (mode 0 or 1). A trimmed
// surface is refused with alert 3385. The match surface, or null.
ASurfClass* SURFLOCAL_Match(EntData* target, EntData* surface, long edgeId, short mode);
// The surface rebuilt, replacing it; null when it cannot be.
ASurfClass* SURFLOCAL_Rebuild(EntData* surface);
// A plain surface of the surface's whole control net, its trimming
// dropped, replacing it; null when it cannot be made.
ASurfClass* SURFLOCAL_Untrim(EntData* surface);
