// Pt3D and DPt3D: the rescaling product, the null rules and the comparisons.
#include "base/math/pt3d.h"

#include <gtest/gtest.h>

#include "base/assertion.h"
#include "math_test_support.h"

#include <cmath>
#include <string>

namespace {

// Components are compared within four units in the last place, so results that carry rounding
// still match. Positive and negative zero count as equal here, and a NaN matches nothing.
void expectPoint(const Pt3D& p, double x, double y, double z, const char* what)
{
    EXPECT_DOUBLE_EQ(p.x, x) << what;
    EXPECT_DOUBLE_EQ(p.y, y) << what;
    EXPECT_DOUBLE_EQ(p.z, z) << what;
}

TEST(Pt3D, MultiplyingByANumberRescalesToThatLength)
{
    // Length 5 is brought to length 10, so every component is multiplied by 10 / 5 = 2. The number
    // is the new length and not a factor.
    expectPoint(Pt3D(3, 4, 0) * 10.0, 6, 8, 0, "times 10");
    // A negative number gives its absolute value as the length and reverses the direction: -5 / 5
    // = -1.
    expectPoint(Pt3D(3, 4, 0) * -5.0, -3, -4, 0, "times -5");
    expectPoint(10.0 * Pt3D(3, 4, 0), 6, 8, 0, "10 times");
    expectPoint(Pt3D(3, 4, 0) * 2.0, 1.2, 1.6, 0, "length 5 times 2 is length 2");
    Pt3D p(0, 0, 2);
    p *= 3.0;
    expectPoint(p, 0, 0, 3, "*=");
    // scale works in place and also returns the result, so both the returned point and q itself
    // are checked.
    Pt3D q(0, 2, 0);
    expectPoint(q.scale(-4.0), 0, -4, 0, "scale returns the result");
    expectPoint(q, 0, -4, 0, "scale changes the point");
}

TEST(Pt3D, NullVectorsFollowTheirOwnRules)
{
    expectPoint(Pt3D(0, 0, 0) * 5.0, 0, 0, 0, "a null product stays null");
    // Length 1e-8 squares to 1e-16, under the 1e-14 bound. Dividing by such a length is avoided by
    // leaving the vector as it is.
    Pt3D tiny(1e-8, 0, 0);
    tiny *= 5.0;
    expectPoint(tiny, 1e-8, 0, 0, "*= leaves a null vector unchanged");
    expectPoint(Pt3D(0, 0, 0).scale(5.0), 0, 0, 1, "scale makes a null vector (0, 0, 1)");
    expectPoint(Pt3D(1e-8, 0, 0).scale(5.0), 0, 0, 1, "squared length below 1e-14 is null");
    // The squares add up to 3e-16, still null, so length gives exactly 0 and not about 1.7e-8.
    EXPECT_EQ(Pt3D(1e-8, 1e-8, 1e-8).length(), 0.0);
    EXPECT_DOUBLE_EQ(Pt3D(2, 3, 6).length(), 7.0);

    // ok is the value normalize returns: 1 for a unit vector, 0 for an input it can't normalize,
    // which then becomes (0, 0, 0). The NaN row is refused in the same way and leaves no NaN
    // behind.
    struct Case {
        Pt3D v;
        short ok;
        Pt3D expected;
    } const cases[] = {
        {Pt3D(2e-7, 0, 0), 1, Pt3D(1, 0, 0)},   // squared length 4e-14
        {Pt3D(5e-8, 0, 0), 0, Pt3D(0, 0, 0)},   // squared length 2.5e-15
        {Pt3D(0, -3, 4), 1, Pt3D(0, -0.6, 0.8)},
        {Pt3D(NAN, 1, 0), 0, Pt3D(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // normalize changes its object, so it works on a copy of the const case.
        Pt3D v = c.v;
        EXPECT_EQ(v.normalize(), c.ok) << c.v.x;
        expectPoint(v, c.expected.x, c.expected.y, c.expected.z, "normalized");
    }
    expectPoint(Pt3D(0, 0, -9).normal(), 0, 0, -1, "normal()");
}

TEST(Pt3D, ComparisonsTolerateFixedDifferencesPerComponent)
{
    // Two Pt3D are equal when each component differs by less than 1e-6.
    EXPECT_TRUE(Pt3D(0, 0, 0) == Pt3D(9e-7, 0, 0));
    EXPECT_FALSE(Pt3D(0, 0, 0) == Pt3D(1e-6, 0, 0)) << "the bound is strict";
    EXPECT_FALSE(Pt3D(0, 0, 0) == Pt3D(0, 0, 2e-6));
    // With a DPt3D on either side the tolerance is wider: 9e-5 still counts as equal, 2e-4 does
    // not.
    EXPECT_TRUE(Pt3D(1, 2, 3) == DPt3D(1.00009f, 2.0f, 3.0f));
    EXPECT_TRUE(DPt3D(1.0f, 2.0f, 3.0f) == Pt3D(1, 2, 3.00009));
    EXPECT_TRUE(Pt3D(1, 2, 3) != DPt3D(1.0f, 2.0002f, 3.0f));
    EXPECT_TRUE(DPt3D(1.0f, 2.0f, 3.0f) != Pt3D(1, 2, 3.0002));
}

TEST(Pt3D, OperatorsDoCrossProductDivisionAndSigns)
{
    expectPoint(Pt3D(1, 0, 0) ^ Pt3D(0, 1, 0), 0, 0, 1, "x cross y");
    // By components: 3*7 - 4*6 = -3, 4*5 - 2*7 = 6, 2*6 - 3*5 = -3.
    expectPoint(Pt3D(2, 3, 4) ^ Pt3D(5, 6, 7), -3, 6, -3, "general cross");
    expectPoint(Pt3D(7, 8, 9) / 2, 3.5, 4, 4.5, "divided by an int");
    expectPoint(Pt3D(1, 2, 3) + Pt3D(1, 1, 1), 2, 3, 4, "sum");
    expectPoint(Pt3D(1, 2, 3) - Pt3D(1, 1, 1), 0, 1, 2, "difference");
    Pt3D p(0, 1, -2);
    p.negate();
    expectPoint(p, 0, -1, 2, "negate");
    // expectPoint can't tell -0 from 0, so the sign bit is read directly.
    EXPECT_TRUE(std::signbit(p.x)) << "0 becomes -0";
    expectPoint(Pt3D(1, -1, 0).neg(), -1, 1, 0, "neg");
    p.Incr(1, 1, 1);
    expectPoint(p, 1, 0, 3, "Incr");
}

TEST(Pt3D, PointerConstructorsCopyThreeValues)
{
    const double d[] = {1, 2, 3};
    const float f[] = {4, 5, 6};
    expectPoint(Pt3D(d), 1, 2, 3, "from doubles");
    expectPoint(Pt3D(f), 4, 5, 6, "from floats");
    Pt3D p;
    p = d;
    expectPoint(p, 1, 2, 3, "assigned from doubles");
    const DPt3D q(f);
    EXPECT_EQ(q.z, 6.0f);
}

// The handler gets no context argument, so what it records has to live at namespace scope.
std::string gFailedExpression;
void recordAssertion(const char*, unsigned, const char* expression) { gFailedExpression = expression; }

TEST(Pt3D, NullSourcePointersAreFailedChecksThatLeaveZeros)
{
    QOZ_SetAssertionHandler(recordAssertion);
    // A typed null selects the constructor from doubles; a bare nullptr would fit the one from
    // floats as well.
    const double* none = nullptr;
    const Pt3D p(none);
    EXPECT_EQ(gFailedExpression, "p");
    expectPoint(p, 0, 0, 0, "from a null pointer");
    // Cleared between checks, or a text left by the previous failure would satisfy the next
    // comparison.
    gFailedExpression.clear();
    Pt3D q(1, 2, 3);
    q = none;
    EXPECT_EQ(gFailedExpression, "p");
    expectPoint(q, 1, 2, 3, "assigning a null pointer changes nothing");
    gFailedExpression.clear();
    const DPt3D d(static_cast<const float*>(nullptr));
    EXPECT_EQ(gFailedExpression, "p");
    EXPECT_EQ(d.x, 0.0f);
    // Takes the recording handler out again so that it doesn't stay in force for later tests.
    QOZ_SetAssertionHandler(nullptr);
}

TEST(DPt3D, FollowsTheSameRulesInSinglePrecision)
{
    DPt3D v(3.0f, 4.0f, 0.0f);
    EXPECT_FLOAT_EQ(v.length(), 5.0f);
    const DPt3D r = v * 10.0f;
    EXPECT_FLOAT_EQ(r.x, 6.0f);
    EXPECT_FLOAT_EQ(r.y, 8.0f);
    DPt3D null(0.0f, 0.0f, 0.0f);
    const DPt3D s = null.scale(3.0f);
    EXPECT_EQ(s.z, 1.0f);
    // 5e-8 squared is 2.5e-15, below the null bound, so x is set to 0.
    DPt3D tiny(5e-8f, 0.0f, 0.0f);
    EXPECT_EQ(tiny.normalize(), 0);
    EXPECT_EQ(tiny.x, 0.0f);
    DPt3D unit(0.0f, 0.0f, -2.0f);
    EXPECT_EQ(unit.normalize(), 1);
    EXPECT_EQ(unit.z, -1.0f);
    const DPt3D c = DPt3D(1, 0, 0) ^ DPt3D(0, 1, 0);
    EXPECT_EQ(c.z, 1.0f);
    const DPt3D rounded(Pt3D(0.1, 0.2, 0.3));
    EXPECT_EQ(rounded.x, 0.1f);
    // Widening a float is exact, but the rounding of 0.1 to float remains. The expected value is
    // therefore the widened 0.1f and not 0.1.
    const Pt3D widened(rounded);
    EXPECT_EQ(widened.x, static_cast<double>(0.1f));
}

class PointRecords : public RecordStream {};

TEST_P(PointRecords, PointsComeBackPlainOrNamed)
{
    const Pt3D p(0.1, -2e-9, 12345.678);
    const DPt3D d(0.1f, -3.5f, 1e20f);
    EXPECT_EQ(p.Write(file, kind()), 1);
    EXPECT_EQ(p.Write(file, kind(), "point"), 1);
    EXPECT_EQ(d.Write(file, kind()), 1);
    EXPECT_EQ(d.Write(file, kind(), "vertex"), 1);
    // Plain and named writes must both leave the nesting depth at zero.
    EXPECT_EQ(ASC_Depth(), 0);

    // Records are read back in the order they were written, two Pt3D and then two DPt3D.
    startReading();
    Pt3D p1, p2;
    DPt3D d1, d2;
    EXPECT_EQ(p1.Read(file, kind()), 1);
    // This record was written as "point"; reading it under another name still succeeds.
    EXPECT_EQ(p2.Read(file, kind(), "another name"), 1);
    EXPECT_EQ(d1.Read(file, kind()), 1);
    EXPECT_EQ(d2.Read(file, kind(), "vertex"), 1);
    // The comparisons are exact, so a form that drops digits of 0.1 or -2e-9 fails.
    for (const Pt3D& r : {p1, p2}) {
        EXPECT_EQ(r.x, p.x);
        EXPECT_EQ(r.y, p.y);
        EXPECT_EQ(r.z, p.z);
    }
    for (const DPt3D& r : {d1, d2}) {
        EXPECT_EQ(r.x, d.x);
        EXPECT_EQ(r.y, d.y);
        EXPECT_EQ(r.z, d.z);
    }
}

// Runs the suite once with the value 1 and once with 2.
INSTANTIATE_TEST_SUITE_P(DocumentForms, PointRecords, ::testing::Values(char(1), char(2)), RecordStream::formName);

TEST(Pt3D, NullFilesAreNeitherWrittenNorRead)
{
    Pt3D p(1, 2, 3);
    EXPECT_EQ(p.Write(nullptr, 1), 0);
    EXPECT_EQ(p.Write(nullptr, 1, "point"), 0);
    EXPECT_EQ(p.Read(nullptr, 1), 0);
    EXPECT_EQ(p.Read(nullptr, 2, "point"), 0);
    expectPoint(p, 1, 2, 3, "unchanged by a null read");
    DPt3D q(1, 2, 3);
    EXPECT_EQ(q.Write(nullptr, 1), 0);
    EXPECT_EQ(q.Read(nullptr, 1, "point"), 0);
    EXPECT_EQ(q.x, 1.0f);
}

} // namespace

