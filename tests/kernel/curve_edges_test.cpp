/*
 * Checks the conversions between curve entities, kernel edges and wire bodies in both directions,
 * the edge that a curve keeps, and the in-place reshaping of circular and elliptic edges. Curve
 * doubles go through the converters, the edges that come out are sampled at fractions of their
 * length of parameter, and edges turned back into curves arrive as doubles again, because the
 * fixture installs makers that build them. That is why results can be cast to CurveDouble.
 * Readers, makers and hooks are global state, set up and reset around the tests that use them.
 * Results handed out by pointer mostly go straight into a guard or a smart pointer, so a failed
 * assertion still frees them.
 */
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepLib_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_GCurve.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TVertex.hxx>
#include <GC_MakeArcOfEllipse.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Elips.hxx>

#include <functional>
#include <tuple>

#include "base/math/nurbs_elevate.h"
#include "base/math/nurbs_eval.h"
#include "base/math/math_upcalls.h"
#include "curve_doubles.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "base/qoz_list.h"

namespace {

using Make = std::function<CurveDouble*()>;

CurveDouble* cubicCurve()
{
    // A kernel curve that holds a spline edge as it stands.
    auto* c = new CurveDouble(ENT_KERNEL_CURVE);
    // Regen then answers 1 without converting anything, so the edge set below stays the curve's
    // edge. A real regeneration would have to derive an edge from a form, and this double has
    // none.
    c->regenerates = false;
    EDGE* edge = KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(sampleCubic()).Edge());
    // The entity takes the body that owns the free edge, not the edge itself. GEI_GetEdge finds
    // the edge again through that body.
    GEI_SetEntity(c, edge->Owner());
    return c;
}

// One case of the round trip. make builds a fresh curve that the test then owns, and backAs is the
// type expected on return, which for the conic differs from the type sent in.
struct RoundTrip {
    const char* name;
    Make make;
    EntType backAs;
};

// Neither of unit length (about 0.97) nor square to the X axis (1, 0, 0) that the cases pair it
// with, so these cases also need a frame whose axes are made orthonormal.
const Pt3D kTilted = Pt3D(0.2, -0.3, 0.9);

// Each curve becomes an edge, the edge a curve again, and that curve an
// edge that runs over the same points.
TEST_F(CurveTest, CurvesSurviveTheRoundTripThroughKernelEdges)
{
    // The arc over 0 ends at 390 rather than 30, because the maker takes the sweep as end minus
    // start: 390 - 300 = 90, where 30 would give -270. The tall ellipse has its larger radius
    // along Y, which an OCCT ellipse cannot hold directly, as its major radius may not be the
    // smaller one. The conic returns as a kernel curve, since the installed makers offer lines,
    // circles, ellipses and kernel curves.
    const RoundTrip cases[] = {
        {"line", [] { return makeLine({1, 2, 3}, {4, -1, 2}); }, ENT_LINE},
        {"arc", [] { return makeCircle({1, 1, 0}, {0, 0, 1}, {1, 0, 0}, 2, 30, 120); }, ENT_CIRCLE},
        {"arc over 0", [] { return makeCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3, 300, 390); }, ENT_CIRCLE},
        {"tilted arc", [] { return makeCircle({1, 2, 3}, kTilted, {1, 0, 0}, 1.5, 10, 250); }, ENT_CIRCLE},
        {"full circle", [] { return makeCircle({0, 0, 5}, {0, 1, 0}, {1, 0, 0}, 2, 0, 360); }, ENT_CIRCLE},
        {"ellipse arc", [] { return makeEllipse({0, 0, 0}, {0, 0, 1}, {1, 1, 0}, 4, 1.5, 20, 160); }, ENT_ELLIPSE},
        {"full ellipse", [] { return makeEllipse({2, 0, 1}, kTilted, {1, 0, 0}, 3, 2, 0, 360); }, ENT_ELLIPSE},
        {"tall ellipse", [] { return makeEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 5, 10, 100); }, ENT_ELLIPSE},
        {"conic", [] { return makeConic({0, 0, 0}, {4, 0, 0}, {2, 3, 0}, 0.7); }, ENT_KERNEL_CURVE},
        {"kernel curve", cubicCurve, ENT_KERNEL_CURVE},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CurveDouble> curve(c.make());
        EdgeGuard edge;
        ASSERT_EQ(GEI_QOZToEdge(curve.get(), &edge.edge), 1);
        EntData* back = nullptr;
        // No transform is given. The 2 is the resolution for the new curve, and back receives an
        // entity that the test has to delete.
        ASSERT_EQ(GEI_ConvertEdge(edge.edge, nullptr, 3, 2, &back), 1);
        std::unique_ptr<EntData> owned(back);
        EXPECT_EQ(back->m_flags.type, c.backAs);
        EdgeGuard again;
        ASSERT_EQ(GEI_QOZToEdge(back, &again.edge), 1);
        // Points are compared at equal fractions, so this checks direction as well as shape: a
        // curve that came back running the other way would show a gap even though it covers the
        // same points.
        EXPECT_LT(edgeGap(edge.edge, again.edge), 1e-7);
    }
}

// The edges lie where the curves' own data puts them.
TEST_F(CurveTest, EdgesLieOnTheCurvesTheyComeFrom)
{
    std::unique_ptr<CurveDouble> arc(makeCircle({1, 1, 0}, {0, 0, 1}, {0, 1, 0}, 2, 0, 90));
    EdgeGuard e;
    ASSERT_EQ(GEI_QOZToEdge(arc.get(), &e.edge), 1);
    // Angles count from the curve's own X axis, here (0, 1, 0). Angle 0 is therefore (1, 1 + 2,
    // 0), and 90 degrees lies along normal cross X axis = (-1, 0, 0), which gives (1 - 2, 1, 0).
    EXPECT_LT(edgePoint(e.edge, 0).Distance(gp_Pnt(1, 3, 0)), 1e-9);
    EXPECT_LT(edgePoint(e.edge, 1).Distance(gp_Pnt(-1, 1, 0)), 1e-9);

    // Y radius over X radius swaps the axes: major radius 5, ratio 0.4,
    // angles -80 to 10 about the Y axis, the same points as 10 to 100.
    std::unique_ptr<CurveDouble> tall(makeEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 5, 10, 100));
    EdgeGuard t;
    ASSERT_EQ(GEI_QOZToEdge(tall.get(), &t.edge), 1);
    BRepAdaptor_Curve a = adaptorOf(t.edge);
    ASSERT_EQ(a.GetType(), GeomAbs_Ellipse);
    EXPECT_NEAR(a.Ellipse().MajorRadius(), 5, 1e-12);
    EXPECT_NEAR(a.Ellipse().MinorRadius() / a.Ellipse().MajorRadius(), 0.4, 1e-12);
    // The start may differ by whole turns, since -80 and 280 degrees name the same point, so the
    // difference is taken modulo a full turn. The span on the next line has no such freedom.
    EXPECT_NEAR(std::remainder(a.FirstParameter() - -80 * M_PI / 180, 2 * M_PI), 0, 1e-12);
    EXPECT_NEAR(a.LastParameter() - a.FirstParameter(), 90 * M_PI / 180, 1e-12);
    double s = 10 * M_PI / 180;
    // The start has to be the point at the ellipse's own angle of 10 degrees, about (1.970,
    // 0.868), which shows that exchanging the axes moved no point.
    EXPECT_LT(edgePoint(t.edge, 0).Distance(gp_Pnt(2 * std::cos(s), 5 * std::sin(s), 0)), 1e-9);
}

TEST_F(CurveTest, SweepsAndSpansDecideBetweenArcsAndClosedCurves)
{
    struct Case {
        const char* name;
        Make make;
        bool closed;
    } cases[] = {
        {"circle of 359.9", [] { return makeCircle({}, {0, 0, 1}, {1, 0, 0}, 1, 0, 359.9); }, false},
        {"circle of 360", [] { return makeCircle({}, {0, 0, 1}, {1, 0, 0}, 1, 0, 360); }, true},
        {"ellipse of 359.99995", [] { return makeEllipse({}, {0, 0, 1}, {1, 0, 0}, 2, 1, 0, 359.99995); }, true},
        {"ellipse of 359.999", [] { return makeEllipse({}, {0, 0, 1}, {1, 0, 0}, 2, 1, 0, 359.999); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CurveDouble> curve(c.make());
        EdgeGuard e;
        ASSERT_EQ(GEI_QOZToEdge(curve.get(), &e.edge), 1);
        // For an edge, closed means that it starts and ends at one shared vertex. Two separate
        // vertices in the same place would not do.
        EXPECT_EQ(BRep_Tool::IsClosed(TopoDS::Edge(KERNEL_SubShape(e.edge))), c.closed);
    }
}

TEST_F(CurveTest, DegenerateCurvesGiveNoEdgeAndNoAlert)
{
    int alerts = 0;
    static int* counter;
    // The alert lambda captures nothing and reaches the local count through this static pointer,
    // so the pointer has to be set before the first conversion. The lambda counts the call and
    // then answers 1.
    counter = &alerts;
    KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return ++*counter, 1; };
    std::vector<std::unique_ptr<CurveDouble>> curves;
    // None of these sizes is exactly zero, so a test for zero alone would let them through. The
    // line is about 7.1e-7 long, the circle's radius and the ellipse's Y radius are 5e-7, and the
    // conic's apex lies 5e-5 from its end point.
    curves.emplace_back(makeLine({1, 1, 1}, {1 + 5e-7, 1, 1 - 5e-7}));
    curves.emplace_back(makeCircle({}, {0, 0, 1}, {1, 0, 0}, 5e-7, 0, 90));
    curves.emplace_back(makeEllipse({}, {0, 0, 1}, {1, 0, 0}, 2, 5e-7, 0, 90));
    curves.emplace_back(makeConic({0, 0, 0}, {4, 0, 0}, {4, 0.00005, 0}, 0.7));
    for (auto& c : curves) {
        EdgeGuard e;
        EXPECT_EQ(GEI_QOZToEdge(c.get(), &e.edge), 0);
        // The guard deletes whatever the converter leaves in this pointer, so a refused conversion
        // has to leave it null.
        EXPECT_EQ(e.edge, nullptr);
    }
    EXPECT_EQ(alerts, 0);
}

TEST_F(CurveTest, ThreePointArcsFallBackToTheirAngles)
{
    std::unique_ptr<CurveDouble> arc(makeCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, 90));
    arc->m_flags.SetSubType(8);
    arc->points({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});  // collinear: no arc through them
    EdgeGuard e;
    ASSERT_EQ(GEI_QOZToEdge(arc.get(), &e.edge), 1);
    // The three points lie on the X axis, so the end (0, 1, 0) can come only from the centre, the
    // radius and the end angle of 90 degrees.
    EXPECT_LT(edgePoint(e.edge, 1).Distance(gp_Pnt(0, 1, 0)), 1e-9);
    // Now the points do define an arc: its start, a point on it at 45 degrees and its end. They
    // describe the same quarter circle as the angles, whose middle is (0.7071, 0.7071, 0).
    arc->points({{1, 0, 0}, {M_SQRT1_2, M_SQRT1_2, 0}, {0, 1, 0}});
    EdgeGuard f;
    ASSERT_EQ(GEI_QOZToEdge(arc.get(), &f.edge), 1);
    EXPECT_LT(edgePoint(f.edge, 0.5).Distance(gp_Pnt(M_SQRT1_2, M_SQRT1_2, 0)), 1e-9);
}

// The program's rho (0.5 to 1) maps to the kernel's, which places the
// shoulder point between the chord's middle and the apex.
TEST_F(CurveTest, ConicShoulderFollowsTheMappedRho)
{
    // The pairs fit kernelRho = 2 rho - 1, held within 0.001 to 0.999: 0.75 gives 0.5 and 0.9
    // gives 0.8, while 0.5 and 1.0 would give 0 and 1 and are moved inside. At 0 the conic would
    // collapse onto its chord and at 1 onto the two lines through the apex.
    struct Case {
        double rho, kernelRho;
    } cases[] = {{0.75, 0.5}, {0.5, 0.001}, {1.0, 0.999}, {0.9, 0.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rho);
        std::unique_ptr<CurveDouble> conic(makeConic({0, 0, 0}, {4, 0, 0}, {2, 4, 0}, c.rho));
        EdgeGuard e;
        ASSERT_EQ(GEI_QOZToEdge(conic.get(), &e.edge), 1);
        // The shoulder is the point farthest from the chord: at the middle
        // parameter of the symmetric conic.
        BRepAdaptor_Curve a = adaptorOf(e.edge);
        gp_Pnt shoulder = a.Value((a.FirstParameter() + a.LastParameter()) / 2);
        // The chord's middle is (2, 0) and the apex (2, 4), so the shoulder lies at Y = 4 times
        // the kernel's rho. For the program's 0.75 that is 4 * 0.5 = 2.
        EXPECT_NEAR(shoulder.Y(), 4 * c.kernelRho, 1e-9);
        EXPECT_NEAR(shoulder.X(), 2, 1e-9);
    }
}

// Sub-kinds 2 and 4 give the ellipse inscribed in their parallelogram, cut
// at the ellipse's own points of its angles.
TEST_F(CurveTest, ParallelogramEllipsesEndAtTheirAngles)
{
    // Centre 0, X half-axis 3, Y half-axis 1, angles 0 to 90: the arc runs
    // from (3, 0) to (0, 1).
    std::unique_ptr<CurveDouble> e(makeEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3, 1, 0, 90, 2));
    // The first point is the centre, the second the end of the X half-axis and the third lies one
    // Y half-axis beyond it. They agree with the radii 3 and 1 given to the maker.
    e->points({{0, 0, 0}, {3, 0, 0}, {3, 1, 0}});
    EdgeGuard edge;
    ASSERT_EQ(GEI_QOZToEdge(e.get(), &edge.edge), 1);
    EXPECT_LT(edgePoint(edge.edge, 0).Distance(gp_Pnt(3, 0, 0)), 1e-6);
    EXPECT_LT(edgePoint(edge.edge, 1).Distance(gp_Pnt(0, 1, 0)), 1e-6);
    // The quarters lie on the ellipse itself (the exact rho of a quarter).
    for (int i = 0; i <= 20; i++) {
        gp_Pnt p = edgePoint(edge.edge, i / 20.0);
        // On an ellipse with half-axes 3 and 1, x * x / 9 + y * y is 1 at each point. The two sign
        // checks below hold the arc to the first quadrant, so one that went the long way round
        // from (3, 0) to (0, 1) would fail.
        EXPECT_NEAR(p.X() * p.X() / 9 + p.Y() * p.Y(), 1.0, 1e-6) << i;
        EXPECT_GE(p.X(), -1e-9);
        EXPECT_GE(p.Y(), -1e-9);
    }
    // Too narrow a parallelogram: the analytic form.
    e->points({{0, 0, 0}, {0.0004, 0, 0}, {0.0004, 1, 0}});
    // The points now give an X half-axis of 0.0004, but the double still has its radii 3 and 1 and
    // its angles, so there is an ellipse to fall back on. The curve type checked below shows which
    // form was taken.
    EdgeGuard analytic;
    ASSERT_EQ(GEI_QOZToEdge(e.get(), &analytic.edge), 1);
    EXPECT_EQ(adaptorOf(analytic.edge).GetType(), GeomAbs_Ellipse);
}

TEST_F(CurveTest, PolylinesKeepPointsFarFromTheLastOneKept)
{
    // Points 0.6e-5 apart: each is within 1e-5 of its predecessor, but every
    // second one is far enough from the last point kept.
    std::vector<Pt3D> dense;
    for (int i = 0; i <= 10; i++)
        dense.push_back(Pt3D(i * 0.6e-5, 0, 0));
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_PtsToWire(dense.data(), static_cast<long>(dense.size()), 0, 0, &wire), 1);
    std::unique_ptr<BODY> owned(wire);
    std::vector<VERTEX*> vertices;
    api_get_vertices(wire, vertices);
    // The first point is kept, the one at 0.6e-5 is dropped, the one at 1.2e-5 is kept, and so on:
    // points 0, 2, 4, 6, 8 and 10 remain. Measuring from the predecessor instead of from the last
    // point kept would drop each point after the first.
    EXPECT_EQ(vertices.size(), 6u);

    // The middle point lies 5e-6 from the first and drops out, so one edge from (0, 0, 0) to (1,
    // 0, 0) is left.
    Pt3D three[] = {{0, 0, 0}, {0.000005, 0, 0}, {1, 0, 0}};
    BODY* line = nullptr;
    ASSERT_EQ(GEI_PtsToWire(three, 3, 0, 0, &line), 1);
    std::unique_ptr<BODY> ownedLine(line);
    std::vector<EDGE*> edges;
    api_get_edges(line, edges);
    EXPECT_EQ(edges.size(), 1u);
}

TEST_F(CurveTest, ClosedPolylinesKeepEveryCorner)
{
    // The first list leaves the closing side to be added, the second names its first corner again
    // at the end. The third argument of GEI_PtsToWire, 1 here and 0 in the test above, asks for a
    // closed wire.
    Pt3D open[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Pt3D repeated[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    // The arrays decay to pointers when the pairs are deduced, so lists of different lengths fit
    // into one loop. Their lengths are lost that way, which is why the count travels with the
    // pointer.
    for (auto [pts, n] : {std::pair{open, 4L}, std::pair{repeated, 5L}}) {
        BODY* wire = nullptr;
        ASSERT_EQ(GEI_PtsToWire(pts, n, 1, 0, &wire), 1);
        std::unique_ptr<BODY> owned(wire);
        std::vector<EDGE*> edges;
        api_get_edges(wire, edges);
        // Four sides in both cases: the open list gains the side from (0, 1, 0) back to (0, 0, 0),
        // and the repeated corner must not add a fifth side of no length.
        EXPECT_EQ(edges.size(), 4u);
        EXPECT_TRUE(BRep_Tool::IsClosed(KERNEL_Shape(wire)));
    }
}

TEST_F(CurveTest, LinesOfManyPointsAreWiresOnly)
{
    std::unique_ptr<CurveDouble> poly(new CurveDouble(ENT_LINE));
    poly->points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
    EdgeGuard e;
    // Four points make three segments, which a single edge cannot hold, so asking for an edge
    // answers 0 while asking for a wire succeeds with three edges.
    EXPECT_EQ(GEI_QOZToEdge(poly.get(), &e.edge), 0);
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_QOZToWire(poly.get(), &wire), 1);
    std::unique_ptr<BODY> owned(wire);
    EXPECT_EQ(wire->data().edges.Extent(), 3);

    // Separate segments: 0-1 and 2-3, apart from each other.
    poly->m_flags.SetSubType(2);
    // With this sub-kind the points are taken in pairs. Read as a polyline they would give a third
    // edge, from (1, 0, 0) to (0, 5, 0).
    poly->points({{0, 0, 0}, {1, 0, 0}, {0, 5, 0}, {1, 5, 0}});
    BODY* segments = nullptr;
    ASSERT_EQ(GEI_QOZToWire(poly.get(), &segments), 1);
    std::unique_ptr<BODY> ownedSegments(segments);
    EXPECT_EQ(segments->data().edges.Extent(), 2);
}

TEST_F(CurveTest, PointsAreOneVertexWiresWithoutEdges)
{
    std::unique_ptr<CurveDouble> point(new CurveDouble(ENT_POINT));
    point->points({{1, 2, 3}});
    EdgeGuard e;
    EXPECT_EQ(GEI_QOZToEdge(point.get(), &e.edge), 0);
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_QOZToWire(point.get(), &wire), 1);
    std::unique_ptr<BODY> owned(wire);
    EXPECT_EQ(wire->data().edges.Extent(), 0);
    // Asserted rather than expected, because the next line reads the first vertex handle and needs
    // it to exist.
    ASSERT_EQ(wire->data().vertices.Extent(), 1);
    EXPECT_TRUE(near(KERNEL_VertexPoint(wire->data().vertexHandles[0].get()), Pt3D(1, 2, 3)));
}

// Adds a chain sorter to the readers and makers of CurveTest, for groups and polygons that bring
// several member curves. The hook is global, so it is set after the base has set up and cleared
// before the base tears down.
class GroupWire : public CurveTest {
protected:
    void SetUp() override
    {
        CurveTest::SetUp();
        // As the chain sorter answers a group (how 0): one list per chain
        // (here, one chain per curve); asked for the one chain that starts
        // the set (any other how), the curves themselves, as they stand.
        ENT_Hooks().sortCurves = [](qozList& curves, qozList& chains, double, short how) {
            for (long i = 0; i < curves.Count(); i++) {
                if (how != 0) {
                    LINK_ListAdd(chains, LINK_ListEntity(&curves, i));
                    continue;
                }
                auto* chain = new qozList();
                LINK_ListAdd(*chain, LINK_ListEntity(&curves, i));
                chains.Add(chain);
            }
        };
    }
    void TearDown() override
    {
        ENT_Hooks().sortCurves = nullptr;
        CurveTest::TearDown();
    }
};

TEST_F(GroupWire, AWireOfThreeEdgesKeepsAllThree)
{
    // The lines and the group all go into this list and are cleared together by FreeList(1) at the
    // end, so none of them has a smart pointer of its own.
    EntListClass list;
    std::vector<CurveDouble*> lines{makeLine({0, 0, 0}, {1, 0, 0}), makeLine({1, 0, 0}, {1, 1, 0}),
                                    makeLine({1, 1, 0}, {0, 1, 0})};
    qozList members;
    for (CurveDouble* l : lines) {
        list.Insert(l);
        LINK_ListAdd(members, l);
    }
    GroupClass* group = GROUP_CreateFromList(members);
    ASSERT_NE(group, nullptr);
    list.Insert(group);
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_QOZToWire(group, &wire), 1);
    std::unique_ptr<BODY> owned(wire);
    EXPECT_EQ(KERNEL_Shape(wire).ShapeType(), TopAbs_WIRE);
    // The sorter hands over three chains of one line each, so the converter has to join them into
    // one wire itself. Joined, the lines share their two inner corners and have 4 vertices; three
    // loose edges would have 6.
    ASSERT_EQ(wire->data().edges.Extent(), 3);
    // The corners of the three lines, each once.
    EXPECT_EQ(wire->data().vertices.Extent(), 4);
    list.FreeList(1);
}

// The edges of the wire of a group of a row of count lines end to end.
void expectGroupOfLinesGivesEdges(int count)
{
    EntListClass list;
    qozList members;
    // Line i runs from (i, 0, 0) to (i + 1, 0, 0), so it starts where the line before it ends.
    for (int i = 0; i < count; i++) {
        CurveDouble* l = makeLine({double(i), 0, 0}, {double(i + 1), 0, 0});
        list.Insert(l);
        LINK_ListAdd(members, l);
    }
    GroupClass* group = GROUP_CreateFromList(members);
    list.Insert(group);
    BODY* wire = nullptr;
    // Expected rather than asserted: when the conversion fails the function still runs on to free
    // its list, and the wire is read only if there is one.
    EXPECT_EQ(GEI_QOZToWire(group, &wire), 1);
    std::unique_ptr<BODY> owned(wire);
    if (wire != nullptr) {
        EXPECT_EQ(wire->data().edges.Extent(), count);
    }
    list.FreeList(1);
}

TEST_F(GroupWire, WithoutAChainSorterTheGroupIsOneChain)
{
    // Takes away the hook that the fixture has just installed. Clearing it again in TearDown
    // changes nothing.
    ENT_Hooks().sortCurves = nullptr;
    expectGroupOfLinesGivesEdges(3);
}

TEST_F(GroupWire, EveryCurveOfALargeGroupTakesPart)
{
    // The helper expects as many edges as lines, so a limit below 250 on the members taken would
    // show in the count.
    expectGroupOfLinesGivesEdges(250);
}

// A sketch that gives no wire says so.
TEST_F(CurveTest, ASketchWithoutCurvesGivesNoWireAndSaysSo)
{
    // Static because the reader lambda captures nothing. Both cases change this list and leave the
    // reader as it is.
    static std::vector<EntData*> sketchCurves;
    KERNEL_CurveReaders().sketchCurves = [](EntData*, std::vector<EntData*>& out) { out = sketchCurves; };
    TestEntity sketch(ENT_SOLID);
    sketch.m_flags.SetSubType(237);
    BODY* wire = nullptr;
    sketchCurves.clear();
    EXPECT_EQ(GEI_QOZToWire(&sketch, &wire), 0);
    EXPECT_EQ(wire, nullptr);
    std::unique_ptr<CurveDouble> a(makeLine({0, 0, 0}, {1, 0, 0})), b(makeLine({1, 0, 0}, {1, 1, 0}));
    // The list only borrows the lines; a and b own them until the test ends.
    sketchCurves = {a.get(), b.get()};
    ASSERT_EQ(GEI_QOZToWire(&sketch, &wire), 1);
    std::unique_ptr<BODY> owned(wire);
    EXPECT_EQ(wire->data().edges.Extent(), 2);
    // An entity of the same type without the sub-kind set above is no sketch. The reader would
    // still answer with two curves, so the 0 below shows that it does not count here.
    TestEntity solid(ENT_SOLID);
    EXPECT_EQ(GEI_QOZToWire(&solid, &wire), 0);
}

// A polygon is the wire of its member curves, chained; without members,
// its outline closed.
TEST_F(GroupWire, PolygonsAreWiresOfTheirMembersOrTheirOutline)
{
    // The last line ends at the first one's start, so the three members form a closed triangle.
    std::unique_ptr<CurveDouble> a(makeLine({0, 0, 0}, {2, 0, 0})), b(makeLine({2, 0, 0}, {2, 2, 0})),
        c(makeLine({2, 2, 0}, {0, 0, 0}));
    TestEntity polygon(ENT_POLYGON);
    polygon.m_flags.SetSubType(6);
    for (CurveDouble* member : {a.get(), b.get(), c.get()})
        LINK_AddPCLink(member, &polygon, LINK_POLYGON, 0, 0);
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_QOZToWire(&polygon, &wire), 1);
    std::unique_ptr<BODY> owned(wire);
    EXPECT_EQ(wire->data().edges.Extent(), 3);
    EXPECT_TRUE(BRep_Tool::IsClosed(KERNEL_Shape(wire)));
    // Once the links are gone the same polygon has no members and has to be built from its
    // outline. A link left behind would bring the member wire back.
    for (CurveDouble* member : {a.get(), b.get(), c.get()})
        LINK_RemovePCLink(member, &polygon);

    static std::vector<Pt3D> outline;
    outline = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {0, 1, 0}};
    // The assignment comes first and the comma then yields true as the answer. The outline is
    // static because this lambda, too, captures nothing.
    KERNEL_CurveReaders().polygonOutline = [](EntData*, std::vector<Pt3D>& out) { return out = outline, true; };
    BODY* closed = nullptr;
    ASSERT_EQ(GEI_QOZToWire(&polygon, &closed), 1);
    std::unique_ptr<BODY> ownedClosed(closed);
    // The outline does not repeat its first point, so four edges mean that the side from (0, 1, 0)
    // back to the origin was added.
    EXPECT_EQ(closed->data().edges.Extent(), 4);
    EXPECT_TRUE(BRep_Tool::IsClosed(KERNEL_Shape(closed)));
}

// A surface with a body gives a copy of it, never the body itself.
TEST_F(CurveTest, SurfacesGiveCopiesOfTheirBodies)
{
    TestEntity surface(ENT_FREEFORM_SURFACE);
    GEI_AssignBody(&surface, makeBoxBody(), 0);
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_QOZToWire(&surface, &wire), 1);
    std::unique_ptr<BODY> owned(wire);
    // The caller deletes the wire while the surface goes on holding its body, so the two must be
    // different objects. The copy still carries the same face ids, which lets a face be found in
    // either.
    EXPECT_NE(wire, GEI_GetEntity(&surface));
    EXPECT_EQ(faceIds(wire), faceIds(GEI_GetEntity(&surface)));
    TestEntity bare(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_QOZToWire(&bare, &wire), 0);
}

// ---------------------------------------------------------------------------
// Kernel-curve entities

CurveDouble* helixCurve(double pitch, double diameter, double taper, double height, short right,
                        std::vector<Pt3D> pts)
{
    // The helix tests read the form as r1 pitch, r2 diameter, r3 taper in degrees, r4 height and
    // s1 non-zero for right-handed. The first point lies on the axis and the second gives its
    // direction. An optional third point gives the side on which the curve starts and, where the
    // diameter is 0, the radius; its height along the axis does not count.
    auto* c = new CurveDouble(ENT_KERNEL_CURVE, 10);
    c->points(pts);
    c->hasForm = true;
    c->form.r1 = pitch, c->form.r2 = diameter, c->form.r3 = taper, c->form.r4 = height, c->form.s1 = right;
    return c;
}

// The helix about Z from the origin, radius r(h) = r0 + h tan(taper),
// starting along X, at turning angle t (right-handed: counter-clockwise).
gp_Pnt helixPoint(double r0, double taper, double pitch, double t, bool right)
{
    // The height grows by one pitch per turn: pitch 2 and t = 10 pi, five turns, give h = 10. A
    // taper of 10 degrees over a height of 4 widens the radius by 4 tan(10 degrees), about 0.705.
    // The taper is in radians here, unlike in the form.
    double h = pitch * t / (2 * M_PI), r = r0 + h * std::tan(taper);
    // A left-handed helix rises in the same way but turns clockwise, so only the sign of the angle
    // changes.
    double a = right ? t : -t;
    return gp_Pnt(r * std::cos(a), r * std::sin(a), h);
}

// The largest distance of the edge's points from the exact curve (found by
// nearest approach over a fine sampling of the exact curve).
double gapToExact(EDGE* edge, const std::function<gp_Pnt(double)>& exact, double t0, double t1)
{
    // The measure runs one way, from 51 points of the edge to the exact curve. An edge that covers
    // just a part of that curve also has a gap near 0.
    double worst = 0;
    for (int i = 0; i <= 50; i++) {
        gp_Pnt p = edgePoint(edge, i / 50.0);
        double best = 1e300, lo = t0, hi = t1;
        // Coarse search, then golden-section refinement.
        double bestT = t0;
        // The 2001 samples pick the right turn first. Neighbouring turns of a helix have nearest
        // points of their own, and a narrowing search over the whole range could settle on one of
        // those.
        for (int k = 0; k <= 2000; k++) {
            double t = t0 + (t1 - t0) * k / 2000;
            double d = p.Distance(exact(t));
            if (d < best)
                best = d, bestT = t;
        }
        // The bracket is one coarse step to either side of the best sample, cut off at the ends of
        // the exact curve so that the search never runs past them.
        lo = std::max(t0, bestT - (t1 - t0) / 2000), hi = std::min(t1, bestT + (t1 - t0) / 2000);
        // Each pass keeps at most about 0.618 of the bracket, so 60 passes shrink it by a factor
        // of about 3e-13.
        for (int k = 0; k < 60; k++) {
            double m1 = lo + (hi - lo) * 0.382, m2 = lo + (hi - lo) * 0.618;
            if (p.Distance(exact(m1)) < p.Distance(exact(m2)))
                hi = m2;
            else
                lo = m1;
        }
        // Taking the smaller of the coarse and the refined distance means that the refinement can
        // never make the result worse.
        worst = std::max(worst, std::min(best, p.Distance(exact((lo + hi) / 2))));
    }
    return worst;
}

TEST_F(CurveTest, HelixSpiralAndSpringFollowTheirExactCurves)
{
    // curve is a raw pointer that the loop takes over, and t0 to t1 is the range of turning angles
    // of the exact curve. For the first case diameter 6 gives radius 3, and height 10 over pitch 2
    // gives five turns, 10 pi. The spring running down covers -6 pi to 0, as t falls with the
    // height; it starts at t = 0, the upper end of its range, which the start check allows for.
    struct Case {
        const char* name;
        CurveDouble* curve;
        std::function<gp_Pnt(double)> exact;
        double t0, t1;
    } cases[] = {
        {"right-handed helix", helixCurve(2, 6, 0, 10, 1, {{0, 0, 0}, {0, 0, 1}}),
         [](double t) { return helixPoint(3, 0, 2, t, true); }, 0, 10 * M_PI},
        {"left-handed helix from point 2", helixCurve(1, 2, 0, 3, 0, {{0, 0, 0}, {0, 0, 1}, {1, 0, 5}}),
         [](double t) { return helixPoint(1, 0, 1, t, false); }, 0, 6 * M_PI},
        {"spiral", helixCurve(0.5, 5, 30, 0, 1, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}),
         [](double t) {
             // A spiral has height 0 and grows outwards by its pitch in each turn, starting at a
             // radius of one pitch. After four turns, 8 pi, the radius is 0.5 + 4 * 0.5 = 2.5,
             // half the diameter of 5. The taper of 30 in the form does not enter.
             double r = 0.5 + 0.5 * t / (2 * M_PI);
             return gp_Pnt(r * std::cos(t), r * std::sin(t), 0);
         },
         0, 8 * M_PI},
        {"tapered spring", helixCurve(1, 0, 10, 4, 1, {{0, 0, 0}, {0, 0, 1}, {2, 0, 0}}),
         [](double t) { return helixPoint(2, 10 * M_PI / 180, 1, t, true); }, 0, 8 * M_PI},
        {"spring running down", helixCurve(1, 0, 0, -3, 1, {{0, 0, 0}, {0, 0, 1}, {2, 0, 0}}),
         [](double t) { return helixPoint(2, 0, 1, t, true); }, -6 * M_PI, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CurveDouble> curve(c.curve);
        EdgeGuard e;
        ASSERT_EQ(GEI_QOZToEdge(curve.get(), &e.edge), 1);
        EXPECT_LT(gapToExact(e.edge, c.exact, c.t0, c.t1), 1e-6);
        // The curve starts at the start of the exact curve.
        EXPECT_LT(edgePoint(e.edge, 0).Distance(c.exact(c.t0 < 0 ? 0 : c.t0)), 1e-7);
    }
}

TEST_F(CurveTest, HelixFormsWithoutSizeGiveNoEdge)
{
    // Each case takes away one size that the form needs. For the spiral the starting radius of 3
    // already equals half the diameter of 6, so there is nothing left to wind through; the spiral
    // in the test above goes from 0.5 to 2.5.
    std::vector<std::unique_ptr<CurveDouble>> curves;
    curves.emplace_back(helixCurve(0, 6, 0, 10, 1, {{0, 0, 0}, {0, 0, 1}}));       // no pitch
    curves.emplace_back(helixCurve(3, 6, 0, 0, 1, {{0, 0, 0}, {0, 0, 1}}));        // spiral: 2 R1 >= R2
    curves.emplace_back(helixCurve(1, 6, 0, 10, 1, {{0, 0, 0}, {0, 0, 5e-7}}));    // no axis
    for (auto& c : curves) {
        EdgeGuard e;
        EXPECT_EQ(GEI_QOZToEdge(c.get(), &e.edge), 0);
    }
    // The abort poll is as it was before the conversion.
    globals->kernelInterruptEnabled = 0;
    std::unique_ptr<CurveDouble> helix(helixCurve(2, 6, 0, 10, 1, {{0, 0, 0}, {0, 0, 1}}));
    EdgeGuard e;
    ASSERT_EQ(GEI_QOZToEdge(helix.get(), &e.edge), 1);
    // Starting from 0 matters: code that simply switched the poll on again after its work would
    // leave 1 here.
    EXPECT_EQ(globals->kernelInterruptEnabled, 0);
}

TEST_F(CurveTest, ControlPointKernelCurvesKeepTheirWeights)
{
    // A quarter circle as a rational quadratic.
    std::unique_ptr<CurveDouble> c(new CurveDouble(ENT_KERNEL_CURVE, 20));
    // The reader hands over nurbs only for sub-kind 20, and its answer is hasForm, so both have to
    // be set for the control points to be reached.
    c->hasForm = true;
    c->nurbs.degree = 2;
    c->nurbs.rational = 1;
    c->nurbs.ctrlCount = 3;
    c->nurbs.ctrlPts = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The middle weight is cos 45 degrees, which makes the curve an exact quarter of the unit
    // circle. With equal weights its middle would be (0.75, 0.75), about 1.06 from the origin, so
    // lost weights fail the distance check.
    c->nurbs.weights = {1, M_SQRT1_2, 1};
    // A clamped curve of degree 2 with 3 control points has 3 + 2 + 1 = 6 knots in full, each end
    // value repeated three times.
    c->nurbs.knots = {0, 0, 0, 1, 1, 1};
    c->nurbs.knotCount = 6;
    EdgeGuard e;
    ASSERT_EQ(GEI_QOZToEdge(c.get(), &e.edge), 1);
    for (int i = 0; i <= 10; i++)
        EXPECT_NEAR(edgePoint(e.edge, i / 10.0).Distance(gp_Pnt(0, 0, 0)), 1.0, 1e-12);
    // Knots without their outermost values are taken too.
    c->nurbs.knots = {0, 0, 1, 1};
    EdgeGuard f;
    ASSERT_EQ(GEI_QOZToEdge(c.get(), &f.edge), 1);
    EXPECT_LT(edgeGap(e.edge, f.edge), 1e-12);
    // The control points are still there, but the reader now answers that the curve has no form,
    // and that answer decides.
    c->hasForm = false;
    EdgeGuard g;
    EXPECT_EQ(GEI_QOZToEdge(c.get(), &g.edge), 0);
}

// A kernel curve that holds no kernel entity gives no edge; asking its edge
// once regenerated it, which asked for its edge again until the stack ran out.
TEST_F(CurveTest, AKernelCurveWithoutItsEdgeGivesNoneAndReturns)
{
    // Unlike the curve from cubicCurve this one still regenerates, so asking for its edge can lead
    // through Regen into GEI_CurveRegen. The test can finish only if that path comes to an end.
    std::unique_ptr<CurveDouble> bare(new CurveDouble(ENT_KERNEL_CURVE));
    EdgeGuard e;
    EXPECT_EQ(QOZACurveToWire(bare.get(), 0, &e.edge, nullptr), 0);
    EXPECT_EQ(e.edge, nullptr);
    EXPECT_EQ(GEI_GetEdge(bare.get()), nullptr);
}

// An edge asked for alone is a free edge of the caller's, not the edge of a
// wire: deleting it frees everything it came with.
TEST_F(CurveTest, BodyEdgeCurvesGiveFreeEdgesInModeZero)
{
    TestEntity solid(ENT_SOLID);
    GEI_AssignBody(&solid, makeBoxBody(), 0);
    std::vector<EDGE*> edges;
    api_get_edges(GEI_GetEntity(&solid), edges);
    std::unique_ptr<CurveDouble> curve(new CurveDouble(ENT_KERNEL_CURVE, 1));
    curve->hasForm = true;
    // The curve names its edge by id alone. The link added below tells it which solid's body to
    // look in, so both are needed.
    curve->form.pid = GEI_GetId(edges[3]);
    LINK_AddPCLink(&solid, curve.get(), LINK_EDGE_SURF, 0, 0);
    EdgeGuard e;
    ASSERT_EQ(QOZACurveToWire(curve.get(), 0, &e.edge, nullptr), 1);
    EXPECT_TRUE(KERNEL_IsFreeEdge(e.edge));
    // The result lies where the body's edge lies but, being a free edge, is not that edge, so the
    // guard can delete it and leave the solid as it was.
    EXPECT_LT(edgeGap(e.edge, edges[3]), 1e-12);
    BODY* wire = nullptr;
    EDGE* inWire = nullptr;
    ASSERT_EQ(QOZACurveToWire(curve.get(), 1, &inWire, &wire), 1);
    std::unique_ptr<BODY> owned(wire);
    // In mode 1 the edge belongs to the wire body and goes with it, so inWire has no guard of its
    // own. In mode 0 the edge is the caller's to delete.
    EXPECT_EQ(inWire->Owner(), wire);
    // An id the body no longer has gives no edge.
    curve->form.pid = 987654;
    EdgeGuard none;
    EXPECT_EQ(QOZACurveToWire(curve.get(), 0, &none.edge, nullptr), 0);
    // The link is taken off while the solid and the curve both still exist.
    LINK_RemovePCLink(&solid, curve.get());
}

// ---------------------------------------------------------------------------
// The cached edge

TEST_F(CurveTest, RegenerationReplacesTheCachedEdgeAndKeepsItsId)
{
    std::unique_ptr<CurveDouble> arc(makeCircle({}, {0, 0, 1}, {1, 0, 0}, 1, 0, 90));
    ASSERT_EQ(GEI_CurveRegen(arc.get()), 1);
    EDGE* first = GEI_GetEdge(arc.get());
    ASSERT_NE(first, nullptr);
    GEI_SetId(first, 4242);
    arc->radius = 2;
    ASSERT_EQ(GEI_CurveRegen(arc.get()), 1);
    // The edge is asked for again after regeneration instead of being read through the first
    // pointer. It has the new radius, so it starts at (2, 0, 0), and still the id 4242.
    EDGE* second = GEI_GetEdge(arc.get());
    EXPECT_LT(edgePoint(second, 0).Distance(gp_Pnt(2, 0, 0)), 1e-12);
    EXPECT_EQ(GEI_GetId(second), 4242);
    // The flags are as they were.
    EXPECT_EQ(globals->kernelInterruptEnabled, 1);
    EXPECT_EQ(globals->statusDisplayEnabled, 1);
    // A curve without an edge yet gets one on first use.
    std::unique_ptr<CurveDouble> line(makeLine({0, 0, 0}, {1, 0, 0}));
    // The order of these checks matters: GEI_GetEntity only looks and finds nothing yet, while
    // GEI_GetEdge on the next line makes the edge.
    EXPECT_EQ(GEI_GetEntity(line.get()), nullptr);
    ASSERT_NE(GEI_GetEdge(line.get()), nullptr);
    EXPECT_EQ(GEI_GetCurveEntity(line.get()), GEI_GetEntity(line.get()));
}

// Regeneration moves each new edge into the curve's own body: the body, its
// edge handle, the edge's id and colour stay; the vertices follow the new
// edge (two for an arc, one for a full circle); a transform and the records
// of anything but the edge go; and the id survives writing and reading back.
TEST_F(CurveTest, RegenerationKeepsTheCurvesBodyIdAndColourAcrossArcsAndFullCircles)
{
    std::unique_ptr<CurveDouble> arc(makeCircle({}, {0, 0, 1}, {1, 0, 0}, 1, 0, 90));
    ASSERT_EQ(GEI_CurveRegen(arc.get()), 1);
    ENTITY* body = GEI_GetEntity(arc.get());
    EDGE* edge = GEI_GetEdge(arc.get());
    ASSERT_NE(edge, nullptr);
    long id = GEI_GetId(edge);
    // The value -1 stands for no id. The test has set none, so regeneration itself must have given
    // the edge one.
    EXPECT_NE(id, -1);
    rgb_color red{1, 0, 0};
    ASSERT_TRUE(GEI_SetAcisColor(red, edge));
    std::vector<VERTEX*> vertices;
    api_get_vertices(body, vertices);
    ASSERT_EQ(vertices.size(), 2u);
    // A record on a vertex and a transform on the body are put in place here because both have to
    // be gone after the next regeneration, while the edge's id and colour have to stay.
    GEI_SetId(vertices[0], 777);
    GEI_EntityTranslate(body, Pt3D(50, 0, 0));
    struct Step {
        double start, end, radius;
        size_t vertices;
    };
    // The steps alternate between full circles and arcs, so the vertex count goes from 2 to 1, 2,
    // 1 and 2. The radius differs in each step, so an edge left over from the step before cannot
    // pass.
    for (const Step& step : {Step{0, 360, 2, 1}, Step{10, 100, 3, 2}, Step{0, 360, 4, 1}, Step{0, 180, 5, 2}}) {
        SCOPED_TRACE(step.end - step.start);
        arc->start = step.start, arc->end = step.end, arc->sweep = step.end - step.start, arc->radius = step.radius;
        ASSERT_EQ(GEI_CurveRegen(arc.get()), 1);
        EXPECT_EQ(GEI_GetEntity(arc.get()), body);
        EXPECT_EQ(GEI_GetEdge(arc.get()), edge);
        EXPECT_EQ(GEI_GetId(edge), id);
        rgb_color colour;
        ASSERT_TRUE(GEI_GetAcisColor(edge, false, &colour));
        EXPECT_EQ(colour.red, 1);
        // The new edge where the curve is, without the old body's transform.
        double a = step.start * M_PI / 180;
        // The step from 10 to 100 degrees with radius 3 starts at about (2.954, 0.521). The
        // translation by 50 applied above must not show in X.
        EXPECT_LT(edgePoint(edge, 0).Distance(gp_Pnt(step.radius * std::cos(a), step.radius * std::sin(a), 0)), 1e-9);
        // The vertices are asked for again in each step, since the ones found before belong to an
        // edge that has been replaced.
        api_get_vertices(body, vertices);
        ASSERT_EQ(vertices.size(), step.vertices);
        for (VERTEX* v : vertices) {
            // The 777 set on a vertex above must not turn up on a vertex of the new edge.
            EXPECT_EQ(GEI_GetId(v), -1);
            EXPECT_LT(KERNEL_Pnt(KERNEL_VertexPoint(v)).Distance(gp_Pnt(0, 0, 0)) - step.radius, 1e-9);
        }
    }
    // Written and read back, the edge keeps its id.
    FILE* file = std::tmpfile();
    GEI_WriteBody(static_cast<BODY*>(body), file, 1);
    std::rewind(file);
    std::unique_ptr<BODY> read(GEI_ReadBody(file, 1));
    std::fclose(file);
    ASSERT_NE(read, nullptr);
    std::vector<EDGE*> edges;
    api_get_edges(read.get(), edges);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(GEI_GetId(edges[0]), id);

    // Curves converted the general way (a line) keep their body too.
    std::unique_ptr<CurveDouble> line(makeLine({0, 0, 0}, {1, 0, 0}));
    ASSERT_EQ(GEI_CurveRegen(line.get()), 1);
    ENTITY* lineBody = GEI_GetEntity(line.get());
    long lineId = GEI_GetId(GEI_GetEdge(line.get()));
    // The line's end moves from (1, 0, 0) to (0, 5, 0), so the last check below can tell the new
    // edge from the old one.
    line->points({{0, 0, 0}, {0, 5, 0}});
    ASSERT_EQ(GEI_CurveRegen(line.get()), 1);
    EXPECT_EQ(GEI_GetEntity(line.get()), lineBody);
    EXPECT_EQ(GEI_GetId(GEI_GetEdge(line.get())), lineId);
    EXPECT_LT(edgePoint(GEI_GetEdge(line.get()), 1).Distance(gp_Pnt(0, 5, 0)), 1e-9);
}

// A regenerated arc or ellipse takes its new shape in the memory of its old
// edge. Boxes kept for ray tests of the body must follow it (a stale box
// would turn the ray at the curve's new place away), and an edge or curve
// held outside the body is never changed: the body gets a new edge instead.
TEST_F(CurveTest, RegenerationReshapesTheEdgeInPlaceAndQueriesFollowIt)
{
    const Make makers[] = {
        [] { return makeCircle({}, {0, 0, 1}, {1, 0, 0}, 2, 0, 90); },
        [] { return makeEllipse({}, {0, 0, 1}, {1, 0, 0}, 2, 1, 0, 90); },
    };
    for (const Make& make : makers) {
        std::unique_ptr<CurveDouble> curve(make());
        SCOPED_TRACE(curve->m_flags.type == ENT_CIRCLE ? "circle" : "ellipse");
        ASSERT_EQ(GEI_CurveRegen(curve.get()), 1);
        BODY* body = static_cast<BODY*>(GEI_GetEntity(curve.get()));
        EDGE* edge = GEI_GetEdge(curve.get());
        ASSERT_NE(edge, nullptr);
        GEI_SetId(edge, 4711);
        // A plain pointer on purpose of comparison only: a handle or a shape kept here would count
        // as an outside holder, and the regeneration below would then have to build new memory.
        const TopoDS_TShape* memory = body->data().base.TShape().get();
        // A ray down onto the start of the arc, at (2, 0).
        auto hitsAt = [&](double x) {
            // The ray meets the curve right at its start, where either the edge or the vertex at
            // its end may be reported first, so both answers count as a hit.
            std::vector<ENTITY*> hits;
            std::vector<double> t;
            EXPECT_TRUE(api_ray_test_body(Pt3D(x, 0, 9), Pt3D(0, 0, -1), 0.01, 10, body, hits, t).ok());
            return std::find(hits.begin(), hits.end(), edge) != hits.end() ||
                   (!hits.empty() && hits[0]->Kind() == KernelKind::Vertex);
        };
        // Asked before the curve moves, so that whatever the body keeps for ray tests already
        // exists when the change comes.
        ASSERT_TRUE(hitsAt(2));
        // Moved by 20 in x: the same memory, the ids, and the ray finds it there.
        curve->centre = Pt3D(20, 0, 0);
        ASSERT_EQ(GEI_CurveRegen(curve.get()), 1);
        EXPECT_EQ(GEI_GetEntity(curve.get()), body);
        EXPECT_EQ(GEI_GetEdge(curve.get()), edge);
        EXPECT_EQ(body->data().base.TShape().get(), memory);
        EXPECT_EQ(GEI_GetId(edge), 4711);
        EXPECT_LT(edgePoint(edge, 0).Distance(gp_Pnt(22, 0, 0)), 1e-9);
        EXPECT_FALSE(hitsAt(2));
        EXPECT_TRUE(hitsAt(22));
        // An edge held outside keeps its shape; the body's edge moves on.
        TopoDS_Shape held = KERNEL_SubShape(edge);
        curve->centre = Pt3D(40, 0, 0);
        ASSERT_EQ(GEI_CurveRegen(curve.get()), 1);
        EXPECT_EQ(GEI_GetEdge(curve.get()), edge);
        EXPECT_EQ(GEI_GetId(edge), 4711);
        EXPECT_NE(body->data().base.TShape().get(), held.TShape().get());
        EXPECT_LT(BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(held))).Distance(gp_Pnt(22, 0, 0)), 1e-9);
        EXPECT_LT(edgePoint(edge, 0).Distance(gp_Pnt(42, 0, 0)), 1e-9);
        EXPECT_TRUE(hitsAt(42));
        // So does a curve held outside.
        Standard_Real first = 0, last = 0;
        // For an edge without a location BRep_Tool::Curve hands out the edge's own curve object,
        // not a copy. Changing that object in place would therefore move heldCurve as well, and it
        // has to stay at 40 + 2 = 42.
        Handle(Geom_Curve) heldCurve = BRep_Tool::Curve(TopoDS::Edge(KERNEL_SubShape(edge)), first, last);
        curve->centre = Pt3D(60, 0, 0);
        ASSERT_EQ(GEI_CurveRegen(curve.get()), 1);
        EXPECT_LT(heldCurve->Value(first).Distance(gp_Pnt(42, 0, 0)), 1e-9);
        EXPECT_LT(edgePoint(edge, 0).Distance(gp_Pnt(62, 0, 0)), 1e-9);
    }
}

// Reshaping in place refuses, with nothing changed, whatever would make the
// change seen outside the body or leave the body unlike a new one.
TEST_F(CurveTest, AnEdgeIsReshapedInPlaceOnlyWhereNothingElseSeesIt)
{
    const gp_Ax2 before(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
    const gp_Ax2 after(gp_Pnt(10, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
    // spoil puts one obstacle on a fresh quarter circle. What it needs to hold goes into keep as a
    // closure that does nothing, whose captured handle lives until keep is cleared. circle and
    // last are arguments of the reshape and default to the kind and end of the edge made, so that
    // each case differs in one respect.
    struct Case {
        const char* name;
        std::function<void(BODY*, std::vector<std::function<void()>>&)> spoil;
        bool circle = true;
        double last = M_PI / 2;
    };
    const Case cases[] = {
        {"the edge held", [](BODY* b, auto& keep) {
             TopoDS_Shape held = b->data().base;
             keep.push_back([held] {});
         }},
        {"its curve held", [](BODY* b, auto& keep) {
             Standard_Real f, l;
             Handle(Geom_Curve) held = BRep_Tool::Curve(TopoDS::Edge(b->data().base), f, l);
             keep.push_back([held] {});
         }},
        {"a vertex held", [](BODY* b, auto& keep) {
             TopoDS_Shape held = b->data().vertices(2);
             keep.push_back([held] {});
         }},
        {"a vertex with a record", [](BODY* b, auto&) { GEI_SetId(b->data().vertexHandles[0].get(), 5); }},
        {"a transform", [](BODY* b, auto&) { GEI_EntityTranslate(b, Pt3D(0, 0, 1)); }},
        {"closing where it was open", [](BODY*, auto&) {}, true, 2 * M_PI},
        {"an ellipse for a circle", [](BODY*, auto&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The circle is a temporary, so after this statement only the edge holds it. A named
        // handle would itself be an outside holder and would spoil the cases meant for other
        // obstacles.
        EDGE* edge = KERNEL_MakeFreeEdge(KERNEL_ConicArcEdge(new Geom_Circle(before, 2), 0, M_PI / 2));
        BODY* body = edge->Owner();
        GEI_SetId(edge, 9);
        std::vector<std::function<void()>> keep;
        c.spoil(body, keep);
        const gp_Pnt start = edgePoint(edge, 0);
        const TopoDS_TShape* memory = body->data().base.TShape().get();
        // A circle passes its radius of 2 as both radii; the ellipse case passes 2 and 1.
        EXPECT_FALSE(KERNEL_ReshapeConicArc(body, after, c.circle, 2, c.circle ? 2 : 1, 0, c.last));
        EXPECT_EQ(body->data().base.TShape().get(), memory);
        // The requested frame lies 10 further along X, so even a partly applied change would move
        // the start away from where it was.
        EXPECT_LT(edgePoint(edge, 0).Distance(start), 1e-12);
        EXPECT_EQ(GEI_GetId(edge), 9);
        keep.clear();
        api_del_entity(body);
    }
    // Neither a line nor a body that is more than a free edge.
    EDGE* line = KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge());
    EXPECT_FALSE(KERNEL_ReshapeConicArc(line->Owner(), after, true, 2, 2, 0, 1));
    api_del_entity(line->Owner());
    std::unique_ptr<BODY> cylinder(KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(2, 5).Shape()));
    EXPECT_FALSE(KERNEL_ReshapeConicArc(cylinder.get(), after, true, 2, 2, 0, 1));
    // A null body is refused with the same answer as an unsuitable one.
    EXPECT_FALSE(KERNEL_ReshapeConicArc(nullptr, after, true, 2, 2, 0, 1));
}

// ---------------------------------------------------------------------------
// Kernel edges to curves

TEST_F(CurveTest, BodyEdgesComeBackAsCurvesWhereTheBodyIs)
{
    EntListClass list;
    EntListClass* saved = thelist;
    // sat_EdgeType puts the curves it makes into the global list, so a list of the test's own
    // takes its place and the old one is put back at the end.
    thelist = &list;
    BODY* cylinder = KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(2, 5).Shape());
    GEI_EntityTranslate(cylinder, Pt3D(10, 0, 0));
    std::vector<EDGE*> edges;
    api_get_edges(cylinder, edges);
    for (EDGE* e : edges)
        EXPECT_EQ(sat_EdgeType(e), 1);
    int lines = 0, circles = 0;
    for (EntListElement* e = list.GetFirst(); e; e = e->Next()) {
        EntData* d = e->Data();
        EdgeGuard back;
        ASSERT_EQ(GEI_QOZToEdge(d, &back.edge), 1);
        if (d->m_flags.type == ENT_LINE)
            lines++;
        else if (d->m_flags.type == ENT_CIRCLE) {
            circles++;
            // The cylinder was built about the origin, so the 10 can come only from the body's
            // translation.
            EXPECT_NEAR(asDouble(d)->centre.x, 10, 1e-12);
            EXPECT_NEAR(asDouble(d)->radius, 2, 1e-12);
            EXPECT_EQ(asDouble(d)->sweep, 360);
        }
        // Each curve runs over the points of some edge of the moved body.
        double best = 1e9;
        // The order of the curves is not relied on: each is measured against all the edges, and
        // the smallest gap decides.
        for (EDGE* e : edges)
            best = std::min(best, edgeGap(back.edge, e));
        EXPECT_LT(best, 1e-9);
    }
    EXPECT_EQ(lines, 1);  // the seam
    EXPECT_EQ(circles, 2);
    list.FreeList(1);
    thelist = saved;
    delete cylinder;
}

TEST_F(CurveTest, RatiosAndClosingGapsDecideTheCurveKind)
{
    // A ratio 1e-9 below 1 still counts as a circle and one 1e-7 below does not, so the limit lies
    // between them. An edge 5e-6 radians short of a full turn is about 0.000286 degrees short: the
    // ellipse is closed to 360, while the circle keeps its shorter sweep. The tolerance of 1e-6 in
    // the final check is fine enough to tell these apart.
    struct Case {
        const char* name;
        double ratio;
        double sweep;  // radians of the edge
        EntType kind;
        double entitySweep;  // circles: the sweep; ellipses: end - start
    } cases[] = {
        {"ratio 0.999999999", 0.999999999, M_PI, ENT_CIRCLE, 180},
        {"ratio 0.9999999", 0.9999999, M_PI, ENT_ELLIPSE, 180},
        {"closed circle", 1.0, 2 * M_PI, ENT_CIRCLE, 360},
        {"circle 5e-6 from closing", 1.0, 2 * M_PI - 5e-6, ENT_CIRCLE, 360 - 5e-6 * 180 / M_PI},
        {"ellipse 5e-6 from closing", 0.5, 2 * M_PI - 5e-6, ENT_ELLIPSE, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EDGE* edge = nullptr;
        ASSERT_TRUE(KERNEL_MakeEllipseEdge({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, c.ratio, 0, c.sweep, edge).ok());
        EdgeGuard guard{edge};
        EntData* curve = nullptr;
        ASSERT_EQ(GEI_ConvertEdge(edge, nullptr, 3, 2, &curve), 1);
        std::unique_ptr<EntData> owned(curve);
        EXPECT_EQ(curve->m_flags.type, c.kind);
        // The ellipse maker sets only the start and end angles of a double and leaves its sweep at
        // 0, so the span of an ellipse has to be taken from the angles.
        double span = c.kind == ENT_CIRCLE ? asDouble(curve)->sweep : asDouble(curve)->end - asDouble(curve)->start;
        EXPECT_NEAR(span, c.entitySweep, 1e-6);
    }
}

TEST_F(CurveTest, ReversedEdgesBecomeCurvesRunningTheirWay)
{
    EDGE* arc = nullptr;
    ASSERT_TRUE(KERNEL_MakeEllipseEdge({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, M_PI / 2, arc).ok());
    EDGE* ell = nullptr;
    ASSERT_TRUE(KERNEL_MakeEllipseEdge({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 0.5, 0.3, 2.0, ell).ok());
    for (EDGE* forward : {arc, ell}) {
        EdgeGuard f{forward};
        // Reversed changes only the orientation; the curve beneath still runs as before. The
        // converter has to take the orientation into account and start its curve at the forward
        // edge's end.
        EDGE* reversed = KERNEL_MakeFreeEdge(KERNEL_SubShape(forward).Reversed());
        EdgeGuard r{reversed};
        EntData* curve = nullptr;
        ASSERT_EQ(GEI_ConvertEdge(reversed, nullptr, 3, 2, &curve), 1);
        std::unique_ptr<EntData> owned(curve);
        EdgeGuard back;
        ASSERT_EQ(GEI_QOZToEdge(curve, &back.edge), 1);
        EXPECT_LT(edgeGap(back.edge, reversed), 1e-9);
    }
}

TEST_F(CurveTest, KernelCurveCopiesOfMovedBodiesLieWhereTheBodyIs)
{
    BODY* body = KERNEL_MakeBody(BRepBuilderAPI_MakeEdge(cubicThrough({{0, 0, 0}, {1, 1, 0}, {2, 0, 1}})).Edge());
    std::unique_ptr<BODY> owned(body);
    GEI_EntityTranslate(body, Pt3D(0, 0, 7));
    EDGE* edge = body->data().edgeHandles[0].get();
    SPAtransf t;
    // The translation by 7 belongs to the body, so the converter is given it separately. Without
    // it the copies would lie at the untransformed place.
    GEI_GetXForm(edge, &t);
    for (short mode : {3, 4, 6}) {
        EntData* curve = nullptr;
        // The 3 is the resolution asked for and is checked below. All three modes have to give a
        // kernel curve in the same place.
        ASSERT_EQ(GEI_ConvertEdge(edge, &t, mode, 3, &curve), 1);
        std::unique_ptr<EntData> c(curve);
        EXPECT_EQ(curve->m_flags.type, ENT_KERNEL_CURVE);
        EXPECT_EQ(curve->m_flags.resolution, 3);
        EXPECT_LT(edgeGap(GEI_GetEdge(curve), edge), 1e-12);
    }
}

// The edges of a body placed by a location carry it; their lines end at the
// edges' own vertices, each running its edge's way, with the body's own
// transform on top.
TEST_F(CurveTest, LinesOfLocatedEdgesEndAtTheirVertices)
{
    gp_Trsf turn, shift;
    turn.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 0)), 0.7);
    shift.SetTranslation(gp_Vec(5, -4, 2));
    // The product applies the rotation first and the translation after it. Located stores the
    // result as the shape's location and leaves the box's geometry as built, which is what the
    // edges have to carry.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 3, 4).Shape().Located(TopLoc_Location(shift * turn));
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved body" : "body in place");
        std::unique_ptr<BODY> body(KERNEL_MakeBody(box));
        if (moved) GEI_EntityTranslate(body.get(), Pt3D(0, 0, 7));
        SPAtransf t;
        GEI_GetXForm(body.get(), &t);
        std::vector<EDGE*> edges;
        api_get_edges(body.get(), edges);
        ASSERT_EQ(edges.size(), 12u);
        int reversed = 0;
        for (EDGE* edge : edges) {
            // Makes sure that the case is the intended one: without a location on the edges the
            // test would say nothing about located edges.
            ASSERT_FALSE(body->data().edges(edge->Index() + 1).Location().IsIdentity());
            const TopoDS_Edge placed = TopoDS::Edge(KERNEL_SubShape(edge));
            reversed += placed.Orientation() == TopAbs_REVERSED;
            EntData* curve = nullptr;
            ASSERT_EQ(GEI_ConvertEdge(edge, &t, 3, 2, &curve), 1);
            std::unique_ptr<EntData> owned(curve);
            ASSERT_EQ(curve->m_flags.type, ENT_LINE);
            // The second argument takes orientation into account, so for a reversed edge the first
            // vertex is the one at the end of its underlying curve. The line must start there.
            const gp_Pnt start = BRep_Tool::Pnt(TopExp::FirstVertex(placed, Standard_True));
            const gp_Pnt end = BRep_Tool::Pnt(TopExp::LastVertex(placed, Standard_True));
            EXPECT_LT(KERNEL_Pnt(curve->GetPts(0)).Distance(start), 1e-12);
            EXPECT_LT(KERNEL_Pnt(curve->GetPts(1)).Distance(end), 1e-12);
        }
        // Shows that the box did have reversed edges, since otherwise the checks of the line ends
        // would not have covered them.
        EXPECT_GT(reversed, 0);
    }
}

TEST_F(CurveTest, BodyCurvesCarryTheirFaceAndEdgeIds)
{
    TestEntity solid(ENT_SOLID);
    GEI_AssignBody(&solid, makeBoxBody(), 0);
    ENTITY* body = GEI_GetEntity(&solid);
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    qozList curves;
    ASSERT_EQ(GEI_BodyToCurves(body, 0, 2, 0, nullptr, nullptr, &curves, nullptr), 1);
    ASSERT_EQ(curves.Count(), 12);
    for (long i = 0; i < curves.Count(); i++) {
        auto* c = static_cast<CurveDouble*>(curves.Data(i));
        // Relies on the curves coming in the order in which api_get_edges lists the edges.
        EXPECT_EQ(c->ids.edgeId, GEI_GetId(edges[i]));
        EXPECT_GT(c->ids.firstFaceId, 0);
        EXPECT_GT(c->ids.secondFaceId, 0);
        // Each edge of a box joins two different faces, so both ids are set and they differ.
        EXPECT_NE(c->ids.firstFaceId, c->ids.secondFaceId);
        delete c;
    }
    // A cylinder's seam lies on its side face alone, met there twice; its
    // two circles each join the side to a cap.
    TestEntity cylinder(ENT_SOLID);
    GEI_AssignBody(&cylinder, KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(2, 5).Shape()), 0);
    qozList round;
    ASSERT_EQ(GEI_BodyToCurves(GEI_GetEntity(&cylinder), 0, 2, 0, nullptr, nullptr, &round, nullptr), 1);
    ASSERT_EQ(round.Count(), 3);
    int seams = 0;
    long side = 0;
    for (long i = 0; i < round.Count(); i++) {
        auto* c = static_cast<CurveDouble*>(round.Data(i));
        EXPECT_GT(c->ids.firstFaceId, 0);
        EXPECT_NE(c->ids.firstFaceId, c->ids.secondFaceId);
        // A second face id of 0 means that no other face meets the edge. On the cylinder this
        // holds for the seam, and its one face is the side.
        if (c->ids.secondFaceId == 0) {
            ++seams;
            side = c->ids.firstFaceId;
        }
    }
    EXPECT_EQ(seams, 1);
    // A second pass, because the side's id is known only after all curves have been looked at. The
    // curves are therefore deleted here and not in the first loop.
    for (long i = 0; i < round.Count(); i++) {
        auto* c = static_cast<CurveDouble*>(round.Data(i));
        if (c->ids.secondFaceId != 0)
            EXPECT_TRUE(c->ids.firstFaceId == side || c->ids.secondFaceId == side) << "a circle meets the side";
        delete c;
    }
    std::unique_ptr<BODY> empty(KERNEL_MakeBody(TopoDS_Shape()));
    qozList none;
    // A body without edges is a success with no curves, while a null body is a failure.
    EXPECT_EQ(GEI_BodyToCurves(empty.get(), 0, 2, 0, nullptr, nullptr, &none, nullptr), 1);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(GEI_BodyToCurves(nullptr, 0, 2, 0, nullptr, nullptr, &none, nullptr), 0);
}

// Silhouettes of curved faces seen along the view: a sphere's great circle
// square to the view, a cylinder's two side lines.
TEST_F(CurveTest, CurvedFacesGiveTheirSilhouettes)
{
    Pt3D eye(0, -10, 0), target(0, 0, 0);
    // circles of -1 means that the number of arcs is left open: the great circle may come in
    // several pieces, as long as their sweeps add up to 360.
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        int lines, circles;
    } cases[] = {
        {"sphere", BRepPrimAPI_MakeSphere(3).Shape(), 0, -1},
        {"cylinder", BRepPrimAPI_MakeCylinder(2, 5).Shape(), 2, 0},
        {"box", BRepPrimAPI_MakeBox(1, 1, 1).Shape(), 0, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEntity solid(ENT_SOLID);
        GEI_AssignBody(&solid, KERNEL_MakeBody(c.shape), 0);
        ENTITY* body = GEI_GetEntity(&solid);
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        qozList outline;
        ASSERT_EQ(GEI_BodyToCurves(body, 0, 2, 1, &eye, &target, nullptr, &outline), 1);
        int lines = 0, circles = 0;
        double sweep = 0;
        for (long i = 0; i < outline.Count(); i++) {
            auto* curve = static_cast<CurveDouble*>(outline.Data(i));
            // A silhouette lies within one face and on no edge, so the edge id and the second face
            // id are 0 and only the first face id is set.
            EXPECT_EQ(curve->ids.edgeId, 0);
            EXPECT_EQ(curve->ids.secondFaceId, 0);
            EXPECT_GT(curve->ids.firstFaceId, 0);
            EdgeGuard e;
            ASSERT_EQ(GEI_QOZToEdge(curve, &e.edge), 1);
            for (int k = 0; k <= 8; k++) {
                gp_Pnt p = edgePoint(e.edge, k / 8.0);
                // The view runs along Y, so the outlines of these shapes lie in the plane y = 0:
                // the cylinder's lines at x = 2 and x = -2, the sphere's circle at distance 3 from
                // the origin.
                EXPECT_NEAR(p.Y(), 0, 1e-7);
                if (c.lines) {
                    EXPECT_NEAR(std::fabs(p.X()), 2, 1e-7);
                } else {
                    EXPECT_NEAR(p.Distance(gp_Pnt(0, 0, 0)), 3, 1e-7);
                }
            }
            if (curve->m_flags.type == ENT_LINE)
                lines++;
            else if (curve->m_flags.type == ENT_CIRCLE)
                circles++, sweep += curve->sweep;
            delete curve;
        }
        EXPECT_EQ(lines, c.lines);
        if (c.circles < 0) {
            EXPECT_NEAR(sweep, 360, 1e-6);
        } else {
            EXPECT_EQ(circles, c.circles);
        }
    }
}

// A torus seen from its side has fitted outlines: wherever they run, the
// surface's normal is square to the view.
TEST_F(CurveTest, TorusSilhouettesRunWhereTheNormalIsSquareToTheView)
{
    TestEntity solid(ENT_SOLID);
    GEI_AssignBody(&solid, KERNEL_MakeBody(BRepPrimAPI_MakeTorus(5, 1).Shape()), 0);
    Pt3D eye(1, -10, 3), target(0, 0, 0);
    gp_Vec view = gp_Vec(KERNEL_Pnt(eye), KERNEL_Pnt(target)).Normalized();
    qozList outline;
    ASSERT_EQ(GEI_BodyToCurves(GEI_GetEntity(&solid), 0, 2, 1, &eye, &target, nullptr, &outline), 1);
    // Without this an empty outline would pass, as the loop would have nothing to check.
    ASSERT_GT(outline.Count(), 0);
    for (long i = 0; i < outline.Count(); i++) {
        auto* curve = static_cast<CurveDouble*>(outline.Data(i));
        EdgeGuard e;
        ASSERT_EQ(GEI_QOZToEdge(curve, &e.edge), 1);
        for (int k = 0; k <= 10; k++) {
            gp_Pnt p = edgePoint(e.edge, k / 10.0);
            gp_Vec radial(p.X(), p.Y(), 0);
            // The nearest point of the ring's centre circle, which has radius 5 and lies in z = 0.
            // From there to p is the direction of the surface normal, with the tube's radius 1 as
            // its length. For p = (6, 0, 0) the point is (5, 0, 0) and the normal (1, 0, 0).
            gp_Pnt c(radial.Normalized().X() * 5, radial.Normalized().Y() * 5, 0);
            gp_Vec normal(c, p);
            EXPECT_NEAR(normal.Magnitude(), 1, 1e-4);
            EXPECT_NEAR(normal.Normalized().Dot(view), 0, 1e-3);
        }
        delete curve;
    }
}

TEST_F(CurveTest, CentreAndRadiusOfCircularEdgesInDegrees)
{
    // The radius of 4 is the length of the major axis vector, and sweeps go in as radians and come
    // out as degrees: pi / 3 becomes 60. A ratio of 0.5 is an ellipse, which has no single radius,
    // so the result is 0 and the outputs are not read.
    struct Case {
        double ratio, sweep;
        short result;
        double degrees;
    } cases[] = {{1, M_PI, 1, 180}, {1, 2 * M_PI, 1, 360}, {0.5, M_PI, 0, 0}, {1, M_PI / 3, 1, 60}};
    for (const Case& c : cases) {
        EDGE* edge = nullptr;
        ASSERT_TRUE(KERNEL_MakeEllipseEdge({1, 2, 3}, {0, 0, 1}, {4, 0, 0}, c.ratio, 0, c.sweep, edge).ok());
        EdgeGuard g{edge};
        Pt3D centre, normal;
        double radius = 0, sweep = 0;
        ASSERT_EQ(GEI_GetCenterRadius(edge, nullptr, &centre, &radius, &sweep, &normal), c.result);
        if (c.result) {
            EXPECT_TRUE(near(centre, Pt3D(1, 2, 3)));
            EXPECT_NEAR(radius, 4, 1e-12);
            EXPECT_NEAR(sweep, c.degrees, 1e-9);
        }
    }
}

// The NURBS kit's record of a curve evaluates like the edge it came from.
TEST_F(CurveTest, CurveRecordsEvaluateLikeTheirEdges)
{
    // CurveToNurb reaches the kernel through this hook. It is global, so it is cleared near the
    // end, and the last check shows that without it no record is made.
    MATH_Upcalls().curveNurbRecord = GEI_CurveNurbRecord;
    std::vector<std::unique_ptr<CurveDouble>> curves;
    curves.emplace_back(makeCircle({1, 0, 0}, kTilted, {1, 0, 0}, 2, 20, 200));
    curves.emplace_back(makeEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3, 1, 0, 360));
    curves.emplace_back(makeConic({0, 0, 0}, {4, 0, 0}, {2, 3, 0}, 0.8));
    curves.emplace_back(cubicCurve());
    for (auto& c : curves) {
        NURBCurveData record;
        ASSERT_EQ(CurveToNurb(c.get(), record), 1);
        EDGE* edge = GEI_GetEdge(c.get());
        ASSERT_NE(edge, nullptr);
        int converted = 0;
        // Brings the knots and their multiplicities into the plain form, and has to run before the
        // range is read from the first and last knot and before the record is evaluated.
        knotsIGES2Normal(record.degree, record.ctrlCount, record.knotCount, record.knots, record.knotMult, converted);
        double k0 = record.knots.front(), k1 = record.knots.back();
        Standard_Real f = 0, l = 0;
        Handle(Geom_Curve) own = BRep_Tool::Curve(TopoDS::Edge(KERNEL_SubShape(edge)), f, l);
        for (int i = 0; i <= 10; i++) {
            PT3D p;
            double w = 0;
            ASSERT_EQ(nurbCurveEval(record, k0 + (k1 - k0) * i / 10, &p, &w), 0);
            // The record's point lies on the edge's curve.
            gp_Pnt q(p.x, p.y, p.z);
            // The nearest point is used instead of a comparison at equal fractions, because a
            // rational form and the edge's own curve can pass over the same points at different
            // speeds.
            GeomAPI_ProjectPointOnCurve proj(q, own, f, l);
            // LowerDistance has no value when the projection finds no point, so the count is
            // asserted first.
            ASSERT_GT(proj.NbPoints(), 0);
            EXPECT_LT(proj.LowerDistance(), 1e-9) << i;
        }
        // The record's first control point has to be the edge's start, which ties down the
        // direction that the projections leave open.
        EXPECT_LT(gp_Pnt(record.ctrlPts.front().x, record.ctrlPts.front().y, record.ctrlPts.front().z)
                      .Distance(edgePoint(edge, 0)),
                  1e-9);
    }
    // A trimmed record's range is its knot range, wherever the knots lie.
    std::unique_ptr<CurveDouble> far(new CurveDouble(ENT_KERNEL_CURVE));
    far->regenerates = false;
    Handle(Geom_Line) line = new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
    // The line runs along X by arc length, so this edge covers x from 20000 to 20010. The range in
    // the record must be these parameters, not one moved to start at 0.
    EDGE* farEdge = KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(line, 20000, 20010).Edge());
    GEI_SetEntity(far.get(), farEdge->Owner());
    NURBCurveClass nurbs;
    ASSERT_EQ(GEI_GetBSplineInfo(far.get(), &nurbs, 1), 1);
    EXPECT_NEAR(nurbs.start, 20000, 1e-9);
    EXPECT_NEAR(nurbs.end, 20010, 1e-9);
    // The full number of knots, with the outermost values included.
    EXPECT_EQ(nurbs.knotCount, nurbs.ctrlCount + nurbs.degree + 1);
    MATH_Upcalls().curveNurbRecord = nullptr;
    NURBCurveData none;
    EXPECT_EQ(CurveToNurb(curves[0].get(), none), 0);
}

}  // namespace

namespace {

// first and last are curve parameters in radians, and last is the larger one.
struct ArcCase {
    const char* name;
    double first, last;
};

const ArcCase kArcCases[] = {
    {"quarter", 0, M_PI / 2},         {"past the seam", 5.5, 7.0},   {"before the period", -2.0, -0.5},
    {"closed", 0, 2 * M_PI},          {"closed off zero", 1.25, 1.25 + 2 * M_PI},
    {"1e-9 from closing", 0, 2 * M_PI - 1e-9}, {"5e-6 from closing", 0, 2 * M_PI - 5e-6},
    {"tiny", 0.3, 0.3 + 1e-6},       {"far turns", 40.0, 42.5},
};

// `got` is `want` field for field: flags, tolerances, the one curve and its
// range, the vertices in order with their points and flags. `curve`: the
// curve `want` lies on, when `got` has another of the same geometry.
void expectSameArcEdge(const TopoDS_Shape& got, const TopoDS_Edge& want, const Handle(Geom_Conic)& curve = nullptr)
{
    // Reads the stored vertex directly, so the values are compared exactly and no tolerance hides
    // a difference.
    auto vertexData = [](const TopoDS_Vertex& v) {
        Handle(BRep_TVertex) tv = Handle(BRep_TVertex)::DownCast(v.TShape());
        return std::make_tuple(v.Orientation(), tv->Pnt().X(), tv->Pnt().Y(), tv->Pnt().Z(), tv->Tolerance(),
                               tv->Points().Extent());
    };
    auto flags = [](const TopoDS_Shape& s) {
        return std::make_tuple(s.Orientation(), s.Location().IsIdentity(), s.Free(), s.Modified(), s.Checked(),
                               s.Orientable(), s.Closed(), s.Infinite(), s.Convex(), s.Locked());
    };
    ASSERT_EQ(got.ShapeType(), TopAbs_EDGE);
    EXPECT_EQ(flags(got), flags(want));
    Handle(BRep_TEdge) tw = Handle(BRep_TEdge)::DownCast(want.TShape());
    Handle(BRep_TEdge) tg = Handle(BRep_TEdge)::DownCast(got.TShape());
    ASSERT_FALSE(tg.IsNull());
    EXPECT_EQ(tg->Tolerance(), tw->Tolerance());
    EXPECT_EQ(tg->SameParameter(), tw->SameParameter());
    EXPECT_EQ(tg->SameRange(), tw->SameRange());
    EXPECT_EQ(tg->Degenerated(), tw->Degenerated());
    ASSERT_EQ(tg->Curves().Extent(), 1);
    ASSERT_EQ(tw->Curves().Extent(), 1);
    Handle(BRep_GCurve) cg = Handle(BRep_GCurve)::DownCast(tg->Curves().First());
    Handle(BRep_GCurve) cw = Handle(BRep_GCurve)::DownCast(tw->Curves().First());
    ASSERT_FALSE(cg.IsNull());
    ASSERT_FALSE(cw.IsNull());
    EXPECT_EQ(cg->DynamicType(), cw->DynamicType());
    // Without a separate curve both edges were built on one object and must hold that very object.
    // An edge reshaped in place keeps its own conic, so there the geometry is compared instead.
    if (curve.IsNull()) {
        EXPECT_EQ(cg->Curve3D(), cw->Curve3D());
    } else {
        // The same kind of curve with the same frame and radii, bit for bit.
        ASSERT_EQ(cg->Curve3D()->DynamicType(), curve->DynamicType());
        Handle(Geom_Conic) conic = Handle(Geom_Conic)::DownCast(cg->Curve3D());
        const gp_Ax2 &a = conic->Position(), &b = curve->Position();
        // A tolerance of 0 makes these comparisons exact.
        EXPECT_TRUE(a.Location().IsEqual(b.Location(), 0) && a.Direction().IsEqual(b.Direction(), 0) &&
                    a.XDirection().IsEqual(b.XDirection(), 0) && a.YDirection().IsEqual(b.YDirection(), 0));
        if (auto e = Handle(Geom_Ellipse)::DownCast(curve)) {
            auto g = Handle(Geom_Ellipse)::DownCast(conic);
            EXPECT_EQ(g->MajorRadius(), e->MajorRadius());
            EXPECT_EQ(g->MinorRadius(), e->MinorRadius());
        } else {
            EXPECT_EQ(Handle(Geom_Circle)::DownCast(conic)->Radius(), Handle(Geom_Circle)::DownCast(curve)->Radius());
        }
    }
    EXPECT_EQ(cg->First(), cw->First());
    EXPECT_EQ(cg->Last(), cw->Last());
    EXPECT_TRUE(cg->Location().IsIdentity());
    // The vertices, in the order the edge holds them.
    std::vector<TopoDS_Shape> vg, vw;
    // TopoDS_Iterator gives the vertices in the order in which the edge stores them, and a vertex
    // stored twice is given twice, so order and repetition are compared too.
    for (TopoDS_Iterator it(got); it.More(); it.Next())
        vg.push_back(it.Value());
    for (TopoDS_Iterator it(want); it.More(); it.Next())
        vw.push_back(it.Value());
    ASSERT_EQ(vg.size(), vw.size());
    for (size_t i = 0; i < vg.size(); i++) {
        EXPECT_EQ(vertexData(TopoDS::Vertex(vg[i])), vertexData(TopoDS::Vertex(vw[i])));
        EXPECT_EQ(flags(vg[i]), flags(vw[i]));
        // Compares how vertices are shared: a closed edge holds one vertex at both ends, an open
        // one two. IsSame ignores orientation, so the two ends of a closed edge still count as the
        // same.
        EXPECT_EQ(vg[i].IsSame(vg[0]), vw[i].IsSame(vw[0]));
    }
}

}  // namespace

// The arcs and ellipses that curves regenerate are built without the edge
// maker: the edge must be the one the maker gives, field for field.
TEST(ConicArcEdge, IsTheEdgeTheMakerBuilds)
{
    // The X direction is square to the normal (0.2 - 0.2 = 0), so gp_Ax2 has no slant to take out
    // of it. No axis of the frame is aligned with a coordinate axis.
    gp_Ax2 frame(gp_Pnt(1, 2, 3), gp_Dir(0.2, -0.3, 1), gp_Dir(1, 0, -0.2));
    Handle(Geom_Conic) circle = new Geom_Circle(frame, 4), ellipse = new Geom_Ellipse(frame, 5, 2);
    for (const Handle(Geom_Conic)& curve : {circle, ellipse})
        for (const ArcCase& c : kArcCases) {
            SCOPED_TRACE(c.name);
            BRepLib_MakeEdge maker(curve, c.first, c.last);
            ASSERT_TRUE(maker.IsDone());
            // Both edges are built on the same curve handle, so the third argument is left out and
            // the helper expects that very object in each.
            expectSameArcEdge(KERNEL_ConicArcEdge(curve, c.first, c.last), maker.Edge());
        }
}

// A curve's edge reshaped in place, from an arc elsewhere of the same kind
// and closing, is again the maker's edge, in the same memory.
using ConicArcInPlace = KernelTest;

TEST_F(ConicArcInPlace, AnEdgeReshapedInPlaceIsTheEdgeTheMakerBuilds)
{
    gp_Ax2 frame(gp_Pnt(1, 2, 3), gp_Dir(0.2, -0.3, 1), gp_Dir(1, 0, -0.2));
    // The old arc differs in place, axes and radii, so a value that the reshape left unchanged
    // would show in the comparison.
    gp_Ax2 before(gp_Pnt(-7, 0.5, 2), gp_Dir(0, 0, 1), gp_Dir(0.6, 0.8, 0));
    for (bool circle : {true, false})
        for (const ArcCase& c : kArcCases) {
            SCOPED_TRACE(std::string(c.name) + (circle ? " circle" : " ellipse"));
            const double major = circle ? 4 : 5, minor = circle ? 4 : 2;
            Handle(Geom_Conic) curve = circle ? Handle(Geom_Conic)(new Geom_Circle(frame, major))
                                              : Handle(Geom_Conic)(new Geom_Ellipse(frame, major, minor));
            Handle(Geom_Conic) old = circle ? Handle(Geom_Conic)(new Geom_Circle(before, 6))
                                            : Handle(Geom_Conic)(new Geom_Ellipse(before, 7, 3));
            // The old arc has the same range as the new one, so both are open or both closed; an
            // edge that would have to change between the two is refused.
            EDGE* edge = KERNEL_MakeFreeEdge(KERNEL_ConicArcEdge(old, c.first, c.last));
            // This handle would count as a curve held outside the body, and the reshape would
            // refuse, so it has to be dropped first.
            old.Nullify();
            BODY* body = edge->Owner();
            GEI_SetId(edge, 31);
            const TopoDS_TShape* memory = body->data().base.TShape().get();
            ASSERT_TRUE(KERNEL_ReshapeConicArc(body, frame, circle, major, minor, c.first, c.last));
            EXPECT_EQ(body->data().base.TShape().get(), memory);
            EXPECT_EQ(GEI_GetId(edge), 31);
            BRepLib_MakeEdge maker(curve, c.first, c.last);
            ASSERT_TRUE(maker.IsDone());
            // The reshaped edge has a conic object of its own, so the wanted curve is passed along
            // for a comparison of the geometry.
            expectSameArcEdge(body->data().base, maker.Edge(), curve);
            // The body's own order holds the edge's vertices.
            TopoDS_Vertex first, last;
            TopExp::Vertices(TopoDS::Edge(body->data().base), first, last);
            ASSERT_GE(body->data().vertices.Extent(), 1);
            // The body numbers its vertices from 1, and the first of them has to be the edge's
            // first vertex after the reshape as well.
            EXPECT_TRUE(body->data().vertices(1).IsSame(first));
            api_del_entity(body);
        }
}
