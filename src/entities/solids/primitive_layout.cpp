// The primitive layout table, the constructor defaults and the shared base
// geometry of the primitives.
#include "entities/solids/primitive_layout.h"

#include <cmath>
#include <iterator>

#include "base/math/vector_geometry.h"
#include "entities/solids/solid.h"

namespace solids {

namespace {

using K = PrimitiveKind;
using W = PrimitiveMethod;
using C = PrimitiveCentre;

// A row per sub-type.
// clang-format off
constexpr PrimitiveLayout kLayouts[] = {
    {100, K::Sphere, W::OnePoint, 1, C::Point0},
    {101, K::Sphere, W::TwoPoints, 2, C::Point0},
    {102, K::Sphere, W::Diagonal, 2, C::SphereOnBase},
    {110, K::Slab, W::Outline, 0, C::Outline},
    {120, K::Block, W::OnePoint, 1, C::AboveBottomFace},
    {121, K::Block, W::TwoPoints, 2, C::Midpoint01},
    {122, K::Block, W::Diagonal, 3, C::HalfHeight},
    {130, K::Pyramid, W::OnePoint, 1, C::HalfValue1},
    {131, K::Pyramid, W::TwoPoints, 2, C::HalfValue1},
    {132, K::Pyramid, W::Diagonal, 3, C::HalfHeight},
    {135, K::Prism, W::OnePoint, 1, C::HalfValue1},
    {136, K::Prism, W::TwoPoints, 2, C::HalfValue1},
    {137, K::Prism, W::Diagonal, 3, C::HalfHeight},
    {140, K::Cylinder, W::OnePoint, 1, C::AxisValue4},
    {141, K::Cylinder, W::TwoPoints, 2, C::AxisToPoint1},
    {142, K::Cylinder, W::Diagonal, 3, C::AxisDiagonal},
    {150, K::Torus, W::OnePoint, 1, C::Point0},
    {151, K::Torus, W::TwoPoints, 2, C::Point0},
    {152, K::Torus, W::Diagonal, 3, C::HalfHeight},
    {160, K::Cone, W::OnePoint, 1, C::AxisValue4},
    {161, K::Cone, W::TwoPoints, 2, C::AxisToPoint1},
    {162, K::Cone, W::Diagonal, 3, C::AxisDiagonal},
    {163, K::Ellipsoid, W::OnePoint, 1, C::Point0},
    {164, K::Ellipsoid, W::TwoPoints, 2, C::Point0},
    {165, K::Ellipsoid, W::Diagonal, 3, C::BoxCentre},
};
// clang-format on

// A row of constructor defaults: for `kind` and sub-type t (0: any sub-type
// the rows before did not name); `plain` rows serve only the constructor
// without arguments. A point count of -1 takes one, two or three points by
// the method of the sub-type.
struct DefaultsRow {
    PrimitiveKind kind;
    unsigned char t;
    bool plain;
    PrimitiveDefaults defaults;
};

const Pt3D O(0, 0, 0);
// clang-format off
const DefaultsRow kDefaults[] = {
    {K::Sphere, 100, false, {1, {O}, {0.5}, 0, false}},
    {K::Sphere, 0, false, {2, {O, Pt3D(0.5, 0, 0)}, {}, 0, false}},
    {K::Block, 0, false, {-1, {O, Pt3D(0.5, 0, 0), Pt3D(0, 0, 0.5)}, {0.5, 0.5, 0.5}, 0, false}},
    {K::Cylinder, 140, true, {1, {O}, {1, 1, 1, 1}, 0, false}},
    {K::Cylinder, 0, false, {-1, {O, Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5)}, {0.5, 1, 0.5, 0.5}, 0, true}},
    {K::Cone, 160, true, {1, {O}, {1, 1, 1, 1}, 0, false}},
    {K::Cone, 0, false, {-1, {O, Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5)}, {0.5, 1, 0, 0.5}, 0, true}},
    {K::Torus, 150, false, {1, {O}, {0.5, 0.125}, 0, false}},
    {K::Torus, 151, false, {2, {O, Pt3D(0.5, 0, 0)}, {0.5, 0.125}, 0, false}},
    {K::Torus, 152, false, {3, {O, Pt3D(1, 1, 0), Pt3D(1, 1, 0.5)}, {0.5, 0.125}, 0, false}},
    {K::Torus, 0, false, {0, {}, {0.5, 0.125}, 0, false}},
    {K::Prism, 0, false, {-1, {O, Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5)}, {1, 1, 1}, 6, false}},
    {K::Pyramid, 0, false, {-1, {O, Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5)}, {1, 1, 1, 0}, 6, false}},
    {K::Ellipsoid, 164, false, {2, {O, Pt3D(0, 0, 1)}, {1, 1, 1}, 0, false}},
    {K::Ellipsoid, 165, false, {3, {O, Pt3D(1, 1, 0), Pt3D(1, 1, 1)}, {1, 1, 1}, 0, false}},
    {K::Ellipsoid, 0, false, {1, {O}, {1, 1, 1}, 0, false}},
};
// clang-format on

PrimitiveDefaults lookUp(PrimitiveKind kind, unsigned char t, bool plain)
{
    for (const DefaultsRow& row : kDefaults) {
        if (row.kind != kind || (row.plain && !plain) || (row.t != 0 && row.t != t)) continue;
        PrimitiveDefaults d = row.defaults;
        if (d.points < 0) {
            const PrimitiveLayout* layout = primitiveLayout(t);
            const bool own = layout != nullptr && layout->kind == kind;
            d.points = !own ? 3 : layout->method == W::OnePoint ? 1 : layout->method == W::TwoPoints ? 2 : 3;
        }
        return d;
    }
    return PrimitiveDefaults{};
}

} // namespace

const PrimitiveLayout* primitiveLayout(unsigned char subType)
{
    for (const PrimitiveLayout& row : kLayouts)
        if (row.subType == subType) return &row;
    return nullptr;
}

const PrimitiveLayout* primitiveLayout(const SolidClass& solid, PrimitiveKind kind)
{
    const PrimitiveLayout* row = primitiveLayout(solid.SubType());
    return row != nullptr && row->kind == kind ? row : nullptr;
}

PrimitiveDefaults primitiveDefaults(PrimitiveKind kind, unsigned char t)
{
    return lookUp(kind, t, false);
}

void placeOnAxes(SolidClass& solid, const Pt3D& p0, const Pt3D& p1, double height, const Pt3D& x, const Pt3D& y)
{
    const Pt3D pts[3] = {p0, p1, p1 + (x ^ y) * height};
    solid.AssignPts(pts, 3);
    solid.data.xAxis = x;
    solid.data.yAxis = y;
}

void applyPrimitiveDefaults(SolidClass& solid, PrimitiveKind kind, unsigned char t)
{
    // The constructor without arguments is the sub-type form of the kind's
    // first sub-type, except where a plain row says otherwise.
    const bool plain = t == 0;
    if (plain) {
        for (const PrimitiveLayout& row : kLayouts)
            if (row.kind == kind) {
                t = row.subType;
                break;
            }
    }
    const PrimitiveDefaults d = lookUp(kind, t, plain);
    solid.m_flags.SetSubType(t);
    solid.AssignPts(d.points > 0 ? d.point : nullptr, d.points);
    for (int i = 0; i < 4; ++i)
        solid.data.values[i] = d.values[i];
    solid.data.options[0] = d.sides;
    if (d.modelAxes) {
        solid.data.xAxis = Pt3D(1, 0, 0);
        solid.data.yAxis = Pt3D(0, 1, 0);
    }
}

namespace {

// A definition point the solid may not have (the origin then): a one-point
// primitive has no second or third, and asking for one is no fault.
Pt3D pointOrOrigin(const SolidClass& solid, long i) { return i < solid.GetNumDefPts() ? solid.GetPts(i) : Pt3D(); }

} // namespace

PrimitiveFrame::PrimitiveFrame(const SolidClass& solid)
    : d0(pointOrOrigin(solid, 0)), d1(pointOrOrigin(solid, 1)), d2(pointOrOrigin(solid, 2)), x(solid.data.xAxis),
      y(solid.data.yAxis)
{
    n = (x ^ y).normal();
    m = V3AffComb(0.5, d0, d1);
}

Pt3D PrimitiveFrame::xFoot(const Pt3D& p) const
{
    Pt3D foot;
    V3ProjPtToLine(p, d0, d0 + x, &foot);
    return foot;
}

Pt3D PrimitiveFrame::yFoot(const Pt3D& p) const
{
    Pt3D foot;
    V3ProjPtToLine(p, d0, d0 + y, &foot);
    return foot;
}

double PrimitiveFrame::height() const
{
    return V3DistPtPlaneNormal(d2, n, d0);
}

Pt3D PrimitiveFrame::along(const Pt3D& p, double h) const
{
    Pt3D v = n;
    return p + v.scale(h);
}

void sphereOnBase(const SolidClass& solid, double* radius, Pt3D* centre)
{
    const PrimitiveFrame f(solid);
    const double r = std::min(V3Dist2Pts(f.m, f.yFoot(f.m)), V3Dist2Pts(f.m, f.xFoot(f.m)));
    if (radius != nullptr) *radius = r;
    if (centre != nullptr) *centre = f.along(f.m, r);
}

Pt3D primitiveCentre(const SolidClass& solid)
{
    const PrimitiveLayout* layout = primitiveLayout(solid.SubType());
    if (layout == nullptr) return Pt3D();
    const PrimitiveFrame f(solid);
    const double* v = solid.data.values;
    switch (layout->centre) {
    case C::Point0:
    case C::AxisValue4:
    case C::AxisToPoint1:
        return f.d0;
    case C::SphereOnBase: {
        Pt3D centre;
        sphereOnBase(solid, nullptr, &centre);
        return centre;
    }
    case C::AboveBottomFace:
        return f.along(f.d0, v[2] * 0.5);
    case C::Midpoint01:
        return f.m;
    case C::HalfHeight: {
        // Half the height up from the base, on the side of D2. The block,
        // prism and pyramid keep their height in a value (a fallback when D2
        // says nothing); with D2 in the base plane they are centred on it.
        const double s = f.height();
        if (layout->kind == K::Torus) return f.along(f.m, s * 0.5);
        if (std::fabs(s) < 1e-4) return f.m;
        const double h = layout->kind == K::Block ? v[2] : v[0];
        return f.along(f.m, f.side() * std::fabs(h) * 0.5);
    }
    case C::HalfValue1:
        return f.along(f.d0, v[0] * 0.5);
    case C::AxisDiagonal:
        return f.m;
    case C::BoxCentre:
        // The box's centre, half its height above the base on the side of D2.
        return f.along(f.m, f.side() * v[2]);
    case C::Outline:
        break;
    }
    return Pt3D();
}

Pt3D primitiveTop(const SolidClass& solid)
{
    const PrimitiveLayout* layout = primitiveLayout(solid.SubType());
    if (layout == nullptr) return Pt3D();
    const PrimitiveFrame f(solid);
    switch (layout->centre) {
    case C::AxisValue4:
        return f.along(f.d0, solid.data.values[3]);
    case C::AxisToPoint1:
        return f.d1;
    case C::AxisDiagonal: {
        // Where the body ends: at the signed height of D2, or at the height
        // kept in value 4 when D2 lies in the base plane.
        const double s = f.height();
        return f.along(f.m, std::fabs(s) < 0.001 ? solid.data.values[3] : s);
    }
    default:
        return Pt3D();
    }
}

} // namespace solids
