// The measured points of a dimension on its parents.
#include "dimensions/linked_dimension.h"

#include <cmath>

#include "base/math/vector_geometry.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_drawing.h"
#include "dimensions/dimension_record.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/ellipse.h"
#include "entities/solids/solid.h"

namespace {

constexpr short kMeasuredLink = 78;
constexpr long kStart = -1, kEnd = -3, kCentre = -4;
// Moves of the measured points at most this long leave the location point.
constexpr double kStill = 0.001;

// The edge curve of a solid with the topology id (the last of several), or
// null. The list is built when the solid has none yet.
EntData* edgeCurveOf(SolidClass* solid, long edgeId)
{
    SolidCurveList& edges = solid->data.edgeCurves;
    if (edges.Empty()) solid->CalcDisplayPts(1, 0);
    EntData* found = nullptr;
    for (long i = 0; i < edges.Count(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(edges.At(i));
        if (c != nullptr && c->EdgeId() == edgeId) found = c;
    }
    return found;
}

// The entity that carries a measured point of `parent`: the solid's edge,
// the parent itself for curves, points and surfaces; null otherwise.
EntData* carrierOf(EntData* parent, long edgeId)
{
    if (parent == nullptr) return nullptr;
    if (parent->m_flags.type == ENT_SOLID) {
        auto* solid = dynamic_cast<SolidClass*>(parent);
        return solid != nullptr ? edgeCurveOf(solid, edgeId) : nullptr;
    }
    if (parent->ClassType() == static_cast<EntType>(1) || parent->m_flags.type == ENT_POINT ||
        parent->m_flags.type == static_cast<EntType>(2))
        return parent;
    return nullptr;
}

bool centreOf(EntData* e, Pt3D* centre)
{
    if (e == nullptr) return false;
    if (e->m_flags.type == ENT_CIRCLE) {
        if (auto* c = dynamic_cast<CircleClass*>(e)) return *centre = c->Center(), true;
    } else if (e->m_flags.type == ENT_ELLIPSE) {
        if (auto* c = dynamic_cast<EllipseClass*>(e)) return *centre = c->Center(), true;
    }
    return false;
}

Pt3D projected(CurveClass* c, const Pt3D& p)
{
    Pt3D foot = p, tangent;
    double t = 0;
    c->ProjectPoint(1, p, &foot, &tangent, &t);
    return foot;
}

Pt3D curvePoint(CurveClass* c, double t)
{
    Pt3D p, tangent;
    c->CalcOnePoint(0, t, &p, &tangent);
    return p;
}

// The measured points of a distance between two curves by the point ids;
// false when a rule needs a centre the curve does not have.
void betweenCurves(const DimenClass& dim, CurveClass* c1, CurveClass* c2, Pt3D* p0, Pt3D* p1)
{
    const long id1 = dim.pointId1, id2 = dim.pointId2;
    if (id1 == kCentre) {
        centreOf(c1, p0);
        if (id2 == kCentre) centreOf(c2, p1);
        else *p1 = projected(c2, *p0);
    } else if (id2 == kCentre) {
        centreOf(c2, p1);
        *p0 = projected(c1, *p1);
    } else if (id1 == kStart || id1 == kEnd) {
        *p0 = curvePoint(c1, id1 == kStart ? 0 : 1);
        *p1 = projected(c2, *p0);
    } else if (id2 == kStart || id2 == kEnd) {
        *p1 = curvePoint(c2, id2 == kStart ? 0 : 1);
        *p0 = projected(c1, *p1);
    } else {
        double d = 0;
        CURVE_MinDistance(c1, c2, p0, p1, &d);
    }
}

}  // namespace

Pt3D DIM_GetDimPoint(DimenClass* dim, EntData* parent, short first, CurveClass** curve)
{
    if (curve != nullptr) *curve = nullptr;
    if (dim == nullptr) return Pt3D(0, 0, 0);
    EntData* carrier = carrierOf(parent, first != 0 ? dim->parentId1 : dim->parentId2);
    if (carrier == nullptr) return Pt3D(0, 0, 0);
    if (curve != nullptr) *curve = DIMEN_AsCurve(carrier);
    return DIMEN_IdToPt(carrier, first != 0 ? dim->pointId1 : dim->pointId2);
}

void UpdateLinkedDimension(DimenClass& dim)
{
    if (dim.Links() == nullptr) return;
    EntData* first = nullptr;
    EntData* second = nullptr;
    if (LINK_GetPLink(dim.Links(), kMeasuredLink, 1, &first) == 0 || first == nullptr) return;
    LINK_GetPLink(dim.Links(), kMeasuredLink, 2, &second);
    Pt3D p0 = DIM_GetDimPoint(&dim, first, 1, nullptr);
    Pt3D p1 = DIM_GetDimPoint(&dim, second != nullptr ? second : first, 0, nullptr);
    if (dim.Kind() == DIMKIND_Linear) {
        CurveClass* c1 = DIMEN_AsCurve(carrierOf(first, dim.parentId1));
        CurveClass* c2 = DIMEN_AsCurve(carrierOf(second, dim.parentId2));
        if (c1 != nullptr && c2 != nullptr) betweenCurves(dim, c1, c2, &p0, &p1);
    }
    if ((dim.Settings().dimFlags & DIMFLAG_Flipped) != 0) std::swap(p0, p1);
    const long n = dim.GetNumDefPts();
    if (n < 2) return;
    const Pt3D old0 = dim.GetPts(0), old1 = dim.GetPts(1);
    p1 = V3ProjPtPlane(p1, DIMEN_Unit(dim.Settings().normal), p0);
    dim.SetPts(0, p0);
    dim.SetPts(1, p1);
    if (n < 3) return;
    if ((p0 - old0).length() <= kStill && (p1 - old1).length() <= kStill) return;
    const Pt3D oldLocation = dim.GetPts(2);
    Pt3D foot;
    const double s = V3ProjPtToLine(oldLocation, old0, old1, &foot);
    dim.SetPts(2, p0 + DIMEN_Times(p1 - p0, s) + (oldLocation - foot));
}
