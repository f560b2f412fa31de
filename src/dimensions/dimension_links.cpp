// A dimension's attachment to what it measures: its two parents, the point
// ids that name a point of a parent, and the clues that find a solid's edge
// again after the solid was rebuilt.
#include <cmath>
#include <new>

#include "dimensions/dimension_record.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/ellipse.h"
#include "entities/solids/feature_clues.h"
#include "kernel/kernel.h"

namespace {

// Walking the dimension's links yields up to two live parents, and the clue functions work on
// those that are not curves. Attaching records an edge's geometry and its two faces while its id
// still resolves; updating later searches by that record and replaces the stored id. So a clue has
// to be attached before a rebuild for the update to have something to search with. Separately,
// points on an entity convert to ids and back, negative ids standing for places on a curve and ids
// from 0 up for definition points.
constexpr double kOnCurve = 0.001;
constexpr double kOnDefinitionPoint = 0.0005;
// A parameter this close to 0, 0.5 or 1 is that parameter: a projection
// of the exact middle of a line may land a rounding step away from 0.5.
constexpr double kParameterStep = 1e-9;

bool isCurve(const EntData* e) { return e != nullptr && e->ClassType() == 1; }

// Must agree with the kind the links were made with, because GetDimParents passes over parent
// links of the other kind.
unsigned char parentLinkKind(unsigned char kind)
{
    return kind == DIMKIND_Angular || DIMEN_IsRadialKind(kind) ? LINK_DIMENSION : LINK_DIM_TEXT;
}

// The two faces match in either order: stored 3 and 7 accept an edge reporting 7 and 3. A failed
// face lookup counts as no match.
bool sameFaces(EntData* parent, const FeatureStruct& c)
{
    long f1 = 0, f2 = 0;
    if (!GEI_GetFaceFromEdge(parent, c.id, &f1, &f2)) return false;
    return (f1 == c.neighbour1 && f2 == c.neighbour2) || (f1 == c.neighbour2 && f2 == c.neighbour1);
}

}  // namespace

// Results are packed in link order. A deleted parent leaves no gap, so the next live one takes its
// slot; slots not filled come back null, and either output pointer may be null.
void DimenClass::GetDimParents(EntData** first, EntData** second)
{
    EntData* found[2] = {nullptr, nullptr};
    int n = 0;
    const unsigned char kind = parentLinkKind(Kind());
    for (SmartStruct* l = Links(); l != nullptr && n < 2; l = l->next) {
        if (l->direction != LINK_DIR_PARENT || l->kind != kind || l->partner == nullptr) continue;
        if (l->partner->m_flags.deleted != 0) continue;
        found[n++] = l->partner;
    }
    if (first != nullptr) *first = found[0];
    if (second != nullptr) *second = found[1];
}

// Returns 0 without an edge or parent, otherwise the id unchanged, even when no clue could be
// made. The caller's clue is allocated on first use and reused afterwards.
long AttachClue(EntData* parent, long edgeId, FeatureClues*& clue)
{
    if (edgeId <= 0 || parent == nullptr) return 0;
    if (clue == nullptr) clue = new (std::nothrow) FeatureClues();
    if (clue == nullptr) return edgeId;
    long type = 0, count = 0;
    Pt3D start, end, startTangent, endTangent;
    double length = 0;
    long face1 = 0, face2 = 0;
    // Both queries must succeed before anything is written, so a clue never mixes new geometry
    // with old faces; on failure its earlier contents stay.
    if (GEI_EdgeProperties(parent, edgeId, &type, &start, &end, &startTangent, &endTangent, &length, &count) &&
        GEI_GetFaceFromEdge(parent, edgeId, &face1, &face2)) {
        FeatureStruct& c = clue->clue;
        c.point1 = start;
        c.point2 = end;
        c.point3 = startTangent;
        c.point4 = endTangent;
        c.neighbour1 = static_cast<int32_t>(face1);
        c.neighbour2 = static_cast<int32_t>(face2);
        c.value = length;
        c.type = static_cast<int32_t>(type);
        c.id = static_cast<int32_t>(edgeId);
        c.count = static_cast<int32_t>(count);
    }
    return edgeId;
}

// Tries the recorded geometry first, then the recorded id if that edge still lies between the same
// two faces, and finally keeps the id it was given.
long UpdateClue(long edgeId, EntData* parent, const FeatureClues* clue)
{
    if (parent == nullptr || clue == nullptr) return edgeId;
    FeatureStruct c = clue->clue;
    long type = c.type;
    double length = c.value;
    const long found = GEI_EdgeIDFromProperties(parent, type, c.point1, c.point2, c.point3, c.point4, length);
    if (found > 0) return found;
    if (c.id > 0 && sameFaces(parent, c)) return c.id;
    return edgeId;
}

// An id of 0 or below on a non-curve parent becomes 0 here, whereas UpdateClues leaves such ids
// untouched.
void DimenClass::AttachClues()
{
    EntData* parents[2] = {nullptr, nullptr};
    GetDimParents(&parents[0], &parents[1]);
    if (parents[0] != nullptr && !isCurve(parents[0])) parentId1 = static_cast<int32_t>(AttachClue(parents[0], parentId1, clues1));
    if (parents[1] != nullptr && !isCurve(parents[1])) parentId2 = static_cast<int32_t>(AttachClue(parents[1], parentId2, clues2));
}

void DimenClass::UpdateClues()
{
    EntData* parents[2] = {nullptr, nullptr};
    GetDimParents(&parents[0], &parents[1]);
    if (parents[0] != nullptr && !isCurve(parents[0]) && parentId1 > 0)
        parentId1 = static_cast<int32_t>(UpdateClue(parentId1, parents[0], clues1));
    if (parents[1] != nullptr && !isCurve(parents[1]) && parentId2 > 0)
        parentId2 = static_cast<int32_t>(UpdateClue(parentId2, parents[1], clues2));
}

// Earlier tests win: centre (-4), then start (-1), a line's middle (-2) and end (-3), then
// definition points; -10 means none matched. A line's start is therefore -1 even if definition
// point 0 lies there.
long DIMEN_PtToId(EntData* entity, const Pt3D& point)
{
    if (entity == nullptr) return -10;
    bool fullEllipse = false;
    if (auto* c = entity->m_flags.type == ENT_CIRCLE ? dynamic_cast<CircleClass*>(entity) : nullptr) {
        if ((c->Center() - point).length() <= kOnCurve) return -4;
    } else if (auto* e = entity->m_flags.type == ENT_ELLIPSE ? dynamic_cast<EllipseClass*>(entity) : nullptr) {
        if ((e->Center() - point).length() <= kOnCurve) return -4;
        // A sweep from 0 to 360 counts as full, one from 0 to 270 does not. Full ellipses skip the
        // start and end ids below.
        fullEllipse = !(e->EndAngle() - e->StartAngle() < 360);
    }
    auto* curve = isCurve(entity) ? dynamic_cast<CurveClass*>(entity) : nullptr;
    if (curve != nullptr && !fullEllipse) {
        Pt3D foot, tangent;
        double t = 0;
        if (curve->ProjectPoint(0, point, &foot, &tangent, &t) && (foot - point).length() <= kOnCurve) {
            if (std::fabs(t) <= kParameterStep) return -1;
            if (entity->m_flags.type == ENT_LINE && std::fabs(t - 0.5) <= kParameterStep) return -2;
            if (std::fabs(t - 1) <= kParameterStep) return -3;
        }
    }
    for (long i = 0; i < entity->GetNumDefPts(); ++i)
        if ((entity->GetPts(i) - point).length() <= kOnDefinitionPoint) return i;
    return -10;
}

// Not an exact inverse of DIMEN_PtToId: on a curve or point entity -10 resolves like -1, to
// parameter 0, and -2 gives parameter 0.5 on curves other than lines too. The origin is also the
// answer for a failure, so callers can't tell the two apart.
Pt3D DIMEN_IdToPt(EntData* entity, long id)
{
    if (entity == nullptr) return Pt3D(0, 0, 0);
    if (id >= 0 && id < entity->GetNumDefPts()) return entity->GetPts(id);
    const bool curveOrPoint = isCurve(entity) || entity->m_flags.type == ENT_POINT;
    if (curveOrPoint && (id == -10 || id == -1 || id == -2 || id == -3)) {
        const double t = id == -3 ? 1.0 : id == -2 ? 0.5 : 0.0;
        Pt3D p(0, 0, 0), tangent;
        if (entity->CalcOnePoint(1, t, &p, &tangent)) return p;
        return Pt3D(0, 0, 0);
    }
    if (id == -4) {
        if (auto* c = dynamic_cast<CircleClass*>(entity)) return c->Center();
        if (auto* e = dynamic_cast<EllipseClass*>(entity)) return e->Center();
    }
    return Pt3D(0, 0, 0);
}

short DIMEN_IsSketchDimension(const EntData* entity)
{
    const DimenClass* d = DIMEN_Cast(entity);
    return d != nullptr && (d->Settings().dimFlags & DIMFLAG_Driving) != 0 ? 1 : 0;
}
