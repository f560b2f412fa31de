// Guarded scalar functions, tolerance tests, the small solvers and the
// conversion of any double to an integer in range.
#include "base/math/scalar_math.h"
#include "base/math/clamp_to_integer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.141592653589793;
// NaN makes every ordered comparison false, which the tolerance tests below depend on.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One call of a guarded function; the plain function pointer lets a single table cover them all.
struct UnaryCase {
    const char* what;
    double (*f)(double);
    double x;
    double expected;
};

TEST(ScalarMath, GuardedFunctionsTreatTinyValuesAsExactZerosAndClampTheirDomain)
{
    // Magnitudes below 1e-14 count as zero, while 1e-14 itself is computed normally and has the
    // root 1e-7. Arguments outside the domain go to its nearest end, so acos(-3) is acos(-1) = pi.
    // The log of 0 gives 1e-14 instead of minus infinity, and halves round away from zero.
    const UnaryCase cases[] = {
        {"sqrt of a tiny value", MATHU_sqrt, 1e-15, 0.0},
        {"sqrt of a negative", MATHU_sqrt, -4.0, 0.0},
        {"sqrt of 4", MATHU_sqrt, 4.0, 2.0},
        {"sqrt at the bound", MATHU_sqrt, 1e-14, 1e-7},
        {"cos of a tiny angle", MATHU_cos, 1e-15, 1.0},
        {"sin of a tiny negative angle", MATHU_sin, -1e-15, 0.0},
        {"tan of a tiny angle", MATHU_tan, 1e-15, 0.0},
        {"acos just above 1", MATHU_acos, 1.0000001, 0.0},
        {"acos below -1", MATHU_acos, -3.0, kPi},
        {"acos of a tiny value", MATHU_acos, 1e-15, kPi / 2},
        {"asin of -2", MATHU_asin, -2.0, -kPi / 2},
        {"asin of a tiny value", MATHU_asin, 1e-15, 0.0},
        {"log of 0", MATHU_log, 0.0, 1e-14},
        {"log of e", MATHU_log, std::exp(1.0), 1.0},
        {"round 2.5", MATHU_round, 2.5, 3.0},
        {"round -2.5", MATHU_round, -2.5, -3.0},
        {"round -0.4", MATHU_round, -0.4, 0.0},
        {"round 2.49", MATHU_round, 2.49, 2.0},
    };
    for (const UnaryCase& c : cases)
        EXPECT_DOUBLE_EQ(c.f(c.x), c.expected) << c.what;
    EXPECT_EQ(MATHU_cos(1e-15), 1.0);  // exactly, not within rounding
}

TEST(ScalarMath, Atan2ReplacesTinyArgumentsKeepingTheSignOfY)
{
    // A tiny y is replaced by 1e-14 with its sign kept, so the angle stops about 1e-14 short of
    // pi. The expected number is for that reason slightly smaller than kPi, and the comparison is
    // exact to show it.
    EXPECT_EQ(MATHU_atan2(0.0, -1.0), 3.1415926535897833);
    EXPECT_EQ(MATHU_atan2(-0.5e-14, -1.0), -3.1415926535897833);
    EXPECT_EQ(MATHU_atan2(-0.0, -1.0), 3.1415926535897833);  // negative zero is not below zero
    // Two zeros give a quarter turn, where std::atan2(0, 0) gives 0.
    EXPECT_DOUBLE_EQ(MATHU_atan2(0.0, 0.0), kPi / 2);
    EXPECT_DOUBLE_EQ(MATHU_atan2(1.0, 1e-15), kPi / 2);
    EXPECT_DOUBLE_EQ(MATHU_atan2(1.0, 1.0), kPi / 4);
}

TEST(ScalarMath, PowTreatsTinyBaseAndPowerAsZeroAndGivesZeroForZeroToTheZero)
{
    // std::pow gives 1 here, so the zero base has to be handled before the zero power.
    EXPECT_EQ(MATHU_pow(0.0, 0.0), 0.0);
    EXPECT_EQ(MATHU_pow(1e-15, 2.0), 0.0);
    EXPECT_EQ(MATHU_pow(2.0, 1e-15), 1.0);
    EXPECT_EQ(MATHU_pow(2.0, 10.0), 1024.0);
}

TEST(ScalarMath, TruncSplitsIntoWholeAndSignedFraction)
{
    double frac = 0.0;
    // The fraction keeps the sign of the value, so the parts add up again: -2 + -0.75 = -2.75.
    EXPECT_EQ(MATHU_trunc(-2.75, &frac), -2.0);
    EXPECT_EQ(frac, -0.75);
    // The fraction pointer may be null when only the whole part is wanted.
    EXPECT_EQ(MATHU_trunc(3.5, nullptr), 3.0);
    EXPECT_EQ(MATHU_floor(-1.5), -2.0);
    EXPECT_EQ(MATHU_ceiling(-1.5), -1.0);
}

TEST(ScalarMath, ToleranceTestsUseInclusiveChangeBoundsAndNaNCountsAsZero)
{
    // For doubles a difference of exactly 1e-8 is already a change, so the zero test must be
    // strict: 1e-8 is not zero, 9e-9 is.
    EXPECT_TRUE(MATHU_ValChanged(0.0, 1e-8));
    EXPECT_FALSE(MATHU_ValChanged(0.0, 9e-9));
    EXPECT_FALSE(MATHU_ValIsZero(1e-8));
    EXPECT_TRUE(MATHU_ValIsZero(9e-9));
    // The float overloads use the coarser bound 1e-4, so the type of the argument decides the
    // result.
    EXPECT_TRUE(MATHU_ValChanged(0.0f, 1e-4f));
    EXPECT_TRUE(MATHU_ValIsZero(9e-5f));
    EXPECT_FALSE(MATHU_ValIsZero(2e-4f));
    // The extra 1e-12 keeps the difference above the bound after 10 + 3.6e-5 has been rounded.
    EXPECT_TRUE(MATHU_AngleChanged(10.0, 10.0 + 3.6e-5 + 1e-12));
    EXPECT_FALSE(MATHU_AngleChanged(10.0, 10.00003));
    EXPECT_TRUE(MATHU_AngleIsZero(-3.5e-5));
    EXPECT_FALSE(MATHU_AngleIsZero(3.7e-5f));
    // The caller's tolerance is inclusive too: a difference of 0.5 against 0.5 is a change, 0.25
    // is not.
    EXPECT_TRUE(MATHU_ScalarChanged(1.0, 1.5, 0.5));
    EXPECT_FALSE(MATHU_ScalarChanged(1.0f, 1.25f, 0.5f));

    // A NaN operand never reports a change and always counts as zero, for doubles and floats
    // alike. Turning one of these comparisons round, such as writing "not less than" for "greater
    // or equal", would reverse that.
    EXPECT_FALSE(MATHU_ValChanged(kNaN, 1.0));
    EXPECT_FALSE(MATHU_AngleChanged(0.0, kNaN));
    EXPECT_FALSE(MATHU_ScalarChanged(kNaN, 0.0, 1.0));
    EXPECT_TRUE(MATHU_ValIsZero(kNaN));
    EXPECT_TRUE(MATHU_AngleIsZero(kNaN));
    EXPECT_TRUE(MATHU_ValIsZero(std::numeric_limits<float>::quiet_NaN()));
}

TEST(ScalarMath, CosSinOfTurnsIsExactAtQuarterTurns)
{
    // Angles are in turns, so 0.25 is 90 degrees. Negative turns and turns beyond one whole wrap
    // round: 1.5 gives the same as 0.5.
    struct Case {
        double turns;
        double c, s;
    } const cases[] = {
        {0.0, 1.0, 0.0},  {0.25, -0.0, 1.0}, {0.5, -1.0, -0.0}, {0.75, 0.0, -1.0},
        {-0.25, 0.0, -1.0}, {1.5, -1.0, -0.0}, {3.0, 1.0, 0.0},
    };
    for (const Case& k : cases) {
        // 7 can be neither a cosine nor a sine, so an output that was not written shows up.
        double c = 7.0, s = 7.0;
        MATHU_CosSin(k.turns, &c, &s);
        EXPECT_EQ(c, k.c) << "cosine of " << k.turns << " turns";
        EXPECT_EQ(s, k.s) << "sine of " << k.turns << " turns";
    }
    double c = 0.0, s = 0.0;
    MATHU_CosSin(0.25, &c, &s);
    // EXPECT_EQ takes -0 for 0, so the table can't prove the sign and it is checked here.
    EXPECT_TRUE(std::signbit(c)) << "a quarter turn gives a negative zero cosine";
    MATHU_CosSin(1.0 / 8.0, &c, &s);
    EXPECT_DOUBLE_EQ(c, std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(s, std::sqrt(0.5));
    // A twelfth of a turn backwards is -30 degrees, or -pi / 6; it lies between quarter turns and
    // is compared within rounding.
    MATHU_CosSin(-1.0 / 12.0, &c, &s);
    EXPECT_NEAR(c, std::cos(-kPi / 6), 1e-15);
    EXPECT_NEAR(s, std::sin(-kPi / 6), 1e-15);
}

TEST(ScalarMath, DeterminantOfAPermutationIsItsSign)
{
    // The vectors are the y, z and x axes, a cyclic and so even permutation with determinant 1.
    // Exchanging two of them changes the sign.
    const double a[] = {0, 1, 0}, b[] = {0, 0, 1}, c[] = {1, 0, 0};
    EXPECT_EQ(MATHU_Determinant(a, b, c), 1.0);
    EXPECT_EQ(MATHU_Determinant(b, a, c), -1.0);
}

TEST(ScalarMath, CramerSolvesAndReportsNoneOrInfinitelyManySolutions)
{
    // a, b and c are the columns of a*x + b*y + c*z + d = 0. With unit columns the solution is -d,
    // or (1, 2, 3).
    const double a[] = {1, 0, 0}, b[] = {0, 1, 0}, c[] = {0, 0, 1}, d[] = {-1, -2, -3};
    double out[3] = {9, 9, 9};
    ASSERT_EQ(MATHU_LinSysEqu3(a, b, c, d, out), 1);
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    EXPECT_DOUBLE_EQ(out[1], 2.0);
    EXPECT_DOUBLE_EQ(out[2], 3.0);

    double untouched[3] = {9, 9, 9};
    // The columns a, a and c span only the x-z plane, and d has -2 in y, so no solution exists.
    EXPECT_EQ(MATHU_LinSysEqu3(a, a, c, d, untouched), 0) << "two equal columns, d outside their span";
    const double minusA[] = {-1, 0, 0};
    EXPECT_EQ(MATHU_LinSysEqu3(a, a, c, minusA, untouched), -1) << "d in the span of the columns";
    // The output is written for a unique solution only; both refusals leave the nines.
    EXPECT_EQ(untouched[0], 9.0);
}

TEST(ScalarMath, GaussSolvesSmallSystemsWithPivoting)
{
    // Each row holds the coefficients and then the constant of an equation equal to zero: x + y -
    // 3 = 0 and x - y - 1 = 0.
    double r0[] = {1, 1, -3}, r1[] = {1, -1, -1};
    double* rows[] = {r0, r1};
    double x[2] = {0, 0};
    ASSERT_EQ(MAT_Gauss(2, rows, x), 1);
    EXPECT_DOUBLE_EQ(x[0], 2.0);
    EXPECT_DOUBLE_EQ(x[1], 1.0);

    // A zero leading coefficient needs a row swap.
    double s0[] = {0, 2, 1, -7}, s1[] = {1, 0, 0, -1}, s2[] = {0, 0, 4, -8};
    // The second row gives x = 1 and the third z = 8 / 4 = 2, so the first, 2y + z - 7 = 0, gives
    // y = 2.5.
    double* rows3[] = {s0, s1, s2};
    double y[3] = {};
    ASSERT_EQ(MAT_Gauss(3, rows3, y), 1);
    EXPECT_DOUBLE_EQ(y[0], 1.0);
    EXPECT_DOUBLE_EQ(y[1], 2.5);
    EXPECT_DOUBLE_EQ(y[2], 2.0);
}

TEST(ScalarMath, GaussRefusesTooLargeAndSingularSystems)
{
    double r0[] = {0, 0, 5}, r1[] = {1, -1, -1};
    double* rows[] = {r0, r1};
    double x[9] = {};
    EXPECT_EQ(MAT_Gauss(2, rows, x), 0) << "a row with all coefficients zero";

    // The matrix is the identity and would be solvable, so the refusal comes from the size alone.
    double big[9][10] = {};
    double* bigRows[9];
    for (int i = 0; i < 9; ++i) {
        big[i][i] = 1.0;
        bigRows[i] = big[i];
    }
    EXPECT_EQ(MAT_Gauss(9, bigRows, x), 0);
    EXPECT_EQ(bigRows[0], big[0]) << "the rows are not touched";

    // Twice the first row cancels both coefficients of the second and leaves -1 = 0, so there is
    // no pivot.
    double p0[] = {1, 2, 3}, p1[] = {2, 4, 5};
    double* parallel[] = {p0, p1};
    EXPECT_EQ(MAT_Gauss(2, parallel, x), 0) << "dependent equations";
}

} // namespace

// Any double at all, a damaged file's included, becomes an integer in the
// range asked for: the ends beyond it, the lower end for a value that is no
// number, the value cut toward zero within it (the sanitizers stop the test
// at a conversion out of range).
TEST(ScalarMath, ClampToIntegerTakesTheNearestEndBeyondTheRangeAndTheLowerOneForNoNumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Truncation goes toward zero: -2.9 becomes -2, not -3. The range has to be tested before the
    // cast, because converting a double that doesn't fit the integer type is undefined in C++.
    const struct {
        double v;
        int lo, hi, expected;
    } ints[] = {
        {2.9, 0, 10, 2},          {-2.9, -10, 10, -2},       {5.51682e+37, 0, 4096, 4096},
        {-5.51682e+37, 8, 4096, 8}, {kNaN, 8, 4096, 8},      {inf, 1, 256, 256},
        {-inf, 1, 256, 1},        {1e300, std::numeric_limits<int>::lowest(), std::numeric_limits<int>::max(),
                                   std::numeric_limits<int>::max()},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(MATHU_ClampToInteger<int>(c.v, c.lo, c.hi), c.expected);
    }
    // Without explicit bounds the limits of the target type apply. The largest long long has no
    // exact double and rounds up to 2^63, one past the range, so that end can't be reached by
    // casting the limit back.
    EXPECT_EQ(MATHU_ClampToInteger<long long>(-1e300), std::numeric_limits<long long>::lowest());
    EXPECT_EQ(MATHU_ClampToInteger<long long>(1e300), std::numeric_limits<long long>::max());
    // 4.5e15 is below 2^53, so the double holds it exactly and no digit may change.
    EXPECT_EQ(MATHU_ClampToInteger<long long>(-4.5e15), -4500000000000000LL);
    EXPECT_EQ(MATHU_ClampToInteger<short>(40000.0), 32767);
}
