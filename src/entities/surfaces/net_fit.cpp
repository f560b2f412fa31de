// The net fit of closed skins: the cross-section generator, its insertion,
// the test of a new cross-section against the net surface and the
// refinement.
#include "entities/surfaces/net_fit.h"

#include <cmath>
#include <new>
#include <vector>

#include "base/qoz_list.h"
#include "commands/progress.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/point.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/section_fit.h"
#include "kernel/kernel.h"

namespace {

constexpr double kNetTolerance = 0.001;
// Neighbouring profile points closer than this are one point.
constexpr double kMeeting = 1e-5;
// A refinement step below this cannot reach a new parameter any more.
constexpr double kSmallestStep = 1e-6;

CurveClass* startEnd(double t, SectionStruct* s)
{
    const double step = s->rules->tolerance * 0.1;
    double e = t;
    for (int i = 0; i < 200; ++i) {
        if (CurveClass* c = s->generator(e, s->rules)) return c;
        if (t == 0.0) e += step;
        else if (t == 1.0) e -= step;
    }
    return nullptr;
}

// The first two go into the first two slots, whatever their parameters;
// the rest between the parameters that enclose them. A section without a
// place is deleted.
void insertCross(double t, CurveClass* c, SectionStruct* s)
{
    if (c == nullptr) return;
    if (s->count < 2) {
        s->params[s->count] = t;
        s->sections[s->count] = c;
        ++s->count;
        return;
    }
    if (s->count < SURFIT_MAX_SECTIONS)
        for (int i = 0; i + 1 < s->count; ++i)
            if (s->params[i] < t && t < s->params[i + 1]) {
                for (int k = s->count; k > i + 1; --k) {
                    s->params[k] = s->params[k - 1];
                    s->sections[k] = s->sections[k - 1];
                }
                s->params[i + 1] = t;
                s->sections[i + 1] = c;
                ++s->count;
                return;
            }
    delete c;
}

double distanceToSurface(ASurfClass* surface, const Pt3D& p)
{
    Pt3D closest;
    double u = 0, v = 0;
    long id = -1;
    if (surface == nullptr || !GEI_FindClosestPoint(surface, p, &closest, &u, &v, &id)) return 1e300;
    return (closest - p).length();
}

bool presentAt(const SectionStruct* s, double t)
{
    for (int i = 0; i < s->count; ++i)
        if (s->params[i] == t) return true;
    return false;
}

short testCross(double t, double dt, SectionStruct* s)
{
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    if (t < 0 || t > 1 || s == nullptr || s->generator == nullptr || s->startRail == nullptr || s->endRail == nullptr)
        return 0;
    CurveClass* c = s->generator(t, s->rules);
    if (c == nullptr) return 0;
    Pt3D p1, p2;
    const bool evaluated = c->CalcOnePoint(1, 0.33, &p1, nullptr) && c->CalcOnePoint(1, 0.66, &p2, nullptr);
    const double d1 = evaluated ? distanceToSurface(s->surface, p1) : 0;
    const double d2 = evaluated ? distanceToSurface(s->surface, p2) : 0;
    if (!(d1 > s->rules->tolerance || d2 > s->rules->tolerance)) {
        delete c;
        return 0;
    }
    if (s->count > SURFIT_MAX_HELD - 1) {
        delete c;
        return 0;
    }
    if (presentAt(s, t)) {
        delete c;
    } else {
        insertCross(t, c, s);
        if (!UpdateSurface(s)) return 0;
    }
    if (dt < kSmallestStep) return 1;
    testCross(t - dt, dt / 2, s);
    testCross(t + dt, dt / 2, s);
    return 1;
}

}  // namespace

CurveClass* GetClosedSkin(double t, SurfRules* rules)
{
    if (rules == nullptr || rules->profiles == nullptr) return nullptr;
    qozList* profiles = rules->profiles;
    // As many points as profiles, and two more for the end slopes.
    std::vector<Pt3D> points;
    points.reserve(static_cast<size_t>(profiles->Count()) + 2);
    for (long i = 0; i < profiles->Count(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(profiles->Data(i)));
        Pt3D p;
        if (c == nullptr || !c->CalcOnePoint(1, t, &p, nullptr)) return nullptr;
        points.push_back(p);
    }
    const size_t n = points.size();
    if (n < 2) return nullptr;
    for (size_t i = 0; i + 1 < n; ++i)
        if ((points[i] - points[i + 1]).length() < kMeeting) return new (std::nothrow) PointClass(points[i]);
    CurveClass* made = nullptr;
    if (!CURVE_MakeSplineCurve(points.data(), static_cast<long>(n), BSPL_THROUGH, &made) || made == nullptr)
        return nullptr;
    auto* spline = dynamic_cast<BSplClass*>(made);
    if (spline == nullptr || spline->GetNumDefPts() < static_cast<long>(n) + 2) return made;
    // Both ends leave the seam along the chord across it.
    const Pt3D T = points[1] - points[n - 2];
    spline->m_slopeStart = static_cast<int16_t>(n);
    spline->m_slopeStatus.assign(2, 1);
    spline->SetPts(static_cast<long>(n), points[0] + T);
    spline->SetPts(static_cast<long>(n) + 1, points[n - 1] + T);
    spline->Regen();
    return spline;
}

short UpdateSurface(SectionStruct* s)
{
    if (s == nullptr || s->rules == nullptr || s->rules->profiles == nullptr) return 0;
    if (s->surface == nullptr) {
        s->surface = SURFU_GetNewSurface(ASURF_SKIN);
        if (s->surface == nullptr) return 0;
    }
    qozList second;
    for (int i = 0; i < s->count; ++i) second.Add(s->sections[i]);
    return GEI_NetSurface(s->rules->profiles, &second, s->surface, 1) ? 1 : 0;
}

short NetSurfFit(SectionStruct* s)
{
    if (s == nullptr || s->rules == nullptr || s->generator == nullptr) return 0;
    s->count = 0;
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    CurveClass* s0 = startEnd(0.0, s);
    CurveClass* s1 = startEnd(1.0, s);
    CurveClass* c1 = s->generator(1.0 / 3.0, s->rules);
    CurveClass* c2 = s->generator(2.0 / 3.0, s->rules);
    if (s0 == nullptr || s1 == nullptr) {
        delete s0;
        delete s1;
        delete c1;
        delete c2;
        return 0;
    }
    insertCross(0.0, s0, s);
    insertCross(1.0, s1, s);
    insertCross(1.0 / 3.0, c1, s);
    insertCross(2.0 / 3.0, c2, s);
    UpdateSurface(s);
    testCross(0.5, 0.25, s);
    return 1;
}

short NETFIT_ClosedSkin(qozList* profiles, ASurfClass* surface)
{
    if (profiles == nullptr || profiles->Count() == 0) return 0;
    SurfRules rules;
    rules.profiles = profiles;
    rules.tolerance = kNetTolerance;
    SectionStruct s;
    s.surface = surface;
    s.rules = &rules;
    s.generator = GetClosedSkin;
    // The rails are only required to be there: the first profile stands in.
    s.startRail = s.endRail = dynamic_cast<CurveClass*>(static_cast<EntData*>(profiles->Data(0)));
    const ENTITY* before = surface != nullptr ? GEI_GetEntity(surface) : nullptr;
    short result = NetSurfFit(&s);
    // A fit whose every net failed leaves the old body: that is no success.
    if (result && (s.surface == nullptr || GEI_GetEntity(s.surface) == nullptr || GEI_GetEntity(s.surface) == before))
        result = 0;
    SURFIT_DeleteSections(&s);
    // A surface the fit made for itself goes with the fit.
    if (surface == nullptr) delete s.surface;
    return result;
}
