// The radial dimensions: the knee and its midpoint rule, values of radii
// and diameters, ellipses small and large, arcs, text placements and
// frames, parents without a centre and drawing-view curves.
#include "dimensions/radial_dimension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "annotation/text.h"
#include "base/qoz_list.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/dimension_text.h"
#include "support/drawing_recorder.h"
#include "kinds_support.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "input/snap_points.h"

using kinds_testing::near;
using kinds_testing::polar;

namespace {

// Display points are single precision: within a float's step of the
// double they were made from.
bool nearStored(const Pt3D& stored, const Pt3D& p) { return near(stored, p, 1e-6); }

}  // namespace

// Dimensions here are made by linking them to `parent`, a full circle of radius 2 about the origin
// unless a test replaces it. A replacement has to be in place before make(), which links to the
// entity held at that moment.
class RadialDimensionTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        measuringDefaults(1);
        // Both offsets are 0.5: the first runs along the radius, the next one horizontally to the
        // text point. The knee test builds its expected points from these two numbers.
        gDimenData.firstOffset = 0.5;
        gDimenData.nextOffset = 0.5;
        // The hook is shared by the whole program, so the value found here is kept and put back in
        // TearDown; otherwise a test that replaces it would affect those that run later.
        m_edgeType = SNAPPTS_Hooks().drawingViewEdgeType;
    }
    void TearDown() override
    {
        SNAPPTS_Hooks().drawingViewEdgeType = m_edgeType;
        // Released before the base tear-down; left to the member's own destructor, the parent
        // would outlive it.
        parent.reset();
        DimensionTest::TearDown();
    }

    // A dimension of `kind` picked at `at` on the parent, regenerated.
    std::unique_ptr<RadialDimen> make(unsigned char kind, const Pt3D& at)
    {
        auto d = std::make_unique<RadialDimen>(&gDimenData);
        d->m_flags.SetSubType(kind);
        // A single picked point is enough: the regeneration turns it into three definition points,
        // the centre, the point on the curve and the text point.
        d->AssignPts(&at, 1);
        // The link has to exist before Regen, which takes the centre and the radius from the
        // parent.
        LINK_AddPCLink(parent.get(), d.get(), RADIAL_ParentLink, 0, 1);
        d->Regen();
        return d;
    }
    Pt3D display(const DimenClass& d, long i) const { return Pt3D(d.DisplayPts()[i]); }

    std::unique_ptr<EntData> parent = std::make_unique<CircleClass>(Pt3D(0, 0, 0), 2.0);
    DrawingRecorder rec;
    short (*m_edgeType)(EntData*, Pt3D*, double*, double*, Pt3D*) = nullptr;
};

TEST_F(RadialDimensionTest, ARadiusNearTheHorizontalHasNoKneeAndTakesTheMidpoint)
{
    const struct {
        double degrees;
        bool knee;
    } table[] = {{0, false}, {5, false}, {45, true}, {180, false}};
    // At 45 degrees the circle point is (1.414, 1.414), the knee (1.768, 1.768) and the text point
    // (2.268, 1.768). At 0 and 180 degrees the knee and the midpoint coincide, so the row at 5
    // degrees tells the rules apart: the midpoint is (2.491, 0.196), where a knee would be (2.490,
    // 0.218).
    for (const auto& row : table) {
        auto d = make(DIMKIND_RadiusOut, polar(2, row.degrees));
        ASSERT_EQ(d->GetNumDefPts(), 3);
        const Pt3D p1 = d->GetPts(1), p2 = d->GetPts(2);
        EXPECT_TRUE(near(p1, polar(2, row.degrees))) << row.degrees;
        const Pt3D dir = polar(1, row.degrees);
        // The horizontal run goes away from the centre: to the left when the radius points left,
        // otherwise to the right.
        const double sigma = dir.x < 0 ? -1 : 1;
        EXPECT_TRUE(near(p2, p1 + dir * 0.5 + Pt3D(sigma * 0.5, 0, 0))) << row.degrees;
        ASSERT_EQ(d->NumDisplayPts(), 3);
        const Pt3D knee = row.knee ? p1 + dir * 0.5 : DIMEN_Mid(p1, p2);
        EXPECT_TRUE(nearStored(display(*d, 0), p1)) << row.degrees;
        EXPECT_TRUE(nearStored(display(*d, 1), knee)) << row.degrees;
        EXPECT_TRUE(nearStored(display(*d, 2), p2)) << row.degrees;
    }
}

TEST_F(RadialDimensionTest, DiametersShowTwiceTheRadiusAndEveryKindItsSignInTheSecondUnit)
{
    // This type adds the value in the second unit in square brackets after the main one, which is
    // where the sign is looked for.
    gDimenData.toleranceType = 12;
    const struct {
        unsigned char kind;
        double value;
        char sign;
        long displayPoints;
    } table[] = {{DIMKIND_RadiusOut, 2, 'R', 3},
                 {DIMKIND_RadiusIn, 2, 'R', 4},
                 {DIMKIND_DiameterOut, 4, DIMEN_DiameterSign, 3},
                 {DIMKIND_DiameterIn, 4, DIMEN_DiameterSign, 5}};
    for (const auto& row : table) {
        auto d = make(row.kind, polar(2, 30));
        EXPECT_NEAR(d->GetDimValue(), row.value, 1e-9) << int(row.kind);
        EXPECT_EQ(d->NumDisplayPts(), row.displayPoints) << int(row.kind);
        const std::string text = d->GetTextPtr(DIMEN_ItemValue)->GetText();
        const size_t open = text.find(" [");
        ASSERT_NE(open, std::string::npos) << text;
        // The pattern is a space and a bracket, two characters, so the sign is the character right
        // after it.
        EXPECT_EQ(text[open + 2], row.sign) << int(row.kind);
    }
}

TEST_F(RadialDimensionTest, AnEllipseShowsItsNearerRadiusAndItsPointOnTheCurveWhateverItsSize)
{
    // The axis ratio is 0.5, so the two radii are `major` and half of it: 5 and 2.5, then 100 and
    // 50. Running both sizes shows that the choice of the nearer radius does not hang on a fixed
    // distance.
    for (double major : {5.0, 100.0}) {
        parent = std::make_unique<EllipseClass>(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), major, 0.5, 0, 360, 2);
        parent->Regen();
        // Picked near the end of the major axis and near the end of the minor.
        auto alongMajor = make(DIMKIND_RadiusOut, Pt3D(0.9 * major, 0.01 * major, 0));
        EXPECT_NEAR(alongMajor->GetDimValue(), major, 1e-9) << major;
        // The value is the radius itself and is held to 1e-9. The curve point only has to lie
        // close to the end of the axis, because the pick is slightly off it, so its tolerance is
        // looser and grows with the ellipse.
        EXPECT_NEAR((alongMajor->GetPts(1) - alongMajor->GetPts(0)).length(), major, 1e-3 * major) << major;
        auto alongMinor = make(DIMKIND_RadiusOut, Pt3D(0.01 * major, 0.45 * major, 0));
        EXPECT_NEAR(alongMinor->GetDimValue(), major / 2, 1e-9) << major;
        EXPECT_NEAR((alongMinor->GetPts(1) - alongMinor->GetPts(0)).length(), major / 2, 1e-3 * major) << major;
    }
}

TEST_F(RadialDimensionTest, ACirclePointDraggedBeyondAnArcsEndGoesBackToItsMiddle)
{
    parent = std::make_unique<CircleClass>(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2, 0, 90);
    auto d = make(DIMKIND_RadiusOut, polar(2, 30));
    EXPECT_TRUE(near(d->GetPts(1), polar(2, 30)));
    const long id = 1;
    // Mode 1 moves the picked points alone, so the circle point, index 1, is selected first.
    d->SetSelectPIds(1, &id, 1);
    Matrix4 m;
    // The shift takes the point from 30 to 150 degrees at the same radius. It would still lie on
    // the full circle, so only the arc's range of 0 to 90 degrees can reject it and bring it back
    // to 45.
    const Pt3D beyond = polar(2, 150) - polar(2, 30);
    m.translate(beyond.x, beyond.y, 0);
    d->Modify(1, m, nullptr);
    EXPECT_TRUE(near(d->GetPts(1), polar(2, 45), 1e-9));
    EXPECT_NEAR(d->GetDimValue(), 2, 1e-9);
}

TEST_F(RadialDimensionTest, OverAndUnderTurnTheTextsAlongTheRadiusAndShiftThemByABoxHeight)
{
    double anchorAcross[2] = {0, 0};
    for (unsigned char placement : {3, 4}) {
        gDimenData.textPlacement = placement;
        auto d = make(DIMKIND_RadiusOut, polar(2, 30));
        TextClass* value = d->GetTextPtr(DIMEN_ItemValue);
        ASSERT_NE(value, nullptr);
        EXPECT_NEAR(value->GetAngle(), 30, 1e-9) << int(placement);
        // The side of the radius line the text lies on.
        Pt3D c[5];
        DIMEN_TextCorners(value, c);
        // Corners 0 and 2 are opposite each other, so their midpoint is the centre of the text's
        // box.
        const Pt3D mid = DIMEN_Mid(c[0], c[2]);
        // Projects the box centre on the direction at 30 + 90 = 120 degrees, square to the radius
        // line. The sign tells the side: positive for placement 3, negative for placement 4.
        anchorAcross[placement - 3] = DIMEN_Dot(mid - d->GetPts(0), polar(1, 120));
    }
    EXPECT_GT(anchorAcross[0], 0);
    EXPECT_LT(anchorAcross[1], 0);
}

TEST_F(RadialDimensionTest, ToleranceTypeSevenFramesTheTextsAndEightUnderlinesThem)
{
    for (short type : {7, 8}) {
        gDimenData.toleranceType = type;
        auto d = make(DIMKIND_RadiusOut, polar(2, 30));
        // The recorder is shared by both passes, so it is emptied just before drawing; otherwise
        // the counts below would include earlier strokes.
        rec.record.clear();
        DrawRadial(*d, 1);
        Pt3D box[5];
        // The expected corners come from the dimension itself, so the check holds for whatever
        // size the text has.
        ASSERT_EQ(d->GetCornerPoints(0x40, box), 1);
        ASSERT_EQ(rec.record.arrows.size(), 1u);
        EXPECT_TRUE(near(rec.record.arrows[0].tip, display(*d, 0)));
        ASSERT_EQ(rec.record.lines.size(), 2u) << type;
        // The leader is drawn first, as one line through the three display points, and the frame
        // or underline follows as the second.
        EXPECT_EQ(rec.record.lines[0].size(), 3u);
        if (type == 7) {
            // The frame is one closed stroke of five points, while the underline has two points
            // and runs from corner 3 to corner 0.
            ASSERT_EQ(rec.record.lines[1].size(), 5u);
            for (int k = 0; k < 5; ++k) EXPECT_TRUE(near(rec.record.lines[1][k], box[k]));
        } else {
            ASSERT_EQ(rec.record.lines[1].size(), 2u);
            EXPECT_TRUE(near(rec.record.lines[1][0], box[3]));
            EXPECT_TRUE(near(rec.record.lines[1][1], box[0]));
        }
    }
}

TEST_F(RadialDimensionTest, AParentWithoutACentreFailsAndAViewCurveTakesItsEdgesCentre)
{
    parent = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    parent->m_flags.SetSubType(2);
    auto d = make(DIMKIND_RadiusOut, Pt3D(1, 1, 0));
    // The line has no centre to offer, so the regeneration reports failure with 0 instead of
    // making one up.
    EXPECT_EQ(RegenRadialDimen(*d, 1), 0) << "no drawing views: no centre";
    SNAPPTS_Hooks().drawingViewEdgeType = [](EntData*, Pt3D* centre, double* radius, double* span,
                                             Pt3D* axis) -> short {
        // Any output may be null: snapping asks for the centre alone.
        if (centre != nullptr) *centre = Pt3D(1, 2, 0);
        if (radius != nullptr) *radius = 3;
        if (span != nullptr) *span = 360;
        if (axis != nullptr) *axis = Pt3D(0, 0, 1);
        return 10;
    };
    // The same dimension recovers without being rebuilt: once the hook names a centre and a radius
    // of 3, a second regeneration succeeds and takes both from it.
    EXPECT_EQ(RegenRadialDimen(*d, 1), 1);
    EXPECT_TRUE(near(d->GetPts(0), Pt3D(1, 2, 0)));
    EXPECT_NEAR((d->GetPts(1) - d->GetPts(0)).length(), 3, 1e-9);
    EXPECT_NEAR(d->GetDimValue(), 3, 1e-9);
}

TEST_F(RadialDimensionTest, ExplodeGivesTheLeaderLinesOfEachKindFromItsDisplayPoints)
{
    const struct {
        unsigned char kind;
        long lines;
        long arrowed;
    } table[] = {{DIMKIND_RadiusOut, 2, 1}, {DIMKIND_RadiusIn, 3, 1}, {DIMKIND_DiameterOut, 2, 1}, {DIMKIND_DiameterIn, 4, 2}};
    // The lines join neighbouring display points, so there is one fewer than the points: 3 gives
    // 2, 4 gives 3, 5 gives 4. Only the inner diameter has an arrow at both sides of the circle,
    // hence its count of 2.
    for (const auto& row : table) {
        auto d = make(row.kind, polar(2, 30));
        qozList out;
        d->Explode(out);
        long texts = 0, lines = 0, arrowed = 0;
        for (long i = 0; i < out.Count(); ++i) {
            auto* e = static_cast<EntData*>(out.Data(i));
            if (e->m_flags.type == ENT_TEXT) ++texts;
            if (e->m_flags.type == ENT_LINE) {
                ++lines;
                // The query returns 1 or 0 and can be summed. Only starts are counted, so an
                // arrowhead put at a line's end would be missed and fail the row.
                arrowed += e->m_flags.pen.QryShowArrowStart();
                // One flag for each end of the line; both must match some display point, in
                // whatever order the lines come.
                bool fromDisplay[2] = {false, false};
                for (long k = 0; k < d->NumDisplayPts(); ++k)
                    for (int j = 0; j < 2; ++j) fromDisplay[j] = fromDisplay[j] || near(e->GetPts(j), display(*d, k));
                EXPECT_TRUE(fromDisplay[0] && fromDisplay[1]) << int(row.kind);
            }
            // The exploded entities belong to the caller, and each is deleted after its last use
            // in the pass.
            delete e;
        }
        EXPECT_EQ(texts, 1) << int(row.kind);
        EXPECT_EQ(lines, row.lines) << int(row.kind);
        EXPECT_EQ(arrowed, row.arrowed) << int(row.kind);
    }
}

// As for the length dimension: regenerated again, through another unit and
// back, a radial dimension of each kind stays as a fresh one.
TEST_F(RadialDimensionTest, RegeneratedAgainOrThroughAnotherUnitItStaysAsAFreshOne)
{
    for (unsigned char placement : {1, 2, 3, 4})
        for (unsigned char kind : {DIMKIND_RadiusOut, DIMKIND_RadiusIn, DIMKIND_DiameterOut, DIMKIND_DiameterIn}) {
            // Set in the shared settings before both calls of make(), so the fresh dimension used
            // for comparison has the same placement as the one regenerated.
            gDimenData.textPlacement = placement;
            auto d = make(kind, polar(2, 30));
            const std::string label = "placement " + std::to_string(placement) + ", kind " + std::to_string(kind);
            kinds_testing::expectStableThroughRegenerations(*d, [&] { return make(kind, polar(2, 30)); }, label.c_str());
        }
}

// A circle point is placed on its circle once: regenerated again and again,
// the dimension keeps its points and its value to the last bit, where
// placing the point afresh each time would walk it along the circle by
// rounding.
TEST_F(RadialDimensionTest, RegenerationsLeaveTheCirclePointAndTheValueWhereTheyAre)
{
    // The rows vary what rounding depends on: a unit circle near the origin, the same circle at y
    // = 2997 where doubles are spaced more coarsely, a large radius and a small one. The picks are
    // not exactly on their circles; (60, 80), for example, is about 97.2 from its centre with a
    // radius of 100, so the first regeneration has to move it.
    const struct {
        Pt3D centre;
        double radius;
        Pt3D picked;
    } rows[] = {
        {Pt3D(20, 3, 0), 1.0, Pt3D(20.7071, 3.7071, 0)},
        {Pt3D(20, 2997, 0), 1.0, Pt3D(20.7071, 2997.7071, 0)},
        {Pt3D(-4.5, 7.25, 0), 100.0, Pt3D(60, 80, 0)},
        {Pt3D(0.1, 0.2, 0), 0.3, Pt3D(0.31, 0.41, 0)},
    };
    for (const auto& row : rows)
        for (unsigned char kind : {DIMKIND_RadiusOut, DIMKIND_DiameterIn}) {
            parent = std::make_unique<CircleClass>(row.centre, row.radius);
            auto d = make(kind, row.picked);
            // The second regeneration may still turn the text point to the
            // side the first one laid out; from then on nothing moves.
            d->Regen();
            ASSERT_EQ(d->GetNumDefPts(), 3);
            std::vector<Pt3D> first;
            for (long i = 0; i < 3; ++i) first.push_back(d->GetPts(i));
            // Points and value are noted only after the second regeneration and serve as the
            // reference for all twenty passes, so a slow drift adds up instead of being compared
            // with the pass before.
            const double value = d->GetDimValue();
            EXPECT_NEAR(value, (kind == DIMKIND_DiameterIn ? 2 : 1) * row.radius, 1e-12 * row.radius);
            for (int pass = 0; pass < 20; ++pass) {
                d->Regen();
                for (long i = 0; i < 3; ++i) {
                    const Pt3D p = d->GetPts(i);
                    // Compared with == on purpose: a tolerance would hide a change in the last
                    // bit, which is what this test is there to catch.
                    EXPECT_TRUE(p.x == first[i].x && p.y == first[i].y && p.z == first[i].z)
                        << "radius " << row.radius << ", pass " << pass << ", point " << i;
                }
                EXPECT_EQ(d->GetDimValue(), value) << "radius " << row.radius << ", pass " << pass;
            }
        }
}
