// Decal display, picking and transforms: the outline by wrap, the points the
// base operations count, the pick inside the outline, the rotation
// bookkeeping, Modify by scaling, by a moved wrap centre and by a drag over a
// body made through the bridge, and copies into the document and into the
// clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "display/view.h"
#include "input/spatial_index.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/solids/solid_fixture.h"
#include "entities/solids/solid_regen.h"
#include "render/decal.h"
#include "render_testing.h"
#include "support/drawing_recorder.h"
#include "support/expect_point.h"

using namespace render_testing;

namespace {

using testing_support::expectNear;

// Places decals in a fixed view looking down the z axis and checks their outline points, boxes,
// picks, transforms, copies and drawn lines against worked-out values. Most tests get their decals
// from placed, which sets size and wrap and then calls Regen to compute the points; the fixture
// owns these decals until TearDown. A decal has two defining points, the location (0) and the wrap
// centre (1). Outline and axis points join them only during some operations, which is why several
// tests check that the count is 2 again afterwards.
class DecalDisplay : public solid_testing::SolidTest {
protected:
    void SetUp() override
    {
        SolidTest::SetUp();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        view.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetWinLimits(0, 0, 400, 400);
        // 400 window units show 40 model units, so one model unit is 10 window units. The index
        // test relies on this scale for its small click rectangle.
        view.SetViewLimits(-20, -20, -100, 20, 20, 100, 0);
        curview = &view;
    }
    void TearDown() override
    {
        curview = nullptr;
        // Links come off while the decals still exist, so that no partner stays linked to a freed
        // one.
        for (auto& d : decals) LINK_RemoveLinks(d.get(), 0, 0);
        decals.clear();
        modes.reset();
        SolidTest::TearDown();
    }
    // A decal at `at` facing +z, of the wrap and size, radius r.
    qozRenderDecal& placed(unsigned short wrap, double w, double h, Pt3D at = Pt3D(0, 0, 0), double r = 2.0,
                           EntData* body = nullptr)
    {
        decals.push_back(std::make_unique<qozRenderDecal>());
        qozRenderDecal& d = *decals.back();
        // The body is the parent and the decal the child. The link is made before Regen, so the
        // first placement already finds the body.
        if (body != nullptr) LINK_AddPCLink(body, &d, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
        d.SetWidth(w);
        d.SetHeight(h);
        d.Data().autoWrap = 0;
        d.SetWrapMode(wrap, 0);
        Pt3D normal(0, 0, 1);
        // The wrap centre comes to lie r behind the location, against the normal: a decal at (0,
        // 0, 5) with r = 2 has its centre at (0, 0, 3).
        EXPECT_EQ(d.Regen(at, normal, 0, 0, r), 1);
        return d;
    }
    std::unique_ptr<ShaderModes> modes;
    std::vector<std::unique_ptr<qozRenderDecal>> decals;
    ViewClass view;
};

TEST_F(DecalDisplay, APlanarOutlineIsItsFourSidesAndTheAxisLinesFollow)
{
    qozRenderDecal& d = placed(DECAL_WRAP_PLANAR, 2, 1);
    // 46 is the largest count these tests expect, the spherical outline's 40 points and 6 for the
    // axes.
    Pt3D points[46];
    ASSERT_EQ(d._CalcDrawPts(points, -1), 14);
    // The points are pairs, one pair for each line, so every corner appears twice. Width 2 and
    // height 1 put the sides at x = -1 and 1 and y = -0.5 and 0.5.
    const Pt3D outline[8] = {{-1, 0.5, 0}, {1, 0.5, 0},   {1, 0.5, 0},   {1, -0.5, 0},
                             {1, -0.5, 0}, {-1, -0.5, 0}, {-1, -0.5, 0}, {-1, 0.5, 0}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        expectNear(points[i], outline[i]);
    }
    // The axis lines start at the location and come in the order normal, X, Y.
    const Pt3D ends[3] = {{0, 0, 2}, {2, 0, 0}, {0, 2, 0}};
    for (int i = 0; i < 3; ++i) {
        expectNear(points[8 + 2 * i], Pt3D(0, 0, 0));
        expectNear(points[8 + 2 * i + 1], ends[i]);
    }
    EXPECT_EQ(d.NumDisplayPts(), 14) << "placement stores them";
}

TEST_F(DecalDisplay, WrapsGiveTheirOutlinesAndShaderAndNormalWrapsNone)
{
    struct Case {
        unsigned short wrap;
        long points;
    };
    // The cylinder has two arcs of five lines and two straight sides, 12 lines or 24 points. The 6
    // added to each outline are the three axis lines, and they are all that the normal and shader
    // wraps have.
    for (const Case c : {Case{DECAL_WRAP_CYLINDRICAL, 24 + 6}, Case{DECAL_WRAP_SPHERICAL, 40 + 6},
                         Case{DECAL_WRAP_NORMAL, 6}, Case{DECAL_WRAP_SHADER, 6}}) {
        SCOPED_TRACE(c.wrap);
        qozRenderDecal& d = placed(c.wrap, 2, 1, Pt3D(0, 0, 5), 5);
        EXPECT_EQ(d.NumDisplayPts(), c.points);
    }
    // The cylindrical top arc spans 2a in five equal steps on the circle.
    qozRenderDecal& d = placed(DECAL_WRAP_CYLINDRICAL, 2, 1, Pt3D(0, 0, 5), 5);
    Pt3D p[46];
    ASSERT_EQ(d._CalcDrawPts(p, -1), 30);
    const Pt3D q = d.GetWrapCenter();
    // Half the angle the width covers, in degrees. The width is laid along the circle: 2 on radius
    // 5 is 0.4 radians or about 22.92 degrees, so a is about 11.46.
    const double a = 2.0 * 180.0 / (2.0 * 3.14159265358979323846 * 5.0);
    // The first chord serves as the measure for the other four of the top arc and, ten points
    // further on, for the five of the bottom arc.
    const double step = V3Dist2Pts(p[0], p[1]);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(V3Dist2Pts(p[2 * i], p[2 * i + 1]), step, 1e-9);
        EXPECT_NEAR(V3Dist2Pts(p[2 * i + 10], p[2 * i + 11]), step, 1e-9);
    }
    // The angle spanned about the cylinder axis (the decal's Y) through
    // the centre.
    Pt3D x, y;
    d._CalcXYAxis(d.Normal(), x, y);
    // Takes away the part of the vector that runs along the cylinder axis. The arc lies half a
    // height from the centre along that axis, and with that part left in, the angle would come out
    // too small.
    auto across = [&](const Pt3D& point) {
        const Pt3D r = point - q;
        const double along = r.x * y.x + r.y * y.y + r.z * y.z;
        return Pt3D(r.x - along * y.x, r.y - along * y.y, r.z - along * y.z);
    };
    // Points 0 and 9 are the start of the first and the end of the fifth line of the top arc.
    EXPECT_NEAR(V3_2VecAngle(across(p[0]), across(p[9])), 2 * a, 1e-7);
    EXPECT_NEAR(V3Dist2Pts(p[20], p[21]), 1.0, 1e-9) << "the sides are the height long";
}

TEST_F(DecalDisplay, TheWrapCentreCountsOnlyWithShowPointsOnAndTheNormalFree)
{
    struct Case {
        bool showPoints;
        short lockNormal;
        long counted;
    };
    for (const Case c : {Case{false, 1, 1}, Case{false, 0, 1}, Case{true, 1, 1}, Case{true, 0, 2}}) {
        SCOPED_TRACE(testing::Message() << c.showPoints << " " << c.lockNormal);
        qozRenderDecal& d = placed(DECAL_WRAP_PLANAR, 2, 1, Pt3D(1, 1, 1), 3);
        d.m_flags.displayFlags = c.showPoints ? DISPLAY_ShowPoints : 0;
        d.Data().lockNormal = c.lockNormal;
        EXPECT_EQ(d.CountedPoints(), c.counted);
        d.CalcExtents(17);
        // The box starts inside out, so that the first point taken in sets both its ends.
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        d.GetExtents(2, &lo, &hi);
        // Location and planar outline all lie at z = 1 and the centre at 1 - 3 = -2, so the low
        // end shows whether the centre was counted.
        EXPECT_NEAR(lo.z, c.counted == 2 ? -2.0 : 1.0, 1e-9);
        EXPECT_NEAR(hi.z, 1.0, 1e-9);
        EXPECT_EQ(d.GetNumDefPts(), 2) << "the points come back";
    }
}

TEST_F(DecalDisplay, AClickInsideTheOutlineAwayFromTheLocationPicksTheDecalAtItsLocation)
{
    qozRenderDecal& d = placed(DECAL_WRAP_PLANAR, 4, 2, Pt3D(3, 2, 0));
    SelectStruct request;
    SelectInfoStruct info;
    struct Case {
        Pt3D click;
        short hit;
    };
    // The outline reaches from 1 to 5 in x and from 1 to 3 in y. The first click is inside it, the
    // second half a unit past the right side, the third half a unit above the top.
    for (const Case c : {Case{Pt3D(4.5, 2.7, 0), 1}, Case{Pt3D(5.5, 2.7, 0), 0}, Case{Pt3D(3, 3.5, 0), 0}}) {
        SCOPED_TRACE(testing::Message() << c.click.x << "," << c.click.y);
        Pt3D v = c.click;
        view.ModToView(1, &v);
        double box[4] = {v.x - 0.01, v.y - 0.01, v.x + 0.01, v.y + 0.01};
        // Cleared for each click, so that a hit is judged only by what this call fills in.
        info = SelectInfoStruct{};
        EXPECT_EQ(d.EntSelect(request, box, &info), c.hit);
        if (c.hit) {
            EXPECT_EQ(info.ent, &d);
            // The pick reports the decal's location and not the point clicked, which was (4.5,
            // 2.7).
            expectNear(info.points[0], Pt3D(3, 2, 0));
        }
    }
}

// The box the decal is looked up by holds its location and its outline: the
// document's spatial index, which picking and snapping ask first, offers
// the decal for a click inside the outline away from the location, and for
// none outside it.
TEST_F(DecalDisplay, TheStoredBoxHoldsTheOutlineSoThatTheIndexOffersTheDecalForAClickInsideIt)
{
    EntListClass list;
    // Made here and not by placed, since the index belongs to a list and the decal has to be in
    // that list.
    auto* d = new qozRenderDecal();
    list.Insert(d);
    d->SetWidth(4);
    d->SetHeight(2);
    d->Data().autoWrap = 0;
    d->SetWrapMode(DECAL_WRAP_PLANAR, 0);
    Pt3D normal(0, 0, 1);
    ASSERT_EQ(d->Regen(Pt3D(3, 2, 0), normal, 0, 0, 2.0), 1);
    const EntExtents* box = d->Extents();
    ASSERT_NE(box, nullptr);
    // The outline reaches from 1 to 5 in x and from 1 to 3 in y. The box may be larger but not
    // smaller, hence the one-sided checks with a little tolerance.
    EXPECT_LE(box->modelMin.x, 1 + 1e-6);
    EXPECT_GE(box->modelMax.x, 5 - 1e-6);
    EXPECT_LE(box->modelMin.y, 1 + 1e-6);
    EXPECT_GE(box->modelMax.y, 3 - 1e-6);
    EXPECT_EQ(d->GetNumDefPts(), 2) << "the points come back";
    SpatialIndex* index = SPATIAL_IndexFor(&list);
    ASSERT_NE(index, nullptr);
    struct Case {
        Pt3D click;
        bool offered;
    };
    for (const Case c : {Case{Pt3D(4.5, 2.7, 0), true}, Case{Pt3D(3, 2, 0), true}, Case{Pt3D(9, 8, 0), false}}) {
        SCOPED_TRACE(testing::Message() << c.click.x << "," << c.click.y);
        short h = 0, v = 0;
        view.ModToWin(c.click, &h, &v);
        std::vector<EntData*> found;
        // Two window units each way are 0.2 model units, so the click at (9, 8) stays well clear
        // of the outline, which ends at x = 5.
        index->Query(&view, WinRect{short(h - 2), short(v - 2), short(h + 2), short(v + 2)}, &found);
        // The count has to be exactly 1, so a decal offered twice fails as well.
        EXPECT_EQ(std::count(found.begin(), found.end(), d), c.offered ? 1 : 0);
    }
    LINK_RemoveLinks(d, 0, 0);
}

TEST_F(DecalDisplay, OnlyARotatingTransformTurnsTheDecal)
{
    qozRenderDecal& d = placed(DECAL_WRAP_PLANAR, 2, 1, Pt3D(1, 2, 3));
    Matrix4 move;
    // Translations sit in the last row, and the rest is left as the constructor made it. A matrix
    // filled in by hand also needs its type set: 1 here for a move, 4 further down for a scaling,
    // while bit 2 marks a rotation.
    move.m[3][0] = 5;
    move.Type(1);
    d.ApplyRotation(move);
    EXPECT_EQ(d.GetRotation(), 0.0);
    for (const double turn : {90.0, -90.0}) {
        SCOPED_TRACE(turn);
        // Set back before each turn, so that the second does not add to the first. From 10 a
        // quarter turn leads to 100 or -80, and the check takes either, since it looks only at the
        // size of the change.
        d.SetRotation(10.0);
        Matrix4 m;
        // The axis runs through the location along the normal, so the decal turns on the spot.
        MAT_RotateArbAxis(d.GetLocation(), d.Normal(), turn, &m);
        ASSERT_NE(m.Type() & 2, 0);
        d.ApplyRotation(m);
        EXPECT_NEAR(std::fabs(d.GetRotation() - 10.0), 90.0, 1e-7);
    }
}

TEST_F(DecalDisplay, ModifyScalesMovesTheSelectedCentreAndFollowsADragOverTheBody)
{
    auto box = block(Pt3D(0, 0, 0), 10, 10, 10);
    long top = -1;
    // Looks for the face pointing to +z, which is the top of the block at z = 5. If none is found,
    // top stays -1 and the check below ends the test.
    for (long id : box->data.faceIds) {
        Pt3D p, dir;
        double r1 = 0, r2 = 0;
        if (GEI_GetFaceType(box.get(), id, &p, &dir, &r1, &r2, nullptr) == 1 && V3Dist2Pts(dir, Pt3D(0, 0, 1)) < 1e-9)
            top = id;
    }
    ASSERT_GE(top, 0);
    // A uniform scaling doubles the size and leaves the points.
    qozRenderDecal& d = placed(DECAL_WRAP_PLANAR, 2, 1, Pt3D(0, 0, 5), 2, box.get());
    Matrix4 twice;
    for (int i = 0; i < 3; ++i) twice.m[i][i] = 2.0;
    twice.Type(4);
    twice.Scale(2.0);
    // Applied to the points, this matrix would take the location from z = 5 to z = 10. It has to
    // act on the size alone, 2 by 1 becoming 4 by 2.
    d.Modify(2, twice, nullptr);
    EXPECT_EQ(d.GetWidth(), 4.0);
    EXPECT_EQ(d.GetHeight(), 2.0);
    expectNear(d.GetLocation(), Pt3D(0, 0, 5));
    // Only the wrap centre selected: it moves by the translation.
    qozRenderDecal& c = placed(DECAL_WRAP_PLANAR, 2, 1, Pt3D(0, 0, 5), 2);
    c.SetSelectPIds(1, std::vector<long>{1}.data(), 1);
    Matrix4 down;
    down.m[3][2] = -1.5;
    down.Type(1);
    c.Modify(1, down, nullptr);
    // The centre started at 5 - 2 = 3 and moves down by 1.5. The location was not selected and
    // stays.
    expectNear(c.GetWrapCenter(), Pt3D(0, 0, 1.5));
    expectNear(c.GetLocation(), Pt3D(0, 0, 5));
    // Dragged over the body: it follows the face the ray meets.
    qozRenderDecal& dragged = placed(DECAL_WRAP_PLANAR, 2, 1, Pt3D(0, 0, 5), 2, box.get());
    dragged.Data().faceId = top;
    dragged.Data().u = dragged.Data().v = 1000.5;
    // The drag point hangs above the body. The view looks along z, so the ray through it meets the
    // top face at (2, 3, 5), and the 20 must not show up in the result.
    Pt3D at(2, 3, 20);
    Matrix4 drag;
    drag.m[3][0] = 2;
    drag.m[3][1] = 3;
    drag.Type(1);
    dragged.Modify(2, drag, &at);
    EXPECT_EQ(dragged.Data().faceId, top);
    expectNear(dragged.GetLocation(), Pt3D(2, 3, 5), 1e-7);
    expectNear(dragged.Normal(), Pt3D(0, 0, 1), 1e-9);
}

TEST_F(DecalDisplay, ACopyHangsBelowTheBodyButACopyIntoTheClipboardBelowNothing)
{
    auto box = block(Pt3D(0, 0, 0), 10, 10, 10);
    qozRenderDecal& d = placed(DECAL_WRAP_PLANAR, 2, 1, Pt3D(0, 0, 5), 2, box.get());
    Matrix4 none;
    std::unique_ptr<EntData> copy(d.Copy(none));
    // The copy hangs below the body's history container, made for it; the
    // body is in no list here, so the container is the test's to free.
    SolidClass* container = SOLIDU_GetHistoryContainer(box.get(), 0);
    // The call may hand back the body itself, which box already owns; made then stays null, so
    // that nothing is freed twice.
    std::unique_ptr<SolidClass> made(container != box.get() ? container : nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(LINK_FirstPartnerOfKind(copy.get(), LINK_DIR_PARENT, LINK_RENDER_DECAL), nullptr);
    LINK_RemoveLinks(copy.get(), 0, 0);
    // Into the clipboard: no link either way, so nothing dangles once the
    // body goes.
    EntListClass* saved = thelist;
    // Copy takes the current list as its destination, so making the clipboard's list current is
    // what turns this into a copy to the clipboard.
    thelist = ENT_State().clipboard.get();
    const long childrenBefore = LINK_CountLinks(box.get(), LINK_DIR_CHILD, LINK_RENDER_DECAL);
    std::unique_ptr<EntData> clip(d.Copy(none));
    // Put back before the ASSERT below, which leaves the test at once when it fails and would
    // otherwise keep the clipboard as the current list.
    thelist = saved;
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(LINK_FirstPartnerOfKind(clip.get(), LINK_DIR_PARENT, LINK_RENDER_DECAL), nullptr);
    // Compared with the count taken before, because the original decal may itself be among the
    // body's children.
    EXPECT_EQ(LINK_CountLinks(box.get(), LINK_DIR_CHILD, LINK_RENDER_DECAL), childrenBefore);
    // Both possible parents lose their links before the local pointers free them; the original
    // decal stays with the fixture.
    LINK_RemoveLinks(box.get(), 0, 0);
    if (made != nullptr) LINK_RemoveLinks(made.get(), 0, 0);
}

} // namespace

namespace {

TEST_F(DecalDisplay, ARotationOfTheSolidAndItsSelectedDecalTurnsTheDecalOnce)
{
    auto box = block(Pt3D(0, 0, 0), 10, 10, 10);
    long top = -1;
    for (long id : box->data.faceIds) {
        Pt3D p, dir;
        double r1 = 0, r2 = 0;
        if (GEI_GetFaceType(box.get(), id, &p, &dir, &r1, &r2, nullptr) == 1 && V3Dist2Pts(dir, Pt3D(0, 0, 1)) < 1e-9)
            top = id;
    }
    qozRenderDecal& d = placed(DECAL_WRAP_PLANAR, 2, 1, Pt3D(0, 0, 5), 2, box.get());
    d.Data().faceId = top;
    d.Data().u = d.Data().v = 1000.5;
    ASSERT_EQ(d.Regen(), 1);
    Matrix4 turn;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90.0, &turn);
    // Body and decal get the same matrix one after the other, as when both are selected. Were the
    // turn counted for each, the decal would stand at 180 degrees instead of 90.
    box->Modify(2, turn, nullptr);
    d.Modify(2, turn, nullptr);
    EXPECT_NEAR(std::fabs(d.GetRotation()), 90.0, 1e-7);
    // The body's regeneration places the decal again without turning it more.
    ASSERT_EQ(d.Regen(), 1);
    EXPECT_NEAR(std::fabs(d.GetRotation()), 90.0, 1e-7);
    // The location lies on the axis of rotation, so the turn leaves it where it was.
    expectNear(d.GetLocation(), Pt3D(0, 0, 5), 1e-7);
}

TEST_F(DecalDisplay, DrawingShowsTheOutlineTheAxesAndWithShowPointsTheLineToTheCentre)
{
    EntityLineRecorder recorder;
    // A reference and not a copy, so it shows the lines of each new drawing after the record is
    // cleared.
    const std::vector<std::vector<Pt3D>>& drawn = recorder.record.lines;
    struct Case {
        bool showPoints;
        short lockNormal;
        size_t lines;
    };
    // Four sides and three axes make 7 lines. The eighth runs from the location to the wrap centre
    // and needs both show points on and the normal not locked.
    for (const Case c : {Case{false, 0, 7}, Case{true, 1, 7}, Case{true, 0, 8}}) {
        SCOPED_TRACE(testing::Message() << c.showPoints << " " << c.lockNormal);
        qozRenderDecal& d = placed(DECAL_WRAP_PLANAR, 2, 1, Pt3D(0, 0, 0), 3);
        d.m_flags.displayFlags = c.showPoints ? DISPLAY_ShowPoints : 0;
        d.Data().lockNormal = c.lockNormal;
        // Drops the lines of the case before and whatever placing the decal may have recorded.
        recorder.record.clear();
        d.Draw(0);
        ASSERT_EQ(drawn.size(), c.lines);
        expectNear(drawn[0][0], Pt3D(-1, 0.5, 0));
        expectNear(drawn[0][1], Pt3D(1, 0.5, 0));
        if (c.lines == 8) {
            // The line to the centre is drawn last. With r = 3 and the location at the origin it
            // ends at (0, 0, -3).
            expectNear(drawn.back()[0], Pt3D(0, 0, 0));
            expectNear(drawn.back()[1], Pt3D(0, 0, -3));
        }
        EXPECT_EQ(d.GetNumDefPts(), 2) << "the points come back after drawing";
    }
}

} // namespace
