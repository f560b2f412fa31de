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

#include "base/math/clamp_to_integer.h"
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

// Steps of the tangent angle over `sweep` for radius of curvature at most
// `rho` and chord tolerance `tol`. A turn of s on a circle of radius rho
// strays rho (1 - cos s/2) from its chord, less than rho s^2 / 8: the step
// sqrt(8 tol / rho) keeps within the tolerance.
long stepsFor(double sweep, double rho, double tol)
{
    const double step = std::min(kTurnPerStep, std::sqrt(8 * kSagMargin * tol / rho));
    // A sweep or tolerance of a damaged file gives a count beyond any
    // integer's range, or none: it is cut to far more than any display
    // takes (none to 0) before the conversion.
    return MATHU_ClampToInteger<long>(std::ceil(sweep / step - 1e-9), 0, 1L << 40);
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
    // The tangent angle psi of the point at eccentric angle t is the angle
    // of (r cos t, R sin t); it stays within a quarter turn of t, so that
    // its sweep is the one within half a turn of the sweep of t.
    const double ca = std::cos(a), sa = std::sin(a);
    const double cb = full ? ca : std::cos(b), sb = full ? sa : std::sin(b);
    const double l0 = std::sqrt(r * r * ca * ca + R * R * sa * sa), l1 = std::sqrt(r * r * cb * cb + R * R * sb * sb);
    if (!(l0 > 0 && l1 > 0)) return false;
    const double c0 = r * ca / l0, s0 = R * sa / l0, c1 = r * cb / l1, s1 = R * sb / l1;
    double sweep = 2 * kPi;
    if (!full) {
        const double turn = std::atan2(c0 * s1 - s0 * c1, c0 * c1 + s0 * s1);
        sweep = turn + 2 * kPi * std::round((b - a - turn) / (2 * kPi));
    }
    if (!(sweep > 0)) return false;

    // The largest radius of curvature, at the ends of the minor axis.
    const double rho = R * R / r;
    const long maximum = GEI_DisplayPointMax();
    long steps = stepsFor(sweep, rho, tol);
    if (steps + 1 >= maximum) steps = stepsFor(sweep, rho, 2 * tol);
    steps = std::clamp(steps, 1L, maximum - 1);
    const long count = steps + 1;
    // One polyline (kind 1): a kind of 0 would draw nothing.
    AssignDPts(nullptr, DisplayPtKind() != 0 ? DisplayPtKind() : 1, count);
    if (m_numDisplayPts != count || m_displayPts == nullptr) return false;

    // The point whose tangent is at angle psi has cos t, sin t along
    // (R cos psi, r sin psi); one rotation by the step turns psi on.
    const Pt3D c = d.center;
    const Pt3D xR = Pt3D(x.x * R, x.y * R, x.z * R), yr = Pt3D(y.x * r, y.y * r, y.z * r);
    const Pt3D xRR = Pt3D(xR.x * R, xR.y * R, xR.z * R), yrr = Pt3D(yr.x * r, yr.y * r, yr.z * r);
    const double h = sweep / steps, ch = std::cos(h), sh = std::sin(h);
    const double RR = R * R, rr = r * r;
    auto put = [&](long i, double cosPsi, double sinPsi) {
        const double k = 1 / std::sqrt(RR * cosPsi * cosPsi + rr * sinPsi * sinPsi);
        const double u = cosPsi * k, v = sinPsi * k;
        m_displayPts[i] =
            DPt3D(Pt3D(c.x + xRR.x * u + yrr.x * v, c.y + xRR.y * u + yrr.y * v, c.z + xRR.z * u + yrr.z * v));
    };
    m_displayPts[0] = DPt3D(Pt3D(c.x + xR.x * ca + yr.x * sa, c.y + xR.y * ca + yr.y * sa, c.z + xR.z * ca + yr.z * sa));
    // Two rotations by twice the step, one from psi0 + h and one from
    // psi0 + 2h, run side by side: neither waits on the other.
    const double c2h = ch * ch - sh * sh, s2h = 2 * sh * ch;
    double cOdd = c0 * ch - s0 * sh, sOdd = s0 * ch + c0 * sh;
    double cEven = cOdd * ch - sOdd * sh, sEven = sOdd * ch + cOdd * sh;
    long i = 1;
    for (; i + 1 < steps; i += 2) {
        put(i, cOdd, sOdd);
        put(i + 1, cEven, sEven);
        const double co = cOdd * c2h - sOdd * s2h, ce = cEven * c2h - sEven * s2h;
        sOdd = sOdd * c2h + cOdd * s2h;
        sEven = sEven * c2h + cEven * s2h;
        cOdd = co;
        cEven = ce;
    }
    if (i < steps) put(i, cOdd, sOdd);
    m_displayPts[steps] =
        full ? m_displayPts[0]
             : DPt3D(Pt3D(c.x + xR.x * cb + yr.x * sb, c.y + xR.y * cb + yr.y * sb, c.z + xR.z * cb + yr.z * sb));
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
