// The primitive solids: their constructors, accessors and data, and the
// bodies they are built with.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "primitive_fixture.h"

namespace solid_testing {
namespace {

// Checks solids built by the primitive constructors against values worked out by hand. The tests
// are mostly tables: a row holds a factory returning a new solid and the numbers expected of it,
// and a loop builds the solid, owns it through a unique_ptr and compares. The first table covers
// the bodies, through measure() for box and volume. The later ones cover the stored data behind
// those bodies: values, options, definition points and axes. The last tests read that data back
// through the member accessors and the SOLIDU_ functions, also with a solid of the wrong kind.
constexpr double kPi = 3.14159265358979323846;
const Pt3D O(0, 0, 0), X(1, 0, 0), Y(0, 1, 0);

using PrimitiveSolidsTest = PrimitiveTest;

// One row of the body table. The members are filled by position, so their order must match the
// braces of the rows; boxTolerance comes last because rows may leave it out.
struct BodyCase {
    const char* name;
    // Returns a solid the caller must delete; the loop takes it into a unique_ptr at once.
    std::function<SolidClass*()> make;
    // The sub-type tells apart the constructors of one kind: a block gives 120, 121 or 122
    // depending on the arguments it is made from.
    unsigned char subType;
    Pt3D lo, hi;
    double volume;
    // An absolute tolerance, not a relative one, so a row with a larger volume is held to a
    // tighter relative error.
    double volumeTolerance;
    // The optimal box of a torus or of a ruled elliptic body comes out
    // enlarged by the kernel's confusion distance (1e-7).
    double boxTolerance = 1e-9;
};

// The box and the volume are checked together because either alone can miss a mistake: a body of
// the right size in the wrong place keeps its volume, and a square prism fills the same box as a
// block with twice its base area.
TEST_F(PrimitiveSolidsTest, EveryPrimitiveIsBuiltAsItsLayoutSays)
{
    // The outline runs clockwise seen from above, so its normal points down. The slab grows along
    // the reversed normal, which is why its row expects z from 0 to 1. The slab's factory captures
    // this array by reference, so the array has to outlive the table.
    Pt3D square[] = {Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(2, 2, 0), Pt3D(2, 0, 0)};
    // Volumes follow from the arguments. The diagonal cylinder on a 4 x 2 rectangle has semi-axes
    // 2 and 1 and height 3, so pi * 2 * 1 * 3 = 6 pi. The diagonal torus is 4 across and 1 thick:
    // tube radius 0.5, circle radius 2 - 0.5 = 1.5, so 2 pi^2 * 1.5 * 0.25 = 0.75 pi^2. A
    // four-sided prism has its corners on the axes, so with radii 2 and 2 its base is 2 * 2 * 2 =
    // 8, and height 3 gives 24.
    const BodyCase cases[] = {
        {"sphere by centre", [] { return new SphereClass(Pt3D(1, 2, 3), 2); }, 100, Pt3D(-1, 0, 1),
         Pt3D(3, 4, 5), 4 * kPi * 8 / 3, 1e-9},
        {"sphere by a point on it", [] { return new SphereClass(O, 0, 0, 3); }, 101, Pt3D(-3, -3, -3),
         Pt3D(3, 3, 3), 36 * kPi, 1e-9},
        {"sphere on a base", [] { return new SphereClass(O, Pt3D(4, 2, 0)); }, 102, Pt3D(1, 0, 0),
         Pt3D(3, 2, 2), 4 * kPi / 3, 1e-9},
        {"block on its bottom face", [] { return new BlockClass(O, 2, 3, 4); }, 120, Pt3D(-1, -1.5, 0),
         Pt3D(1, 1.5, 4), 24, 1e-9},
        {"block between its faces", [] { return new BlockClass(O, Pt3D(0, 0, 5), 2, 3); }, 121,
         Pt3D(-1, -1.5, 0), Pt3D(1, 1.5, 5), 30, 1e-9},
        {"diagonal block", [] { return new BlockClass(O, Pt3D(2, 3, 0), 5.0, X, Y); }, 122, O, Pt3D(2, 3, 5),
         30, 1e-9},
        {"cylinder", [] { return new CylinderClass(O, 1, 1, 3); }, 140, Pt3D(-1, -1, 0), Pt3D(1, 1, 3),
         3 * kPi, 1e-9},
        {"cylinder between its centres", [] { return new CylinderClass(O, Pt3D(0, 0, 4), 1, 0.5); }, 141,
         Pt3D(-1, -1, 0), Pt3D(1, 1, 4), 7 * kPi / 3, 1e-9},
        {"diagonal cylinder", [] { return new CylinderClass(O, Pt3D(4, 2, 0), 3.0, X, Y); }, 142, O,
         Pt3D(4, 2, 3), 6 * kPi, 1e-7, 1.5e-7},
        {"cone", [] { return new ConeClass(O, 1, 3); }, 160, Pt3D(-1, -1, 0), Pt3D(1, 1, 3), kPi, 1e-9},
        {"cone between its centres", [] { return new ConeClass(O, Pt3D(0, 0, 3), 1); }, 161, Pt3D(-1, -1, 0),
         Pt3D(1, 1, 3), kPi, 1e-9},
        {"diagonal cone", [] { return new ConeClass(O, Pt3D(4, 2, 0), 3.0, X, Y); }, 162, O, Pt3D(4, 2, 3),
         2 * kPi, 1e-7, 1.5e-7},
        {"torus", [] { return new TorusClass(O, 3.0, 1.0); }, 150, Pt3D(-4, -4, -1), Pt3D(4, 4, 1),
         6 * kPi * kPi, 1e-9, 1.5e-7},
        {"torus by a point of its circle", [] { return new TorusClass(O, 2.0, 0.0, 0.0); }, 151,
         Pt3D(-2.5, -2.5, -0.5), Pt3D(2.5, 2.5, 0.5), kPi * kPi, 1e-9, 1.5e-7},
        {"diagonal torus", [] { return new TorusClass(O, Pt3D(4, 4, 0), 1.0, X, Y); }, 152, O, Pt3D(4, 4, 1),
         0.75 * kPi * kPi, 1e-9, 1.5e-7},
        {"prism", [] { return new PrismClass(O, 2, 2, 3, 4); }, 135, Pt3D(-2, -2, 0), Pt3D(2, 2, 3), 24,
         1e-9},
        {"prism between its centres", [] { return new PrismClass(O, Pt3D(0, 0, 3), 2, 1, 4); }, 136,
         Pt3D(-2, -1, 0), Pt3D(2, 1, 3), 12, 1e-9},
        {"diagonal prism", [] { return new PrismClass(O, Pt3D(4, 2, 0), 3.0, X, Y, 4); }, 137, O,
         Pt3D(4, 2, 3), 12, 1e-9},
        {"pyramid", [] { return new PyramidClass(O, 2, 3, 4); }, 130, Pt3D(-2, -2, 0), Pt3D(2, 2, 3), 8,
         1e-9},
        {"pyramid between its centres", [] { return new PyramidClass(O, Pt3D(0, 0, 3), 2, 4); }, 131,
         Pt3D(-2, -2, 0), Pt3D(2, 2, 3), 8, 1e-9},
        {"diagonal pyramid", [] { return new PyramidClass(O, Pt3D(4, 2, 0), 3.0, X, Y, 4); }, 132, O,
         Pt3D(4, 2, 3), 4, 1e-9},
        {"ellipsoid", [] { return new EllipsoidClass(O, 3, 2, 1); }, 163, Pt3D(-3, -2, -1), Pt3D(3, 2, 1),
         8 * kPi, 1e-6, 1.5e-7},
        {"ellipsoid by its first semi-axis", [] { return new EllipsoidClass(0, 3, 0, O, 2, 1); }, 164,
         Pt3D(-2, -3, -1), Pt3D(2, 3, 1), 8 * kPi, 1e-6, 1.5e-7},
        {"ellipsoid filling its box",
         [] { return new EllipsoidClass(O, Pt3D(4, 2, 0), Pt3D(4, 2, 6), nullptr); }, 165, O, Pt3D(4, 2, 6),
         8 * kPi, 1e-6, 1.5e-7},
        {"slab", [&] { return new SlabClass(4, square, 1, 0); }, 110, O, Pt3D(2, 2, 1), 4, 1e-6},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SolidClass> s(c.make());
        EXPECT_EQ(s->SubType(), c.subType);
        EXPECT_TRUE(s->IsPrimitive());
        const Measure m = measure(s.get());
        // Stops the whole test rather than this row, since the box and volume below mean nothing
        // without a body; rows after a failing one are then not run.
        ASSERT_TRUE(m.body) << "no body";
        EXPECT_TRUE(near(m.lo, c.lo, c.boxTolerance)) << m.lo.x << " " << m.lo.y << " " << m.lo.z;
        EXPECT_TRUE(near(m.hi, c.hi, c.boxTolerance)) << m.hi.x << " " << m.hi.y << " " << m.hi.z;
        EXPECT_NEAR(m.volume, c.volume, c.volumeTolerance);
        EXPECT_TRUE(GEI_CheckEntity(GEI_GetEntity(s.get())));
        EXPECT_TRUE(ENT_Hooks().isPrimitiveSolid(s.get())) << "the slot answers for the primitive";
    }
}

// Pins what the numbered slots of data.values mean for a kind. A prism keeps its height first,
// then the major radius, then minor / major: major 2, minor 1 and height 3 are stored as 3, 2,
// 0.5. With a major radius of 0 there is no ratio to form, and 1 is stored.
TEST_F(PrimitiveSolidsTest, ConstructorsStoreTheValuesTheirLayoutGives)
{
    // A centre away from the origin shows that the torus takes its three numbers as an offset from
    // the centre: (4, 0, 0) gives a major radius of 4, while the distance from (1, 1, 1) to that
    // point would be about 3.3. The tube radius is a quarter of it, 1.
    const Pt3D p(1, 1, 1);
    const struct {
        const char* name;
        std::function<SolidClass*()> make;
        double values[3];
    } cases[] = {
        {"sphere on a 4 x 2 rectangle: value 1 the smaller full side",
         [] { return new SphereClass(O, Pt3D(4, 2, 0)); },
         {2, 0, 0}},
        {"sphere of the sub-type constructor",
         [] { return new SphereClass(static_cast<unsigned char>(101)); },
         {0.5, 0, 0}},
        {"ellipsoid: semi-axes not above 0 become 1",
         [&] { return new EllipsoidClass(p, 2, 0, -1); },
         {2, 1, 1}},
        {"prism of major 2, minor 1", [&] { return new PrismClass(p, 2, 1, 3, 6); }, {3, 2, 0.5}},
        {"prism of major 0", [&] { return new PrismClass(p, 0, 1, 3, 6); }, {3, 0, 1.0}},
        {"torus by the point (4, 0, 0)", [&] { return new TorusClass(p, 4.0, 0.0, 0.0); }, {4, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SolidClass> s(c.make());
        // The message counts the values from 1, as the case names do, while the array counts from
        // 0.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(s->data.values[i], c.values[i], 1e-12) << "value " << i + 1;
    }
}

// On a 4 x 2 rectangle the smaller side is 2, so the radius is 1. The sphere rests on the
// rectangle, which puts its centre one radius above the middle, at (2, 1, 1). The member accessor
// and the SOLIDU_ function must agree on this.
TEST_F(PrimitiveSolidsTest, ASphereOnARectangleStandsOnItsMiddleWithTheSmallerHalfSide)
{
    SphereClass s(O, Pt3D(4, 2, 0));
    Pt3D centre;
    double radius = 0;
    ASSERT_EQ(s.CenterRadius(centre, radius), 1);
    EXPECT_NEAR(radius, 1, 1e-12);
    EXPECT_TRUE(near(centre, Pt3D(2, 1, 1)));
    EXPECT_NEAR(s.Diameter(), 2, 1e-12);
    double r2 = 0;
    Pt3D c2;
    ASSERT_EQ(SOLIDU_GetSphereData(&s, &r2, &c2), 1);
    EXPECT_NEAR(r2, 1, 1e-12);
    EXPECT_TRUE(near(c2, Pt3D(2, 1, 1)));
    // A sphere's accessors on a solid of another kind (a block's sub-type).
    SphereClass notASphere;
    // Only the sub-type is changed; the object is still a SphereClass, so this shows that the
    // accessor decides by the stored sub-type and not by the C++ class.
    notASphere.m_flags.SetSubType(120);
    // Values no sphere here would give, so that a write to the outputs shows. On a result of 0 the
    // caller's variables must be as they were.
    Pt3D untouched(7, 7, 7);
    double r3 = 9;
    EXPECT_EQ(notASphere.CenterRadius(untouched, r3), 0);
    EXPECT_TRUE(near(untouched, Pt3D(7, 7, 7)));
    EXPECT_EQ(r3, 9);
}

// A closed outline counts its first point again at the end, so four corners are stored as five
// points. An outline that spans no plane leaves neither points nor a body, and the constructor
// still returns an object that can be queried and destroyed.
TEST_F(PrimitiveSolidsTest, ASlabIsClosedOnlyWhenItsEndsLieApartAndNeedsAPlane)
{
    Pt3D open[] = {Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(2, 2, 0), Pt3D(2, 0, 0)};
    // The last point is 0.0005 from the first, inside the limit of 0.001, so the outline counts as
    // closed and stays at five points instead of growing to six.
    Pt3D nearlyClosed[] = {Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(2, 2, 0), Pt3D(2, 0, 0), Pt3D(0.0005, 0, 0)};
    Pt3D collinear[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)};
    Pt3D two[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    const struct {
        const char* name;
        long n;
        Pt3D* pts;
        long points;
        bool body;
    } cases[] = {
        {"an open outline is closed by a copy of its first point", 4, open, 5, true},
        {"a last point within 0.001 of the first is not closed again", 5, nearlyClosed, 5, true},
        {"three points on a line", 3, collinear, 0, false},
        {"two points", 2, two, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy taken before the constructor runs, because the slab is handed a pointer to the
        // caller's own array and could write through it.
        const Pt3D first = c.pts[0];
        SlabClass s(c.n, c.pts, 1, 0);
        EXPECT_EQ(s.GetNumDefPts(), c.points);
        EXPECT_EQ(GEI_GetEntity(&s) != nullptr, c.body);
        EXPECT_TRUE(near(c.pts[0], first)) << "the caller's points stay";
        if (c.body) {
            EXPECT_TRUE(near(s.data.yAxis, Pt3D(0, 0, 1))) << "it grows along the reversed normal";
            // The outline is 2 x 2 and the thickness 1, hence 4; the tolerance leaves room for the
            // 0.0005 gap of the nearly closed outline.
            EXPECT_NEAR(volumeOf(&s), 4, 1e-3);
        }
    }
}

// The same class can go either way: a cylinder made from a sub-type takes the model axes, one made
// without arguments takes the axes of the current plane.
TEST_F(PrimitiveSolidsTest, SubTypeConstructorsOfCylindersAndConesTakeTheModelAxesTheOthersThePlanes)
{
    // The plane's x axis equals the model's, so the y axis alone tells the two groups apart: (0,
    // 0, 1) from the plane against (0, 1, 0) from the model. The plane has to be set before the
    // factories run, as the constructors read it.
    const Pt3D px(1, 0, 0), py(0, 0, 1); // the front plane
    usePlane(px, py);
    const struct {
        const char* name;
        std::function<SolidClass*()> make;
        bool modelAxes;
    } cases[] = {
        {"cylinder 140", [] { return new CylinderClass(static_cast<unsigned char>(140)); }, true},
        {"cylinder 142", [] { return new CylinderClass(static_cast<unsigned char>(142)); }, true},
        {"cone 160", [] { return new ConeClass(static_cast<unsigned char>(160)); }, true},
        {"cone 162", [] { return new ConeClass(static_cast<unsigned char>(162)); }, true},
        {"sphere 100", [] { return new SphereClass(static_cast<unsigned char>(100)); }, false},
        {"block 120", [] { return new BlockClass(static_cast<unsigned char>(120)); }, false},
        {"torus 150", [] { return new TorusClass(static_cast<unsigned char>(150)); }, false},
        {"prism 135", [] { return new PrismClass(static_cast<unsigned char>(135)); }, false},
        {"pyramid 130", [] { return new PyramidClass(static_cast<unsigned char>(130)); }, false},
        {"ellipsoid 163", [] { return new EllipsoidClass(static_cast<unsigned char>(163)); }, false},
        {"cylinder without arguments", [] { return new CylinderClass(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SolidClass> s(c.make());
        EXPECT_TRUE(near(s->data.xAxis, c.modelAxes ? Pt3D(1, 0, 0) : px));
        EXPECT_TRUE(near(s->data.yAxis, c.modelAxes ? Pt3D(0, 1, 0) : py));
    }
}

// The sub-type decides how many definition points a default solid starts with, and one that does
// not belong to the class gives none. The default prism 136 has a height of sqrt(0.5), the length
// of its last point (0.5, 0.5, 0). Prisms and pyramids start with 6 sides, kept in the first
// option.
TEST_F(PrimitiveSolidsTest, SubTypeConstructorsStartFromTheirTableOfPointsAndValues)
{
    const struct {
        const char* name;
        std::function<SolidClass*()> make;
        long points;
        Pt3D last;
        double value1;
        short sides;
    } cases[] = {
        {"block 121 takes two points", [] { return new BlockClass(static_cast<unsigned char>(121)); }, 2,
         Pt3D(0.5, 0, 0), 0.5, 0},
        {"block 122 takes three, its height point moved above D1",
         [] { return new BlockClass(static_cast<unsigned char>(122)); }, 3, Pt3D(0.5, 0, 0.5), 0.5, 0},
        {"torus 152", [] { return new TorusClass(static_cast<unsigned char>(152)); }, 3, Pt3D(1, 1, 0.5),
         0.25, 0},
        {"torus of another sub-type has no points",
         [] { return new TorusClass(static_cast<unsigned char>(120)); }, 0, Pt3D(), 0.5, 0},
        {"ellipsoid 164", [] { return new EllipsoidClass(static_cast<unsigned char>(164)); }, 2,
         Pt3D(0, 0, 1), 1, 0},
        {"prism 136", [] { return new PrismClass(static_cast<unsigned char>(136)); }, 2, Pt3D(0.5, 0.5, 0),
         std::sqrt(0.5), 6},
        {"pyramid without arguments", [] { return new PyramidClass(); }, 1, O, 1, 6},
        {"sphere 102 takes two", [] { return new SphereClass(static_cast<unsigned char>(102)); }, 2,
         Pt3D(0.5, 0, 0), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SolidClass> s(c.make());
        // The count must hold before the last point is read by its index; with no points that
        // index would be -1, so the read is skipped and the row's point is unused.
        ASSERT_EQ(s->GetNumDefPts(), c.points);
        if (c.points > 0) {
            EXPECT_TRUE(near(s->GetPts(c.points - 1), c.last));
        }
        EXPECT_NEAR(s->data.values[0], c.value1, 1e-12);
        EXPECT_EQ(s->data.options[0], c.sides);
    }
}

// The cone's 4 x 2 rectangle gives base radii 2 and 1, an aspect of 1 / 2, and a centre at (2, 1,
// 0) with the tip 3 above it.
TEST_F(PrimitiveSolidsTest, AccessorsReadTheStoredParameters)
{
    ConeClass cone(O, Pt3D(4, 2, 0), 3.0, X, Y);
    EXPECT_TRUE(near(cone.BaseCenterPoint(), Pt3D(2, 1, 0)));
    EXPECT_TRUE(near(cone.TopCenterPoint(), Pt3D(2, 1, 3)));
    EXPECT_NEAR(cone.BaseXRadius(), 2, 1e-12);
    EXPECT_NEAR(cone.BaseYRadius(), 1, 1e-12);
    EXPECT_NEAR(cone.TopXRadius(), 0, 1e-12);
    EXPECT_NEAR(cone.RadiusAspect(), 0.5, 1e-12);
    TorusClass torus(Pt3D(1, 2, 3), 3.0, 1.0);
    Pt3D centre;
    double major = 0, minor = 0;
    ASSERT_EQ(torus.CenterRadii(centre, major, minor), 1);
    EXPECT_TRUE(near(centre, Pt3D(1, 2, 3)));
    // Compared exactly, as the radii should come back just as they were given, with no arithmetic
    // on the way.
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 1);
    EXPECT_TRUE(near(torus.UpVec(), Pt3D(0, 0, 1)));
    // A cylinder's accessor on a solid of another kind (the torus's sub-type).
    CylinderClass notACylinder;
    notACylinder.m_flags.SetSubType(torus.m_flags.subType);
    // With the torus's points in place, whose centre is (1, 2, 3), an answer of the origin cannot
    // have been read from the points.
    notACylinder.AssignPts(torus.AccessPts(0), torus.GetNumDefPts());
    EXPECT_TRUE(near(notACylinder.TopCenterPoint(), O)) << "the origin for another kind";
    Pt3D ends[2];
    double out[4];
    EXPECT_EQ(SOLIDU_GetCylinderData(&torus, ends, out), 0);
}

// The centre reported is the middle of the body and not the base point it was built from: a
// pyramid on (1, 1, 0) with height 3 gives z = 1.5, and a block on the origin with height 4 gives
// z = 2.
TEST_F(PrimitiveSolidsTest, ThePrimitiveDataFunctionsGiveTheLayoutsCentres)
{
    PyramidClass pyramid(Pt3D(1, 1, 0), 2, 3, 5);
    Pt3D centre;
    double out[4];
    short sides = 0;
    ASSERT_EQ(SOLIDU_GetPyramidData(&pyramid, &centre, out, &sides), 1);
    EXPECT_TRUE(near(centre, Pt3D(1, 1, 1.5)));
    // The height comes first in the output, although the constructor takes the radius before it;
    // the base radius then follows twice.
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 2);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(sides, 5);
    BlockClass block(O, 2, 3, 4);
    double sizes[3];
    ASSERT_EQ(SOLIDU_GetBlockData(&block, sizes, &centre), 1);
    EXPECT_TRUE(near(centre, Pt3D(0, 0, 2)));
    // The opposite corners span 4 x 2 x 6, so the semi-axes are half of that, 2, 1 and 3, and the
    // centre is (2, 1, 3).
    EllipsoidClass box(O, Pt3D(4, 2, 0), Pt3D(4, 2, 6), nullptr);
    double a = 0, b = 0, c = 0;
    ASSERT_EQ(SOLIDU_GetEllipsoidData(box, a, b, c, centre), 1);
    EXPECT_NEAR(a, 2, 1e-12);
    EXPECT_NEAR(b, 1, 1e-12);
    EXPECT_NEAR(c, 3, 1e-12);
    EXPECT_TRUE(near(centre, Pt3D(2, 1, 3)));
    EXPECT_TRUE(near(box.Center(), Pt3D(2, 1, 3))) << "one centre: the body's, the box's middle";
    // A block is refused with 0, so callers must test the result before they use the outputs.
    EXPECT_EQ(SOLIDU_GetEllipsoidData(block, a, b, c, centre), 0);
}

} // namespace
} // namespace solid_testing
