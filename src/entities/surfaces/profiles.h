// Profiles: unordered curve sets sorted into closed chains, the closure
// tests that mark open ends, and the planar region (faces with holes,
// overlapping loops merged) that a set of closed chains, polygons and
// planar surfaces bounds, built into a surface of sub-kind ASURF_PROFILE;
// the regeneration of such a profile from its parents. Solids, sketches,
// hatching and the kernel bridge (through KernelCurveReaders) use these.
#pragma once

#include "base/math/pt3d.h"

class qozList;
class EntData;
class CurveClass;
class PointClass;
class ASurfClass;

// The tolerances of the chaining and of the closure tests. Chains are
// collected at kProfChainTolerance, but an end counts as shared only within
// kProfSharedEndTolerance, the closure test that the solid tools apply too;
// a loop whose joints lie between the two is chained and reported open.
inline constexpr double kProfChainTolerance = 0.0001;
inline constexpr double kProfLooseTolerance = 0.01;
inline constexpr double kProfSharedEndTolerance = 0.00005;
// A curve of a set whose ends differ by less than this in each coordinate
// is closed on itself.
inline constexpr double kProfSelfClosedTolerance = 0.000001;
// A single curve is closed when its ends lie closer than this.
inline constexpr double kProfSingleClosedTolerance = 0.0001;
// A set the sort cannot reduce stops after this many passes.
inline constexpr int kProfChainPassLimit = 101;

// Sorts the curves of `curves` into closed chains: new or reused inner
// lists (pointer lists of entities, the caller's) in the first `*count`
// entries of `chains`. Groups and other entities are not chained. With
// `loose`, gaps above 0 and below 0.01 between chain members are closed by
// moving the later member's end. Curves left open carry the scratch mark 1.
// Entries past `*count` may hold empty lists too: free them all with
// PROF_FreeCurveChains.
void PROF_SortAllCurveChains(qozList* curves, qozList* chains, short* count, short loose);
// Deletes every inner list of `chains` (the counted chains and the empty
// entries past them) and empties it; the curves are not touched.
void PROF_FreeCurveChains(qozList* chains);
// The number of passes the last chaining took (at most kProfChainPassLimit).
int PROF_LastChainPasses();
// Non-zero when the set is closed. With `gaps`, a new point entity (not in
// the document, the caller's) marks every open end.
short PROF_CheckCurvesClosed(qozList* curves, qozList* gaps);
// The closure test; `closedOut`, when given, receives the entities that
// take part in a closed chain (groups are tested but not appended).
short CheckCurveClosure(qozList* curves, qozList* closedOut);
// The closure test that records open ends as gap points in `gaps`.
short CheckCurveClosureGaps(qozList* curves, qozList* gaps);
// 1 when a curve of the list other than `self` has an end within
// kProfSharedEndTolerance of p.
short SharedEnd(Pt3D* p, qozList* curves, EntData* self);
// A new point entity at p drawn with start-arrow kind 11 (the gap marker),
// regenerated and drawn in every window; not in the document. Null when it
// cannot be made.
PointClass* CreateGapPosition(Pt3D p);

// Builds the profile body into `surf` from the curves, polygons and
// free-form surfaces of `curves` (null: the selected curves). Every face
// made on the way is temporary and deleted before the call returns; input
// surfaces take part through copies and are never changed. `out`, when
// given, is set to 0. 1 with the sub-kind ASURF_PROFILE (or unchanged
// after a successful cover in mode 10), 0 when no region could be built
// (`surf` unchanged).
short PROF_MakePlanarSurface(qozList* curves, ASurfClass* surf, long* out, short loose);
// Builds `result` from curves drawn in the parameter space of `base`; the
// three-dimensional curves made from them are appended to `curves` (the
// caller's). Nothing is put into the document.
short PROF_ProfileFromUVCurves(ASurfClass* base, qozList* uvCurves, qozList* curves, ASurfClass* result,
                               short loose);
// Regenerates a profile from its LINK_PROFILE parents: 1 on success or
// when nothing is to be rebuilt, else PROF_MakePlanarSurface's result.
short PROF_Regen(ASurfClass* surf);
