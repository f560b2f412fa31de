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
