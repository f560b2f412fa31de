// The curve fitter's query of the kernel: the foot of a point on a curve
// found by Newton's iteration from a guessed fraction, which costs a few
// evaluations where a search over the whole curve samples every span.
#include <cmath>

#include "kernel/curve_geometry.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"

short GEI_CurveProjectPointNear(EntData* curve, const Pt3D& point, double guess, Pt3D* foot, double* fraction)
{
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(GEI_GetEdge(curve), c) || !(c.last > c.first))
        return 0;
    bool found = false;
    gp_Pnt f;
    double u = c.Param(guess < 0 ? 0 : guess > 1 ? 1 : guess);
    const gp_Pnt p = KERNEL_Pnt(point);
    KERNEL_Bracket([&] {
        // Newton on (C(u) - P)·C'(u) = 0, held inside the edge; the root
        // counts only where the distance has a minimum.
        const double range = c.last - c.first;
        for (int i = 0; i < 30; i++) {
            gp_Pnt q;
            gp_Vec d1, d2;
            c.adaptor.D2(u, q, d1, d2);
            const gp_Vec r(p, q);
            const double g = r.Dot(d1), h = d1.Dot(d1) + r.Dot(d2);
            if (!(h > 0))
                return;
            double next = u - g / h;
            next = next < c.first ? c.first : next > c.last ? c.last : next;
            const bool done = std::fabs(next - u) <= 1e-11 * range;
            u = next;
            if (done) {
                f = c.adaptor.Value(u);
                found = true;
                return;
            }
        }
    });
    if (!found)
        return 0;
    if (foot)
        *foot = KERNEL_Pt(f.XYZ());
    if (fraction)
        *fraction = c.reversed ? (c.last - u) / (c.last - c.first) : (u - c.first) / (c.last - c.first);
    return 1;
}
