// The section fitter: the kind table, the filling of the rule record, the
// two-rail profile check, the fixed and adaptive refinement against the end
// rails, and the deletion of the temporary sections.
#include "entities/surfaces/section_fit.h"

#include <cmath>

#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/progress.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_conversion.h"
#include "entities/surfaces/conic_sections.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/profile_sections.h"
#include "kernel/kernel.h"

namespace {

constexpr unsigned kProfileOffRailText = 4395;
constexpr unsigned kProfileOffRailTitle = 4396;
// A profile farther than this from a rail cannot be swept along it.
constexpr double kRailContact = 0.001;
// Parameters closer than this are one place of the refinement.
constexpr double kParameterGap = 0.001;

// The fitted kinds. The two-rail sweep's generator and mode are chosen by
// SURFIT_Sections (the rail-sweep form and the caller's preset); the
// shoulder conic runs through its own filler.
constexpr SectionKindRow kKinds[] = {
    {ASURF_POLY_RHO_SC, LINK_POLY_SURF, 5, GetPolyRhoSCSection, 1, 50, 0},
    {ASURF_POLY_SHSC, LINK_POLY_SURF, 5, GetPolySHSCSection, 0, 0, 0},
    {ASURF_RAIL_SWEEP, LINK_SWEEP_SURF, 3, GetSweep2Section2, 0, 0, 0.005},
    {ASURF_FIT_REVOLVE, LINK_SOR_SURF, 2, GetSORSection, 0, 0, 0.005},
    {ASURF_POLY_RHO, LINK_POLY_SURF, 4, GetPolyRhoSection, 1, 50, 0},
    {ASURF_FIT_SWEEP, LINK_SWEEP_SURF, 2, GetSweepSection, 0, 0, 0.005},
    {ASURF_POLY_TANGENT, LINK_POLY_SURF, 4, GetPolyTangentSection, 1, 50, 0},
    {ASURF_POLY_EDGE_TANGENT, LINK_POLY_SURF, 6, GetPolyEdgeTangentSection, 1, 50, 0},
    {ASURF_HOLDLINE, LINK_SURFACE_HOLDLINE, 3, GetHoldLineSection, 0, 0, 0.001},
    {ASURF_POLY_FLAT, LINK_POLY_SURF, 4, GetPolyFlatSection, 1, 50, 0},
};

// Evaluates the curve at its parameters 0 and 1. A null curve gives false, and on false the start
// may already be written, so callers use neither point.
bool endPoints(CurveClass* c, Pt3D* start, Pt3D* end)
{
    return c != nullptr && c->CalcOnePoint(1, 0.0, start, nullptr) && c->CalcOnePoint(1, 1.0, end, nullptr);
}

void showBusy() { PROMPT_ShowStatus(3, nullptr, 0, 0, 0); }

// The abort poll of the bridge, then whether the user stopped.
bool pollAbort()
{
    ACISCheckInterrupt("section fit");
    return SURFIT_Aborted();
}

// The pointers are cleared as well as deleted, so a second call on the same record does nothing.
void deleteRails(SectionStruct* s)
{
    delete s->startRail;
    delete s->endRail;
    s->startRail = s->endRail = nullptr;
}

double polygonTolerance(EntData* surface)
{
    ASurfClass* a = SURF_Cast(surface);
    if (a != nullptr && a->Block().R7 >= 1e-5) return a->Block().R7;
    return 0.005;
}

// Rebuilds both rails in place through the ends of every section, in order.
// false (rails unchanged) when a section has no end points.
bool rebuildRails(SectionStruct* s)
{
    // All sections are checked before either rail is touched, which is what keeps both rails
    // unchanged on false. NaN in x alone is the mark that place leaves.
    for (int i = 0; i < s->count; ++i)
        if (std::isnan(s->startPoints[i].x) || std::isnan(s->endPoints[i].x)) return false;
    CURVE_MakeSplineCurve(s->startPoints, s->count, 1, &s->startRail);
    CURVE_MakeSplineCurve(s->endPoints, s->count, 1, &s->endRail);
    return true;
}

// Puts the section into slot i with its end points.
void place(SectionStruct* s, int i, double t, CurveClass* c)
{
    s->params[i] = t;
    s->sections[i] = c;
    if (!endPoints(c, &s->startPoints[i], &s->endPoints[i])) s->startPoints[i].x = s->endPoints[i].x = std::nan("");
}

bool nearPresent(const SectionStruct* s, double t)
{
    // The gap is exclusive: with 0.5 held, 0.5005 counts as present and 0.502 does not.
    for (int i = 0; i < s->count; ++i)
        if (std::fabs(t - s->params[i]) < kParameterGap) return true;
    return false;
}

// The two-rail profile check: a full circle passes as it is; any other
// profile must touch both rails, and its ends say whether each rail is
// swept from its far end.
bool checkRailProfile(SurfRules& rules)
{
    EntData* rail1 = rules.parents[0];
    EntData* rail2 = rules.parents[1];
    EntData* profile = rules.parents[2];
    if (auto* circle = dynamic_cast<CircleClass*>(profile); circle != nullptr && circle->Angle() == 360.0) {
        rules.value1 = rules.value2 = 0.0;
        return true;
    }
    for (EntData* rail : {rail1, rail2}) {
        Pt3D pa, pb;
        double d = 0;
        if (!GEI_EntityDistance(profile, rail, &pa, &pb, &d) || d > kRailContact) {
            if (ENT_Hooks().alertNote != nullptr)
                ENT_Hooks().alertNote(ISTR_Text(kProfileOffRailText).c_str(), ISTR_Text(kProfileOffRailTitle).c_str());
            return false;
        }
    }
    Pt3D S, E;
    auto* c = dynamic_cast<CurveClass*>(profile);
    auto* r1 = dynamic_cast<CurveClass*>(rail1);
    auto* r2 = dynamic_cast<CurveClass*>(rail2);
    if (c == nullptr || r1 == nullptr || r2 == nullptr || !endPoints(c, &S, &E)) return false;
    // Distance and rail parameter of a point's projection. A failed projection gives 1e300, which
    // fails both distance tests below and so reads as not on this rail.
    auto foot = [](CurveClass* rail, const Pt3D& p, double* d, double* u) {
        Pt3D f;
        *u = 0;
        if (!rail->ProjectPoint(0, p, &f, nullptr, u)) {
            *d = 1e300;
            return;
        }
        *d = (f - p).length();
    };
    double dS1, uS1, dS2, uS2, dE1, uE1, dE2, uE2;
    foot(r1, S, &dS1, &uS1);
    foot(r2, S, &dS2, &uS2);
    foot(r1, E, &dE1, &uE1);
    foot(r2, E, &dE2, &uE2);
    // Stricter than the contact test: a profile end 0.0005 from the rail still touches it, but
    // yields 0 even when it lies at the rail's end.
    auto farEnd = [](double d, double u) { return d < 1e-4 && u > 0.999 ? 1.0 : 0.0; };
    // The profile may run in either direction. If it starts on rail 1, its end is judged on rail
    // 2, otherwise the two swap. For example, a start at parameter 1 of rail 1 and an end at
    // parameter 0 of rail 2 give value1 = 1 and value2 = 0.
    if (dS1 < kRailContact) {
        rules.value1 = farEnd(dS1, uS1);
        rules.value2 = farEnd(dE2, uE2);
    } else {
        rules.value1 = farEnd(dS2, uS2);
        rules.value2 = farEnd(dE1, uE1);
    }
    return true;
}

// Reads the row's parents into the rules; false when one is missing.
bool readParents(EntData* surface, const SectionKindRow& row, SurfRules& rules)
{
    // Link slots count from 1 and rules.parents from 0, so slot n lands in parents[n - 1].
    for (short n = 1; n <= row.parentCount; ++n) {
        EntData* p = nullptr;
        if (!LINK_GetPLink(surface->Links(), row.linkKind, n, &p) || p == nullptr) return false;
        rules.parents[n - 1] = p;
    }
    return true;
}

void fillRules(EntData* surface, const SectionKindRow& row, SurfRules& rules)
{
    rules.tolerance = row.tolerance > 0 ? row.tolerance : polygonTolerance(surface);
    ASurfClass* a = SURF_Cast(surface);
    if (a == nullptr) return;
    const KernelSurfaceBlock& b = a->Block();
    switch (row.kind) {
    case ASURF_FIT_REVOLVE: rules.value1 = b.R1; break;
    case ASURF_POLY_TANGENT:
        rules.value1 = b.R3, rules.value2 = b.R4;
        // The four linked parents take the places 0 to 3. The spring curves of the first two go
        // behind them, so readParents must have run before this.
        rules.parents[4] = GetSpringCurve(SURF_Cast(rules.parents[0]), static_cast<long>(b.R3));
        rules.parents[5] = GetSpringCurve(SURF_Cast(rules.parents[1]), static_cast<long>(b.R4));
        break;
    case ASURF_HOLDLINE: rules.value1 = b.R1, rules.value2 = b.R3, rules.value3 = b.R4; break;
    default: break;
    }
}

// Marks the kept sections derived and lets the rails go.
void finishFit(SectionStruct* s)
{
    deleteRails(s);
    for (int i = 0; i < s->count; ++i)
        if (s->sections[i] != nullptr) s->sections[i]->SetOwnerKind(1);
}

}  // namespace

// Without globals there is no error code to read, and the work counts as not aborted.
bool SURFIT_Aborted() { return globals != nullptr && globals->errorCode == 333; }

const SectionKindRow* SURFIT_KindRow(short kind)
{
    for (const SectionKindRow& row : kKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

short SURFIT_Sections(EntData* surface, SectionStruct* s)
{
    if (s == nullptr) return 0;
    // The count is reset without deleting anything, so sections from an earlier fit must have gone
    // through SURFIT_DeleteSections before the record is used again.
    s->count = 0;
    if (surface == nullptr) return 0;
    const SectionKindRow* row = SURFIT_KindRow(surface->m_flags.subType);
    if (row == nullptr) return 1;
    // The filler returns 1 after an abort too, so the abort is asked for here.
    if (row->kind == ASURF_POLY_SHSC) return SurfFitPolySHSC(surface, s) && !SURFIT_Aborted() ? 1 : 0;
    SurfRules rules;
    if (!readParents(surface, *row, rules)) return 0;
    fillRules(surface, *row, rules);
    // The rules live on this function's stack. Every return after this line clears s->rules first,
    // or the record would keep a dangling pointer.
    s->rules = &rules;
    s->generator = row->generator;
    if (row->kind == ASURF_RAIL_SWEEP) {
        if (!checkRailProfile(rules)) {
            s->rules = nullptr;
            return 0;
        }
        ASurfClass* a = SURF_Cast(surface);
        if (a != nullptr && a->Block().S1 == 1) s->generator = GetSweep2Section3;
    } else {
        // The rail sweep skips these two lines, so whatever fixedMode and fixedCount the caller
        // left in the record decide how it is refined.
        s->fixedMode = row->fixedMode;
        s->fixedCount = row->fixedCount;
    }
    deleteRails(s);
    // The result is not used, because SurfFit returns 0 after a completed fixed fit as well.
    // Whether sections came out shows in s->count.
    SurfFit(s);
    finishFit(s);
    s->rules = nullptr;
    return SURFIT_Aborted() ? 0 : 1;
}

short SurfFitPolySHSC(EntData* surface, SectionStruct* s)
{
    const SectionKindRow* row = SURFIT_KindRow(ASURF_POLY_SHSC);
    if (s == nullptr || surface == nullptr || row == nullptr) return 0;
    SurfRules rules;
    if (!readParents(surface, *row, rules)) return 0;
    fillRules(surface, *row, rules);
    s->rules = &rules;
    s->generator = row->generator;
    // This kind is refined adaptively whatever mode the record held before.
    s->fixedMode = 0;
    deleteRails(s);
    SurfFit(s);
    finishFit(s);
    s->rules = nullptr;
    return 1;
}

CurveClass* GetStartEndSection(double t, SectionStruct* s)
{
    if (s == nullptr || s->generator == nullptr) return nullptr;
    // With a tolerance of 0.005 the step is 0.0005, so the 200 tries reach at most 0.0995 away
    // from t. SurfFit files the curve under the nominal 0, 0.5 or 1, not under the nudged
    // parameter.
    const double step = (s->rules != nullptr ? s->rules->tolerance : 0.0) * 0.1;
    double e = t;
    for (int i = 0; i < 200; ++i) {
        if (CurveClass* c = s->generator(e, s->rules)) return c;
        if (t == 0.0) e += step;
        else e -= step;
    }
    return nullptr;
}

// Takes over the curve: it ends up in the record or is deleted, and the caller must not use it to
// tell which. The result is 1 either way.
short InsertSection(double t, CurveClass* c, SectionStruct* s)
{
    if (s == nullptr || c == nullptr) return 1;
    // The interval search below needs a neighbour on both sides, so the first three sections are
    // appended instead. They must arrive in the order 0, 0.5, 1.
    const bool opening = (s->count == 0 && t == 0.0) || (s->count == 1 && t == 0.5) || (s->count == 2 && t == 1.0);
    if (s->count >= SURFIT_MAX_SECTIONS) {
        delete c;
        return 1;
    }
    if (opening) {
        place(s, s->count, t, c);
        ++s->count;
        return 1;
    }
    for (int i = 0; i + 1 < s->count; ++i) {
        if (s->params[i] < t && t < s->params[i + 1]) {
            // Shifts from the top down so that no slot is overwritten before it is copied. With 0,
            // 0.5, 1 held and t = 0.25, 1 moves to slot 3, 0.5 to slot 2, and the new section
            // takes slot 1. The end points move along, as the rails are rebuilt from them.
            for (int k = s->count; k > i + 1; --k) {
                s->params[k] = s->params[k - 1];
                s->sections[k] = s->sections[k - 1];
                s->startPoints[k] = s->startPoints[k - 1];
                s->endPoints[k] = s->endPoints[k - 1];
            }
            place(s, i + 1, t, c);
            ++s->count;
            return 1;
        }
    }
    // No place for it (outside, or at a parameter already held).
    delete c;
    return 1;
}

void ProjectTest(CurveClass* rail, Pt3D p, double* d)
{
    if (d == nullptr) return;
    Pt3D foot;
    double t = 0;
    // The huge distance exceeds the tolerance in TestSection, so a point that cannot be projected
    // counts as having left the rail.
    if (rail == nullptr || !rail->ProjectPoint(0, p, &foot, nullptr, &t)) {
        *d = 1e300;
        return;
    }
    *d = (foot - p).length();
}

// Until InsertSection is called the new curve belongs to this function, so each earlier return
// deletes it. The abort is asked for again after each step that works on geometry.
short TestSection(double t, double dt, SectionStruct* s)
{
    if (pollAbort()) return 0;
    showBusy();
    if (t < 0 || t > 1 || s == nullptr || s->generator == nullptr || s->startRail == nullptr || s->endRail == nullptr)
        return 0;
    CurveClass* c = s->generator(t, s->rules);
    if (c == nullptr) return 0;
    if (SURFIT_Aborted()) {
        delete c;
        return 0;
    }
    Pt3D S, E;
    if (!endPoints(c, &S, &E) || SURFIT_Aborted()) {
        delete c;
        return 0;
    }
    double dS = 0, dE = 0;
    ProjectTest(s->startRail, S, &dS);
    ProjectTest(s->endRail, E, &dE);
    if (SURFIT_Aborted()) {
        delete c;
        return 0;
    }
    const double tol = s->rules != nullptr ? s->rules->tolerance : 0.0;
    if (dS <= tol && dE <= tol) {
        delete c;
        return 0;
    }
    // The cap and the gap end the recursion. Since 0 and 1 are already held, a t that passes lies
    // strictly between two sections, and InsertSection finds a place for it.
    if (s->count >= SURFIT_MAX_HELD || nearPresent(s, t)) {
        delete c;
        return 0;
    }
    InsertSection(t, c, s);
    // The rails must follow the new section before its neighbours are tested, or these would be
    // measured against the old shape.
    if (!rebuildRails(s)) return 0;
    // Each level halves the step: from 0.1 it goes 0.05, 0.025 and so on to about 0.0008, where
    // the neighbour lies within the parameter gap of the section just inserted and is refused.
    TestSection(t - dt, dt / 2, s);
    TestSection(t + dt, dt / 2, s);
    return 1;
}

short SurfFit(SectionStruct* s)
{
    if (s == nullptr) return 0;
    s->count = 0;
    showBusy();
    // These three curves belong to this function until InsertSection takes them, so the failing
    // returns before that go through dropEnds.
    CurveClass* ends[3] = {GetStartEndSection(0.0, s), GetStartEndSection(0.5, s), GetStartEndSection(1.0, s)};
    Pt3D starts[3], finishes[3];
    bool usable = true;
    for (int i = 0; i < 3; ++i) usable = usable && endPoints(ends[i], &starts[i], &finishes[i]);
    auto dropEnds = [&] {
        for (CurveClass* c : ends) delete c;
    };
    if (!usable || SURFIT_Aborted()) {
        dropEnds();
        return 0;
    }
    deleteRails(s);
    // The first rails pass through three points each. The adaptive tests measure against them and
    // replace them as sections are added.
    if (!CURVE_MakeSplineCurve(starts, 3, 1, &s->startRail) || !CURVE_MakeSplineCurve(finishes, 3, 1, &s->endRail)) {
        deleteRails(s);
        dropEnds();
        return 0;
    }
    InsertSection(0.0, ends[0], s);
    InsertSection(0.5, ends[1], s);
    InsertSection(1.0, ends[2], s);
    if (s->fixedMode != 0) {
        // With 50 steps t runs from 0.02 to 0.98. At i = 25 it is exactly 0.5, which is already
        // held, so InsertSection deletes that curve, and a full run ends with 51 sections. The
        // rails are not consulted.
        for (int32_t i = 1; i < s->fixedCount && !SURFIT_Aborted(); ++i) {
            const double t = static_cast<double>(i) / s->fixedCount;
            if (CurveClass* c = s->generator(t, s->rules)) InsertSection(t, c, s);
        }
        // An aborted fit leaves no partial set behind.
        if (SURFIT_Aborted()) SURFIT_DeleteSections(s);
        return 0;
    }
    TestSection(0.5, 0.25, s);
    // The passes start from parameters off the halving grid: 0.2 to 0.8 with step 0.1, then 0.12
    // to 0.96 with step 0.04. A start whose ends already lie on the rails adds nothing.
    for (int i = 1; i <= 4 && !pollAbort(); ++i) TestSection(0.2 * i, 0.1, s);
    for (int i = 1; i <= 8 && !pollAbort(); ++i) TestSection(0.12 * i, 0.04, s);
    if (SURFIT_Aborted()) {
        SURFIT_DeleteSections(s);
        return 0;
    }
    return 1;
}

short SURFIT_DeleteSections(SectionStruct* s)
{
    if (s == nullptr) return 1;
    // Slots below the count are deleted and all slots are cleared. The rails, parameters and end
    // points are left as they are.
    for (int i = 0; i < SURFIT_MAX_SECTIONS; ++i) {
        if (i < s->count) delete s->sections[i];
        s->sections[i] = nullptr;
    }
    s->count = 0;
    return 1;
}
