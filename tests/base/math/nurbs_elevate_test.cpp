// Degree elevation keeps the shape; the record-level edits keep the knot
// form they were given and refuse degrees beyond their limits.
#include "base/math/nurbs_elevate.h"

#include "base/math/nurbs_eval.h"
#include "base/math/nurbs_reference.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nurbs_test;

namespace {

// The knots are in inner form, where the knot count is the control count plus the degree minus 1:
// the last curve has 8 + 4 - 1 = 11. The fourth curve is unclamped, with the domain [0.2, 0.6].
// Order matters, since a test below takes the cubic by index 1.
std::vector<NURBCurveData> sampleCurves()
{
    return {
        makeCurve(1, {0, 0.4, 1}, {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}}),
        makeCurve(3, clampedKnots(3, {0.5}), {{0, 0, 0}, {1, 2, 0}, {2, 2, 1}, {3, 0, 1}, {4, 1, 0}}),
        makeCurve(2, {0, 0, 0.5, 0.5, 1, 1}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}},
                  {1, std::sqrt(0.5), 1, std::sqrt(0.5), 1}),
        makeCurve(2, {0, 0.2, 0.4, 0.6, 0.8}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 2}}),
        makeCurve(4, clampedKnots(4, {0.25, 0.25, 0.7}),
                  {{0, 0, 0}, {1, 3, 0}, {2, -1, 1}, {3, 2, 0}, {4, 0, 2}, {5, 1, 1}, {6, 0, 0}, {7, 2, 1}},
                  {1, 2, 0.5, 1, 3, 1, 0.7, 1}),
    };
}

// Samples both curves at the same 401 parameters of a's domain, so a curve that follows the same
// path at another speed also counts as different. Both records must be in inner form. A failed
// evaluation gives 1e300, which exceeds every tolerance used here.
double curveGap(const NURBCurveData& a, const NURBCurveData& b)
{
    // Inner form leaves out one knot at each end, so the domain starts at index degree - 1: degree
    // 2 with knots 0, 0.2, 0.4, 0.6, 0.8 and 4 points gives [0.2, 0.6].
    const double t0 = a.knots[a.degree - 1], t1 = a.knots[a.ctrlCount - 1];
    double worst = 0;
    for (int i = 0; i <= 400; ++i) {
        const double t = t0 + (t1 - t0) * i / 400;
        PT3D p, q;
        if (nurbCurveEval(a, t, &p, nullptr) != 0 || nurbCurveEval(b, t, &q, nullptr) != 0) return 1e300;
        worst = std::max(worst, distance(p, q));
    }
    return worst;
}

// The grid is fixed on the unit square, so both surfaces need the domain [0, 1] in U and V, as
// clampedKnots provides.
double surfaceGap(const NURBSurfaceDataStruct& a, const NURBSurfaceDataStruct& b)
{
    double worst = 0;
    for (int i = 0; i <= 30; ++i)
        for (int j = 0; j <= 30; ++j) {
            PT3D p, q;
            if (nurbSurfEval(a, i / 30.0, j / 30.0, &p, nullptr) != 0 ||
                nurbSurfEval(b, i / 30.0, j / 30.0, &q, nullptr) != 0)
                return 1e300;
            worst = std::max(worst, distance(p, q));
        }
    return worst;
}

NURBSurfaceDataStruct sampleSurface(int degreeU, int degreeV, bool rational)
{
    return makeSurface(degreeU, clampedKnots(degreeU, {0.4}), degreeV, clampedKnots(degreeV, {0.3, 0.6}),
                       [](int i, int j, double& w) {
                           // Weights cycle through 1, 1.3 and 1.6; makeSurface ignores them when
                           // rational is false.
                           w = 1 + 0.3 * ((i + 2 * j) % 3);
                           return PT3D{double(i), double(j), std::sin(i + 0.7 * j)};
                       },
                       rational);
}

// A clamped Bezier-like curve of a given degree over [0, 1].
NURBCurveData curveOfDegree(int degree)
{
    // degree + 1 points go with 2 * degree knots, which is the inner form of a single span.
    std::vector<PT3D> pts;
    for (int i = 0; i <= degree; ++i) pts.push_back({double(i), std::sin(double(i)), 0});
    return makeCurve(degree, clampedKnots(degree, {}), pts);
}

}  // namespace

TEST(NurbBlossom, DiagonalValueIsTheCurvePoint)
{
    for (const NURBCurveData& c : sampleCurves()) {
        // The middle of the domain is itself a knot in three of the samples (0.5 or 0.4), so the
        // offset moves t inside a span.
        const double t = 0.5 * (c.knots[c.degree - 1] + c.knots[c.ctrlCount - 1]) + 0.01;
        const int k = knotInterval(t, c.knots, c.knotMult, c.degree, c.ctrlCount, nullptr);
        // A blossom takes one argument per degree; with all of them equal to t it must reduce to
        // the curve point.
        const std::vector<double> args(c.degree, t);
        PT3D p, q;
        ASSERT_EQ(nurbBlossom(0, c, args.data(), k, &p, nullptr), 0);
        ASSERT_EQ(nurbCurveEval(c, t, &q, nullptr), 0);
        EXPECT_LT(distance(p, q), 1e-12) << "degree " << c.degree;
    }
}

TEST(NurbDegreeElevation, CurvesKeepTheirShapeAndGainOneDegree)
{
    int index = 0;
    for (const NURBCurveData& original : sampleCurves()) {
        NURBCurveData c = original;
        // Each step elevates the previous result but is compared with the original, so the 1e-9
        // bound covers the error gathered over three elevations.
        for (int step = 1; step <= 3; ++step) {
            NURBCurveData up;
            ASSERT_EQ(degElevCurve(c, up), 0);
            ASSERT_TRUE(nurbCurveIsValid(up, true)) << "curve " << index;
            EXPECT_EQ(up.degree, original.degree + step);
            EXPECT_EQ(up.rational, original.rational);
            // Each distinct knot gains one copy, which keeps the continuity there: 0, 0.4, 1 at
            // degree 1 grows from 3 to 6 knots, and the control count from 3 to 6 - 2 + 1 = 5.
            EXPECT_EQ(up.knotCount, c.knotCount + countUniqueKnots(c));
            EXPECT_LT(curveGap(original, up), 1e-9) << "curve " << index << " step " << step;
            c = up;
        }
        ++index;
    }
}

TEST(NurbDegreeElevation, PolylineBecomesAQuadraticWithEveryKnotOnceMore)
{
    // Full form, as read from an entity.
    NURBCurveData line = makeCurve(1, {0, 0, 0.3, 0.7, 1, 1}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
    NURBCurveData up;
    ASSERT_EQ(elevateCurveRecord(line, up), 1);
    EXPECT_EQ(up.degree, 2);
    EXPECT_EQ(up.knots, (std::vector<double>{0, 0, 0, 0.3, 0.3, 0.7, 0.7, 1, 1, 1}));
    // In full form the control count is the knot count minus the degree minus 1: 10 - 2 - 1 = 7.
    EXPECT_EQ(up.ctrlCount, 7);
    // Compare in the inner form.
    int converted = 0;
    knotsIGES2Normal(up.degree, up.ctrlCount, up.knotCount, up.knots, up.knotMult, converted);
    knotsIGES2Normal(line.degree, line.ctrlCount, line.knotCount, line.knots, line.knotMult, converted);
    EXPECT_LT(curveGap(line, up), 1e-12);
}

TEST(NurbDegreeElevation, InnerFormComesBackInTheInnerForm)
{
    const NURBCurveData c = sampleCurves()[1];
    NURBCurveData up;
    ASSERT_EQ(elevateCurveRecord(c, up), 1);
    EXPECT_TRUE(nurbCurveIsValid(up, true));
    // A full-form result would hold two knots more. The cubic's 7 knots become 10 at degree 4,
    // with 7 points: 7 + 4 - 1 = 10.
    EXPECT_EQ(up.knotCount, up.ctrlCount + up.degree - 1);
}

TEST(NurbDegreeElevation, DegreeLimitsRefuseWithMinusOne)
{
    NURBCurveData up;
    EXPECT_EQ(elevateCurveRecord(curveOfDegree(21), up), 1);
    EXPECT_EQ(up.degree, 22);
    EXPECT_EQ(elevateCurveRecord(curveOfDegree(22), up), -1);

    // One call raises both directions, and a surface may reach degree 23, one more than a curve. A
    // degree of 23 in either direction alone is enough for a refusal.
    NURBSurfaceDataStruct s = sampleSurface(3, 22, false), r;
    ASSERT_EQ(elevateSurfaceRecord(s, r), 1);
    EXPECT_EQ(r.degreeU, 4);
    EXPECT_EQ(r.degreeV, 23);
    EXPECT_LT(surfaceGap(s, r), 1e-9);
    EXPECT_EQ(elevateSurfaceRecord(sampleSurface(23, 2, false), r), -1);
    EXPECT_EQ(elevateSurfaceRecord(sampleSurface(2, 23, false), r), -1);
}

TEST(NurbDegreeElevation, SurfacesKeepTheirShapeAndTheirRationalFlag)
{
    for (bool rational : {false, true}) {
        const NURBSurfaceDataStruct s = sampleSurface(2, 3, rational);
        for (int dir : {0, 1}) {
            NURBSurfaceDataStruct up;
            ASSERT_EQ(degElevSurf(dir, s, up), 0);
            ASSERT_TRUE(nurbSurfaceIsValid(up, true));
            // Only the chosen direction may change; the comparison adds 1 for it and 0 for the
            // other.
            EXPECT_EQ(up.degreeU, s.degreeU + (dir == 0));
            EXPECT_EQ(up.degreeV, s.degreeV + (dir == 1));
            EXPECT_LT(surfaceGap(s, up), 1e-9) << "direction " << dir << " rational " << rational;
        }
        NURBSurfaceDataStruct both;
        ASSERT_EQ(elevateSurfaceRecord(s, both), 1);
        EXPECT_EQ(both.rational, s.rational);
        EXPECT_LT(surfaceGap(s, both), 1e-9);
        // The comparison is exact on purpose: a non-rational surface must come out with weights of
        // 1.0, not merely close to it.
        if (!rational) {
            for (const auto& row : both.weights)
                for (double w : row) EXPECT_EQ(w, 1.0);
        }
    }
}

TEST(NurbSurfaceKnot, InsertionKeepsTheFormAndRefusesFullMultiplicity)
{
    NURBSurfaceDataStruct s = sampleSurface(3, 2, true);
    int cu = 0, cv = 0;
    // The final 1 is the "converted" flag, without which the call would leave the inner form as it
    // is.
    knotsNormal2IGES(s.degreeU, s.ctrlCountU, s.knotCountU, s.knotsU, s.knotMultU, 1);
    knotsNormal2IGES(s.degreeV, s.ctrlCountV, s.knotCountV, s.knotsV, s.knotMultV, 1);
    NURBSurfaceDataStruct r;
    ASSERT_EQ(insertSurfaceKnotRecord(s, 1, 0.45, r), 1);
    EXPECT_EQ(r.knotCountV, s.knotCountV + 1);
    EXPECT_EQ(r.knotCountV, r.ctrlCountV + r.degreeV + 1);  // still the full form
    // 1.0 is a clamped end already at full multiplicity and 2.0 lies outside the domain; both give
    // code 2, while a successful insertion gives 1.
    EXPECT_EQ(insertSurfaceKnotRecord(s, 0, 1.0, r), 2);
    EXPECT_EQ(insertSurfaceKnotRecord(s, 0, 2.0, r), 2);
    // Same shape: compare both in the inner form.
    knotsIGES2Normal(s.degreeU, s.ctrlCountU, s.knotCountU, s.knotsU, s.knotMultU, cu);
    knotsIGES2Normal(s.degreeV, s.ctrlCountV, s.knotCountV, s.knotsV, s.knotMultV, cv);
    ASSERT_EQ(insertSurfaceKnotRecord(s, 1, 0.45, r), 1);
    EXPECT_LT(surfaceGap(s, r), 1e-9);
}
