// The display points of an ellipse in closed form. The kernel edge of a
// parameter ellipse is the conic of its block, so its points need no
// evaluation of the edge: they follow the sampling rule of
// GEI_CurveCalcDisplay (the chord tolerance of the resolution level, a turn
// of the tangent of at most 0.1 radian from one point to the next, at most
// GEI_DisplayPointMax points, twice the tolerance when that many would not
// do) and run from the edge's start to its end.
//
// The points are spread evenly in the angle of the tangent: stepping that
// angle is one rotation applied step by step, and with it the turn per step
// is the same everywhere, so that the points crowd where the ellipse bends
// and thin out where it is flat.
#include <algorithm>
#include <cmath>

#include "entities/core/entity_hooks.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/ellipse.h"
#include "kernel/kernel.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The kernel's angular deflection of display faceting.
constexpr double kTurnPerStep = 0.1;
// Kept below the tolerance so that the second-order part of the sag (the
// step rule takes its leading term) never crosses it.
constexpr double kSagMargin = 0.8;

// The tangent angle of the point at eccentric angle t of the ellipse with
// semi-axes R (along x) and r: the angle of (R sin t, r cos t)'s normal,
// taken within a quarter turn of t so that it grows with t.
double tangentAngle(double t, double R, double r)
{
    const double psi = std::atan2(R * std::sin(t), r * std::cos(t));
    return t + std::remainder(psi - t, 2 * kPi);
}

// Steps of the tangent angle over `sweep` for radius of curvature at most
// `rho` and chord tolerance `tol`.
long stepsFor(double sweep, double rho, double tol)
{
    double step = kTurnPerStep;
    if (tol < rho) step = std::min(step, 2 * std::acos(1 - kSagMargin * tol / rho));
    return static_cast<long>(std::ceil(sweep / step - 1e-9));
}

}  // namespace

bool EllipseClass::analyticDisplayPts()
{
    // The parallelogram forms get an edge of their own from conic quarters;
    // evenly spread points are spread by length along the edge.
    const unsigned char form = m_flags.subType;
    if (((form == 2 || form == 4) && GetNumDefPts() >= 3) || QryEvenDistribution()) return false;
    const double tol = KERNEL_DisplayTolerance(m_flags.resolution);
    if (!(tol > 0)) return false;
    const EllipseStruct& d = m_data;
    double rx = d.majorRadius, ry = d.minorRadius;
    if (!(std::fabs(rx) >= 1e-6 && std::fabs(ry) >= 1e-6) || !(rx > 0 && ry > 0)) return false;

    // The conic's frame as the bridge builds it: the longer axis is its X
    // direction (the angles a quarter turn back when that is the Y axis),
    // taken into the plane of the normal X axis x Y axis.
    Pt3D n = Normal();
    if (n.length() < 1e-12) return false;
    n = n.normal();
    const bool swapped = ry / rx > 1;
    Pt3D major = swapped ? d.yAxis : d.xAxis;
    if (major.length() < 1e-12) return false;
    const double R = swapped ? ry : rx, r = swapped ? rx : ry;
    double first = d.startAngle, last = d.endAngle;
    if (swapped) first -= 90, last -= 90;
    major = major.normal();
    const double along = curves::dot(major, n);
    Pt3D x = major - Pt3D(n.x * along, n.y * along, n.z * along);
    if (x.length() * R < 1e-9) return false;
    x = x.normal();
    const Pt3D y = n ^ x;

    // The edge's range of the eccentric angle.
    double a = 0, b = 2 * kPi;
    const bool full = !(std::fabs(last - first) <= 359.9999);
    if (!full) {
        a = first * kPi / 180, b = last * kPi / 180;
        while (b <= a + 1e-12) b += 2 * kPi;
        if (b - a > 2 * kPi) b -= 2 * kPi * std::floor((b - a) / (2 * kPi) - 1e-12);
    }
    const double psi0 = full ? 0.0 : tangentAngle(a, R, r);
    const double psi1 = full ? 2 * kPi : tangentAngle(b, R, r);
    const double sweep = psi1 - psi0;
    if (!(sweep > 0)) return false;

    // The largest radius of curvature, at the ends of the minor axis.
    const double rho = R * R / r;
    const long maximum = GEI_DisplayPointMax();
    long steps = stepsFor(sweep, rho, tol);
    if (steps + 1 >= maximum) steps = stepsFor(sweep, rho, 2 * tol);
    steps = std::clamp(steps, 1L, maximum - 1);
    const long count = steps + 1;
    AssignDPts(nullptr, DisplayPtKind(), count);
    if (m_numDisplayPts != count || m_displayPts == nullptr) return false;

    const Pt3D c = d.center;
    const Pt3D xR = Pt3D(x.x * R, x.y * R, x.z * R), yr = Pt3D(y.x * r, y.y * r, y.z * r);
    auto at = [&](double t) {
        const double ct = std::cos(t), st = std::sin(t);
        return DPt3D(Pt3D(c.x + xR.x * ct + yr.x * st, c.y + xR.y * ct + yr.y * st, c.z + xR.z * ct + yr.z * st));
    };
    // The point whose tangent is at angle psi: cos t, sin t along
    // (R cos psi, r sin psi); one rotation by the step turns psi on.
    const double h = sweep / steps, ch = std::cos(h), sh = std::sin(h);
    double cp = std::cos(psi0), sp = std::sin(psi0);
    const Pt3D xRR = Pt3D(xR.x * R, xR.y * R, xR.z * R), yrr = Pt3D(yr.x * r, yr.y * r, yr.z * r);
    m_displayPts[0] = at(a);
    for (long i = 1; i < steps; i++) {
        const double c2 = cp * ch - sp * sh;
        sp = sp * ch + cp * sh;
        cp = c2;
        const double k = 1 / std::sqrt(R * R * cp * cp + r * r * sp * sp);
        const double u = cp * k, v = sp * k;
        m_displayPts[i] = DPt3D(Pt3D(c.x + xRR.x * u + yrr.x * v, c.y + xRR.y * u + yrr.y * v,
                                     c.z + xRR.z * u + yrr.z * v));
    }
    m_displayPts[steps] = full ? m_displayPts[0] : at(b);
    return true;
}

void EllipseClass::CalcDisplayPts(short mode, double tolerance)
{
    if (!analyticDisplayPts()) {
        CurveClass::CalcDisplayPts(mode, tolerance);
        return;
    }
    if (mode == 2) {
        CalcExtents(17);
        if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    }
}
