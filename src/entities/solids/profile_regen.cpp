// The profile regenerator: lathes, path sweeps, extrusions, thin walls from
// open curves and two-rail sweeps rebuild their bodies from the profile and
// the curves they are linked to, through one kernel operation each.
#include <cmath>
#include <memory>
#include <vector>

#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/curve_chains.h"
#include "entities/solids/feature_regen.h"
#include "entities/solids/regen_support.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/rail_sweep.h"
#include "entities/surfaces/surface_regen.h"
#include "kernel/kernel.h"

namespace {

constexpr unsigned char kLathe = 1;
constexpr unsigned char kSweep = 3;
constexpr unsigned char kExtrusion = 4;
constexpr unsigned char kThin = 241;
constexpr unsigned char kTwoRail = 245;
constexpr double kChainTolerance = 0.0001;

// The strings entry of the alert of a lathe without an axis.
constexpr unsigned kNoLatheAxis = 6330;

EntData* parent(SolidClass* solid, short kind, long n) { return SOLIDREGEN_Parent(solid, kind, n); }

// The curves of the path parents, sorted into one chain whose pieces run on
// from one another; the last entity that is no curve, group or sketch is
// the sweep target.
void sweepPath(SolidClass* solid, qozList& sorted, EntData** target)
{
    qozList path;
    for (EntData* e : SOLIDREGEN_Parents(solid, LINK_SOLID_SWEEP_PATH, 2)) {
        if (e->ClassType() == 1) path.Add(e);
        else if (e->m_flags.type == ENT_GROUP) GROUP_Expand(e, &path, 0, nullptr);
        else if (SOLIDREGEN_IsSketch(e)) SOLIDU_GetSketchCurves(SOLID_Cast(e), path);
        else *target = e;
    }
    if (path.Count() == 0) return;
    CURVE_SortList(&path, &sorted, kChainTolerance, 1);
    CURVE_SortDirections(&sorted, kChainTolerance);
}

short regenLathe(SolidClass* solid)
{
    EntData* profile = parent(solid, LINK_SOLID_LATHE_AXIS, 1);
    EntData* axisCurve = parent(solid, LINK_SOLID_LATHE_AXIS, 2);
    Pt3D point, direction;
    if (axisCurve != nullptr) {
        if (axisCurve->CalcOnePoint(2, 0.0, &point, &direction) == 0) direction = Pt3D(0, 0, 0);
    } else {
        point = solid->GetPts(0);
        const Pt3D to = solid->GetPts(1);
        direction = Pt3D(to.x - point.x, to.y - point.y, to.z - point.z);
        const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
        if (length > 1e-12) direction = Pt3D(direction.x / length, direction.y / length, direction.z / length);
    }
    // Coinciding axis points leave no axis to turn about: refused here, with
    // one alert, before the kernel sees a zero direction.
    if (std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z) < 1e-12) {
        SOLIDREGEN_Alert(kNoLatheAxis);
        return 0;
    }
    if (profile == nullptr) return 0;
    if (profile->m_flags.type == ENT_TEXT) {
        solid->data.options[0] = 1;
        return SOLIDREGEN_WithTextProfile(profile, [&](EntData* surface) {
            return GEI_LatheAxisSolid(surface, direction, point, solid);
        });
    }
    return GEI_LatheAxisSolid(profile, direction, point, solid);
}

short regenSweep(SolidClass* solid)
{
    EntData* profile = parent(solid, LINK_SOLID_SWEEP_PATH, 1);
    EntData* target = nullptr;
    qozList sorted;
    sweepPath(solid, sorted, &target);
    // A partial sweep's two points follow the first curve of the path; one or
    // three points stay where they are.
    if (solid->GetNumDefPts() == 2 && sorted.Count() > 0) {
        auto* first = static_cast<EntData*>(sorted.Data(0));
        Pt3D p;
        if (first->CalcOnePoint(2, solid->data.values[5], &p, nullptr) != 0) solid->SetPts(0, p);
        if (first->CalcOnePoint(2, solid->data.values[6], &p, nullptr) != 0) solid->SetPts(1, p);
    }
    Pt3D origin;
    Pt3D* originPoint = nullptr;
    if (EntData* marker = parent(solid, LINK_ORIGIN_MARKER, 1); marker != nullptr && marker->GetNumDefPts() > 0) {
        origin = marker->GetPts(0);
        originPoint = &origin;
    }
    if (profile != nullptr && profile->m_flags.type == ENT_TEXT)
        return SOLIDREGEN_WithTextProfile(profile, [&](EntData* surface) {
            return GEI_SweepSolid(surface, &sorted, solid, originPoint, target);
        });
    return GEI_SweepSolid(profile, &sorted, solid, originPoint, target);
}

short regenExtrusion(SolidClass* solid)
{
    EntData* profile = parent(solid, LINK_SOLID_EXTRUDE_VEC, 1);
    if (profile == nullptr) return 0;
    // The up-to entity counts only while an up-to face is named.
    EntData* upTo = solid->data.values[2] > 0.0 ? parent(solid, LINK_SOLID_EXTRUDE_VEC, 2) : nullptr;
    if (profile->m_flags.type == ENT_TEXT)
        return SOLIDREGEN_WithTextProfile(profile, [&](EntData* surface) { return GEI_Sweep(solid, surface); });
    return GEI_ExtrudeVecSolid(profile, upTo, solid);
}

short regenThin(SolidClass* solid)
{
    qozList collected;
    for (EntData* e : SOLIDREGEN_Parents(solid, LINK_SOLID_THIN)) collected.Add(e);
    if (collected.Count() == 0) return 0;
    auto* first = static_cast<EntData*>(collected.Data(0));
    qozList sorted;
    if (first->m_flags.type == ENT_FREEFORM_SURFACE) {
        qozList sketch;
        for (EntData* e : SOLIDREGEN_Parents(first, LINK_SKETCH)) sketch.Add(e);
        CURVE_SortList(&sketch, &sorted, kChainTolerance, 0);
    } else if (SOLIDREGEN_IsSketch(first)) {
        SOLIDREGEN_SketchCurves(first, sorted);
    } else {
        CURVE_SortList(&collected, &sorted, kChainTolerance, 0);
    }
    return GEI_SolidThinFeature(&sorted, solid);
}

short regenTwoRail(SolidClass* solid)
{
    EntData* rail1 = parent(solid, LINK_SOLID_2RAIL_SWEEP, 1);
    EntData* rail2 = parent(solid, LINK_SOLID_2RAIL_SWEEP, 2);
    qozList profiles;
    for (EntData* e : SOLIDREGEN_Parents(solid, LINK_SOLID_2RAIL_SWEEP, 3)) {
        if (e->m_flags.type == ENT_GROUP) GROUP_Expand(e, &profiles, 1, nullptr);
        else profiles.Add(e);
    }
    // The sweep shows its own alert when the solid does not close.
    return SSURFU_RegenRailSweepGuides(solid, rail1, rail2, &profiles, solid->data.options[1]) == 1 ? 1 : 0;
}

}  // namespace

short SOLIDU_RegenProfile(SolidClass* solid)
{
    if (solid == nullptr) return 0;
    switch (solid->SubType()) {
    case kLathe: return regenLathe(solid);
    case kSweep: return regenSweep(solid);
    case kExtrusion: return regenExtrusion(solid);
    case kThin: return regenThin(solid);
    case kTwoRail: return regenTwoRail(solid);
    default: return -1;
    }
}

short SOLIDU_GetSketchCurves(SolidClass* sketch, qozList& out)
{
    if (sketch == nullptr) return 0;
    qozList curves;
    for (EntData* e : SOLIDREGEN_Parents(sketch, LINK_SKETCH)) {
        if (e->ClassType() != 1 || e->m_flags.shown == 0 || e->m_flags.deleted != 0) continue;
        if (e->LayerId() == static_cast<uint16_t>(sketch->data.options[3])) continue;
        curves.Add(e);
    }
    if (curves.Count() == 0) return 0;
    return CURVE_SortList(&curves, &out, kChainTolerance, 1);
}

void DeleteCurveList(qozList& list)
{
    for (long i = 0; i < list.Count(); ++i) delete static_cast<EntData*>(list.Data(i));
}
