/*
 * Checks linear dimensions through both their methods and the free functions that work on them:
 * the axis and extension directions, the offset of the dimension line in both directions of
 * conversion, the measured points of an empty dimension, and the lines an exploded one yields.
 * Most cases are built by the fixture's linear() from a kind, two measured points and a third
 * point that places the dimension line. Expected values follow from one rule, that the extension
 * direction is the left-hand side when going from start to end.
 */
#include "dimensions/linear_dimension.h"

#include <gtest/gtest.h>

#include "base/qoz_list.h"
#include "dimension_fixture.h"
#include "entities/curves/line.h"

namespace {

using LinearBasicsTest = DimensionTest;

// Compares each coordinate on its own to 1e-9, so a failure shows which one is off, and `what`
// says which point of the test it belongs to.
void expectPoint(const Pt3D& got, const Pt3D& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

}  // namespace

TEST_F(LinearBasicsTest, TheDimensionLineIsOffsetToTheLeftOfStartToEnd)
{
    const struct {
        unsigned char kind;
        Pt3D p0, p1;
        Pt3D axis, extension;
    } cases[] = {
        {77, {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        // The end left of the start: along -yAxis.
        {77, {0, 0, 0}, {-2, 0, 0}, {1, 0, 0}, {0, -1, 0}},
        // Measured upwards: along -xAxis.
        {78, {0, 0, 0}, {0, 2, 0}, {0, 1, 0}, {-1, 0, 0}},
        {78, {0, 0, 0}, {0, -2, 0}, {0, 1, 0}, {1, 0, 0}},
        {79, {0, 0, 0}, {3, 4, 0}, {0.6, 0.8, 0}, {-0.8, 0.6, 0}},
        {76, {0, 0, 0}, {3, 4, 0}, {0.6, 0.8, 0}, {-0.8, 0.6, 0}},
    };
    for (const auto& c : cases) {
        // The third point is the same for every row and has no say in the result: in the second
        // row it lies at +y, yet the extension is expected along -y.
        auto d = linear(c.kind, c.p0, c.p1, Pt3D(1, 1, 0));
        Pt3D axis, e;
        HVP_GetExtensionAxis(d.get(), &axis, &e);
        SCOPED_TRACE(int(c.kind));
        expectPoint(axis, c.axis, "axis");
        expectPoint(e, c.extension, "extension");
    }
    // The sevens are a marker: a kind without these directions must leave the caller's axis as it
    // was, so callers have to initialise it themselves.
    auto other = ofKind(92);
    Pt3D axis(7, 7, 7), e(7, 7, 7);
    HVP_GetExtensionAxis(other.get(), &axis, &e);
    expectPoint(axis, Pt3D(7, 7, 7), "other kinds leave the axis");
}

TEST_F(LinearBasicsTest, APositiveOffsetPutsTheLineOnTheExtensionSide)
{
    const struct {
        unsigned char kind;
        Pt3D p0, p1, p2;
        Pt3D line;
    } cases[] = {
        {77, {0, 0, 0}, {-2, 0, 0}, {-1, -3, 0}, {-1, -0.5, 0}},
        {78, {0, 0, 0}, {0, 2, 0}, {-3, 1, 0}, {-0.5, 1, 0}},
    };
    for (const auto& c : cases) {
        auto d = linear(c.kind, c.p0, c.p1, c.p2);
        // Only the part along the extension changes. In the first row the extension is -y, so the
        // line point goes from (-1, -3) to (-1, -0.5); in the second it is -x, so (-3, 1) becomes
        // (-0.5, 1).
        d->FirstOffset(0.5, 1);
        expectPoint(d->GetPts(2), c.line, "dimension line");
    }
}

TEST_F(LinearBasicsTest, TheFirstOffsetComesFromTheNearerMeasuredPoint)
{
    const struct {
        Pt3D p0, p1, p2;
        double offset;
    } cases[] = {
        {{0, 0, 0}, {4, 1, 0}, {2, 3, 0}, 2},
        // Equal distances take the second point, whose side is positive.
        {{0, 1, 0}, {4, -1, 0}, {2, 0, 0}, 1},
        // On the negative side of the extension direction.
        {{0, 0, 0}, {4, 0, 0}, {2, -2, 0}, -2},
    };
    // The offset is signed along the extension, here +y. In the first row the third point is 3
    // above the start and 2 above the end, so 2 wins; in the second it is 1 below the start and 1
    // above the end, and the tie gives +1.
    for (const auto& c : cases) {
        auto d = linear(77, c.p0, c.p1, c.p2);
        // A value no row expects, so an update that wrote nothing would fail.
        d->Settings().firstOffset = 99;
        DIMEN_UpdateFirstOffset(d.get());
        EXPECT_DOUBLE_EQ(d->Settings().firstOffset, c.offset);
    }
    auto two = linear(77, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    two->AssignPts(pts, 2);
    two->Settings().firstOffset = 99;
    DIMEN_UpdateFirstOffset(two.get());
    EXPECT_DOUBLE_EQ(two->Settings().firstOffset, 99) << "only three definition points give an offset";
}

TEST_F(LinearBasicsTest, WithoutDefinitionPointsBothMeasuredPointsAreTheOrigin)
{
    // With no definition points assigned, the accessors must answer with the origin instead of
    // reading a point that does not exist.
    HVPDim d;
    expectPoint(d.StartPt(), Pt3D(0, 0, 0), "start");
    expectPoint(d.EndPt(), Pt3D(0, 0, 0), "end");
    for (const Pt3D& p : d.witnessPts) expectPoint(p, Pt3D(0, 0, 0), "witness");
}

TEST_F(LinearBasicsTest, ExplodingGivesTheArrowedSegmentsAndTheWitnessLinesSwitchedOn)
{
    const struct {
        short start, end;
        long lines;
    } cases[] = {{0, 0, 2}, {1, 0, 3}, {1, 1, 4}};
    // Two segments are present in each case, and each witness switch adds one line: 2 + 1 + 0
    // gives 3, 2 + 1 + 1 gives 4.
    for (const auto& c : cases) {
        auto d = linear(77, Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0));
        d->WitnessStart(c.start);
        d->WitnessEnd(c.end);
        d->ArrowType(2);
        d->ArrowWidth(0.2, 1);
        d->ArrowHeight(0.05, 1);
        // Set by hand, so the segments have known ends: 0 to 0.8 and 1.2 to 2, with a gap between
        // them.
        d->leaderPts[0] = Pt3D(0, 1, 0);
        d->leaderPts[1] = Pt3D(0.8, 1, 0);
        d->leaderPts[2] = Pt3D(1.2, 1, 0);
        d->leaderPts[3] = Pt3D(2, 1, 0);
        qozList out;
        d->HVPExplode(out);
        ASSERT_EQ(out.Count(), c.lines);
        auto* first = static_cast<LineClass*>(out.Data(0));
        auto* second = static_cast<LineClass*>(out.Data(1));
        EXPECT_EQ(first->m_flags.type, ENT_LINE);
        expectPoint(first->GetPts(0), Pt3D(0, 1, 0), "first segment");
        expectPoint(second->GetPts(1), Pt3D(2, 1, 0), "second segment");
        const kxLineFont& a = first->m_flags.pen;
        const kxLineFont& b = second->m_flags.pen;
        // The first segment carries its arrowhead at its start and the second at its end, which
        // puts both at the outer ends of the dimension line.
        EXPECT_EQ(a.QryShowArrowStart(), 1);
        EXPECT_EQ(a.GetArrowStart(), 2);
        EXPECT_EQ(b.QryShowArrowEnd(), 1);
        EXPECT_EQ(b.GetArrowEnd(), 2);
        // The dimension's arrow width is the arrowhead's length.
        EXPECT_FLOAT_EQ(a.GetArrowLength(), 0.2f);
        EXPECT_FLOAT_EQ(a.GetArrowWidth(), 0.05f);
        EXPECT_FLOAT_EQ(b.GetArrowLength(), 0.2f);
        // The list holds plain pointers and the exploded entities belong to the caller, so they
        // are deleted here.
        for (long i = 0; i < out.Count(); ++i) delete static_cast<EntData*>(out.Data(i));
    }
}
