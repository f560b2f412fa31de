// The spline entities to kernel edges: vector splines from their knot
// vectors and back, the default knots, rational weights, through-point
// B-splines with free and fixed ends, and the Bezier chains of the slope
// spline and the Bezier polygon spline.
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <memory>

#include "splinek_support.h"

namespace {

// The reference OCCT spline of the knot values and multiplicities.
Handle(Geom_BSplineCurve) reference(int degree, const std::vector<Pt3D>& pts, const std::vector<double>& values,
                                    const std::vector<int>& mults)
{
    // OCCT arrays count from 1 and the vectors from 0, hence the shift by one in both loops.
    TColgp_Array1OfPnt poles(1, static_cast<int>(pts.size()));
    for (size_t i = 0; i < pts.size(); i++)
        poles(static_cast<int>(i) + 1) = KERNEL_Pnt(pts[i]);
    TColStd_Array1OfReal k(1, static_cast<int>(values.size()));
    TColStd_Array1OfInteger m(1, static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); i++)
        k(static_cast<int>(i) + 1) = values[i], m(static_cast<int>(i) + 1) = mults[i];
    // The constructor throws unless the multiplicities sum to poles + degree + 1. For the clamped
    // cubic of six poles that is 4 + 1 + 1 + 4 = 10 = 6 + 3 + 1, so a new case needs matching
    // numbers before the converter is even compared.
    return new Geom_BSplineCurve(poles, k, m, degree);
}

std::vector<Pt3D> polygon(int n)
{
    // The points zigzag in y with a term that grows as i squared: (0, 0, 0), (1, 2.1, 0.3), (2,
    // 0.4, 0.6), (3, 2.9, 0.9). No two coincide and the polygon has no symmetry, so swapped or
    // reversed poles show up as a distance.
    std::vector<Pt3D> pts;
    for (int i = 0; i < n; i++)
        pts.emplace_back(i, (i % 2) * 2.0 + 0.1 * i * i, 0.3 * i);
    return pts;
}

struct KnotCase {
    const char* name;
    short degree;
    int poles;
    // Either the full vector of poles + degree + 1 knots, or the inner form that lacks the first
    // and the last one. A cubic of five poles has nine knots in full and seven in the inner form.
    std::vector<double> entityKnots;   // as the entity keeps them
    std::vector<double> values;        // OCCT's distinct knots
    std::vector<int> mults;
    // Has poles + degree + 1 entries even when the entity holds the shorter inner form.
    std::vector<double> fullForm;      // what comes back from the edge
};

TEST_F(SplineKTest, KnotVectorsConvertBothWays)
{
    // Each row must agree with itself: the multiplicities spell out the same knots as the full
    // form. With the repeated inner knot, 4 + 2 + 1 + 4 = 11 = 7 + 3 + 1. The shifted quadratic
    // keeps its range from 2 to 3, so a conversion that rescaled knots to 0 to 1 would fail.
    const KnotCase cases[] = {
        {"clamped cubic", 3, 6, {0, 0, 0, 0, 0.3, 0.7, 1, 1, 1, 1}, {0, 0.3, 0.7, 1}, {4, 1, 1, 4},
         {0, 0, 0, 0, 0.3, 0.7, 1, 1, 1, 1}},
        {"clamped cubic, inner form", 3, 5, {0, 0, 0, 0.5, 1, 1, 1}, {0, 0.5, 1}, {4, 1, 4},
         {0, 0, 0, 0, 0.5, 1, 1, 1, 1}},
        {"uniform cubic, not clamped", 3, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"repeated inner knot", 3, 7, {0, 0, 0, 0, 0.4, 0.4, 0.7, 1, 1, 1, 1}, {0, 0.4, 0.7, 1}, {4, 2, 1, 4},
         {0, 0, 0, 0, 0.4, 0.4, 0.7, 1, 1, 1, 1}},
        {"inner knot of full multiplicity", 3, 7, {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}, {0, 0.5, 1}, {4, 3, 4},
         {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}},
        {"quadratic on a shifted range", 2, 4, {2, 2, 2, 2.5, 3, 3, 3}, {2, 2.5, 3}, {3, 1, 3},
         {2, 2, 2, 2.5, 3, 3, 3}},
        {"linear", 1, 3, {0, 0, 0.25, 1, 1}, {0, 0.25, 1}, {2, 1, 2}, {0, 0, 0.25, 1, 1}},
    };
    for (const KnotCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Pt3D> pts = polygon(c.poles);
        std::unique_ptr<SplineKDouble> entity(makeVectorSplineK(c.degree, pts, c.entityKnots));
        EdgeGuard made;
        ASSERT_EQ(QOZPolyBSplineToWire(entity.get(), 0, &made.edge, nullptr), 1);
        ASSERT_NE(made.edge, nullptr);
        // Entity to kernel: the same knots and multiplicities as the
        // reference spline, and the same points.
        Handle(Geom_BSplineCurve) spline = splineOf(made.edge);
        ASSERT_FALSE(spline.IsNull());
        EXPECT_EQ(spline->Degree(), c.degree);
        EXPECT_FALSE(spline->IsRational());
        ASSERT_EQ(spline->NbKnots(), static_cast<int>(c.values.size()));
        // Knot and Multiplicity count from 1, the expected lists from 0.
        for (int i = 1; i <= spline->NbKnots(); i++) {
            EXPECT_NEAR(spline->Knot(i), c.values[i - 1], 1e-12) << i;
            EXPECT_EQ(spline->Multiplicity(i), c.mults[i - 1]) << i;
        }
        Handle(Geom_BSplineCurve) expected = reference(c.degree, pts, c.values, c.mults);
        for (int i = 0; i <= 20; i++) {
            // Samples stay within the range of the curve, which is not always first knot to last.
            // The unclamped cubic has knots 0 to 8 but runs only from 3 to 5, so i = 10 gives u =
            // 4. Both splines are evaluated at the same u, so their parametrisation must agree as
            // well as their shape.
            const double u = expected->FirstParameter() + (expected->LastParameter() - expected->FirstParameter()) * i / 20;
            EXPECT_LT(spline->Value(u).Distance(expected->Value(u)), 1e-12) << u;
        }
        // Kernel back to the entity's form: the full flat vector.
        EXPECT_EQ(KERNEL_FlatKnots(spline), c.fullForm);
        // From here the entity itself is asked for its spline, not the edge converted above, so it
        // is regenerated first.
        entity->Regen();
        NURBCurveClass back;
        ASSERT_EQ(GEI_GetBSplineInfo(entity.get(), &back, 0), 1);
        // An exact comparison of doubles, without tolerance: the knots must come back unchanged.
        // For the inner form nine knots return where seven were stored.
        EXPECT_EQ(back.knots, c.fullForm);
        EXPECT_EQ(back.degree, c.degree);
        ASSERT_EQ(back.ctrlPts.size(), pts.size());
        for (size_t i = 0; i < pts.size(); i++)
            EXPECT_LT(KERNEL_Pnt(back.ctrlPts[i]).Distance(KERNEL_Pnt(pts[i])), 1e-12);
    }
}

TEST_F(SplineKTest, KnotVectorsThatFitNoSplineAreRefused)
{
    struct Bad {
        const char* name;
        short degree;
        int poles;
        std::vector<double> knots;
        // A piece of the message, looked up as a substring, so the rest of the wording may change.
        const char* reason;
    };
    // A cubic of five poles takes nine knots, or seven in the inner form; the first two rows have
    // eight and ten. The other rows have the right count, so that only the rule they are named
    // after can refuse them. In the last row the value 1 stands four times, more than the degree +
    // 1 = 2 allowed at an end.
    const Bad cases[] = {
        {"too few knots", 3, 5, {0, 0, 0, 0, 1, 1, 1, 1}, "count does not fit"},
        {"too many knots", 3, 5, {0, 0, 0, 0, 0.2, 0.5, 1, 1, 1, 1}, "count does not fit"},
        {"decreasing", 3, 5, {0, 0, 0, 0, 0.5, 0.4, 1, 1, 1}, "decrease"},
        {"inner knot above the degree", 2, 6, {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1}, "repeats more often"},
        {"not a number", 3, 5, {0, 0, 0, 0, NAN, 1, 1, 1, 1}, "not a number"},
        {"no range", 1, 2, {1, 1, 1, 1}, "repeats more often"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values;
        std::vector<int> mults;
        std::string why;
        // Each vector is tried twice: here directly, for the reason, then through the converter,
        // which must return 0 and leave the edge null.
        EXPECT_FALSE(KERNEL_KnotsFromFlat(c.knots, c.degree, c.poles, values, mults, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        std::unique_ptr<SplineKDouble> entity(makeVectorSplineK(c.degree, polygon(c.poles), c.knots));
        EdgeGuard made;
        EXPECT_EQ(QOZPolyBSplineToWire(entity.get(), 0, &made.edge, nullptr), 0);
        EXPECT_EQ(made.edge, nullptr);
    }
}

TEST_F(SplineKTest, VectorSplineWithoutItsOwnDataIsAClampedUniformCubic)
{
    std::unique_ptr<SplineKDouble> entity(makeBSplineK(3, polygon(5)));
    EdgeGuard made;
    ASSERT_EQ(QOZPolyBSplineToWire(entity.get(), 0, &made.edge, nullptr), 1);
    Handle(Geom_BSplineCurve) spline = splineOf(made.edge);
    EXPECT_EQ(spline->Degree(), 3);
    EXPECT_FALSE(spline->IsRational());
    // Five poles of degree 3 give 5 - 3 = 2 equal spans, hence one inner knot at 0.5. Seven poles
    // give four spans and inner knots at 0.25, 0.5 and 0.75.
    EXPECT_EQ(KERNEL_FlatKnots(spline), (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    EXPECT_EQ(KERNEL_UniformKnots(3, 7), (std::vector<double>{0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1}));

    // Fewer than four points: the highest degree the polygon carries.
    struct Small {
        int points;
        int degree;
    };
    // The degree drops to one less than the number of points: 2 for three points, 1 for two. A
    // single point would leave degree 0 and is refused below.
    for (const Small& s : {Small{3, 2}, Small{2, 1}}) {
        std::unique_ptr<SplineKDouble> small(makeBSplineK(3, polygon(s.points)));
        EdgeGuard edge;
        ASSERT_EQ(QOZPolyBSplineToWire(small.get(), 0, &edge.edge, nullptr), 1) << s.points;
        EXPECT_EQ(splineOf(edge.edge)->Degree(), s.degree);
        // A clamped spline ends in its last pole, so this fails if the knots of the lowered degree
        // are not clamped.
        EXPECT_LT(edgePoint(edge.edge, 1).Distance(KERNEL_Pnt(polygon(s.points).back())), 1e-12);
    }
    std::unique_ptr<SplineKDouble> single(makeBSplineK(3, polygon(1)));
    EdgeGuard none;
    EXPECT_EQ(QOZPolyBSplineToWire(single.get(), 0, &none.edge, nullptr), 0);
}

TEST_F(SplineKTest, VectorSplineWithDifferingWeightsStaysRational)
{
    // A quarter circle of radius 2 as a rational quadratic.
    const double w = std::sqrt(0.5);
    // The middle weight is the cosine of 45 degrees, half the angle of the arc. At the middle x =
    // y = (0.5 + w) / (0.5 + w / 2) = 1.4142, radius 2. Without the weights it would be 1.5,
    // radius 2.12, so losing them fails the loop below.
    std::unique_ptr<SplineKDouble> arc(
        makeVectorSplineK(2, {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {0, 0, 0, 1, 1, 1}, {1, w, 1}));
    EdgeGuard made;
    ASSERT_EQ(QOZPolyBSplineToWire(arc.get(), 0, &made.edge, nullptr), 1);
    EXPECT_TRUE(splineOf(made.edge)->IsRational());
    for (int i = 0; i <= 10; i++) {
        const gp_Pnt p = edgePoint(made.edge, i / 10.0);
        EXPECT_NEAR(std::hypot(p.X(), p.Y()), 2.0, 1e-12) << i;
    }
    // Equal weights are no reason for a rational curve.
    std::unique_ptr<SplineKDouble> plain(makeVectorSplineK(2, {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {0, 0, 0, 1, 1, 1},
                                                           {0.5, 0.5, 0.5}));
    EdgeGuard flat;
    ASSERT_EQ(QOZPolyBSplineToWire(plain.get(), 0, &flat.edge, nullptr), 1);
    // The weights are equal but not 1: a common factor cancels out of the quotient, so they have
    // to be compared with each other and not with 1.
    EXPECT_FALSE(splineOf(flat.edge)->IsRational());
}

TEST_F(SplineKTest, ThroughPointBSplineFreeAndFixedEnds)
{
    const std::vector<Pt3D> through = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    // The entity keeps its slope points behind the through points, start first and end last. They
    // are positions, not vectors.
    auto withSlopes = [&](const Pt3D& start, const Pt3D& end) {
        std::vector<Pt3D> pts = through;
        pts.push_back(start);
        pts.push_back(end);
        return pts;
    };
    // Free ends: the natural cubic through the points, whatever the slope points say.
    std::unique_ptr<SplineKDouble> free(makeBSplineK(1, withSlopes({0, 5, 0}, {3, -4, 0})));
    EdgeGuard freeEdge;
    ASSERT_EQ(QOZBSplineToWire(free.get(), 0, &freeEdge.edge, nullptr), 1);
    std::vector<gp_Pnt> occt;
    for (const Pt3D& p : through)
        occt.push_back(KERNEL_Pnt(p));
    Handle(Geom_Curve) natural = cubicThrough(occt);
    for (int i = 0; i <= 12; i++) {
        const double u = natural->FirstParameter() + (natural->LastParameter() - natural->FirstParameter()) * i / 12;
        // Projection measures the distance between the shapes only, so the two curves may run at
        // different speeds along the same path.
        GeomAPI_ProjectPointOnCurve onEdge(natural->Value(u), splineOf(freeEdge.edge));
        // LowerDistance throws when the projection found no point, so the count is asserted first.
        ASSERT_GT(onEdge.NbPoints(), 0);
        EXPECT_LT(onEdge.LowerDistance(), 1e-6) << u;
    }
    for (size_t i = 0; i < through.size(); i++) {
        // Every through point lies on the curve.
        Pt3D p = through[i];
        GeomAPI_ProjectPointOnCurve project(KERNEL_Pnt(p), splineOf(freeEdge.edge));
        ASSERT_GT(project.NbPoints(), 0);
        EXPECT_LT(project.LowerDistance(), 1e-9) << i;
    }

    // Fixed ends: the tangents point at the slope points.
    std::unique_ptr<SplineKDouble> fixed(makeBSplineK(1, withSlopes({0, 5, 0}, {3, -4, 0})));
    // The points are the same as those of the free spline; only these two flags make the slope
    // points count.
    fixed->bspline.startExplicit = 1;
    fixed->bspline.endExplicit = 1;
    EdgeGuard fixedEdge;
    ASSERT_EQ(QOZBSplineToWire(fixed.get(), 0, &fixedEdge.edge, nullptr), 1);
    Pt3D tangent;
    EdgeEvalPoint(fixedEdge.edge, 0, nullptr, &tangent);
    // Only the direction is checked, not the length. The start slope point (0, 5, 0) seen from (0,
    // 0, 0) lies along +y; the end one (3, -4, 0) seen from the last through point (3, 1, 0) lies
    // along -y.
    EXPECT_NEAR(KERNEL_Vec(tangent).Normalized().Dot(gp_Vec(0, 1, 0)), 1, 1e-9);
    EdgeEvalPoint(fixedEdge.edge, 1, nullptr, &tangent);
    EXPECT_NEAR(KERNEL_Vec(tangent).Normalized().Dot(gp_Vec(0, -1, 0)), 1, 1e-9);

    // Fewer than three definition points: no edge.
    std::unique_ptr<SplineKDouble> tiny(makeBSplineK(1, {{0, 0, 0}, {1, 0, 0}}));
    EdgeGuard none;
    EXPECT_EQ(QOZBSplineToWire(tiny.get(), 0, &none.edge, nullptr), 0);
    EXPECT_EQ(none.edge, nullptr);
}

TEST_F(SplineKTest, SlopeSplineIsItsChainOfBezierSegments)
{
    const std::vector<Pt3D> pts = {{0, 0, 0}, {2, 1, 0}, {4, 0, 1}, {6, 2, 0}};
    // Slope points are positions too: the second one, (3, 1.5, 0), belongs to the point (2, 1, 0)
    // and gives the direction (1, 0.5, 0).
    const std::vector<Pt3D> slopes = {{0.5, 0.5, 0}, {3, 1.5, 0}, {4.5, -0.5, 1}, {6.5, 3, 0}};
    // The length of the handle arriving at each point. The first value plays no part in the
    // expected curve, as no segment arrives at the first point.
    const std::vector<double> magnitudes = {0, 0.8, 0.4, 1.2};
    std::unique_ptr<SplineKDouble> spline(makeSlopeSplineK(pts, slopes, magnitudes));
    EdgeGuard made;
    ASSERT_EQ(QOZSplineToWire(spline.get(), 0, &made.edge, nullptr), 1);
    // k points, k - 1 segments, each over an equal share of the curve.
    Handle(Geom_BSplineCurve) b = splineOf(made.edge);
    EXPECT_EQ(b->NbKnots(), 4);
    for (int i = 0; i < 3; i++) {
        const gp_Pnt p0 = KERNEL_Pnt(pts[i]), p1 = KERNEL_Pnt(pts[i + 1]);
        const gp_Vec out = gp_Vec(p0, KERNEL_Pnt(slopes[i]));
        const gp_Vec nextOut = gp_Vec(p1, KERNEL_Pnt(slopes[i + 1]));
        // The arriving handle lies opposite the slope point, so the tangent keeps its direction
        // through the joint, while its length comes from the magnitude. For the first segment: (2,
        // 1, 0) less 0.8 times (0.894, 0.447, 0) gives (1.284, 0.642, 0).
        const gp_Pnt left = p1.Translated(-nextOut.Normalized() * magnitudes[i + 1]);
        TColgp_Array1OfPnt controls(1, 4);
        controls(1) = p0, controls(2) = p0.Translated(out), controls(3) = left, controls(4) = p1;
        Handle(Geom_BezierCurve) bezier = new Geom_BezierCurve(controls);
        for (int j = 0; j <= 8; j++) {
            const double u = j / 8.0;
            // Segment i covers i/3 to (i + 1)/3 of the edge: i = 1 and u = 0.5 land at 0.5. Inner
            // joints are checked from both sides, as u = 1 of one segment and u = 0 of the next.
            EXPECT_LT(edgePoint(made.edge, (i + u) / 3).Distance(bezier->Value(u)), 1e-12) << i << " " << u;
        }
    }
    // Segments without extent are left out; a spline of only those has no edge.
    std::unique_ptr<SplineKDouble> stuck(makeSlopeSplineK({{1, 1, 1}, {1, 1, 1}}, {{1, 1, 1}, {1, 1, 1}}, {0, 0}));
    // Equal points, equal slope points and zero magnitudes put all four controls of the only
    // segment at (1, 1, 1).
    EdgeGuard none;
    EXPECT_EQ(QOZSplineToWire(stuck.get(), 0, &none.edge, nullptr), 0);
    EXPECT_EQ(none.edge, nullptr);
}

TEST_F(SplineKTest, BezierPolygonSplineAndTheDispatchers)
{
    const std::vector<Pt3D> pts = {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, -2, 0}, {5, -2, 1}, {6, 0, 0}};
    std::unique_ptr<SplineKDouble> chain(makeBSplineK(2, pts));
    EdgeGuard edge;
    BODY* wire = nullptr;
    ASSERT_EQ(QOZBezierToWire(chain.get(), 0, &edge.edge, &wire), 1);
    // The switch 0 asks for the edge alone, so the wire stays null although its pointer is passed.
    EXPECT_EQ(wire, nullptr);
    // Seven points make two cubic segments that share the fourth, (3, 0, 0): three knots, with the
    // joint at the middle of the edge.
    EXPECT_EQ(splineOf(edge.edge)->NbKnots(), 3);
    EXPECT_LT(edgePoint(edge.edge, 0.5).Distance(gp_Pnt(3, 0, 0)), 1e-12);
    EXPECT_LT(edgePoint(edge.edge, 1).Distance(gp_Pnt(6, 0, 0)), 1e-12);
    // Both out-pointers are required; three points make no segment.
    EDGE* loose = nullptr;
    EXPECT_EQ(QOZBezierToWire(chain.get(), 0, &loose, nullptr), 0);
    std::unique_ptr<SplineKDouble> three(makeBSplineK(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}));
    EXPECT_EQ(QOZBezierToWire(three.get(), 0, &loose, &wire), 0);

    // A wire on request, with its edge named.
    ASSERT_EQ(QOZBezierToWire(chain.get(), 1, &loose, &wire), 1);
    ASSERT_NE(wire, nullptr);
    // The edge handed out is the one held by the wire's own handles, so it is not deleted
    // separately, and the pointer must not be used once the wire is gone.
    EXPECT_EQ(loose, wire->data().edgeHandles.front().get());
    delete wire;

    // The dispatchers send every kind to its converter.
    std::unique_ptr<SplineKDouble> through(makeBSplineK(1, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    // Three points to pass through, the fewest that make an edge, followed by the two slope
    // points.
    std::unique_ptr<SplineKDouble> vector(makeBSplineK(3, polygon(5)));
    std::unique_ptr<SplineKDouble> slope(
        makeSlopeSplineK({{0, 0, 0}, {1, 0, 0}}, {{0.3, 0.3, 0}, {1.3, 0.3, 0}}, {0, 0.3}));
    for (EntData* e : std::vector<EntData*>{chain.get(), through.get(), vector.get(), slope.get()}) {
        EdgeGuard viaEdge;
        // The type and subtype are printed because the loop has no trace to tell which of the four
        // splines failed.
        EXPECT_EQ(GEI_QOZToEdge(e, &viaEdge.edge), 1) << int(e->m_flags.type) << "/" << int(e->m_flags.subType);
        BODY* viaWire = nullptr;
        EXPECT_EQ(GEI_QOZToWire(e, &viaWire), 1) << int(e->m_flags.type) << "/" << int(e->m_flags.subType);
        delete viaWire;
        // The curve's own edge is made the same way.
        EXPECT_EQ(GEI_CurveRegen(e), 1);
        // This edge belongs to the entity and is separate from the one the dispatcher made, so the
        // comparison below covers two conversions of the same data. It is asked for only after the
        // regeneration.
        ASSERT_NE(GEI_GetEdge(e), nullptr);
        EXPECT_LT(edgeGap(GEI_GetEdge(e), viaEdge.edge), 1e-12);
    }
}

}  // namespace
