/*
 * Builds lines, arcs and splines as test doubles, passes them to the kernel's curve functions and
 * measures what comes back against points, radii and distances worked out by hand. A successful
 * call returns 1 and hands over new curves through an out pointer or a list, and the test gives
 * these to a MadeCurves that keeps them while they are sampled. The sources belong to the test's
 * own locals, so they must stay in scope until the last check that measures against them. Refused
 * calls return 0, and where messages matter the test installs an alert upcall that counts them.
 */
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <cmath>
#include <memory>

#include "base/qoz_list.h"
#include "curve_doubles.h"
#include "made_curves.h"

using CurveConstruction = CurveTest;

namespace {

// The caller owns the curve. Tests pass on its raw pointer, so the returned unique_ptr has to be
// kept in a local.
std::unique_ptr<CurveDouble> line(const Pt3D& a, const Pt3D& b)
{
    std::unique_ptr<CurveDouble> c(makeLine(a, b));
    c->Regen();
    return c;
}

// Angles are in degrees, counted from x and turning counterclockwise about the normal: with the
// defaults, radius 3 from 0 to 90 runs from (3, 0, 0) to (0, 3, 0).
std::unique_ptr<CurveDouble> circle(const Pt3D& centre, double r, double start = 0, double end = 360,
                                    const Pt3D& normal = Pt3D(0, 0, 1), const Pt3D& x = Pt3D(1, 0, 0))
{
    std::unique_ptr<CurveDouble> c(makeCircle(centre, normal, x, r, start, end));
    c->Regen();
    return c;
}

// The distance of a point from a curve (all of its kernel entity).
double distanceTo(EntData* curve, const Pt3D& p)
{
    ENTITY* own = GEI_GetCurveEntity(curve);
    // The entity may be missing, a whole body or a part of one, and the last two find their shape
    // in different ways.
    TopoDS_Shape shape = own == nullptr                      ? TopoDS_Shape()
                         : own->Kind() == KernelKind::Body ? KERNEL_Shape(static_cast<BODY*>(own))
                                                             : KERNEL_SubShape(own);
    // A curve without a shape counts as immensely far away, so a comparison fails with a number
    // and the extrema search never sees a null shape.
    if (shape.IsNull())
        return 1e300;
    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(KERNEL_Pnt(p)).Vertex(), shape);
    return d.Value();
}

double dist(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

}  // namespace

// A line along x with normal z has tangent cross normal (0, -1, 0), so the distance 2 moves it to
// y = -2. On a counterclockwise circle the same product points away from the centre, so a positive
// distance makes the circle larger.
TEST_F(CurveConstruction, OffsetsOfSingleCurvesGoToTheSideOfTangentCrossNormal)
{
    auto straight = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto round = circle(Pt3D(1, 1, 0), 5);
    auto arc = circle(Pt3D(0, 0, 0), 3, 0, 90);
    struct Row {
        const char* name;
        CurveDouble* curve;
        double distance;
        // Every point of the offset is |distance| from the source, on this side:
        Pt3D probe;     // a point on the source
        Pt3D expected;  // its offset image
    } rows[] = {
        {"line right", straight.get(), 2, Pt3D(5, 0, 0), Pt3D(5, -2, 0)},
        {"line left", straight.get(), -2, Pt3D(5, 0, 0), Pt3D(5, 2, 0)},
        {"circle out", round.get(), 1, Pt3D(6, 1, 0), Pt3D(7, 1, 0)},
        {"circle in", round.get(), -1, Pt3D(6, 1, 0), Pt3D(5, 1, 0)},
        {"arc out", arc.get(), 0.5, Pt3D(0, 3, 0), Pt3D(0, 3.5, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EntData* out = nullptr;
        ASSERT_EQ(GEI_OffsetCurve(r.curve, Pt3D(0, 0, 1), r.distance, 0.1, &out), 1);
        MadeCurves made;
        made.add(out);
        // The samples show that the offset keeps its distance, which would hold on the wrong side
        // too. The expected point then settles the side.
        for (const Pt3D& p : sample(out))
            EXPECT_NEAR(distanceTo(r.curve, p), std::abs(r.distance), 1e-6);
        EXPECT_NEAR(distanceTo(out, r.expected), 0.0, 1e-6);
    }
}

// The offsets of the two lines are y = -1, ending at (4, -1), and x = 5, starting at (5, 0). Mode
// 1 joins these ends with an arc of radius 1 about (4, 0), and mode 2 runs both lines on until
// they meet.
TEST_F(CurveConstruction, ChainOffsetsRoundOrExtendTheGapAtACorner)
{
    auto a = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    auto b = line(Pt3D(4, 0, 0), Pt3D(4, 3, 0));
    qozList chain;
    EntData* pa = a.get();
    EntData* pb = b.get();
    chain.Add(pa);
    chain.Add(pb);
    struct Row {
        const char* name;
        short mode;
        bool arcAtCorner;
    } rows[] = {{"round", 1, true}, {"extended", 2, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        qozList out;
        ASSERT_EQ(GEI_OffsetCollection(&chain, 1.0, r.mode, &out), 1);
        MadeCurves made;
        // The list is still counted after this, so take must leave its entries in place.
        made.take(out);
        ASSERT_GE(out.Count(), 2);
        bool circleFound = false, cornerFound = false;
        for (auto& c : made.curves) {
            circleFound = circleFound || c->m_flags.type == ENT_CIRCLE;
            for (const Pt3D& p : sample(c.get())) {
                double d = std::min(distanceTo(a.get(), p), distanceTo(b.get(), p));
                // The extended corner (5, -1) is the square root of 2 away from (4, 0), so the
                // constant distance holds for the rounded offset only.
                if (r.arcAtCorner) {
                    EXPECT_NEAR(d, 1.0, 1e-6) << "every point of a rounded offset is one unit off";
                }
                cornerFound = cornerFound || dist(p, Pt3D(5, -1, 0)) < 1e-6;
            }
        }
        EXPECT_EQ(circleFound, r.arcAtCorner);
        EXPECT_EQ(cornerFound, !r.arcAtCorner) << "the extended pieces meet at (5, -1)";
    }
    // Two curves that do not touch are offset each on its own.
    auto far = line(Pt3D(0, 10, 0), Pt3D(4, 10, 0));
    qozList apart;
    EntData* pf = far.get();
    apart.Add(pa);
    apart.Add(pf);
    qozList out;
    // The lines are 10 apart and the offset is 1, so the smaller of the two distances belongs to
    // the line a piece came from.
    ASSERT_EQ(GEI_OffsetCollection(&apart, 1.0, 0, &out), 1);
    MadeCurves made;
    made.take(out);
    EXPECT_EQ(out.Count(), 2);
    for (auto& c : made.curves)
        for (const Pt3D& p : sample(c.get()))
            EXPECT_NEAR(std::min(distanceTo(a.get(), p), distanceTo(far.get(), p)), 1.0, 1e-6);
}

// Crossing lines allow a fillet in each of their four quadrants, and the picks choose one: (3, 0)
// and (0, -3) give the centre (2, -2).
TEST_F(CurveConstruction, FilletsTouchBothCurvesNearThePicks)
{
    auto x1 = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto y1 = line(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    auto xc = line(Pt3D(-5, 0, 0), Pt3D(5, 0, 0));
    auto yc = line(Pt3D(0, -5, 0), Pt3D(0, 5, 0));
    auto base = line(Pt3D(-10, 0, 0), Pt3D(10, 0, 0));
    auto ring = circle(Pt3D(0, 5, 0), 3);
    // In the row with the circle, the fillet's centre lies 1.5 above the line and 3 + 1.5 = 4.5
    // from (0, 5). Its x is therefore the root of 4.5 squared less 3.5 squared, which is the root
    // of 8. The touching point on the circle lies 3 / 4.5 of the way from (0, 5) to that centre.
    const double s8 = std::sqrt(8.0);
    struct Row {
        const char* name;
        CurveDouble *a, *b;
        double radius;
        Pt3D pickA, pickB;
        Pt3D centre, touchA, touchB;
    } rows[] = {
        {"corner", x1.get(), y1.get(), 2, Pt3D(5, 0, 0), Pt3D(0, 5, 0), Pt3D(2, 2, 0), Pt3D(2, 0, 0), Pt3D(0, 2, 0)},
        {"crossing", xc.get(), yc.get(), 2, Pt3D(3, 0, 0), Pt3D(0, -3, 0), Pt3D(2, -2, 0), Pt3D(2, 0, 0),
         Pt3D(0, -2, 0)},
        {"line and circle", base.get(), ring.get(), 1.5, Pt3D(3, 0, 0), Pt3D(2, 3, 0), Pt3D(s8, 1.5, 0),
         Pt3D(s8, 0, 0), Pt3D(s8 * 3 / 4.5, 5 - 3.5 * 3 / 4.5, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EntData* out = nullptr;
        ASSERT_EQ(GEI_FilletCurve(r.a, r.b, r.radius, r.pickA, r.pickB, &out), 1);
        MadeCurves made;
        made.add(out);
        CircleData arc = circleOf(out);
        ASSERT_TRUE(arc.ok);
        EXPECT_TRUE(near(arc.centre, r.centre, 1e-7)) << arc.centre.x << " " << arc.centre.y;
        EXPECT_NEAR(arc.radius, r.radius, 1e-9);
        // One step yields just the two ends. Their order is part of the check: the fillet starts
        // on the first curve and ends on the second.
        std::vector<Pt3D> ends = sample(out, 1);
        EXPECT_TRUE(near(ends[0], r.touchA, 1e-7)) << ends[0].x << " " << ends[0].y;
        EXPECT_TRUE(near(ends[1], r.touchB, 1e-7)) << ends[1].x << " " << ends[1].y;
        // The rest of the same circle would share centre, radius and both end points, so only the
        // sweep tells that the short arc was returned.
        EXPECT_LT(arc.sweep, 180.0);
    }
    // Parallel lines closer than twice the radius have no fillet.
    auto p1 = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto p2 = line(Pt3D(0, 1, 0), Pt3D(10, 1, 0));
    EntData* none = nullptr;
    // The lines are 1 apart, so a circle that touches both has a radius of 0.5 and never 2.
    EXPECT_EQ(GEI_FilletCurve(p1.get(), p2.get(), 2, Pt3D(5, 0, 0), Pt3D(5, 1, 0), &none), 0);
    EXPECT_EQ(none, nullptr);
}

TEST_F(CurveConstruction, CirclesTangentToThreeCurves)
{
    auto bottom = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    auto side = line(Pt3D(0, 0, 0), Pt3D(0, 3, 0));
    auto slope = line(Pt3D(4, 0, 0), Pt3D(0, 3, 0));
    auto xAxis = line(Pt3D(0, 0, 0), Pt3D(20, 0, 0));
    auto yAxis = line(Pt3D(0, 0, 0), Pt3D(0, 20, 0));
    auto ball = circle(Pt3D(5, 5, 0), 1);
    // A circle touching both axes has its centre at (a, a) and radius a. Touching the small circle
    // from outside means sqrt(2) * (5 - a) = a + 1, which gives a = 2.515 or so.
    const double a = (5 * std::sqrt(2.0) - 1) / (1 + std::sqrt(2.0));
    struct Row {
        const char* name;
        EntData* curves[3];
        Pt3D picks[3];
        Pt3D centre;
        double radius;
    } rows[] = {
        // The circle inscribed in the 3-4-5 triangle.
        {"incircle", {bottom.get(), side.get(), slope.get()}, {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(2, 1.5, 0)},
         Pt3D(1, 1, 0), 1.0},
        // Touching both axes and the outside of the small circle.
        {"two lines and a circle", {xAxis.get(), yAxis.get(), ball.get()},
         {Pt3D(a, 0, 0), Pt3D(0, a, 0), Pt3D(4.3, 4.3, 0)}, Pt3D(a, a, 0), a},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The row is const, so its pointers are copied into a plain array for the call.
        EntData* curves[3] = {r.curves[0], r.curves[1], r.curves[2]};
        EntData* out = nullptr;
        // A pick need not be the touching point: the slope is picked at its middle (2, 1.5), while
        // the inscribed circle touches it at (1.6, 1.8).
        ASSERT_EQ(GEI_CircleFrom3Curves(curves, r.picks, &out), 1);
        MadeCurves made;
        made.add(out);
        CircleData c = circleOf(out);
        ASSERT_TRUE(c.ok);
        EXPECT_TRUE(near(c.centre, r.centre, 1e-6)) << c.centre.x << " " << c.centre.y;
        EXPECT_NEAR(c.radius, r.radius, 1e-6);
        EXPECT_EQ(c.sweep, 360.0) << "always a full circle";
    }
}

TEST_F(CurveConstruction, BreakingACurveAtAPointOnIt)
{
    auto straight = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    qozList pieces;
    ASSERT_EQ(GEI_BreakCurve(straight.get(), Pt3D(3, 0, 0), &pieces), 1);
    MadeCurves made;
    made.take(pieces);
    ASSERT_EQ(pieces.Count(), 2);
    // The pieces come in the direction of the source, the one from its start to the break point
    // first.
    std::vector<Pt3D> first = sample(made.curves[0].get(), 1), second = sample(made.curves[1].get(), 1);
    EXPECT_TRUE(near(first[0], Pt3D(0, 0, 0)) && near(first[1], Pt3D(3, 0, 0)));
    EXPECT_TRUE(near(second[0], Pt3D(3, 0, 0)) && near(second[1], Pt3D(10, 0, 0)));
    // A full circle opens at the point.
    auto round = circle(Pt3D(0, 0, 0), 2);
    qozList open;
    ASSERT_EQ(GEI_BreakCurve(round.get(), Pt3D(0, 2, 0), &open), 1);
    made.take(open);
    ASSERT_EQ(open.Count(), 1);
    // The same holder took the two line pieces earlier, so the opened circle is its last curve.
    std::vector<Pt3D> ends = sample(made.curves.back().get(), 1);
    EXPECT_TRUE(near(ends[0], Pt3D(0, 2, 0), 1e-9));
    EXPECT_TRUE(near(ends[1], Pt3D(0, 2, 0), 1e-9));
    // A point off the curve: the kernel's message, nothing appended.
    static int alerts = 0;
    alerts = 0;
    // The counter is static so that a lambda without captures can raise it, and it is zeroed above
    // in case the test runs again in the same process.
    KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return ++alerts, 1; };
    qozList nothing;
    EXPECT_EQ(GEI_BreakCurve(straight.get(), Pt3D(3, 1, 0), &nothing), 0);
    EXPECT_EQ(nothing.Count(), 0);
    EXPECT_EQ(alerts, 1);
}

TEST_F(CurveConstruction, ProjectionOntoAPlaneKeepsTheWholeCurve)
{
    // A circle tilted 60 degrees about x, projected straight down: an ellipse
    // of radii 2 and 1.
    auto tilted = circle(Pt3D(0, 0, 5), 2, 0, 360, Pt3D(0, -std::sin(M_PI / 3), std::cos(M_PI / 3)), Pt3D(1, 0, 0));
    EntData* out = nullptr;
    ASSERT_EQ(GEI_ProjectCurve(tilted.get(), Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0, &out), 1);
    MadeCurves made;
    made.add(out);
    for (const Pt3D& p : sample(out)) {
        EXPECT_NEAR(p.z, 0.0, 1e-9);
        // The tilt shortens only the radius across the x axis, from 2 to 2 * cos(60 degrees) = 1,
        // so every projected point satisfies x squared / 4 + y squared = 1.
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0, 1e-6);
    }
    // A line far longer than 4000 comes back whole.
    auto longLine = line(Pt3D(-5000, 0, 3), Pt3D(5000, 0, 7));
    // The plane's normal has length 2, and the ends still have to land on z = 1, from heights of 3
    // and 7.
    ASSERT_EQ(GEI_ProjectCurve(longLine.get(), Pt3D(0, 0, 1), Pt3D(0, 0, 2), 0, &out), 1);
    made.add(out);
    std::vector<Pt3D> ends = sample(out, 1);
    EXPECT_TRUE(near(ends[0], Pt3D(-5000, 0, 1), 1e-6));
    EXPECT_TRUE(near(ends[1], Pt3D(5000, 0, 1), 1e-6)) << ends[1].x << " " << ends[1].y << " " << ends[1].z;
    // A spline that does not lie in a plane is refused.
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, 4);
    // The vectors from this point to the other three have the determinant -4, so no plane holds
    // all four points.
    pts->SetValue(1, gp_Pnt(0, 0, 0));
    pts->SetValue(2, gp_Pnt(1, 1, 0));
    pts->SetValue(3, gp_Pnt(2, 0, 1));
    pts->SetValue(4, gp_Pnt(3, 1, 3));
    GeomAPI_Interpolate fit(pts, Standard_False, 1e-9);
    fit.Perform();
    CurveDouble twisted(ENT_KERNEL_CURVE);
    twisted.regenerates = false;
    // The spline has no line or circle data to be built from, so its body is handed over directly.
    giveBody(twisted, KERNEL_MakeBody(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(fit.Curve()).Edge()).Wire()));
    // The pointer still names the projected line, so it is cleared to let the null check speak for
    // this call alone.
    out = nullptr;
    EXPECT_EQ(GEI_ProjectCurve(&twisted, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CurveConstruction, ScalingMovesTheControlPoints)
{
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, 4);
    for (int i = 1; i <= 4; i++)
        pts->SetValue(i, gp_Pnt(i, std::sin(double(i)), 0));
    GeomAPI_Interpolate fit(pts, Standard_False, 1e-9);
    fit.Perform();
    CurveDouble spline(ENT_KERNEL_CURVE);
    spline.regenerates = false;
    giveBody(spline, KERNEL_MakeBody(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(fit.Curve()).Edge()).Wire()));
    // Sampled beforehand, because the spline is scaled in place.
    std::vector<Pt3D> before = sample(&spline);
    Matrix4 stretch;
    // Only this entry is set. The check that y and z are kept relies on a new Matrix4 being the
    // identity.
    stretch.m[0][0] = 2.0;  // x doubled, y and z kept
    ASSERT_EQ(GEI_ScaleCurve(&spline, stretch), 1);
    std::vector<Pt3D> after = sample(&spline);
    ASSERT_EQ(before.size(), after.size());
    // Moving the control points by a linear map moves every point of the spline by the same map at
    // an unchanged parameter, so the samples pair up by index.
    for (size_t i = 0; i < before.size(); i++)
        EXPECT_TRUE(near(after[i], Pt3D(2 * before[i].x, before[i].y, before[i].z), 1e-9)) << i;
    TestEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_ScaleCurve(&none, stretch), 0) << "nothing scaled is no success";
}

TEST_F(CurveConstruction, BodyEdgesAndFacesAsCurvesAndMoves)
{
    TestEntity box(ENT_SOLID);
    BODY* body = giveBody(box, makeBoxBody(2, 3, 4));
    std::vector<long> ids = edgeIds(body);
    EntData* out = nullptr;
    ASSERT_EQ(GEI_ExplodeEdge(&box, ids[0], &out), 1);
    MadeCurves made;
    made.add(out);
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    // The first id and the first listed edge must name the same edge, so both listings have to run
    // in one order.
    EXPECT_LT(edgeGap(GEI_GetEdge(out), edges[0]), 1e-9);
    EXPECT_EQ(GEI_ExplodeEdge(&box, 999999, &out), 0);

    qozList curves;
    // Set before the box is taken apart, since the curves are expected to carry the layer of their
    // source.
    box.m_flags.layerId = 7;
    ASSERT_EQ(GEI_QOZToCurves(&box, 1, 0, nullptr, nullptr, &curves, nullptr), 1);
    made.take(curves);
    EXPECT_EQ(curves.Count(), 12);
    for (long i = 0; i < curves.Count(); i++)
        EXPECT_EQ(static_cast<EntData*>(curves.Data(i))->m_flags.layerId, 7);

    // The top face (four corners) moved so that its middle lies on the target.
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    ASSERT_EQ(TranslateFace(faces[0], Pt3D(10, 10, 10)), 1);
    std::vector<VERTEX*> corners;
    api_get_vertices(faces[0], corners);
    // Corners 0 and 2 are taken as opposite ones, which needs the vertices to be listed around the
    // face. Their midpoint is then the middle of the rectangle.
    Pt3D a = KERNEL_VertexPoint(corners[0]), c = KERNEL_VertexPoint(corners[2]);
    EXPECT_TRUE(near(Pt3D((a.x + c.x) / 2, (a.y + c.y) / 2, (a.z + c.z) / 2), Pt3D(10, 10, 10), 1e-9));
}

TEST_F(CurveConstruction, AFillCurveTakesTheCurvatureOfTheOtherCurvesEnds)
{
    auto small = circle(Pt3D(0, 0, 0), 2, 0, 90);  // ends at (0, 2), curvature (0, -0.5, 0)
    auto large = circle(Pt3D(0, 0, 0), 4, 0, 90);  // ends at (0, 4), curvature (0, -0.25, 0)
    auto straight = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    EntData* out = nullptr;
    // The first curve sets the curvature at the start and the second the one at the end, while the
    // third supplies the end points and tangents. An arc's curvature is 1 / radius towards its
    // centre, so radius 2 gives 0.5 and radius 4 gives 0.25.
    ASSERT_EQ(GEI_FillCurve(small.get(), large.get(), straight.get(), &out), 1);
    MadeCurves made;
    made.add(out);
    Pt3D p, k;
    // Parameters run from 0 at the start of the curve to 1 at its end, whatever its length.
    ASSERT_EQ(GEI_CurveCurvature(out, 0.0, &p, &k), 1);
    EXPECT_TRUE(near(p, Pt3D(0, 0, 0), 1e-9));
    EXPECT_TRUE(near(k, Pt3D(0, -0.5, 0), 1e-7)) << k.x << " " << k.y << " " << k.z;
    ASSERT_EQ(GEI_CurveCurvature(out, 1.0, &p, &k), 1);
    EXPECT_TRUE(near(p, Pt3D(10, 0, 0), 1e-9));
    EXPECT_TRUE(near(k, Pt3D(0, -0.25, 0), 1e-7)) << k.x << " " << k.y << " " << k.z;
    // The end tangents stay those of the line.
    Pt3D t0, t1;
    EdgeEvalPoint(GEI_GetEdge(out), 0.0, nullptr, &t0);
    EdgeEvalPoint(GEI_GetEdge(out), 1.0, nullptr, &t1);
    EXPECT_NEAR(t0.normal().x, 1.0, 1e-12);
    EXPECT_NEAR(t1.normal().x, 1.0, 1e-12);
    TestEntity none(ENT_SOLID);
    // A solid without a curve has no end curvature to offer, so the fill is refused.
    EXPECT_EQ(GEI_FillCurve(small.get(), &none, straight.get(), &out), 0);
}

TEST_F(CurveConstruction, AnOffsetThatSplitsComesBackAsOneCurve)
{
    // A polyline of two segments: its round offset has three pieces (two
    // lines and the arc at the corner), returned as one curve.
    std::unique_ptr<CurveDouble> bend(makeLine(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    // Replaces the two points of the line by three, which turns it into an open polyline with a
    // corner at (4, 0).
    bend->points({Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0)});
    bend->Regen();
    EntData* out = nullptr;
    ASSERT_EQ(GEI_OffsetCurve(bend.get(), Pt3D(0, 0, 1), 1.0, 0.1, &out), 1);
    MadeCurves made;
    made.add(out);
    std::vector<Pt3D> ends = sample(out, 1);
    // The source starts at (0, 0) and ends at (4, 3), and each end moves by 1 to the right of its
    // own segment, to (0, -1) and (5, 3).
    EXPECT_TRUE(near(ends[0], Pt3D(0, -1, 0), 1e-6)) << ends[0].x << " " << ends[0].y;
    EXPECT_TRUE(near(ends[1], Pt3D(5, 3, 0), 1e-6)) << ends[1].x << " " << ends[1].y;
    auto segment = [](const Pt3D& p, const Pt3D& a, const Pt3D& b) {
        Pt3D d = b - a;
        // The foot of the perpendicular is clamped to the segment, so points beyond an end are
        // measured to that end. The arc point (4.6, -0.8) gives 1.15 on the first segment, clamped
        // to 1, and so lies 1 away from (4, 0).
        double t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
        return dist(p, Pt3D(a.x + t * d.x, a.y + t * d.y, 0));
    };
    for (const Pt3D& p : sample(out, 32))
        EXPECT_NEAR(std::min(segment(p, Pt3D(0, 0, 0), Pt3D(4, 0, 0)), segment(p, Pt3D(4, 0, 0), Pt3D(4, 3, 0))), 1.0,
                    1e-5);
}

// A negative distance shrinks this counterclockwise ring, and 2 is more than its radius of 1, so
// no offset curve is left.
TEST_F(CurveConstruction, AChainOffsetThatCannotBeMadeIsReportedOnlyInMode0)
{
    auto ring = circle(Pt3D(0, 0, 0), 1);
    qozList chain;
    EntData* pr = ring.get();
    chain.Add(pr);
    static int alerts = 0;
    alerts = 0;
    KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return ++alerts, 1; };
    for (short mode : {1, 2}) {
        qozList out;
        EXPECT_EQ(GEI_OffsetCollection(&chain, -2.0, mode, &out), 0) << mode;
        EXPECT_EQ(out.Count(), 0);
    }
    // Checked before mode 0 runs, so the single alert counted at the end can come only from that
    // mode.
    EXPECT_EQ(alerts, 0);
    qozList out;
    EXPECT_EQ(GEI_OffsetCollection(&chain, -2.0, 0, &out), 0);
    EXPECT_EQ(alerts, 1);
}

TEST_F(CurveConstruction, ATriangularFaceIsNotMoved)
{
    TopoDS_Wire w = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)),
                                            BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0)),
                                            BRepBuilderAPI_MakeEdge(gp_Pnt(0, 1, 0), gp_Pnt(0, 0, 0)))
                        .Wire();
    std::unique_ptr<BODY> sheet(KERNEL_MakeBody(BRepBuilderAPI_MakeFace(w).Face()));
    std::vector<FACE*> faces;
    api_get_faces(sheet.get(), faces);
    EXPECT_EQ(TranslateFace(faces[0], Pt3D(5, 5, 5)), 0);
    // A refused move must leave the body where it was, with no transformation recorded.
    EXPECT_EQ(sheet->data().trsf.Form(), gp_Identity);
}

// The points come back in the order of the arguments, so the circle is passed once as the second
// curve and once as the first. In both rows the line's nearest point is its end: carried on
// without limit, the first line would run through the circle and the distance would be 0.
TEST_F(CurveConstruction, DistancesBetweenCurves)
{
    auto a = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // Passes over the first line at x = 5, three units higher, so the nearest points lie inside
    // both lines and not at their ends.
    auto skew = line(Pt3D(5, -5, 3), Pt3D(5, 5, 3));
    auto ring = circle(Pt3D(20, 0, 0), 2);
    auto far = line(Pt3D(30, 0, 0), Pt3D(40, 0, 0));
    struct Row {
        const char* name;
        EntData *a, *b;
        double distance;
        Pt3D onA, onB;
    } rows[] = {
        {"skew lines", a.get(), skew.get(), 3, Pt3D(5, 0, 0), Pt3D(5, 0, 3)},
        {"line and circle", a.get(), ring.get(), 8, Pt3D(10, 0, 0), Pt3D(18, 0, 0)},
        {"circle and line", ring.get(), far.get(), 8, Pt3D(22, 0, 0), Pt3D(30, 0, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Pt3D pa, pb;
        double d = 0;
        ASSERT_EQ(GEI_EntityDistance(r.a, r.b, &pa, &pb, &d), 1);
        EXPECT_NEAR(d, r.distance, 1e-7);
        EXPECT_TRUE(near(pa, r.onA, 1e-6)) << pa.x << " " << pa.y << " " << pa.z;
        EXPECT_TRUE(near(pb, r.onB, 1e-6)) << pb.x << " " << pb.y << " " << pb.z;
    }
}
