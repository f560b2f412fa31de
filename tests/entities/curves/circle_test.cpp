// The circle entity: construction and regeneration by sub-kind, the edits,
// quadrants, display points and extents, the record "Circle", picking,
// transforms and copies, reversal and undo recording.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/math/geometry_utils.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "circle_test_support.h"
#include "curve_test_support.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"

namespace {

TEST_F(CircleTest, ConstructorsGiveTheirSubKindsAndFields)
{
    // A default circle has sub-kind 0 and no definition points. It is a full unit circle described
    // by its fields alone.
    CircleClass plain;
    EXPECT_EQ(plain.m_flags.type, ENT_CIRCLE);
    EXPECT_EQ(plain.SubKind(), 0);
    EXPECT_EQ(plain.GetNumDefPts(), 0);
    EXPECT_EQ(plain.Angle(), 360);
    EXPECT_EQ(plain.Radius(), 1);
    EXPECT_TRUE(near(plain.XAxis(), {1, 0, 0}));
    EXPECT_TRUE(near(plain.StartPt(), {1, 0, 0}));

    // Defined by its fields alone: its ends and display points lie on it.
    CircleClass fields;
    fields.Center(Pt3D(1, 1, 0));
    fields.Radius(2);
    fields.StartAngle(0);
    fields.EndAngle(90);
    fields.Angle(90);
    EXPECT_EQ(fields.Regen(), 1);
    EXPECT_TRUE(near(fields.StartPt(), {3, 1, 0}, 1e-12));
    EXPECT_TRUE(near(fields.EndPt(), {1, 3, 0}, 1e-12));
    ASSERT_GT(fields.NumDisplayPts(), 0);
    for (long i = 0; i < fields.NumDisplayPts(); ++i)
        EXPECT_NEAR(gap(Pt3D(fields.DisplayPts()[i]), {1, 1, 0}), 2, 1e-5);

    // This constructor adds a second definition point one radius along x from the centre, at (1 +
    // 2, 2). The circle is closed, so its start and end are both that point.
    CircleClass c(Pt3D(1, 2, 0), 2.0);
    EXPECT_EQ(c.SubKind(), 2);
    ASSERT_EQ(c.GetNumDefPts(), 2);
    EXPECT_TRUE(near(c.GetPts(0), {1, 2, 0}));
    EXPECT_TRUE(near(c.GetPts(1), {3, 2, 0}));
    EXPECT_EQ(c.Angle(), 360);
    EXPECT_EQ(c.StartAngle(), 0);
    EXPECT_EQ(c.EndAngle(), 360);
    EXPECT_TRUE(near(c.StartPt(), {3, 2, 0}));
    EXPECT_TRUE(near(c.EndPt(), {3, 2, 0}));
    EXPECT_NE(GEI_GetCurveEntity(&c), nullptr); // made when asked for

    // The file filters' form: an imported arc is a centre arc.
    CircleClass imported(9, Pt3D(), Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 2, 0), Pt3D(0, 0, 1));
    EXPECT_EQ(imported.Radius(), 2);
    EXPECT_NEAR(imported.Angle(), 90, 1e-9);
    EXPECT_NEAR(imported.EndAngle(), 90, 1e-9);

    // Angles are in degrees from the x direction. The start at 30 degrees is (1 + 3 cos 30, 3 sin
    // 30), so its y is 1.5, and the sweep is 120 - 30 = 90.
    auto arc = centreArc(3, 30, 120, Pt3D(1, 0, 0));
    EXPECT_NEAR(arc->Angle(), 90, 1e-9);
    EXPECT_TRUE(near(arc->StartPt(), Pt3D(1 + 3 * std::cos(M_PI / 6), 1.5, 0), 1e-9));
}

// A new circle's kernel edge is made only when it is first asked for, from
// the fields as they then are; its regeneration still answers as the
// making would, and an edge it already has is reshaped in its own body.
TEST_F(CircleTest, ANewCirclesEdgeIsMadeWhenFirstAskedFor)
{
    // Each row builds its circle inside the loop. The lengths are radius times sweep in radians,
    // such as 3 * pi / 2 for the 90-degree arc of radius 3. The last row expects 10 pi from radius
    // 5; an edge built already at regeneration would still measure 2 pi.
    const struct {
        const char* name;
        std::function<std::unique_ptr<CircleClass>()> make;
        double length;
        bool closed;
    } rows[] = {
        {"full circle", [] { return std::make_unique<CircleClass>(Pt3D(1, 2, 3), 2.0); }, 4 * M_PI, true},
        {"centre arc", [] { return centreArc(3, 30, 120, Pt3D(1, 0, 0)); }, 1.5 * M_PI, false},
        {"three-point arc",
         [] {
             return std::make_unique<CircleClass>(8, Pt3D(0, 2, 0), Pt3D(), Pt3D(2, 0, 0), Pt3D(-2, 0, 0),
                                                  Pt3D(0, 0, 1));
         },
         2 * M_PI, false},
        {"radius set after the regeneration",
         [] {
             auto c = std::make_unique<CircleClass>(Pt3D(), 1.0);
             // No Regen follows the setter. The new radius reaches the kernel because the edge is
             // built later, from the fields.
             c->Radius(5);
             return c;
         },
         10 * M_PI, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = row.make();
        // This has to come before the first GEI_GetEntity, because asking for the edge is what
        // makes it.
        EXPECT_FALSE(c->HoldsKernelEntity()) << "nothing made by the regeneration";
        ENTITY* edge = GEI_GetEntity(c.get());
        ASSERT_NE(edge, nullptr);
        EXPECT_TRUE(c->HoldsKernelEntity());
        EXPECT_EQ(GEI_GetEntity(c.get()), edge) << "made once";
        EXPECT_NE(GEI_CheckEntity(edge), 0);
        double length = 0;
        ASSERT_EQ(GEI_GetCurveLength(c.get(), 0.01, &length, 0, 1), 1);
        EXPECT_NEAR(length, row.length, 1e-9);
        Pt3D from, to;
        ASSERT_NE(GEI_CurveEvalPoint(c.get(), 0, &from, nullptr), 0);
        ASSERT_NE(GEI_CurveEvalPoint(c.get(), 1, &to, nullptr), 0);
        // The two ends coincide exactly when the row is closed. The half circle runs from (2, 0,
        // 0) to (-2, 0, 0), so its gap is 4.
        EXPECT_EQ(gap(from, to) < 1e-9, row.closed);
        EXPECT_TRUE(near(from, c->StartPt(), 1e-9));
        // Regenerated with its edge, the circle keeps the edge's body.
        Matrix4 twice;
        twice.scale(2);
        // The edge now exists, so the transform has to carry it along. The pointer stays the same
        // while the length follows the new radius: the 90-degree arc goes from radius 3 to 6 and
        // its length from 1.5 pi to 3 pi.
        c->Modify(2, twice, nullptr);
        EXPECT_EQ(GEI_GetEntity(c.get()), edge);
        ASSERT_EQ(GEI_GetCurveLength(c.get(), 0.01, &length, 0, 1), 1);
        EXPECT_NEAR(length, c->Radius() * std::fabs(c->Angle()) * M_PI / 180, 1e-9);
    }

    // Fields that the making refuses fail at once and leave nothing due.
    for (double radius : {1e-8, std::nan("")}) {
        // The refusal must show in Regen's own answer, not only later when the edge is asked for.
        // NaN needs its own row because every ordered comparison with it is false, so a plain "too
        // small" test would let it through.
        CircleClass refused;
        refused.Radius(radius);
        EXPECT_EQ(refused.Regen(), 0) << radius;
        EXPECT_EQ(GEI_GetEntity(&refused), nullptr) << radius;
    }
    // An edge given to a circle whose edge is due is the one it keeps.
    CircleClass given(Pt3D(), 1.0);
    auto other = std::make_unique<CircleClass>(Pt3D(), 4.0);
    ENTITY* edge = GEI_GetEntity(other.get());
    // The other circle lets go of the edge before it is handed over, so that two circles never
    // hold the same one.
    GEI_SetEntity(other.get(), nullptr);
    GEI_SetEntity(&given, edge);
    // The given edge has radius 4 and the fields say 1. Asking for the entity must return the edge
    // that was given and not build one from the fields.
    EXPECT_EQ(GEI_GetEntity(&given), edge);
}

// Definition points with the fields that Regen must derive from them. The sweep is positive in
// each row, so a clockwise arc shows as a flipped normal in normalAfter, and start and end are
// measured about that new normal.
struct RegenCase {
    const char* name;
    unsigned char kind;
    std::vector<Pt3D> pts;
    Pt3D normal; // the stored normal before Regen
    Pt3D centre;
    double radius, sweep, start, end;
    Pt3D normalAfter;
};

TEST_F(CircleTest, RegenDerivesTheFieldsFromTheDefinitionPoints)
{
    // In "middle on the long side" the path goes from (1, 0) through (0, -1) to (0, 1), which is
    // 270 degrees clockwise. The normal becomes -z, and about -z the end lies at 270, not 90. A
    // centre arc's end angle is start plus sweep and may pass 360: 300 + 120 = 420. Equal start
    // and end points on a centre arc mean a full turn, not a sweep of 0.
    const RegenCase cases[] = {
        {"three-point arc",
         8,
         {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
         {0, 0, 1},
         {0, 0, 0},
         1,
         180,
         0,
         180,
         {0, 0, 1}},
        {"reversed order",
         8,
         {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}},
         {0, 0, 1},
         {0, 0, 0},
         1,
         180,
         180,
         0,
         {0, 0, -1}},
        {"middle on the long side",
         4,
         {{1, 0, 0}, {0, -1, 0}, {0, 1, 0}},
         {0, 0, 1},
         {0, 0, 0},
         1,
         270,
         0,
         270,
         {0, 0, -1}},
        {"three-point circle",
         3,
         {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}},
         {0, 0, 1},
         {0, 0, 0},
         2,
         360,
         0,
         360,
         {0, 0, 1}},
        {"centre and point", 2, {{1, 1, 0}, {1, 4, 0}}, {0, 0, 1}, {1, 1, 0}, 3, 360, 0, 360, {0, 0, 1}},
        {"opposite points", 7, {{0, 0, 0}, {4, 0, 0}}, {0, 0, 1}, {2, 0, 0}, 2, 360, 0, 360, {0, 0, 1}},
        {"centre arc 300 to 60",
         9,
         {{0, 0, 0}, {0.5, -0.8660254037844386, 0}, {0.5, 0.8660254037844386, 0}},
         {0, 0, 1},
         {0, 0, 0},
         1,
         120,
         300,
         420,
         {0, 0, 1}},
        {"centre arc closing on itself",
         9,
         {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}},
         {0, 0, 1},
         {0, 0, 0},
         2,
         360,
         0,
         360,
         {0, 0, 1}},
        {"centre arc end off the circle",
         6,
         {{0, 0, 0}, {1, 0, 0}, {0, 5, 0}},
         {0, 0, 1},
         {0, 0, 0},
         1,
         90,
         0,
         90,
         {0, 0, 1}},
        {"centre, start, sweep", 5, {{0, 0, 0}, {0, 2, 0}}, {0, 0, 1}, {0, 0, 0}, 2, 360, 0, 360, {0, 0, 1}},
        {"tangent arc",
         10,
         {{1, 0, 0}, {1, 1, 0}, {-1, 0, 0}},
         {0, 0, 1},
         {0, 0, 0},
         1,
         180,
         0,
         180,
         {0, 0, 1}},
    };
    for (const RegenCase& c : cases) {
        SCOPED_TRACE(c.name);
        CircleClass circle;
        // The sub-kind decides how the points are read, and the stored normal decides which way
        // centre arcs turn, so both are set before Regen.
        circle.m_flags.SetSubType(c.kind);
        circle.Normal(c.normal);
        circle.AssignPts(c.pts.data(), static_cast<long>(c.pts.size()));
        ASSERT_EQ(circle.Regen(), 1);
        EXPECT_TRUE(near(circle.Center(), c.centre, 1e-9));
        EXPECT_NEAR(circle.Radius(), c.radius, 1e-9);
        EXPECT_NEAR(circle.Angle(), c.sweep, 1e-7);
        EXPECT_NEAR(circle.StartAngle(), c.start, 1e-7);
        EXPECT_NEAR(circle.EndAngle(), c.end, 1e-7);
        EXPECT_TRUE(near(circle.Normal(), c.normalAfter, 1e-9));
    }
    // The end point of a centre arc is moved onto the circle.
    CircleClass moved;
    moved.m_flags.SetSubType(9);
    Pt3D pts[3] = {{0, 0, 0}, {1, 0, 0}, {0, 5, 0}};
    moved.AssignPts(pts, 3);
    moved.Regen();
    // The radius comes from the start point, so the end at distance 5 gives only its direction and
    // is pulled in to distance 1.
    EXPECT_TRUE(near(moved.GetPts(2), {0, 1, 0}, 1e-12));
}

TEST_F(CircleTest, PointsThatDefineNoCircleKeepTheFieldsAndFail)
{
    // Collinear points: the fields stay those of the default circle, the
    // edge is still built from them, and the regeneration reports the
    // failure instead of claiming success.
    CircleClass circle;
    circle.m_flags.SetSubType(3);
    Pt3D line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    circle.AssignPts(line, 3);
    EXPECT_EQ(circle.Regen(), 0);
    EXPECT_EQ(circle.Radius(), 1);
    EXPECT_TRUE(near(circle.Center(), {0, 0, 0}));
    EXPECT_NE(GEI_GetCurveEntity(&circle), nullptr);

    // A radius the kernel refuses is kept, not replaced by 0.
    CircleClass tiny;
    tiny.Radius(1e-8);
    EXPECT_EQ(tiny.Regen(), 0);
    EXPECT_EQ(tiny.Radius(), 1e-8);
}

TEST_F(CircleTest, ThreePointCircleOnANearlyFlatPlaneStaysInThePlane)
{
    // A plane tilted by about 0.5 degrees: the centre must lie in it.
    const Pt3D n = Pt3D(0.0087, 0, 1).normal();
    Pt3D x, y;
    // x and y are unit axes in the tilted plane, so the points below lie on a circle of radius 10
    // about (5, 0, 3). Over 10 units the tilt changes the height by as much as 0.087, which the
    // tolerance of 1e-9 would show if the centre left the plane.
    GEOMU_AxisFromNormal(n, &x, &y);
    const double r = 10;
    auto on = [&](double deg) {
        const double a = deg * M_PI / 180;
        return Pt3D(5 + r * (std::cos(a) * x.x + std::sin(a) * y.x),
                    r * (std::cos(a) * x.y + std::sin(a) * y.y),
                    3 + r * (std::cos(a) * x.z + std::sin(a) * y.z));
    };
    Pt3D centre;
    double radius = 0;
    ASSERT_EQ(CIRCLE_Calc3PtRadius(n, on(0), on(100), on(230), &centre, &radius), 1);
    EXPECT_TRUE(near(centre, {5, 0, 3}, 1e-9));
    EXPECT_NEAR(radius, r, 1e-9);
}

TEST_F(CircleTest, TheFastAngleAgreesWithTheVectorAngle)
{
    const Pt3D normals[] = {{0, 0, 1}, {0, 0, -1}, Pt3D(0.2, -0.3, 0.9).normal()};
    for (const Pt3D& n : normals) {
        Pt3D x, y;
        GEOMU_AxisFromNormal(n, &x, &y);
        // The angles above 180 matter most: a plain angle between two vectors stops at 180 and
        // would report 181 as 179. Both functions have to count the full turn about the normal,
        // also when the normal is reversed or oblique.
        for (double deg : {0.0, 1.0, 45.0, 90.0, 179.0, 181.0, 270.0, 359.0}) {
            SCOPED_TRACE(deg);
            const double r = deg * M_PI / 180;
            const Pt3D b(std::cos(r) * x.x + std::sin(r) * y.x, std::cos(r) * x.y + std::sin(r) * y.y,
                         std::cos(r) * x.z + std::sin(r) * y.z);
            EXPECT_NEAR(CIRCLE_AngleAbout(x, b, n), V3_3PtAngle(x, Pt3D(), b, n), 1e-9);
            EXPECT_NEAR(CIRCLE_AngleAbout(x, b, n), deg, 1e-9);
        }
    }
}

TEST_F(CircleTest, SmallSweepsAreIgnoredAndTheRadiusEditKeepsTheChord)
{
    CircleClass c;
    // A sweep this near 0 is dropped by the setter and the old 360 remains. A negative sweep is
    // accepted and keeps its sign.
    c.Angle(0.00005);
    EXPECT_EQ(c.Angle(), 360);
    c.Angle(-90);
    EXPECT_EQ(c.Angle(), -90);

    // Chord 3 cannot take radius 1; chord 2 makes a semicircle.
    auto wide = arcThrough({-1.5, 0, 0}, {0, 2, 0}, {1.5, 0, 0});
    const Pt3D before = wide->GetPts(1);
    wide->ModifyRadius(1);
    EXPECT_TRUE(near(wide->GetPts(1), before));
    // Chord 2 with height 0.5 has radius (1 + 0.25) / (2 * 0.5) = 1.25. Radius 1 makes the chord a
    // diameter, so the sweep becomes 180. The end points stay and the middle one moves.
    auto arc = arcThrough({-1, 0, 0}, {0, 0.5, 0}, {1, 0, 0});
    arc->ModifyRadius(1);
    arc->Regen();
    EXPECT_NEAR(arc->Radius(), 1, 1e-9);
    EXPECT_NEAR(arc->Angle(), 180, 1e-7);
    EXPECT_TRUE(near(arc->GetPts(0), {-1, 0, 0}));
    EXPECT_TRUE(near(arc->GetPts(2), {1, 0, 0}));
}

TEST_F(CircleTest, EditsMoveTheDefinitionPointsOfEachSubKind)
{
    auto arc = centreArc(2, 0, 90);
    // The edits change the definition points and Regen brings the fields in line with them, so it
    // runs before the results are read. The start was (2, 0) and moves with the centre to (3, 1).
    arc->ModifyCenter({1, 1, 0});
    arc->Regen();
    EXPECT_TRUE(near(arc->StartPt(), {3, 1, 0}, 1e-9));
    // From 45 to 180 is a sweep of 135. The end at 180 degrees lies 2 to the left of the centre
    // (1, 1), at (-1, 1).
    arc->ModifyStartAngle(45);
    arc->ModifyEndAngle(180);
    arc->Regen();
    EXPECT_NEAR(arc->Angle(), 135, 1e-7);
    EXPECT_TRUE(near(arc->EndPt(), {-1, 1, 0}, 1e-9));
    // Moving a centre arc's end keeps it through its start and middle.
    auto c9 = centreArc(1, 0, 90);
    Pt3D mid;
    c9->CalcOnePoint(1, 0.5, &mid, nullptr);
    // The start (1, 0), the old middle at 45 degrees and the new end (-1, 0) all lie on the unit
    // circle, so the centre stays at the origin and the sweep grows from 90 to 180.
    c9->ModifyEndPt({-1, 0, 0});
    c9->Regen();
    EXPECT_TRUE(near(c9->Center(), {0, 0, 0}, 1e-9));
    EXPECT_NEAR(c9->Angle(), 180, 1e-7);

    auto three = arcThrough({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    // The arc now runs from (0, -1) through (0, 1) to (-1, 0), that is from 270 degrees on past 0
    // and 90 to 180, which is 270 degrees.
    three->ModifyStartPt({0, -1, 0});
    three->Regen();
    EXPECT_NEAR(three->Angle(), 270, 1e-7);
    // For a three-point arc the new end is stored as given, even though this point is not on the
    // present circle.
    three->ModifyEndPt({0, 0, 0});
    EXPECT_TRUE(near(three->GetPts(2), {0, 0, 0}));
    // Sub-kind 5 keeps its points and takes the angle of the new end.
    Pt3D sweepPts[2] = {{0, 0, 0}, {1, 0, 0}};
    std::unique_ptr<CircleClass> five(CIRCLE_Create2PtAngle(sweepPts, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 90, 2));
    // (-1, -1) points to 225 degrees. The end angle and the sweep are set at once, with no Regen,
    // and the definition point that marks the start is not touched.
    five->ModifyEndPt({-1, -1, 0});
    EXPECT_NEAR(five->EndAngle(), 225, 1e-9);
    EXPECT_NEAR(five->Angle(), 225, 1e-9);
    EXPECT_TRUE(near(five->GetPts(1), {1, 0, 0}));
}

TEST_F(CircleTest, QuadrantsOnCirclesAndArcs)
{
    Pt3D q[4];
    short n = -1;
    CircleClass full(Pt3D(), 2.0);
    full.GetQuadrants(q, &n);
    ASSERT_EQ(n, 4);
    EXPECT_TRUE(near(q[0], {2, 0, 0}, 1e-12));
    EXPECT_TRUE(near(q[1], {0, 2, 0}, 1e-12));
    // From 300 to 100 the arc passes 0 and 90 degrees but neither 180 nor 270. The quadrant points
    // found are packed at the front of the array in the order of the sweep, and n tells how many
    // entries are valid.
    centreArc(1, 300, 100)->GetQuadrants(q, &n);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(near(q[0], {1, 0, 0}, 1e-12));
    EXPECT_TRUE(near(q[1], {0, 1, 0}, 1e-12));
    centreArc(1, 10, 80)->GetQuadrants(q, &n);
    EXPECT_EQ(n, 0);
}

TEST_F(CircleTest, DisplayPointsFollowTheResolutionAndCloseExactly)
{
    // The number of points at each resolution level from 0 to 5. It does not rise all the way:
    // levels 0 and 1 share 10, and level 5 has the 80 of level 3.
    const short expected[6] = {10, 10, 45, 80, 100, 80};
    for (unsigned char level = 0; level <= 5; ++level) {
        SCOPED_TRACE(int(level));
        CircleClass c(Pt3D(1, 1, 0), 3.0);
        c.SetResolution(level);
        c.CalcDisplayPts(0, 0);
        ASSERT_EQ(c.NumDisplayPts(), expected[level]);
        const DPt3D* d = c.DisplayPts();
        // The closing point must equal the first byte for byte. One computed from the angle 360
        // could differ in its last digits and leave a tiny gap.
        EXPECT_EQ(std::memcmp(&d[0], &d[c.NumDisplayPts() - 1], sizeof(DPt3D)), 0);
        for (long i = 0; i < c.NumDisplayPts(); ++i)
            EXPECT_NEAR(gap(Pt3D(d[i]), {1, 1, 0}), 3, 1e-5);
    }
    auto arc = centreArc(2, 0, 90);
    const DPt3D* d = arc->DisplayPts();
    // A quarter arc gets 45 points, as many as the full circle at level 2, so the count does not
    // shrink with the sweep.
    ASSERT_EQ(arc->NumDisplayPts(), 45);
    EXPECT_TRUE(near(Pt3D(d[0]), {2, 0, 0}, 1e-6));
    EXPECT_TRUE(near(Pt3D(d[44]), {0, 2, 0}, 1e-5));
}

TEST_F(CircleTest, ExtentsOfCirclesAndArcs)
{
    struct Case {
        const char* name;
        std::unique_ptr<CircleClass> circle;
        bool dropDisplayPoints;
        Pt3D min, max;
    };
    Case cases[] = {
        {"full circle", std::make_unique<CircleClass>(Pt3D(1, 1, 0), 2.0), false, {-1, -1, 0}, {3, 3, 0}},
        {"quarter arc", centreArc(2, 0, 90), false, {0, 0, 0}, {2, 2, 0}},
        {"full circle without display points",
         std::make_unique<CircleClass>(Pt3D(1, 1, 0), 2.0),
         true,
         {-1, -1, 0},
         {3, 3, 0}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the display points, so the extents have to be found without them and must still
        // come to the same box.
        if (c.dropDisplayPoints) c.circle->AssignDPts(nullptr, 1, 0);
        // An inverted box: the first point taken in replaces every limit. It is needed because
        // GetExtents extends the box it is handed.
        Pt3D min(1e12, 1e12, 1e12), max(-1e12, -1e12, -1e12);
        c.circle->GetExtents(2, &min, &max);
        EXPECT_TRUE(near(min, c.min, 1e-5));
        EXPECT_TRUE(near(max, c.max, 1e-5));
    }
    // The box the caller passes is grown, not reset.
    CircleClass small(Pt3D(), 1.0);
    // Each limit moves only outwards. The minimum x stays -10 while the minimum y goes from 0 to
    // -1, and the maximum z stays 5 while x and y grow to 1.
    Pt3D min(-10, 0, 0), max(0, 0, 5);
    small.GetExtents(2, &min, &max);
    EXPECT_TRUE(near(min, {-10, -1, 0}, 1e-5));
    EXPECT_TRUE(near(max, {1, 1, 5}, 1e-5));
}

// Compares the fields exactly, with tolerance 0, since a record has to give back the same doubles.
// The sub-kind and the definition points are left out here; the test that writes whole lists
// covers those.
void expectSameData(const CircleClass& a, const CircleClass& b)
{
    EXPECT_EQ(a.Angle(), b.Angle());
    EXPECT_TRUE(near(a.XAxis(), b.XAxis(), 0));
    EXPECT_TRUE(near(a.Normal(), b.Normal(), 0));
    EXPECT_EQ(a.Radius(), b.Radius());
    EXPECT_TRUE(near(a.Center(), b.Center(), 0));
    EXPECT_EQ(a.ReverseNormals(), b.ReverseNormals());
    EXPECT_EQ(a.StartAngle(), b.StartAngle());
    EXPECT_EQ(a.EndAngle(), b.EndAngle());
}

TEST_F(CircleTest, TheCircleRecordRoundTripsInBothForms)
{
    // 1/3 has no finite decimal or binary form, so it comes back exactly only if the text form
    // writes enough digits.
    auto arc = centreArc(2.5, 12.25, 301.125, Pt3D(1.0 / 3, -2, 7));
    arc->ReverseNormals(1);
    for (char kind : kAllKinds) {
        // The record has one form at every file level.
        std::string first;
        for (short level : {0, 2, 5, 8, -1}) {
            SCOPED_TRACE(std::to_string(kind) + " level " + std::to_string(level));
            Stream s;
            EXPECT_EQ(arc->WriteOther(s.get(), kind, level), ENT_IO_DONE);
            const std::string bytes = s.bytes();
            // The first level's bytes are the reference for the other levels of the same kind.
            if (first.empty()) first = bytes;
            EXPECT_EQ(bytes, first);
            // The stream stands at its end after writing, so it goes back to the start before the
            // read.
            s.rewind();
            CircleClass back;
            EXPECT_EQ(back.ReadOther(s.get(), kind), ENT_IO_DONE);
            expectSameData(back, *arc);
        }
    }
    // Mode 4 reads nothing.
    Stream s;
    CircleClass back;
    EXPECT_EQ(back.ReadOther(s.get(), 4), ENT_IO_SKIPPED);
}

TEST_F(CircleTest, TheTextRecordNamesItsFields)
{
    auto arc = centreArc(2, 0, 90);
    Stream s;
    arc->WriteOther(s.get(), 1, 9);
    const std::string text = s.bytes();
    for (const char* name : {"Circle", "Angle", "XAxis", "Normal", "Radius", "Center", "ReverseNormals",
                             "StartAngle", "EndAngle"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

// A record of the given version holding only the items up to the
// reverse-normals flag, followed by a marker the reader must still find.
std::string oldRecord(char kind, short version, const CircleClass& from)
{
    Stream s;
    const long at = FILEIO_GetDataPos(s.get(), kind);
    FILEIO_write_short(s.get(), kind, version);
    FILEIO_write_record(s.get(), kind, "Circle", [&] {
        FILEIO_write_record(s.get(), kind, "Angle",
                            [&] { FILEIO_write_double(s.get(), kind, from.Angle()); });
        from.XAxis().Write(s.get(), kind, "XAxis");
        from.Normal().Write(s.get(), kind, "Normal");
        FILEIO_write_record(s.get(), kind, "Radius",
                            [&] { FILEIO_write_double(s.get(), kind, from.Radius()); });
        from.Center().Write(s.get(), kind, "Center");
        FILEIO_write_record(s.get(), kind, "ReverseNormals", [&] { FILEIO_write_char(s.get(), kind, 0); });
    });
    // The size can be filled in only now that the record is complete, and it must happen before
    // the marker is written or the marker would be counted in.
    FILEIO_SetDataSize(s.get(), kind, at);
    FILEIO_write_short(s.get(), kind, 4242);
    return s.bytes();
}

TEST_F(CircleTest, OlderAndNewerRecordVersions)
{
    CircleClass source(Pt3D(1, 2, 3), 4.0);
    for (char kind : {char(1), char(2)}) {
        SCOPED_TRACE(int(kind));
        // Version 1 has no angles: they keep the reader's 0 and 360.
        Stream v1;
        Stream::fill(v1, oldRecord(kind, 1, source));
        CircleClass back;
        // A version 1 record says nothing of these two fields, so whatever the circle holds before
        // the read is what it holds afterwards.
        back.StartAngle(0);
        back.EndAngle(360);
        EXPECT_EQ(back.ReadOther(v1.get(), kind), ENT_IO_DONE);
        EXPECT_EQ(back.Radius(), 4);
        EXPECT_TRUE(near(back.Center(), {1, 2, 3}, 0));
        EXPECT_EQ(back.StartAngle(), 0);
        EXPECT_EQ(back.EndAngle(), 360);
        EXPECT_EQ(FILEIO_read_short(v1.get(), kind), 4242);

        // A later version is passed over whole: what follows still reads.
        Stream v3;
        Stream::fill(v3, oldRecord(kind, 3, source));
        CircleClass skipped;
        // The fields in this record are ones the reader knows, yet the version alone makes it skip
        // them. The radius stays at the default 1 instead of becoming 4, and the stated size takes
        // the reader to the marker.
        EXPECT_EQ(skipped.ReadOther(v3.get(), kind), ENT_IO_SKIPPED);
        EXPECT_EQ(skipped.Radius(), 1);
        EXPECT_EQ(FILEIO_read_short(v3.get(), kind), 4242);
    }
    // A size beyond the stream fails before anything is read into the circle.
    for (char kind : {char(1), char(2)}) {
        Stream whole;
        source.WriteOther(whole.get(), kind, 9);
        std::string bytes = whole.bytes();
        // Kind 2 keeps the size in four bytes and the text form in 11 characters. Each replacement
        // is as wide as the field it overwrites, so everything behind it stays in place.
        if (kind == 2)
            bytes.replace(0, 4, std::string("\x7f\xff\xff\xff", 4));
        else
            bytes.replace(0, 11, "  999999999");
        Stream bad;
        Stream::fill(bad, bytes);
        CircleClass back;
        EXPECT_EQ(back.ReadOther(bad.get(), kind), ENT_IO_FAILED) << int(kind);
        EXPECT_EQ(back.Radius(), 1);
    }
    // A cut record fails.
    Stream whole;
    source.WriteOther(whole.get(), 11, 9);
    std::string bytes = whole.bytes();
    // The last 10 bytes are dropped, so the data ends in the middle of the record.
    bytes.resize(bytes.size() - 10);
    Stream cut;
    Stream::fill(cut, bytes);
    CircleClass back;
    EXPECT_EQ(back.ReadOther(cut.get(), 11), ENT_IO_FAILED);
}

TEST_F(CircleTest, DocumentsMakeCirclesThroughTheRegisteredKind)
{
    for (char kind : kAllKinds) {
        SCOPED_TRACE(int(kind));
        EntListClass list;
        list.Insert(new CircleClass(Pt3D(0, 1, 0), 2.0));
        // The list takes a raw pointer, so release() gives the arc up; otherwise the unique_ptr
        // would delete it while the list still held it.
        list.Insert(centreArc(3, 45, 200).release());
        EntListClass read;
        ASSERT_TRUE(writeAndReadBack(list, kind, -1, read));
        auto* a = dynamic_cast<CircleClass*>(read.GetFirstData());
        auto* b = dynamic_cast<CircleClass*>(read.GetLastData());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Unlike the field record alone, the whole list also restores the sub-kind and the
        // definition points. The sweep is 200 - 45 = 155.
        EXPECT_EQ(a->SubKind(), 2);
        EXPECT_EQ(a->Radius(), 2);
        EXPECT_EQ(b->SubKind(), 9);
        EXPECT_NEAR(b->Angle(), 155, 1e-9);
        EXPECT_EQ(b->GetNumDefPts(), 3);
    }
}

// Picking.

struct PickCase {
    const char* name;
    unsigned char kind;
    bool showPoints;
    short defPt, segment;
    long firstPart;
    short expected;
    long partsAfter;
};

TEST_F(CircleTest, EntSelectRefusesTheCentreOfCentreDefinedCircles)
{
    // Point 0 of sub-kinds 2 and 9 is the centre, which is not on the curve. While points are
    // hidden such a hit is refused and its part is taken back, so the count drops from 1 to 0.
    // Point 0 of a three-point arc is its start and stays pickable.
    const PickCase cases[] = {
        {"miss", 2, false, 0, 0, 0, 0, 0},
        {"segment", 2, false, 0, 1, 0, 1, 1},
        {"centre of a centre circle", 2, false, 1, 0, 0, 0, 0},
        {"centre of a centre arc", 9, false, 1, 0, 0, 0, 0},
        {"centre with points shown", 9, true, 1, 0, 0, 1, 1},
        {"other point of a centre arc", 9, false, 1, 0, 1, 1, 1},
        {"first point of a three-point arc", 8, false, 1, 0, 0, 1, 1},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        PickDouble pick;
        pick.defPtHit = c.defPt;
        pick.dptSegHit = c.segment;
        std::unique_ptr<CircleClass> circle;
        if (c.kind == 2)
            circle = std::make_unique<CircleClass>(Pt3D(), 1.0);
        else if (c.kind == 9)
            circle = centreArc(1, 0, 90);
        else
            circle = arcThrough({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
        if (c.showPoints) circle->m_flags.displayFlags |= DISPLAY_ShowPoints;
        SelectStruct settings;
        // Definition points are looked at only when the settings ask for them.
        settings.pickPoints = 1;
        long parts[2] = {c.firstPart, -1};
        SelectInfoStruct info;
        info.partIds = parts;
        info.partCapacity = 2;
        // What the point test writes on a hit.
        if (c.defPt) {
            info.kind = PICK_KIND_DEF_POINTS;
            info.partCount = 1;
        } else if (c.segment) {
            info.kind = PICK_KIND_SEGMENT;
            info.partCount = 1;
        }
        double box[4] = {0, 0, 1, 1};
        EXPECT_EQ(circle->EntSelect(settings, box, &info), c.expected);
        EXPECT_EQ(info.partCount, c.partsAfter);
    }
}

TEST_F(CircleTest, EntSelectRejectsByTheViewBoxFirst)
{
    auto arc = centreArc(1, 0, 90); // view box (0, 0) to (1, 1) without a view
    double far[4] = {5, 5, 6, 6}, over[4] = {0.5, 0.5, 0.6, 0.6};
    SelectStruct settings;
    SelectInfoStruct info;
    {
        // The inner block ends this double's life before the next one is created below.
        PickDouble pick;
        pick.dptSegHit = 1;
        EXPECT_EQ(arc->EntSelect(settings, far, &info), 0);
        // An empty call list proves that the box comparison alone turned the pick down, even
        // though the double would have reported a hit.
        EXPECT_TRUE(pick.calls.empty());
        EXPECT_EQ(arc->EntSelect(settings, over, &info), 1);
        // Point picking is not switched on yet, so a box that overlaps leads to the segment test
        // and nothing else.
        EXPECT_EQ(pick.calls, std::vector<std::string>{"dptseg"});
    }
    // A hidden centre outside the drawn arc's box can still be picked.
    PickDouble pick;
    settings.pickPoints = 1;
    auto tangent = tangentArc({1, 0, 0}, {1, 2, 0}, {0, 1, 0}); // the handle (1, 2) lies off the arc's box
    double atHandle[4] = {0.9, 1.9, 1.1, 2.1};
    // What matters here is that the tests are reached at all: the box to compare has to include
    // the handle at (1, 2) and not just the drawn arc.
    tangent->EntSelect(settings, atHandle, &info);
    EXPECT_FALSE(pick.calls.empty());
    const size_t before = pick.calls.size();
    tangent->EntSelect(settings, far, &info);
    // The calls add up over the double's life, so an unchanged count means that the far box was
    // rejected before any test.
    EXPECT_EQ(pick.calls.size(), before);
}

TEST_F(CircleTest, CursorSelectPicksAnArcAtItsCentre)
{
    // Window coordinates: ten pixels per model unit.
    ENT_Hooks().viewToWin = [](double x, double y, double, short* h, short* v) {
        *h = static_cast<short>(std::lround(x * 10));
        *v = static_cast<short>(std::lround(y * 10));
    };
    ENT_Hooks().modToWin = [](const Pt3D& p, short* h, short* v) {
        *h = static_cast<short>(std::lround(p.x * 10));
        *v = static_cast<short>(std::lround(p.y * 10));
    };
    auto arc = centreArc(10, 30, 60);
    // The extents are computed first because the cursor is compared with the arc's box. In pixels
    // that box runs from about 50 to 87 both ways, since 10 cos 60 = 5 and 10 cos 30 = 8.66.
    arc->CalcExtents(17);
    EXPECT_EQ(arc->CursorSelect(70, 70, 6), 1); // on the arc's box
    EXPECT_EQ(arc->CursorSelect(2, -2, 6), 1);  // at the centre
    EXPECT_EQ(arc->CursorSelect(3, 0, 6), 0);   // just off it: |3| is not below 3
    // Forty pixels to the left is clear of both the arc's box and its centre.
    EXPECT_EQ(arc->CursorSelect(-40, 0, 6), 0);
    CircleClass full(Pt3D(), 10.0);
    full.CalcExtents(17);
    // The full circle's box runs from -100 to 100 pixels, so -200 misses it.
    EXPECT_EQ(full.CursorSelect(-200, 0, 6), 0);
}

// Transforms and copies.

TEST_F(CircleTest, TransformsMoveMirrorAndScale)
{
    Matrix4 move;
    move.translate(1, 2, 3);
    CircleClass c(Pt3D(), 2.0);
    c.Modify(2, move, nullptr);
    EXPECT_TRUE(near(c.Center(), {1, 2, 3}));
    EXPECT_EQ(c.Radius(), 2);

    Matrix4 twice;
    twice.scale(2);
    CircleClass s(Pt3D(1, 0, 0), 1.5);
    // A uniform scaling acts on the centre as well as the radius: x goes from 1 to 2 and the
    // radius from 1.5 to 3.
    s.Modify(2, twice, nullptr);
    EXPECT_NEAR(s.Radius(), 3, 1e-12);
    EXPECT_TRUE(near(s.Center(), {2, 0, 0}));

    // Mirrored in the plane x = 0: the arc from the mirrored start to the
    // mirrored end is the mirror image.
    auto arc = centreArc(1, 0, 90, Pt3D(2, 0, 0));
    Pt3D mid;
    arc->CalcOnePoint(1, 0.5, &mid, nullptr);
    Matrix4 mirror;
    ASSERT_EQ(MAT_MirrorPlane(Pt3D(1, 0, 0), &mirror), 1);
    mirror.Type(MAT_TYPE_MIRROR);
    arc->Modify(2, mirror, nullptr);
    EXPECT_TRUE(near(arc->StartPt(), {-3, 0, 0}, 1e-9));
    EXPECT_TRUE(near(arc->EndPt(), {-2, 1, 0}, 1e-9));
    EXPECT_NEAR(arc->Angle(), 90, 1e-7);
    Pt3D mirroredMid;
    arc->CalcOnePoint(1, 0.5, &mirroredMid, nullptr);
    EXPECT_TRUE(near(mirroredMid, {-mid.x, mid.y, 0}, 1e-9));

    // A mirror by a plain matrix of negative determinant works the same.
    auto flipped = centreArc(1, 0, 90, Pt3D(2, 0, 0));
    Matrix4 negativeX;
    // This matrix has determinant -1 and is not marked as a mirror, so the change of direction has
    // to be found from its values.
    negativeX.scale(-1, 1, 1);
    flipped->Modify(2, negativeX, nullptr);
    EXPECT_TRUE(near(flipped->StartPt(), {-3, 0, 0}, 1e-9));
    EXPECT_TRUE(near(flipped->EndPt(), {-2, 1, 0}, 1e-9));
    EXPECT_NEAR(flipped->Angle(), 90, 1e-7);

    // A scaling that differs by direction would make an ellipse: refused.
    Matrix4 stretch;
    stretch.scale(2, 1, 1);
    CircleClass kept(Pt3D(), 1.0);
    // The refusal has to be complete: neither the radius nor any definition point may have been
    // changed when Modify returns.
    kept.Modify(2, stretch, nullptr);
    EXPECT_EQ(kept.Radius(), 1);
    EXPECT_TRUE(near(kept.GetPts(1), {1, 0, 0}));
}

TEST_F(CircleTest, ModeOneMovesSelectedPointsAndTheTangentHandle)
{
    auto arc10 = tangentArc({1, 0, 0}, {1, 1, 0}, {-1, 0, 0});
    CircleClass& tangent = *arc10;
    // Only point 0, the start, is selected. Mode 1 moves selected points and mode 2 the whole
    // entity.
    const long ids[1] = {0};
    tangent.SetSelectPIds(1, ids, 1);
    Matrix4 step;
    step.translate(0, -1, 0);
    tangent.Modify(1, step, nullptr);
    EXPECT_TRUE(near(tangent.GetPts(0), {1, -1, 0}));
    // The handle was not selected, yet it moves by the same step from (1, 1) to (1, 0). It keeps
    // its offset (0, 1) from the start, so the tangent direction there is unchanged.
    EXPECT_TRUE(near(tangent.GetPts(1), {1, 0, 0})); // the handle followed
    EXPECT_TRUE(near(tangent.GetPts(2), {-1, 0, 0}));
}

TEST_F(CircleTest, CopiesAreIndependentAndGetANewId)
{
    auto arc = centreArc(2, 10, 100);
    Matrix4 move;
    move.translate(0, 0, 5);
    // The caller owns the copy. The matrix is applied to the copy alone, as the source's centre
    // shows below.
    std::unique_ptr<EntData> copy(arc->Copy(move));
    auto* c = dynamic_cast<CircleClass*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->m_flags.id, arc->m_flags.id);
    EXPECT_EQ(c->SubKind(), 9);
    EXPECT_TRUE(near(c->Center(), {0, 0, 5}));
    EXPECT_NEAR(c->Angle(), 90, 1e-9);
    EXPECT_TRUE(near(arc->Center(), {0, 0, 0}));
    // Writing to the copy's points must not reach the source, so the two cannot share one point
    // array.
    c->SetPts(0, {9, 9, 9});
    EXPECT_TRUE(near(arc->GetPts(0), {0, 0, 0}));
}

// Reversal.

TEST_F(CircleTest, ReversalBySubKind)
{
    // Opposite points: nothing changes.
    CircleClass seven;
    seven.m_flags.SetSubType(7);
    Pt3D ends[2] = {{0, 0, 0}, {2, 0, 0}};
    seven.AssignPts(ends, 2);
    seven.Regen();
    // Direction(0) reverses the circle, whereas Direction(1) draws its direction marks.
    seven.Direction(0);
    EXPECT_TRUE(near(seven.Normal(), {0, 0, 1}));
    EXPECT_TRUE(near(seven.GetPts(0), {0, 0, 0}));

    // Centre and point: only the normal.
    CircleClass two(Pt3D(), 1.0);
    two.Direction(0);
    // A full circle has no ends to exchange, so turning the normal over is enough and the point on
    // the circle stays.
    EXPECT_TRUE(near(two.Normal(), {0, 0, -1}));
    EXPECT_TRUE(near(two.GetPts(1), {1, 0, 0}));

    // Arcs cover the same points from the other end.
    std::vector<std::unique_ptr<CircleClass>> arcs;
    arcs.push_back(centreArc(1, 0, 90));
    arcs.push_back(arcThrough({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}));
    arcs.push_back(tangentArc({1, 0, 0}, {1, 2, 0}, {0, 1, 0}));
    Pt3D sweepPts[2] = {{0, 0, 0}, {1, 0, 0}};
    arcs.emplace_back(CIRCLE_Create2PtAngle(sweepPts, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 120, 2));
    for (auto& arc : arcs) {
        SCOPED_TRACE(int(arc->SubKind()));
        Pt3D s, e, m;
        arc->CalcOnePoint(1, 0, &s, nullptr);
        arc->CalcOnePoint(1, 1, &e, nullptr);
        // The middle is sampled along with the ends. An arc with its ends exchanged but its normal
        // kept would cover the other part of the circle, and only the middle would show it.
        arc->CalcOnePoint(1, 0.5, &m, nullptr);
        EXPECT_EQ(arc->Reverse(), 1);
        Pt3D s2, e2, m2;
        arc->CalcOnePoint(1, 0, &s2, nullptr);
        arc->CalcOnePoint(1, 1, &e2, nullptr);
        arc->CalcOnePoint(1, 0.5, &m2, nullptr);
        EXPECT_TRUE(near(s2, e, 1e-9));
        EXPECT_TRUE(near(e2, s, 1e-9));
        EXPECT_TRUE(near(m2, m, 1e-9));
    }
}

// Drawing.

struct DrawCapture {
    static DrawCapture& current()
    {
        static DrawCapture capture;
        return capture;
    }
    int circles = 0;
    int polylines = 0;
};

TEST_F(CircleTest, PostScriptOutputWritesOneCircleOnlyForPlainFaceOnCircles)
{
    DrawCapture::current() = DrawCapture{};
    CIRCLE_Hooks().psCircle = [](const Pt3D&, double, double, double) { DrawCapture::current().circles++; };
    ENT_Hooks().drawLine = [](long, Pt3D*, kxLineFont*, short) { DrawCapture::current().polylines++; };
    // The view looks straight along z, so a circle in the xy plane is seen face on and has a true
    // circle as its picture.
    ENT_Hooks().viewNormalAndWidth = [](Pt3D* n, double* w) {
        *n = Pt3D(0, 0, 1);
        *w = 10;
        return true;
    };
    globals->postScriptActive = 1;
    struct Case {
        const char* name;
        std::unique_ptr<CircleClass> circle;
        bool asCircle;
    };
    Case cases[3] = {{"solid face-on circle", std::make_unique<CircleClass>(Pt3D(), 1.0), true},
                     {"dashed pen", std::make_unique<CircleClass>(Pt3D(), 1.0), false},
                     {"arc", centreArc(1, 0, 90), false}};
    // The second circle differs from the first only in its pen, so the line style alone sends it
    // to the polyline.
    cases[1].circle->m_flags.pen.SetLineStyle(2);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCapture::current() = DrawCapture{};
        c.circle->Draw(1);
        EXPECT_EQ(DrawCapture::current().circles, c.asCircle ? 1 : 0);
        EXPECT_EQ(DrawCapture::current().polylines, c.asCircle ? 0 : 1);
    }
    // Without PostScript output every circle is its polyline.
    globals->postScriptActive = 0;
    DrawCapture::current() = DrawCapture{};
    cases[0].circle->Draw(1);
    EXPECT_EQ(DrawCapture::current().circles, 0);
    EXPECT_EQ(DrawCapture::current().polylines, 1);
}

// Undo.

TEST_F(CircleTest, UndoRecordsByAction)
{
    CircleClass c(Pt3D(), 1.0);
    const std::string id = std::to_string(c.m_flags.id);
    const std::string size = std::to_string(sizeof(CircleClass::CircleStruct));
    // The records each action must leave, in order. Action 6 saves the circle's own data before
    // its points, 5 passes the flag number on, and 4, 7 and 15 are accepted but record nothing.
    struct Case {
        short action, flag;
        std::vector<std::string> calls;
    } cases[] = {
        {1, 0, {"pts:" + id}},
        {2, 0, {"flags:" + id}},
        {3, 0, {"remove:" + id + ":0"}},
        {5, 3, {"flag:" + id + ":3"}},
        {6, 0, {"misc:" + id + ":" + size, "pts:" + id}},
        {4, 0, {}},
        {7, 0, {}},
        {15, 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.action);
        // A fresh recorder for each action keeps earlier records out of the comparison.
        UndoRecorder undo;
        c.Undo(k.action, k.flag);
        EXPECT_EQ(undo.calls, k.calls);
    }
    UndoRecorder undo;
    // 0 and 16 lie just outside the actions 1 to 15 and must leave no record.
    c.Undo(0, 0);
    c.Undo(16, 0);
    EXPECT_TRUE(undo.calls.empty());
}

TEST_F(CircleTest, TheMiscRecordRestoresTheCircleData)
{
    UndoRecorder undo;
    auto arc = centreArc(2, 10, 100);
    arc->Undo(6, 0);
    // The saved block and the function that restores it are taken from the record itself, the pair
    // that an undo would use. The fields are changed afterwards, so the restore has something to
    // bring back.
    long* saved = undo.miscBlock();
    const UndoMiscRestore restore = undo.miscRestore;
    ASSERT_NE(restore, nullptr);
    arc->Radius(7);
    arc->StartAngle(55);
    // Another snapshot overwrites the shared holder, not the record.
    CircleClass other(Pt3D(), 9.0);
    SaveCircleData(&other);
    EXPECT_EQ(restore(arc.get(), saved, undo.miscSize()), 1);
    EXPECT_NEAR(arc->Radius(), 2, 1e-12);
    EXPECT_NEAR(arc->StartAngle(), 10, 1e-9);
    // Only circles take it.
    StraightCurve line({0, 0, 0}, {1, 0, 0});
    // Another kind of entity, no entity and no data each answer 0.
    EXPECT_EQ(RestoreCircleData(&line, saved, 0), 0);
    EXPECT_EQ(RestoreCircleData(nullptr, saved, 0), 0);
    EXPECT_EQ(RestoreCircleData(arc.get(), nullptr, 0), 0);
}

TEST_F(CircleTest, InstallFillsTheKindAndTheBridgeTables)
{
    std::unique_ptr<EntData> made(ENT_MakeEntity(ENT_CIRCLE));
    EXPECT_NE(dynamic_cast<CircleClass*>(made.get()), nullptr);
    const KernelCurveReaders& r = KERNEL_CurveReaders();
    // The kernel bridge reads circles through these function pointers, so each must be filled in
    // before it can be called.
    ASSERT_NE(r.circleInfo, nullptr);
    ASSERT_NE(r.circleXAxis, nullptr);
    ASSERT_NE(r.circleAngle, nullptr);
    auto arc = centreArc(2, 10, 100, Pt3D(1, 1, 1));
    Pt3D c, n;
    double radius, s, e;
    // The angles come back in degrees, and the sweep of 90 is read through a separate function.
    r.circleInfo(arc.get(), &c, &n, &radius, &s, &e);
    EXPECT_TRUE(near(c, {1, 1, 1}));
    EXPECT_NEAR(radius, 2, 1e-12);
    EXPECT_NEAR(s, 10, 1e-9);
    EXPECT_NEAR(e, 100, 1e-9);
    EXPECT_NEAR(r.circleAngle(arc.get()), 90, 1e-9);
    ASSERT_NE(KERNEL_EntityMakers().newCircle, nullptr);
    // A centre and a start point, followed by the normal, the x axis, the sweep and the
    // resolution. A quarter turn from (0, 3) ends at (-3, 0).
    const Pt3D pts[2] = {{0, 0, 0}, {0, 3, 0}};
    std::unique_ptr<EntData> circle(
        KERNEL_EntityMakers().newCircle(pts, Pt3D(0, 0, 1), Pt3D(0, 1, 0), 90, 3));
    auto* made5 = dynamic_cast<CircleClass*>(circle.get());
    ASSERT_NE(made5, nullptr);
    EXPECT_EQ(made5->SubKind(), 5);
    EXPECT_EQ(made5->m_flags.resolution, 3);
    EXPECT_TRUE(near(made5->XAxis(), {0, 1, 0}));
    EXPECT_TRUE(near(made5->EndPt(), {-3, 0, 0}, 1e-9));
}

} // namespace

// The circle draws its own direction marks: ten tangent marks of 4% of the
// view's width in the inverting pen, then its normal at the first point.
TEST_F(CircleTest, DirectionMarksAreTheCirclesOwn)
{
    struct Mark {
        Pt3D at, direction;
        double length;
    };
    // The hooks are lambdas without captures and can use only static variables. These outlive the
    // test, so they are cleared at the start of each run.
    static std::vector<Mark> marks;
    static std::vector<short> penModes;
    marks.clear();
    penModes.clear();
    const CPlaneHooks savedCP = CP_Hooks();
    CP_Hooks().drawNormal = [](Pt3D at, const Pt3D& d, double length, short) { marks.push_back({at, d, length}); };
    ENT_Hooks().viewNormalAndWidth = [](Pt3D* n, double* w) {
        *n = Pt3D(0, 0, 1);
        *w = 50;
        return true;
    };
    ENT_Hooks().penDrawMode = [](short mode, short, short) { penModes.push_back(mode); };
    ENT_Hooks().drawMarker = [](Pt3D*, short) { ADD_FAILURE() << "no start marker of the base class"; };
    auto arc = centreArc(2, 0, 90);
    arc->Direction(1);
    // The table is put back before the first assertion, since a failing ASSERT leaves the test at
    // once and would skip it.
    CP_Hooks() = savedCP;
    ASSERT_EQ(marks.size(), 11u);
    // The pen is set once for all the marks.
    EXPECT_EQ(penModes, std::vector<short>{1});
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // 4% of the view width 50 is 2.
        EXPECT_NEAR(marks[i].length, 2, 1e-12);
        EXPECT_NEAR(gap(marks[i].at, {0, 0, 0}), 2, 1e-9);
    }
    // The first and the last of the ten tangent marks stand on the arc's two ends.
    EXPECT_TRUE(near(marks[0].at, {2, 0, 0}, 1e-9));
    EXPECT_TRUE(near(marks[9].at, {0, 2, 0}, 1e-9));
    EXPECT_TRUE(near(marks[10].at, {2, 0, 0}, 1e-9));
    EXPECT_TRUE(near(marks[10].direction, {0, 0, 1}, 1e-9));
    // The mark for the normal is half as long again as a tangent mark: 3 against 2.
    EXPECT_NEAR(marks[10].length, 3, 1e-12);
}
