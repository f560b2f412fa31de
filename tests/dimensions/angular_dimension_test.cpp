// The angular dimension: the quadrant table, values and arcs, extensions,
// lines ending at the vertex, parallel lines, the standards laid out as
// ANSI, the arc left out under the text, and explosion.
#include "dimensions/angular_dimension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "annotation/text.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_layout.h"
#include "drawing_recorder.h"
#include "kinds_support.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"

using kinds_testing::near;
using kinds_testing::polar;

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
        const double in = V3_3PtAngle(q[1] - q[0], Pt3D(0, 0, 0), row.location, ANGULAR_GetNormalForAngle(d));
        EXPECT_LT(in, 90) << row.location.x << "," << row.location.y;
    }
    LineClass parallel(Pt3D(-1, 1, 0), Pt3D(1, 1, 0));
    AngularDimen d(&gDimenData);
    Pt3D q[4];
    EXPECT_EQ(DIMANGLE_ProcessAngularLines(&d, &first, &parallel, Pt3D(0, 0.5, 0), q, 1), 0);
}

TEST_F(AngularDimensionTest, TheArcHasThirtyPointsUpToARightAngleAndSixtyBeyond)
{
    const struct {
        double second, value;
        long points;
    } table[] = {{90, 90, 30}, {120, 120, 60}, {45, 45, 30}};
    for (const auto& row : table) {
        auto d = make(0, row.second, row.second / 2);
        EXPECT_NEAR(d->GetDimValue(), row.value, 1e-9);
        ASSERT_EQ(d->NumDisplayPts(), row.points);
        EXPECT_EQ(ANGULAR_ArcPointCount(*d), row.points);
        EXPECT_EQ(ANGULAR_ExtensionCode(*d), 0);
        for (long i = 0; i < row.points; ++i)
            EXPECT_TRUE(near(display(*d, i), polar(2, row.value * double(i) / double(row.points - 1)), 1e-6)) << i;
        EXPECT_TRUE(near(d->witnessPts[0], Pt3D(3.0625, 0, 0)));
        EXPECT_TRUE(near(d->witnessPts[1], Pt3D(2.125, 0, 0)));
        EXPECT_TRUE(near(d->witnessPts[3], polar(2.125, row.second)));
    }
}

TEST_F(AngularDimensionTest, ALocationBeyondEitherLineAddsAnExtensionArc)
{
    auto beyondSecond = make(0, 90, 135);
    EXPECT_EQ(ANGULAR_ExtensionCode(*beyondSecond), 1);
    ASSERT_EQ(beyondSecond->NumDisplayPts(), 60);
    EXPECT_TRUE(near(display(*beyondSecond, 30), polar(2, 90), 1e-6));
    EXPECT_TRUE(near(display(*beyondSecond, 59), polar(2, 135), 1e-6));
    auto beyondFirst = make(0, 90, -45);
    EXPECT_EQ(ANGULAR_ExtensionCode(*beyondFirst), 2);
    ASSERT_EQ(beyondFirst->NumDisplayPts(), 60);
    EXPECT_TRUE(near(display(*beyondFirst, 30), polar(2, 0), 1e-6));
    EXPECT_TRUE(near(display(*beyondFirst, 59), polar(2, -45), 1e-6));
    // Explode keeps the extension arc that Draw shows, as one polyline.
    qozList out;
    AngularExplode(*beyondSecond, out);
    ASSERT_EQ(out.Count(), 6);
    auto* extension = static_cast<EntData*>(out.Data(1));
    ASSERT_EQ(extension->GetNumDefPts(), 30);
    for (long i = 0; i < 30; ++i) EXPECT_TRUE(near(extension->GetPts(i), display(*beyondSecond, 30 + i)));
    for (long i = 0; i < out.Count(); ++i) delete static_cast<EntData*>(out.Data(i));
}

TEST_F(AngularDimensionTest, ALineEndingAtTheVertexIsMeasuredAlongItsDirectionAndParallelLinesChangeNothing)
{
    auto d = std::make_unique<AngularDimen>(&gDimenData);
    const Pt3D pts[6] = {Pt3D(-2, 0, 0), Pt3D(0.0005, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 2, 0), polar(1, 45), polar(1, 45)};
    d->AssignPts(pts, 6);
    d->Regen();
    EXPECT_NEAR(d->GetDimValue(), 90, 1e-9);
    EXPECT_EQ(d->NumDisplayPts(), 30);

    const long before = d->NumDisplayPts();
    const Pt3D first = display(*d, 0);
    const Pt3D parallel[6] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 0), Pt3D(2, 1, 0), polar(1, 45), polar(1, 45)};
    d->AssignPts(parallel, 6);
    d->Regen();
    EXPECT_EQ(d->GetDimValue(), 0);
    EXPECT_EQ(d->NumDisplayPts(), before);
    EXPECT_TRUE(near(display(*d, 0), first));
}

TEST_F(AngularDimensionTest, DualAndFractionStandardsAreLaidOutAsAnsiAndKeptAsGiven)
{
    gDimenData.dimStandard = 1;
    const std::string ansi = make(0, 90, 45)->GetTextPtr(DIMEN_ItemValue)->GetText();
    for (uint16_t standard : {6, 7, 8}) {
        gDimenData.dimStandard = standard;
        auto d = make(0, 90, 45);
        EXPECT_EQ(d->Settings().dimStandard, standard);
        EXPECT_EQ(std::string(d->GetTextPtr(DIMEN_ItemValue)->GetText()), ansi) << standard;
        EXPECT_EQ(d->GetTextPtr(DIMEN_ItemNumerator), nullptr) << standard;
        EXPECT_EQ(d->GetTextPtr(DIMEN_ItemDual), nullptr) << standard;
    }
}

TEST_F(AngularDimensionTest, TheArcUnderTheTextIsLeftOutWhileArrowsAndWitnessLinesStay)
{
    auto d = make(0, 90, 45);
    TextClass* value = d->GetTextPtr(DIMEN_ItemValue);
    ASSERT_NE(value, nullptr);
    Pt3D c[5];
    DIMEN_TextCorners(value, c);
    const double x0 = std::fmin(c[0].x, c[2].x), x1 = std::fmax(c[0].x, c[2].x);
    const double y0 = std::fmin(c[0].y, c[2].y), y1 = std::fmax(c[0].y, c[2].y);
    DrawAngular(*d, 1);
    EXPECT_EQ(rec.record.arrows.size(), 2u);
    long arcSegments = 0;
    for (const auto& l : rec.record.lines) {
        ASSERT_EQ(l.size(), 2u);
        const bool onArc = std::fabs(l[0].length() - 2) < 1e-6 && std::fabs(l[1].length() - 2) < 1e-6;
        if (!onArc) continue;
        ++arcSegments;
        for (const Pt3D& p : l) EXPECT_FALSE(p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1);
    }
    EXPECT_GT(arcSegments, 0);
    EXPECT_LT(arcSegments, 29);
    EXPECT_EQ(static_cast<long>(rec.record.lines.size()), arcSegments + 2) << "and both witness lines";
}

TEST_F(AngularDimensionTest, ExplodeGivesTheArcTheArrowedEndsAndTheSwitchedOnWitnessLines)
{
    for (short witness : {1, 0}) {
        gDimenData.witnessStart = witness;
        gDimenData.witnessEnd = witness;
        auto d = make(0, 90, 45);
        qozList out;
        d->Explode(out);
        long texts = 0;
        std::vector<EntData*> lines;
        for (long i = 0; i < out.Count(); ++i) {
            auto* e = static_cast<EntData*>(out.Data(i));
            if (e->m_flags.type == ENT_TEXT) ++texts;
            if (e->m_flags.type == ENT_LINE) lines.push_back(e);
        }
        EXPECT_EQ(texts, 1);
        ASSERT_EQ(lines.size(), witness ? 5u : 3u);
        ASSERT_EQ(lines[0]->GetNumDefPts(), 30);
        for (long i = 0; i < 30; ++i) EXPECT_TRUE(near(lines[0]->GetPts(i), display(*d, i)));
        EXPECT_TRUE(near(lines[1]->GetPts(0), display(*d, 0)));
        EXPECT_TRUE(near(lines[1]->GetPts(1), display(*d, 1)));
        EXPECT_TRUE(near(lines[2]->GetPts(0), display(*d, 29)));
        EXPECT_EQ(lines[1]->m_flags.pen.QryShowArrowStart(), 1);
        EXPECT_EQ(lines[2]->m_flags.pen.QryShowArrowStart(), 1);
        if (witness) {
            EXPECT_TRUE(near(lines[3]->GetPts(0), d->witnessPts[0]));
        }
        for (long i = 0; i < out.Count(); ++i) delete static_cast<EntData*>(out.Data(i));
    }
}
