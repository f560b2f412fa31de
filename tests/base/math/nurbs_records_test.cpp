// The NURBS kit's records: multiplicity tables, the two knot forms, validation.
#include "base/math/nurbs_elevate.h"
#include "base/math/nurbs_records.h"

#include "base/math/nurbs_reference.h"

#include <gtest/gtest.h>

using namespace nurbs_test;

TEST(NurbKnotMultiplicity, RunsHoldTheirLengthAtTheirFirstKnotAndZeroAtRepeats)
{
    // In each table the entries add up to the knot count. The same gap of 0.0008 is two separate
    // knots under NURB_KNOT_TOL but one double knot under NURB_ENTITY_KNOT_TOL, so a table depends
    // on the tolerance it was built with.
    struct Case {
        std::vector<double> knots;
        double tol;
        std::vector<int> table;
    } cases[] = {
        {{0, 0.0003, 1}, NURB_KNOT_TOL, {2, 0, 1}},
        {{0, 0, 0, 0.5, 1, 1, 1}, NURB_KNOT_TOL, {3, 0, 0, 1, 3, 0, 0}},
        {{0, 0.0008, 1}, NURB_KNOT_TOL, {1, 1, 1}},
        {{0, 0.0008, 1}, NURB_ENTITY_KNOT_TOL, {2, 0, 1}},
        {{0.2}, NURB_KNOT_TOL, {1}},
    };
    for (const Case& c : cases) {
        std::vector<int> table;
        getKnotMultip(static_cast<int>(c.knots.size()), c.knots, c.tol, table);
        EXPECT_EQ(table, c.table) << "knot count " << c.knots.size() << ", tolerance " << c.tol;
    }
}

TEST(NurbKnotForms, FullFormLosesItsEndKnotsAndGetsThemBack)
{
    // Full form holds the control count plus the degree plus 1 knots, inner form two fewer: 5 + 3
    // + 1 = 9 against 7 in the first case.
    struct Case {
        int degree, ctrlCount;
        std::vector<double> full, inner;
    } cases[] = {
        {3, 5, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {0, 0, 0, 0.5, 1, 1, 1}},
        {1, 3, {0, 0, 0.5, 1, 1}, {0, 0.5, 1}},
        {2, 4, {0, 0, 0, 0.3, 1, 1, 1}, {0, 0, 0.3, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<double> knots = c.full;
        std::vector<int> table;
        int count = static_cast<int>(knots.size()), converted = -1;
        knotsIGES2Normal(c.degree, c.ctrlCount, count, knots, table, converted);
        EXPECT_EQ(converted, 1);
        ASSERT_EQ(count, static_cast<int>(c.inner.size()));
        // Only the first count entries are compared, since count, not the vector's size, says how
        // many knots are in use.
        EXPECT_EQ(std::vector<double>(knots.begin(), knots.begin() + count), c.inner);
        EXPECT_EQ(static_cast<int>(table.size()), count);
        // The flag set by the first call is passed back in, so the return trip only undoes a
        // conversion that really took place.
        knotsNormal2IGES(c.degree, c.ctrlCount, count, knots, table, converted);
        EXPECT_EQ(std::vector<double>(knots.begin(), knots.begin() + count), c.full);
        EXPECT_EQ(table[0], c.degree + 1);
    }
}

TEST(NurbKnotForms, InnerVectorIsLeftAloneAndNotConvertedBack)
{
    std::vector<double> knots{0, 0, 0.5, 1, 1};
    std::vector<int> table{2, 0, 1, 2, 0};
    int count = 5, converted = -1;
    // 5 = 4 + 2 - 1 is already the inner count, so the flag becomes 0 and turns the call back into
    // a no-op.
    knotsIGES2Normal(2, 4, count, knots, table, converted);
    EXPECT_EQ(converted, 0);
    EXPECT_EQ(count, 5);
    knotsNormal2IGES(2, 4, count, knots, table, converted);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0.5, 1, 1}));
}

TEST(NurbKnotForms, EntityVectorGainsAnEndCopyEachUnconditionally)
{
    std::vector<double> knots{0, 0, 0.5, 1, 1};
    short count = 5;
    // There is no flag here, so a second call with a matching count would add another pair of end
    // knots. The count is updated along with the vector.
    EXPECT_EQ(SURFU_IGESKnots(knots, count, 2, 4), 1);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    short wrong = 9;  // more than the vector holds: nothing is touched
    EXPECT_EQ(SURFU_IGESKnots(knots, wrong, 2, 4), 1);
    EXPECT_EQ(knots.size(), 7u);
}

TEST(NurbRecords, CountsThatDisagreeWithTheArraysAreInvalid)
{
    const NURBCurveData good = makeCurve(2, {0, 0, 0.5, 1, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}});
    EXPECT_TRUE(nurbCurveIsValid(good, true));
    NURBCurveData c = good;
    // 5 points at degree 2 would need 6 knots in inner form or 8 in full form; the record has 5.
    c.ctrlCount = 5;  // knots no longer fit, and the points are short
    EXPECT_FALSE(nurbCurveIsValid(c, false));
    c = good;
    c.weights.pop_back();
    EXPECT_FALSE(nurbCurveIsValid(c, true));
    c = good;
    c.degree = 0;
    EXPECT_FALSE(nurbCurveIsValid(c, false));
    c = good;
    // 7 = 4 + 2 + 1 fits the full form, which passes only while the last argument does not insist
    // on the inner form.
    c.knotCount = 7;
    c.knots = {0, 0, 0, 0.5, 1, 1, 1};
    getKnotMultip(7, c.knots, NURB_KNOT_TOL, c.knotMult);
    EXPECT_TRUE(nurbCurveIsValid(c, false));
    EXPECT_FALSE(nurbCurveIsValid(c, true));
}

TEST(NurbRecords, CopyIsDeepAndFreeEmptiesTheRecord)
{
    NURBSurfaceDataStruct s = makeSurface(1, {0, 1}, 1, {0, 1}, [](int i, int j, double&) {
        return PT3D{double(i), double(j), 0};
    });
    NURBSurfaceDataStruct copy;
    ASSERT_EQ(copyNURBSurface(s, copy), 0);
    // Changing the source after the copy shows whether the nested rows are shared.
    s.ctrlPts[1][1].z = 5;
    EXPECT_EQ(copy.ctrlPts[1][1].z, 0);
    EXPECT_TRUE(nurbSurfaceIsValid(copy, true));
    freeNURBSurface(&copy);
    EXPECT_EQ(copy.ctrlCountU, 0);
    EXPECT_TRUE(copy.ctrlPts.empty());
    freeNURBSurface(nullptr);
}
