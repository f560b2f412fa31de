#include "input/snap_align.h"

#include <cmath>
#include <memory>

#include "entities/curves/polygon.h"
#include "input/snap_points.h"
#include "snap_view_fixture.h"

namespace snapview_testing {
namespace {

class SnapViewAlignTest : public SnapViewTest {
protected:
    // Runs the alignment search with the pointer over a model point (moved
    // by a few pixels, so that it is near but not on the alignment).
    short searchAt(const Pt3D& near, short dx = 2, short dy = 2)
    {
        short x = 0, y = 0;
        pixelOf(near, &x, &y);
        x = static_cast<short>(x + dx);
        y = static_cast<short>(y + dy);
        pointerAt(x, y);
        return sc->CheckAlignments(x, y, nullptr);
    }
    static void expectNear(const Pt3D& p, const Pt3D& q, double tol, const char* what)
    {
        EXPECT_NEAR(p.x, q.x, tol) << what;
        EXPECT_NEAR(p.y, q.y, tol) << what;
        EXPECT_NEAR(p.z, q.z, tol) << what;
    }
    // A model unit in pixels is about 8.4 here: two pixels are a quarter unit.
    static constexpr double kPixel = 0.15;
};

TEST_F(SnapViewAlignTest, AWakeUpPointAlignsAtZeroBesideItAndAtNinetyBelow)
{
    struct Case {
        Pt3D wakeUp;
        Pt3D aligned; // the aligned point the pointer is near
        double value;
    } cases[] = {{{20, 40, 0}, {60, 40, 0}, 0}, {{50, 15, 0}, {50, 55, 0}, 90}};
    for (bool persp : {false, true}) {
        perspective(persp);
        for (const Case& c : cases) {
            sc->InitCursor(1);
            sc->AddWakeUpPoint(c.wakeUp, nullptr);
            ASSERT_EQ(searchAt(c.aligned), SK_XYZAlign) << c.value;
            const AlignData& a = sc->alignData;
            ASSERT_EQ(a.segCount, 1);
            EXPECT_EQ(a.segKind[0], SK_AlignAngle);
            EXPECT_EQ(a.segValue[0], c.value);
            expectNear(a.segStart[0], c.wakeUp, 1e-9, "anchor");
            EXPECT_EQ(sc->curSnap.kind, SK_XYZAlign);
            // Exactly on the alignment line, near the pointer along it.
            if (c.value == 0) {
                EXPECT_NEAR(sc->curSnap.point.y, c.wakeUp.y, 1e-9);
            } else {
                EXPECT_NEAR(sc->curSnap.point.x, c.wakeUp.x, 1e-9);
            }
            expectNear(sc->curSnap.point, c.aligned, 2 * kPixel, persp ? "perspective" : "parallel");
            EXPECT_EQ(a.crossing, 0);
        }
    }
}

TEST_F(SnapViewAlignTest, AWakeUpPointUnderThePointerOffersNothingFromItself)
{
    sc->AddWakeUpPoint(Pt3D(40, 40, 0), nullptr);
    EXPECT_EQ(searchAt(Pt3D(40, 40, 0), 3, 3), 0);
    EXPECT_EQ(sc->alignData.segCount, 0);
}

TEST_F(SnapViewAlignTest, TwoAlignmentsCrossingInTheHitSquareGiveTheCrossing)
{
    for (bool persp : {false, true}) {
        perspective(persp);
        sc->InitCursor(1);
        sc->AddWakeUpPoint(Pt3D(20, 40, 0), nullptr);
        sc->AddWakeUpPoint(Pt3D(50, 15, 0), nullptr);
        ASSERT_EQ(searchAt(Pt3D(50, 40, 0), 3, -2), SK_XYZAlign);
        EXPECT_EQ(sc->alignData.segCount, 2);
        EXPECT_EQ(sc->alignData.crossing, 1);
        expectNear(sc->curSnap.point, Pt3D(50, 40, 0), 1e-6, "crossing");
    }
}

TEST_F(SnapViewAlignTest, TwoAlignmentsCrossingOutsideTheHitSquareLeaveOneSegment)
{
    // A 0 degree line 0.5 below the pointer and a 30 degree line 0.5 above
    // it meet 1.7 units (about 14 pixels) to the left: outside the square.
    sc->alignData.alignAngles[1] = 30;
    const Pt3D pointer(60, 40.5, 0);
    const double t30 = std::tan(30 * M_PI / 180);
    const Pt3D w1(20, 40, 0), w2(20, 41 - 40 * t30, 0);
    sc->AddWakeUpPoint(w1, nullptr);
    sc->AddWakeUpPoint(w2, nullptr);
    ASSERT_EQ(searchAt(pointer, 0, 0), SK_XYZAlign);
    EXPECT_EQ(sc->alignData.crossing, 0);
    ASSERT_EQ(sc->alignData.segCount, 1);
    // The later one is kept, and the point lies on it.
    EXPECT_EQ(sc->alignData.segValue[0], 30);
    expectNear(sc->alignData.segStart[0], w2, 1e-9, "kept anchor");
    expectNear(sc->curSnap.point, sc->alignData.segEnd[0], 1e-12, "point on the kept segment");
}

TEST_F(SnapViewAlignTest, AnAlignmentMeetingTheSnappedCurveMovesThePointOntoIt)
{
    // The circle of the drawing, centre (60, 45), radius 15, meets the 0
    // degree line through (20, 45) at (45, 45).
    sc->AddWakeUpPoint(Pt3D(20, 45, 0), nullptr);
    sc->snapCurve = circle;
    ASSERT_EQ(searchAt(Pt3D(45.4, 45, 0), 0, -3), SK_XYZAlign);
    EXPECT_EQ(sc->alignData.crossing, 1);
    expectNear(sc->curSnap.point, Pt3D(45, 45, 0), 1e-6, "on the circle");
    ASSERT_NE(sc->probeLine, nullptr) << "the probe line is kept for the next search";
}

TEST_F(SnapViewAlignTest, TheXAndYKeysLockToTheAxisThroughTheNearestWakeUpPoint)
{
    struct Case {
        std::vector<int> keys;
        Pt3D locked;
        Pt3D source; // the one whose lock moves the point least
        double value;
    } cases[] = {{{kSnapViewKeyX}, {60, 40, 0}, {20, 40, 0}, 0},
                 {{kSnapViewKeyY}, {80, 47, 0}, {80, 70, 0}, 90},
                 {{kSnapViewKeyX, kSnapViewKeyY}, {60, 40, 0}, {20, 40, 0}, 0}};
    for (const Case& c : cases) {
        sc->InitCursor(1);
        sc->AddWakeUpPoint(Pt3D(80, 70, 0), nullptr);
        sc->AddWakeUpPoint(Pt3D(20, 40, 0), nullptr);
        for (int k : c.keys) hold(k);
        EXPECT_EQ(searchAt(Pt3D(60, 47, 0), 0, 0), 1);
        for (int k : c.keys) hold(k, false);
        EXPECT_EQ(sc->curSnap.kind, SK_XYZAlign);
        expectNear(sc->curSnap.point, c.locked, kPixel, "locked point");
        ASSERT_EQ(sc->alignData.segCount, 1);
        EXPECT_EQ(sc->alignData.segValue[0], c.value);
        EXPECT_EQ(sc->alignData.segKind[0], SK_AlignAngle);
        expectNear(sc->alignData.segStart[0], c.source, 1e-9, "source");
    }
}

TEST_F(SnapViewAlignTest, TheZKeyWithoutWakeUpOrInputPointsRunsTheNormalSearch)
{
    hold(kSnapViewKeyZ);
    EXPECT_EQ(searchAt(Pt3D(60, 47, 0)), 0);
    sc->inputPts[0] = Pt3D(20, 47, 0);
    sc->inputCount = 1;
    EXPECT_EQ(searchAt(Pt3D(60, 47, 0)), 1) << "with an input point the Z key locks";
    hold(kSnapViewKeyZ, false);
}

TEST_F(SnapViewAlignTest, AnObjectsEndAndDefiningPointsBecomeWakeUpPoints)
{
    SCObjectData* cache = SNAP_GetSCData(bottomLine, 1);
    ASSERT_NE(cache, nullptr);
    Pt3D ends[2] = {Pt3D(10, 10, 0), Pt3D(90, 10, 0)};
    Pt3D middle[1] = {Pt3D(50, 10, 0)};
    Pt3D defining[1] = {Pt3D(30, 10, 0)};
    long n = 2;
    SNAP_GetSCPoints(cache, SK_EndPoint, ends, &n);
    n = 1;
    SNAP_GetSCPoints(cache, SK_MidPoint, middle, &n);
    SNAP_GetSCPoints(cache, SK_DefPoint, defining, &n);
    EXPECT_EQ(sc->AddEntAlignments(bottomLine), 0);
    ASSERT_EQ(sc->wakeUpCount, 3);
    expectNear(sc->wakeUpPts[0], ends[0], 0, "first end");
    expectNear(sc->wakeUpPts[1], ends[1], 0, "second end");
    expectNear(sc->wakeUpPts[2], defining[0], 0, "defining point");
    EXPECT_EQ(sc->AddEntAlignments(nullptr), 0);
    SC_FreeSCData(cache);
    bottomLine->m_snapData = nullptr;
}

TEST_F(SnapViewAlignTest, ARegeneratedLineGivesItsEndsAsWakeUpPoints)
{
    auto line = std::make_unique<LineClass>(Pt3D(15, 25, 0), Pt3D(45, 35, 0));
    line->Regen();
    sc->AddEntAlignments(line.get());
    bool first = false, second = false;
    for (int i = 0; i < sc->wakeUpCount; ++i) {
        first = first || sc->wakeUpPts[i] == Pt3D(15, 25, 0);
        second = second || sc->wakeUpPts[i] == Pt3D(45, 35, 0);
    }
    EXPECT_TRUE(first && second) << sc->wakeUpCount << " wake-up points";
}

TEST_F(SnapViewAlignTest, WakeUpPointsAreKeptOnceAndTheOldestDropsFirst)
{
    for (int i = 0; i < 11; ++i) sc->AddWakeUpPoint(Pt3D(i, 0, 0), nullptr);
    ASSERT_EQ(sc->wakeUpCount, 10);
    EXPECT_EQ(sc->wakeUpPts[0].x, 1);
    EXPECT_EQ(sc->wakeUpPts[9].x, 10);
    sc->AddWakeUpPoint(Pt3D(5 + 5e-7, 0, 0), nullptr);
    EXPECT_EQ(sc->wakeUpCount, 10);
    EXPECT_EQ(sc->wakeUpPts[0].x, 1) << "a point equal within 1e-6 is not added";
    sc->AddWakeUpPoint(Pt3D(5 + 2e-6, 0, 0), nullptr);
    EXPECT_EQ(sc->wakeUpPts[0].x, 2);
    sc->wakeUpsOn = 0;
    sc->AddWakeUpPoint(Pt3D(50, 50, 0), nullptr);
    EXPECT_EQ(sc->wakeUpPts[9].x, 5 + 2e-6);
    // A count stored out of range is never followed past the table.
    sc->wakeUpsOn = 1;
    sc->wakeUpCount = 500;
    sc->AddWakeUpPoint(Pt3D(70, 70, 0), nullptr);
    EXPECT_EQ(sc->wakeUpCount, 10);
    EXPECT_EQ(sc->wakeUpPts[9].x, 70);
}

TEST_F(SnapViewAlignTest, CircleCentreMarkersAreDrawnOnceAndRemovedOldestFirst)
{
    repaint();
    const std::vector<uint8_t> empty = mask();
    auto centre = [](int i) { return Pt3D(10 + 7 * i, 60, 0); };
    // The marker goes to the drawing window even when another window's
    // port was left current.
    SYS_SetCurrentWindow(StatusWindowId, 0);
    EXPECT_EQ(sc->AddCircleWakeUps(centre(0)), 1);
    EXPECT_NE(mask(), empty) << "the marker is not in the drawing window";
    EXPECT_EQ(sc->AddCircleWakeUps(centre(0)), 0);
    for (int i = 1; i < 11; ++i) EXPECT_EQ(sc->AddCircleWakeUps(centre(i)), 1);
    EXPECT_EQ(sc->circleCount, 10);
    // On screen: the plus signs of the ten last ones.
    for (int i = 1; i < 11; ++i) {
        short x = 0, y = 0;
        pixelOf(centre(i), &x, &y);
        G2D_SnapPtDraw(x, y, gPatsX[2], 2);
    }
    EXPECT_TRUE(mask() == empty) << "the markers on screen are not those of the ten last centres";
    for (int i = 1; i < 11; ++i) {
        short x = 0, y = 0;
        pixelOf(centre(i), &x, &y);
        G2D_SnapPtDraw(x, y, gPatsX[2], 2);
    }
    sc->InitCursor(1);
    EXPECT_TRUE(mask() == empty) << "the reset left markers";
    EXPECT_EQ(sc->circleCount, 0);
}

TEST_F(SnapViewAlignTest, GuidesOfASnappedCurveOfferItsTangentAndPerpendicular)
{
    EntData* line = bottomLine;

    sc->snapCurve = line;
    sc->curSnap.point = Pt3D(50, 10, 0);
    sc->curSnap.kind = SK_OnCurve;
    ASSERT_EQ(sc->AddPerpTangents(), 1);
    const AlignData& a = sc->alignData;
    expectNear(a.guideBase, Pt3D(50, 10, 0), 1e-9, "base");
    EXPECT_NEAR(std::fabs((a.guideTangent - a.guideBase).x), 1, 1e-9);
    EXPECT_NEAR(std::fabs((a.guidePerp - a.guideBase).y), 1, 1e-9);

    // Along the perpendicular, away from the base: a kind 125 segment whose
    // value is the cosine with the work plane's X axis.
    ASSERT_EQ(searchAt(Pt3D(50, 40, 0), 3, 0), SK_XYZAlign);
    ASSERT_EQ(a.segCount, 1);
    EXPECT_EQ(a.segKind[0], SK_AlignPerp);
    EXPECT_NEAR(a.segValue[0], 0, 1e-9);
    EXPECT_NEAR(sc->curSnap.point.x, 50, 1e-9);
    // Along the tangent.
    ASSERT_EQ(searchAt(Pt3D(75, 10, 0), 0, 3), SK_XYZAlign);
    EXPECT_EQ(a.segKind[0], SK_AlignTangent);
    EXPECT_NEAR(std::fabs(a.segValue[0]), 1, 1e-9);
    EXPECT_NEAR(sc->curSnap.point.y, 10, 1e-9);
    // Near the base itself nothing is offered.
    EXPECT_EQ(searchAt(Pt3D(50, 10, 0), 1, 1), 0);
    // With option 11 off the guides are not used.
    sc->maskOptions[SK_TanPerp] = 0;
    EXPECT_EQ(searchAt(Pt3D(50, 40, 0), 3, 0), 0);
    EXPECT_EQ(sc->AddPerpTangents(), 0);
    EXPECT_EQ(a.guides, 0);
    sc->maskOptions[SK_TanPerp] = 1;

    // A circle: the perpendicular guide runs through the centre.
    sc->snapCurve = circle;
    sc->curSnap.point = Pt3D(75, 45, 0);
    ASSERT_EQ(sc->AddPerpTangents(), 1);
    expectNear(a.guideBase, Pt3D(75, 45, 0), 1e-9, "circle base");
    EXPECT_NEAR(std::fabs((a.guidePerp - a.guideBase).x), 1, 1e-9);
    EXPECT_NEAR(std::fabs((a.guideTangent - a.guideBase).y), 1, 1e-9);
    // A centre snap gives no guides.
    sc->curSnap.kind = SK_Center;
    EXPECT_EQ(sc->AddPerpTangents(), 0);
}

TEST_F(SnapViewAlignTest, GuidesOfASnappedPolygonRunAlongAndAcrossItsSide)
{
    const Pt3D corners[4] = {{20, 20, 0}, {60, 20, 0}, {60, 50, 0}, {20, 50, 0}};
    std::unique_ptr<PolyClass> polygon(POLY_CreateArb(corners, 4, 0));
    ASSERT_NE(polygon, nullptr);
    sc->snapCurve = polygon.get();
    sc->curSnap.kind = SK_OnCurve;
    const struct {
        Pt3D at, base;
        Pt3D along; // the side's direction, up to its sign
    } cases[] = {
        {Pt3D(40, 21, 0), Pt3D(40, 20, 0), Pt3D(1, 0, 0)}, // near the bottom side
        {Pt3D(59, 35, 0), Pt3D(60, 35, 0), Pt3D(0, 1, 0)}, // near the right side
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.along.x);
        sc->curSnap.point = c.at;
        ASSERT_EQ(sc->AddPerpTangents(), 1);
        const AlignData& a = sc->alignData;
        EXPECT_EQ(a.guides, 1);
        expectNear(a.guideBase, c.base, 1e-9, "base on the side");
        const Pt3D tangent = a.guideTangent - a.guideBase, perp = a.guidePerp - a.guideBase;
        EXPECT_NEAR(std::fabs(tangent.x * c.along.x + tangent.y * c.along.y), 1, 1e-9) << "along the side";
        EXPECT_NEAR(std::fabs(perp.x * c.along.y - perp.y * c.along.x), 1, 1e-9) << "across it, in its plane";
        EXPECT_NEAR(perp.z, 0, 1e-12);
    }
}

TEST_F(SnapViewAlignTest, AFaceSnapGuidesAlongItsNormalOnly)
{
    class SnapViewSolid : public EntData {
    public:
        SnapViewSolid() { m_flags.SetType(ENT_SOLID); }
    } solid;
    sc->snapEntity = &solid;
    sc->curSnap.kind = SK_OnFace;
    sc->curSnap.point = Pt3D(40, 30, 0);
    sc->curSnap.normal = Pt3D(1, 0, 0);
    ASSERT_EQ(sc->AddPerpTangents(), 1);
    expectNear(sc->alignData.guideTangent, Pt3D(40, 30, 0), 1e-12, "no tangent");
    expectNear(sc->alignData.guidePerp, Pt3D(41, 30, 0), 1e-12, "normal");
    // The tangent guide has no direction and is skipped; the normal one is
    // offered.
    sc->snapEntity = nullptr;
    ASSERT_EQ(searchAt(Pt3D(60, 30, 0), 0, 2), SK_XYZAlign);
    ASSERT_EQ(sc->alignData.segCount, 1);
    EXPECT_EQ(sc->alignData.segKind[0], SK_AlignPerp);
}

TEST_F(SnapViewAlignTest, TheLastInputPointAlsoOffersTheCreationAngles)
{
    sc->inputPts[0] = Pt3D(20, 20, 0);
    sc->inputPts[1] = Pt3D(80, 20, 0);
    sc->inputCount = 2;
    // 45 degrees from the last input point (80, 20): (60, 0) is off the
    // view, so take the -45 line up to the left... (60, 40) is on 135.
    ASSERT_EQ(searchAt(Pt3D(60, 40, 0), 2, 0), SK_XYZAlign);
    ASSERT_EQ(sc->alignData.segCount, 1);
    EXPECT_EQ(sc->alignData.segValue[0], -45);
    expectNear(sc->alignData.segStart[0], Pt3D(80, 20, 0), 1e-9, "from the last input point");
    // The same angle from the first input point is not offered.
    ASSERT_EQ(searchAt(Pt3D(40, 40, 0), 2, 0), 0);
    // On an input point the point becomes that input point.
    searchAt(Pt3D(20, 20, 0), 2, 1);
    expectNear(sc->curSnap.point, Pt3D(20, 20, 0), 1e-12, "on the input point");
}

// The lists grow with what is typed: an angle after the tenth aligns too.
TEST_F(SnapViewAlignTest, AnAngleBeyondTheTenthStillAligns)
{
    sc->alignData.alignAngles.clear();
    for (int i = 0; i < 11; ++i) sc->alignData.alignAngles.push_back(5 + i); // none matches below
    sc->alignData.alignAngles.push_back(90);
    sc->alignData.creationAngles.clear();
    sc->AddWakeUpPoint(Pt3D(50, 15, 0), nullptr);
    ASSERT_EQ(searchAt(Pt3D(50, 55, 0)), SK_XYZAlign);
    EXPECT_EQ(sc->alignData.segValue[0], 90);
}

TEST_F(SnapViewAlignTest, NormalAlignmentsOnlyWhenTheViewIsNotAlongTheNormal)
{
    curDrawView->MakeView(7, 0); // isometric
    curDrawView->UpdateExtents(Pt3D(-60, -60, -100), Pt3D(60, 60, 100));
    repaint();
    const Pt3D w(20, 20, 0), above(20, 20, 30);
    sc->AddWakeUpPoint(w, nullptr);
    auto normalSegment = [&]() -> int {
        for (int i = 0; i < sc->alignData.segCount; ++i)
            if (sc->alignData.segKind[i] == SK_AlignAxis) return i;
        return -1;
    };
    searchAt(above, 1, 1);
    const int i = normalSegment();
    ASSERT_GE(i, 0) << "no alignment along the normal";
    EXPECT_EQ(sc->alignData.segValue[i], 3000);
    EXPECT_NEAR(sc->alignData.segEnd[i].x, 20, 1e-9);
    EXPECT_NEAR(sc->alignData.segEnd[i].y, 20, 1e-9);
    EXPECT_NEAR(sc->alignData.segEnd[i].z, 30, 1);

    sc->workPlaneOnly = 1;
    searchAt(above, 1, 1);
    EXPECT_LT(normalSegment(), 0) << "work plane only";

    sc->workPlaneOnly = 0;
    curDrawView->MakeView(3, 0); // top: looking along the normal
    curDrawView->UpdateExtents(Pt3D(0, 0, -50), Pt3D(100, 80, 50));
    searchAt(Pt3D(20, 40, 0), 1, 1);
    EXPECT_LT(normalSegment(), 0) << "view along the normal";
}

TEST_F(SnapViewAlignTest, CandidatesAndSegmentsFollowTheirCapacities)
{
    tmpData tmp;
    tmp.ref = Pt3D(0, 1, 0);
    sc->AddTmpAlignments(Pt3D(-10, 0, 0), Pt3D(10, 0, 0), 0, SK_AlignAngle, &tmp);      // distance 1
    sc->AddTmpAlignments(Pt3D(-10, 0.5, 0), Pt3D(10, 0.5, 0), 178, SK_AlignAngle, &tmp); // same (180 apart), nearer
    ASSERT_EQ(tmp.count, 1);
    EXPECT_EQ(tmp.value[0], 178);
    sc->AddTmpAlignments(Pt3D(-10, 3, 0), Pt3D(10, 3, 0), 2, SK_AlignAngle, &tmp); // same, farther: kept out
    EXPECT_EQ(tmp.value[0], 178);
    sc->AddTmpAlignments(Pt3D(-10, 0.5, 0), Pt3D(0, 9, 0), 60, SK_AlignAngle, &tmp); // same start
    EXPECT_EQ(tmp.count, 1);
    for (double v : {20.0, 40.0, 80.0, 100.0}) sc->AddTmpAlignments(Pt3D(v, 0, 0), Pt3D(v, 9, 0), v, 126, &tmp);
    EXPECT_EQ(tmp.count, 4) << "a fifth candidate is not counted";
    EXPECT_EQ(tmp.value[4], 100);

    for (int i = 0; i < 9; ++i) EXPECT_EQ(sc->AddAlignSegment(Pt3D(), Pt3D(1, i, 0), 126, i), 1);
    EXPECT_EQ(sc->AddAlignSegment(Pt3D(), Pt3D(), 126, 3), 0) << "same value";
    EXPECT_EQ(sc->AddAlignSegment(Pt3D(), Pt3D(), 126, 50), 0) << "a tenth segment";
    EXPECT_EQ(sc->alignData.segCount, 9);
    sc->alignData.segCount = 400; // never followed past the table
    EXPECT_EQ(sc->AddAlignSegment(Pt3D(), Pt3D(), 126, 51), 0);
}

} // namespace
} // namespace snapview_testing
