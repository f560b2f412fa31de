// The two-rail sweep through section curves.
#include "entities/surfaces/rail_sweep.h"

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/qoz_list.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_utils.h"
#include "entities/core/group.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/surfaces/free_surface.h"
#include "kernel/kernel.h"

namespace {

constexpr unsigned kNotClosedText = 4694;
constexpr unsigned kNotClosedTitle = 4695;
// Curves of one section whose ends lie this close are end to end.
constexpr double kSectionChainTolerance = 0.001;
// The closure codes of the skin.
constexpr short kOpenSkin = 0;
constexpr short kClosedSkin = 2;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Pt3D unit(const Pt3D& v) { return v.normal(); }

void railPoint(CurveClass* rail, double t, Pt3D* p, Pt3D* tangent) { rail->CalcOnePoint(1, t, p, tangent); }

// The frames of the sweep: origin and the axes A, B, C (C the chord).
struct Frame {
    // The origin is the chord's end on rail 1. Axis C runs along the chord towards rail 2, A is
    // the part of a guiding direction square to C, and B is C ^ A, which makes the three
    // right-handed.
    Pt3D origin;
    Pt3D axes[3];
};

Matrix4 frameToFrame(const Frame& from, const Frame& to)
{
    Matrix4 m;
    Pt3D a1[3] = {from.axes[0], from.axes[1], from.axes[2]};
    Pt3D a2[3] = {to.axes[0], to.axes[1], to.axes[2]};
    MAT_BuildCoordXForm(from.origin, a1, to.origin, a2, &m);
    return m;
}

Matrix4 translation(const Pt3D& v)
{
    Matrix4 m;
    m.translate(v.x, v.y, v.z);
    return m;
}

// Copies, groups and the reversed rail of one regeneration, deleted on
// every path.
struct SweepWork {
    // Members are destroyed in reverse order, so the groups go before the copies they were built
    // from.
    std::vector<std::vector<std::unique_ptr<EntData>>> copies;
    std::vector<std::unique_ptr<EntData>> groups;
    std::unique_ptr<CurveClass> reversedRail;
};

// A copy of the section moved by m; circles and ellipses become fitted
// splines first when the scaling is uneven.
EntData* placedCopy(CurveClass* section, const Matrix4& m, bool uneven)
{
    // Uneven scaling would turn a circle or ellipse into a shape its own type may not describe, so
    // a fitted spline is moved instead. The spline is temporary; the caller owns the copy that is
    // returned, or gets null when the fit fails.
    if (uneven && (dynamic_cast<CircleClass*>(section) != nullptr || dynamic_cast<EllipseClass*>(section) != nullptr)) {
        CurveClass* fitted = nullptr;
        if (!CRVFit_ConvertCurve(section, &fitted, 0) || fitted == nullptr) return nullptr;
        std::unique_ptr<CurveClass> owner(fitted);
        return fitted->Copy(m);
    }
    return section->Copy(m);
}

bool bothLines(EntData* a, EntData* b)
{
    return dynamic_cast<LineClass*>(a) != nullptr && dynamic_cast<LineClass*>(b) != nullptr;
}

// Skins with the closure the rails gave, leaving S2 to the keep-height
// switch.
short skin(qozList& groups, qozList* guides, ASurfClass* surface, short closed)
{
    return GEI_SkinSurface(&groups, guides, surface, 1, closed ? kClosedSkin : kOpenSkin);
}

void alertNotClosed()
{
    if (ENT_Hooks().alertNote != nullptr)
        ENT_Hooks().alertNote(ISTR_Text(kNotClosedText).c_str(), ISTR_Text(kNotClosedTitle).c_str());
}

bool closedBody(EntData* e)
{
    // The kind is tested before the cast, so an entity without a kernel body, or with another kind
    // of kernel object, counts as not closed.
    ENTITY* body = GEI_GetEntity(e);
    return body != nullptr && body->Kind() == KernelKind::Body && GEI_ClosedBody(static_cast<BODY*>(body), 0) != 0;
}

}  // namespace

short FindMinPoint(CurveClass* rail, qozList& curves, Pt3D& point, Pt3D& tangent, Pt3D& nearest, double& distance)
{
    distance = 100000;
    Pt3D onRail;
    for (long i = 0; i < curves.Count(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves.Data(i)));
        if (c == nullptr) continue;
        Pt3D pa, pb;
        // The negative start value keeps a measurement that leaves d untouched from counting. Of
        // two curves at equal distance the first in the list wins.
        double d = -11;
        CURVE_MinDistance(c, rail, &pa, &pb, &d);
        if (d >= 0 && d < distance) {
            distance = d;
            nearest = pa;
            onRail = pb;
        }
    }
    double u = 0;
    Pt3D t;
    // If the projection fails, the closest point found above serves as the foot and `tangent`
    // keeps the value the caller passed in.
    if (rail->ProjectPoint(0, onRail, &point, &t, &u)) tangent = unit(t);
    else point = onRail;
    return 1;
}

short AutoCalcMethod(CurveClass* rail1, CurveClass* rail2, Pt3D& p1, Pt3D& p2)
{
    Pt3D f;
    double u1 = 0, u2 = 0;
    rail1->ProjectPoint(0, p1, &f, nullptr, &u1);
    rail2->ProjectPoint(0, p2, &f, nullptr, &u2);
    // The end tests come before the closed test, so a closed rail gives 5 only when none of them
    // applies: feet at 0.3 and 0.3 give 5, but feet at 0 and 0 give 1 even on closed rails.
    if (u1 < 1e-4 && u2 < 1e-4) return 1;
    if (u1 > 0.999 && u2 > 0.999) return 2;
    if (u1 > 0.999) return 4;
    if (u2 > 0.999) return 3;
    if (rail1->IsClosed() || rail2->IsClosed()) return 5;
    return 0;
}

void AddT(double t, double* locations, long* count, long max)
{
    if (*count >= max - 1) return;
    for (long i = 0; i < *count; ++i)
        if (std::fabs(locations[i] - t) < 0.005) return;
    // The list must be ascending and already hold both limits, because t goes in only strictly
    // between two neighbours. Adding 0.3 to {0, 0.5, 1} shifts 0.5 and 1 up and gives {0, 0.3,
    // 0.5, 1}.
    for (long i = 0; i + 1 < *count; ++i)
        if (locations[i] < t && t < locations[i + 1]) {
            for (long k = *count; k > i + 1; --k) locations[k] = locations[k - 1];
            locations[i + 1] = t;
            ++*count;
            return;
        }
}

void GetSectionLocations(CurveClass* rail, double* locations, long* count, long max)
{
    double last = 0, e = 0;
    int trend = 0;
    bool haveLast = false;
    for (int i = 0; i < 400; ++i) {
        const double u = i / 399.0;
        Pt3D position, curvature;
        if (!GEI_CurveCurvature(rail, u, &position, &curvature)) continue;
        // Only the size of the curvature is compared from sample to sample. The first sample that
        // can be evaluated just seeds `last`.
        const double k = curvature.length();
        if (!haveLast) {
            last = k, haveLast = true;
            continue;
        }
        double h = k - last;
        last = k;
        // Differences up to 1e-6 count as flat, so numerical noise on a line or an arc does not
        // register as a turn.
        if (std::fabs(h) <= 1e-6) h = 0;
        const int sign = h > 0 ? 1 : h < 0 ? -1 : 0;
        if (i == 1) {
            if (sign != 0) trend = sign;
            continue;
        }
        // A trend of 0 satisfies both halves, so curvature that starts to change after a flat
        // stretch counts as a turn too. `e` holds the previous turn: if curvature first rises and
        // then falls from u = 0.4, sections go to 0.2 and 0.4, and 0.7 is added after the loop.
        if ((trend <= 0 && h > 0) || (h < 0 && trend >= 0)) {
            AddT((e + u) / 2, locations, count, max);
            AddT(u, locations, count, max);
            trend = sign;
            e = u;
        } else if (h == 0) {
            trend = 0;
        }
    }
    if (e != 0) AddT((e + 1) / 2, locations, count, max);
    // The count is tested once, before the filling starts. With constant curvature the three
    // seeded locations and these 18 make 21; 0.5 is left out because it is already seeded.
    if (*count < 20)
        for (int i = 1; i < 20; ++i)
            if (i != 10) AddT(i * 0.05, locations, count, max);
}

long SweepLocations(CurveClass* rail1, CurveClass* rail2, double* locations)
{
    // These seeds must be in place before GetSectionLocations runs, since AddT inserts between
    // existing entries only.
    locations[0] = 0.0, locations[1] = 0.5, locations[2] = 1.0;
    long count = 3;
    if (!bothLines(rail1, rail2)) GetSectionLocations(rail1, locations, &count, RAILSWEEP_MAX_LOCATIONS);
    return count;
}

short SweepSurface(ASurfClass* surface, EntData* rail1, EntData* rail2, qozList& groups, qozList* guides,
                   short useGuides, short closed)
{
    if (surface == nullptr) return 0;
    // The attempts run in order and the first success ends them. SSURFU_RegenRailSweepGuides
    // passes useGuides as 0, so its first attempt is the plain skin.
    if (useGuides && skin(groups, guides, surface, closed)) return 1;
    if (skin(groups, nullptr, surface, closed)) return 1;
    if (guides == nullptr) return 0;
    // The caller's list is reused from here on and holds a single rail on return, so it must not
    // be relied on afterwards.
    guides->Reset();
    guides->Add(rail1);
    if (skin(groups, guides, surface, closed)) return 1;
    guides->Reset();
    guides->Add(rail2);
    return skin(groups, guides, surface, closed);
}

short SweepSolid(EntData* solid, EntData* rail1, EntData* rail2, qozList& groups, qozList* guides, short useGuides,
                 short closed)
{
    if (solid == nullptr || groups.Count() == 0) return 0;
    // The sheet and the caps are temporary surfaces, released on every return; the result is built
    // into `solid`.
    std::unique_ptr<ASurfClass> sheet(SURFU_GetNewSurface(ASURF_SKIN));
    if (!sheet) return 0;
    KernelSurfaceBlock& b = sheet->Block();
    b.R1 = 1, b.R2 = 0, b.R3 = 1, b.R4 = 0;
    if (!SweepSurface(sheet.get(), rail1, rail2, groups, guides, useGuides, closed)) return 0;
    short made = 0;
    qozList faces;
    faces.Add(sheet.get());
    if (closed) {
        made = GEI_SolidFromFaces(&faces, solid, 1, 0, 0, 0, 0, 0.1, 0.1, 1);
    } else {
        std::unique_ptr<ASurfClass> caps[2] = {std::unique_ptr<ASurfClass>(SURFU_GetNewSurface(ASURF_COVER)),
                                               std::unique_ptr<ASurfClass>(SURFU_GetNewSurface(ASURF_COVER))};
        bool capped = caps[0] && caps[1];
        for (int i = 0; i < 2 && capped; ++i) {
            qozList members;
            // Cap 0 covers the first group and cap 1 the last. If either cap fails, `made` stays 0
            // and the alert below is shown.
            GROUP_Expand(static_cast<EntData*>(groups.Data(i == 0 ? 0 : groups.Count() - 1)), &members, 1, nullptr);
            capped = GEI_NSidedSurf(&members, caps[i].get()) != 0;
        }
        if (capped) {
            faces.Add(caps[0].get());
            faces.Add(caps[1].get());
            made = GEI_SolidFromFaces(&faces, solid, 1, 0, 0, 0, 0, 0.1, 0.1, 1);
        }
    }
    // A body handed over open is no solid.
    if (!made || !closedBody(solid)) {
        alertNotClosed();
        return 0;
    }
    return 1;
}

short SSURFU_RegenRailSweepGuides(EntData* target, EntData* rail1Entity, EntData* rail2Entity, qozList* sections,
                                  short keepHeight)
{
    auto* rail1 = dynamic_cast<CurveClass*>(rail1Entity);
    auto* rail2 = dynamic_cast<CurveClass*>(rail2Entity);
    if (target == nullptr || rail1 == nullptr || rail2 == nullptr || sections == nullptr || sections->Count() == 0)
        return 0;
    ASurfClass* surface = target->m_flags.type == ENT_FREEFORM_SURFACE ? SURF_Cast(target) : nullptr;
    // A free-form target whose cast gave null also ends here, because its type is not ENT_SOLID.
    if (surface == nullptr && target->m_flags.type != ENT_SOLID) return 0;
    SweepWork work;
    Pt3D P1, T1, S1, P2, T2, S2;
    double d1 = 0, d2 = 0;
    FindMinPoint(rail1, *sections, P1, T1, S1, d1);
    FindMinPoint(rail2, *sections, P2, T2, S2, d2);
    Pt3D N;
    // The section normal is turned to point along rail 1. Sections that yield no normal use rail
    // 1's tangent instead.
    if (GEOMU_NormFromList(sections, &N) && N.normalize()) {
        if (dot(N, T1) < 0) N.negate();
    } else {
        N = T1;
    }
    if ((dot(N, T1) > 0 && dot(N, T2) < 0) || (dot(N, T1) < 0 && dot(N, T2) > 0)) {
        // Rail 2 runs against rail 1: a reversed copy stands in for it.
        work.reversedRail.reset(dynamic_cast<CurveClass*>(rail2->Copy(Matrix4())));
        if (!work.reversedRail) return 0;
        // The copy is reversed so that equal parameters on both rails run the same way, while the
        // rail entity itself stays as it was. `work` keeps the copy alive until the skin is done.
        work.reversedRail->Direction(0);
        rail2 = work.reversedRail.get();
    }
    // This follows the reversal because the result depends on rail 2's parameters. With 5, rail
    // 2's point is found by projection, since equal parameters need not lie opposite each other on
    // closed rails.
    const bool projectOntoRail2 = AutoCalcMethod(rail1, rail2, P1, P2) == 5;
    Frame section;
    section.origin = S1;
    section.axes[2] = unit(S2 - S1);
    // (C ^ N) ^ C is N without its part along the chord: chord (1,0,0) and N (0,0,1) give A =
    // (0,0,1) and B = (0,-1,0).
    section.axes[0] = unit((section.axes[2] ^ N) ^ section.axes[2]);
    section.axes[1] = unit(section.axes[2] ^ section.axes[0]);
    // A section of several curves is placed end to end, whatever the order
    // they were picked in: its caps and the skin's sections follow it.
    qozList ordered;
    CURVE_SortList(sections, &ordered, kSectionChainTolerance, 0);
    double locations[RAILSWEEP_MAX_LOCATIONS];
    const long count = SweepLocations(rail1, rail2, locations);
    const double spanS = (S1 - S2).length();
    work.copies.resize(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        const double t = locations[i];
        auto& placed = work.copies[static_cast<size_t>(i)];
        Pt3D P, TP, Q;
        railPoint(rail1, t, &P, &TP);
        if (projectOntoRail2) {
            double u = 0;
            rail2->ProjectPoint(0, P, &Q, nullptr, &u);
        } else {
            railPoint(rail2, t, &Q, nullptr);
        }
        // Where the rails meet there is no chord to build a frame on, so the section shrinks to a
        // point.
        if ((P - Q).length() < 0.001) {
            placed.emplace_back(new (std::nothrow) PointClass(P));
            continue;
        }
        // A tangent parallel to the chord leaves axis A undefined. The tangent is then taken 0.01
        // further inside the rail, at 0.99 for t = 1, while P and Q stay put.
        if (((Q - P) ^ TP).length() < 1e-6) {
            Pt3D again;
            railPoint(rail1, t > 0.5 ? t - 0.01 : t + 0.01, &again, &TP);
        }
        Frame location;
        location.origin = P;
        location.axes[2] = unit(Q - P);
        // Built like the section's frame, with rail 1's tangent in place of N, so the section's
        // normal turns with the rail.
        location.axes[0] = unit(((Q - P) ^ TP) ^ (Q - P));
        location.axes[1] = unit(location.axes[2] ^ location.axes[0]);
        if (spanS < 1e-7) continue;
        // A section spanning 10 between rails 15 apart gets s = 1.5. S1 then lands on P and S2 on
        // Q.
        const double s = (P - Q).length() / spanS;
        Matrix4 shape;
        if (keepHeight != 0) {
            Frame world{Pt3D(), {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)}};
            Matrix4 stretch;
            stretch.scale(1, 1, s);
            // In world axes the chord lies along z, so stretching z alone widens the section and
            // keeps its height.
            shape = frameToFrame(section, world) * stretch * frameToFrame(world, section);
        } else {
            Matrix4 scale;
            scale.scale(s);
            shape = translation(S1.neg()) * scale * translation(S1);
        }
        // Matrices apply from left to right: the section is scaled in its own place first, then
        // carried to the location.
        const Matrix4 m = shape * frameToFrame(section, location);
        for (long k = 0; k < ordered.Count(); ++k) {
            auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(ordered.Data(k)));
            if (c == nullptr) continue;
            if (EntData* copy = placedCopy(c, m, keepHeight != 0)) placed.emplace_back(copy);
        }
    }
    qozList rails;
    rails.Add(rail1);
    rails.Add(rail2);
    const bool closed = rail1->IsClosed() && rail2->IsClosed();
    // On closed rails t = 1 is the same place as t = 0, so the last copy is left out and the
    // closed skin joins back to the first: 21 locations give 20 groups.
    const size_t used = closed ? work.copies.size() - 1 : work.copies.size();
    qozList groups;
    for (size_t i = 0; i < used; ++i) {
        if (work.copies[i].empty()) continue;
        qozList members;
        for (auto& e : work.copies[i])
            if (e) members.Add(e.get());
        GroupClass* group = GROUP_CreateFromList(members);
        if (group == nullptr) continue;
        work.groups.emplace_back(group);
        groups.Add(group);
    }
    // A skin needs two sections at least, and locations that received no copy have been passed
    // over above.
    if (groups.Count() < 2) return 0;
    if (surface != nullptr) return SweepSurface(surface, rail1, rail2, groups, &rails, 0, closed ? 1 : 0);
    return SweepSolid(target, rail1, rail2, groups, &rails, 0, closed ? 1 : 0);
}
