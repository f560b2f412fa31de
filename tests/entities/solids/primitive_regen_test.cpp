// The primitive regenerator: values, axes and height points made again from
// the definition points, the bodies built from them, and primitives copied
// through a mirror.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "base/math/transforms.h"
#include "entities/solids/solid_regen.h"
#include "primitive_fixture.h"
#include "support/log_capture.h"

namespace solid_testing {
namespace {

// Regenerates primitives and checks what Regen derives from their definition points: the stored
// sizes, the corrected height point, the frame, and the body measured by box, volume and centroid.
// Solids come from two sources. primitive() makes a bare SolidClass from a sub-type number, points
// and values, so Regen has to run before there is a body to measure. The constructors of the
// primitive classes leave a body behind them, and Regen is then a further pass over it. The last
// test sends such solids through Copy with a mirror matrix and holds the result against the
// mirrored measurements.
const Pt3D O(0, 0, 0), X(1, 0, 0), Y(0, 1, 0);
// The optimal box of a torus, an ellipsoid or a ruled elliptic body comes
// out enlarged by the kernel's confusion distance (1e-7).
constexpr double kCurvedBox = 1.5e-7;

using PrimitiveRegenTest = PrimitiveTest;

// A solid of the sub-type with the points and values given, not yet regenerated.
std::unique_ptr<SolidClass> primitive(unsigned char sub, std::initializer_list<Pt3D> pts,
                                      std::initializer_list<double> values = {})
{
    // Values go into data.values from index 0 upwards. Entries beyond the list stay as SolidClass
    // made them, so a test that relies on one has to give it.
    auto s = std::make_unique<SolidClass>();
    s->m_flags.SetSubType(sub);
    std::vector<Pt3D> p(pts);
    s->AssignPts(p.data(), static_cast<long>(p.size()));
    int i = 0;
    for (double v : values)
        s->data.values[i++] = v;
    return s;
}

TEST_F(PrimitiveRegenTest, ThePrimitiveRegeneratorIsTheFirstRowOfTheTable)
{
    EXPECT_EQ(SOLID_Regenerators()[0].regenerate, &SOLIDU_RegenPrimitive);
    auto s = primitive(120, {O}, {2, 2, 2});
    EXPECT_EQ(s->Regen(), 1);
    EXPECT_NE(GEI_GetEntity(s.get()), nullptr) << "Regen builds a primitive's body";
}

// Every primitive of every method rebuilds without a word in the message
// log: a one-point primitive's frame reads no second or third point it does
// not have.
TEST_F(PrimitiveRegenTest, EveryPrimitiveRebuildsWithoutLoggingAnything)
{
    // A and B share z = 3, which makes them a base diagonal for the forms that take X and Y. C
    // lies 5 above B and serves as the far end of a slanted axis.
    const Pt3D A(1, 2, 3), B(4, 6, 3), C(4, 6, 8);
    Pt3D square[4] = {O, Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)};
    const std::function<SolidClass*()> makers[] = {
        [&] { return new BlockClass(A, 1, 2, 3); },
        [&] { return new BlockClass(A, B, 1, 2); },
        [&] { return new BlockClass(A, B, 2, X, Y); },
        [&] { return new CylinderClass(A, 1, 1, 2); },
        [&] { return new CylinderClass(A, C, 1, 1); },
        [&] { return new CylinderClass(A, B, 2, X, Y); },
        [&] { return new ConeClass(A, 1, 2); },
        [&] { return new ConeClass(A, C, 1); },
        [&] { return new ConeClass(A, B, 2, X, Y); },
        [&] { return new TorusClass(A, 2, 0.5); },
        [&] { return new TorusClass(A, 2, 0, 0); },
        [&] { return new TorusClass(A, B, 1, X, Y); },
        [&] { return new PrismClass(A, 1, 1, 2, 6); },
        [&] { return new PrismClass(A, C, 1, 1, 6); },
        [&] { return new PrismClass(A, B, 2, X, Y, 6); },
        [&] { return new PyramidClass(A, 1, 2, 6); },
        [&] { return new PyramidClass(A, C, 1, 6); },
        [&] { return new PyramidClass(A, B, 2, X, Y, 6); },
        [&] { return new EllipsoidClass(A, 1, 2, 3); },
        [&] { return new SphereClass(A, 1); },
        [&] { return new SphereClass(A, 1, 0, 0); },
        [&] { return new SphereClass(A, B); },
        [&] { return new SlabClass(4, square, 1, 0); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<SolidClass> s(make());
        SCOPED_TRACE(static_cast<int>(s->SubType()));
        // The constructor has already built the body. The log is captured only from the next line
        // on, so messages written while constructing do not count against Regen.
        ASSERT_NE(GEI_GetEntity(s.get()), nullptr);
        testing_support::LogCapture log;
        EXPECT_EQ(s->Regen(), 1);
        EXPECT_TRUE(log.lines().empty()) << log.all();
    }
}

TEST_F(PrimitiveRegenTest, AUnionIsNotAPrimitiveAndIsLeftUntouched)
{
    auto s = primitive(200, {O, Pt3D(1, 1, 1)}, {3, 4});
    // Calling the function directly, not through Regen, keeps the rest of the table out of the
    // result; -1 is its answer for a solid that is no primitive.
    EXPECT_EQ(SOLIDU_RegenPrimitive(s.get()), -1);
    EXPECT_EQ(s->data.values[0], 3);
    EXPECT_EQ(s->data.values[1], 4);
    EXPECT_TRUE(near(s->GetPts(1), Pt3D(1, 1, 1)));
    EXPECT_EQ(GEI_GetEntity(s.get()), nullptr);
}

TEST_F(PrimitiveRegenTest, ADiagonalBlockFollowsItsPoints)
{
    // Sizes come from the rectangle O to d1 and from the z of d2. With d2 at (0, 0, 5) only the 5
    // counts, and the point moves over d1. With z = 0 there is no height, so the Y size 3 is used,
    // from -1.5 to 1.5. With d1 at (2, 0, 0) the Y size is missing: the length 2 stands in for Y
    // and Z, while the height point keeps its z of 5 and the body ends at 2.
    const struct {
        const char* name;
        Pt3D d1, d2;
        double sizes[3];
        Pt3D movedD2;
        double zLow, zHigh;
    } cases[] = {
        {"height point above D1", Pt3D(2, 3, 0), Pt3D(2, 3, 5), {2, 3, 5}, Pt3D(2, 3, 5), 0, 5},
        {"height point not above D1 is moved there",
         Pt3D(2, 3, 0),
         Pt3D(0, 0, 5),
         {2, 3, 5},
         Pt3D(2, 3, 5),
         0,
         5},
        {"height point in the base plane: the height of the width, centred on the base",
         Pt3D(2, 3, 0),
         Pt3D(5, 5, 0),
         {2, 3, 3},
         Pt3D(2, 3, 0),
         -1.5,
         1.5},
        {"D1 on the X line: width and height the length, standing on the base",
         Pt3D(2, 0, 0),
         Pt3D(0, 0, 5),
         {2, 2, 2},
         Pt3D(2, 0, 5),
         0,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = primitive(122, {O, c.d1, c.d2});
        ASSERT_EQ(s->Regen(), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(s->data.values[i], c.sizes[i], 1e-12) << "value " << i + 1;
        EXPECT_TRUE(near(s->GetPts(2), c.movedD2));
        const Measure m = measure(s.get());
        EXPECT_NEAR(m.lo.z, c.zLow, 1e-9);
        EXPECT_NEAR(m.hi.z, c.zHigh, 1e-9);
        EXPECT_NEAR(m.volume, c.sizes[0] * c.sizes[1] * c.sizes[2], 1e-9);
    }
}

TEST_F(PrimitiveRegenTest, RegeneratingADiagonalBlockAgainChangesNothing)
{
    BlockClass s(O, Pt3D(2, 3, 0), 5.0, X, Y);
    // The constructor has already built the body, so Regen starts from points that are in place. A
    // size or position that drifted with each pass would show as a difference between the two
    // boxes.
    const Measure before = measure(&s);
    ASSERT_EQ(s.Regen(), 1);
    const Measure after = measure(&s);
    const double sizes[3] = {2, 3, 5};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(s.data.values[i], sizes[i], 1e-12);
    EXPECT_TRUE(near(s.GetPts(2), Pt3D(2, 3, 5)));
    EXPECT_TRUE(near(before.lo, after.lo) && near(before.hi, after.hi));
    EXPECT_NEAR(after.lo.z, 0, 1e-9);
    EXPECT_NEAR(after.hi.z, 5, 1e-9);
}

TEST_F(PrimitiveRegenTest, ADiagonalCylinderOrConeOverARectangleTakesItsSizesFromIt)
{
    const struct {
        const char* name;
        unsigned char sub;
        double topRadius;
    } cases[] = {{"cylinder: its top radius its base's", 142, 2}, {"cone: its top radius kept", 162, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 9s have to be replaced: the 4 by 2 rectangle gives radius 4 / 2 = 2 and aspect 2 / 4
        // = 0.5, the height point gives 3. The 0 at index 2, the top radius, separates the two
        // kinds: the cylinder overwrites it with 2, the cone keeps it and ends in a point.
        auto s = primitive(c.sub, {O, Pt3D(4, 2, 0), Pt3D(4, 2, 3)}, {9, 9, 0, 9});
        ASSERT_EQ(s->Regen(), 1);
        EXPECT_NEAR(s->data.values[0], 2, 1e-12);
        EXPECT_NEAR(s->data.values[1], 0.5, 1e-12);
        EXPECT_NEAR(s->data.values[2], c.topRadius, 1e-12);
        EXPECT_NEAR(s->data.values[3], 3, 1e-12);
        const Measure m = measure(s.get());
        EXPECT_TRUE(near(m.lo, O, kCurvedBox) && near(m.hi, Pt3D(4, 2, 3), kCurvedBox));
    }
}

TEST_F(PrimitiveRegenTest, ADiagonalTorusLiesInsideItsSquare)
{
    // The square of side 4 gives an outer radius of 2, which the major and minor radius must add
    // up to. Height 1 gives a minor radius of 1 / 2 = 0.5; height 6 would give 3 and is limited to
    // 2 / 4 = 0.5; height 0 is lifted to 2 / 2 = 1 and again gives 0.5. Only the last case moves
    // the height point.
    const struct {
        const char* name;
        double height;
        double movedHeight;
    } cases[] = {{"height point at 1", 1, 1},
                 {"at 6: a quarter of the outer radius", 6, 6},
                 {"in the base plane: lifted to half the outer radius", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = primitive(152, {O, Pt3D(4, 4, 0), Pt3D(4, 4, c.height)});
        ASSERT_EQ(s->Regen(), 1);
        EXPECT_NEAR(s->data.values[1], 0.5, 1e-12) << "minor radius";
        EXPECT_NEAR(s->data.values[0], 1.5, 1e-12) << "major radius";
        EXPECT_TRUE(near(s->GetPts(2), Pt3D(4, 4, c.movedHeight)));
        const Measure m = measure(s.get());
        EXPECT_NEAR(m.lo.x, 0, kCurvedBox);
        EXPECT_NEAR(m.hi.y, 4, kCurvedBox);
    }
}

TEST_F(PrimitiveRegenTest, TwoPointAndDiagonalPrimitivesFallBackWhereTheirPointsSayNothing)
{
    auto torus = primitive(151, {O, Pt3D(0, 0, 2)}, {0, 0.5});
    ASSERT_EQ(torus->Regen(), 1);
    // The torus's axis, X x Y (as TorusClass::UpVec gives it).
    EXPECT_TRUE(near((torus->data.xAxis ^ torus->data.yAxis).normal(), Pt3D(0, 1, 0)))
        << "a torus straight up the Z axis turns about the model's Y";
    EXPECT_NEAR(torus->data.values[0], 2, 1e-12);

    // The points give the first semi-axis, 3. The second is stored as 0 and takes the length of
    // the first; the third, stored as 1, stays.
    auto ellipsoid = primitive(164, {O, Pt3D(3, 0, 0)}, {0, 0, 1});
    ASSERT_EQ(ellipsoid->Regen(), 1);
    EXPECT_NEAR(ellipsoid->data.values[1], 3, 1e-12) << "value 2 = value 1";
    EXPECT_NEAR(ellipsoid->data.values[2], 1, 1e-12);

    // Points 1 and 2 coincide, so there is no height to halve. The 4 by 2 base still gives the
    // semi-axes 2 and 1.
    auto box = primitive(165, {O, Pt3D(4, 2, 0), Pt3D(4, 2, 0)}, {1, 1, 1.25});
    ASSERT_EQ(box->Regen(), 1);
    EXPECT_NEAR(box->data.values[2], 1.25, 1e-12) << "value 3 kept";
    EXPECT_NEAR(box->data.values[0], 2, 1e-12);
    EXPECT_NEAR(box->data.values[1], 1, 1e-12);
}

TEST_F(PrimitiveRegenTest, ADiagonalEllipsoidFillsItsBox)
{
    // Regen is not called: the constructor alone has to build the body. The box is 4 by 2 by 6, so
    // the semi-axes are 2, 1 and 3.
    EllipsoidClass s(Pt3D(1, 1, 1), Pt3D(5, 3, 1), Pt3D(5, 3, 7), nullptr);
    const Measure m = measure(&s);
    ASSERT_TRUE(m.body);
    EXPECT_TRUE(near(m.lo, Pt3D(1, 1, 1), kCurvedBox)) << m.lo.z;
    EXPECT_TRUE(near(m.hi, Pt3D(5, 3, 7), kCurvedBox)) << m.hi.z;
    EXPECT_TRUE(near(s.Center(), Pt3D(3, 2, 4)));
    EXPECT_NEAR(m.volume, 4.0 / 3 * M_PI * 2 * 1 * 3, 1e-6);
}

TEST_F(PrimitiveRegenTest, EveryDiagonalPrimitiveBuiltBelowItsBaseLiesBelowIt)
{
    // A cone or pyramid has its centroid a quarter of the height from its base, here at -0.75. One
    // standing on z = -3 and pointing up would fill the same box with its centroid at -2.25, so
    // the centroid shows the direction of growth.
    const struct {
        const char* name;
        std::function<SolidClass*()> make;
        double centroidZ; // of a solid of its kind from z = 0 down to z = -3
    } cases[] = {
        {"block", [] { return new BlockClass(O, Pt3D(4, 2, 0), -3.0, X, Y); }, -1.5},
        {"cylinder", [] { return new CylinderClass(O, Pt3D(4, 2, 0), -3.0, X, Y); }, -1.5},
        {"cone", [] { return new ConeClass(O, Pt3D(4, 2, 0), -3.0, X, Y); }, -0.75},
        {"prism", [] { return new PrismClass(O, Pt3D(4, 2, 0), -3.0, X, Y, 6); }, -1.5},
        {"pyramid", [] { return new PyramidClass(O, Pt3D(4, 2, 0), -3.0, X, Y, 6); }, -0.75},
        {"torus", [] { return new TorusClass(O, Pt3D(4, 4, 0), -3.0, X, Y); }, -1.5},
        {"ellipsoid", [] { return new EllipsoidClass(O, Pt3D(4, 2, 0), Pt3D(4, 2, -3), nullptr); }, -1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SolidClass> s(c.make());
        const Measure m = measure(s.get());
        ASSERT_TRUE(m.body);
        EXPECT_LE(m.hi.z, kCurvedBox) << "the body lies below the base plane";
        // The bound is loose because the torus does not reach z = -3: with an outer radius of 2
        // its minor radius is at most 0.5, which about -1.5 gives -2 to -1.
        EXPECT_LT(m.lo.z, -0.5);
        EXPECT_NEAR(s->GetCG().z, c.centroidZ, 1e-6) << "it grows from its base downwards";
        for (int i = 0; i < 4; ++i)
            EXPECT_GE(s->data.values[i], 0) << "the stored sizes stay positive";
    }
    CylinderClass cylinder(O, Pt3D(4, 2, 0), -3.0, X, Y);
    ConeClass cone(O, Pt3D(4, 2, 0), -3.0, X, Y);
    EXPECT_TRUE(near(cylinder.TopCenterPoint(), Pt3D(2, 1, -3))) << "the top where the body ends";
    EXPECT_TRUE(near(cone.TopCenterPoint(), Pt3D(2, 1, -3)));
}

TEST_F(PrimitiveRegenTest, ACylinderWhoseHeightPointLiesInItsBaseTakesItsRadiusAsHeight)
{
    // Height 0 puts the height point in the base plane. The radius, 4 / 2 = 2, takes its place,
    // measured upwards, so the top centre comes to z = 2.
    CylinderClass s(O, Pt3D(4, 2, 0), 0.0, X, Y);
    EXPECT_NEAR(s.data.values[3], 2, 1e-12);
    ASSERT_NE(GEI_GetEntity(&s), nullptr);
    EXPECT_TRUE(near(s.TopCenterPoint(), Pt3D(2, 1, 2)));
    EXPECT_NEAR(measure(&s).hi.z, 2, kCurvedBox);
}

// The mirror in the plane through the origin with the given normal.
Matrix4 mirror(Pt3D n)
{
    // n is a copy, so the caller's vector stays as it was. The same unit normal goes to
    // MAT_MirrorPlane and into the X axis of the matrix; (1, -1, 0) becomes about (0.707, -0.707,
    // 0).
    n.normalize();
    Matrix4 m;
    MAT_MirrorPlane(n, &m);
    m.Type(MAT_TYPE_MIRROR);
    m.Origin(Pt3D(0, 0, 0));
    m.XAxis(n);
    return m;
}

TEST_F(PrimitiveRegenTest, APrimitiveCopiedThroughAMirrorIsTheMirroredBody)
{
    // The point p lies on none of the three mirror planes, so a solid centred there has to move in
    // each of them: to (-1, 2, 0.5), (2, 1, 0.5) and (1, 2, -0.5).
    Pt3D outline[] = {Pt3D(1, 0, 0), Pt3D(1, 2, 0), Pt3D(3, 2, 0), Pt3D(4, 0, 0)};
    const Pt3D p(1, 2, 0.5);
    const std::function<SolidClass*()> makers[] = {
        [&] { return new SphereClass(p, 1.0); },
        [&] { return new SphereClass(p, 1.0, 0.0, 0.5); },
        [&] { return new SphereClass(p, p + Pt3D(4, 2, 0)); },
        [&] { return new SlabClass(4, outline, 1.0, 0.0); },
        [&] { return new BlockClass(p, 2, 3, 1); },
        [&] { return new BlockClass(p, p + Pt3D(0, 1, 3), 2, 3); },
        [&] { return new BlockClass(p, p + Pt3D(2, 3, 0), 1.0, X, Y); },
        [&] { return new PyramidClass(p, 2, 3, 5); },
        [&] { return new PyramidClass(p, p + Pt3D(1, 0, 3), 2, 5); },
        [&] { return new PyramidClass(p, p + Pt3D(4, 2, 0), 3.0, X, Y, 5); },
        [&] { return new PrismClass(p, 2, 1, 3, 5); },
        [&] { return new PrismClass(p, p + Pt3D(1, 0, 3), 2, 1, 5); },
        [&] { return new PrismClass(p, p + Pt3D(4, 2, 0), 3.0, X, Y, 5); },
        [&] { return new CylinderClass(p, 2, 1, 3); },
        [&] { return new CylinderClass(p, p + Pt3D(1, 0, 3), 2, 1); },
        [&] { return new CylinderClass(p, p + Pt3D(4, 2, 0), 3.0, X, Y); },
        [&] { return new TorusClass(p, 3.0, 1.0); },
        [&] { return new TorusClass(p, 2.0, 1.0, 0.0); },
        [&] { return new TorusClass(p, p + Pt3D(4, 4, 0), 1.0, X, Y); },
        [&] { return new ConeClass(p, 2, 3); },
        [&] { return new ConeClass(p, p + Pt3D(1, 0, 3), 2); },
        [&] { return new ConeClass(p, p + Pt3D(4, 2, 0), 3.0, X, Y); },
        [&] { return new EllipsoidClass(p, 3, 2, 1); },
        [&] { return new EllipsoidClass(2.0, 1.0, 0.0, p, 1.5, 1.0); },
        [&] { return new EllipsoidClass(p, p + Pt3D(4, 2, 0), p + Pt3D(4, 2, 3), nullptr); },
    };
    const struct {
        const char* name;
        Matrix4 m;
    } mirrors[] = {{"in the plane x = 0", mirror(Pt3D(1, 0, 0))},
                   {"in the plane x = y", mirror(Pt3D(1, -1, 0))},
                   {"in the plane z = 0", mirror(Pt3D(0, 0, 1))}};
    for (const auto& mm : mirrors) {
        for (const auto& make : makers) {
            std::unique_ptr<SolidClass> s(make());
            SCOPED_TRACE(std::string(mm.name) + ", sub-type " + std::to_string(s->SubType()));
            const Measure before = measure(s.get());
            ASSERT_TRUE(before.body);
            // The unique_ptr owns the new solid and c only points to it. Regen is not called, so
            // the body measured is the one the copy comes with.
            std::unique_ptr<EntData> copy(s->Copy(mm.m));
            SolidClass* c = SOLID_Cast(copy.get());
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->SubType(), s->SubType());
            const Measure after = measure(c);
            ASSERT_TRUE(after.body);
            EXPECT_NEAR(after.volume, before.volume, 1e-6 * std::max(1.0, before.volume));
            // The mirrored box: the corners of the box mirrored.
            Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
            // The bits of i pick the corner: 5 is binary 101, so high x, low y, high z. Comparing
            // boxes this way works because these planes send axes onto axes, x = y swapping X and
            // Y. For a plane at another angle the box around the mirrored corners could be larger
            // than the body's own.
            for (int i = 0; i < 8; ++i) {
                Pt3D q((i & 1) ? before.hi.x : before.lo.x, (i & 2) ? before.hi.y : before.lo.y,
                       (i & 4) ? before.hi.z : before.lo.z);
                q = q * mm.m;
                lo = Pt3D(std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z));
                hi = Pt3D(std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z));
            }
            EXPECT_TRUE(near(after.lo, lo, 1e-7)) << after.lo.x << " " << after.lo.y << " " << after.lo.z;
            EXPECT_TRUE(near(after.hi, hi, 1e-7)) << after.hi.x << " " << after.hi.y << " " << after.hi.z;
            // A cone standing on the wrong end can have the right box and volume; its centroid,
            // nearer the base than the tip, gives it away.
            EXPECT_NEAR(V3Dist2Pts(c->GetCG(), s->GetCG() * mm.m), 0, 1e-6) << "the mirrored centroid";
            // A right-handed unit frame.
            EXPECT_NEAR(c->data.xAxis.length(), 1, 1e-9);
            // With X of length 1, the cross product is as long as Y only if the two are
            // perpendicular.
            EXPECT_NEAR((c->data.xAxis ^ c->data.yAxis).length(), c->data.yAxis.length(), 1e-9);
        }
    }
}

} // namespace
} // namespace solid_testing
