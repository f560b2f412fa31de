// The Shift hooks of the selection, the closest-curve pick and the name
// tracker.
#include "input/shift_select.h"

#include <string>
#include <vector>

#include "base/international_strings.h"
#include "entities/core/entity_hooks.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "seltool_fixture.h"
#include "ui/dialog.h"

namespace {

// What reached the prompt line: "kind:text".
std::vector<std::string>* gSelToolPrompts = nullptr;
std::string gSelToolInstruction;

class SelToolShift : public seltool_testing::SelToolTest {
protected:
    void SetUp() override
    {
        SelToolTest::SetUp();
        ENTSEL_ResetShiftState();
        gSelToolPrompts = &prompts;
        DLGC_Hooks().promptMessage = [](short kind, short, const char* text) {
            gSelToolPrompts->push_back(std::to_string(kind) + ":" + (text != nullptr ? text : ""));
        };
        ENT_Hooks().promptInstruction = [] { return gSelToolInstruction; };
    }
    void TearDown() override
    {
        ENTSEL_ResetShiftState();
        gSelToolPrompts = nullptr;
        DLGC_Hooks().promptMessage = nullptr;
        SelToolTest::TearDown();
    }
    void shift(long state) { globals->keyState[GlobalClass::shiftKeyState] = state; }

    std::vector<std::string> prompts;
};

} // namespace

TEST_F(SelToolShift, TheSelectionLoopsHookTakesTheHintOffWhileShiftIsHeld)
{
    const std::string hint = ISTR_Text(912);
    gSelToolInstruction = "Pick lines" + hint;
    // One row per event of the fetch: the Shift state, the hook's answer,
    // ShiftKeyHit after it and what the prompt showed.
    struct Step {
        long state;
        short answer;
        short hit;
        std::vector<std::string> shown;
    };
    const Step steps[] = {
        {120, 2, 1, {"2:Pick lines"}},
        {120, 0, 1, {}},
        {-1, 0, 0, {"2:Pick lines" + hint}},
        {300, 2, 1, {"2:Pick lines"}},
    };
    lastShiftID = -2;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.state);
        prompts.clear();
        shift(s.state);
        EXPECT_EQ(CheckShiftKey(0), s.answer);
        EXPECT_EQ(ShiftKeyHit, s.hit);
        EXPECT_EQ(prompts, s.shown);
    }
}

TEST_F(SelToolShift, ReleasingShiftEndsTheExtensionAndTheClosestCurvePick)
{
    struct Hook {
        const char* what;
        short (*hook)(short);
        short* flag;
        long* last;
    };
    static long closestUnused = 0;
    const Hook hooks[] = {{"extension", ENTSEL_AbortExtend, &gAbort, &lastExtendID},
                          {"closest curves", ENTSEL_AbortClosest, &gCAbort, &closestUnused}};
    struct Step {
        long state;
        short answer;
        short flag;
    };
    const Step steps[] = {{40, 2, 0}, {40, 0, 0}, {-1, 0, 1}, {41, 2, 0}, {0, 0, 1}};
    for (const Hook& h : hooks) {
        SCOPED_TRACE(h.what);
        ENTSEL_ResetShiftState();
        for (const Step& s : steps) {
            SCOPED_TRACE(s.state);
            prompts.clear();
            shift(s.state);
            EXPECT_EQ(h.hook(0), s.answer);
            EXPECT_EQ(*h.flag, s.flag);
            if (s.flag != 0) {
                EXPECT_EQ(prompts, (std::vector<std::string>{"5:"}));
            }
        }
    }
}

TEST_F(SelToolShift, ANewPressOfShiftRunsTheExtensionOncePerPress)
{
    const std::string note = "4:" + ISTR_Text(891);
    struct Step {
        long state;
        short answer;
        std::vector<std::string> shown;
    };
    // A new tool is chosen: the extension loop that a press runs ends at once.
    NewOption = 1;
    const Step steps[] = {
        {77, 2, {note}},
        {77, 0, {}}, // the same press, a later event
        {-1, 0, {"5:"}},
        {90, 2, {note}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.state);
        prompts.clear();
        shift(s.state);
        EXPECT_EQ(ENTSEL_ExtendSelectOptions(0), s.answer);
        EXPECT_EQ(prompts, s.shown);
    }
}

// ---- The closest-curve pick ----

namespace {

class SelToolClosest : public seltool_testing::SelToolTest {};

} // namespace

TEST_F(SelToolClosest, CurvesAreTabledNearestFirstByTheirDistanceInTheView)
{
    const Pt3D click(500, 500, 0);
    LineClass* above = line(Pt3D(400, 600, 0), Pt3D(600, 600, 0));   // 100 away
    LineClass* below = line(Pt3D(400, 450, 0), Pt3D(600, 450, 0));   // 50 away
    LineClass* right = line(Pt3D(800, 0, 0), Pt3D(800, 1000, 0));    // 300 away
    LineClass* twin = line(Pt3D(400, 550, 0), Pt3D(600, 550, 0));    // 50 away, made later
    // Out of the view plane: the distance is measured in the view.
    LineClass* raised = line(Pt3D(400, 520, 80), Pt3D(600, 520, 80)); // 20 away
    // Left out: hidden, locked, not a curve, refused by the request.
    LineClass* hidden = line(Pt3D(400, 501, 0), Pt3D(600, 501, 0));
    hidden->m_flags.shown = 0;
    LineClass* locked = line(Pt3D(400, 502, 0), Pt3D(600, 502, 0));
    locked->m_flags.locked = 1;
    Pt3D on(500, 503, 0);
    add(new PointClass(on));
    CircleClass* circle = add(new CircleClass(Pt3D(500, 500, 0), 10.0));

    SelectStruct req;
    req.typeMask[ENT_CIRCLE] = 0;
    EXPECT_EQ(ENTSEL_RankClosestCurves(req, click), 5);
    EXPECT_EQ(tabled(), (std::vector<EntData*>{raised, twin, below, above, right}));
    const Pt3D expectedNear[] = {Pt3D(500, 520, 80), Pt3D(500, 550, 0), Pt3D(500, 450, 0), Pt3D(500, 600, 0),
                                 Pt3D(800, 500, 0)};
    for (long r = 0; r < gSelect->Count(); ++r) {
        const Pt3D got = gSelect->Record(r).points[0];
        EXPECT_NEAR((got - expectedNear[r]).length(), 0.0, 1e-6) << "record " << r;
        EXPECT_EQ(gSelect->Record(r).ent->m_flags.selected, 0) << "the objects are not selected";
    }
    // The request decides; hidden and locked curves come in when it asks.
    req.typeMask[ENT_CIRCLE] = 1;
    req.pickHidden = 1;
    req.pickLocked = 1;
    EXPECT_EQ(ENTSEL_RankClosestCurves(req, click), 8);
    EXPECT_EQ(gSelect->Record(0).ent, hidden);
    EXPECT_EQ(gSelect->Record(1).ent, locked);
    EXPECT_EQ(gSelect->Record(2).ent, circle);
}

TEST_F(SelToolClosest, ACurveSeenEndOnIsRankedByItsNearerEnd)
{
    // Along the view direction: it shows as a point at (700, 500).
    LineClass* endOn = line(Pt3D(700, 500, 0), Pt3D(700, 500, 50));
    LineClass* farther = line(Pt3D(900, 0, 0), Pt3D(900, 1000, 0));
    EXPECT_EQ(ENTSEL_RankClosestCurves(SelectStruct(), Pt3D(500, 500, 0)), 2);
    EXPECT_EQ(tabled(), (std::vector<EntData*>{endOn, farther}));
    EXPECT_NEAR((gSelect->Record(0).points[0] - Pt3D(700, 500, 0)).length(), 0.0, 1e-6) << "the start on a tie";
}

// ---- The name tracker ----

namespace {

class SelToolTracker : public seltool_testing::SelToolTest {
protected:
    void SetUp() override
    {
        SelToolTest::SetUp();
        SNAPPTS_InstallHooks();
        SmartCursor = new SCData;
        port->enableInvertMask();
        gSelect->trackedX = -1;
    }
    void TearDown() override
    {
        delete SmartCursor;
        SmartCursor = nullptr;
        SelToolTest::TearDown();
    }
    long inverted() const
    {
        long n = 0;
        for (uint8_t m : port->invertMask()) n += m != 0 ? 1 : 0;
        return n;
    }
    // Inverted pixels inside the rectangle.
    long invertedIn(int left, int top, int right, int bottom) const
    {
        long n = 0;
        const auto& mask = port->invertMask();
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += mask[static_cast<size_t>(y * port->width() + x)] != 0 ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(SelToolTracker, TheNameOfTheObjectUnderThePointerIsDrawnAndErasedInTheOverlay)
{
    LineClass* l = line(Pt3D(100, 500, 0), Pt3D(900, 500, 0));
    l->SetName("Rail");
    l->Regen();
    // Over the line (window row 500): its name beside the pointer.
    gSelect->SelectTracker(0, 300, 500);
    EXPECT_STREQ(gSelect->trackedName, "Rail");
    EXPECT_EQ(gSelect->trackedX, 305);
    EXPECT_EQ(gSelect->trackedY, 495);
    const long drawn = inverted();
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(invertedIn(305, 480, 400, 500), drawn) << "the name sits right of and above the pointer";
    // The same position again draws nothing more.
    gSelect->SelectTracker(0, 300, 500);
    EXPECT_EQ(inverted(), drawn);
    // Along the line the name follows the pointer.
    gSelect->SelectTracker(0, 600, 500);
    EXPECT_EQ(gSelect->trackedX, 605);
    EXPECT_EQ(invertedIn(605, 480, 700, 500), drawn);
    EXPECT_EQ(inverted(), drawn);
    // Away from every object the name goes and the overlay is clear again.
    gSelect->SelectTracker(0, 600, 100);
    EXPECT_EQ(gSelect->trackedX, -1);
    EXPECT_EQ(inverted(), 0);
}
