// The angular dimension: the quadrant table, values and arcs, extensions,
// lines ending at the vertex, parallel lines, the standards laid out as
// ANSI, the arc broken around the text, and explosion.
#include "dimensions/angular_dimension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "annotation/text.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_layout.h"
#include "support/drawing_recorder.h"
#include "kinds_support.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"

using kinds_testing::near;
using kinds_testing::polar;

// The box of the dimension's texts in their own plane, widened by the gap
// a line keeps from a text: where a point lies in it.
struct TextFrame {
    // `u` runs along the texts' width and `v` along their height, both of unit length, from the
    // corner `origin`.
    Pt3D origin, u, v;
    double width = 0, height = 0, gap = 0;
    explicit TextFrame(DimenClass& d)
    {
        Pt3D c[5];
        // Corner 1 lies up the height from corner 0 and corner 3 along the width; the sizes and
        // directions below depend on that order.
        EXPECT_TRUE(DIMEN_Box(d, 0, c));
        origin = c[0];
        width = (c[3] - c[0]).length();
        height = (c[1] - c[0]).length();
        u = DIMEN_Unit(c[3] - c[0]);
        v = DIMEN_Unit(c[1] - c[0]);
        gap = d.Settings().textOffset;
    }
    // With `t`, gives a point's place in the box's own axes. The texts span 0 to `width` and 0 to
    // `height`, and the gap widens this on every side, to -gap and width + gap for instance.
    double s(const Pt3D& p) const { return DIMEN_Dot(p - origin, u); }
    double t(const Pt3D& p) const { return DIMEN_Dot(p - origin, v); }
    bool strictlyInside(const Pt3D& p) const
    {
        // The limits are drawn in by 1e-9, so a point where the arc was cut, which lies on the
        // border, does not count as inside.
        return s(p) > -gap + 1e-9 && s(p) < width + gap - 1e-9 && t(p) > -gap + 1e-9 && t(p) < height + gap - 1e-9;
    }
    bool onBorder(const Pt3D& p) const
    {
        // Lying on the line of a side is not enough, as that line runs on past the corners. The
        // point must also be within the widened box.
        const bool within = s(p) > -gap - 1e-9 && s(p) < width + gap + 1e-9 && t(p) > -gap - 1e-9 &&
                            t(p) < height + gap + 1e-9;
        const bool onSide = std::fabs(s(p) + gap) < 1e-9 || std::fabs(s(p) - width - gap) < 1e-9 ||
                            std::fabs(t(p) + gap) < 1e-9 || std::fabs(t(p) - height - gap) < 1e-9;
        return within && onSide;
    }
};

class AngularDimensionTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        measuringDefaults(1);
    }

    // Lines from the origin along `first` and `second` degrees, the arc
    // through the point at `at` degrees and radius 2.
    std::unique_ptr<AngularDimen> make(double first, double second, double at)
    {
        auto d = std::make_unique<AngularDimen>(&gDimenData);
        // Two points for each line, then the location twice. With `at` between the two angles the
        // location lies inside the angle; outside them it calls for an extension arc.
        const Pt3D pts[6] = {Pt3D(0, 0, 0), polar(3, first), Pt3D(0, 0, 0), polar(3, second), polar(2, at),
                             polar(2, at)};
        d->AssignPts(pts, 6);
        d->Regen();
        return d;
    }
    Pt3D display(const DimenClass& d, long i) const { return Pt3D(d.DisplayPts()[i]); }

    DrawingRecorder rec;
};

TEST_F(AngularDimensionTest, TheQuadrantTableTurnsTheLinesSoTheLocationLiesInTheMeasuredAngle)
{
    LineClass first(Pt3D(-1, 0, 0), Pt3D(1, 0, 0)), second(Pt3D(0, -1, 0), Pt3D(0, 1, 0));
    // At (-1, 1) the first line is turned to run from (1, 0) towards -x while the second still
    // runs towards +y. Going from -x to +y is a clockwise quarter turn, so the normal is reversed
    // too. At (-1, -1) both lines are turned, the way round is counterclockwise again and the
    // normal stays.
    const struct {
        Pt3D location;
        uint16_t bits;
        Pt3D q0, q2;
    } table[] = {
        {Pt3D(1, 1, 0), 0, Pt3D(-1, 0, 0), Pt3D(0, -1, 0)},
        {Pt3D(-1, 1, 0), DIMFLAG_FirstReversed | DIMFLAG_AngleNormalReversed, Pt3D(1, 0, 0), Pt3D(0, -1, 0)},
        {Pt3D(-1, -1, 0), DIMFLAG_FirstReversed | DIMFLAG_SecondReversed, Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(1, -1, 0), DIMFLAG_SecondReversed | DIMFLAG_AngleNormalReversed, Pt3D(-1, 0, 0), Pt3D(0, 1, 0)},
    };
    for (const auto& row : table) {
        AngularDimen d(&gDimenData);
        // Starts with the whole group of bits set, so the function must also clear those that
        // don't apply. The first row expects none left.
        d.Settings().dimFlags = DIMFLAG_AngularLines;
        Pt3D q[4];
        ASSERT_EQ(DIMANGLE_ProcessAngularLines(&d, &first, &second, row.location, q, 1), 1);
        EXPECT_EQ(d.Settings().dimFlags & DIMFLAG_AngularLines, row.bits) << row.location.x << "," << row.location.y;
        EXPECT_TRUE(near(q[0], row.q0));
        EXPECT_TRUE(near(q[2], row.q2));
        // Measured that way, the location lies inside the angle.
        const Pt3D pts[6] = {q[0], q[1], q[2], q[3], row.location, row.location};
        d.AssignPts(pts, 6);
        EXPECT_NEAR(ANGULAR_GetAngularValue(d, nullptr), 90, 1e-9);
        // The angle from the first line to the location, about the dimension's own normal. With
        // the lines turned rightly it comes to 45, half of the measured 90.
        const double in = V3_3PtAngle(q[1] - q[0], Pt3D(0, 0, 0), row.location, ANGULAR_GetNormalForAngle(d));
        EXPECT_LT(in, 90) << row.location.x << "," << row.location.y;
    }
    LineClass parallel(Pt3D(-1, 1, 0), Pt3D(1, 1, 0));
    AngularDimen d(&gDimenData);
    Pt3D q[4];
    // Parallel lines never cross, so there is no angle to set up and the result is 0.
    EXPECT_EQ(DIMANGLE_ProcessAngularLines(&d, &first, &parallel, Pt3D(0, 0.5, 0), q, 1), 0);
}

TEST_F(AngularDimensionTest, TheArcHasThirtyPointsUpToARightAngleAndSixtyBeyond)
{
    const struct {
        double second, value;
        // The count changes just past 90: a right angle still has 30 points, 120 degrees has 60.
        long points;
    } table[] = {{90, 90, 30}, {120, 120, 60}, {45, 45, 30}};
    for (const auto& row : table) {
        auto d = make(0, row.second, row.second / 2);
        EXPECT_NEAR(d->GetDimValue(), row.value, 1e-9);
        ASSERT_EQ(d->NumDisplayPts(), row.points);
        EXPECT_EQ(ANGULAR_ArcPointCount(*d), row.points);
        // The location is at half the angle, between the lines, so no extension is needed.
        EXPECT_EQ(ANGULAR_ExtensionCode(*d), 0);
        for (long i = 0; i < row.points; ++i)
            EXPECT_TRUE(near(display(*d, i), polar(2, row.value * double(i) / double(row.points - 1)), 1e-6)) << i;
        // The first line ends at 3 and the witness line starts 0.0625 beyond it, running inwards
        // to 2.125, which is 0.125 outside the arc of radius 2.
        EXPECT_TRUE(near(d->witnessPts[0], Pt3D(3.0625, 0, 0)));
        EXPECT_TRUE(near(d->witnessPts[1], Pt3D(2.125, 0, 0)));
        EXPECT_TRUE(near(d->witnessPts[3], polar(2.125, row.second)));
    }
}

TEST_F(AngularDimensionTest, ALocationBeyondEitherLineAddsAnExtensionArc)
{
    auto beyondSecond = make(0, 90, 135);
    EXPECT_EQ(ANGULAR_ExtensionCode(*beyondSecond), 1);
    // 30 points for the arc from 0 to 90 and 30 more for the extension. Point 30 is at the second
    // line again and point 59 at the location.
    ASSERT_EQ(beyondSecond->NumDisplayPts(), 60);
    EXPECT_TRUE(near(display(*beyondSecond, 30), polar(2, 90), 1e-6));
    EXPECT_TRUE(near(display(*beyondSecond, 59), polar(2, 135), 1e-6));
    auto beyondFirst = make(0, 90, -45);
    EXPECT_EQ(ANGULAR_ExtensionCode(*beyondFirst), 2);
    ASSERT_EQ(beyondFirst->NumDisplayPts(), 60);
    // Beyond the first line the extension starts at 0 degrees and runs backwards to -45, but it
    // still follows the arc's own 30 points.
    EXPECT_TRUE(near(display(*beyondFirst, 30), polar(2, 0), 1e-6));
    EXPECT_TRUE(near(display(*beyondFirst, 59), polar(2, -45), 1e-6));
    // Explode keeps the extension arc that Draw shows, as one polyline
    // from the line up to the text at its end.
    qozList out;
    AngularExplode(*beyondSecond, out);
    ASSERT_EQ(out.Count(), 6);
    // The arc itself comes first in the list, the extension second.
    auto* extension = static_cast<EntData*>(out.Data(1));
    const long kept = extension->GetNumDefPts();
    ASSERT_GE(kept, 2);
    ASSERT_LT(kept, 30) << "it stops at the text";
    // The points up to the last are the display points from 30 on. The last one is the cut at the
    // text's box, so it is checked against the border instead.
    for (long i = 0; i + 1 < kept; ++i) EXPECT_TRUE(near(extension->GetPts(i), display(*beyondSecond, 30 + i)));
    EXPECT_TRUE(TextFrame(*beyondSecond).onBorder(extension->GetPts(kept - 1)));
    for (long i = 0; i < out.Count(); ++i) delete static_cast<EntData*>(out.Data(i));
}

TEST_F(AngularDimensionTest, ALineEndingAtTheVertexIsMeasuredAlongItsDirectionAndParallelLinesChangeNothing)
{
    auto d = std::make_unique<AngularDimen>(&gDimenData);
    // The first line stops 0.0005 past the crossing at the origin. Taken from its first point to
    // its second it runs along +x, so the location at 45 degrees lies inside the angle and 30
    // points are enough. Taken as running towards -x, the location would lie beyond the second
    // line and need an extension.
    const Pt3D pts[6] = {Pt3D(-2, 0, 0), Pt3D(0.0005, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 2, 0), polar(1, 45), polar(1, 45)};
    d->AssignPts(pts, 6);
    d->Regen();
    EXPECT_NEAR(d->GetDimValue(), 90, 1e-9);
    EXPECT_EQ(d->NumDisplayPts(), 30);

    // Kept from the good state, to compare after the parallel lines are assigned.
    const long before = d->NumDisplayPts();
    const Pt3D first = display(*d, 0);
    const Pt3D parallel[6] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 0), Pt3D(2, 1, 0), polar(1, 45), polar(1, 45)};
    d->AssignPts(parallel, 6);
    d->Regen();
    // Without a crossing the value drops to 0, yet the display points of the last good layout
    // remain.
    EXPECT_EQ(d->GetDimValue(), 0);
    EXPECT_EQ(d->NumDisplayPts(), before);
    EXPECT_TRUE(near(display(*d, 0), first));
}

TEST_F(AngularDimensionTest, DualAndFractionStandardsAreLaidOutAsAnsiAndKeptAsGiven)
{
    gDimenData.dimStandard = 1;
    // The text is copied into a string because the dimension made here is gone at the end of the
    // statement.
    const std::string ansi = make(0, 90, 45)->GetTextPtr(DIMEN_ItemValue)->GetText();
    for (uint16_t standard : {6, 7, 8}) {
        gDimenData.dimStandard = standard;
        auto d = make(0, 90, 45);
        EXPECT_EQ(d->Settings().dimStandard, standard);
        EXPECT_EQ(std::string(d->GetTextPtr(DIMEN_ItemValue)->GetText()), ansi) << standard;
        // Neither a fraction's numerator nor a second value may appear, though the standard
        // setting is kept as given.
        EXPECT_EQ(d->GetTextPtr(DIMEN_ItemNumerator), nullptr) << standard;
        EXPECT_EQ(d->GetTextPtr(DIMEN_ItemDual), nullptr) << standard;
    }
}

// The arc is broken around its text as a drafter breaks it: drawn and
// exploded, it is the arc's pieces on either side of the texts' box, cut
// exactly where the arc meets the box's sides (the gap a line keeps from a
// text beyond the text itself), in whatever plane the dimension stands and
// however its text is turned. A text over or under the arc reads along it,
// the right way up, clear of the whole arc. The arrows and witness lines
// stay.
TEST_F(AngularDimensionTest, TheArcIsBrokenAroundItsTextOrKeptClearOfItInEveryPlane)
{
    const Pt3D X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    // In each row x ^ y gives the normal, as X ^ Z = -Y does, so the angle from 0 to 90 degrees
    // turns the same way in all three planes.
    const struct {
        const char* name;
        Pt3D x, y, normal;
        unsigned char placement;
        double at;  // the location's angle, between the lines at 0 and 90 degrees
    } cases[] = {
        {"horizontal text in the XY plane", X, Y, Z, 1, 45},
        {"text in a break, XY plane", X, Y, Z, 2, 30},
        {"text in a break, XZ plane", X, Z, Y.neg(), 2, 45},
        {"horizontal text in the YZ plane", Y, Z, X, 1, 60},
        {"text over the arc, XY plane", X, Y, Z, 3, 45},
        {"text under the arc, XY plane", X, Y, Z, 4, 45},
        {"text over the arc, YZ plane", Y, Z, X, 3, 20},
        {"text under the arc, XZ plane", X, Z, Y.neg(), 4, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The plane and placement have to be set before the dimension is constructed from
        // `gDimenData`.
        gDimenData.xAxis = c.x;
        gDimenData.yAxis = c.y;
        gDimenData.normal = c.normal;
        gDimenData.textPlacement = c.placement;
        // Placements 3 and 4 put the text over or under the arc and leave it whole; 1 and 2 put
        // the text on the arc and break it.
        const bool clear = c.placement == 3 || c.placement == 4;
        // Takes a point at a radius and angle in XY and carries its x and y over to the case's
        // axes.
        auto inPlane = [&](double r, double degrees) {
            const Pt3D p = polar(r, degrees);
            return DIMEN_Times(c.x, p.x) + DIMEN_Times(c.y, p.y);
        };
        auto d = std::make_unique<AngularDimen>(&gDimenData);
        const Pt3D pts[6] = {Pt3D(0, 0, 0), inPlane(3, 0), Pt3D(0, 0, 0), inPlane(3, 90), inPlane(2, c.at),
                             inPlane(2, c.at)};
        d->AssignPts(pts, 6);
        d->Regen();
        ASSERT_NEAR(d->GetDimValue(), 90, 1e-9);
        ASSERT_EQ(ANGULAR_ArcPointCount(*d), 30);
        const TextFrame box(*d);
        TextClass* value = d->GetTextPtr(DIMEN_ItemValue);
        ASSERT_NE(value, nullptr);
        // Midway between two opposite corners of the box.
        const Pt3D centre = DIMEN_Mid(box.origin, box.origin + DIMEN_Times(box.u, box.width) + DIMEN_Times(box.v, box.height));
        // The normal crossed with the outward direction gives the tangent. In XY at 45 degrees
        // that is (-0.707, 0.707).
        const Pt3D tangent = DIMEN_Unit(c.normal ^ inPlane(1, c.at));
        if (clear) {
            // The sign is dropped, since the text may run either way along the tangent; the next
            // check settles which.
            EXPECT_NEAR(std::fabs(DIMEN_Dot(box.u, tangent)), 1, 1e-9) << "the text reads along the arc";
            // The text must lead towards +x. The tiny share of y decides only when x is
            // practically 0, where the text must read upwards. For u = (0.707, -0.707) the sum is
            // just under 0.707, so it passes.
            EXPECT_GT(DIMEN_Dot(box.u, c.x) + DIMEN_Dot(box.u, c.y) * 1e-6, 0) << "the right way up";
            // The text's own up direction points away from the arc when the text is over it and
            // towards it when under, so it is negated for placement 4.
            const Pt3D side = c.placement == 3 ? box.v : box.v.neg();
            EXPECT_GT(DIMEN_Dot(centre - inPlane(2, c.at), side), 0) << "on its side of the arc";
        } else {
            EXPECT_TRUE(near(centre, inPlane(2, c.at), 1e-9)) << "the text is centred on the location";
        }

        // The recorder lives as long as the test, so what the previous case drew is dropped first.
        rec.record.clear();
        DrawAngular(*d, 1);
        EXPECT_EQ(rec.record.arrows.size(), 2u);
        std::vector<std::vector<Pt3D>> runs;
        long witness = 0;
        for (const auto& l : rec.record.lines) {
            // The vertex is the origin, so a line belongs to the arc when its points are all 2
            // away from it. Witness lines start at 3.0625 and fall to the other count.
            const bool onArc = std::all_of(l.begin(), l.end(), [](const Pt3D& p) { return std::fabs(p.length() - 2) < 1e-3; });
            if (onArc) runs.push_back(l);
            else ++witness;
        }
        EXPECT_EQ(witness, 2) << "both witness lines";
        for (const auto& run : runs)
            for (const Pt3D& p : run) EXPECT_FALSE(box.strictlyInside(p)) << "a point under the text";
        if (clear) {
            ASSERT_EQ(runs.size(), 1u) << "the arc whole";
            // An unbroken arc keeps its 30 display points, with no cut points added.
            ASSERT_EQ(runs[0].size(), 30u);
            for (long i = 0; i < 30; ++i) EXPECT_TRUE(near(runs[0][i], display(*d, i)));
        } else {
            ASSERT_EQ(runs.size(), 2u) << "the arc on either side of the text";
            // The outer ends are the arc's own first and last points; the inner ends are new
            // points on the box's border.
            EXPECT_TRUE(near(runs[0].front(), display(*d, 0)));
            EXPECT_TRUE(near(runs[1].back(), display(*d, 29)));
            EXPECT_TRUE(box.onBorder(runs[0].back())) << "cut where the arc meets the box";
            EXPECT_TRUE(box.onBorder(runs[1].front())) << "cut where the arc meets the box";
            // Between the cuts only the arc's points under the box are left out.
            for (long i = 0; i < 30; ++i) {
                const Pt3D p = display(*d, i);
                // A point under the box is rightly missing. One on the border is not skipped and
                // must still be found in a run.
                if (box.strictlyInside(p)) continue;
                bool kept = false;
                for (const auto& run : runs)
                    for (const Pt3D& q : run) kept = kept || near(p, q);
                EXPECT_TRUE(kept) << "arc point " << i << " beside the text is drawn";
            }
        }

        // Exploded: the same pieces, the arrowed ends and the witness lines.
        qozList out;
        AngularExplode(*d, out);
        std::vector<EntData*> lines;
        for (long i = 0; i < out.Count(); ++i) lines.push_back(static_cast<EntData*>(out.Data(i)));
        const size_t k0 = runs.size();
        // The arc's pieces come first, then two arrowed ends and two witness lines, so the objects
        // after the pieces are found from index `k0`.
        ASSERT_EQ(lines.size(), k0 + 4);
        for (size_t k = 0; k < k0; ++k) {
            ASSERT_EQ(lines[k]->GetNumDefPts(), static_cast<long>(runs[k].size())) << k;
            for (long i = 0; i < lines[k]->GetNumDefPts(); ++i) EXPECT_TRUE(near(lines[k]->GetPts(i), runs[k][i]));
        }
        // An arrowed end starts at the outer end of the arc and goes one display point inwards.
        // The other one starts at point 29, so both carry their arrow at the start.
        EXPECT_TRUE(near(lines[k0]->GetPts(0), display(*d, 0)));
        EXPECT_TRUE(near(lines[k0]->GetPts(1), display(*d, 1)));
        EXPECT_TRUE(near(lines[k0 + 1]->GetPts(0), display(*d, 29)));
        EXPECT_EQ(lines[k0]->m_flags.pen.QryShowArrowStart(), 1);
        EXPECT_EQ(lines[k0 + 1]->m_flags.pen.QryShowArrowStart(), 1);
        // Witness points go in pairs, so the second line starts at index 2.
        EXPECT_TRUE(near(lines[k0 + 2]->GetPts(0), d->witnessPts[0]));
        EXPECT_TRUE(near(lines[k0 + 3]->GetPts(0), d->witnessPts[2]));
        // The exploded objects are left to the caller, so the test deletes them itself.
        for (long i = 0; i < out.Count(); ++i) delete static_cast<EntData*>(out.Data(i));
    }
}

// Exploded without witness lines, the dimension gives its text, the arc's
// two pieces and the arrowed ends alone.
TEST_F(AngularDimensionTest, ExplodeLeavesOutTheWitnessLinesThatAreSwitchedOff)
{
    // Switched off before `make`, which constructs the dimension from these settings.
    gDimenData.witnessStart = 0;
    gDimenData.witnessEnd = 0;
    auto d = make(0, 90, 45);
    qozList out;
    d->Explode(out);
    long texts = 0, lines = 0;
    for (long i = 0; i < out.Count(); ++i) {
        auto* e = static_cast<EntData*>(out.Data(i));
        texts += e->m_flags.type == ENT_TEXT ? 1 : 0;
        lines += e->m_flags.type == ENT_LINE ? 1 : 0;
        delete e;
    }
    EXPECT_EQ(texts, 1);
    // Two pieces of the broken arc and two arrowed ends. With the witness lines on there would be
    // six.
    EXPECT_EQ(lines, 4);
}
