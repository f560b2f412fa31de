// The history regeneration of free-form surfaces: one table row per
// sub-kind naming its regenerator, the link kind of its parents and how
// many it needs; the regenerators, which rebuild the body (or, for the
// holder kinds, the derived children) from the parents through the kernel
// bridge; the clip-section surface of a plane; the surface entry of the
// edge-tangency matching. ASurfClass::Regen dispatches through the table.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class ASurfClass;
class EntData;
class qozList;

// The parents of one surface, in link order.
using SurfaceParents = std::vector<EntData*>;

// One row: the sub-kind, the regenerator's name (for messages and tests),
// the link kind whose parents are gathered (0: the regenerator reads its
// links itself), the least number of them the kind needs (fewer fail
// without a kernel call), and the regenerator (1 success, 0 failure).
struct SurfaceRegenRow {
    unsigned char kind;
    const char* name;
    short linkKind;
    short leastParents;
    short (*regenerate)(ASurfClass* surface, const SurfaceParents& parents);
};
// The row of a sub-kind; null for a kind that regenerates without work.
const SurfaceRegenRow* SURFU_RegenRow(short kind);
// The parents of link kind `linkKind` in order, 1, 2, ... up to the first
// missing one.
SurfaceParents SURFU_Parents(EntData* surface, short linkKind);
// Runs the regenerator of the surface's sub-kind (success without work for
// a kind that has none); the body or the children change, nothing else.
short SURFU_RegenerateKind(ASurfClass* surface);

// Creates the clip-section surface of a plane surface whose clip switch is
// on, or removes it when the switch is off. 1.
short SURFU_CreateClipPlane(EntData* plane);

// A new plain surface (sub-kind 225, in no list, the caller's) made from
// `matched` whose edge with id `edgeId` meets `reference` with tangent
// (continuity 0) or curvature (1) continuity. 1 and the surface, or 0 and
// null when the edge, the records or the matching fail.
short SURFU_MatchEdgeTangency(EntData* reference, EntData* matched, long edgeId, short continuity,
                              ASurfClass** result);

// Projects the curve onto the skin surface and imprints it there: the skin
// between the two guide curves beside the curve (0.01 across, tilted by +1
// and -1 degree out of the surface) is imprinted onto the surface's own
// body, in place. 1 when the guides and the imprint were made; 0 leaves the
// surface as it was.
short SURFU_ProjectCurve(EntData* surface, EntData* curve);

// The fitted kinds: the two-rail sweep through section curves (S1 3), the
// fitted tube, the two-rail sweep of one profile (S1 1) skinned or netted
// between its rails, and the others skinned through their fitted sections.
// 1 with the new body; 0 leaves the surface undrawn (kernelState 3).
short SURFU_RegenFitSkin(ASurfClass* surface);
