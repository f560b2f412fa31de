// The parting line: imprinted from curves or a tool body, both sides
// tapered away from the line about the parting edges; the edge match and
// the middle point of a face.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <gp_Pln.hxx>

#include <cmath>

#include "parting_support.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;

// One half of the box 10 parted at half height: a frustum of height 5 from
// the 10 x 10 square at the line to one narrowed by 5 tan(angle) on every side.
double halfFrustum(double degrees)
{
    double a = 10, b = 10 - 2 * 5 * std::tan(degrees * kDegrees);
    return 5.0 / 3.0 * (a * a + a * b + b * b);
}

}  // namespace

class PartingLines : public PartingTest {
protected:
    void SetUp() override
    {
        PartingTest::SetUp();
        parent = solid(box(0, 0, 0, 10, 10, 10), 16);
    }
    // The four lines around the box at the height.
    void ringAt(double z, qozList& curves)
    {
        fill(curves, {line({0, 0, z}, {10, 0, z}), line({10, 0, z}, {10, 10, z}), line({10, 10, z}, {0, 10, z}),
                      line({0, 10, z}, {0, 0, z})});
    }
    static TopoDS_Shape above(double z) { return box(-50, -50, z, 100, 100, 100); }
    // The side of the cylinder of radius 20 about the line z = -15 along y.
    static TopoDS_Face partingCylinder()
    {
        TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, -10, -15), gp_Dir(0, 1, 0)), 20, 20).Shape();
        for (TopExp_Explorer ex(cylinder, TopAbs_FACE); ex.More(); ex.Next())
            if (BRepAdaptor_Surface(TopoDS::Face(ex.Current())).GetType() == GeomAbs_Cylinder)
                return TopoDS::Face(ex.Current());
        return TopoDS_Face();
    }
    KOps4Entity* parent = nullptr;
};

TEST_F(PartingLines, BothSidesTaperAwayFromTheLineAndASecondAngleOfZeroLeavesItsSide)
{
    // From the curves around the box, and from a plane sheet cutting it at
    // the same height: the same parted body.
    KOps4Entity* sheet = surface(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1)), -5, 15, -5, 15));
    KOps4Entity* block = solid(box(-5, -5, 5, 20, 20, 20));
    struct Case {
        const char* name;
        EntData* tool;
        Pt3D direction;
        double first, second;
        double upper, lower;
    };
    const Case cases[] = {
        {"curves, 5 and 5", nullptr, {0, 0, 1}, 5, 5, halfFrustum(5), halfFrustum(5)},
        {"curves, second 0", nullptr, {0, 0, 1}, 5, 0, halfFrustum(5), 500},
        {"curves, 3 and 7", nullptr, {0, 0, 1}, 3, 7, halfFrustum(3), halfFrustum(7)},
        {"curves, 3 and 7 downwards", nullptr, {0, 0, -2}, 3, 7, halfFrustum(7), halfFrustum(3)},
        {"sheet, 5 and 5", sheet, {0, 0, 1}, 5, 5, halfFrustum(5), halfFrustum(5)},
        {"sheet, second 0", sheet, {0, 0, 1}, 5, 0, halfFrustum(5), 500},
        {"solid, 3 and 7", block, {0, 0, 1}, 3, 7, halfFrustum(3), halfFrustum(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qozList curves;
        ringAt(5, curves);
        KOps4Entity* part = partingFeature(parent, c.direction, c.first, c.second);
        ASSERT_EQ(GEI_SolidPartingLine(parent, &curves, c.tool, part), 1);
        BODY* body = bodyOf(part);
        expectSoundSolid(body);
        EXPECT_NEAR(volumeOf(body), c.upper + c.lower, 1e-6);
        EXPECT_NEAR(volumeWithin(body, above(5)), c.upper, 1e-6);
        // The line itself stays: the section at the line is the full square.
        Bnd_Box b = boxOf(body);
        double x0, y0, z0, x1, y1, z1;
        b.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(x0, 0, 1e-6);
        EXPECT_NEAR(x1, 10, 1e-6);
        EXPECT_NEAR(z1, 10, 1e-6);
        expectUniqueIds(body);
        EXPECT_EQ(alerts(), 0u);
    }
    EXPECT_NEAR(2 * halfFrustum(5), 2 * 457.531, 1e-3);
    // The parent is not changed.
    EXPECT_NEAR(volumeOf(parent), 1000, 1e-9);
}

TEST_F(PartingLines, ACurveOnAnExistingEdgeUsesThatEdge)
{
    // The bottom front edge: the front face (further along the direction)
    // turns inwards about it; the bottom face is the second side (angle 0).
    qozList curves;
    fill(curves, {line({0, 0, 0}, {10, 0, 0})});
    KOps4Entity* part = partingFeature(parent, {0, 0, 1}, 5, 0);
    ASSERT_EQ(GEI_SolidPartingLine(parent, &curves, nullptr, part), 1);
    expectSoundSolid(bodyOf(part));
    EXPECT_NEAR(volumeOf(part), 1000 - 500 * std::tan(5 * kDegrees), 1e-6);
    Bnd_Box b = boxOf(bodyOf(part));
    double x0, y0, z0, x1, y1, z1;
    b.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(y0, 0, 1e-6) << "the edge stays where it was";
}

TEST_F(PartingLines, CurvesThatMatchNoEdgeShowTheShippedNoteAndKeepTheBody)
{
    // A curve that ends inside a face splits nothing: its edge has one face.
    KOps4Entity* part = partingFeature(parent, {0, 0, 1}, 5, 5);
    GEI_AssignBody(part, KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)), 0);
    BODY* before = bodyOf(part);
    qozList curves;
    fill(curves, {line({2, 0, 5}, {6, 0, 5})});
    EXPECT_EQ(GEI_SolidPartingLine(parent, &curves, nullptr, part), 0);
    ASSERT_EQ(alerts(), 1u);
    EXPECT_EQ(alertTexts()[0], shipped().Str(32));
    EXPECT_EQ(alertTitles()[0], shipped().Str(33));
    EXPECT_FALSE(alertTexts()[0].empty());
    EXPECT_EQ(bodyOf(part), before);
    // No curves at all: the same note.
    qozList none;
    EXPECT_EQ(GEI_SolidPartingLine(parent, &none, nullptr, part), 0);
    EXPECT_EQ(alerts(), 2u);
    // A tool that does not meet the solid gives no edge: 0 without a word.
    KOps4Entity* far = surface(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 50), gp_Dir(0, 0, 1)), -5, 15, -5, 15));
    EXPECT_EQ(GEI_SolidPartingLine(parent, nullptr, far, part), 0);
    EXPECT_EQ(alerts(), 2u);
    EXPECT_EQ(bodyOf(part), before);
    // A feature without its values, or without a parent body: 0 quietly.
    KOps4Entity* bare = feature(232, LINK_SOLID_PARTINGLINE, {parent});
    EXPECT_EQ(GEI_SolidPartingLine(parent, &curves, nullptr, bare), 0);
    KOps4Entity* empty = entity();
    EXPECT_EQ(GEI_SolidPartingLine(empty, &curves, nullptr, part), 0);
    EXPECT_EQ(alerts(), 2u);
}

TEST_F(PartingLines, LinesAlongArcsInTheFacesOwnPlanesAreTaperedOnBothPathsAndWideningThereFails)
{
    // A cylinder cuts the front and back faces along arcs; the curves run
    // around the box at half height, but across the front face along an
    // arc rising to 7. No plane through an arc turns its face about it: the
    // faces there are tapered by rulings through the arcs, narrowing away
    // from the line; a widening taper there fails with the shipped message.
    gp_Ax2 axis(gp_Pnt(5, -5, -15), gp_Dir(0, 1, 0));
    TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(axis, 20, 20).Shape();
    TopoDS_Face side;
    for (TopExp_Explorer ex(cylinder, TopAbs_FACE); ex.More(); ex.Next())
        if (BRepAdaptor_Surface(TopoDS::Face(ex.Current())).GetType() == GeomAbs_Cylinder)
            side = TopoDS::Face(ex.Current());
    KOps4Entity* tool = surface(side);
    // The circle through (0, 0, 5), (5, 0, 7) and (10, 0, 5): centre (5, 0, -0.25), radius 7.25.
    const double sweep = 2 * std::atan2(5.0, 5.25) * 180 / M_PI;
    CurveDouble* arc =
        keep(makeCircle({5, 0, -0.25}, {0, 1, 0}, {-5 / 7.25, 0, 5.25 / 7.25}, 7.25, 0, sweep));
    ASSERT_NEAR(edgePoint(GEI_GetEdge(arc), 0).Distance(gp_Pnt(0, 0, 5)), 0, 1e-9);
    ASSERT_NEAR(edgePoint(GEI_GetEdge(arc), 1).Distance(gp_Pnt(10, 0, 5)), 0, 1e-9);
    auto arcRing = [&](qozList& curves) {
        fill(curves, {arc, line({10, 0, 5}, {10, 10, 5}), line({10, 10, 5}, {0, 10, 5}), line({0, 10, 5}, {0, 0, 5})});
    };
    // The points of the tool's arcs (radius 20 about (5, y, -15)) and of the curves.
    std::vector<gp_Pnt> onTool, onCurves;
    for (double x : {0.0, 2.5, 5.0, 7.5, 10.0})
        for (double y : {0.0, 10.0})
            onTool.emplace_back(x, y, -15 + std::sqrt(400 - (x - 5) * (x - 5)));
    for (double t : {0.0, 0.3, 0.5, 0.7, 1.0})
        onCurves.push_back(edgePoint(GEI_GetEdge(arc), t));
    for (gp_Pnt p : {gp_Pnt(10, 5, 5), gp_Pnt(5, 10, 5), gp_Pnt(0, 5, 5)})
        onCurves.push_back(p);
    // Above the ring with the upper side tapered by 5 and the lower kept:
    // at the height z the sides and the back stand in by (z - 5) k, and the
    // front by (z - arc(x)) k where the arc lies below z. The section's area
    // is exact (the arc's integral in closed form); its integral over the
    // height is taken by Simpson's rule, split where the arc's top is.
    const double k = std::tan(5 * kDegrees), R = 7.25;
    auto underArc = [&](double a, double b) {
        auto F = [&](double u) { return (u * std::sqrt(R * R - u * u) + R * R * std::asin(u / R)) / 2; };
        return F(b - 5) - F(a - 5) - 0.25 * (b - a);
    };
    auto section = [&](double z) {
        double in = (z - 5) * k, x0 = in, x1 = 10 - in, back = 10 - in;
        double w = z + 0.25 >= R ? 0 : std::sqrt(R * R - (z + 0.25) * (z + 0.25));
        double front = 0;
        for (auto [a, b] : {std::pair{x0, std::min(x1, 5 - w)}, std::pair{std::max(x0, 5 + w), x1}})
            if (b > a)
                front += z * (b - a) - underArc(a, b);
        if (w == 0)
            front = z * (x1 - x0) - underArc(x0, x1);
        return back * (x1 - x0) - k * front;
    };
    auto simpson = [&](double a, double b) {
        const int n = 20000;
        double h = (b - a) / n, sum = section(a) + section(b);
        for (int i = 1; i < n; i++)
            sum += section(a + i * h) * (i % 2 ? 4 : 2);
        return sum * h / 3;
    };
    const double upperOnly = 500 + simpson(5, 7) + simpson(7, 10);
    struct Case {
        const char* name;
        bool fromTool;
        double first, second;
        bool built;
        double volume;  // 0: only below 950, both sides narrowing
    } cases[] = {
        {"tool, 5 and 5", true, 5, 5, true, 0},
        {"curves, 5 and 5", false, 5, 5, true, 0},
        {"curves, 5 and 0", false, 5, 0, true, upperOnly},
        {"tool, widening by 5", true, -5, -5, false, 0},
        {"curves, widening by 5", false, -5, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alertTexts().clear();
        size_t before = alerts();
        KOps4Entity* part = partingFeature(parent, {0, 0, 1}, c.first, c.second);
        GEI_AssignBody(part, KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)), 0);
        BODY* old = bodyOf(part);
        std::vector<long> ids = faceIds(old);
        qozList curves;
        arcRing(curves);
        short made = c.fromTool ? GEI_SolidPartingLine(parent, nullptr, tool, part)
                                : GEI_SolidPartingLine(parent, &curves, nullptr, part);
        if (!c.built) {
            EXPECT_EQ(made, 0);
            ASSERT_EQ(alerts(), before + 1) << "a failed taper is reported";
            EXPECT_NE(alertTexts().back().find(shipped().Str(5373)), std::string::npos) << alertTexts().back();
            EXPECT_EQ(bodyOf(part), old);
            EXPECT_EQ(faceIds(old), ids);
            continue;
        }
        ASSERT_EQ(made, 1) << (alertTexts().empty() ? "" : alertTexts().back());
        EXPECT_EQ(alerts(), before);
        BODY* body = bodyOf(part);
        expectSoundSolid(body);
        expectUniqueIds(body);
        if (c.volume > 0) {
            EXPECT_NEAR(volumeOf(body), c.volume, 1e-6 * 1000);
        } else {
            EXPECT_LT(volumeOf(body), 1000 - 50) << "both sides narrow away from the line";
        }
        for (const gp_Pnt& p : c.fromTool ? onTool : onCurves) {
            short containment = KERNEL_POINT_OUTSIDE;
            api_ptent_rel(KERNEL_Pt(p.XYZ()), body, &containment);
            EXPECT_EQ(containment, KERNEL_POINT_BOUNDARY) << p.X() << " " << p.Y() << " " << p.Z();
        }
    }
    // A draft direction without length fails the taper on the curve path,
    // reported too.
    KOps4Entity* flat = partingFeature(parent, {0, 0, 0}, 5, 5);
    qozList curves;
    ringAt(5, curves);
    size_t before = alerts();
    EXPECT_EQ(GEI_SolidPartingLine(parent, &curves, nullptr, flat), 0);
    ASSERT_EQ(alerts(), before + 1);
    EXPECT_NE(alertTexts().back().find(shipped().Str(6252)), std::string::npos) << alertTexts().back();
    EXPECT_EQ(bodyOf(flat), nullptr);
}

TEST_F(PartingLines, AnArcAcrossAFaceInItsOwnPlaneTapersTheFaceByRulingsThroughTheArc)
{
    // The front face parted along the arc through (0, 0, 5), (5, 0, 7) and
    // (10, 0, 5) (centre (5, 0, -0.25), radius 7.25, z(u) = sqrt(R^2 - u^2)
    // - 0.25 for u = x - 5). Every ruling leans inwards by the angle, so the
    // wedge taken off above the arc is tan(a) times the integral of
    // (10 - z)^2 / 2, and below it tan(b) times that of z^2 / 2.
    const double R = 7.25, h = 10.25;
    const double q = 5 * 5.25 + R * R * std::asin(5 / R);  // the integral of sqrt(R^2 - u^2) over [-5, 5]
    const double above = (10 * h * h + 10 * R * R - 250.0 / 3 - 2 * h * q) / 2;
    const double below = (10 * R * R - 250.0 / 3 - 0.5 * q + 0.625) / 2;
    struct Case {
        const char* name;
        double first, second, volume;
    } cases[] = {
        {"the upper side by 5", 5, 0, 1000 - std::tan(5 * kDegrees) * above},
        {"both sides, 5 and 3", 5, 3, 1000 - std::tan(5 * kDegrees) * above - std::tan(3 * kDegrees) * below},
    };
    const double sweep = 2 * std::atan2(5.0, 5.25) * 180 / M_PI;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveDouble* arc = keep(makeCircle({5, 0, -0.25}, {0, 1, 0}, {-5 / 7.25, 0, 5.25 / 7.25}, 7.25, 0, sweep));
        qozList curves;
        fill(curves, {arc});
        KOps4Entity* part = partingFeature(parent, {0, 0, 1}, c.first, c.second);
        ASSERT_EQ(GEI_SolidPartingLine(parent, &curves, nullptr, part), 1) << (alertTexts().empty() ? "" : alertTexts()[0]);
        BODY* body = bodyOf(part);
        expectSoundSolid(body);
        EXPECT_NEAR(volumeOf(body), c.volume, 1e-6 * 1000);
        // The arc stays on the body: its points lie on the boundary.
        for (double t : {0.0, 0.2, 0.5, 0.8, 1.0}) {
            gp_Pnt p = edgePoint(GEI_GetEdge(arc), t);
            BRepExtrema_DistShapeShape gap(BRepBuilderAPI_MakeVertex(p).Vertex(), KERNEL_Shape(body));
            EXPECT_LT(gap.Value(), 1e-6) << t;
            short containment = KERNEL_POINT_OUTSIDE;
            api_ptent_rel(KERNEL_Pt(p.XYZ()), body, &containment);
            EXPECT_EQ(containment, KERNEL_POINT_BOUNDARY) << t;
        }
        EXPECT_EQ(alerts(), 0u);
    }
}

TEST_F(PartingLines, ALineThatLeavesEveryPlaneAcrossADrumOrAConeTapersItsSidesByRulingsThroughTheLine)
{
    // A drum (or a cone) about z from radius a at z = 0 to b at z = 10,
    // r(z) = a + (b - a) z / 10, parted where a cylinder of radius 20 about
    // the line z = -15 along y cuts it: at the angle t the line is at the
    // height h where (r(h) cos t)^2 + (h + 15)^2 = 400, rising and falling
    // round the body, in no plane. Each side leans in from the line by its
    // angle, in the plane through the axis, so a side of height H from the
    // line keeps (r^2 H - r T H^2 + T^2 H^3 / 3) / 2 of the section, r =
    // r(h), T the angle's tangent; an untapered side below keeps the
    // integral of r(z)^2 / 2 up to h.
    struct Case {
        const char* body;
        double a, b, first, second;
    };
    for (const Case c : {Case{"drum", 5, 5, 5, 0}, Case{"drum", 5, 5, 5, 3}, Case{"drum", 5, 5, 2, 7},
                         Case{"cone", 6, 4, 5, 0}, Case{"cone", 6, 4, 5, 3}}) {
        SCOPED_TRACE(testing::Message() << c.body << " " << c.first << " " << c.second);
        const double slope = (c.b - c.a) / 10;
        auto radius = [&](double z) { return c.a + slope * z; };
        auto h = [&](double t) {
            double z = 5;
            for (int i = 0; i < 60; i++) {
                const double r = radius(z), cc = std::cos(t) * std::cos(t);
                z -= (r * r * cc + (z + 15) * (z + 15) - 400) / (2 * slope * r * cc + 2 * (z + 15));
            }
            return z;
        };
        auto kept = [](double r, double H, double degrees) {
            const double T = std::tan(degrees * kDegrees);
            return (r * r * H - r * T * H * H + T * T * H * H * H / 3) / 2;
        };
        auto below = [&](double z) {
            return slope == 0 ? c.a * c.a * z / 2 : (std::pow(radius(z), 3) - std::pow(c.a, 3)) / (6 * slope);
        };
        constexpr int kSteps = 2000;  // a periodic integrand: the trapezoid rule is exact to rounding
        double volume = 0;
        for (int k = 0; k < kSteps; k++) {
            const double t = 2 * M_PI * k / kSteps, z = h(t), r = radius(z);
            volume += kept(r, 10 - z, c.first) + (c.second != 0 ? kept(r, z, c.second) : below(z));
        }
        volume *= 2 * M_PI / kSteps;
        KOps4Entity* body =
            solid(c.a == c.b ? BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DZ()), c.a, 10).Shape()
                             : BRepPrimAPI_MakeCone(gp_Ax2(gp::Origin(), gp::DZ()), c.a, c.b, 10).Shape(),
                  16);
        KOps4Entity* tool = surface(partingCylinder());
        KOps4Entity* part = partingFeature(body, {0, 0, 1}, c.first, c.second);
        ASSERT_EQ(GEI_SolidPartingLine(body, nullptr, tool, part), 1) << (alertTexts().empty() ? "" : alertTexts()[0]);
        expectSoundSolid(bodyOf(part));
        expectUniqueIds(bodyOf(part));
        EXPECT_NEAR(volumeOf(bodyOf(part)), volume, 1e-6 * volume);
        // The line stays on the body, and each side leans from it by its angle.
        for (double t = 0.1; t < 2 * M_PI; t += 0.7) {
            const double z = h(t), r = radius(z);
            auto at = [&](double height, double degrees) {
                const double out = r - std::abs(height) * std::tan(degrees * kDegrees);
                return gp_Pnt(out * std::cos(t), out * std::sin(t), z + height);
            };
            for (const gp_Pnt& p : {at(0, 0), at(10 - z - 1, c.first), at(-z + 1, c.second)}) {
                if (c.second == 0 && c.a != c.b && p.Z() < z)
                    continue;  // the cone's own side below
                BRepExtrema_DistShapeShape gap(BRepBuilderAPI_MakeVertex(p).Vertex(), KERNEL_Shape(bodyOf(part)));
                ASSERT_TRUE(gap.IsDone());
                EXPECT_LT(gap.Value(), 1e-7) << t << " " << p.Z();
            }
        }
    }
    EXPECT_EQ(alerts(), 0u);
}

TEST_F(PartingLines, ADrumWithABoreHasBothItsSidesAndTheBoreTaperedThroughTheirLines)
{
    // The drum of radius 5 with a bore of radius 1 along its axis, parted
    // by the same cylinder: the line runs round the outside at h5 and round
    // the bore at h1, hr(t) = -15 + sqrt(400 - r^2 cos^2 t). Above the lines
    // the outside leans in and the bore opens out by 5 degrees; at the angle
    // t the outside loses (5 T H^2 - T^2 H^3 / 3) / 2 of the section and the
    // bore (T H^2 + T^2 H^3 / 3) / 2, H the height from the line to the top.
    auto h = [](double r, double t) { return -15 + std::sqrt(400 - r * r * std::cos(t) * std::cos(t)); };
    const double T = std::tan(5 * kDegrees);
    constexpr int kSteps = 2000;  // a periodic integrand: the trapezoid rule is exact to rounding
    double lost = 0;
    for (int k = 0; k < kSteps; k++) {
        const double t = 2 * M_PI * k / kSteps, outside = 10 - h(5, t), bore = 10 - h(1, t);
        lost += (5 * T * outside * outside - T * T * std::pow(outside, 3) / 3) / 2 +
                (T * bore * bore + T * T * std::pow(bore, 3) / 3) / 2;
    }
    lost *= 2 * M_PI / kSteps;
    BRepAlgoAPI_Cut bored(BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DZ()), 5, 10).Shape(),
                          BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp::DZ()), 1, 12).Shape());
    ASSERT_TRUE(bored.IsDone());
    KOps4Entity* drum = solid(bored.Shape(), 16);
    KOps4Entity* part = partingFeature(drum, {0, 0, 1}, 5, 0);
    ASSERT_EQ(GEI_SolidPartingLine(drum, nullptr, surface(partingCylinder()), part), 1)
        << (alertTexts().empty() ? "" : alertTexts()[0]);
    expectSoundSolid(bodyOf(part));
    expectUniqueIds(bodyOf(part));
    const double volume = M_PI * 240 - lost;
    EXPECT_NEAR(volumeOf(bodyOf(part)), volume, 1e-6 * volume);
    for (double t = 0.1; t < 2 * M_PI; t += 0.7)
        for (const auto& [r, lean] : {std::pair{5.0, -T}, std::pair{1.0, T}}) {
            const double z = h(r, t), out = r + lean * (9 - z);
            for (const gp_Pnt& p : {gp_Pnt(r * std::cos(t), r * std::sin(t), z),
                                    gp_Pnt(out * std::cos(t), out * std::sin(t), 9.0)}) {
                BRepExtrema_DistShapeShape gap(BRepBuilderAPI_MakeVertex(p).Vertex(), KERNEL_Shape(bodyOf(part)));
                ASSERT_TRUE(gap.IsDone());
                EXPECT_LT(gap.Value(), 1e-7) << r << " " << t << " " << p.Z();
            }
        }
    EXPECT_EQ(alerts(), 0u);
}

TEST_F(PartingLines, ALineThatLeavesEveryPlaneBelowARoundCapFailsWithItsShippedMessage)
{
    // The drum's side runs from the line up to a dome, not a flat cap: the
    // sheet has no plane to end on, and the feature says so.
    BRepAlgoAPI_Fuse domed(BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DZ()), 5, 10).Shape(),
                           BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 10), 5).Shape());
    ASSERT_TRUE(domed.IsDone());
    ShapeUpgrade_UnifySameDomain unify(domed.Shape());
    unify.Build();
    KOps4Entity* drum = solid(unify.Shape(), 16);
    KOps4Entity* tool = surface(partingCylinder());
    KOps4Entity* part = partingFeature(drum, {0, 0, 1}, 5, 0);
    EXPECT_EQ(GEI_SolidPartingLine(drum, nullptr, tool, part), 0);
    ASSERT_EQ(alerts(), 1u);
    EXPECT_NE(alertTexts()[0].find(shipped().Str(5373)), std::string::npos) << alertTexts()[0];
    EXPECT_EQ(bodyOf(part), nullptr);
}

TEST_F(PartingLines, ATiltedPartingPlaneIsFollowedWithinTheTolerance)
{
    // A plane through the box at a slant: on the front and back faces the
    // line is straight and slanted, on the sides it lies across the
    // direction. Every face turns about its own line.
    gp_Pln slant(gp_Pnt(5, 5, 5), gp_Dir(0.2, 0, 1));
    KOps4Entity* tool = surface(BRepBuilderAPI_MakeFace(slant, -20, 20, -20, 20));
    KOps4Entity* part = partingFeature(parent, {0, 0, 1}, 5, 5);
    ASSERT_EQ(GEI_SolidPartingLine(parent, nullptr, tool, part), 1);
    expectSoundSolid(bodyOf(part));
    EXPECT_LT(volumeOf(part), 1000 - 50);
    // The faces still pass through the line, at the corners and between them.
    for (Pt3D p : {Pt3D(0, 0, 6), Pt3D(10, 0, 4), Pt3D(0, 10, 6), Pt3D(10, 10, 4), Pt3D(5, 0, 5), Pt3D(0, 5, 6)}) {
        short containment = KERNEL_POINT_OUTSIDE;
        api_ptent_rel(p, bodyOf(part), &containment);
        EXPECT_EQ(containment, KERNEL_POINT_BOUNDARY) << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_EQ(alerts(), 0u);
}

TEST_F(PartingLines, MoreThanThreeHundredPartingEdgesAreAllTapered)
{
    // A prism on a 301-gon of radius 10 parted at half height: 301 parting
    // edges, every upper side turned.
    const int n = 301;
    BRepBuilderAPI_MakePolygon outline;
    for (int i = 0; i < n; i++)
        outline.Add(gp_Pnt(10 * std::cos(2 * M_PI * i / n), 10 * std::sin(2 * M_PI * i / n), 0));
    outline.Close();
    TopoDS_Face base = BRepBuilderAPI_MakeFace(outline.Wire(), Standard_True).Face();
    KOps4Entity* prism = solid(BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, 10)).Shape(), 16);
    KOps4Entity* sheet = surface(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1)), -20, 20, -20, 20));
    KOps4Entity* part = partingFeature(prism, {0, 0, 1}, 5, 0);
    ASSERT_EQ(GEI_SolidPartingLine(prism, nullptr, sheet, part), 1);
    expectSoundSolid(bodyOf(part));
    auto area = [&](double apothem) { return n * apothem * apothem * std::tan(M_PI / n); };
    const double a0 = 10 * std::cos(M_PI / n), a1 = a0 - 5 * std::tan(5 * kDegrees);
    const double upper = 5.0 / 3.0 * (area(a0) + area(a1) + std::sqrt(area(a0) * area(a1)));
    EXPECT_NEAR(volumeOf(part), upper + 5 * area(a0), 1e-6);
}

TEST_F(PartingLines, AStopAskedForDuringTheImprintEndsQuietly)
{
    // Escape at the first poll, and the user confirms: the operation ends
    // with the abort code, no failure alert and no curve shown at fault.
    escapeAtNextPoll();
    qozList curves;
    ringAt(5, curves);
    KOps4Entity* part = partingFeature(parent, {0, 0, 1}, 5, 5);
    DrawRecord::current() = DrawRecord{};
    EXPECT_EQ(GEI_SolidPartingLine(parent, &curves, nullptr, part), 0);
    KERNEL_Upcalls().keyHit = nullptr;
    EXPECT_EQ(globals->errorCode, 333);
    EXPECT_EQ(alerts(), 1u) << "only the question";
    EXPECT_EQ(std::count(DrawRecord::current().colours.begin(), DrawRecord::current().colours.end(), 3), 0);
    EXPECT_EQ(bodyOf(part), nullptr);
    globals->errorCode = 0;
}

TEST_F(PartingLines, SameEdgeComparesEndsLengthsAndMiddles)
{
    std::unique_ptr<CurveDouble> arc(
        makeCircle({5, 0, 0}, {0, 0, 1}, {-1, 0, 0}, 5, 0, 180));  // from (0,0,0) over the top to (10,0,0)
    arc->Regen();
    struct Case {
        const char* name;
        EntData* other;
        short same;
    };
    EntData* base = line({0, 0, 0}, {10, 0, 0});
    const Case cases[] = {
        {"the same line", line({0, 0, 0}, {10, 0, 0}), 1},
        {"the line run the other way", line({10, 0, 0}, {0, 0, 0}), 1},
        {"an end off by 2e-5", line({0, 0, 0}, {10.00002, 0, 0}), 0},
        {"a shorter piece", line({0, 0, 0}, {5, 0, 0}), 0},
        {"an arc between the same ends", arc.get(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSameEdge(GEI_GetEdge(base), GEI_GetEdge(c.other)), c.same);
    }
    EXPECT_EQ(IsSameEdge(nullptr, GEI_GetEdge(base)), 0);
    // An edge between the same ends whose curve cannot be evaluated (an
    // offset along its own tangent has no offset direction): the kernel's
    // error is no evidence of sameness.
    Handle(Geom_Curve) along = new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
    Handle(Geom_Curve) broken = new Geom_OffsetCurve(along, 1.0, gp_Dir(1, 0, 0));
    EXPECT_ANY_THROW(broken->Value(5));
    BRep_Builder builder;
    TopoDS_Edge bad;
    builder.MakeEdge(bad, broken, 1e-7);
    builder.Add(bad, BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex().Oriented(TopAbs_FORWARD));
    builder.Add(bad, BRepBuilderAPI_MakeVertex(gp_Pnt(10, 0, 0)).Vertex().Oriented(TopAbs_REVERSED));
    builder.Range(bad, 0, 10);
    EDGE* unreadable = KERNEL_MakeFreeEdge(bad);
    ASSERT_NE(unreadable, nullptr);
    EXPECT_EQ(IsSameEdge(GEI_GetEdge(base), unreadable), 0);
    EXPECT_EQ(IsSameEdge(unreadable, unreadable), 0);
    Delete(unreadable);
    EXPECT_EQ(IsSameEdge(GEI_GetEdge(base), nullptr), 0);
    // An edge of a body and a free edge along it.
    std::vector<EDGE*> edges;
    api_get_edges(bodyOf(parent), edges);
    int matches = 0;
    for (EDGE* e : edges)
        matches += IsSameEdge(e, GEI_GetEdge(base));
    EXPECT_EQ(matches, 1);
}

TEST_F(PartingLines, AFaceMiddleLiesInsideTheFace)
{
    // An L-shaped face: the middle of its parameter box lies outside it.
    BRepBuilderAPI_MakePolygon outline;
    for (gp_Pnt p : {gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 2, 0), gp_Pnt(2, 2, 0), gp_Pnt(2, 10, 0),
                     gp_Pnt(0, 10, 0)})
        outline.Add(p);
    outline.Close();
    TopoDS_Face ell = BRepBuilderAPI_MakeFace(outline.Wire(), Standard_True).Face();
    std::unique_ptr<BODY> sheet(KERNEL_MakeBody(ell));
    std::vector<FACE*> faces;
    api_get_faces(sheet.get(), faces);
    ASSERT_EQ(faces.size(), 1u);
    Pt3D middle = CalcFacePt(faces[0]);
    BRepClass_FaceClassifier inside(ell, KERNEL_Pnt(middle), 1e-7);
    EXPECT_EQ(inside.State(), TopAbs_IN) << middle.x << " " << middle.y;
    // The top face of the box: its centre.
    std::vector<FACE*> boxFaces;
    api_get_faces(bodyOf(parent), boxFaces);
    bool top = false;
    for (FACE* f : boxFaces) {
        Pt3D p = CalcFacePt(f);
        top = top || near(p, {5, 5, 10}, 1e-9);
    }
    EXPECT_TRUE(top);
    EXPECT_TRUE(near(CalcFacePt(nullptr), {0, 0, 0}));
}
