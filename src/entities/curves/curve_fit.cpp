// The join of two curves through the kernel: their edges joined into one
// spline edge, which comes back as a curve entity.
#include "entities/curves/curve_fit.h"

#include "base/prefs.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_support.h"
#include "kernel/kernel.h"

short CRVFit_Join(CurveClass* first, CurveClass* second, double tol, CurveClass** joined, short)
{
    if (joined == nullptr) return 0;
    *joined = nullptr;
    if (first == nullptr || second == nullptr) return 0;
    Pt3D end, start;
    first->CalcOnePoint(1, 1.0, &end, nullptr);
    second->CalcOnePoint(1, 0.0, &start, nullptr);
    if (curves::dist(end, start) > tol) return 0;
    EDGE* a = GEI_GetEdge(first);
    EDGE* b = GEI_GetEdge(second);
    EDGE* edge = nullptr;
    if (a == nullptr || b == nullptr || !JoinTwoEdges(a, b, &edge) || edge == nullptr) return 0;
    EntData* made = nullptr;
    GEI_ConvertEdge(edge, nullptr, 3, PREFS_ETypeResolution(CURVE_RESOLUTION_CATEGORY), &made);
    Delete(edge);  // the new curve keeps a copy of its own
    *joined = curves::asCurve(made);
    if (*joined == nullptr) {
        delete made;
        return 0;
    }
    return 1;
}

// Least forms until the spline entities land: no spline can be made yet.
short CrvFit(CrvStruct*, CrvEvaluator) { return 0; }
short TestPt(double, double, CrvStruct*, CrvEvaluator) { return 0; }
void SetStartEndSlopes(CurveClass*, const Pt3D*, long) {}
short GetCurvePt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent)
{
    if (rules == nullptr || rules->source == nullptr) return 0;
    return static_cast<CurveClass*>(rules->source)->CalcOnePoint(2, t, point, tangent);
}
short Get3DFromUV(double, CrvRules*, Pt3D*, Pt3D*) { return 0; }
short CRVFit_ConvertACIS(CrvRules, CrvEvaluator, CurveClass** out)
{
    if (out) *out = nullptr;
    return 0;
}
short CRVFit_ConvertCurve(CurveClass*, CurveClass** out, short)
{
    if (out) *out = nullptr;
    return 0;
}
short CRVFit_3DCurveFromParameterCurve(EntData*, CurveClass*, short, CurveClass** out)
{
    if (out) *out = nullptr;
    return 0;
}
CurveClass* CRVFit_PLineToCurve(Pt3D*, long) { return nullptr; }
short CRVFit_BezierCurve(CurveClass*, CurveClass** out)
{
    if (out) *out = nullptr;
    return 0;
}
short BEZU_NurbFromBezierPts(CurveClass*) { return 0; }
short BEZU_CurveToBezierPts(CurveClass*, Pt3D** pts, Pt3D** slopes, long* count)
{
    if (pts) *pts = nullptr;
    if (slopes) *slopes = nullptr;
    if (count) *count = 0;
    return 0;
}
short BEZU_CurveToBezier(CurveClass*, CurveClass** out)
{
    if (out) *out = nullptr;
    return 0;
}
short GetJoinPt(double, CrvRules*, Pt3D*, Pt3D*) { return 0; }
short CRVFit_ProjectCurve(CurveClass*, const Pt3D&, const Pt3D&, CurveClass** out)
{
    if (out) *out = nullptr;
    return 0;
}
short GetProjectPt(double, CrvRules*, Pt3D*, Pt3D*) { return 0; }
short CRVFit_Offset(CurveClass*, double, Pt3D, CurveClass** out)
{
    if (out) *out = nullptr;
    return 0;
}
short GetOffsetPt(double, CrvRules*, Pt3D*, Pt3D*) { return 0; }
short CRVFit_ProjectMinDist(EntData*, EntData*, CurveClass** out)
{
    if (out) *out = nullptr;
    return 0;
}
short GetMinDistCurveOnSurface(double, CrvRules*, Pt3D*, Pt3D*) { return 0; }
void CRVFit_DisplayList(CurveClass*, double) {}
double GetApproxSize(CurveClass*) { return 0; }
short TestDisplayPt(CurveClass*, double, double, double, Pt3D*, double*, long&) { return 0; }
void CRVFit_Install() {}
