// Chains of curves: sorting loose curves into connected, consistently
// oriented chains, joining tangent neighbours, following a curve through
// the document, and deciding whether two curves are the same or where they
// meet. Lists hold entity pointers and are never owned, unless a function
// says so; end points are the curve's points at 0 and 1.
#pragma once

#include <unordered_map>
#include <vector>

#include "base/math/pt3d.h"

class EntData;
class CurveClass;
class qozList;

// True when one of |pts[0]-pts[2]|, |pts[0]-pts[3]|, |pts[1]-pts[2]|,
// |pts[1]-pts[3]| is below tol.
bool PointsConnected(const Pt3D pts[4], double tol);
// d[0] = |start a - start b|, d[1] = |end a - start b|, d[2] = |start a -
// end b|, d[3] = |end a - end b|.
void CurveDistances(CurveClass* a, CurveClass* b, double d[4]);

// The curves of `in` connected end to end within tol, as one chain in chain
// order (curves are not reversed), appended to `out`; without chainOnly the
// rest follows in input order. A single entity, or an input holding
// anything but curves, is appended unchanged. 0 for an empty input.
short CURVE_SortList(qozList* in, qozList* out, double tol, short chainOnly);
// Reverses curves of a sorted chain so that each runs on from the one
// before. 0 for fewer than two curves.
short CURVE_SortDirections(qozList* chain, double tol);
// The chain that grows from the first entry, each curve reversed where it
// runs against the chain; unconnected entries are left out. 0 for an empty input.
short CURVE_SortDirectionList(qozList* in, qozList* out, double tol);
// `in` into `out`, with neighbours that meet tangentially replaced by their
// fitted join. The joined curves are released: deleted, or marked deleted
// when the document holds them, and taken out of `in`.
short CURVE_JoinTangentCurves(qozList& in, qozList& out);
// `start` and the shown curves of the document (in the active drawing
// view) that continue it end to end, in order.
short CURVE_ChainList(CurveClass* start, qozList* out);
// 1 when `other` crosses the plane through ref's start, normal to ref's
// start tangent, in its first half (at the crossing nearest ref's start);
// unless reportOnly, `other` is then reversed.
short CURVE_AlignCurves(CurveClass* ref, CurveClass* other, short reportOnly);
// Whether two different curves of one kind and line style lie on each
// other: b's points at 0, 0.25, 0.5, 0.75 and 1 on a, and equal lengths.
short CURVE_SameCurve(CurveClass* a, CurveClass* b);
short CURVE_SameSpaceCurve(qozList* list, CurveClass* c);
// The successor of a recomputed curve among new curves whose traversal
// mark is clear: by geometry for a curve without edge id, else by edge id;
// null when there is none.
CurveClass* CURVE_FindClosestCurve(CurveClass* c, qozList* list);

// The same look-up for many old curves over one list of new curves: the new
// curves by edge id in list order, and those without an id by type and the
// smaller x of their ends, so that each question looks at its few
// candidates only. The list and its curves must outlive the index; between
// questions marks may be set (a curve taken), never cleared.
class CurveSuccessorIndex {
public:
    explicit CurveSuccessorIndex(qozList* list);
    CurveClass* Find(CurveClass* c);

private:
    // The smaller of the two ends' coordinates, axis by axis: the same
    // whichever way a curve runs; sorted by x.
    struct Placed {
        double key;
        double minY, minZ;
        long order;
        CurveClass* curve;
    };
    std::unordered_map<long, std::vector<CurveClass*>> m_byEdge;
    // Per edge id, how many leading curves are known to be taken.
    std::unordered_map<long, size_t> m_taken;
    // Per type, the curves without an id sorted by key.
    std::unordered_map<int, std::vector<Placed>> m_byType;
};
// Where a and b meet: t on a and the position; ends first (the one nearest
// `near` when given), then an end of one curve lying on the other. 0 when
// they do not meet within tol.
short CURVE_FindSharedPosition(EntData* a, EntData* b, const Pt3D* near, double& t, Pt3D& pos, double tol);
// 1 at the first pair of list curves of which one lies partly on the
// other; with highlight that curve is drawn thick in every window.
short CURVE_CheckForOverlaps(qozList* list, short highlight);
