/*
 * Checks how surface records turn flat knot vectors into runs of distinct knots with
 * multiplicities, how they pass through a byte form, and which values and sizes they refuse.
 * fillNet builds one small valid net, and the byte and validity tests start from it, change one
 * thing and expect either an exact copy or a refusal. The tests share no state, since each makes
 * its own records. A refused conversion, read or allocation is also expected to leave its output
 * empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/math/nurbs_surface_record.h"

namespace {

// One knot vector with its expected runs. In the first test an empty knots list means that the
// conversion must fail; the refusal test leaves knots and mults empty and does not read them.
struct Surf1KnotCase {
    const char* name;
    int degree, count;
    std::vector<double> flat;
    std::vector<double> knots;
    std::vector<int> mults;
};

// A bicubic net of 4 x 3 points (u cubic, v quadratic), rational when asked.
void fillNet(NurbSurfClass& net, bool rational)
{
    // The knot counts follow points + degree + 1: 4 + 3 + 1 = 8 in u and 3 + 2 + 1 = 6 in v. A
    // failing ASSERT returns from this helper only, so the calling test would still go on.
    ASSERT_TRUE(net.Allocate(4, 3, 8, 6));
    net.uDegree = 3, net.vDegree = 2;
    net.uRational = net.vRational = rational ? 1 : 0;
    // Both vectors are clamped: each end value stands degree + 1 times, four times in u and three
    // times in v.
    const double u[] = {0, 0, 0, 0, 2, 2, 2, 2}, v[] = {1, 1, 1, 3, 3, 3};
    std::memcpy(net.uKnots, u, sizeof u);
    std::memcpy(net.vKnots, v, sizeof v);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 3; j++) {
            net.Point(i, j) = Pt3D(i, j, 0.1 * i * j);
            // Rational weights run from 1.0 at (0, 0) to 1 + 0.25 * 5 = 2.25 at (3, 2), so
            // neighbouring points differ and a mixed-up order would show.
            net.Weight(i, j) = rational ? 1.0 + 0.25 * (i + j) : 1.0;
        }
}

} // namespace

TEST(Surf1KnotRuns, FlatVectorsOfBothFormsBecomeTheSameRuns)
{
    // The full form holds count + degree + 1 values and the inner form leaves out one at each end.
    // The cubic with 4 points thus comes as 8 or as 6 values, and both must give an end
    // multiplicity of 4.
    const Surf1KnotCase cases[] = {
        {"full clamped cubic", 3, 4, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 1}, {4, 4}},
        {"inner clamped cubic", 3, 4, {0, 0, 0, 1, 1, 1}, {0, 1}, {4, 4}},
        {"full with a double knot", 2, 5, {0, 0, 0, 0.5, 0.5, 1, 1, 1}, {0, 0.5, 1}, {3, 2, 3}},
        {"inner with a double knot", 2, 5, {0, 0, 0.5, 0.5, 1, 1}, {0, 0.5, 1}, {3, 2, 3}},
        {"near-equal knots are one", 1, 3, {0, 0, 0.5, 0.5 + 1e-14, 1}, {}, {}},
        {"unclamped", 2, 3, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1}},
    };
    for (const Surf1KnotCase& c : cases) {
        NurbKnotRuns runs;
        bool ok =
            NURB_FlatToKnotRuns(c.degree, c.count, c.flat.data(), static_cast<long>(c.flat.size()), &runs);
        if (c.knots.empty()) {
            // Three runs of 0, 0.5 and 1: the near-equal pair merged, which a
            // degree 1 vector of 3 points cannot hold inside (multiplicity 2 > 1).
            EXPECT_FALSE(ok) << c.name;
            continue;
        }
        ASSERT_TRUE(ok) << c.name;
        EXPECT_EQ(runs.knots, c.knots) << c.name;
        EXPECT_EQ(runs.mults, c.mults) << c.name;
        std::vector<double> back = NURB_KnotRunsToFlat(runs);
        // The way back gives the full form whichever form came in: the inner cubic has 6 values
        // and returns with 8.
        EXPECT_EQ(static_cast<int>(back.size()), c.count + c.degree + 1) << c.name;
    }
}

TEST(Surf1KnotRuns, CountsThatDisagreeAreRefused)
{
    // Several cases have a matching length, so that another rule must refuse them: 3 points of
    // degree 3 do come with 3 + 3 + 1 = 7 knots, but a cubic needs 4 points. The triple knot at
    // 0.5 has 9 = 6 + 2 + 1 values and fails because 3 exceeds the degree 2.
    const Surf1KnotCase cases[] = {
        {"one knot too many", 3, 4, {0, 0, 0, 0, 0, 1, 1, 1, 1}, {}, {}},
        {"one knot too few", 3, 4, {0, 0, 0, 0, 1, 1, 1}, {}, {}},
        {"decreasing", 2, 3, {0, 0, 0, 1, 0.5, 1}, {}, {}},
        {"empty range", 1, 2, {1, 1, 1, 1}, {}, {}},
        {"degree 0", 0, 3, {0, 1, 2}, {}, {}},
        {"too few points", 3, 3, {0, 0, 0, 0, 1, 1, 1}, {}, {}},
        {"interior multiplicity above the degree", 2, 6, {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1}, {}, {}},
    };
    for (const Surf1KnotCase& c : cases) {
        NurbKnotRuns runs;
        EXPECT_FALSE(
            NURB_FlatToKnotRuns(c.degree, c.count, c.flat.data(), static_cast<long>(c.flat.size()), &runs))
            << c.name;
        // A refusal must not leave half-built runs behind.
        EXPECT_TRUE(runs.knots.empty()) << c.name;
    }
    NurbKnotRuns runs;
    // The length 8 would suit degree 3 and 4 points, so the null pointer is the sole reason to
    // refuse.
    EXPECT_FALSE(NURB_FlatToKnotRuns(3, 4, nullptr, 8, &runs));
}

TEST(Surf1RecordBytes, ARecordSurvivesItsByteForm)
{
    for (bool rational : {false, true}) {
        NurbSurfClass net;
        fillNet(net, rational);
        // Three different values, one of them negative, reveal swapped fields and a lost sign.
        net.code0 = 77, net.uCodeA = 3, net.vCodeB = -2;
        ASSERT_TRUE(NURB_RecordIsValid(net));
        std::vector<uint8_t> bytes = NURB_WriteRecordBytes(net);
        NurbSurfClass back;
        ASSERT_TRUE(NURB_ReadRecordBytes(bytes.data(), bytes.size(), &back)) << rational;
        EXPECT_EQ(back.code0, 77);
        EXPECT_EQ(back.uCodeA, 3);
        EXPECT_EQ(back.vCodeB, -2);
        EXPECT_EQ(back.uCount, 4);
        EXPECT_EQ(back.vCount, 3);
        EXPECT_EQ(back.uRational, net.uRational);
        // The 4 x 3 = 12 entries are compared in storage order and for exact equality, since the
        // byte form must not round.
        for (int k = 0; k < 12; k++) {
            EXPECT_EQ(back.controlPoints[k].z, net.controlPoints[k].z);
            EXPECT_EQ(back.weights[k], net.weights[k]);
        }
        for (int k = 0; k < 8; k++)
            EXPECT_EQ(back.uKnots[k], net.uKnots[k]);
    }
}

TEST(Surf1RecordBytes, CountsThatDisagreeWithTheBytesAreRefused)
{
    NurbSurfClass net;
    fillNet(net, true);
    // Kept unchanged; each case below damages its own copy.
    const std::vector<uint8_t> good = NURB_WriteRecordBytes(net);
    // Offsets of the header fields.
    const size_t uCountAt = 8, vCountAt = 12, uDegreeAt = 24, uKnotCountAt = 28;
    struct Change {
        const char* name;
        size_t offset;
        int32_t value;
        // Bytes to overwrite at the offset. A width of 2 copies the first half of value, which is
        // its low half on a little-endian machine.
        int width;
    };
    // Each change breaks one relation: 5 points of degree 3 would need 9 knots where 8 are stored,
    // and 9 knots do not fit 4 points. The huge v count would overflow a 32-bit product.
    const Change changes[] = {
        {"u count one more", uCountAt, 5, 4},          {"v count huge", vCountAt, 0x7fffffff, 4},
        {"negative u count", uCountAt, -4, 4},         {"u knot count one more", uKnotCountAt, 9, 4},
        {"u degree above the count", uDegreeAt, 4, 2}, {"u degree 0", uDegreeAt, 0, 2},
    };
    for (const Change& c : changes) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + c.offset, &c.value, static_cast<size_t>(c.width));
        NurbSurfClass back;
        EXPECT_FALSE(NURB_ReadRecordBytes(bytes.data(), bytes.size(), &back)) << c.name;
        EXPECT_EQ(back.controlPoints, nullptr) << c.name;
        EXPECT_EQ(back.uCount, 0) << c.name;
    }
    // The cuts fall before the header, inside it, right after its 36 bytes and one byte before the
    // end.
    for (size_t cut : {size_t(0), size_t(10), size_t(36), good.size() - 1}) {
        NurbSurfClass back;
        EXPECT_FALSE(NURB_ReadRecordBytes(good.data(), cut, &back)) << cut;
    }
    // A weight of 0 in a rational record, a decreasing knot: refused.
    std::vector<uint8_t> bytes = good;
    const double zero = 0.0;
    std::memcpy(bytes.data() + 36, &zero, sizeof zero);
    NurbSurfClass back;
    EXPECT_FALSE(NURB_ReadRecordBytes(bytes.data(), bytes.size(), &back));
    // Starts again from the good bytes, or the zero weight would cause the refusal and hide the
    // knot check.
    bytes = good;
    // The u knots begin 0, 0, so a 5 in second place makes the third one a step down. Its offset
    // is 36 + 96 + 8 = 140.
    const double big = 5.0;
    std::memcpy(bytes.data() + 36 + 12 * 8 + 1 * 8, &big, sizeof big); // the second u knot
    EXPECT_FALSE(NURB_ReadRecordBytes(bytes.data(), bytes.size(), &back));
}

TEST(Surf1Record, ValuesFarOutsideAnyModelAreRefused)
{
    // Finite values that the kernel's evaluation would overflow on: a
    // control point or a knot beyond 1e15, a weight outside 1e-12 to 1e12.
    struct Case {
        const char* what;
        void (*spoil)(NurbSurfClass&);
        bool valid;
    } cases[] = {
        {"as made", [](NurbSurfClass&) {}, true},
        {"a point at 1e15", [](NurbSurfClass& n) { n.Point(1, 1).x = 1e15; }, true},
        {"a point at 2e183", [](NurbSurfClass& n) { n.Point(1, 1).y = 2e183; }, false},
        {"a point at -1e16", [](NurbSurfClass& n) { n.Point(2, 0).z = -1e16; }, false},
        {"a first knot at -3e231", [](NurbSurfClass& n) { for (int k = 0; k < 4; k++) n.uKnots[k] = -3e231; }, false},
        {"a weight of 1e-300", [](NurbSurfClass& n) { n.Weight(0, 0) = 1e-300; }, false},
        {"a weight of 1e13", [](NurbSurfClass& n) { n.Weight(3, 2) = 1e13; }, false},
        {"a weight of 1e-6", [](NurbSurfClass& n) { n.Weight(3, 2) = 1e-6; }, true},
    };
    for (const Case& c : cases) {
        NurbSurfClass net;
        fillNet(net, true);
        // The knot case moves all four leading knots together, which keeps the vector clamped and
        // in order, so the size of the value is what gets it refused.
        c.spoil(net);
        EXPECT_EQ(NURB_RecordIsValid(net), c.valid) << c.what;
    }
}

TEST(Surf1Record, AllocationRefusesSizesOutOfRange)
{
    NurbSurfClass net;
    EXPECT_FALSE(net.Allocate(0, 3, 4, 4));
    // 2^20 times 2^20 is 2^40 points, which would wrap round to 0 in 32 bits.
    EXPECT_FALSE(net.Allocate(1 << 20, 1 << 20, 8, 8));
    EXPECT_EQ(net.weights, nullptr);
    ASSERT_TRUE(net.Allocate(2, 2, 4, 4));
    // Fresh weights are 1, so a net is usable as non-rational before a weight is set.
    EXPECT_EQ(net.Weight(1, 1), 1.0);
    net.Clear();
    EXPECT_EQ(net.uCount, 0);
    EXPECT_EQ(net.controlPoints, nullptr);
}
