// Profiles: chaining curves into closed loops, the closure tests and gap
// points, the planar region a profile bounds, and its regeneration.
#include "entities/surfaces/profiles.h"

#include <cmath>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "base/qoz_list.h"
#include "commands/progress.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/point.h"
#include "entities/surfaces/free_surface.h"
#include "kernel/kernel.h"

namespace {

// The pass count of the last chaining, for the diagnostics of a set that
// would not reduce.
int gLastChainPasses = 0;

bool isCurve(const EntData* e) { return e != nullptr && e->ClassType() == 1; }

void endsOf(EntData* curve, Pt3D* start, Pt3D* end)
{
    *start = Pt3D();
    *end = Pt3D();
    curve->CalcOnePoint(1, 0.0, start, nullptr);
    curve->CalcOnePoint(1, 1.0, end, nullptr);
}

double distance(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

bool selfClosed(const Pt3D& s, const Pt3D& e)
{
    return std::fabs(s.x - e.x) < kProfSelfClosedTolerance && std::fabs(s.y - e.y) < kProfSelfClosedTolerance &&
           std::fabs(s.z - e.z) < kProfSelfClosedTolerance;
}

// Curve ends by grid cell: an end is shared when an end of another curve
// lies within kProfSharedEndTolerance. The cells are four tolerances wide
// and centred on the multiples of their width, so that round coordinates
// lie well inside one: only the cells the tolerance reaches into from an
// end are looked in, mostly the end's own.
class EndGrid {
public:
    explicit EndGrid(size_t ends) { m_cells.reserve(ends); }
    void add(EntData* curve, const Pt3D& p) { m_cells[key(cell(p.x), cell(p.y), cell(p.z))].push_back({curve, p}); }
    bool shared(const Pt3D& p, const EntData* self) const
    {
        constexpr double r = kProfSharedEndTolerance;
        const long long x0 = cell(p.x - r), x1 = cell(p.x + r), y0 = cell(p.y - r), y1 = cell(p.y + r),
                        z0 = cell(p.z - r), z1 = cell(p.z + r);
        for (long long x = x0; x <= x1; ++x)
            for (long long y = y0; y <= y1; ++y)
                for (long long z = z0; z <= z1; ++z) {
                    auto it = m_cells.find(key(x, y, z));
                    if (it == m_cells.end()) continue;
                    for (const End& end : it->second)
                        if (end.curve != self && distance(end.point, p) < r) return true;
                }
        return false;
    }

private:
    struct End {
        EntData* curve;
        Pt3D point;
    };
    static constexpr double kCell = 4 * kProfSharedEndTolerance;
    // A coordinate read from a hostile file may lie beyond what a cell
    // number holds (or be no number): it is clamped before the conversion,
    // whose result would otherwise be undefined. Cells that far out are far
    // apart from any real geometry anyway.
    static long long cell(double v)
    {
        constexpr double kFar = 1e15;
        const double c = std::floor(v / kCell + 0.5);
        if (!(c > -kFar)) return static_cast<long long>(-kFar);
        if (c > kFar) return static_cast<long long>(kFar);
        return static_cast<long long>(c);
    }
    // Wraps around on overflow, as a hash may.
    static long long key(long long x, long long y, long long z)
    {
        const unsigned long long h = (static_cast<unsigned long long>(x) * 73856093ULL) ^
                                     (static_cast<unsigned long long>(y) * 19349663ULL) ^
                                     (static_cast<unsigned long long>(z) * 83492791ULL);
        return static_cast<long long>(h);
    }
    std::unordered_map<long long, std::vector<End>> m_cells;
};

void addGap(qozList* gaps, const Pt3D& p)
{
    if (gaps == nullptr) return;
    if (PointClass* point = CreateGapPosition(p)) gaps->Add(point);
}

// The closure procedure: appends the members of closed chains to
// `closedOut`, gap points to `gaps`; either may be null.
short closure(qozList* curves, qozList* closedOut, qozList* gaps)
{
    if (curves == nullptr) return 1;
    if (curves->Count() == 1) {
        EntData* e = LINK_ListEntity(curves, 0);
        if (!isCurve(e)) return 1;
        Pt3D s, t;
        endsOf(e, &s, &t);
        if (distance(s, t) < kProfSingleClosedTolerance) {
            if (closedOut != nullptr) closedOut->Add(e);
            return 1;
        }
        // The end first, then the start.
        addGap(gaps, t);
        addGap(gaps, s);
        return 0;
    }
    // The ends of the set's curves on a grid of the shared-end tolerance,
    // so that a large set is tested in time linear in its size; each
    // curve's ends are found once.
    const long count = curves->Count();
    std::vector<Pt3D> ends(2 * static_cast<size_t>(count));
    EndGrid grid(ends.size());
    for (long i = 0; i < count; ++i) {
        EntData* e = LINK_ListEntity(curves, i);
        if (!isCurve(e)) continue;
        Pt3D& s = ends[2 * static_cast<size_t>(i)];
        Pt3D& t = ends[2 * static_cast<size_t>(i) + 1];
        endsOf(e, &s, &t);
        grid.add(e, s);
        grid.add(e, t);
    }
    short closed = 1;
    for (long i = 0; i < count; ++i) {
        EntData* e = LINK_ListEntity(curves, i);
        if (e == nullptr) continue;
        if (isCurve(e)) {
            const Pt3D& s = ends[2 * static_cast<size_t>(i)];
            const Pt3D& t = ends[2 * static_cast<size_t>(i) + 1];
            bool startShared = true, endShared = true;
            if (!selfClosed(s, t)) {
                startShared = grid.shared(s, e);
                endShared = grid.shared(t, e);
            }
            if (!startShared || !endShared) {
                e->m_flags.scratchMark = 1;
                closed = 0;
                if (!startShared) addGap(gaps, s);
                if (!endShared) addGap(gaps, t);
            } else if (closedOut != nullptr) {
                closedOut->Add(e);
            }
        } else if (e->m_flags.type == ENT_GROUP) {
            qozList chains;
            static_cast<GroupClass*>(e)->GetCurves(chains);
            qozList members;
            for (long c = 0; c < chains.Count(); ++c)
                if (auto* chain = static_cast<qozList*>(chains.Data(c)))
                    for (long k = 0; k < chain->Count(); ++k) members.Add(chain->Data(k));
            GROUP_FreeChains(chains);
            if (members.Count() > 0 && !closure(&members, nullptr, gaps)) closed = 0;
        } else if (closedOut != nullptr) {
            closedOut->Add(e);
        }
    }
    return closed;
}

// Moves cur's nearer end onto prev's end of the closest pair when the gap
// is above 0 and below the loose tolerance.
void closeGap(EntData* prev, EntData* cur)
{
    Pt3D sp, ep, sc, ec;
    endsOf(prev, &sp, &ep);
    endsOf(cur, &sc, &ec);
    const double d[4] = {distance(sp, sc), distance(sp, ec), distance(ep, sc), distance(ep, ec)};
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (d[k] < d[best]) best = k;
    if (!(d[best] > 0.0 && d[best] < kProfLooseTolerance)) return;
    const bool prevStart = best == 0 || best == 1;
    const Pt3D target = prevStart ? sp : ep;
    const bool ontoStart = best == 0 || best == 2;
    const EntType type = cur->m_flags.type;
    bool moved = false;
    if (ontoStart) {
        if (type == ENT_CIRCLE) {
            static_cast<CircleClass*>(cur)->ModifyStartPt(target);
            moved = true;
        } else if ((type == ENT_BSPLINE || type == ENT_LINE) && cur->GetNumDefPts() > 0) {
            cur->SetPts(0, target);
            moved = true;
        }
    } else if (type == ENT_CIRCLE) {
        const unsigned char sub = cur->m_flags.subType;
        if (sub != 6 && sub != 9) {
            static_cast<CircleClass*>(cur)->ModifyEndPt(target);
            moved = true;
        } else if (cur->GetNumDefPts() > 2) {
            // A three-point arc keeps its end as defining point 2: a line
            // before it gives way instead.
            if (prev->m_flags.type == ENT_LINE && prev->GetNumDefPts() > 1) {
                prev->SetPts(prevStart ? 0 : 1, cur->GetPts(2));
                prev->Regen();
            } else {
                cur->SetPts(2, target);
            }
            moved = true;
        }
    } else if (type == ENT_BSPLINE && cur->GetNumDefPts() >= 3) {
        cur->SetPts(cur->GetNumDefPts() - 3, target);
        moved = true;
    } else if (type == ENT_LINE && cur->GetNumDefPts() > 1) {
        cur->SetPts(1, target);
        moved = true;
    }
    if (moved) cur->Regen();
}

}  // namespace

// The pass count of the last PROF_SortAllCurveChains.
int PROF_LastChainPasses() { return gLastChainPasses; }

short SharedEnd(Pt3D* p, qozList* curves, EntData* self)
{
    if (p == nullptr || curves == nullptr) return 0;
    for (long i = 0; i < curves->Count(); ++i) {
        EntData* e = LINK_ListEntity(curves, i);
        if (e == self || !isCurve(e)) continue;
        Pt3D s, t;
        endsOf(e, &s, &t);
        if (distance(s, *p) < kProfSharedEndTolerance || distance(t, *p) < kProfSharedEndTolerance) return 1;
    }
    return 0;
}

PointClass* CreateGapPosition(Pt3D p)
{
    auto* point = new (std::nothrow) PointClass(p);
    if (point == nullptr) return nullptr;
    point->m_flags.pen.SetArrowStart(11);
    point->Regen();
    point->DrawAllWindows(1);
    return point;
}

short CheckCurveClosure(qozList* curves, qozList* closedOut) { return closure(curves, closedOut, nullptr); }

short CheckCurveClosureGaps(qozList* curves, qozList* gaps) { return closure(curves, nullptr, gaps); }

short PROF_CheckCurvesClosed(qozList* curves, qozList* gaps)
{
    return gaps == nullptr ? CheckCurveClosure(curves, nullptr) : CheckCurveClosureGaps(curves, gaps);
}

void PROF_SortAllCurveChains(qozList* curves, qozList* chains, short* count, short loose)
{
    short found = 0;
    gLastChainPasses = 0;
    if (count != nullptr) *count = 0;
    if (curves == nullptr || chains == nullptr) return;
    qozList pending;
    for (long i = 0; i < curves->Count(); ++i) {
        EntData* e = LINK_ListEntity(curves, i);
        if (!isCurve(e)) continue;
        e->m_flags.scratchMark = 0;
        pending.Add(e);
    }
    const double tolerance = loose ? kProfLooseTolerance : kProfChainTolerance;
    while (pending.Count() > 0) {
        ++gLastChainPasses;
        PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
        while (chains->Count() <= found) chains->Add(new qozList());
        auto* entry = static_cast<qozList*>(chains->Data(found));
        if (entry == nullptr) {
            entry = new qozList();
            chains->Set(found, entry);
        }
        entry->Reset();
        qozList chain;
        CURVE_SortList(&pending, &chain, tolerance, 1);
        if (loose && chain.Count() > 1) {
            EntData* prev = LINK_ListEntity(&chain, 0);
            for (long k = 1; k <= chain.Count(); ++k) {
                EntData* cur = LINK_ListEntity(&chain, k == chain.Count() ? 0 : k);
                if (cur == prev || cur == nullptr || prev == nullptr) continue;
                closeGap(prev, cur);
                prev = cur;
            }
        }
        CheckCurveClosure(&chain, entry);
        if (entry->Count() > 0) {
            ++found;
            for (long k = 0; k < entry->Count(); ++k)
                if (EntData* e = LINK_ListEntity(entry, k)) e->m_flags.scratchMark = 1;
        }
        pending.Reset();
        for (long i = 0; i < curves->Count(); ++i) {
            EntData* e = LINK_ListEntity(curves, i);
            if (isCurve(e) && e->m_flags.scratchMark == 0) pending.Add(e);
        }
        if (pending.Count() > 0 && gLastChainPasses >= kProfChainPassLimit) break;
    }
    if (count != nullptr) *count = found;
}

void PROF_FreeCurveChains(qozList* chains)
{
    if (chains == nullptr) return;
    for (long i = 0; i < chains->Count(); ++i) delete static_cast<qozList*>(chains->Data(i));
    chains->Reset();
}

namespace {

// The faces a profile build makes: temporary, never in the document,
// deleted when the build ends whatever its outcome.
struct TemporaryFaces {
    std::vector<std::unique_ptr<ASurfClass>> faces;
    ASurfClass* make()
    {
        auto* face = new (std::nothrow) ASurfClass();
        if (face == nullptr) return nullptr;
        faces.emplace_back(face);
        return face;
    }
};

void selectedCurves(qozList& out)
{
    if (thelist == nullptr) return;
    thelist->ForEachData([&](EntData* e) {
        if (e->m_flags.selected && !e->m_flags.deleted && isCurve(e)) out.Add(e);
    });
}

}  // namespace

short PROF_MakePlanarSurface(qozList* curves, ASurfClass* surf, long* out, short loose)
{
    if (surf == nullptr) return 0;
    qozList selected;
    qozList* input = curves;
    if (input == nullptr) {
        selectedCurves(selected);
        input = &selected;
    }

    // Cover mode: the curves covered with faces as they come; the cover
    // finds their order along the loop itself.
    if (surf->Block().S1 == 10) {
        if (GEI_CurveToFaces(*input, surf) > 0) {
            if (out != nullptr) *out = 0;
            return 1;
        }
    }

    qozList chains;
    short count = 0;
    PROF_SortAllCurveChains(input, &chains, &count, loose);
    // Polygons and free-form surfaces are chains of their own.
    std::vector<qozList*> loops;
    for (short i = 0; i < count; ++i) loops.push_back(static_cast<qozList*>(chains.Data(i)));
    std::vector<std::unique_ptr<qozList>> ownLoops;
    for (long i = 0; i < input->Count(); ++i) {
        EntData* e = LINK_ListEntity(input, i);
        if (e == nullptr) continue;
        const EntType kind = e->ClassType();
        if (kind != ENT_POLYGON && kind != ENT_FREEFORM_SURFACE) continue;
        ownLoops.push_back(std::make_unique<qozList>());
        ownLoops.back()->Add(e);
        loops.push_back(ownLoops.back().get());
    }
    if (loops.empty()) {
        PROF_FreeCurveChains(&chains);
        return 0;
    }

    TemporaryFaces temporary;
    std::vector<ASurfClass*> faces;
    for (qozList* loop : loops) {
        PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
        EntData* first = LINK_ListEntity(loop, 0);
        if (first == nullptr) continue;
        const EntType kind = first->ClassType();
        if (kind == 1 || kind == ENT_POLYGON) {
            ASurfClass* face = temporary.make();
            if (face == nullptr) continue;
            if (!GEI_NSidedSurf(loop, face)) {
                temporary.faces.pop_back();
                continue;
            }
            face->m_flags.subType = ASURF_PROFILE;
            Pt3D n;
            if (GEOMU_NormFromList(loop, &n)) face->Block().axisX = n;
            faces.push_back(face);
        } else if (kind == ENT_FREEFORM_SURFACE) {
            // The input surface takes part through a copy: the region's
            // booleans work in place on their first operand.
            ASurfClass* copy = temporary.make();
            if (copy == nullptr) continue;
            GEI_CopyEntity(first, copy, 0);
            if (GEI_GetEntity(copy) == nullptr) {
                temporary.faces.pop_back();
                continue;
            }
            copy->Block().axisX = SURF_Cast(first) != nullptr ? SURF_Cast(first)->Block().axisX : Pt3D(0, 0, 1);
            faces.push_back(copy);
        }
    }
    if (out != nullptr) *out = 0;

    // Nesting: holes, then overlaps, then the rest united.
    std::vector<ASurfClass*> w = faces;
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 0; i < w.size(); ++i) {
            if (w[i] == nullptr) continue;
            PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
            for (size_t j = 0; j < w.size(); ++j) {
                if (j == i || w[j] == nullptr || w[i] == nullptr) continue;
                if (pass == 2) {
                    if (GEI_2DBoolean(w[i], w[j], 0, w[i])) w[j] = nullptr;
                    continue;
                }
                short relation = 0;
                if (!GEI_FaceFaceRelation(w[j], w[i], relation)) continue;
                if (pass == 0 && relation == 3) {
                    if (GEI_2DBoolean(w[i], w[j], 1, w[i])) w[j] = nullptr;
                } else if (pass == 1 && relation == 1) {
                    if (GEI_2DBoolean(w[i], w[j], 0, w[i])) w[j] = nullptr;
                }
            }
        }
    }
    ASurfClass* result = nullptr;
    for (ASurfClass* f : w)
        if (f != nullptr) result = f;
    short made = 0;
    if (result != nullptr && GEI_GetEntity(result) != nullptr) {
        // Face ids stay stable across regenerations.
        GEI_CopyIds(surf, result, 0);
        GEI_CopyEntity(result, surf, 0);
        surf->Block().axisX = result->Block().axisX;
        surf->m_flags.subType = ASURF_PROFILE;
        made = 1;
    }
    PROF_FreeCurveChains(&chains);
    return made;
}

short PROF_ProfileFromUVCurves(ASurfClass* base, qozList* uvCurves, qozList* curves, ASurfClass* result,
                               short loose)
{
    if (base == nullptr || uvCurves == nullptr || curves == nullptr || result == nullptr) return 0;
    const bool planar = base->IsPlanar() != 0;
    if (curves->Count() == 0) {
        for (long i = 0; i < uvCurves->Count(); ++i) {
            auto* uv = dynamic_cast<CurveClass*>(LINK_ListEntity(uvCurves, i));
            if (uv == nullptr) continue;
            CurveClass* made = nullptr;
            const short line = planar && uv->m_flags.type == ENT_LINE ? 1 : 0;
            if (CRVFit_3DCurveFromParameterCurve(base, uv, line, &made) && made != nullptr) curves->Add(made);
        }
    }
    if (planar) return PROF_MakePlanarSurface(curves, result, nullptr, loose);
    // The loops bound the base's own face; the curves stay the caller's,
    // outside the document.
    return GEI_AddSurfLoops(uvCurves, curves, base, result);
}

short PROF_Regen(ASurfClass* surf)
{
    if (surf == nullptr) return 0;
    KernelSurfaceBlock& b = surf->Block();
    std::vector<EntData*> parents;
    for (long n = 1;; ++n) {
        EntData* parent = nullptr;
        if (!LINK_GetPLink(surf->Links(), LINK_PROFILE, n, &parent) || parent == nullptr) break;
        parents.push_back(parent);
    }
    if (b.S1 == 1 && b.I2 != 0) {
        EntData* solid = parents.empty() ? nullptr : parents.front();
        Pt3D pt, n;
        if (solid != nullptr && GEI_SolidPtNorm(solid, b.I2, b.R1, b.R2, &pt, &n)) {
            const Matrix4 rotation(b.axisX, n);
            // The foot of the perpendicular from the origin onto the plane.
            const Pt3D nn = n.normal();
            const double along = pt.x * nn.x + pt.y * nn.y + pt.z * nn.z;
            const Pt3D o(nn.x * along, nn.y * along, nn.z * along);
            const Pt3D p = surf->GetNumDefPts() > 0 ? surf->GetPts(0) : Pt3D();
            Matrix4 toOrigin, fromOrigin;
            toOrigin.translate(-p.x, -p.y, -p.z);
            fromOrigin.translate(o.x, o.y, o.z);
            const Matrix4 m = toOrigin * rotation * fromOrigin;
            b.axisX = n;
            b.axisY = n;
            surf->AssignPts(&o, 1);
            for (EntData* parent : parents)
                if (isCurve(parent)) parent->Modify(2, m, nullptr);
        }
    } else if (parents.empty()) {
        surf->SetDeleted(2);
        return 1;
    }
    if (b.S1 == 11) return 1;
    qozList list;
    for (EntData* parent : parents) list.Add(parent);
    long discard = 0;
    return PROF_MakePlanarSurface(&list, surf, &discard, 0);
}
