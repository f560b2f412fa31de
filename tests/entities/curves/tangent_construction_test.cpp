// Projection of a point onto entities as seen in the view, the tangent
// points from a point to circles and ellipses, and the circle tangent to
// three curves. Circles come from a small test class answering through the
// curve slots and the kernel's circle readers.
#include <gtest/gtest.h>

#include <cmath>

#include "base/math/geometry_utils.h"
#include "base/math/math_upcalls.h"
#include "entities/curves/entity_projection.h"
#include "line_point_support.h"

namespace {

using entity_testing::TestEntity;

// A circle in the XY plane about `centre`, with 72 display points.
struct TestCircle : CurveClass {
    // The loop runs to 72 inclusive, so the arc is cut into 72 chords and a full sweep ends on its
    // first point again, which closes the outline.
    TestCircle(const Pt3D& c, double r, double sweep = 360) : centre(c), radius(r), sweep(sweep)
    {
        m_flags.SetType(ENT_CIRCLE);
        std::vector<Pt3D> pts;
        for (int i = 0; i <= 72; ++i) {
            // The sweep is in degrees. At 360 each chord spans 5 degrees, so points 8 and 9 lie at
            // 40 and 45 degrees, the chord the projection test aims at.
            const double a = sweep * M_PI / 180 * i / 72;
            pts.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z);
        }
        AssignDPts(pts.data(), 1, static_cast<long>(pts.size()));
    }
    // The foot is the centre plus the radius along the flattened direction to p, so p must differ
    // from the centre in x or y to give a direction. The sweep is ignored: a partial arc answers
    // as a whole circle, and the result is 1 in every case.
    short ProjectPoint(short, Pt3D p, Pt3D* foot, Pt3D* tangent, double* t) override
    {
        const Pt3D d = Pt3D(p.x - centre.x, p.y - centre.y, 0).normal();
        *foot = Pt3D(centre.x + radius * d.x, centre.y + radius * d.y, centre.z);
        // The radial direction turned a quarter counterclockwise: (1, 0) gives (0, 1). Tangent and
        // parameter may be null, the foot may not.
        if (tangent) *tangent = Pt3D(-d.y, d.x, 0);
        if (t) *t = 0;
        return 1;
    }
    Pt3D centre;
    double radius, sweep;
};

// Keeps copies of the two global tables that the tests change, so that a replaced reader or view
// transform does not reach the next test.
class TangentTest : public CurveEntityTest {
protected:
    void SetUp() override
    {
        // The base goes first, so the copies taken below hold the tables as it leaves them;
        // TearDown puts them back before the base cleans up.
        CurveEntityTest::SetUp();
        m_readers = KERNEL_CurveReaders();
        m_math = MATH_Upcalls();
        // A reference to the global table, not a copy: the assignments below take effect for the
        // code under test.
        KernelCurveReaders& r = KERNEL_CurveReaders();
        // The cast is unchecked, so an entity that reaches these two readers must be a TestCircle.
        // The arc is reported as running from 0 to its sweep in degrees about +z.
        r.circleInfo = [](EntData* e, Pt3D* c, Pt3D* n, double* radius, double* s, double* t) {
            auto* circle = static_cast<TestCircle*>(e);
            *c = circle->centre, *n = Pt3D(0, 0, 1), *radius = circle->radius, *s = 0, *t = circle->sweep;
        };
        r.circleAngle = [](EntData* e) { return static_cast<TestCircle*>(e)->sweep; };
    }
    void TearDown() override
    {
        KERNEL_CurveReaders() = m_readers;
        MATH_Upcalls() = m_math;
        CurveEntityTest::TearDown();
    }
    KernelCurveReaders m_readers;
    MathUpcalls m_math;
};

TEST_F(TangentTest, PointsProjectOntoWhatLiesUnderThemInTheView)
{
    auto plain = line({{0, 0, 0}, {10, 0, 0}});
    // One segment seen end-on from the top, and a pair beside it.
    auto endOn = line({{0, 0, 0}, {0, 0, 5}, {-5, 0.5, 0}, {5, 0.5, 0}}, LINE_SUBKIND_SEGMENTS);
    auto construction = line({{0, 0, 0}, {1, 1, 0}}, LINE_SUBKIND_CONSTRUCTION);
    Pt3D at(7, 8, 9);
    PointClass point(at);
    TestCircle circle(Pt3D(0, 0, 0), 2);
    TestEntity solid(ENT_SOLID);
    // A block of one polyline of two points.
    Pt3D block[4] = {{1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {10, 0, 0}};
    // The first point's x holds the number of polylines and the next one's x the number of points
    // that follow: 1, then 2, then the two points, 4 entries in all.
    solid.AssignDPts(block, 0, 4);
    TestEntity badBlock(ENT_SOLID);
    // Claims 100 points where only one follows; the count has to be held against the array's
    // length before it is used.
    Pt3D bad[3] = {{1, 0, 0}, {100, 0, 0}, {0, 0, 0}};
    badBlock.AssignDPts(bad, 0, 3);
    TestEntity bareSolid(ENT_SOLID);
    // Stands in for the view's extent: the two points become the ends of a long diagonal, which is
    // why (20, 20) can be hit although the line's own points end at (1, 1).
    ENT_Hooks().drawConstructionLine = [](Pt3D* two, short, short, short) {
        two[0] = Pt3D(-50, -50, 0);
        two[1] = Pt3D(50, 50, 0);
    };
    // Across the middle of the display chord from 40 to 45 degrees.
    const double mid = 42.5 * M_PI / 180, cm = std::cos(mid), sm = std::sin(mid);
    // From (0, 0.1) the end-on segment is only 0.1 away and the pair beside it 0.4, yet the pair
    // is wanted, since a segment without length in the view is passed over. The chord's middle is
    // 2 cos 2.5°, about 1.998, from the centre, so wanting exactly 2 shows that the hit was moved
    // onto the circle.
    const struct {
        const char* name;
        EntData* e;
        Pt3D p;
        short result;
        Pt3D want;
    } rows[] = {
        {"line seen from the top", plain.get(), {3, 2, 5}, 1, {3, 0, 0}},
        {"past the line's end", plain.get(), {12, 0, 0}, 0, {0, 0, 0}},
        {"beside an end-on segment", endOn.get(), {0, 0.1, 0}, 1, {0, 0.5, 0}},
        {"construction line beyond its points", construction.get(), {20, 20, 0}, 1, {20, 20, 0}},
        {"point", &point, {0, 0, 0}, 1, {7, 8, 9}},
        {"circle, moved onto the circle", &circle, {3 * cm, 3 * sm, 0}, 1, {2 * cm, 2 * sm, 0}},
        {"solid polyline", &solid, {5, 1, 0}, 1, {5, 0, 0}},
        {"solid, nothing under the point", &solid, {50, 50, 0}, 0, {0, 0, 0}},
        {"solid without display block", &bareSolid, {5, 1, 0}, 0, {0, 0, 0}},
        {"solid whose block count runs past its end", &badBlock, {5, 1, 0}, 0, {0, 0, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Starts at a value no row wants. Rows with result 0 want the origin, so the call must
        // clear the point itself when it finds nothing.
        Pt3D result(9, 9, 9);
        EXPECT_EQ(GEOMU_ViewProjectPoint(r.e, r.p, &result), r.result);
        EXPECT_TRUE(near3(result, r.want, 1e-6)) << result.x << " " << result.y << " " << result.z;
    }
}

TEST_F(TangentTest, TheViewDecidesWhatLiesUnderThePoint)
{
    // A front view: model x to the right, model z up, looking along +y.
    MATH_Upcalls().modToView = [](long n, Pt3D* pts) {
        // A point (3, 7, 0) becomes (3, 0, -7), straight on the line as seen from the front, while
        // (3, 0, 4) becomes (3, 4, 0), 4 above it.
        for (long i = 0; i < n; ++i) pts[i] = Pt3D(pts[i].x, pts[i].z, -pts[i].y);
        return true;
    };
    auto l = line({{0, 0, 0}, {10, 0, 0}});
    Pt3D result;
    EXPECT_EQ(GEOMU_ViewProjectPoint(l.get(), Pt3D(3, 7, 0), &result), 1);
    EXPECT_TRUE(near3(result, Pt3D(3, 0, 0), 1e-12));
    EXPECT_EQ(GEOMU_ViewProjectPoint(l.get(), Pt3D(3, 0, 4), &result), 1) << "4 above the line, nearest there";
}

// True when t lies on the circle and the line from p touches it there.
bool touchesCircle(const Pt3D& normal, const Pt3D& c, double r, const Pt3D& p, const Pt3D& t)
{
    const Pt3D ct = t - c, tp = p - t;
    const double onPlane = ct.x * normal.x + ct.y * normal.y + ct.z * normal.z;
    // Three conditions: t is at the radius, in the circle's plane, and its radius is perpendicular
    // to the line to p. When p is itself on the circle, t equals p and the last product is zero.
    return std::fabs(ct.length() - r) < 1e-9 && std::fabs(onPlane) < 1e-9 &&
           std::fabs(ct.x * tp.x + ct.y * tp.y + ct.z * tp.z) < 1e-9;
}

TEST_F(TangentTest, TangentPointsFromAPointToACircle)
{
    const struct {
        const char* name;
        Pt3D normal, centre;
        double r;
        Pt3D p;
        short result;
    } rows[] = {
        {"outside", {0, 0, 1}, {0, 0, 0}, 1, {2, 0, 0}, 1},
        {"off centre", {0, 0, 1}, {1, 2, 0}, 1.5, {-3, 5, 0}, 1},
        {"tilted plane", {1, 0, 0}, {0, 0, 0}, 1, {0, 2, 0}, 1},
        {"on the circle", {0, 0, 1}, {0, 0, 0}, 1, {0, 1, 0}, 1},
        {"inside", {0, 0, 1}, {0, 0, 0}, 1, {0.5, 0, 0}, 0},
        {"at the centre", {0, 0, 1}, {0, 0, 0}, 1, {0, 0, 0}, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Pt3D t[2];
        // An assertion rather than an expectation, because the points in t are meaningful only
        // when the call succeeds.
        ASSERT_EQ(GEOMU_CirTangentFromPt(r.normal, r.centre, r.r, r.p, t), r.result);
        if (!r.result) continue;
        EXPECT_TRUE(touchesCircle(r.normal, r.centre, r.r, r.p, t[0]));
        EXPECT_TRUE(touchesCircle(r.normal, r.centre, r.r, r.p, t[1]));
    }
    Pt3D t[2];
    // The checks above would also accept the same point twice; these exact values fix both the
    // pair and its order. The points lie at x = r²/d = 1/2 and y = ±√(1 - 1/4).
    GEOMU_CirTangentFromPt(Pt3D(0, 0, 1), Pt3D(), 1, Pt3D(2, 0, 0), t);
    EXPECT_TRUE(near3(t[0], Pt3D(0.5, std::sqrt(0.75), 0), 1e-12));
    EXPECT_TRUE(near3(t[1], Pt3D(0.5, -std::sqrt(0.75), 0), 1e-12));
}

// True when t lies on the ellipse and the line from p touches it there.
bool touchesEllipse(const Pt3D& n, const Pt3D& c, const Pt3D& axis, double a, double b, const Pt3D& p,
                    const Pt3D& t)
{
    // The second axis comes from the normal and the major axis, so the axis in each row must lie
    // in the ellipse's plane.
    const Pt3D x = axis.normal(), y = (n ^ x).normal(), d = t - c, dp = p - t;
    auto dot = [](const Pt3D& u, const Pt3D& v) { return u.x * v.x + u.y * v.y + u.z * v.z; };
    const double u = dot(d, x), v = dot(d, y);
    // Half the gradient of u²/a² + v²/b², which is normal to the ellipse at t. For t = (√3, 0.5),
    // a = 2, b = 1 it is (√3/4, 0.5): its product with t is 3/4 + 1/4 = 1, and with the way to p =
    // (0, 2) it is -3/4 + 3/4 = 0.
    const double gu = u / (a * a), gv = v / (b * b);
    return std::fabs(dot(d, n.normal())) < 1e-9 && std::fabs(gu * u + gv * v - 1) < 1e-9 &&
           std::fabs(gu * dot(dp, x) + gv * dot(dp, y)) < 1e-9;
}

TEST_F(TangentTest, TangentPointsFromAPointToAnEllipseInAnyPlane)
{
    // Each p lies in its ellipse's plane. In the tilted row it is (0, -2, 2) from the centre,
    // perpendicular to the normal (0, 1, 1) and about 2.83 out along the minor axis of 1.
    const struct {
        const char* name;
        Pt3D normal, centre, axis;
        double a, b;
        Pt3D p;
        short result;
    } rows[] = {
        {"above, XY plane", {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, 2, 1, {0, 2, 0}, 1},
        {"turned axis", {0, 0, 1}, {1, 1, 0}, {1, 1, 0}, 3, 1, {5, -2, 0}, 1},
        {"on the major axis line", {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, 2, 1, {5, 0, 0}, 1},
        {"upright plane", {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 2, 1, {0, 0, 2}, 1},
        // The axis turns with the plane here: aligning it unturned misses.
        {"upright plane, axis up", {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 2, 1, {0, 3, 3}, 1},
        {"slanted plane, slanted axis", {1, 1, 1}, {2, 0, 1}, {1, -1, 0}, 3, 1.5, {6, -4, 1}, 1},
        {"tilted plane", {0, 1, 1}, {1, 2, 3}, {1, 0, 0}, 2, 1, {1, 2 - 2, 3 + 2}, 1},
        {"inside", {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, 2, 1, {0.5, 0.2, 0}, 0},
        {"centre", {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, 2, 1, {0, 0, 0}, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Pt3D t[2];
        ASSERT_EQ(GEOMU_EllipseTangentFromPt(r.normal, r.centre, r.axis, r.a, r.b, r.p, t), r.result);
        if (!r.result) continue;
        EXPECT_TRUE(touchesEllipse(r.normal, r.centre, r.axis, r.a, r.b, r.p, t[0])) << t[0].x << " " << t[0].y << " " << t[0].z;
        EXPECT_TRUE(touchesEllipse(r.normal, r.centre, r.axis, r.a, r.b, r.p, t[1])) << t[1].x << " " << t[1].y << " " << t[1].z;
    }
    Pt3D t[2];
    GEOMU_EllipseTangentFromPt(Pt3D(0, 0, 1), Pt3D(), Pt3D(1, 0, 0), 2, 1, Pt3D(0, 2, 0), t);
    // From (0, 2) both points share v = b²/2 = 0.5, and u = ±2√(1 - 0.25) = ±√3; the positive side
    // comes first.
    EXPECT_TRUE(near3(t[0], Pt3D(std::sqrt(3.0), 0.5, 0), 1e-12));
    EXPECT_TRUE(near3(t[1], Pt3D(-std::sqrt(3.0), 0.5, 0), 1e-12));
}

TEST_F(TangentTest, TheCircleTangentToThreeCurves)
{
    // The triangle (0,0) (4,0) (0,3) has its inscribed circle about (1, 1).
    auto bottom = line({{-5, 0, 0}, {10, 0, 0}});
    auto side = line({{0, -5, 0}, {0, 10, 0}});
    auto slope = line({{4, 0, 0}, {0, 3, 0}});
    auto low = line({{-20, 0, 0}, {20, 0, 0}});
    auto high = line({{-20, 4, 0}, {20, 4, 0}});
    // Between lines at y = 0 and y = 4 the circle has radius 2 and its centre at y = 2. Touching
    // this ring from the left puts the centre at x = 10 - 1 - 2 = 7.
    TestCircle ring(Pt3D(10, 2, 0), 1);
    // Several circles can touch the same three curves, so the start points matter. They need not
    // be touching points, nor even lie on the curve: (9.2, 2.5) is about 0.94 from the ring's
    // centre. Collinear ones lie on no common circle and are refused.
    const struct {
        const char* name;
        EntData* curves[3];
        Pt3D start[3];
        short result;
        Pt3D centre;
        Pt3D touch[3];
    } rows[] = {
        {"start on the touching points", {bottom.get(), side.get(), slope.get()},
         {{1, 0, 0}, {0, 1, 0}, {1.6, 1.8, 0}}, 1, {1, 1, 0}, {{1, 0, 0}, {0, 1, 0}, {1.6, 1.8, 0}}},
        {"start elsewhere", {bottom.get(), side.get(), slope.get()},
         {{2, 0, 0}, {0, 2, 0}, {2, 1.5, 0}}, 1, {1, 1, 0}, {{1, 0, 0}, {0, 1, 0}, {1.6, 1.8, 0}}},
        {"between two lines and a circle", {low.get(), high.get(), &ring},
         {{6, 0, 0}, {6, 4, 0}, {9.2, 2.5, 0}}, 1, {7, 2, 0}, {{7, 0, 0}, {7, 4, 0}, {9, 2, 0}}},
        {"collinear start points", {bottom.get(), side.get(), slope.get()},
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0, {}, {}},
        {"a missing curve", {bottom.get(), nullptr, slope.get()}, {{1, 0, 0}, {0, 1, 0}, {1.6, 1.8, 0}}, 0, {}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows are const, so the call gets its own copies of the curve pointers and start
        // points.
        EntData* curves[3] = {r.curves[0], r.curves[1], r.curves[2]};
        Pt3D pts[3] = {r.start[0], r.start[1], r.start[2]};
        Pt3D centre, touch[3];
        ASSERT_EQ(GEOMU_FindTangentCircle(curves, pts, &centre, touch), r.result);
        if (!r.result) continue;
        EXPECT_TRUE(near3(centre, r.centre, 1e-5)) << centre.x << " " << centre.y;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(near3(touch[i], r.touch[i], 1e-5)) << i;
    }
}

}  // namespace
