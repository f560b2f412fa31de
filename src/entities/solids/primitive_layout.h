// The primitive solids as data: which kind and way of giving each primitive
// sub-type is, how many definition points it reads, where its body's centre
// (or a cylinder's two ends) follows from its fields, and what the sub-type
// constructors start from. Also the little geometry every primitive rule
// shares: the base frame, the midpoint of the base corners, the feet on the
// base lines and the signed height.
#pragma once

#include "base/math/pt3d.h"

class SolidClass;

namespace solids {

enum class PrimitiveKind : unsigned char {
    Sphere,
    Slab,
    Block,
    Pyramid,
    Prism,
    Cylinder,
    Torus,
    Cone,
    Ellipsoid
};

// One point (base + 0), two points (base + 1), a diagonal box (base + 2), or
// the slab's outline.
enum class PrimitiveMethod : unsigned char { OnePoint, TwoPoints, Diagonal, Outline };

// Where the body's centre lies, or a cylinder's or cone's base and top. N is
// the unit X x Y, M the midpoint of D0 and D1, s the signed height of D2
// above the base plane.
enum class PrimitiveCentre : unsigned char {
    Point0,          // D0
    SphereOnBase,    // M + r N, r the smaller half side of the base
    AboveBottomFace, // D0 + N value 3 / 2
    Midpoint01,      // between D0 and D1
    HalfHeight,      // M + N s / 2 (the stored height on the side of D2)
    HalfValue1,      // D0 + N value 1 / 2
    AxisValue4,      // base D0, top D0 + N value 4
    AxisToPoint1,    // base D0, top D1
    AxisDiagonal,    // base M, top M + N s (N value 4 when D2 lies in the base plane)
    BoxCentre,       // M + N value 3 on the side of D2
    Outline,         // the slab: its own polygon
};

struct PrimitiveLayout {
    unsigned char subType;
    PrimitiveKind kind;
    PrimitiveMethod method;
    short points; // the definition points it reads (the slab: 0, its outline)
    PrimitiveCentre centre;
};

// The row of a primitive sub-type; null for any other sub-type.
const PrimitiveLayout* primitiveLayout(unsigned char subType);
// The row of the solid's sub-type, when it is one of `kind`.
const PrimitiveLayout* primitiveLayout(const SolidClass& solid, PrimitiveKind kind);

// What a sub-type constructor (and the kind's constructor without arguments)
// starts from: the points before the method takes its first one, two or
// three of them, the values 1 to 4, option word 1, and whether it takes the
// model axes instead of the construction plane's.
struct PrimitiveDefaults {
    short points;
    Pt3D point[3];
    double values[4];
    short sides;
    bool modelAxes;
};
// The defaults of `kind` for sub-type t (the kind's own rule for a t of
// another kind).
PrimitiveDefaults primitiveDefaults(PrimitiveKind kind, unsigned char t);
// Gives the solid sub-type t and the defaults of `kind` for it (no
// regeneration).
void applyPrimitiveDefaults(SolidClass& solid, PrimitiveKind kind, unsigned char t);
// The points and axes of a primitive placed on the axes x and y: p0, p1,
// and p1 moved height along x ^ y.
void placeOnAxes(SolidClass& solid, const Pt3D& p0, const Pt3D& p1, double height, const Pt3D& x, const Pt3D& y);

// The base frame of a primitive, read once from its points and axes.
struct PrimitiveFrame {
    explicit PrimitiveFrame(const SolidClass& solid);

    Pt3D d0, d1, d2;
    Pt3D x, y; // the axes as stored
    Pt3D n;    // X x Y made unit
    Pt3D m;    // the midpoint of D0 and D1

    // The feet of p on the lines through D0 along X and along Y.
    Pt3D xFoot(const Pt3D& p) const;
    Pt3D yFoot(const Pt3D& p) const;
    // The signed height of D2 above the base plane through D0.
    double height() const;
    // -1 when D2 lies below the base plane, else 1.
    double side() const { return height() < 0 ? -1.0 : 1.0; }
    // p + N scaled to the length h (negative: the other way).
    Pt3D along(const Pt3D& p, double h) const;
};

// A diagonal sphere's radius and centre: the sphere stands on the base
// plane inside the rectangle.
void sphereOnBase(const SolidClass& solid, double* radius, Pt3D* centre);
// The body's centre by the layout (a cylinder or cone: its base centre).
Pt3D primitiveCentre(const SolidClass& solid);
// A cylinder's or cone's top centre; the origin for another solid.
Pt3D primitiveTop(const SolidClass& solid);

} // namespace solids
