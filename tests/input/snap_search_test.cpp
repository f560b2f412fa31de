// The snap engine driven by a scripted pointer over small drawings of real
// curve entities, in a parallel top view and in a perspective view.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/prefs.h"
#include "base/qoz_list.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "snap_engine_test_support.h"

using namespace snap_eng_testing;

namespace {

// One row per kind the engine produces: the drawing and the settings of the
// case, where the pointer goes, and the kind and point expected.
TEST_F(SnapEngTest, EveryKindIsFoundAtItsPointInParallelAndPerspectiveViews)
{
    struct Case {
        const char* what;
        std::function<void(SnapEngTest&)> setUp;
        Pt3D target; // the pointer goes 2 pixels right and 1 down of it
        short kind;
        Pt3D expected;
        double tolerance; // model units; on-curve points need only lie on the curve
    };
    const Pt3D tanFrom(-15, 2, 0);
    const double s30 = 4 * std::cos(M_PI / 6);
    const Case cases[] = {
        {"end point", [](SnapEngTest& t) { t.line(Pt3D(5, 5, 0), Pt3D(25, 5, 0)); }, Pt3D(25, 5, 0), SK_EndPoint,
         Pt3D(25, 5, 0), 1e-9},
        {"mid point", [](SnapEngTest& t) { t.line(Pt3D(5, 5, 0), Pt3D(25, 5, 0)); }, Pt3D(15, 5, 0), SK_MidPoint,
         Pt3D(15, 5, 0), 1e-9},
        {"centre", [](SnapEngTest& t) { t.circle(Pt3D(-15, 10, 0), 4); }, Pt3D(-15, 10, 0), SK_Center,
         Pt3D(-15, 10, 0), 1e-9},
        {"quadrant", [](SnapEngTest& t) { t.circle(Pt3D(-15, 10, 0), 4); }, Pt3D(-15, 14, 0), SK_Quadrant,
         Pt3D(-15, 14, 0), 1e-9},
        {"on a curve", [](SnapEngTest& t) { t.line(Pt3D(5, 5, 0), Pt3D(25, 5, 0)); }, Pt3D(9, 5, 0), SK_OnCurve,
         Pt3D(9, 5, 0), 0.3},
        {"intersection",
         [](SnapEngTest& t) {
             t.line(Pt3D(4, -15, 0), Pt3D(24, -15, 0));
             t.line(Pt3D(10, -22, 0), Pt3D(10, -12, 0));
         },
         Pt3D(10, -15, 0), SK_Intersect, Pt3D(10, -15, 0), 1e-9},
        {"tangent from the previous point",
         [tanFrom](SnapEngTest& t) {
             t.circle(Pt3D(-15, 10, 0), 4);
             t.sc->SetPreviousPoint(tanFrom, 1);
         },
         Pt3D(-15 + s30, 8, 0), SK_Tangent, Pt3D(-15 + s30, 8, 0), 1e-6},
        {"perpendicular from the previous point",
         [](SnapEngTest& t) {
             t.line(Pt3D(5, 5, 0), Pt3D(25, 5, 0));
             t.sc->SetPreviousPoint(Pt3D(12, 15, 0), 1);
         },
         Pt3D(12, 5, 0), SK_Perpendicular, Pt3D(12, 5, 0), 1e-9},
        {"input point",
         [](SnapEngTest& t) {
             Pt3D pts[2] = {Pt3D(30, 20, 0), Pt3D(-30, -20, 0)};
             t.sc->AssignInputPts(pts, 2);
         },
         Pt3D(-30, -20, 0), SK_InputPoint, Pt3D(-30, -20, 0), 1e-9},
        {"origin", [](SnapEngTest&) {}, Pt3D(0, 0, 0), SK_Origin, Pt3D(0, 0, 0), 1e-9},
        {"grid", [](SnapEngTest& t) { t.sc->SetFilterOption(SK_Grid, 1, 0); }, Pt3D(29.9, -29.9, 0), SK_Grid,
         Pt3D(30, -30, 0), 1e-9},
        {"nothing near", [](SnapEngTest&) {}, Pt3D(30, -30, 0), SK_None, Pt3D(30, -30, 0), 0.3},
    };
    for (const SnapEngViewSpec& v : kSnapEngViews) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(v.name) + ": " + c.what);
            m_list->FreeList(1);
            delete sc;
            sc = SmartCursor = new SCData;
            sc->SetFilterOption(SK_Grid, 0, 0);
            useView(v.perspective);
            c.setUp(*this);
            EXPECT_EQ(step(at(c.target, 2, 1)), c.kind);
            EXPECT_LE(distance(sc->GetCurSnap(), c.expected), c.tolerance);
            if (c.kind == SK_OnCurve) {
                EXPECT_NEAR(sc->GetCurSnap().y, 5, 1e-9);
                EXPECT_NEAR(sc->GetCurSnap().z, 0, 1e-9);
                EXPECT_LT(pixelsFrom(c.target), 4);
            }
            if (c.kind == SK_None) {
                EXPECT_NEAR(sc->GetCurSnap().z, 0, 1e-9) << "the work-plane point under the pointer";
            }
            const short wantWin = sc->GetCurSnapType() == SK_None ? 0 : 1;
            short wx = 0, wy = 0;
            curview->ModToWin(sc->GetCurSnap(), &wx, &wy);
            if (wantWin) {
                EXPECT_EQ(sc->curSnap.winX, wx);
                EXPECT_EQ(sc->curSnap.winY, wy);
            }
        }
    }
}


// A line's end point under the pointer, in the parallel top view.
class SnapEngStepTest : public SnapEngTest {
public:
    void SetUp() override
    {
        SnapEngTest::SetUp();
        l1 = line(Pt3D(5, 5, 0), Pt3D(25, 5, 0));
    }
    LineClass* l1 = nullptr;
};

TEST_F(SnapEngStepTest, TheSameSpotIsSearchedAgainOnlyForAButtonAKeyOrAForcedSearch)
{
    const Point2Struct p = at(Pt3D(25, 5, 0), 2, 1);
    ASSERT_EQ(step(p), SK_EndPoint);
    // A marker the engine would overwrite with any search.
    const auto mark = [&] { sc->curSnap.kind = 77; };
    mark();
    EXPECT_EQ(step(p), 77) << "same position, no key, no button: nothing changes";
    EXPECT_EQ(step(p, 1), SK_EndPoint) << "a button is down";
    mark();
    EXPECT_EQ(step(p, 0, 'x'), SK_EndPoint) << "a key";
    mark();
    SCData::ClearOldLocations();
    EXPECT_EQ(step(p), SK_EndPoint) << "after ClearOldLocations";
    mark();
    short x = static_cast<short>(-p.x), y = p.y;
    sc->CheckCursorSnaps(&x, &y, 0, '~');
    EXPECT_EQ(sc->GetCurSnapType(), SK_EndPoint) << "a negative x forces the search at |x|";
    EXPECT_EQ(x, p.x);
    EXPECT_EQ(sc->curSnap.cursorX, p.x);
    // The most negative x has no positive twin: the largest stands in.
    x = INT16_MIN;
    sc->CheckCursorSnaps(&x, &y, 0, '~');
    EXPECT_EQ(x, INT16_MAX);
}

TEST_F(SnapEngStepTest, SnappingSwitchedOffGivesThePointerPointAndForgetsTheObjects)
{
    const Point2Struct p = at(Pt3D(25, 5, 0), 2, 1);
    ASSERT_EQ(step(p), SK_EndPoint);
    EXPECT_EQ(sc->GetSnapEntity(), l1);
    for (short user : {1, 0}) {
        sc->EnableSnaps(1, 1);
        sc->EnableSnaps(0, 1);
        sc->DisableSnaps(user);
        SCData::ClearOldLocations();
        EXPECT_EQ(step(p), SK_None) << user;
        EXPECT_EQ(sc->GetSnapEntity(), nullptr);
        EXPECT_EQ(sc->GetSnapCurve(), nullptr);
        EXPECT_NEAR(distance(sc->GetCurSnap(), planePointAt(p)), 0, 1e-9) << "the work-plane point";
    }
}

TEST_F(SnapEngStepTest, MasksDecideWhatIsFoundUnderThePointer)
{
    // Near the end, over the line.
    const Point2Struct end = at(Pt3D(25, 5, 0), -2, 1);
    // Mask 0 alone: no cached point, no curve projection.
    sc->SetMaskOnOnly(-100, 0);
    EXPECT_EQ(step(end), SK_None);
    EXPECT_EQ(sc->GetSnapCurve(), nullptr);
    EXPECT_NEAR(distance(sc->GetCurSnap(), planePointAt(end)), 0, 1e-9);
    // Curves only (a tool that picks a curve).
    sc->SetMaskOnOnly(-3, 0);
    SCData::ClearOldLocations();
    EXPECT_EQ(step(end), SK_OnCurve);
    EXPECT_EQ(sc->GetSnapCurve(), l1);
    EXPECT_NEAR(sc->GetCurSnap().y, 5, 1e-9);
    // Curve point off, intersections on: the curve is recorded, the point
    // stays the pointer's and no kind is reported.
    sc->UpdateInternalMasks();
    sc->SetFilterOption(-SK_OnCurve, 0, 0);
    sc->SetFilterOption(-SK_EndPoint, 0, 0);
    SCData::ClearOldLocations();
    EXPECT_EQ(step(end), SK_None);
    EXPECT_EQ(sc->GetSnapCurve(), l1);
    EXPECT_NEAR(distance(sc->GetCurSnap(), planePointAt(end)), 0, 1e-9);
    sc->UpdateInternalMasks();
    SCData::ClearOldLocations();
    EXPECT_EQ(step(end), SK_EndPoint);
}

TEST_F(SnapEngStepTest, TheGridBeatsAnEndPointOnlyWhenAtLeastAsNear)
{
    // A grid of one unit: ten pixels.
    prefs = new UserPrefs;
    prefs->gridGroup->SnapDX = prefs->gridGroup->SnapDY = 1.0;
    sc->SetFilterOption(SK_Grid, 1, 0);
    const struct {
        short gridPixels;
        short kind;
    } cases[] = {{2, SK_Grid}, {3, SK_Grid}, {4, SK_EndPoint}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gridPixels);
        m_list->FreeList(1);
        // The end point lies 3 pixels below the pointer, the grid node
        // (6, 5) gridPixels to its left.
        const Pt3D node(6, 5, 0);
        const Pt3D endPoint(6 + c.gridPixels / 10.0, 5 - 0.3, 0);
        line(endPoint, Pt3D(40, -20, 0));
        SCData::ClearOldLocations();
        EXPECT_EQ(step(at(node, c.gridPixels, 0)), c.kind);
        EXPECT_NEAR(distance(sc->GetCurSnap(), c.kind == SK_Grid ? node : endPoint), 0, 1e-9);
    }
    // With nothing near, the grid node under the pointer.
    m_list->FreeList(1);
    SCData::ClearOldLocations();
    EXPECT_EQ(step(at(Pt3D(-31, 27, 0), 3, -2)), SK_Grid);
    EXPECT_NEAR(distance(sc->GetCurSnap(), Pt3D(-31, 27, 0)), 0, 1e-9);
    delete prefs;
    prefs = nullptr;
}

TEST_F(SnapEngStepTest, ProjectionOntoTheWorkPlaneMovesPointSnapsButNotTheGrid)
{
    m_list->FreeList(1);
    line(Pt3D(5, 5, 3), Pt3D(25, 5, 3));
    sc->ProjectToWorkPlane(1);
    EXPECT_EQ(step(at(Pt3D(25, 5, 3), 2, 1)), SK_EndPoint);
    EXPECT_NEAR(distance(sc->GetCurSnap(), Pt3D(25, 5, 0)), 0, 1e-9);
    sc->ProjectToWorkPlane(0);
    SCData::ClearOldLocations();
    EXPECT_EQ(step(at(Pt3D(25, 5, 3), 2, 1)), SK_EndPoint);
    EXPECT_NEAR(distance(sc->GetCurSnap(), Pt3D(25, 5, 3)), 0, 1e-9);
    // A grid snap on a work plane moved up is reported as the grid gives it.
    Pt3D x(1, 0, 0), y(0, 1, 0), n(0, 0, 1), o(0, 0, 2);
    cp->cp_defconpln(x, y, n, o);
    CP_SetWorkPlane(cp, 0);
    sc->ProjectToWorkPlane(1);
    sc->SetFilterOption(SK_Grid, 1, 0);
    SCData::ClearOldLocations();
    EXPECT_EQ(step(at(Pt3D(-30, -30, 2), 1, 0)), SK_Grid);
    EXPECT_NEAR(distance(sc->GetCurSnap(), Pt3D(-30, -30, 2)), 0, 1e-9);
}

TEST_F(SnapEngStepTest, TiesWithinTwoSquarePixelsGoToThePointNearerTheEye)
{
    const Pt3D low(25, 5, 0);
    for (const Pt3D& highOffsetPx : {Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 0, 0)}) {
        for (bool highFirst : {false, true}) {
            SCOPED_TRACE(std::to_string(highOffsetPx.x) + "," + std::to_string(highOffsetPx.y) +
                         (highFirst ? " high first" : " low first"));
            m_list->FreeList(1);
            // The higher end point lies nearer the eye of the top view.
            const Pt3D high(25 + highOffsetPx.x / 10, 5 - highOffsetPx.y / 10, 2);
            if (highFirst) line(high, Pt3D(45, 25, 2));
            line(low, Pt3D(5, 5, 0));
            if (!highFirst) line(high, Pt3D(45, 25, 2));
            SCData::ClearOldLocations();
            EXPECT_EQ(step(at(low)), SK_EndPoint);
            EXPECT_NEAR(distance(sc->GetCurSnap(), high), 0, 1e-9);
        }
    }
}

// Lines whose end points lie near the pointer, in list order: which one the
// step takes. The pointer is on the end point of the line marked `under`.
TEST_F(SnapEngStepTest, EndPointsOfSeveralObjectsCompeteByDistanceAndThenByDepth)
{
    const struct {
        const char* what;
        std::vector<Pt3D> ends;
        size_t under;
        size_t taken;
    } cases[] = {
        // The higher end point, 3 pixels from the pointer, comes first; the
        // lower one lies right under the pointer but farther from the eye.
        {"an object behind the current snap does not take it over", {Pt3D(25.3, 5, 2), Pt3D(25, 5, 0)}, 1, 0},
        // A point behind the snap found first must not shut out a nearer
        // point in front found after it.
        {"a point behind does not shut out a nearer one in front",
         {Pt3D(25.5, 5, 2), Pt3D(25, 5, 0), Pt3D(25.2, 5, 3)}, 1, 2},
        // In a parallel view every point of a flat drawing is as far from
        // the eye as any other: the end point under the pointer wins over
        // one 5 pixels off found first, nearer the middle of the view.
        {"in a flat drawing the point under the pointer wins", {Pt3D(20, 5, 0), Pt3D(20.5, 5, 0)}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_list->FreeList(1);
        std::vector<LineClass*> lines;
        for (size_t i = 0; i < c.ends.size(); ++i)
            lines.push_back(line(c.ends[i], Pt3D(45, 45 - 20.0 * static_cast<double>(i), c.ends[i].z)));
        SCData::ClearOldLocations();
        EXPECT_EQ(step(at(c.ends[c.under])), SK_EndPoint);
        EXPECT_NEAR(distance(sc->GetCurSnap(), c.ends[c.taken]), 0, 1e-9);
        EXPECT_EQ(sc->GetSnapEntity(), lines[c.taken]) << "the object of the current snap";
    }
}

TEST_F(SnapEngStepTest, WorkPlaneOnlyTakesPointsWithinATenThousandthOfThePlane)
{
    sc->WorkPlaneOnly(1);
    const struct {
        double z;
        short kind;
    } cases[] = {{1e-4, SK_EndPoint}, {1.3e-4, SK_OnCurve}, {0, SK_EndPoint}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        m_list->FreeList(1);
        line(Pt3D(5, 5, 0), Pt3D(25, 5, c.z));
        SCData::ClearOldLocations();
        EXPECT_EQ(step(at(Pt3D(25, 5, 0), -2, 1)), c.kind);
    }
    // An object out of the plane takes no part at all.
    m_list->FreeList(1);
    line(Pt3D(5, 5, 1), Pt3D(25, 5, 1));
    SCData::ClearOldLocations();
    EXPECT_EQ(step(at(Pt3D(25, 5, 1), -2, 1)), SK_None);
}

TEST_F(SnapEngStepTest, APerpendicularPointIsATrueFootNotAClampedEnd)
{
    // The previous point lies beyond the line's end: the nearest point of
    // the line is its end, which is no perpendicular foot.
    sc->SetFilterOption(-SK_EndPoint, 0, 0);
    sc->SetPreviousPoint(Pt3D(30, 15, 0), 1);
    EXPECT_EQ(step(at(Pt3D(25, 5, 0), -3, 1)), SK_OnCurve);
    // Over the line the foot is found.
    sc->SetPreviousPoint(Pt3D(12, 15, 0), 1);
    SCData::ClearOldLocations();
    EXPECT_EQ(step(at(Pt3D(12, 5, 0), 3, 1)), SK_Perpendicular);
    EXPECT_NEAR(distance(sc->GetCurSnap(), Pt3D(12, 5, 0)), 0, 1e-9);
}

TEST_F(SnapEngStepTest, MembersOfAHiddenGroupAreNeverSnappedTo)
{
    m_list->FreeList(1);
    LineClass* member = line(Pt3D(5, 5, 0), Pt3D(25, 5, 0));
    qozList members;
    members.Add(member);
    GroupClass* group = GROUP_CreateFromList(members);
    ASSERT_NE(group, nullptr);
    thelist->Insert(group);
    ASSERT_EQ(member->m_flags.ownerKind, 2);
    member->m_flags.displayed = 1;
    EXPECT_EQ(step(at(Pt3D(25, 5, 0), 2, 1)), SK_EndPoint) << "a shown group";
    group->m_flags.shown = 0;
    SCData::ClearOldLocations();
    EXPECT_NE(step(at(Pt3D(25, 5, 0), 2, 1)), SK_EndPoint) << "a hidden group";
    EXPECT_EQ(sc->GetSnapEntity(), nullptr);
}

} // namespace

namespace {

// A one-face solid: a square at height z, its corners its defining points.
class SnapEngFaceSolid : public EntData {
public:
    SnapEngFaceSolid(double x0, double y0, double x1, double y1, double z)
    {
        m_flags.SetType(ENT_SOLID);
        const Pt3D corners[4] = {Pt3D(x0, y0, z), Pt3D(x1, y0, z), Pt3D(x1, y1, z), Pt3D(x0, y1, z)};
        AssignPts(corners, 4);
        float p[4][3];
        for (int i = 0; i < 4; ++i) {
            p[i][0] = static_cast<float>(corners[i].x);
            p[i][1] = static_cast<float>(corners[i].y);
            p[i][2] = static_cast<float>(corners[i].z);
        }
        body = ACISQuad(p[0], p[1], p[2], p[3]);
        if (body != nullptr) GEI_AssignBody(this, body, 0);
    }
    ~SnapEngFaceSolid() override { GEI_ForgetEntity(this); }
    BODY* body = nullptr;
};

TEST_F(SnapEngStepTest, AFaceInFrontOfTheSnapOrAtItsDepthReplacesItAndOneBehindDoesNot)
{
    const struct {
        const char* what;
        double lineZ; // height of the line whose end lies over the face; < 0: no line
        short kind;
        double snapZ;
    } cases[] = {
        {"a face alone", -1, SK_OnFace, 10},
        {"an end point under the face", 5, SK_OnFace, 10},
        {"an end point above the face", 20, SK_EndPoint, 20},
        {"an end point at the face's depth", 10.0005, SK_OnFace, 10},
    };
    for (const SnapEngViewSpec& v : kSnapEngViews) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(v.name) + ": " + c.what);
            m_list->FreeList(1);
            delete sc;
            sc = SmartCursor = new SCData;
            sc->SetFilterOption(SK_Grid, 0, 0);
            sc->SetFilterOption(SK_OnFace, 1, 0);
            useView(v.perspective);
            auto* solid = add(new SnapEngFaceSolid(10, -20, 20, -10, 10));
            ASSERT_NE(solid->body, nullptr);
            Pt3D target(15, -15, 10);
            if (c.lineZ >= 0) {
                target = Pt3D(15, -15, c.lineZ);
                line(target, Pt3D(25, -5, c.lineZ));
            }
            EXPECT_EQ(step(at(target, 1, 1)), c.kind);
            EXPECT_NEAR(sc->GetCurSnap().z, c.snapZ, 1e-6);
            EXPECT_LT(pixelsFrom(target), 3);
            if (c.kind == SK_OnFace) {
                EXPECT_EQ(sc->curSnap.onFace, 1);
                EXPECT_EQ(sc->GetSnapEntity(), solid);
                Pt3D axes[3];
                ASSERT_EQ(sc->GetFaceAxis(axes), 1);
                EXPECT_NEAR(std::fabs(axes[2].z), 1, 1e-9);
            }
        }
    }
}

} // namespace

namespace {

// A square polygon (type 7) drawn through its display points.
class SnapEngPolygon : public EntData {
public:
    SnapEngPolygon(double x0, double y0, double x1, double y1)
    {
        m_flags.SetType(ENT_POLYGON);
        const Pt3D pts[5] = {Pt3D(x0, y0, 0), Pt3D(x1, y0, 0), Pt3D(x1, y1, 0), Pt3D(x0, y1, 0), Pt3D(x0, y0, 0)};
        AssignPts(pts, 5);
        AssignDPts(pts, 1, 5);
    }
};

TEST_F(SnapEngStepTest, APolygonSideIsFoundAndRecordedEvenWithNoPointSnaps)
{
    m_list->FreeList(1);
    auto* polygon = add(new SnapEngPolygon(-40, 10, -20, 30));
    // Over the lower side, away from its corners and its middle.
    const Point2Struct p = at(Pt3D(-35, 10, 0), 1, 2);
    EXPECT_EQ(step(p), SK_OnCurve);
    EXPECT_NEAR(sc->GetCurSnap().y, 10, 1e-9);
    EXPECT_LT(pixelsFrom(Pt3D(-35, 10, 0)), 2);
    EXPECT_EQ(sc->GetSnapEntity(), polygon);
    // Its corner is a cached end point.
    SCData::ClearOldLocations();
    EXPECT_EQ(step(at(Pt3D(-40, 10, 0), 2, 1)), SK_EndPoint);
    // Mask 0 alone: the polygon is still recorded, the point does not move.
    sc->SetMaskOnOnly(-100, 0);
    SCData::ClearOldLocations();
    EXPECT_EQ(step(p), SK_None);
    EXPECT_EQ(sc->GetSnapEntity(), polygon);
    EXPECT_NEAR(distance(sc->GetCurSnap(), planePointAt(p)), 0, 1e-9);
}

TEST_F(SnapEngStepTest, TheSelectionFilterPicksSelectedOrUnselectedObjects)
{
    const Point2Struct end = at(Pt3D(25, 5, 0), -2, 1);
    const struct {
        unsigned char filter;
        unsigned char selected;
        bool partSelected;
        short kind;
    } cases[] = {
        {0, 0, false, SK_EndPoint}, {1, 0, false, SK_EndPoint}, {1, 1, false, SK_None},
        {1, 0, true, SK_None},      {2, 1, false, SK_EndPoint}, {2, 0, false, SK_None},
        // Selected parts let the cached points through, not the projection.
        {2, 0, true, SK_EndPoint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.filter) + " " + std::to_string(c.selected) + " " + std::to_string(c.partSelected));
        l1->m_flags.selected = c.selected;
        l1->SetSelectPIds(0, nullptr, 0);
        if (c.partSelected) l1->AddSelectPId(1, 1);
        sc->selFilter = c.filter;
        SCData::ClearOldLocations();
        EXPECT_EQ(step(end), c.kind);
    }
    sc->selFilter = 2;
    sc->InitCursor(2); // no wake-up points to align with
    SCData::ClearOldLocations();
    EXPECT_EQ(step(at(Pt3D(12, 5, 0), 1, 2)), SK_None) << "a selected part does not open the projection";
    l1->SetSelectPIds(0, nullptr, 0);
}

} // namespace

namespace {

TEST_F(SnapEngStepTest, OperationsOutsideTheStepFindEdgesAndTheNearestWorkPlaneAxis)
{
    m_list->FreeList(1);
    auto* solid = add(new SnapEngFaceSolid(10, -20, 20, -10, 10));
    ASSERT_NE(solid->body, nullptr);
    short found[SNAP_OPTION_COUNT] = {};
    Pt3D pts[SNAP_OPTION_COUNT];
    // Over the middle of the lower edge: its mid point.
    sc->curSnap.point = Pt3D(15, -20, 10);
    Point2Struct p = at(sc->curSnap.point);
    EXPECT_EQ(sc->CheckFaceEdgeProjection(p.x, p.y, solid, found, pts), SK_MidPoint);
    EXPECT_EQ(found[SK_MidPoint], SK_MidPoint);
    EXPECT_NEAR(distance(sc->GetCurSnap(), Pt3D(15, -20, 10)), 0, 1e-6);
    // Elsewhere along it: a point on the edge.
    sc->curSnap.point = Pt3D(12, -20.05, 10);
    p = at(sc->curSnap.point);
    EXPECT_EQ(sc->CheckFaceEdgeProjection(p.x, p.y, solid, found, pts), SK_OnEdge);
    EXPECT_NEAR(sc->GetCurSnap().y, -20, 1e-6);
    EXPECT_NEAR(sc->GetCurSnap().x, 12, 0.1);
    // Away from every edge: nothing.
    sc->curSnap.point = Pt3D(15, -15, 10);
    p = at(sc->curSnap.point);
    EXPECT_EQ(sc->CheckFaceEdgeProjection(p.x, p.y, solid, found, pts), 0);

    // The work-plane axis through a point that passes nearest to the snap.
    const struct {
        Pt3D snap;
        short kind;
        Pt3D foot;
    } cases[] = {{Pt3D(5, 0.1, 0), 121, Pt3D(5, 0, 0)}, {Pt3D(-0.2, 7, 0), 122, Pt3D(0, 7, 0)}};
    for (const auto& c : cases) {
        sc->curSnap.point = c.snap;
        short kind = 0;
        Pt3D end, foot;
        CheckDist(sc, Pt3D(), &kind, &end, &foot);
        EXPECT_EQ(kind, c.kind);
        EXPECT_NEAR(distance(foot, c.foot), 0, 1e-9);
        EXPECT_NEAR(distance(end, kind == 121 ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0)), 0, 1e-9);
    }
}

} // namespace

namespace {

TEST_F(SnapEngStepTest, ASnappedCircleLeavesItsCentreMarkerAndTheStepPutsBackTheAbortPoll)
{
    EXPECT_EQ(step(at(Pt3D(25, 5, 0), 2, 1)), SK_EndPoint);
    EXPECT_EQ(sc->circleCount, 0) << "a line has no centre";
    circle(Pt3D(-15, 10, 0), 4);
    globals->kernelInterruptEnabled = 1;
    EXPECT_EQ(step(at(Pt3D(-15, 14, 0), 2, 1)), SK_Quadrant);
    ASSERT_EQ(sc->circleCount, 1);
    EXPECT_NEAR(distance(sc->circleCenters[0], Pt3D(-15, 10, 0)), 0, 1e-9);
    EXPECT_EQ(globals->kernelInterruptEnabled, 1);
    // On the circle between its points, once more: the same centre is kept once.
    EXPECT_EQ(step(at(Pt3D(-15 + 4 * std::cos(0.7), 10 + 4 * std::sin(0.7), 0), 1, 1)), SK_OnCurve);
    EXPECT_EQ(sc->circleCount, 1);
}

} // namespace

namespace {

TEST_F(SnapEngStepTest, SnapsFollowAMovedOrDeletedObject)
{
    EXPECT_EQ(step(at(Pt3D(25, 5, 0), 2, 1)), SK_EndPoint);
    // Moved: the end point is found where it went, no longer where it was.
    l1->SetPts(1, Pt3D(30, -20, 0));
    l1->Regen();
    SCData::ClearOldLocations();
    EXPECT_NE(step(at(Pt3D(25, 5, 0), 2, 1)), SK_EndPoint);
    SCData::ClearOldLocations();
    EXPECT_EQ(step(at(Pt3D(30, -20, 0), 2, 1)), SK_EndPoint);
    EXPECT_NEAR(distance(sc->GetCurSnap(), Pt3D(30, -20, 0)), 0, 1e-9);
    // Deleted: nothing of it is found.
    l1->SetDeleted(1);
    SCData::ClearOldLocations();
    EXPECT_EQ(step(at(Pt3D(30, -20, 0), 2, 1)), SK_None);
    EXPECT_EQ(sc->GetSnapEntity(), nullptr);
    // Taken out of the document and destroyed.
    l1->SetDeleted(0);
    l1->Regen();
    SCData::ClearOldLocations();
    EXPECT_EQ(step(at(Pt3D(30, -20, 0), 2, 1)), SK_EndPoint);
    thelist->Remove(l1);
    delete l1;
    l1 = nullptr;
    SCData::ClearOldLocations();
    EXPECT_EQ(step(at(Pt3D(30, -20, 0), 2, 1)), SK_None);
}

} // namespace

namespace {
// The point a drawing view says lies under the pointer on the sheet, and
// the mask it was asked with.
Pt3D gSheetViewPoint;
bool gSheetViewAsked = false;
short sheetViewPointAt(short, short, int, const unsigned char* mask, Pt3D* point, short* kind)
{
    gSheetViewAsked = true;
    if (mask[SK_EndPoint] == 0) return 0;
    *point = gSheetViewPoint;
    *kind = SK_EndPoint;
    return 1;
}
} // namespace

// On the sheet, with no drawing view open, a point of a view's curves that
// the views report under the pointer is snapped to exactly, with no object
// attached; nearer points of the sheet's own objects win; in a view being
// edited the views are not asked.
TEST_F(SnapEngStepTest, OnTheSheetAViewsPointIsSnappedToWithoutOpeningTheView)
{
    const SnapPointsHooks saved = SNAPPTS_Hooks();
    SNAPPTS_Hooks().sheetViewPoint = sheetViewPointAt;
    // Somewhere between pixels, as a view's vertex lies on the sheet.
    gSheetViewPoint = Pt3D(-12.3456789, 20.0123456, 0);
    gSheetViewAsked = false;
    EXPECT_EQ(step(at(gSheetViewPoint, 2, -1)), SK_EndPoint);
    EXPECT_TRUE(gSheetViewAsked);
    EXPECT_NEAR(distance(sc->GetCurSnap(), gSheetViewPoint), 0, 1e-12) << "the view's point itself";
    EXPECT_EQ(sc->GetSnapEntity(), nullptr) << "no curve of the view's space is attached";
    // The sheet's own end point under the pointer is nearer.
    gSheetViewPoint = Pt3D(25.4, 5.3, 0);
    SCData::ClearOldLocations();
    EXPECT_EQ(step(at(Pt3D(25, 5, 0))), SK_EndPoint);
    EXPECT_NEAR(distance(sc->GetCurSnap(), Pt3D(25, 5, 0)), 0, 1e-12);
    EXPECT_EQ(sc->GetSnapEntity(), l1);
    // Inside a view being edited its own objects are snapped to as ever.
    ENT_State().activeDrawingViewId = 9;
    gSheetViewAsked = false;
    SCData::ClearOldLocations();
    step(at(Pt3D(-12, 20, 0)));
    EXPECT_FALSE(gSheetViewAsked);
    ENT_State().activeDrawingViewId = 0;
    SNAPPTS_Hooks() = saved;
}
