// Chains of curves: sorting, orientation, tangent joins, chaining through
// the document, alignment, same-curve tests, successors after
// regeneration, shared positions and overlaps.
#include "entities/curves/curve_chains.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/curve_support.h"
#include "kernel/kernel.h"

using curves::asCurve;
using curves::dist;
using curves::dot;
using curves::endPoints;

namespace {

// The ends of a curve, evaluated once per sort.
struct Ends {
    Pt3D start, end;
};

Ends endsOf(CurveClass* c)
{
    Ends e;
    endPoints(c, &e.start, &e.end);
    return e;
}

bool connected(const Ends& a, const Ends& b, double tol)
{
    const Pt3D pts[4] = {a.start, a.end, b.start, b.end};
    return PointsConnected(pts, tol);
}

// The curves whose ends lie near a point: the ends hashed into cubic cells
// of the tolerance's size, so that every end within the tolerance of a
// point lies in the 27 cells around it. Without usable cells (a tolerance
// too small for the coordinates) every curve is a candidate.
class EndGrid {
public:
    EndGrid(const std::vector<Ends>& ends, double cell) : m_count(ends.size()), m_cell(cell)
    {
        m_usable = cell > 0 && std::isfinite(cell);
        for (const Ends& e : ends)
            for (const Pt3D& p : {e.start, e.end})
                if (!m_usable || !keyable(p)) m_usable = false;
        if (!m_usable) return;
        for (size_t i = 0; i < ends.size(); ++i) {
            const Key a = keyOf(ends[i].start), b = keyOf(ends[i].end);
            m_cells[a].push_back(i);
            if (!(b == a)) m_cells[b].push_back(i);
        }
    }

    // Calls f(index) for the curves that may have an end near p (an index
    // may come more than once).
    template <class F>
    void near(const Pt3D& p, F&& f) const
    {
        if (!m_usable) {
            for (size_t i = 0; i < m_count; ++i) f(i);
            return;
        }
        const Key k = keyOf(p);
        for (long dx = -1; dx <= 1; ++dx)
            for (long dy = -1; dy <= 1; ++dy)
                for (long dz = -1; dz <= 1; ++dz) {
                    const auto it = m_cells.find(Key{k.x + dx, k.y + dy, k.z + dz});
                    if (it == m_cells.end()) continue;
                    for (size_t i : it->second) f(i);
                }
    }

private:
    struct Key {
        long long x, y, z;
        bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const
        {
            return std::hash<long long>()(k.x) ^ (std::hash<long long>()(k.y) * 31) ^
                   (std::hash<long long>()(k.z) * 1000003);
        }
    };
    bool keyable(const Pt3D& p) const
    {
        constexpr double kLimit = 1e15;
        return std::fabs(p.x / m_cell) < kLimit && std::fabs(p.y / m_cell) < kLimit &&
               std::fabs(p.z / m_cell) < kLimit;
    }
    Key keyOf(const Pt3D& p) const
    {
        return Key{static_cast<long long>(std::floor(p.x / m_cell)), static_cast<long long>(std::floor(p.y / m_cell)),
                   static_cast<long long>(std::floor(p.z / m_cell))};
    }

    size_t m_count;
    double m_cell;
    bool m_usable = false;
    std::unordered_map<Key, std::vector<size_t>, KeyHash> m_cells;
};

// The chained mark: the byte after the regeneration-due flag.
unsigned char& chainMark(EntData* e) { return e->m_flags.pickMark; }

bool windowBoxesApart(const EntData* a, const EntData* b)
{
    const EntExtents* ea = a->Extents();
    const EntExtents* eb = b->Extents();
    if (ea == nullptr || eb == nullptr) return false;
    return ea->winMaxX < eb->winMinX || eb->winMaxX < ea->winMinX || ea->winMaxY < eb->winMinY ||
           eb->winMaxY < ea->winMinY;
}

// Releases a curve the join replaced: the document's curves are marked
// deleted (the document still lists them), the others deleted.
void releaseJoined(CurveClass* c, qozList& in)
{
    for (long i = in.Count() - 1; i >= 0; --i)
        if (LINK_ListEntity(&in, i) == c) in.Delete(i);
    if (thelist != nullptr && thelist->Contains(c))
        c->SetDeleted(1);
    else
        delete c;
}

bool listed(const qozList* list, const EntData* e)
{
    for (long i = 0; i < list->Count(); ++i)
        if (LINK_ListEntity(list, i) == e) return true;
    return false;
}

}  // namespace

bool PointsConnected(const Pt3D pts[4], double tol)
{
    return dist(pts[0], pts[2]) < tol || dist(pts[0], pts[3]) < tol || dist(pts[1], pts[2]) < tol ||
           dist(pts[1], pts[3]) < tol;
}

void CurveDistances(CurveClass* a, CurveClass* b, double d[4])
{
    const Ends ea = endsOf(a), eb = endsOf(b);
    d[0] = dist(ea.start, eb.start);
    d[1] = dist(ea.end, eb.start);
    d[2] = dist(ea.start, eb.end);
    d[3] = dist(ea.end, eb.end);
}

// Sorting.

short CURVE_SortList(qozList* in, qozList* out, double tol, short chainOnly)
{
    if (in == nullptr || out == nullptr || in->Count() == 0) return 0;
    const std::vector<EntData*> input = curves::entitiesOf(in);
    const bool allCurves =
        std::all_of(input.begin(), input.end(), [](EntData* e) { return asCurve(e) != nullptr; });
    if (input.size() == 1 || !allCurves) {
        for (EntData* e : input) LINK_ListAdd(*out, e);
        return 1;
    }
    const size_t n = input.size();
    std::vector<CurveClass*> c(n);
    std::vector<Ends> ends(n);
    for (size_t i = 0; i < n; ++i) {
        c[i] = asCurve(input[i]);
        chainMark(c[i]) = 0;
        ends[i] = endsOf(c[i]);
    }
    // The start: the first curve with exactly one neighbour (an open end),
    // else the first curve.
    size_t first = 0;
    {
        const EndGrid grid(ends, 1e-4);
        std::vector<size_t> seen;
        for (size_t i = 0; i < n; ++i) {
            seen.clear();
            for (const Pt3D& p : {ends[i].start, ends[i].end})
                grid.near(p, [&](size_t k) {
                    if (k != i && seen.size() < 2 && std::find(seen.begin(), seen.end(), k) == seen.end() &&
                        connected(ends[i], ends[k], 1e-4))
                        seen.push_back(k);
                });
            if (seen.size() == 1) {
                first = i;
                break;
            }
        }
    }
    std::vector<bool> inChain(n, false);
    auto append = [&](size_t i) {
        LINK_ListAdd(*out, c[i]);
        chainMark(c[i]) = 1;
        inChain[i] = true;
    };
    append(first);
    // Growing: the next curve is the first one in input order that is not
    // chained yet and meets an end of the last one.
    const EndGrid grid(ends, tol);
    Ends current = ends[first];
    for (;;) {
        size_t next = n;
        for (const Pt3D& p : {current.start, current.end})
            grid.near(p, [&](size_t i) {
                if (i < next && chainMark(c[i]) == 0 && connected(current, ends[i], tol)) next = i;
            });
        if (next == n) break;
        append(next);
        current = ends[next];
    }
    if (!chainOnly)
        for (size_t i = 0; i < n; ++i)
            if (!inChain[i]) LINK_ListAdd(*out, c[i]);
    return 1;
}

short CURVE_SortDirections(qozList* chain, double tol)
{
    if (chain == nullptr || chain->Count() < 2) return 0;
    std::vector<CurveClass*> c;
    for (EntData* e : curves::entitiesOf(chain))
        if (CurveClass* curve = asCurve(e)) c.push_back(curve);
    if (c.size() < 2) return 0;
    double d[4];
    CurveDistances(c[0], c[1], d);
    if (d[0] < tol || d[2] < tol) c[0]->Direction(0);
    for (size_t i = 1; i < c.size(); ++i) {
        CurveDistances(c[i - 1], c[i], d);
        if (d[1] > tol) c[i]->Direction(0);
    }
    return 1;
}

short CURVE_SortDirectionList(qozList* in, qozList* out, double tol)
{
    if (in == nullptr || out == nullptr || in->Count() == 0) return 0;
    const std::vector<EntData*> input = curves::entitiesOf(in);
    if (input.size() == 1) {
        LINK_ListAdd(*out, input[0]);
        return 1;
    }
    for (EntData* e : input)
        if (e != nullptr) chainMark(e) = 0;
    CurveClass* head = asCurve(input[0]);
    if (head == nullptr) {
        if (input[0] != nullptr) LINK_ListAdd(*out, input[0]);
        return 1;
    }
    LINK_ListAdd(*out, head);
    chainMark(head) = 1;
    Pt3D current = endsOf(head).end;
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 1; i < input.size(); ++i) {
            CurveClass* candidate = asCurve(input[i]);
            if (candidate == nullptr || chainMark(candidate) != 0) continue;
            const Ends e = endsOf(candidate);
            if (dist(current, e.end) < tol) {
                candidate->Direction(0);
                current = e.start;
            } else if (dist(current, e.start) < tol) {
                current = e.end;
            } else {
                continue;
            }
            LINK_ListAdd(*out, candidate);
            chainMark(candidate) = 1;
            grew = true;
            break;
        }
    }
    return 1;
}

short CURVE_JoinTangentCurves(qozList& in, qozList& out)
{
    for (EntData* e : curves::entitiesOf(&in)) LINK_ListAdd(out, e);
    long i = 0;
    while (i + 1 < out.Count()) {
        CurveClass* first = asCurve(LINK_ListEntity(&out, i));
        CurveClass* second = asCurve(LINK_ListEntity(&out, i + 1));
        bool joined = false;
        if (first != nullptr && second != nullptr) {
            Pt3D e, te, s, ts;
            first->CalcOnePoint(2, 1.0, &e, &te);
            second->CalcOnePoint(2, 0.0, &s, &ts);
            CurveClass* made = nullptr;
            if (dist(e, s) < 1e-4 && dot(te.normal(), ts.normal()) > 0.999 &&
                CRVFit_Join(first, second, 0.001, &made, 0) && made != nullptr) {
                EntData* entry = made;
                if (out.IsPointerMode())
                    out.Set(i, entry);
                else
                    out.Set(i, &entry);
                out.Delete(i + 1);
                releaseJoined(first, in);
                releaseJoined(second, in);
                joined = true;
            }
        }
        // The pairs before the join are unchanged and were not joined: the
        // new curve needs only its own two pairs examined again.
        i = joined ? std::max(0L, i - 1) : i + 1;
    }
    return 1;
}

short CURVE_ChainList(CurveClass* start, qozList* out)
{
    if (start == nullptr || out == nullptr) return 0;
    LINK_ListAdd(*out, start);
    if (thelist == nullptr) return 1;
    // The document's shown curves of the active drawing view, in document
    // order, with their ends evaluated once.
    const auto inView = ENT_Hooks().inActiveDrawingView;
    std::vector<CurveClass*> candidates;
    std::vector<Ends> ends;
    thelist->ForEachData([&](EntData* e) {
        CurveClass* c = asCurve(e);
        if (c == nullptr || !c->CheckFlags() || (inView != nullptr && !inView(c))) return;
        candidates.push_back(c);
        ends.push_back(endsOf(c));
    });
    std::vector<bool> taken(candidates.size(), false);
    for (size_t i = 0; i < candidates.size(); ++i) taken[i] = listed(out, candidates[i]);
    CurveClass* current = start;
    Ends ce = endsOf(start);
    for (;;) {
        size_t next = 0;
        while (next < candidates.size() &&
               (taken[next] || candidates[next] == current || !connected(ce, ends[next], 1e-6)))
            ++next;
        if (next == candidates.size()) break;
        taken[next] = true;
        LINK_ListAdd(*out, candidates[next]);
        current = candidates[next];
        ce = ends[next];
    }
    return 1;
}

// Matching.

short CURVE_AlignCurves(CurveClass* ref, CurveClass* other, short reportOnly)
{
    if (asCurve(ref) == nullptr || asCurve(other) == nullptr) return 0;
    Pt3D p, tangent;
    ref->CalcOnePoint(2, 0.0, &p, &tangent);
    Pt3D hits[10];
    short count = 0;
    if (!CURVE_PlnIntersection(other, p, tangent.normal(), hits, &count) || count <= 0) return 0;
    Pt3D nearest;
    V3GetClosestPt(p, hits, count, &nearest);
    Pt3D foot, footTangent;
    double t = 0.0;
    other->ProjectPoint(0, nearest, &foot, &footTangent, &t);
    if (t >= 0.5) return 0;
    if (!reportOnly) other->ChangeDirection();
    return 1;
}

short CURVE_SameCurve(CurveClass* a, CurveClass* b)
{
    if (a == nullptr || b == nullptr || a == b) return 0;
    if (a->m_flags.type != b->m_flags.type) return 0;
    if (a->m_flags.pen.GetLineStyle() != b->m_flags.pen.GetLineStyle()) return 0;
    if (windowBoxesApart(a, b)) return 0;
    // Both ends count: a curve that leaves the other after three quarters
    // of its way, or covers only part of it, is not the same curve.
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        Pt3D p, foot, tangent;
        double u = 0.0;
        if (!b->CalcOnePoint(1, t, &p, nullptr)) return 0;
        a->ProjectPoint(0, p, &foot, &tangent, &u);
        if (dist(p, foot) >= 1e-5) return 0;
    }
    const double la = a->GetCurveLength(0, 1), lb = b->GetCurveLength(0, 1);
    return std::fabs(la - lb) < 1e-5 * std::max(1.0, la) ? 1 : 0;
}

short CURVE_SameSpaceCurve(qozList* list, CurveClass* c)
{
    for (EntData* e : curves::entitiesOf(list))
        if (CURVE_SameCurve(asCurve(e), c)) return 1;
    return 0;
}

namespace {

// The keys of a curve without an id: the smaller coordinates of its two
// ends, the same whichever way the curve runs, so an equal curve lies
// within the tolerance of the look-up on every axis.
bool endKey(CurveClass* c, Pt3D* key)
{
    Pt3D a, b;
    if (!c->CalcOnePoint(1, 0.0, &a, nullptr) || !c->CalcOnePoint(1, 1.0, &b, nullptr)) return false;
    *key = Pt3D(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    return true;
}

// Ends of equal curves lie within 1e-5 of each other (CURVE_SameCurve).
constexpr double kKeyTolerance = 1e-4;

// A copy made again from the same geometry: the same kind, pattern and
// defining points, so the same curve without sampling it.
bool sameDefinition(CurveClass* a, CurveClass* b)
{
    if (a->m_flags.type != b->m_flags.type || a->m_flags.pen.GetLineStyle() != b->m_flags.pen.GetLineStyle())
        return false;
    const long n = a->GetNumDefPts();
    if (n == 0 || n != b->GetNumDefPts()) return false;
    for (long i = 0; i < n; ++i) {
        const Pt3D p = a->GetPts(i), q = b->GetPts(i);
        if (p.x != q.x || p.y != q.y || p.z != q.z) return false;
    }
    return true;
}

}  // namespace

CurveSuccessorIndex::CurveSuccessorIndex(qozList* list)
{
    long order = 0;
    for (EntData* e : curves::entitiesOf(list)) {
        CurveClass* c = asCurve(e);
        ++order;
        if (c == nullptr) continue;
        if (c->EdgeId() != 0) {
            m_byEdge[c->EdgeId()].push_back(c);
            continue;
        }
        Pt3D key;
        if (endKey(c, &key)) m_byType[static_cast<int>(c->m_flags.type)].push_back(Placed{key.x, key.y, key.z, order, c});
    }
    for (auto& [type, placed] : m_byType)
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.key < b.key || (a.key == b.key && a.order < b.order);
        });
}

CurveClass* CurveSuccessorIndex::Find(CurveClass* c)
{
    if (c == nullptr) return nullptr;
    if (c->EdgeId() != 0) {
        auto it = m_byEdge.find(c->EdgeId());
        if (it == m_byEdge.end()) return nullptr;
        // Taken curves stay taken within one replacement, so the scan
        // starts past those already seen taken.
        size_t& first = m_taken[c->EdgeId()];
        const std::vector<CurveClass*>& same = it->second;
        while (first < same.size() && same[first]->m_flags.scratchMark != 0) ++first;
        for (size_t i = first; i < same.size(); ++i)
            if (same[i]->m_flags.scratchMark == 0) return same[i];
        return nullptr;
    }
    // Without an edge id only a geometrically equal curve succeeds it: any
    // other curve without an id would carry the links elsewhere.
    auto it = m_byType.find(static_cast<int>(c->m_flags.type));
    Pt3D key;
    if (it == m_byType.end() || !endKey(c, &key)) return nullptr;
    const std::vector<Placed>& placed = it->second;
    auto lo = std::lower_bound(placed.begin(), placed.end(), key.x - kKeyTolerance,
                               [](const Placed& p, double k) { return p.key < k; });
    const Placed* best = nullptr;
    for (auto p = lo; p != placed.end() && p->key <= key.x + kKeyTolerance; ++p)
        if ((best == nullptr || p->order < best->order) && std::fabs(p->minY - key.y) <= kKeyTolerance &&
            std::fabs(p->minZ - key.z) <= kKeyTolerance && p->curve->m_flags.scratchMark == 0 &&
            (sameDefinition(p->curve, c) || CURVE_SameCurve(p->curve, c)))
            best = &*p;
    return best != nullptr ? best->curve : nullptr;
}

CurveClass* CURVE_FindClosestCurve(CurveClass* c, qozList* list)
{
    if (c == nullptr || list == nullptr) return nullptr;
    return CurveSuccessorIndex(list).Find(c);
}

short CURVE_FindSharedPosition(EntData* a, EntData* b, const Pt3D* near, double& t, Pt3D& pos, double tol)
{
    if (a == nullptr || b == nullptr) return 0;
    // A curve's ends; any other entity (a plane surface) stands at its own
    // first defining point.
    auto ends = [](EntData* e) {
        if (CurveClass* c = asCurve(e)) return endsOf(c);
        return Ends{e->GetPts(0), e->GetPts(0)};
    };
    const Ends ea = ends(a), eb = ends(b);
    struct Candidate {
        Pt3D at;
        double t, gap;
    };
    const Candidate all[4] = {{ea.start, 0, dist(ea.start, eb.start)},
                              {ea.start, 0, dist(ea.start, eb.end)},
                              {ea.end, 1, dist(ea.end, eb.start)},
                              {ea.end, 1, dist(ea.end, eb.end)}};
    const Candidate* best = nullptr;
    double bestDistance = 100000;
    for (const Candidate& c : all) {
        if (c.gap >= tol) continue;
        const double d = near != nullptr ? dist(c.at, *near) : c.gap;
        if (d < bestDistance) {
            bestDistance = d;
            best = &c;
        }
    }
    if (best != nullptr) {
        t = best->t;
        pos = best->at;
        return 1;
    }
    CurveClass* ca = asCurve(a);
    CurveClass* cb = asCurve(b);
    if (ca == nullptr || cb == nullptr) return 0;
    if (dist(eb.start, eb.end) > 0.001) {
        for (const Pt3D& end : {eb.start, eb.end}) {
            Pt3D foot, tangent;
            double u = 0.0;
            ca->ProjectPoint(0, end, &foot, &tangent, &u);
            if ((u < 1e-4 || u > 0.9999) && dist(end, foot) < tol) {
                t = u;
                pos = foot;
                return 1;
            }
        }
    }
    if (dist(ea.start, ea.end) > 1e-4) {
        const struct {
            Pt3D end;
            double t;
        } ends2[2] = {{ea.start, 0}, {ea.end, 1}};
        for (const auto& e : ends2) {
            Pt3D foot, tangent;
            double u = 0.0;
            cb->ProjectPoint(0, e.end, &foot, &tangent, &u);
            if (dist(e.end, foot) < tol) {
                t = e.t;
                pos = foot;
                return 1;
            }
        }
    }
    return 0;
}

short CURVE_CheckForOverlaps(qozList* list, short highlight)
{
    const std::vector<EntData*> entries = curves::entitiesOf(list);
    // The kernel has no edge-entity relation here: a curve overlaps another
    // when two successive points of a fine sampling of it lie on the other.
    constexpr int kSamples = 33;
    for (size_t i = 0; i < entries.size(); ++i) {
        CurveClass* first = asCurve(entries[i]);
        if (first == nullptr) continue;
        for (size_t k = 0; k < entries.size(); ++k) {
            CurveClass* second = asCurve(entries[k]);
            if (k == i || second == nullptr || second == first) continue;
            if (windowBoxesApart(first, second)) continue;
            bool previousOn = false, overlap = false;
            for (int s = 0; s < kSamples && !overlap; ++s) {
                Pt3D p, foot, tangent;
                double u = 0.0;
                bool on = second->CalcOnePoint(1, static_cast<double>(s) / (kSamples - 1), &p, nullptr) &&
                          first->ProjectPoint(0, p, &foot, &tangent, &u) && dist(p, foot) < 1e-5;
                overlap = on && previousOn;
                previousOn = on;
            }
            if (!overlap) continue;
            if (highlight) DrawOutOfPlaneCurve(second);
            return 1;
        }
    }
    return 0;
}
