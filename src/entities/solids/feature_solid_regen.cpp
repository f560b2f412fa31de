// The feature regenerator: each feature finds its base and tools through
// its links and hands them to one kernel operation, which builds the new
// body from a copy of the base's and gives it to the feature.
#include <cmath>
#include <vector>

#include "base/msglog.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "entities/solids/regen_support.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "kernel/kernel.h"

namespace {

constexpr unsigned char kPlainSolid = 16;
// The strings entry of the refusal of a draft of 90 degrees.
constexpr unsigned kDraftRefused = 4125;
// A boss takes as many locations as its tool lets the user pick.
constexpr long kBossLocations = 1000;

bool live(const EntData* e) { return e != nullptr && e->m_flags.deleted == 0; }

// The solids and surfaces among a group's members from the `first`-th on,
// nested groups descended into; how many were appended. A group among its
// own members (a damaged document) ends the descent at a depth of 64.
long appendGroupMembers(EntData* group, qozList* out, long first, int depth)
{
    long appended = 0;
    if (depth > 64) return 0;
    for (EntData* e : SOLIDREGEN_Parents(group, LINK_GROUP, first)) {
        if (e->m_flags.type == ENT_GROUP) {
            appended += appendGroupMembers(e, out, 1, depth + 1);
        } else if (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE) {
            out->Add(e);
            ++appended;
        }
    }
    return appended;
}

// The tools of a boolean: parents from 2 on, groups giving their solids and
// surfaces.
void booleanTools(SolidClass* solid, short kind, qozList& tools)
{
    for (EntData* e : SOLIDREGEN_Parents(solid, kind, 2)) {
        if (e->m_flags.type == ENT_GROUP) AddGroupToList(&tools, e, 1);
        else tools.Add(e);
    }
}

short regenUnion(SolidClass* solid)
{
    qozList tools;
    booleanTools(solid, LINK_SOLID_UNION, tools);
    EntData* base = SOLIDREGEN_Parent(solid, LINK_SOLID_UNION, 1);
    if (base == nullptr || base->m_flags.deleted != 0) {
        // The base went (its record is empty, or it was deleted): while
        // tool groups still hold solids, the union lives on as a plain
        // solid with the body it has.
        bool groupMembers = false;
        for (EntData* e : SOLIDREGEN_Parents(solid, LINK_SOLID_UNION, 2)) {
            if (e->m_flags.type != ENT_GROUP) continue;
            qozList members;
            GetGroupList(e, &members);
            groupMembers = groupMembers || members.Count() > 0;
        }
        if (!groupMembers || GEI_GetEntity(solid) == nullptr) return 0;
        solid->m_flags.SetSubType(kPlainSolid);
        return 1;
    }
    if (tools.Count() == 0) return 0;
    if (base->m_flags.type == ENT_GROUP) {
        // A group base unites all of its members: the first is the base and
        // every further one a tool.
        qozList members;
        GetGroupList(base, &members);
        if (members.Count() == 0) return 0;
        base = static_cast<EntData*>(members.Data(0));
        for (long i = 1; i < members.Count(); ++i) tools.Add(members.Data(i));
    }
    return GEI_UnionSolid(base, &tools, solid);
}

short regenSubtraction(SolidClass* solid)
{
    EntData* base = SOLIDREGEN_Parent(solid, LINK_SOLID_SUBTRACT, 1);
    qozList tools;
    booleanTools(solid, LINK_SOLID_SUBTRACT, tools);
    if (base == nullptr || tools.Count() == 0) return 0;
    return GEI_SubtractSolid(base, &tools, solid);
}

short regenIntersection(SolidClass* solid)
{
    EntData* a = SOLIDREGEN_Parent(solid, LINK_SOLID_INTERSECT, 1);
    EntData* b = SOLIDREGEN_Parent(solid, LINK_SOLID_INTERSECT, 2);
    if (a == nullptr || b == nullptr) return 0;
    return GEI_IntersectSolid(a, b, solid, 1);
}

short regenLip(SolidClass* solid)
{
    EntData* base = SOLIDREGEN_Parent(solid, LINK_SOLID_LIP, 1);
    qozList curves;
    for (EntData* e : SOLIDREGEN_Parents(solid, LINK_SOLID_LIP, 2)) curves.Add(e);
    if (base == nullptr || curves.Count() == 0) return 0;
    Pt3D origin = solid->GetPts(0);
    return GEI_Lip(base, solid, curves, origin);
}

// A draft within the band around 90 degrees cannot be built: refused with
// the note the draft fields show.
bool draftRefused(double degrees, double band)
{
    if (degrees > 90.0 - band && degrees < 90.0 + band) {
        SOLIDREGEN_Alert(kDraftRefused);
        return true;
    }
    return false;
}

short regenRib(SolidClass* solid)
{
    EntData* base = SOLIDREGEN_Parent(solid, LINK_SOLID_RIB, 1);
    std::vector<EntData*> collected = SOLIDREGEN_Parents(solid, LINK_SOLID_RIB, 2);
    qozList curves;
    if (!collected.empty() && SOLIDREGEN_IsSketch(collected.back())) {
        SOLIDREGEN_SketchCurves(collected.back(), curves);
    } else {
        for (EntData* e : collected) curves.Add(e);
    }
    if (base == nullptr || curves.Count() == 0) return 0;
    // A rib of two thicknesses keeps its draft in value 3, any other in value 2.
    const double draft = solid->data.options[0] == 2 ? solid->data.values[2] : solid->data.values[1];
    if (draftRefused(draft, 0.1)) return 0;
    Pt3D direction = solid->data.xAxis;
    return GEI_Rib(base, solid, curves, direction);
}

// A cut-out or add-on: the base and the profile of the link kind; a text
// profile is cut or added through a temporary surface of its outlines.
short regenProfileFeature(SolidClass* solid, short kind, short (*operation)(EntData*, EntData*, EntData*))
{
    EntData* base = SOLIDREGEN_Parent(solid, kind, 1);
    EntData* profile = SOLIDREGEN_Parent(solid, kind, 2);
    if (base == nullptr || profile == nullptr) return 0;
    if (profile->m_flags.type == ENT_TEXT)
        return SOLIDREGEN_WithTextProfile(profile, [&](EntData* surface) {
            solid->data.options[0] = 4;
            return operation(base, surface, solid);
        });
    return operation(base, profile, solid);
}

short regenCutOut(SolidClass* solid)
{
    if (SOLIDREGEN_Parent(solid, LINK_SOLID_CUTOUT, 1) == nullptr ||
        SOLIDREGEN_Parent(solid, LINK_SOLID_CUTOUT, 2) == nullptr)
        return 0;
    if (draftRefused(solid->data.values[1], 0.0001)) return 0;
    return regenProfileFeature(solid, LINK_SOLID_CUTOUT, &GEI_CutOutSolid);
}

// The live location entities of a hole, boss or feature array.
void locations(SolidClass* solid, qozList& out)
{
    qozList linked;
    LINK_GetLinks(linked, solid, LINK_DIR_PARENT, LINK_FEATURE_LOCATION);
    for (long i = 0; i < linked.Count(); ++i)
        if (auto* e = static_cast<EntData*>(linked.Data(i)); live(e)) out.Add(e);
}

short regenHole(SolidClass* solid)
{
    EntData* base = SOLIDREGEN_Parent(solid, LINK_SOLID_HOLE, 1);
    qozList places;
    locations(solid, places);
    std::vector<EntData*> parents;
    for (EntData* e : SOLIDREGEN_Parents(solid, LINK_SOLID_HOLE))
        if (live(e)) parents.push_back(e);
    if (parents.size() > 1)
        for (EntData* e : parents)
            if (e->m_flags.type == ENT_POINT || e->m_flags.type == ENT_CIRCLE) places.Add(e);
    if (base == nullptr || solid->data.firstRefId == solid->data.secondRefId) return 0;
    return GEI_HoleSolid(base, solid, &places);
}

// The point a boss location stands for: a point's, any other entity's
// first definition point (a circle's is its centre), else the origin.
Pt3D locationPoint(EntData* e)
{
    if (e->GetNumDefPts() > 0) return e->GetPts(0);
    return Pt3D(0, 0, 0);
}

short regenBoss(SolidClass* solid)
{
    EntData* base = SOLIDREGEN_Parent(solid, LINK_SOLID_BOSS, 1);
    if (base == nullptr) return 0;
    qozList all;
    locations(solid, all);
    // At most as many locations as the tool takes; later ones are not read.
    qozList places;
    for (long i = 0; i < all.Count() && i < kBossLocations; ++i) places.Add(all.Data(i));
    std::vector<Pt3D> points(static_cast<size_t>(places.Count()), Pt3D(0, 0, 0));
    for (long i = 0; i < places.Count(); ++i) {
        Pt3D closest;
        double u = 0, v = 0;
        long face = -1;
        if (GEI_FindClosestPoint(base, locationPoint(static_cast<EntData*>(places.Data(i))), &closest, &u, &v,
                                 &face) == 0)
            face = -1;
        points[static_cast<size_t>(i)] = closest;
        solid->AssignPts(points.data(), static_cast<long>(points.size()));
        solid->data.firstRefId = static_cast<int32_t>(face);
        solid->data.values[5] = u;
        solid->data.values[6] = v;
        solid->AttachFeatureClues();
    }
    return GEI_Boss(base, solid, &places);
}

short regenFeatureArray(SolidClass* solid)
{
    EntData* feature = SOLIDREGEN_Parent(solid, LINK_SOLID_FEATURE_ARRAY, 1);
    if (feature == nullptr) {
        MSGLOG_AddErrorMsg("(!LINK_GetPLink (solid->Links, LINK_SOLID_FEATURE_ARRAY, 1, &pTemp))", nullptr, -1);
        return 0;
    }
    switch (solid->SubType()) {
    case 247: return GEI_FeatureArray(feature, solid);
    case 251: return GEI_FACylindrical(feature, solid);
    case 252: return GEI_FASpherical(feature, solid);
    case 253: return GEI_FALArray(feature, solid);
    default: return GEI_FAPolar(feature, solid);
    }
}

}  // namespace

long AddGroupToList(qozList* out, EntData* group, long first)
{
    if (out == nullptr || group == nullptr) return 0;
    return appendGroupMembers(group, out, first, 0);
}

void GetGroupList(EntData* group, qozList* out) { AddGroupToList(out, group, 1); }

short SOLIDU_AddOnSolid(SolidClass* solid)
{
    if (solid == nullptr) return 0;
    return regenProfileFeature(solid, LINK_SOLID_ADDON, &GEI_AddOnSolid);
}

short SOLIDU_RegenFeature(SolidClass* solid)
{
    if (solid == nullptr) return 0;
    switch (solid->SubType()) {
    case 175:
    case 176:
    case 177:
    case 211: return GEI_CreateChamfer(solid);
    case 200: return regenUnion(solid);
    case 201: return regenSubtraction(solid);
    case 202: return regenIntersection(solid);
    case 206: return regenLip(solid);
    case 208: return GEI_RectArray(solid);
    case 209: return GEI_PolarArray(solid);
    case 210: return GEI_EdgeFillet(solid);
    case 212:
    case 213:
    case 214: return regenHole(solid);
    case 215: return regenBoss(solid);
    case 218: return regenCutOut(solid);
    case 219: return SOLIDU_AddOnSolid(solid);
    case 221: return GEI_FaceFillet(solid);
    case 222: return GEI_VertexBlend(solid);
    case 227: return regenRib(solid);
    case 235: return GEI_EdgeFillet2(solid);
    case 236: return GEI_AdvancedBlends(solid);
    case 247:
    case 251:
    case 252:
    case 253:
    case 254: return regenFeatureArray(solid);
    default: return -1;
    }
}
