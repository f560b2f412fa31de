// Edge tangency matching on simple pairs of surfaces: after a G1 match the
// tangent planes agree along the edge, after G2 the curvatures across it too.
#include "base/math/nurbs_tangency.h"

#include "base/math/nurbs_eval.h"
#include "base/math/nurbs_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace nurbs_test;

namespace {

// A over x in [0, 1], y in [0, 1] with its low-U edge on x = 0, z = 0.
NURBSurfaceDataStruct bumpA(int degree = 3)
{
    // One inner knot gives degree + 2 control points each way, hence the division by degree + 1:
    // for a cubic, i runs from 0 to 4 and x over 0, 0.25, 0.5, 0.75, 1. The formula places control
    // points, so the surface itself only follows the bump roughly, but the row i = 0 has z = 0 and
    // pins the edge exactly.
    return makeSurface(degree, clampedKnots(degree, {0.5}), degree, clampedKnots(degree, {0.5}),
                       [degree](int i, int j, double&) {
                           const double x = i / double(degree + 1), y = j / double(degree + 1);
                           return PT3D{x, y, 0.6 * x * (1 - x) * (1 + 0.5 * y)};
                       });
}

// A line in parameter space from (u0, v0) to (u1, v1).
NURBCurveData paramLine(double u0, double v0, double u1, double v1)
{
    return makeCurve(1, {0, 1}, {{u0, v0, 0}, {u1, v1, 0}});
}

// B over x in [-1, 0]: z = x·g(y), with its high-U edge on x = 0, z = 0.
// g is a cubic B-spline through the given values (several waves for many).
NURBSurfaceDataStruct slopedB(const std::vector<double>& g, double weight = 1)
{
    // A clamped cubic with nv control points has nv - 4 inner knots, so g needs at least four
    // values. Four give a single span without inner knots; twelve give the knots 1/9 to 8/9.
    const int nv = static_cast<int>(g.size());
    std::vector<double> interior;
    for (int k = 1; k <= nv - 4; ++k) interior.push_back(k / double(nv - 3));
    return makeSurface(1, clampedKnots(1, {}), 3, clampedKnots(3, interior),
                       [&](int i, int j, double& w) {
                           // The same weight on every point leaves the shape as it is and changes
                           // the homogeneous coordinates only, which lets a test make B rational
                           // without moving it.
                           w = weight;
                           const double x = i == 0 ? -1.0 : 0.0;
                           // The surface is linear in u from x = -1 to x = 0, so the slope dz/dx
                           // across the edge is the spline of g at that v.
                           return PT3D{x, j / double(nv - 1), x * g[j]};
                       },
                       weight != 1);
}

// B over x in [-1, 0]: the parabolic cylinder z = x²/2 (curvature 1 at x = 0).
NURBSurfaceDataStruct parabolicB()
{
    return makeSurface(2, clampedKnots(2, {}), 1, clampedKnots(1, {}), [](int i, int j, double&) {
        // Control points of the parabola: at u = 0.5 they give x = -0.25 - 0.25 = -0.5 and z =
        // 0.25 * 0.5 = 0.125, which is x²/2.
        const double xs[] = {-1, -0.5, 0}, zs[] = {0.5, 0, 0};
        return PT3D{xs[i], double(j), zs[i]};
    });
}

// Quotient rule for a homogeneous point: with X = P / w the derivative is (P' - X w') / w. It is
// exact for first derivatives; for a second derivative the term 2 X' w' would be missing, so use
// it there only when the weight is constant along the curve.
PT3D cartesianDeriv(const PT4D& P, const PT4D& D)
{
    return {(D.x - P.x * D.w / P.w) / P.w, (D.y - P.y * D.w / P.w) / P.w, (D.z - P.z * D.w / P.w) / P.w};
}

PT3D unitNormal(const NURBSurfaceDataStruct& s, double u, double v)
{
    // With no derivative orders given, surfaceDeriv yields the homogeneous point itself, which
    // both quotients below need.
    const PT4D P = surfaceDeriv(s, u, v);
    return normalize3D(crossProd(cartesianDeriv(P, surfaceDeriv(s, u, v, 1, 0)),
                                 cartesianDeriv(P, surfaceDeriv(s, u, v, 0, 1))));
}

// Worst |cos| between the normals of M on its low-U edge and of B on its
// high-U edge at the same height y, over many samples.
double worstEdgeCosine(const NURBSurfaceDataStruct& M, const NURBSurfaceDataStruct& B)
{
    double worst = 1;
    // 201 samples, both corners included; the smallest cosine is kept, so one bad spot decides the
    // result.
    for (int k = 0; k <= 200; ++k) {
        const double v = k / 200.0;
        const PT3D p = surfacePoint(M, 0, v);
        // B's edge is x = 0 with y linear in B's v... up to its spline; find v by bisection.
        double lo = 0, hi = 1;
        // The bisection needs y to grow with v on B's edge. Sixty halvings bring the interval to
        // 2^-60, below the resolution of a double near 1.
        for (int it = 0; it < 60; ++it) {
            const double mid = 0.5 * (lo + hi);
            (surfacePoint(B, 1, mid).y < p.y ? lo : hi) = mid;
        }
        const PT3D nM = unitNormal(M, 0, v), nB = unitNormal(B, 1, 0.5 * (lo + hi));
        // The absolute value is taken since the two surfaces may be parametrised with opposite
        // normals and still share a tangent plane.
        worst = std::min(worst, std::fabs(nM.x * nB.x + nM.y * nB.y + nM.z * nB.z));
    }
    return worst;
}

// Largest distance between the two low-U edges at equal v. Comparing at equal parameters also
// catches an edge that keeps its shape but is run through at another pace.
double edgeShift(const NURBSurfaceDataStruct& before, const NURBSurfaceDataStruct& after)
{
    double worst = 0;
    for (int k = 0; k <= 50; ++k)
        worst = std::max(worst, distance(surfacePoint(before, 0, k / 50.0), surfacePoint(after, 0, k / 50.0)));
    return worst;
}

// Cosine of the allowed angle, about 0.99985; a larger cosine means a smaller angle between the
// normals.
const double kOneDegree = std::cos(M_PI / 180);
// Twelve slopes that swing up and down, too many waves for the two spans that bumpA has along its
// edge.
const std::vector<double> kWaves{0.3, 0.8, -0.2, 0.9, -0.4, 0.7, 0.0, 0.6, -0.3, 0.5, 0.2, 0.4};

// The callback receives nothing but the text, so the lines are gathered in this shared vector; a
// test must clear it before its run.
std::vector<std::string> progressLines;
void recordProgress(const char* text) { progressLines.push_back(text); }

}  // namespace

TEST(EdgeMatchSetUp, EdgeCodeFollowsTheParameterCurve)
{
    const NURBSurfaceDataStruct a = bumpA();
    struct Case {
        NURBCurveData curve;
        // The code names the side of the domain on which the line lies: 0 for low V, 1 for high V,
        // 2 for low U and 3 for high U. The matching tests below use the last two.
        int code;
    } cases[] = {
        {paramLine(0, 0, 1, 0), 0}, {paramLine(0, 1, 1, 1), 1}, {paramLine(0, 0, 0, 1), 2}, {paramLine(1, 0, 1, 1), 3},
    };
    for (const Case& c : cases) EXPECT_EQ(codeConnectEdge(c.curve, a), c.code);
}

TEST(EdgeMatchSetUp, GrevilleAbscissaeAreMeansOfDegreeKnots)
{
    DomainEdgeStruct edge;
    edge.degree = 3;
    edge.knots = clampedKnots(3, {0.5});
    edge.knotCount = static_cast<int>(edge.knots.size());
    ASSERT_EQ(greville_abscissae(edge), 0);
    ASSERT_EQ(edge.grevCount, 5);
    // Means of three successive knots from 0, 0, 0, 0.5, 1, 1, 1: the second is (0 + 0 + 0.5) / 3
    // = 1/6 and the third (0 + 0.5 + 1) / 3 = 0.5.
    const double expected[] = {0, 1 / 6.0, 0.5, 5 / 6.0, 1};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(edge.greville[i], expected[i], 1e-15);
    // Degree 0 leaves no knots to average, so an error code must come back instead of a division
    // by zero.
    edge.degree = 0;
    EXPECT_EQ(greville_abscissae(edge), 2);
}

TEST(EdgeMatchSetUp, BasisFunctionsSumToOneAndHoldAtTheDomainEnd)
{
    const std::vector<double> knots = clampedKnots(3, {0.2, 0.5, 0.5});
    std::vector<double> values;
    // The awkward values are the double knot at 0.5, the domain end, where half-open spans would
    // give a sum of 0, and a parameter slightly past that end.
    for (double t : {0.0, 0.1, 0.2, 0.5, 0.77, 1.0, 1.0 + 4e-6}) {
        bsplBasisEval(3, 7, knots, t, values);
        double sum = 0;
        for (double b : values) sum += b;
        EXPECT_NEAR(sum, 1.0, 1e-12) << "t " << t;
    }
    // Three inner knots and degree 3 make seven functions, and at a clamped end the last one
    // carries the whole value.
    bsplBasisEval(3, 7, knots, 1.0, values);
    EXPECT_NEAR(values[6], 1.0, 1e-12);
}

TEST(EdgeMatchSetUp, AnyVanishingPivotMakesTheSystemSingular)
{
    // The middle column is zero: only the last pivot is fine.
    std::vector<double> a{1, 0, 0, 0, 0, 0, 0, 0, 1};
    std::vector<PT4D> rhs{{1, 0, 0, 1}, {0, 0, 0, 0}, {2, 0, 0, 1}}, x;
    // Changes the matrix and the right side in place, and backSub must be given both in that
    // reduced state.
    houseHolder(3, a, rhs);
    EXPECT_EQ(backSub(3, a, rhs, x), 3);
    // The rows add up to 5, 5 and 3, equal to the right side, so the solution is 1 in each place.
    std::vector<double> good{4, 1, 0, 1, 3, 1, 0, 1, 2};
    std::vector<PT4D> r2{{5, 0, 0, 0}, {5, 0, 0, 0}, {3, 0, 0, 0}};
    houseHolder(3, good, r2);
    ASSERT_EQ(backSub(3, good, r2, x), 0);
    for (const PT4D& v : x) EXPECT_NEAR(v.x, 1.0, 1e-12);
}

TEST(EdgeMatchMeasure, DegenerateNormalCountsAsBadNotPerfect)
{
    // Row 0 collapsed to a point: no normal at u = 0 along that row's span...
    const NURBSurfaceDataStruct cone = makeSurface(1, clampedKnots(1, {}), 1, clampedKnots(1, {}),
                                                   [](int i, int j, double&) {
                                                       return i == 0 ? PT3D{0, 0, 0} : PT3D{1, double(j), 0};
                                                   });
    // Slopes of zero make B the plane z = 0, whose normal is parallel to the cone's wherever the
    // cone has one.
    const NURBSurfaceDataStruct plane = slopedB({0, 0, 0, 0});
    // Code -1 keeps the evaluation at the degenerate point itself.
    EXPECT_EQ(measureG1(-1, cone, {0, 0.5}, 3, plane, {1, 0.5}), 0.0);
    // Away from the collapsed row the flat cone has a proper normal, which shows that the 0 above
    // comes from the missing normal and not from the pair of surfaces.
    EXPECT_NEAR(measureG1(-1, cone, {0.5, 0.5}, 3, plane, {1, 0.5}), 1.0, 1e-12);
}

TEST(EdgeMatch, ContinuityAboveOneIsRefused)
{
    NURBSurfaceDataStruct m;
    // Continuity 0 asks for G1 and 1 for G2, so 2 is the first value out of range.
    EXPECT_EQ(GEOMKIT_MatchEdgeTangency(2, MATCH_POSITION_TOL, MATCH_ANGLE_TOL, MATCH_CURVATURE_TOL, bumpA(),
                                        paramLine(0, 0, 0, 1), slopedB({0.3, 0.3, 0.3, 0.3}),
                                        paramLine(1, 0, 1, 1), m),
              EDGEMATCH_BAD_CONTINUITY);
}

TEST(EdgeMatch, G1MakesTangentPlanesAgreeWithAPlaneAndKeepsTheEdge)
{
    const NURBSurfaceDataStruct a = bumpA(), b = slopedB({0.3, 0.3, 0.3, 0.3});
    // Along the edge A rises by 0.6 * 0.75 = 0.45 at y = 0 and by 0.675 at y = 1, against 0.3 for
    // B. Without this check the match could pass by having nothing to do.
    ASSERT_LT(worstEdgeCosine(a, b), 0.99);  // a real kink before
    NURBSurfaceDataStruct m;
    EdgeMatchRun run;
    ASSERT_EQ(GEOMKIT_MatchEdgeTangency(0, MATCH_POSITION_TOL, MATCH_ANGLE_TOL, MATCH_CURVATURE_TOL, a,
                                        paramLine(0, 0, 0, 1), b, paramLine(1, 0, 1, 1), m, &run),
              EDGEMATCH_DONE);
    EXPECT_GT(worstEdgeCosine(m, b), kOneDegree - 1e-9);
    EXPECT_LT(edgeShift(a, m), 1e-12);
    EXPECT_EQ(m.rational, 0);  // no centring or weights for a non-rational pair
}

TEST(EdgeMatch, G1FollowsAWavyNeighbourByInsertingKnotsWithinTheLimit)
{
    const NURBSurfaceDataStruct a = bumpA(), b = slopedB(kWaves);
    NURBSurfaceDataStruct m;
    progressLines.clear();
    ASSERT_EQ(matchEdgeTangencyRecords(0, a, paramLine(0, 0, 0, 1), b, paramLine(1, 0, 1, 1), m, recordProgress),
              EDGEMATCH_DONE);
    const int limit = matchIterationLimit(a);
    // One line comes with each pass, so more than one means that the first pass was not enough;
    // staying below the limit shows that the loop ended by meeting the tolerance.
    EXPECT_GT(progressLines.size(), 1u);
    EXPECT_LT(static_cast<int>(progressLines.size()), limit);
    EXPECT_EQ(progressLines.front(), "g1 counter (1 / " + std::to_string(limit) + ")\n");
    // M comes back in the full form; look at it in the inner form.
    ASSERT_EQ(m.knotCountV, m.ctrlCountV + m.degreeV + 1);
    int cu = 0, cv = 0;
    // Both directions are converted in place before the surface is evaluated, as the evaluation
    // helpers here work on the inner form.
    knotsIGES2Normal(m.degreeU, m.ctrlCountU, m.knotCountU, m.knotsU, m.knotMultU, cu);
    knotsIGES2Normal(m.degreeV, m.ctrlCountV, m.knotCountV, m.knotsV, m.knotMultV, cv);
    // The added knots run along the edge, which is the V direction for a low-U edge.
    EXPECT_GT(m.ctrlCountV, a.ctrlCountV);
    EXPECT_GT(worstEdgeCosine(m, b), kOneDegree - 1e-9);
    EXPECT_LT(edgeShift(a, m), 1e-9);
}

TEST(EdgeMatch, IterationLimitReachedIsReportedNotTakenAsSuccess)
{
    NURBSurfaceDataStruct m;
    EdgeMatchRun run;
    // The same wavy pair needs more than one pass in the test before, so a limit of one must run
    // out.
    run.maxIterG1 = 1;
    run.maxIterG2 = 1;
    for (int continuity : {0, 1}) {
        EXPECT_EQ(GEOMKIT_MatchEdgeTangency(continuity, MATCH_POSITION_TOL, MATCH_ANGLE_TOL, MATCH_CURVATURE_TOL,
                                            bumpA(), paramLine(0, 0, 0, 1), slopedB(kWaves), paramLine(1, 0, 1, 1),
                                            m, &run),
                  EDGEMATCH_NOT_MET)
            << "continuity " << continuity;
        EXPECT_TRUE(nurbSurfaceIsValid(m, true));  // M holds the last state
    }
}

TEST(EdgeMatch, G2MatchesTheCurvatureAcrossTheEdge)
{
    const NURBSurfaceDataStruct a = bumpA(), b = parabolicB();
    NURBSurfaceDataStruct m;
    ASSERT_EQ(GEOMKIT_MatchEdgeTangency(1, MATCH_POSITION_TOL, MATCH_ANGLE_TOL, MATCH_CURVATURE_TOL, a,
                                        paramLine(0, 0, 0, 1), b, paramLine(1, 0, 1, 1), m),
              EDGEMATCH_DONE);
    EXPECT_GT(worstEdgeCosine(m, b), kOneDegree - 1e-9);
    for (int k = 0; k <= 50; ++k) {
        const double v = k / 50.0;
        const PT4D P = surfaceDeriv(m, 0, v);
        const PT3D d1 = cartesianDeriv(P, surfaceDeriv(m, 0, v, 1, 0));
        const PT3D d2 = cartesianDeriv(P, surfaceDeriv(m, 0, v, 2, 0));
        const double len = vecLgth3D(d1);
        // Curvature of the line of constant v, |d1 x d2| / |d1|³. B's parabola is level at x = 0,
        // so this equals the curvature across the edge, which is 1 there.
        const double curvature = vecLgth3D(crossProd(d1, d2)) / (len * len * len);
        EXPECT_NEAR(curvature, 1.0, 0.03) << "v " << v;
    }
    EXPECT_LT(edgeShift(a, m), 1e-12);
}

TEST(EdgeMatch, LowDegreeSurfaceIsRaisedToCubicFirst)
{
    // Degree 2 in both directions; the match must raise both, not just the one across the edge.
    const NURBSurfaceDataStruct a = bumpA(2);
    NURBSurfaceDataStruct m;
    ASSERT_EQ(matchEdgeTangencyRecords(0, a, paramLine(0, 0, 0, 1), slopedB({0.3, 0.3, 0.3, 0.3}),
                                       paramLine(1, 0, 1, 1), m),
              EDGEMATCH_DONE);
    EXPECT_EQ(m.degreeU, 3);
    EXPECT_EQ(m.degreeV, 3);
}

TEST(EdgeMatch, RationalNeighbourMakesTheResultRationalAndKeepsItsPlace)
{
    const NURBSurfaceDataStruct a = bumpA(), b = slopedB({0.3, 0.3, 0.3, 0.3}, 2.0);
    NURBSurfaceDataStruct m;
    ASSERT_EQ(GEOMKIT_MatchEdgeTangency(0, MATCH_POSITION_TOL, MATCH_ANGLE_TOL, MATCH_CURVATURE_TOL, a,
                                        paramLine(0, 0, 0, 1), b, paramLine(1, 0, 1, 1), m),
              EDGEMATCH_DONE);
    EXPECT_EQ(m.rational, 1);
    EXPECT_LT(edgeShift(a, m), 1e-9);  // the centring is undone
    EXPECT_GT(worstEdgeCosine(m, b), kOneDegree - 1e-9);
}
TEST(EdgeMatch, NoSplitNextToAnEarlierInsertionAndWhatStaysBadIsNotMet)
{
    NURBSurfaceDataStruct m;
    EdgeMatchRun run;
    // Marks 0, 0.005, 0.01 and so on up to 0.5 as used, which leaves the upper half of the edge as
    // the place for new knots.
    for (int k = 0; k <= 100; ++k) run.prevInserts.push_back(k * 0.005);  // [0, 0.5] taken
    const size_t before = run.prevInserts.size();
    EXPECT_EQ(GEOMKIT_MatchEdgeTangency(0, MATCH_POSITION_TOL, MATCH_ANGLE_TOL, MATCH_CURVATURE_TOL, bumpA(),
                                        paramLine(0, 0, 0, 1), slopedB(kWaves), paramLine(1, 0, 1, 1), m, &run),
              EDGEMATCH_NOT_MET);
    // New knots must still have been added, or the loop below would have nothing to check.
    ASSERT_GT(run.prevInserts.size(), before);
    for (size_t k = before; k < run.prevInserts.size(); ++k) EXPECT_GT(run.prevInserts[k], 0.51);
}

TEST(EdgeMatch, SurfacesAlreadyTangentComeBackUnchanged)
{
    // A continues B's plane z = 0.3 x beyond the edge.
    const NURBSurfaceDataStruct a = makeSurface(3, clampedKnots(3, {0.5}), 3, clampedKnots(3, {}),
                                                [](int i, int j, double&) {
                                                    // z / x is 0.3 at every control point, the slope of
                                                    // B, so the correction to compute is zero.
                                                    const double x = i / 4.0;
                                                    return PT3D{x, j / 3.0, 0.3 * x};
                                                });
    NURBSurfaceDataStruct m;
    EdgeMatchRun run;
    ASSERT_EQ(GEOMKIT_MatchEdgeTangency(0, MATCH_POSITION_TOL, MATCH_ANGLE_TOL, MATCH_CURVATURE_TOL, a,
                                        paramLine(0, 0, 0, 1), slopedB({0.3, 0.3, 0.3, 0.3}), paramLine(1, 0, 1, 1),
                                        m, &run),
              EDGEMATCH_DONE);
    EXPECT_TRUE(run.prevInserts.empty());
    // The counts are asserted first because the loop indexes both nets with A's counts.
    ASSERT_EQ(m.ctrlCountU, a.ctrlCountU);
    ASSERT_EQ(m.ctrlCountV, a.ctrlCountV);
    for (int i = 0; i < a.ctrlCountU; ++i)
        for (int j = 0; j < a.ctrlCountV; ++j) EXPECT_LT(distance(m.ctrlPts[i][j], a.ctrlPts[i][j]), 1e-12);
}
