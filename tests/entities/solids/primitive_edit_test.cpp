// Editing primitives by typed values: the points moved so that the next
// regeneration arrives at the typed sizes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "primitive_fixture.h"

namespace solid_testing {
namespace {

// Hands typed sizes to the SOLIDU_Edit functions and compares the definition points they leave
// with positions worked out by hand. Where Regen follows, the sizes it derives from those points
// must be the typed ones, so the edit has to come first. Typed arrays and data.values differ in
// order: a cylinder or cone is typed as height, radius, aspect, but regenerates with the radius in
// values[0], the aspect in values[1] and the height in values[3]. O, X and Y are the shared origin
// and base axes.
const Pt3D O(0, 0, 0), X(1, 0, 0), Y(0, 1, 0);
// The optimal box of an ellipsoid or a ruled elliptic body comes out
// enlarged by the kernel's confusion distance (1e-7).
constexpr double kCurvedBox = 1.5e-7;

using PrimitiveEditTest = PrimitiveTest;

TEST_F(PrimitiveEditTest, ADiagonalBlockKeepsTheDirectionsOfItsDiagonalAndHeight)
{
    BlockClass s(O, Pt3D(-2, 3, 0), 5.0, X, Y);
    // The block now runs towards -X, +Y and -Z from its corner. The edit takes only the signs from
    // it: sizes 4, 1, 2 give the diagonal (-4, 1, 0) and a height point 2 below its end.
    s.SetPts(2, Pt3D(-2, 3, -5));
    double v[3] = {4, 1, 2};
    SOLIDU_EditBlock(&s, v);
    EXPECT_TRUE(near(s.GetPts(0), O));
    EXPECT_TRUE(near(s.GetPts(1), Pt3D(-4, 1, 0)));
    EXPECT_TRUE(near(s.GetPts(2), Pt3D(-4, 1, -2)));
    ASSERT_EQ(s.Regen(), 1);
    EXPECT_NEAR(s.data.values[0], 4, 1e-12);
    EXPECT_NEAR(s.data.values[1], 1, 1e-12);
    EXPECT_NEAR(s.data.values[2], 2, 1e-12);
}

TEST_F(PrimitiveEditTest, ADiagonalCylinderKeepsItsBaseCentreAndAConeItsCorner)
{
    // The old rectangle is 4 by 2, centred on (2, 1). Radius 1 with aspect 1 needs a 2 by 2
    // square: the cylinder's is laid about the old centre, (1, 0) to (3, 2), while the cone's
    // starts at the old corner, (0, 0) to (2, 2).
    const struct {
        const char* name;
        std::function<SolidClass*()> make;
        std::function<void(SolidClass*, double*)> edit;
        Pt3D d0, d1, d2;
    } cases[] = {
        {"cylinder", [] { return new CylinderClass(O, Pt3D(4, 2, 0), 3.0, X, Y); }, SOLIDU_EditCylinder,
         Pt3D(1, 0, 0), Pt3D(3, 2, 0), Pt3D(3, 2, 3)},
        {"cone", [] { return new ConeClass(O, Pt3D(4, 2, 0), 3.0, X, Y); }, SOLIDU_EditCone, O, Pt3D(2, 2, 0),
         Pt3D(2, 2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SolidClass> s(c.make());
        double v[4] = {3, 1, 1, 0};
        c.edit(s.get(), v);
        EXPECT_TRUE(near(s->GetPts(0), c.d0));
        EXPECT_TRUE(near(s->GetPts(1), c.d1));
        EXPECT_TRUE(near(s->GetPts(2), c.d2));
        ASSERT_EQ(s->Regen(), 1);
        EXPECT_NEAR(s->data.values[0], 1, 1e-12) << "the typed radius";
        EXPECT_NEAR(s->data.values[1], 1, 1e-12) << "the typed aspect";
        EXPECT_NEAR(s->data.values[3], 3, 1e-12) << "the typed height";
    }
}

TEST_F(PrimitiveEditTest, DiagonalPrimitivesBuiltBelowTheirBaseStayBelowIt)
{
    const struct {
        const char* name;
        std::function<SolidClass*()> make;
        std::function<void(SolidClass*, double*)> edit;
        double v[4];
        int heightValue; // which value holds the height
    } cases[] = {
        {"cone",
         [] { return new ConeClass(O, Pt3D(4, 2, 0), -3.0, X, Y); },
         SOLIDU_EditCone,
         {2, 1, 0.5, 0},
         3},
        {"prism",
         [] { return new PrismClass(O, Pt3D(4, 2, 0), -3.0, X, Y, 6); },
         SOLIDU_EditPrism,
         {2, 1, 0.5, 0},
         0},
        {"pyramid",
         [] { return new PyramidClass(O, Pt3D(4, 2, 0), -3.0, X, Y, 6); },
         SOLIDU_EditPyramid,
         {2, 1, 0.5, 0},
         0},
        {"cylinder",
         [] { return new CylinderClass(O, Pt3D(4, 2, 0), -3.0, X, Y); },
         SOLIDU_EditCylinder,
         {2, 1, 0.5, 1},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SolidClass> s(c.make());
        // Drawn towards -X as well: the diagonal keeps that side too.
        s->SetPts(1, Pt3D(-4, 2, 0));
        s->SetPts(2, Pt3D(-4, 2, -3));
        // Regenerating here brings the stored values into line with the points just moved, before
        // the edit is applied.
        ASSERT_EQ(s->Regen(), 1);
        double v[4] = {c.v[0], c.v[1], c.v[2], c.v[3]};
        c.edit(s.get(), v);
        EXPECT_LT(s->GetPts(2).z, 0) << "the height point below the base";
        EXPECT_LT(s->GetPts(1).x, 0) << "the diagonal towards -X";
        ASSERT_EQ(s->Regen(), 1);
        EXPECT_NEAR(s->data.values[c.heightValue], 2, 1e-12);
        const Measure m = measure(s.get());
        // The typed height 2 has to reach from the base plane down to z = -2. The stored height is
        // positive, so the side on which the body was built is read from the measured box.
        EXPECT_LE(m.hi.z, kCurvedBox);
        EXPECT_NEAR(m.lo.z, -2, kCurvedBox);
        EXPECT_LE(m.hi.x, kCurvedBox);
    }
}

TEST_F(PrimitiveEditTest, TwoPointPrimitivesMoveTheirSecondPointAlongTheirAxis)
{
    // The old axis (0, 3, 4) is 5 long, so a typed length of 10 doubles it to (0, 6, 8). The block
    // takes its length as the third typed value, the others as the first.
    const struct {
        const char* name;
        std::function<SolidClass*()> make;
        std::function<void(SolidClass*, double*)> edit;
        double v[4];
    } cases[] = {
        {"block", [] { return new BlockClass(O, Pt3D(0, 3, 4), 1, 1); }, SOLIDU_EditBlock, {1, 1, 10, 0}},
        {"cylinder",
         [] { return new CylinderClass(O, Pt3D(0, 3, 4), 1, 1); },
         SOLIDU_EditCylinder,
         {10, 1, 1, 1}},
        {"cone", [] { return new ConeClass(O, Pt3D(0, 3, 4), 1); }, SOLIDU_EditCone, {10, 1, 1, 0}},
        {"pyramid",
         [] { return new PyramidClass(O, Pt3D(0, 3, 4), 1, 5); },
         SOLIDU_EditPyramid,
         {10, 1, 1, 0}},
        {"prism", [] { return new PrismClass(O, Pt3D(0, 3, 4), 1, 1, 5); }, SOLIDU_EditPrism, {10, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SolidClass> s(c.make());
        double v[4] = {c.v[0], c.v[1], c.v[2], c.v[3]};
        c.edit(s.get(), v);
        EXPECT_TRUE(near(s->GetPts(1), Pt3D(0, 6, 8)));
    }
}

TEST_F(PrimitiveEditTest, ATwoPointSphereIsPlacedAboutItsNewCentre)
{
    SphereClass s(Pt3D(5, 5, 5), Pt3D(9, 7, 5));
    SOLIDU_EditSphere(&s, O, 1);
    // Both points lie at the bottom of the sphere's box: centre (0, 0, 0) and radius 1 put them at
    // z = -1. Regen finds the centre again one radius above them.
    EXPECT_TRUE(near(s.GetPts(0), Pt3D(-1, -1, -1)));
    EXPECT_TRUE(near(s.GetPts(1), Pt3D(1, 1, -1)));
    ASSERT_EQ(s.Regen(), 1);
    EXPECT_NEAR(s.Radius(), 1, 1e-12);
    EXPECT_TRUE(near(s.Center(), O));
    const Measure m = measure(&s);
    EXPECT_TRUE(near(m.lo, Pt3D(-1, -1, -1)) && near(m.hi, Pt3D(1, 1, 1)));
}

TEST_F(PrimitiveEditTest, ADiagonalTorusTooThickForItsBoxKeepsAQuarterOfItsOuterRadiusAndSaysSo)
{
    TorusClass s(O, Pt3D(4, 4, 0), 1.0, X, Y);
    double radii[2] = {0, 0};
    // Typed radii 1 and 2 make an outer radius of 3, which is kept. The minor radius is limited to
    // 3 / 4 = 0.75, leaving 3 - 0.75 = 2.25 for the major, and the last argument receives the pair
    // actually used.
    SOLIDU_EditTorus(&s, Pt3D(1, 1, 1), 1, 2, radii);
    EXPECT_NEAR(radii[0], 2.25, 1e-12) << "the major radius the regeneration gives";
    EXPECT_NEAR(radii[1], 0.75, 1e-12) << "a quarter of the outer radius 3";
    ASSERT_EQ(s.Regen(), 1);
    EXPECT_NEAR(s.MajorRadius(), 2.25, 1e-12);
    EXPECT_NEAR(s.MinorRadius(), 0.75, 1e-12);
    EXPECT_TRUE(near(s.CenterPoint(), Pt3D(1, 1, 1)));

    double fits[2] = {0, 0};
    SOLIDU_EditTorus(&s, O, 2, 0.5, fits);
    EXPECT_NEAR(fits[0], 2, 1e-12);
    EXPECT_NEAR(fits[1], 0.5, 1e-12);
    ASSERT_EQ(s.Regen(), 1);
    EXPECT_NEAR(s.MajorRadius(), 2, 1e-12);
    EXPECT_NEAR(s.MinorRadius(), 0.5, 1e-12);
}

TEST_F(PrimitiveEditTest, ATwoPointEllipsoidKeepsItsFirstAxis)
{
    EllipsoidClass s(0.0, 2.0, 0.0, Pt3D(1, 1, 1), 1, 1);
    // The first semi-axis pointed along Y with length 2. The edit keeps that direction and makes
    // it 3 long from the new centre, so point 1 lands on (0, 3, 0).
    SOLIDU_EditEllipsoid(s, 3, 2, 0.5, O);
    EXPECT_TRUE(near(s.GetPts(1), Pt3D(0, 3, 0)));
    ASSERT_EQ(s.Regen(), 1);
    EXPECT_NEAR(s.data.values[0], 3, 1e-12);
    EXPECT_NEAR(s.data.values[1], 2, 1e-12);
    EXPECT_NEAR(s.data.values[2], 0.5, 1e-12);
    EXPECT_TRUE(near(s.data.xAxis, Pt3D(0, 1, 0)));
}

TEST_F(PrimitiveEditTest, ADiagonalEllipsoidIsPlacedInTheBoxOfItsNewSemiAxes)
{
    EllipsoidClass s(O, Pt3D(4, 2, 0), Pt3D(4, 2, 6), nullptr);
    SOLIDU_EditEllipsoid(s, 1, 2, 3, Pt3D(10, 10, 10));
    ASSERT_EQ(s.Regen(), 1);
    const Measure m = measure(&s);
    EXPECT_TRUE(near(m.lo, Pt3D(9, 8, 7), kCurvedBox) && near(m.hi, Pt3D(11, 12, 13), kCurvedBox));
}

TEST_F(PrimitiveEditTest, EditingATorusOfAnotherKindStoresItsValuesAndMovesNoPoint)
{
    SphereClass s(Pt3D(1, 2, 3), 2.0);
    // The solid here is a sphere: the radii go into values[0] and values[1] as typed, hence the
    // exact comparison, and the centre (9, 9, 9) is not applied.
    SOLIDU_EditTorus(&s, Pt3D(9, 9, 9), 5, 6);
    EXPECT_EQ(s.data.values[0], 5);
    EXPECT_EQ(s.data.values[1], 6);
    EXPECT_TRUE(near(s.GetPts(0), Pt3D(1, 2, 3)));
}

} // namespace
} // namespace solid_testing
