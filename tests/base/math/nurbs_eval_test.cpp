// Spans, de Boor evaluation and derivatives against a plain Cox-de Boor
// evaluator, and knot insertion that keeps the shape.
#include "base/math/nurbs_eval.h"

#include "base/math/nurbs_reference.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nurbs_test;

namespace {

// The cosine of 45 degrees, the middle weight that turns a quadratic span into an exact quarter
// circle.
const double kSqrtHalf = std::sqrt(0.5);

// Curves of several kinds: clamped, rational, unclamped, with repeated knots.
std::vector<NURBCurveData> sampleCurves()
{
    // Tests below pick curves by position: index 1 is the cubic, index 2 the arc. The knot count
    // must be the control count plus the degree minus 1, so a new sample has to be written in
    // inner form.
    return {
        makeCurve(1, {0, 0.4, 1}, {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}}),
        makeCurve(3, clampedKnots(3, {0.5}), {{0, 0, 0}, {1, 2, 0}, {2, 2, 1}, {3, 0, 1}, {4, 1, 0}}),
        // Quarter circles joined at 0.5 (knot of multiplicity 2).
        makeCurve(2, {0, 0, 0.5, 0.5, 1, 1}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}},
                  {1, kSqrtHalf, 1, kSqrtHalf, 1}),
        // Uniform and unclamped: the domain is [0.2, 0.6].
        makeCurve(2, {0, 0.2, 0.4, 0.6, 0.8}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 2}}),
        makeCurve(4, clampedKnots(4, {0.25, 0.25, 0.7}),
                  {{0, 0, 0}, {1, 3, 0}, {2, -1, 1}, {3, 2, 0}, {4, 0, 2}, {5, 1, 1}, {6, 0, 0}, {7, 2, 1}},
                  {1, 2, 0.5, 1, 3, 1, 0.7, 1}),
    };
}

// Index degree - 1 is the domain start because inner form lacks the outermost knot at each end.
// For a clamped cubic with knots 0, 0, 0, 0.5, 1, 1, 1 and 5 points, the domain runs from knots[2]
// = 0 to knots[4] = 1.
double domainStart(const NURBCurveData& c) { return c.knots[c.degree - 1]; }
double domainEnd(const NURBCurveData& c) { return c.knots[c.ctrlCount - 1]; }

NURBSurfaceDataStruct sampleSurface(bool rational)
{
    // Gives a 5 by 5 net: 7 knots - 3 + 1 in U and 6 - 2 + 1 in V. The degrees differ, so code
    // that mixes up the two directions is likely to show.
    return makeSurface(3, clampedKnots(3, {0.4}), 2, clampedKnots(2, {0.3, 0.6}),
                       [](int i, int j, double& w) {
                           w = 1 + 0.3 * ((i + 2 * j) % 3);
                           return PT3D{double(i), double(j), std::sin(i + 0.7 * j)};
                       },
                       rational);
}

}  // namespace

TEST(NurbKnotSpan, DomainEndBelongsToTheLastSpanAndBeyondIsOutOfRange)
{
    // Only the knots 0, 0, 0, 0.5, 1, 1, 1 matter here, so the points stay at their defaults. The
    // non-empty spans start at index 2 and index 3. A parameter outside the domain still gets the
    // nearest of these spans, and only the out flag tells it apart.
    const NURBCurveData c = makeCurve(3, clampedKnots(3, {0.5}), std::vector<PT3D>(5));
    struct Case {
        double t;
        int span, out;
    } cases[] = {
        {0.0, 2, 0}, {0.3, 2, 0}, {0.5, 3, 0}, {0.7, 3, 0}, {1.0, 3, 0}, {1.0001, 3, 1}, {-0.1, 2, 1},
    };
    for (const Case& k : cases) {
        int out = -1;
        EXPECT_EQ(knotInterval(k.t, c.knots, c.knotMult, c.degree, c.ctrlCount, &out), k.span) << "t " << k.t;
        EXPECT_EQ(out, k.out) << "t " << k.t;
    }
}

TEST(NurbKnotSpan, ValidKnotReportsExistingMultiplicity)
{
    // The end knots count 3, not 4, because inner form stores degree copies of them. 0.5002 is
    // within the knot tolerance of 0.5 and so reports its multiplicity of 2. A full knot still
    // gives result 0: the function reports multiplicity, and refusing is left to insertion.
    const NURBCurveData c = makeCurve(3, clampedKnots(3, {0.3, 0.5, 0.5}), std::vector<PT3D>(7));
    struct Case {
        double t;
        int result, mult;
    } cases[] = {{0.5, 0, 2}, {0.5002, 0, 2}, {0.3, 0, 1}, {0.4, 0, 0}, {0.0, 0, 3}, {1.0, 0, 3}, {1.5, 1, 0}};
    for (const Case& k : cases) {
        int span = -1, mult = -1;
        EXPECT_EQ(validKnot(c, k.t, &span, &mult), k.result) << "t " << k.t;
        EXPECT_EQ(mult, k.mult) << "t " << k.t;
    }
}

TEST(NurbKnotSpan, NextSpanSkipsEmptySpansAndWraps)
{
    // Inner knots 0 0 | 0.3 0.5 0.5 | 1 1, degree 2: domain spans start at 1, 2, 4.
    const NURBCurveData c = makeCurve(2, {0, 0, 0.3, 0.5, 0.5, 1, 1}, std::vector<PT3D>(6));
    // The span is both input and output. From 2, index 3 is skipped because knots 3 and 4 are both
    // 0.5; from 4, the last span, it wraps to degree - 1 = 1.
    int span = 1;
    EXPECT_EQ(incKnotInterval(span, c.knotMult, c.degree, c.knotCount), 0);
    EXPECT_EQ(span, 2);
    EXPECT_EQ(incKnotInterval(span, c.knotMult, c.degree, c.knotCount), 0);
    EXPECT_EQ(span, 4);
    EXPECT_EQ(incKnotInterval(span, c.knotMult, c.degree, c.knotCount), 0);
    EXPECT_EQ(span, 1);
    const NURBCurveData bezier = makeCurve(2, {0, 0, 1, 1}, std::vector<PT3D>(3));
    span = 1;
    // With a single span there is no other to move to, which the return value 1 reports.
    EXPECT_EQ(incKnotInterval(span, bezier.knotMult, bezier.degree, bezier.knotCount), 1);
}

TEST(NurbCurveEval, DeBoorAgreesWithCoxDeBoorEverywhereInTheDomain)
{
    int index = 0;
    for (const NURBCurveData& c : sampleCurves()) {
        const double a = domainStart(c), b = domainEnd(c);
        for (int i = 0; i <= 200; ++i) {
            const double t = a + (b - a) * i / 200;
            PT3D p;
            double w = 0;
            ASSERT_EQ(nurbCurveEval(c, t, &p, &w), 0);
            EXPECT_LT(distance(p, curvePoint(c, t)), 1e-12) << "curve " << index << " t " << t;
            // The reference's w component is the sum of basis values times weights, the same
            // denominator the evaluator divides by; a non-rational curve must report 1.
            EXPECT_NEAR(w, c.rational ? curveDeriv(c, t).w : 1.0, 1e-12);
        }
        ++index;
    }
}

TEST(NurbCurveEval, RationalQuarterCirclesLieOnTheUnitCircle)
{
    // Ignoring the weights would show here: at t = 0.25 the plain quadratic gives (0.75, 0.75), at
    // radius 1.06, while the weighted one gives (0.707, 0.707).
    const NURBCurveData arc = sampleCurves()[2];
    for (int i = 0; i <= 50; ++i) {
        PT3D p;
        ASSERT_EQ(nurbCurveEval(arc, i / 50.0, &p, nullptr), 0);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12);
    }
}

TEST(NurbCurveEval, InvalidRecordIsRefused)
{
    NURBCurveData c = sampleCurves()[1];
    // The control count still says 5 while 2 points are left, so the evaluator must compare counts
    // with array sizes before it indexes.
    c.ctrlPts.resize(2);
    PT3D p;
    EXPECT_EQ(nurbCurveEval(c, 0.5, &p, nullptr), 1);
}

TEST(NurbDerivative, HomogeneousDerivativesAgreeWithTheBasisDerivatives)
{
    int index = 0;
    for (const NURBCurveData& c : sampleCurves()) {
        const double a = domainStart(c), b = domainEnd(c);
        // The range goes one order past the degree, where the derivative of a polynomial piece
        // must be exactly zero.
        for (int r = 0; r <= c.degree + 1; ++r) {
            for (int i = 0; i <= 40; ++i) {
                const double t = a + (b - a) * i / 40;
                // The derivative routine does not search for the span itself; it works on the
                // polynomial piece of the k passed in.
                const int k = knotInterval(t, c.knots, c.knotMult, c.degree, c.ctrlCount, nullptr);
                PT4D d;
                ASSERT_EQ(deboorDeriv4D(r, k, c.degree, 0, c.ctrlPts, c.weights, c.knots, t, &d), 0);
                // At a knot a derivative may jump; the kit takes the span
                // starting there (the last span at the domain end), the
                // reference may take another: compare inside spans.
                const bool atKnot = std::fabs(t - c.knots[k]) < 1e-12 || std::fabs(t - c.knots[k + 1]) < 1e-12;
                // The domain start is still compared, because both evaluators use the span that
                // begins there. Order 0 is compared everywhere, since the curve itself does not
                // jump at a knot.
                if (r > 0 && atKnot && t != a) continue;
                const PT4D e = curveDeriv(c, t, r);
                // Makes the tolerance relative for large derivatives and absolute near zero: a
                // length of 1000 allows about 1e-6, a length of 0 allows 1e-9.
                const double scale = 1 + vecLgth4D(e);
                EXPECT_NEAR(d.x, e.x, 1e-9 * scale) << "curve " << index << " order " << r << " t " << t;
                EXPECT_NEAR(d.y, e.y, 1e-9 * scale);
                EXPECT_NEAR(d.z, e.z, 1e-9 * scale);
                EXPECT_NEAR(d.w, e.w, 1e-9 * scale);
                if (r > c.degree) {
                    EXPECT_EQ(vecLgth4D(d), 0.0);
                }
            }
        }
        ++index;
    }
}

TEST(NurbSurfaceEval, PointsAndMixedDerivativesAgreeWithTheTensorProduct)
{
    for (bool rational : {false, true}) {
        const NURBSurfaceDataStruct s = sampleSurface(rational);
        for (int i = 0; i <= 12; ++i)
            for (int j = 0; j <= 12; ++j) {
                // The offsets keep the samples off the edges and knots, where a derivative could
                // jump or be replaced: u = 0.4 would need i + 0.37 = 5.2, and v = 0.3 would need j
                // + 0.21 = 3.9.
                const double u = (i + 0.37) / 13.0, v = (j + 0.21) / 13.0;
                PT3D p;
                ASSERT_EQ(nurbSurfEval(s, u, v, &p, nullptr), 0);
                EXPECT_LT(distance(p, surfacePoint(s, u, v)), 1e-12) << "u " << u << " v " << v;
                for (int a = 0; a <= 2; ++a)
                    for (int b = 0; b <= 2; ++b) {
                        PT4D d;
                        ASSERT_NE(nurbSurfDeriv4D(0, s, {u, v}, a, b, &d), 1);
                        const PT4D e = surfaceDeriv(s, u, v, a, b);
                        const double scale = 1 + vecLgth4D(e);
                        EXPECT_NEAR(d.x, e.x, 1e-9 * scale) << "order " << a << "," << b;
                        EXPECT_NEAR(d.w, e.w, 1e-9 * scale) << "order " << a << "," << b;
                    }
            }
    }
}

TEST(NurbSurfaceDerivative, VanishingDerivativeAtTheEdgeIsTakenAQuarterSpanInside)
{
    // Row 0 collapses to one point: at u = 0 the V derivative vanishes.
    const NURBSurfaceDataStruct s = makeSurface(2, clampedKnots(2, {0.5}), 2, clampedKnots(2, {}),
                                                [](int i, int j, double&) {
                                                    return i == 0 ? PT3D{0, 0, 0} : PT3D{double(i), double(j), 0};
                                                });
    PT4D d;
    // Code 4 says that the value was taken elsewhere. The first U span is [0, 0.5], so a quarter
    // of it inside is u = 0.125, which is where the reference is evaluated below.
    EXPECT_EQ(nurbSurfDeriv4D(0, s, {0.0, 0.5}, 0, 1, &d), 4);
    const PT4D inside = surfaceDeriv(s, 0.125, 0.5, 0, 1);
    EXPECT_NEAR(d.y, inside.y, 1e-12);
    // Guards against two zeros agreeing. The expected value is 0.875: dy/dv is 2, scaled by 1 -
    // 0.75 * 0.75 = 0.4375, the share of the rows that have not collapsed.
    EXPECT_GT(std::fabs(d.y), 0.1);
    EXPECT_EQ(nurbSurfDeriv4D(7, s, {0.0, 0.5}, 0, 1, &d), 4);
    // A mixed derivative is never moved, a regular one reports 0.
    EXPECT_EQ(nurbSurfDeriv4D(0, s, {0.3, 0.5}, 0, 1, &d), 0);
}

TEST(NurbKnotInsertion, CurveKeepsItsShapeWithinOneNanometre)
{
    // These are fractions of each domain, not parameters. Every value starts from a fresh copy of
    // the curve, so the repeated 0.5 does not raise the multiplicity further.
    const double values[] = {0.0, 0.1, 0.25, 0.5, 0.5, 0.77, 0.999, 1.0};
    int index = 0;
    for (const NURBCurveData& original : sampleCurves()) {
        const double a = domainStart(original), b = domainEnd(original);
        for (double f : values) {
            NURBCurveData c = original;
            const double t = a + (b - a) * f;
            const int code = knotInsertion(c, t);
            if (code == 3) continue;  // a clamped end or the arc's joint is already full
            ASSERT_EQ(code, 0) << "curve " << index << " t " << t;
            EXPECT_EQ(c.ctrlCount, original.ctrlCount + 1);
            EXPECT_EQ(c.knotCount, original.knotCount + 1);
            ASSERT_TRUE(nurbCurveIsValid(c, true));
            for (int i = 0; i <= 300; ++i) {
                // Both curves are read at the same parameter, so the insertion must keep the
                // parametrization as well as the path.
                const double s = a + (b - a) * i / 300;
                PT3D p, q;
                ASSERT_EQ(nurbCurveEval(c, s, &p, nullptr), 0);
                ASSERT_EQ(nurbCurveEval(original, s, &q, nullptr), 0);
                EXPECT_LT(distance(p, q), 1e-9) << "curve " << index << " inserted " << t << " at " << s;
            }
        }
        ++index;
    }
}

TEST(NurbKnotInsertion, FullMultiplicityOrOutsideTheDomainChangesNothing)
{
    NURBCurveData c = makeCurve(2, {0, 0, 0.5, 0.5, 1, 1}, std::vector<PT3D>(5, PT3D{1, 2, 3}));
    const NURBCurveData before = c;
    // Code 3 means that the knot already has multiplicity equal to the degree, code 1 that the
    // value lies outside the domain. addSurfSeg below answers 2 in both cases.
    EXPECT_EQ(knotInsertion(c, 0.5), 3);
    EXPECT_EQ(knotInsertion(c, 1.2), 1);
    EXPECT_EQ(knotInsertion(c, -0.2), 1);
    EXPECT_EQ(knotInsertion(c, 1.0), 3);  // a clamped end is full
    EXPECT_EQ(c.ctrlCount, before.ctrlCount);
    EXPECT_EQ(c.knots, before.knots);
    NURBSurfaceDataStruct s = sampleSurface(false);
    const NURBSurfaceDataStruct sb = s;
    EXPECT_EQ(addSurfSeg(0, s, 1.5), 2);
    EXPECT_EQ(addSurfSeg(1, s, 0.0), 2);  // the clamped end is full
    // Each refused call is checked in the direction it addressed: U for the first, V for the
    // second.
    EXPECT_EQ(s.ctrlCountU, sb.ctrlCountU);
    EXPECT_EQ(s.knotsV, sb.knotsV);
}

TEST(NurbKnotInsertion, SurfaceKeepsItsShapeInEitherDirectionAndRecordsTheValue)
{
    for (bool rational : {false, true})
        for (int dir : {0, 1}) {
            const NURBSurfaceDataStruct original = sampleSurface(rational);
            NURBSurfaceDataStruct s = original;
            std::vector<double> record;
            ASSERT_EQ(addSurfSeg(dir, s, 0.45, &record), 0);
            // The second insertion meets a knot of multiplicity 1, which is still below the degree
            // in both directions (3 in U, 2 in V). The record gains one entry per successful call,
            // repeats included.
            ASSERT_EQ(addSurfSeg(dir, s, 0.45, &record), 0);
            EXPECT_EQ(record, (std::vector<double>{0.45, 0.45}));
            ASSERT_TRUE(nurbSurfaceIsValid(s, true));
            EXPECT_EQ(dir == 0 ? s.ctrlCountU : s.ctrlCountV,
                      (dir == 0 ? original.ctrlCountU : original.ctrlCountV) + 2);
            // The grid includes i = 9 and j = 9, that is 0.45, so the surface is also evaluated
            // exactly on the new double knot.
            for (int i = 0; i <= 20; ++i)
                for (int j = 0; j <= 20; ++j) {
                    PT3D p, q;
                    ASSERT_EQ(nurbSurfEval(s, i / 20.0, j / 20.0, &p, nullptr), 0);
                    ASSERT_EQ(nurbSurfEval(original, i / 20.0, j / 20.0, &q, nullptr), 0);
                    EXPECT_LT(distance(p, q), 1e-9) << "direction " << dir << " rational " << rational;
                }
        }
}
