// The curve-pair pick and the corner tool driven headless by scripted
// presses, drags and releases: what the pick takes and refuses, the
// feedback it leaves (none), the two-curve commands with typed values that
// make the last corner again only while it is the last command, refused
// values, the unit defaults, Option's no-trim corner, and the three-curve
// fillet of a slot end.
#include "edit/corner_tool.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "base/prefs.h"
#include "base/units.h"
#include "commands/palette.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "corner_fixture.h"
#include "entities/curves/point.h"
#include "entities/curves/spline.h"
#include "host/windows.h"
#include "platform/windows.h"
#include "support/inverted_pixels.h"

namespace {

using corner_testing::distanceTo;
using corner_testing::notesShown;
using corner_testing::pointOn;

// Each test queues its pointer events and callbacks first and then calls the pick or tool, which
// plays them back while it waits for input. Scripting after the call would be too late. Callbacks
// queued with then() run in the middle of the tool, which is how a test looks at or changes state
// during a pick.
class CornerToolTest : public corner_testing::CornerTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the lines below use the cursor object and add to
        // what it has set up.
        CornerTest::SetUp();
        gQBar = new QuickBarClass;
        QBAR_InstallHooks();
        SmartCursor->EnableSnaps(1, 1);
        // Later expectations rest on these three numbers: refused input must leave 5 and 3 in
        // place, and both chamfer tests measure 3 from the corner to either end.
        gRadius = 5;
        gChamferLength = 3;
        gChamferAngle = 45;
    }
    void TearDown() override
    {
        // The bar is global, so the pointer is cleared as well as deleted; otherwise the next test
        // would start with a dangling one.
        delete gQBar;
        gQBar = nullptr;
        // A tool may have left its Option or Shift handler in the globals. They are taken out
        // before the base fixture goes down, so that no handler carries over into another test.
        if (globals != nullptr) {
            globals->SetExecuteWhenOptionHit(nullptr);
            globals->SetExecuteWhenShiftHit(nullptr);
        }
        CornerTest::TearDown();
    }

    // A palette of the corner palette's id on its Fillet 2 item, so that
    // a pick takes the Shift key (its window is never made).
    PopUpClass* shiftPalette()
    {
        // Built on the first call and handed out again afterwards. The fixture keeps ownership, so
        // callers must not delete the result.
        if (palette == nullptr) {
            palette = std::make_unique<PopUpClass>(kRowPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 100, 100);
            palette->SetMenuID(TOOLS_Fillet);
            palette->SetCurOption(CORNER_ItemFillet2, 0);
        }
        return palette.get();
    }
    // Released with the fixture object, which is after TearDown has run.
    std::unique_ptr<PopUpClass> palette;

    // A model point of the window position.
    Pt3D model(short x, short y) const { return planePointAt(x, y); }

    // Press on one curve, drag onto the other, let go there.
    void pressDragRelease(const Pt3D& from, const Pt3D& to)
    {
        // Picks are given as model points but events need window positions, so both ends are
        // converted first. The button stays down from the first curve to the second, unlike in
        // clickClick.
        const auto [x1, y1] = at(from);
        const auto [x2, y2] = at(to);
        move(x1, y1);
        press(x1, y1);
        // A stop halfway gives the tool a real drag to follow instead of one jump. The sum of two
        // shorts is an int, hence the cast back.
        move(static_cast<short>((x1 + x2) / 2), static_cast<short>((y1 + y2) / 2));
        move(x2, y2);
        release(x2, y2);
        move(x2, y2);
    }
    // A click on one curve, then a click on the other.
    void clickClick(const Pt3D& from, const Pt3D& to)
    {
        // The button is up between the two picks, so the tool has to remember the first curve
        // across a release.
        const auto [x1, y1] = at(from);
        const auto [x2, y2] = at(to);
        move(x1, y1);
        click(x1, y1);
        move(x2, y2);
        click(x2, y2);
        move(x2, y2);
    }
    template <typename F>
    void runTool(F tool)
    {
        // A nonzero NewOption makes a waiting tool give up, so it is cleared before the call, and
        // again afterwards so that the next tool does not stop at once.
        NewOption = 0;
        tool();
        NewOption = 0;
    }
    static void typeInto(void (*callback)(char (*)[255], const unsigned char*, unsigned char, short),
                         const char* first, const char* second = "45")
    {
        // The callback gets a full set of zeroed fields with the typed texts in the first two;
        // snprintf cuts a text that is too long for its field. The second text defaults to 45, the
        // same number SetUp puts in gChamferAngle.
        char fields[kQBarFields][255] = {};
        std::snprintf(fields[0], 255, "%s", first);
        std::snprintf(fields[1], 255, "%s", second);
        callback(fields, nullptr, 2, 0);
    }
    // Feedback is drawn by inverting pixels, so a count of 0 means that everything drawn has been
    // drawn a second time and is gone.
    long inverted() const { return testing_support::invertedPixels(drawing->WindowId); }

    // Two lines meeting at a right angle at window (200, 250): one across to
    // the right, one up.
    void rightAngle()
    {
        // Adds two new lines on every call and overwrites the pointers. Tests that loop free the
        // list at the end of a case and call this again, since the old pointers are dead by then.
        corner = model(200, 250);
        across = line(corner, model(400, 250));
        up = line(corner, model(200, 50));
    }
    // Both picks lie 120 window units from the corner and 20 beyond the middle of their line, so
    // neither sits on an end or a midpoint.
    Pt3D onAcross() const { return model(320, 250); }
    Pt3D onUp() const { return model(200, 130); }

    Pt3D corner;
    // Entities of the list, not owned here: FreeList ends their life.
    LineClass* across = nullptr;
    LineClass* up = nullptr;
};

// ---------------------------------------------------------------- the pick

TEST_F(CornerToolTest, APickTakesTwoDifferentCurvesAndGivesTheMiddleOfThePicks)
{
    rightAngle();
    // Window (350, 100) is 150 units from either line, so a click there can find neither.
    const auto [ex, ey] = at(model(350, 100));
    // A press on empty space first: the pick goes on waiting.
    move(ex, ey);
    click(ex, ey);
    pressDragRelease(onAcross(), onUp());
    CurveClass* curves[2] = {nullptr, nullptr};
    Pt3D cornerPick, picks[2];
    NewOption = 0;
    ASSERT_EQ(CORNER_Get2Curves(CORNER_PickFillet, nullptr, curves, &cornerPick, picks, "trim", "no trim", nullptr), 1);
    EXPECT_EQ(curves[0], across);
    EXPECT_EQ(curves[1], up);
    // The looser tolerance is for a pick worked out from a pointer position. The middle below is
    // plain arithmetic on the same two points and is held to 1e-9.
    EXPECT_NEAR(distanceTo(across, picks[0]), 0, 1e-6);
    EXPECT_NEAR(distanceTo(up, picks[1]), 0, 1e-6);
    const Pt3D mid((picks[0].x + picks[1].x) / 2, (picks[0].y + picks[1].y) / 2, (picks[0].z + picks[1].z) / 2);
    EXPECT_NEAR((cornerPick - mid).length(), 0, 1e-9);
    // The snap engine's own mark at the pointer goes too.
    SmartCursor->InitCursor(1);
    EXPECT_EQ(inverted(), 0) << "the marker and the strip are gone";
}

TEST_F(CornerToolTest, ThePickNeverTakesTheSameCurveTwiceOrANonCurve)
{
    rightAngle();
    Pt3D at0 = model(300, 300);
    auto* dot = add(new PointClass(at0));
    (void)dot;
    // The first curve, then the same curve and the point: no pair.
    clickClick(onAcross(), model(360, 250));
    // The point entity stands 50 units below one line and 100 to the right of the other, so this
    // click can find nothing but the point.
    const auto [px, py] = at(at0);
    click(px, py);
    CurveClass* curves[2] = {nullptr, nullptr};
    Pt3D cornerPick, picks[2];
    NewOption = 0;
    // The script runs out while the second curve is still missing, so the result is 0. The globals
    // then show how far the pick got: the first curve held, the second never set.
    EXPECT_EQ(CORNER_Get2Curves(CORNER_PickFillet, nullptr, curves, &cornerPick, picks, "t", "n", nullptr), 0);
    EXPECT_EQ(gCurve1, across);
    EXPECT_EQ(gCurve2, nullptr) << "neither the first curve nor a point";
    EXPECT_EQ(inverted(), 0);
}

TEST_F(CornerToolTest, ThePickRefusesCurvesThatCannotMakeACorner)
{
    const struct {
        const char* name;
        unsigned note;
    } cases[] = {{"not planar", 2094}, {"different planes", 5321}, {"group member", 3430}};
    for (const auto& c : cases) {
        // The notes are collected across cases, so they are emptied for the count of exactly one
        // below to hold.
        notesShown().clear();
        rightAngle();
        // The expected note number also selects which unsuitable second curve is built.
        if (c.note == 2094) {
            // A spline that leaves every plane, seen from above.
            const Pt3D pts[4] = {model(220, 300), model(300, 300) + Pt3D(0, 0, 20), model(300, 380),
                                 model(220, 380) + Pt3D(0, 0, 20)};
            // Every other point of the square is raised by 20, so no single plane holds all four.
            // The pick aims at the third point, which is not raised.
            add(new SplineClass(pts, 4, 0));
            pressDragRelease(onAcross(), model(300, 380));
        } else if (c.note == 5321) {
            // A line that rises across the view: skew to the first.
            add(new LineClass(model(250, 100) + Pt3D(0, 0, 5), model(350, 200) + Pt3D(0, 0, 40)));
            // The pick is the middle of the rising line: window (300, 150), and a height of (5 +
            // 40) / 2 = 22.5.
            pressDragRelease(onAcross(), model(300, 150) + Pt3D(0, 0, 22.5));
        } else {
            // The line itself would make a good corner; the owner mark alone has to cause the
            // refusal.
            up->m_flags.ownerKind = 2;
            pressDragRelease(onAcross(), onUp());
        }
        CurveClass* curves[2] = {nullptr, nullptr};
        Pt3D cornerPick, picks[2];
        NewOption = 0;
        EXPECT_EQ(CORNER_Get2Curves(CORNER_PickFillet, nullptr, curves, &cornerPick, picks, "t", "n", nullptr), 0)
            << c.name;
        ASSERT_EQ(notesShown().size(), 1u) << c.name;
        EXPECT_EQ(notesShown()[0], ISTR_Text(c.note)) << c.name;
        // Set back while the line still exists, because FreeList destroys it two lines further on.
        up->m_flags.ownerKind = 0;
        // A refusal can end the pick with events still queued, and these would play into the next
        // case.
        script.clear();
        thelist->FreeList(1);
    }
}

TEST_F(CornerToolTest, AfterAShiftPickTheCornerPickIsBetweenItsOwnPointsOrElseTheMousePicks)
{
    const struct {
        const char* name;
        bool onlyOne; // the closest-curve pick finds the first line alone
    } cases[] = {{"two found", false}, {"one found", true}};
    for (const auto& c : cases) {
        rightAngle();
        const auto [x1, y1] = at(onAcross());
        const auto [x2, y2] = at(onUp());
        // Four window units below the first line: near it, but not on it.
        const auto [nx, ny] = at(model(330, 254));
        // Pressed on the first line and dragged onto the second, then
        // Shift and a click near the first line.
        move(x1, y1);
        press(x1, y1);
        move(x2, y2);
        // Locking the second line once the pointer has reached it hides it from the closest-curve
        // search, while the drag has already passed over it. That leaves the search with one
        // curve.
        if (c.onlyOne) then([this] { up->m_flags.locked = 1; }, x2, y2);
        hold(host::kModShift);
        move(x2, y2 + 1);
        click(nx, ny);
        hold(0);
        // Unlocked again after the Shift click, so the lock covers just that search.
        then([this] { up->m_flags.locked = 0; }, nx, ny);
        release(x2, y2);
        CurveClass* curves[2] = {nullptr, nullptr};
        Pt3D cornerPick, picks[2];
        // Far-off values are planted so that stale record points cannot pass by chance: a middle
        // taken from them would be about a million units away.
        gSelPts[0] = gSelPts[1] = Pt3D(1e6, 1e6, 0);
        NewOption = 0;
        ASSERT_EQ(CORNER_Get2Curves(CORNER_PickFillet, nullptr, curves, &cornerPick, picks, "t", "n", shiftPalette()), 1)
            << c.name;
        EXPECT_EQ(curves[0], across) << c.name;
        EXPECT_EQ(curves[1], up) << c.name;
        // With two curves found, the corner pick must lie midway between the search records'
        // points; with one found those are no use, and the middle of the mouse picks is expected.
        const Pt3D a = c.onlyOne ? picks[0] : gSelPts[0], b = c.onlyOne ? picks[1] : gSelPts[1];
        const Pt3D mid((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
        EXPECT_NEAR((cornerPick - mid).length(), 0, 1e-9) << c.name;
        if (!c.onlyOne) {
            EXPECT_NEAR(distanceTo(up, gSelPts[1]), 0, 1e-9) << "the records' own points";
        }
        script.clear();
        thelist->FreeList(1);
    }
}

TEST_F(CornerToolTest, ANewToolDuringThePickRemovesTheFeedback)
{
    rightAngle();
    const auto [x1, y1] = at(onAcross());
    move(x1, y1);
    press(x1, y1);
    move(x1 + 20, y1 - 30);
    // Starts at -1, so the test also fails if the callback never runs.
    long during = -1;
    // The count has to be taken from inside the pick, as the feedback is gone by the time the call
    // returns.
    then([&] { during = inverted(); }, x1 + 25, y1 - 40);
    // Stands for the user choosing another tool while the button is still down; no release is
    // scripted.
    then([] { NewOption = 1; }, x1 + 30, y1 - 50);
    CurveClass* curves[2] = {nullptr, nullptr};
    Pt3D cornerPick, picks[2];
    NewOption = 0;
    EXPECT_EQ(CORNER_Get2Curves(CORNER_PickFillet, nullptr, curves, &cornerPick, picks, "t", "n", nullptr), 0);
    NewOption = 0;
    EXPECT_GT(during, 0) << "the marker and strip show during the pick";
    EXPECT_EQ(inverted(), 0) << "and are gone after it";
}

TEST_F(CornerToolTest, TheMarkerAndTheStripDrawnTwiceLeaveEveryPixelAsItWas)
{
    long ref = 0;
    // The host window comes back as an integer and is cast to a pointer to reach its overlay.
    SYS_GetOSWinId(drawing->WindowId, ref);
    auto* w = reinterpret_cast<host::Window*>(ref);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->overlay(), nullptr);
    // The whole mask is kept, not just a count, since two different patterns can have the same
    // number of inverted pixels.
    const std::vector<uint8_t> before = w->overlay()->invertMask();
    const Pt3D a = model(120, 140), b = model(330, 260);
    DrawSelectMarker(a);
    DrawSelectStrip(a, b, 0);
    EXPECT_GT(inverted(), 0) << "drawn once they show";
    // The second drawing runs in the opposite order; where marker and strip overlap, inversion
    // still has to cancel out.
    DrawSelectStrip(a, b, 0);
    DrawSelectMarker(a);
    EXPECT_TRUE(w->overlay()->invertMask() == before) << "drawn twice every pixel is back";
}

// ---------------------------------------------------------------- the commands

TEST_F(CornerToolTest, FilletTwoMakesOneUndoableCornerAndATypedRadiusRedoesIt)
{
    rightAngle();
    corner_popup = nullptr;
    pressDragRelease(onAcross(), onUp());
    double radiusAfter = 0;
    // Runs after the release, with the tool still active and the corner just made, so the typed
    // radius applies to that corner.
    then([&] {
        typeInto(QBFillet, "20");
        radiusAfter = gRadius;
    });
    runTool(Fillet2Entity);
    EXPECT_EQ(radiusAfter, 20);
    const auto arcs = liveOf<CircleClass>(ENT_CIRCLE);
    ASSERT_EQ(arcs.size(), 1u) << "the typed radius replaced the first arc";
    EXPECT_NEAR(arcs[0]->Radius(), 20, 1e-9);
    // A centre exactly one radius from the line shows that the arc touches it, not merely that its
    // size is right.
    EXPECT_NEAR(distanceTo(across, arcs[0]->Center()), 20, 1e-9);
    // Making the corner again must replace the first command, not stack a second one on it, so
    // that a single undo restores the lines.
    EXPECT_EQ(undoList.UndoCount(), 1) << "one undo step";
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), ISTR_Text(611));
    UNDO_UndoCmd(0);
    EXPECT_EQ(liveOf<CircleClass>(ENT_CIRCLE).size(), 0u) << "no arc left after undo";
    ASSERT_EQ(live().size(), 2u);
    EXPECT_EQ(across->m_flags.deleted, 0);
    EXPECT_NEAR((across->GetPts(1) - model(400, 250)).length(), 0, 1e-9);
    EXPECT_EQ(givenUpInList(), 0);
}

TEST_F(CornerToolTest, ATypedRadiusAfterAnotherCommandAnUndoOrInAnotherDocumentOnlyStoresTheValue)
{
    enum Between { AnotherCommand, AnUndo, AnotherDocument };
    // The last two columns are the live arcs and the undo commands left at the end. For example, a
    // fillet followed by another command gives 1 arc and 2 commands, while an undone fillet gives
    // 0 and 0.
    const struct {
        const char* name;
        Between between;
        size_t arcs;
        long commands;
    } cases[] = {{"another command", AnotherCommand, 1, 2},
                 {"an undo", AnUndo, 0, 0},
                 {"another document", AnotherDocument, 1, 1}};
    for (const auto& c : cases) {
        rightAngle();
        // The case before left 20 here, and the first fillet must be made with 5 for the check on
        // its radius to mean anything.
        gRadius = 5;
        pressDragRelease(onAcross(), onUp());
        then([&] {
            if (c.between == AnUndo) {
                UNDO_UndoCmd(0);
            } else if (c.between == AnotherDocument) {
                // The value is typed while another document is active.
                EntListClass otherList;
                UndoList otherUndo;
                // The two globals stand for the active document. They are pointed at empty local
                // ones while the value is typed and put back before those go out of scope, as the
                // running tool goes on using them.
                EntListClass* ownList = thelist;
                UndoList* ownUndo = undo;
                thelist = &otherList;
                undo = &otherUndo;
                typeInto(QBFillet, "20");
                thelist = ownList;
                undo = ownUndo;
                // Leaves before the shared call below, which would type the value again with the
                // original document active.
                return;
            } else {
                // The smallest real command: one recorded change between opening and closing the
                // list, enough for the fillet no longer to be the latest.
                undoList.InitList("other", 1);
                across->Undo(UNDO_FLAG, 6);
                undoList.CloseList();
            }
            typeInto(QBFillet, "20");
        });
        runTool(Fillet2Entity);
        EXPECT_EQ(gRadius, 20) << c.name;
        const auto arcs = liveOf<CircleClass>(ENT_CIRCLE);
        ASSERT_EQ(arcs.size(), c.arcs) << c.name;
        if (!arcs.empty()) {
            EXPECT_NEAR(arcs[0]->Radius(), 5, 1e-9) << c.name << ": the earlier fillet is left alone";
        }
        EXPECT_EQ(undoList.UndoCount(), c.commands) << c.name;
        script.clear();
        thelist->FreeList(1);
        undoList.Clear();
        // The remembered corner belongs to the list and undo steps just cleared, so it must be
        // dropped before the next case.
        CORNER_ForgetLastCorner();
    }
}

TEST_F(CornerToolTest, TheCornerTrimMakesASharpCornerAsOneCommand)
{
    // Two lines crossing at window (200, 250).
    corner = model(200, 250);
    // Both lines run 80 units past the crossing. The picks are on the long sides, so those are
    // kept and the short ends are cut off.
    across = line(model(120, 250), model(400, 250));
    up = line(model(200, 330), model(200, 50));
    pressDragRelease(onAcross(), onUp());
    runTool([] { CORNER_2Entity(nullptr); });
    EXPECT_EQ(liveOf<CircleClass>(ENT_CIRCLE).size(), 0u) << "no arc";
    EXPECT_NE(lineBetween(corner, model(400, 250), 1e-6), nullptr);
    EXPECT_NE(lineBetween(corner, model(200, 50), 1e-6), nullptr);
    EXPECT_EQ(live().size(), 2u);
    ASSERT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), ISTR_Text(632));
}

TEST_F(CornerToolTest, RefusedValuesKeepTheCurrentOnes)
{
    const struct {
        const char* name;
        void (*callback)(char (*)[255], const unsigned char*, unsigned char, short);
        const char* typed;
        double* value;
        double kept;
    } cases[] = {
        {"radius x", QBFillet, "x", &gRadius, 5},
        {"radius -1", QBFillet, "-1", &gRadius, 5},
        {"length 0", QBChamfer, "0", &gChamferLength, 3},
        {"length -1", QBChamfer, "-1", &gChamferLength, 3},
        {"angle chamfer length 0", QBChamferAngle, "0", &gChamferLength, 3},
        {"angle chamfer length x", QBChamferAngle, "x", &gChamferLength, 3},
    };
    // Nothing is reset between cases, because a refused value must leave the numbers as SetUp made
    // them.
    for (const auto& c : cases) {
        typeInto(c.callback, c.typed);
        EXPECT_EQ(*c.value, c.kept) << c.name;
    }
    // Zero is a valid radius although the same text is refused as a chamfer length.
    typeInto(QBFillet, "0");
    EXPECT_EQ(gRadius, 0) << "a radius of 0 is taken: sharp corners";
}

TEST_F(CornerToolTest, ChamferAndAngleChamferMakeTheirLineAsOneCommand)
{
    const struct {
        const char* name;
        void (*tool)();
        unsigned undoName;
    } cases[] = {{"chamfer", ChamferEntity, 621}, {"angle chamfer", HandleChamferAngle, 626}};
    for (const auto& c : cases) {
        rightAngle();
        pressDragRelease(onAcross(), onUp());
        runTool(c.tool);
        const auto lines = liveOf<LineClass>(ENT_LINE);
        ASSERT_EQ(lines.size(), 3u) << c.name;
        ASSERT_EQ(undoList.UndoCount(), 1) << c.name;
        EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), ISTR_Text(c.undoName));
        // Taken as the last live line in the list; the checks on its ends confirm that it is the
        // chamfer and not one of the two trimmed lines.
        LineClass* chamfer = lines.back();
        EXPECT_NEAR(distanceTo(across, chamfer->GetPts(0)), 0, 1e-9) << c.name;
        EXPECT_NEAR((chamfer->GetPts(0) - corner).length(), 3, 1e-9) << c.name;
        // Also holds for the angle chamfer: at 45 degrees a length of 3 gives 3 · tan 45° = 3
        // along the other line.
        EXPECT_NEAR((chamfer->GetPts(1) - corner).length(), 3, 1e-9) << c.name;
        UNDO_UndoCmd(0);
        EXPECT_EQ(live().size(), 2u) << c.name;
        thelist->FreeList(1);
        undoList.Clear();
        CORNER_ForgetLastCorner();
    }
}

TEST_F(CornerToolTest, OptionHeldUntilTheSecondPickMakesTheCornerWithoutTrimming)
{
    rightAngle();
    const auto [x1, y1] = at(onAcross());
    const auto [x2, y2] = at(onUp());
    // Option is down through both clicks and let go only after the second, so it is in force when
    // the pair is completed.
    hold(host::kModOption);
    move(x1, y1);
    click(x1, y1);
    move(x2, y2);
    click(x2, y2);
    hold(0);
    move(x2, y2);
    runTool(Fillet2Entity);
    EXPECT_EQ(liveOf<CircleClass>(ENT_CIRCLE).size(), 1u);
    EXPECT_EQ(liveOf<LineClass>(ENT_LINE).size(), 2u);
    EXPECT_EQ(across->m_flags.deleted, 0) << "the lines are kept whole";
    EXPECT_EQ(up->m_flags.deleted, 0);
}

TEST_F(CornerToolTest, ASharpCornerThatChangesNothingLeavesNoUndoCommand)
{
    // Two lines that already meet at their ends.
    rightAngle();
    // With radius 0 the command only trims to the meeting point, where both lines already end.
    // Nothing moves, and an empty undo step must not be left behind.
    gRadius = 0;
    pressDragRelease(onAcross(), onUp());
    runTool(Fillet2Entity);
    EXPECT_EQ(undoList.UndoCount(), 0);
    EXPECT_EQ(live().size(), 2u);
}

TEST_F(CornerToolTest, TheDefaultsAreTenMillimetresInAMetricDocumentAndInchValuesOtherwise)
{
    // The unit is a shared preference, so it is put back at the end for the tests that follow.
    const short saved = prefs->unitGroup->UnitType;
    const struct {
        short unit;
        double radius, length;
    } cases[] = {
        {UNIT_Millimeter, UNIT_ConvertFrom(10, UNIT_Millimeter), UNIT_ConvertFrom(10, UNIT_Millimeter)},
        {UNIT_Centimeter, UNIT_ConvertFrom(10, UNIT_Millimeter), UNIT_ConvertFrom(10, UNIT_Millimeter)},
        {UNIT_Inch, 0.5, 0.25},
    };
    for (const auto& c : cases) {
        prefs->unitGroup->UnitType = c.unit;
        CORNER_FixDefaults();
        EXPECT_NEAR(gRadius, c.radius, 1e-12) << c.unit;
        EXPECT_NEAR(gChamferLength, c.length, 1e-12) << c.unit;
    }
    // The palette fixes them at its first build only: a later build, after
    // a change of unit, leaves the values as they are. It hangs under the
    // tools palette.
    const auto makeTools = [] {
        auto* tools = new PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 0, 0);
        tools->SetGeometry1D(PopUpClass::OneColumn, kToolsItemWidth, kToolsItemHeight);
        tools->SetMenuID(kToolsPaletteId);
        // Blank items up to the full count, so that the item the corner palette hangs under
        // exists.
        for (int i = 0; i < TOOLS_ItemCount; ++i) tools->AddItemPict(1, "", "", "");
        return tools->Create(0) != 0;
    };
    ASSERT_TRUE(makeTools());
    CORNER_menu();
    ASSERT_NE(corner_popup, nullptr);
    EXPECT_EQ(corner_popup->PaletteId(), TOOLS_Fillet) << "hung under item 9 with its id";
    EXPECT_EQ(corner_popup->InternalName(), "Corner:");
    // Values that differ from the defaults, together with a metric unit: if the second build fixed
    // the defaults again, both numbers would change to the converted 10 mm.
    gRadius = 7;
    gChamferLength = 3;
    prefs->unitGroup->UnitType = UNIT_Millimeter;
    // Takes down the palettes so that the next CORNER_menu has to build anew.
    POPUP_CleanUp();
    ASSERT_TRUE(makeTools());
    CORNER_menu();
    prefs->unitGroup->UnitType = saved;
    POPUP_CleanUp();
    // The palette it pointed to went with the cleanup.
    corner_popup = nullptr;
    EXPECT_EQ(gRadius, 7);
    EXPECT_EQ(gChamferLength, 3);
}

// ---------------------------------------------------------------- three curves

TEST_F(CornerToolTest, FilletThreeRoundsASlotEndAndOptionKeepsAllThree)
{
    for (bool option : {false, true}) {
        // Two parallel lines joined by a third at the top.
        const Pt3D bl = model(150, 300), tl = model(150, 100), tr = model(350, 100), br = model(350, 300);
        LineClass* left = line(bl, tl);
        LineClass* top = line(tl, tr);
        LineClass* right = line(br, tr);
        if (option) hold(host::kModOption);
        // The drag supplies the first side and the middle line; the third curve needs a press of
        // its own.
        pressDragRelease(model(150, 200), model(250, 100));
        const auto [x3, y3] = at(model(350, 200));
        move(x3, y3);
        press(x3, y3);
        release(x3, y3);
        hold(0);
        move(x3, y3);
        runTool(Fillet3Curves);
        const auto arcs = liveOf<CircleClass>(ENT_CIRCLE);
        ASSERT_EQ(arcs.size(), 1u) << option;
        CircleClass* arc = arcs[0];
        // The sides are 200 window units apart, so the radius is 100 and the centre falls at (250,
        // 200), 100 from all three lines. The arc meets the sides at (150, 200) and (350, 200),
        // which is where they are cut back below.
        const double r = (tr - tl).length() / 2;
        EXPECT_NEAR(arc->Radius(), r, 1e-6) << option;
        for (LineClass* l : {left, top, right}) EXPECT_NEAR(distanceTo(l, arc->Center()), r, 1e-6) << option;
        if (!option) {
            // The arc touches the middle line at one point and takes its place, so that line is
            // deleted, not shortened.
            EXPECT_NE(top->m_flags.deleted, 0) << "the middle line is removed";
            EXPECT_NE(lineBetween(bl, model(150, 200), 1e-6), nullptr) << "the left line cut back";
            EXPECT_NE(lineBetween(br, model(350, 200), 1e-6), nullptr) << "the right line cut back";
            EXPECT_EQ(liveOf<LineClass>(ENT_LINE).size(), 2u);
        } else {
            EXPECT_EQ(liveOf<LineClass>(ENT_LINE).size(), 3u) << "all three kept";
        }
        EXPECT_EQ(undoList.UndoCount(), 1);
        UNDO_UndoCmd(0);
        // One undo brings back the removed middle line together with the full sides; with Option
        // it just takes away the arc.
        EXPECT_EQ(live().size(), 3u);
        EXPECT_EQ(givenUpInList(), 0);
        script.clear();
        thelist->FreeList(1);
        undoList.Clear();
    }
}

} // namespace
