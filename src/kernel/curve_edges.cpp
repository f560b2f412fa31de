// Program curves to kernel edges and wires, and back: the converters of
// every curve kind, the cached edge of a curve entity, edge sampling and the
// curve queries. Built out step by step; what is not built yet fails cleanly.
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS.hxx>

#include "entities/core/entity.h"
#include "kernel/occt_body.h"

KernelCurveReaders& KERNEL_CurveReaders()
{
    static KernelCurveReaders readers;
    return readers;
}

namespace {
template <typename... T>
void clear(T*... out)
{
    ((out ? (void)(*out = nullptr) : (void)0), ...);
}
}  // namespace

short GEI_QOZToEdge(EntData*, EDGE** edge) { return clear(edge), 0; }
short GEI_QOZToWire(EntData*, BODY** wire) { return clear(wire), 0; }
short QOZLineToWire(EntData*, short, EDGE** e, BODY** w) { return clear(e), clear(w), 0; }
short QOZCircleToWire(EntData*, short, EDGE** e, BODY** w) { return clear(e), clear(w), 0; }
short QOZEllipseToWire(EntData*, short, EDGE** e, BODY** w) { return clear(e), clear(w), 0; }
short QOZConicToWire(EntData*, short, EDGE** e, BODY** w) { return clear(e), clear(w), 0; }
short QOZGroupToWire(EntData*, short, EDGE** e, BODY** w) { return clear(e), clear(w), 0; }
short QOZACurveToWire(EntData*, short, EDGE** e, BODY** w) { return clear(e), clear(w), 0; }
short GEI_PtsToWire(Pt3D*, long, short, short, BODY** wire) { return clear(wire), 0; }
short GEI_PointToWire(Pt3D, BODY** wire) { return clear(wire), 0; }
EDGE* ConicFrom3Pts(Pt3D*) { return nullptr; }
short JoinTwoEdges(EDGE*, EDGE*, EDGE** joined) { return clear(joined), 0; }
EDGE* TrimToAngles(EntData*, EDGE*) { return nullptr; }
EDGE* RefitEdge(EDGE*, double) { return nullptr; }
short BodyFromEdges(const std::vector<EDGE*>&, BODY** body) { return clear(body), 0; }
outcome api_make_ewire(long, EDGE**, BODY*& wire) { return wire = nullptr, outcome{KERR_NOT_DONE, {}}; }
outcome api_edge(EDGE*, EDGE*& copy) { return copy = nullptr, outcome{KERR_NOT_DONE, {}}; }
short GEI_CurveRegen(EntData*) { return 0; }
ENTITY* GEI_GetCurveEntity(EntData* entity) { return GEI_GetEntity(entity); }
EDGE* GEI_GetEdge(EntData*) { return nullptr; }
short CreateCircleEllipse(EDGE*, SPAtransf&, double, double, unsigned char, EntData** curve)
{
    return clear(curve), 0;
}
short CreateASpline(EDGE*, SPAtransf*, unsigned char, short, EntData** curve) { return clear(curve), 0; }
short GEI_BodyToCurves(ENTITY* body, short, unsigned char, unsigned char, Pt3D*, Pt3D*, qozList*, qozList*)
{
    return body ? 1 : 0;
}
short GEI_GetBSplineInfo(EntData*, NURBCurveClass*, short) { return 0; }
short GEI_GetBSplineInfo(EntData*, short*, short*, qozList**, qozList**, qozList**) { return 0; }
short GEI_GetCenterRadius(EDGE*, SPAtransf*, Pt3D*, double*, double*, Pt3D*) { return 0; }
short GEI_GetEdgePts(EDGE*, Pt3D*, long* count, double, short, short) { return count ? (void)(*count = 0) : (void)0, 0; }
short oldGEI_GetEdgePts(EDGE*, Pt3D*, long* count, double, short, short) { return count ? (void)(*count = 0) : (void)0, 0; }
short GEI_CurveCurvature(EntData*, double, Pt3D*, Pt3D*) { return 0; }
short GEI_GetCurveLength(EntData*, double, double* length, double, double) { return length ? (void)(*length = 0) : (void)0, 0; }
short GEI_CurveCurveIntersect(EntData*, EntData*, Pt3D*, Pt3D*, long* count) { return count ? (void)(*count = 0) : (void)0, 0; }
short GEI_CurvePlaneIntersection(EntData*, Pt3D, Pt3D, Pt3D*, short* count) { return count ? (void)(*count = 0) : (void)0, 0; }
short GEI_ReverseQOZ(EntData*) { return 0; }
short GEI_ConvertToSpline(EntData*) { return 0; }
short GEI_CheckEntityFile(ENTITY*, short& warning, FILE*) { return warning = 0, 0; }
short GEI_CheckValidEntityFile(EntData*, short& warning, FILE*) { return warning = 0, 0; }
void GEI_DeleteSolid(SolidStruct*) {}
short GEI_AddCircle(EntData** out, double*, double*, double) { return clear(out), 0; }
short GEI_AddArc(EntData** out, double*, double*, double, double, double) { return clear(out), 0; }
short GEI_AddEllipse(EntData** out, double*, double*, double*, double, double, double) { return clear(out), 0; }

short GEI_ConvertEdge(EDGE* edge, SPAtransf* bodyTransform, short, unsigned char, EntData** curve)
{
    clear(curve);
    if (edge == nullptr || curve == nullptr || edge->Kind() != KernelKind::Edge)
        return 0;
    SPAtransf identity;
    const SPAtransf& t = bodyTransform ? *bodyTransform : identity;
    TopoDS_Shape s = edge->Owner()->data().edges(static_cast<TopoEntity*>(edge)->Index() + 1);
    Standard_Real first = 0, last = 0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(s), first, last);
    if (c.IsNull())
        return 0;
    bool reversed = s.Orientation() == TopAbs_REVERSED;
    gp_Pnt a = c->Value(reversed ? last : first), b = c->Value(reversed ? first : last);
    auto makeLine = KERNEL_EntityMakers().newLine;
    if (makeLine == nullptr)
        return 0;
    *curve = makeLine(t.Point(Pt3D(a.X(), a.Y(), a.Z())), t.Point(Pt3D(b.X(), b.Y(), b.Z())));
    return *curve ? 1 : 0;
}
