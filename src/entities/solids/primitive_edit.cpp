// The primitives' edits by values.
#include "entities/solids/primitive_edit.h"

#include "entities/solids/primitive_layout.h"
#include "entities/solids/primitive_regen.h"
#include "entities/solids/solid.h"

using solids::PrimitiveFrame;
using solids::PrimitiveKind;

namespace {

// Writes typed sizes into a primitive's stored values and moves its definition points to match,
// ready for the next regeneration. Two-point sub-types slide D1 along the old axis, while diagonal
// ones rebuild their base rectangle and height point from a PrimitiveFrame of the old points. The
// old points supply directions and sides, so the frame is taken before any point moves. The cone,
// pyramid and prism edits also need the old stored sizes and therefore overwrite the values last.
double dot(const Pt3D& a, const Pt3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A two-point primitive's D1 moved along D0 -> D1 to the distance h.
void alongAxis(SolidClass* s, double h)
{
    // scale sets the length of d and does not multiply it: D0 (0,0,0), D1 (0,0,2) and h = 5 put D1
    // at (0,0,5). The direction exists only while D0 and D1 differ.
    Pt3D d = s->GetPts(1) - s->GetPts(0);
    s->SetPts(1, s->GetPts(0) + d.scale(h));
}

// The sides of X and Y towards which the diagonal D0 -> D1 runs, and of N
// on which the height point lies: 1 or -1 each.
struct Sides {
    double x, y, n;
};
Sides sidesOf(const PrimitiveFrame& f)
{
    const Pt3D u = f.d1 - f.d0;
    // A zero component counts as the positive side, so no factor is ever 0 and the rectangle
    // cannot collapse. A diagonal of (-4,2,0) on model axes gives x = -1 and y = 1.
    return {dot(u, f.x) < 0 ? -1.0 : 1.0, dot(u, f.y) < 0 ? -1.0 : 1.0, f.side()};
}

// A diagonal base of the half sizes (rx along X, ry along Y), its corner
// at `corner` and its height point at the height h, on the old sides.
void placeDiagonal(SolidClass* s, const PrimitiveFrame& f, const Sides& side, const Pt3D& corner, double rx,
                   double ry, double h)
{
    // The half sizes are doubled because D1 is the opposite corner. From corner (0,0,0) on
    // positive sides, rx = 2, ry = 1 and h = 5 give D1 (4,2,0) and D2 (4,2,5).
    const Pt3D d1 = corner + f.x * (side.x * 2 * rx) + f.y * (side.y * 2 * ry);
    s->SetPts(0, corner);
    s->SetPts(1, d1);
    s->SetPts(2, f.along(d1, side.n * h));
}

// The cone's, pyramid's and prism's diagonal edit: the corner at D0 stays
// (the rectangle's corner on the old sides of its old half sizes).
void editDiagonalFromCorner(SolidClass* s, double oldX, double oldY, double h, double rx, double ry)
{
    const PrimitiveFrame f(*s);
    const Sides side = sidesOf(f);
    // Steps back from the old centre by the old half sizes, so the caller must not have
    // overwritten them yet. With centre (2,1,0) and old sizes 2 and 1 the corner is (0,0,0); a new
    // rx of 3 then moves D1 to (6,2,0) and the centre to (3,1,0).
    const Pt3D corner = f.m - f.x * (side.x * oldX) - f.y * (side.y * oldY);
    placeDiagonal(s, f, side, corner, rx, ry, h);
}

bool is(const SolidClass* s, PrimitiveKind kind)
{
    return s != nullptr && solids::primitiveLayout(*s, kind);
}

} // namespace

void SOLIDU_EditBlock(SolidClass* s, double* v)
{
    if (s == nullptr || v == nullptr) return;
    if (s->SubType() == 121) {
        alongAxis(s, v[2]);
    } else if (s->SubType() == 122) {
        const PrimitiveFrame f(*s);
        const Pt3D u = f.d1 - f.d0, w = f.d2 - f.d1;
        // Block values are full lengths, so nothing is doubled here. An old diagonal of (-4,2,0)
        // with v[0] = 6 and v[1] = 3 gives the new diagonal (-6,3,0).
        Pt3D a = f.x * v[0], b = f.y * v[1];
        if (dot(u, f.x) < 0) a.negate();
        if (dot(u, f.y) < 0) b.negate();
        const Pt3D d1 = f.d0 + a + b;
        Pt3D n = f.n;
        n.scale(v[2]);
        // The old height direction is measured from D1 to D2; a flat block grows towards +N.
        if (dot(w, f.n) < 0) n.negate();
        s->SetPts(1, d1);
        s->SetPts(2, d1 + n);
    }
    // Stored for every sub-type; a one-point block changes through its values alone.
    for (int i = 0; i < 3; ++i)
        s->data.values[i] = v[i];
}

void SOLIDU_EditCylinder(SolidClass* s, double* v)
{
    if (s == nullptr || v == nullptr) return;
    double* value = s->data.values;
    // The typed order starts with the height, the stored order ends with it: v = {5, 2, 0.5, 1}
    // becomes values {2, 0.5, 1, 5}. `v` must not be the solid's own value array, or value 3 would
    // be read after it was overwritten.
    value[3] = v[0], value[0] = v[1], value[1] = v[2], value[2] = v[3];
    if (!is(s, PrimitiveKind::Cylinder)) return;
    if (s->SubType() == 141) {
        alongAxis(s, v[0]);
    } else if (s->SubType() == 142) {
        // The base keeps its centre.
        const PrimitiveFrame f(*s);
        const Sides side = sidesOf(f);
        const double rx = value[0], ry = value[0] * value[1];
        // Uses the new half sizes, already stored above, so the midpoint stays put. Centre (2,1,0)
        // with rx = 3 and ry = 1 gives the corner (-1,0,0) and D1 (5,2,0).
        const Pt3D corner = f.m - f.x * (side.x * rx) - f.y * (side.y * ry);
        placeDiagonal(s, f, side, corner, rx, ry, value[3]);
    }
}

void SOLIDU_EditCone(SolidClass* s, double* v)
{
    if (s == nullptr || v == nullptr) return;
    double* value = s->data.values;
    if (s->SubType() == 161)
        alongAxis(s, v[0]);
    else if (s->SubType() == 162)
        editDiagonalFromCorner(s, value[0], value[0] * value[1], v[0], v[1], v[1] * v[2]);
    value[3] = v[0], value[0] = v[1], value[1] = v[2], value[2] = v[3];
}

void SOLIDU_EditPyramid(SolidClass* s, double* v)
{
    if (s == nullptr || v == nullptr) return;
    double* value = s->data.values;
    if (s->SubType() == 131)
        alongAxis(s, v[0]);
    else if (s->SubType() == 132)
        editDiagonalFromCorner(s, value[1], value[1] * value[2], v[0], v[1], v[1] * v[2]);
    for (int i = 0; i < 4; ++i)
        value[i] = v[i];
}

void SOLIDU_EditPrism(SolidClass* s, double* v)
{
    if (s == nullptr || v == nullptr) return;
    double* value = s->data.values;
    if (s->SubType() == 136)
        alongAxis(s, v[0]);
    else if (s->SubType() == 137)
        editDiagonalFromCorner(s, value[1], value[1] * value[2], v[0], v[1], v[1] * v[2]);
    // Only three values belong to a prism; value 4 is left as it was.
    for (int i = 0; i < 3; ++i)
        value[i] = v[i];
}

void SOLIDU_EditSphere(SolidClass* s, Pt3D centre, double radius)
{
    if (s == nullptr) return;
    s->data.values[0] = radius;
    const PrimitiveFrame f(*s);
    switch (s->SubType()) {
    case 100:
        s->SetPts(0, centre);
        break;
    case 101: {
        Pt3D d = f.d1 - f.d0;
        s->SetPts(0, centre);
        s->SetPts(1, centre + d.scale(radius));
        break;
    }
    case 102: {
        // The bottom corners of the cube around the sphere.
        const Pt3D a = f.x * radius, b = f.y * radius, z = f.n * radius;
        // Both points lie one radius below the centre, so the sphere rests on their plane. With
        // model axes, centre (5,5,5) and radius 2 give D0 (3,3,3) and D1 (7,7,3), from which
        // sphereOnBase gets the same sphere back.
        s->SetPts(0, centre - a - b - z);
        s->SetPts(1, centre + a + b - z);
        break;
    }
    default:
        break;
    }
}

void SOLIDU_EditEllipsoid(SolidClass& s, double a, double b, double c, Pt3D const& centre)
{
    const PrimitiveFrame f(s);
    switch (s.SubType()) {
    case 163:
        s.data.values[0] = a, s.data.values[1] = b, s.data.values[2] = c;
        s.SetPts(0, centre);
        break;
    case 164: {
        Pt3D d = f.d1 - f.d0;
        s.SetPts(0, centre);
        s.SetPts(1, centre + d.scale(a));
        // Value 1 is not written, since the distance from D0 to D1 now carries a.
        s.data.values[1] = b, s.data.values[2] = c;
        break;
    }
    case 165: {
        const Pt3D A = f.x * a, B = f.y * b, Z = f.n * c;
        // The values stay untouched here; SOLIDU_EllipsoidBox recovers the semi-axes from these
        // points. Semi-axes 2, 1 and 3 about the origin give D0 (-2,-1,-3), D1 (2,1,-3) and D2
        // (2,1,3) on model axes.
        s.SetPts(0, centre - A - B - Z);
        s.SetPts(1, centre + A + B - Z);
        s.SetPts(2, centre + A + B + Z);
        break;
    }
    default:
        break;
    }
}

void SOLIDU_EditTorus(SolidClass* s, Pt3D centre, double major, double minor, double* radii)
{
    if (s == nullptr) return;
    s->data.values[0] = major;
    s->data.values[1] = minor;
    const PrimitiveFrame f(*s);
    // The typed radii are the answer unless the diagonal case below replaces them.
    double resultMajor = major, resultMinor = minor;
    switch (s->SubType()) {
    case 150:
        s->SetPts(0, centre);
        break;
    case 151: {
        Pt3D d = f.d1 - f.d0;
        s->SetPts(0, centre);
        s->SetPts(1, centre + d.scale(major));
        break;
    }
    case 152: {
        // The box around the torus.
        const Pt3D A = f.x * (major + minor), B = f.y * (major + minor), Z = f.n * minor;
        s->SetPts(0, centre - A - B - Z);
        s->SetPts(1, centre + A + B - Z);
        s->SetPts(2, centre + A + B + Z);
        // Called after the points are set, because it works from the solid. Major 1 and minor 3
        // have the outer radius 4 and a tube over half of it, so the result is major 3 and minor
        // 1.
        SOLIDU_TorusBoxRadii(*s, &resultMajor, &resultMinor, nullptr);
        break;
    }
    default:
        break;
    }
    if (radii != nullptr) {
        radii[0] = resultMajor;
        radii[1] = resultMinor;
    }
}
