// The dimension animation dialog on the test clock: the frames and their
// timing, the stop that puts the text and the model back and leaves the
// undo list alone, the step buttons, loop and rebound, a second dimension,
// the refusals, and the settings kept in "DcmVcr".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "annotation/text.h"
#include "base/edition.h"
#include "kernel/kernel.h"
#include "sketch/constraint.h"
#include "sketch/sketch_geometry.h"
#include "base/ini_file.h"
#include "entities/solids/solid.h"
#include "platform/controls.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_text.h"
#include "document/undo.h"
#include "sketch/constraint_creation.h"
#include "sketch/equation_dialog.h"
#include "sketch/variables.h"
#include "sketch_tools_fixture.h"
#include "tools/dimensions/dimension_tool_services.h"
#include "tools/dimensions/radial_dimension_tools.h"
#include "tools/sketch/dimension_animation_dialog.h"

namespace sketch_tools_testing {
namespace {

using Vcr = qozDcmVcrDlgC;

// Gives each test a sketch holding one slanted line and a driving length dimension on it with the
// text 7.6. That text marks the state before an animation: the frames of the ranges used here
// never show 7.6, so finding it again proves that the stop restored it.
class DimensionAnimationTest : public SketchToolsTest {
protected:
    void SetUp() override
    {
        SketchToolsTest::SetUp();
        Pt3D n(0, 0, 1), x(1, 0, 0);
        EntData* plane = nullptr;
        sketch = Create2DSketchEntity(Pt3D(), n, x, &plane);
        ASSERT_NE(sketch, nullptr);
        edge = line(Pt3D(0, 0, 0), Pt3D(7, 3, 0));
        // This link makes the line a curve of the sketch. A dimension on a line without it is
        // refused, as the test of the refusals shows.
        LINK_AddPCLink(edge, sketch, LINK_SKETCH, 0, 2);
        dim = dimensionOn(edge, "7.6");
    }
    DimenClass* dimensionOn(EntData* on, const char* value)
    {
        // A driving length of the curve, made as the dimension tool makes
        // it: regenerated, then given its typed value.
        auto* d = new DimenClass();
        d->m_flags.subType = DIMKIND_Length;
        d->Settings().dimFlags |= DIMFLAG_Driving;
        if (on != nullptr) LINK_AddPCLink(on, d, LINK_DIMENSION, 0, 1);
        thelist->Insert(d);
        // Regenerated before the text is set, so the typed value is the last thing written. The
        // link and the insertion come first, since the regeneration works from the curve.
        d->Regen();
        EXPECT_NE(d->SetTextStr(DIMEN_ItemValue, value), nullptr);
        d->Settings().autoText = 0;  // a typed value
        return d;
    }
    // Writes the dialog's section of the settings file. Call it before a dialog is constructed:
    // the constructor reads the values, so a dialog that is already open would keep its old ones.
    static void settings(double start, double end, unsigned steps, double delay, bool loop = false,
                         bool rebound = false)
    {
        IniFile ini(DLGC_DialogsIniPath(), true);
        ini.PutDFLOAT("DcmVcr", "StartVal", start);
        ini.PutDFLOAT("DcmVcr", "EndVal", end);
        ini.PutUINT16("DcmVcr", "Steps", static_cast<unsigned short>(steps));
        ini.PutDFLOAT("DcmVcr", "Delay", delay);
        ini.PutBool("DcmVcr", "Loop", loop);
        ini.PutBool("DcmVcr", "Rebound", rebound);
    }
    // Gives an empty string when the dimension has no value text. valueOf turns that into 0, the
    // same as a frame showing 0, so compare the text where the difference matters.
    static std::string textOf(DimenClass* d)
    {
        TextClass* t = nullptr;
        DIMEN_GetDimensionValue(d, &t, 0);
        return t != nullptr && t->GetText() != nullptr ? t->GetText() : "";
    }
    static double valueOf(DimenClass* d) { return std::atof(textOf(d).c_str()); }
    // Advances the clock a tick at a time until the frame changes or the
    // animation stops (at most `limit` ticks): the ticks it took.
    long nextFrame(Vcr& vcr, long limit = 200)
    {
        // Both the frame number and the value are remembered, and a change in either one counts as
        // a new frame.
        const unsigned short frame = vcr.Frame();
        const double value = vcr.CurrentValue();
        for (long t = 1; t <= limit; ++t) {
            // The clock has to move before the timers are run, because they compare against it.
            // Going one tick at a time is what makes the returned count exact.
            clock.advanceTicks(1);
            qozTimer::Timers().TickTock();
            // A stop also ends the wait and returns a positive count, so callers look at State()
            // to tell it from a frame. Called on a paused dialog, this returns 1 after the first
            // tick.
            if (vcr.State() != Vcr::ePlay || vcr.Frame() != frame || vcr.CurrentValue() != value) return t;
        }
        return -1;
    }
    // The dialog opened (modeless, as the animate tool shows it), animating
    // the dimension when one is given.
    struct Open {
        // Managing comes before the dimension is handed over, and SetDimToAnimate starts playing
        // at once. With valid settings frame 0 is therefore already on the dimension when the
        // constructor returns.
        explicit Open(DimenClass* d) : vcr(nullptr, 0, 0x8000000)
        {
            // The frame timer took the pump's tick hook: notes are closed too.
            SYS_SetTickHook(pumpTick);
            vcr.Manage();
            if (d != nullptr) vcr.SetDimToAnimate(d, 1);
        }
        // Runs before the vcr member is destroyed, so the dialog is closed while it is still
        // whole.
        ~Open() { vcr.Unmanage(); }
        Vcr vcr;
    };
    // Follows the dialog's control to its system record and reads the flag there. A control that
    // cannot be found counts as disabled, so a check for disabled says more when the same id is
    // also seen enabled.
    static bool enabled(const Vcr& vcr, unsigned id)
    {
        qozControl* control = vcr.FindControl(id);
        ControlClass* c = control != nullptr ? SYS_ControlRecord(control->GetSysObj()) : nullptr;
        return c != nullptr && c->control != nullptr && c->control->enabled;
    }
    SolidClass* sketch = nullptr;
    LineClass* edge = nullptr;
    DimenClass* dim = nullptr;
};

TEST_F(DimensionAnimationTest, TwentyStepsPlayTwentyOneFramesThirtyTicksApartAndStopPutsTheModelBack)
{
    settings(1, 10, 20, 0.5);
    // The user's own last command, which the animation must leave on top.
    undo->InitList("the user's");
    edge->Undo(UNDO_PTS, 0);
    undo->CloseList();
    // The pointer is kept as well as the count, because a command swapped for another would leave
    // the count unchanged.
    UndoCmd* usersCommand = undo->TopUndoCmd();
    const long commands = undo->UndoCount();
    const Pt3D start = edge->GetPts(0), end = edge->GetPts(1);

    Open open(dim);
    Vcr& vcr = open.vcr;
    ASSERT_EQ(vcr.State(), Vcr::ePlay);
    // Frame 0 is on show already, so twenty more frames make the twenty-one.
    std::vector<double> frames{valueOf(dim)};
    while (frames.size() < 21) {
        // The clock runs at 60 ticks a second, so a delay of 0.5 seconds is 30 ticks.
        ASSERT_EQ(nextFrame(vcr), 30) << "frame " << frames.size();
        frames.push_back(valueOf(dim));
    }
    // The step is (10 - 1) / 20 = 0.45; frame 7, for example, shows 1 + 3.15 = 4.15.
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_NEAR(frames[i], 1.0 + 0.45 * i, 1e-6) << "frame " << i;
    EXPECT_EQ(frames.back(), 10.0);
    // Reaching the end value does not stop the animation: the last frame is held for a full delay
    // first.
    EXPECT_EQ(vcr.State(), Vcr::ePlay);
    // What the frames' regeneration did to the sketch goes back at the stop.
    edge->SetPts(1, Pt3D(1, 2, 0));
    EXPECT_EQ(nextFrame(vcr), 30);
    EXPECT_EQ(vcr.State(), Vcr::eStop) << "one more tick stops";
    EXPECT_EQ(textOf(dim), "7.6") << "the text put back";
    EXPECT_TRUE(edge->GetPts(0).x == start.x && edge->GetPts(0).y == start.y && edge->GetPts(1).x == end.x &&
                edge->GetPts(1).y == end.y)
        << "every point as before";
    // Frames and stop together must leave no command of their own behind.
    EXPECT_EQ(undo->UndoCount(), commands);
    EXPECT_EQ(undo->TopUndoCmd(), usersCommand) << "the last command is still the user's";
}

TEST_F(DimensionAnimationTest, OneStepDisablesPlayAndTwoShowStartMiddleAndEnd)
{
    // A single step is refused by the settings check, so the dialog stays stopped and the
    // dimension's text is untouched. The inner block closes this dialog before the settings are
    // written again for the next.
    settings(0, 4, 1, 0.1);
    {
        Open open(dim);
        Vcr& vcr = open.vcr;
        EXPECT_FALSE(vcr._SettingsOK());
        EXPECT_EQ(vcr.State(), Vcr::eStop);
        EXPECT_EQ(textOf(dim), "7.6");
    }
    settings(0, 4, 2, 0.1);
    Open open(dim);
    Vcr& vcr = open.vcr;
    // Two steps over 0 to 4 advance by 2. The stop after the last frame ends the loop before
    // another value is stored, leaving exactly three.
    std::vector<double> frames{valueOf(dim)};
    while (nextFrame(vcr) > 0 && vcr.State() == Vcr::ePlay) frames.push_back(valueOf(dim));
    EXPECT_EQ(frames, (std::vector<double>{0, 2, 4}));
}

TEST_F(DimensionAnimationTest, LoopAndReboundSequences)
{
    // Expected orders for 0 to 3 in three steps. Loop jumps from 3 straight to 0. Rebound turns at
    // 3 without repeating it and stops after 1, not showing 0 again. With both, 0 is shown once at
    // the lower turn and the play goes on.
    struct Case {
        const char* name;
        bool loop, rebound;
        std::vector<double> expected;  // the first frames
        bool stops;
    } cases[] = {
        {"loop", true, false, {0, 1, 2, 3, 0, 1, 2, 3, 0}, false},
        {"rebound", false, true, {0, 1, 2, 3, 2, 1}, true},
        {"loop and rebound", true, true, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        settings(0, 3, 3, 0.1, k.loop, k.rebound);
        // A new dialog for each case, as the settings are taken up at construction.
        Open open(dim);
        Vcr& vcr = open.vcr;
        std::vector<double> frames{valueOf(dim)};
        while (frames.size() < k.expected.size()) {
            ASSERT_GT(nextFrame(vcr), 0);
            ASSERT_EQ(vcr.State(), Vcr::ePlay);
            frames.push_back(valueOf(dim));
        }
        EXPECT_EQ(frames, k.expected);
        // One step past the listed frames shows whether the sequence has ended or goes on.
        nextFrame(vcr);
        EXPECT_EQ(vcr.State() == Vcr::eStop, k.stops);
        // The looping cases never stop by themselves, so they are stopped here before the text is
        // checked.
        vcr._SetState(Vcr::eStop);
        EXPECT_EQ(textOf(dim), "7.6");
    }
}

TEST_F(DimensionAnimationTest, PausingAtFrameSevenAndGoingToStartShowsTheStartValue)
{
    settings(1, 10, 20, 0.5);
    Open open(dim);
    Vcr& vcr = open.vcr;
    while (vcr.Frame() < 7) ASSERT_GT(nextFrame(vcr), 0);
    EXPECT_EQ(vcr._SetState(Vcr::ePause), Vcr::ePause);
    // 100 ticks cover more than three delays of 30, so a timer still running would have shown
    // further frames.
    for (int t = 0; t < 100; ++t) {
        clock.advanceTicks(1);
        qozTimer::Timers().TickTock();
    }
    EXPECT_EQ(vcr.Frame(), 7) << "no frames while paused";
    // Going to the start is an action and not a state to stay in: the call returns the pause that
    // it leaves the dialog in.
    EXPECT_EQ(vcr._SetState(Vcr::eGotoStart), Vcr::ePause);
    EXPECT_EQ(vcr.Frame(), 0);
    EXPECT_EQ(valueOf(dim), 1.0);
    // The action values of the enumeration are also the ids of their buttons, which is why one can
    // be passed to enabled().
    EXPECT_FALSE(enabled(vcr, Vcr::eStepPrev)) << "\"<\" disabled at frame 0";
    vcr._SetState(Vcr::eStepNext);
    EXPECT_EQ(vcr.Frame(), 1);
    // One step from the start value: 1 + 0.45.
    EXPECT_NEAR(valueOf(dim), 1.45, 1e-9);
    vcr._SetState(Vcr::eGotoEnd);
    EXPECT_EQ(valueOf(dim), 10.0);
    EXPECT_FALSE(enabled(vcr, Vcr::eStepNext));
    // Stopping from a pause must restore the text just as stopping from play does.
    vcr._SetState(Vcr::eStop);
    EXPECT_EQ(textOf(dim), "7.6");
}

TEST_F(DimensionAnimationTest, ASecondDimensionStopsTheFirstAndStartsItself)
{
    settings(1, 10, 20, 0.5);
    LineClass* other = line(Pt3D(0, 4, 0), Pt3D(2, 4, 0));
    LINK_AddPCLink(other, sketch, LINK_SKETCH, 0, 2);
    // Its text of 2 differs from the first dimension's 7.6 and from the start value 1, so a mix-up
    // between the two would show.
    DimenClass* second = dimensionOn(other, "2");
    Open open(dim);
    Vcr& vcr = open.vcr;
    nextFrame(vcr);
    EXPECT_NE(textOf(dim), "7.6");
    // The call returns the dimension that was being animated until now, after putting its text
    // back.
    EXPECT_EQ(vcr.SetDimToAnimate(second, 1), dim);
    EXPECT_EQ(textOf(dim), "7.6") << "the first put back";
    EXPECT_EQ(vcr.State(), Vcr::ePlay);
    // The new animation begins at its own frame 0 and does not carry on from the first one's
    // position.
    EXPECT_EQ(valueOf(second), 1.0);
    vcr._SetState(Vcr::eStop);
    EXPECT_EQ(textOf(second), "2");
}

TEST_F(DimensionAnimationTest, ADelayOfZeroGivesAFramePerPassOfThePump)
{
    settings(0, 5, 5, 0);
    Open open(dim);
    Vcr& vcr = open.vcr;
    // With a period of 0 the timer is due whenever the timers are run, so each TickTock call below
    // brings one frame although the clock stands still.
    EXPECT_EQ(vcr.Timer()->GetPeriod(), 0u);
    for (int i = 1; i <= 5; ++i) {
        qozTimer::Timers().TickTock();
        EXPECT_EQ(vcr.Frame(), i) << "without the clock moving";
    }
    vcr._SetState(Vcr::eStop);
}

TEST_F(DimensionAnimationTest, FieldsAreDisabledOutsideStopAndRefusalsGiveTheirMessage)
{
    settings(1, 10, 20, 0.5);
    {
        // Opened without a dimension the dialog is stopped, which gives the enabled state to
        // compare with.
        Open open(nullptr);
        Vcr& vcr = open.vcr;
        EXPECT_TRUE(enabled(vcr, 103));
        vcr.SetDimToAnimate(dim, 1);
        // The same fields are locked during play, and the check after the pause shows that pausing
        // does not unlock them.
        for (unsigned id : {103u, 105u, 107u, 109u, 110u, 111u}) EXPECT_FALSE(enabled(vcr, id)) << id;
        vcr._SetState(Vcr::ePause);
        EXPECT_FALSE(enabled(vcr, 103));
        vcr._SetState(Vcr::eStop);
        EXPECT_TRUE(enabled(vcr, 103));
    }
    // This line is never linked to a sketch, so its dimension has a value but nothing to solve.
    // The next dimension is in the list without any value text. They are refused with different
    // messages.
    DimenClass* loose = dimensionOn(line(Pt3D(9, 9, 0), Pt3D(10, 9, 0)), "1");
    DimenClass* textless = new DimenClass();
    thelist->Insert(textless);
    Open open(nullptr);
    Vcr& vcr = open.vcr;
    vcr.SetDimToAnimate(textless, 1);
    EXPECT_EQ(vcr.State(), Vcr::eStop);
    // Fatal, because the line below reads the first note.
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(notes()[0], text(4907));
    clock.advanceTicks(600);
    vcr.SetDimToAnimate(loose, 1);
    EXPECT_EQ(vcr.State(), Vcr::eStop);
    ASSERT_EQ(notes().size(), 2u);
    EXPECT_EQ(notes()[1], text(4910));
}

TEST_F(DimensionAnimationTest, TheSettingsPersistInTheirSection)
{
    settings(2, 8, 6, 0.25, true, false);
    {
        // Never managed or shown: construction alone must load the settings.
        Vcr vcr(nullptr, 0, 0);
        EXPECT_EQ(vcr.StartValue(), 2);
        EXPECT_EQ(vcr.EndValue(), 8);
        EXPECT_EQ(vcr.Steps(), 6);
        EXPECT_EQ(vcr.Delay(), 0.25);
        EXPECT_EQ(vcr.Loop(), 1);
        EXPECT_EQ(vcr.Rebound(), 0);
    }
    // Read after the dialog above is destroyed, so its closing must have kept the section intact.
    // The defaults passed here differ from the expected values, and a lost key would fail.
    IniFile ini(DLGC_DialogsIniPath(), false);
    EXPECT_EQ(ini.GetDFLOAT("DcmVcr", "EndVal", 0), 8);
    EXPECT_EQ(ini.GetUINT16("DcmVcr", "Steps", 0), 6);
    EXPECT_TRUE(ini.GetBool("DcmVcr", "Loop", false));
}

}  // namespace
}  // namespace sketch_tools_testing

namespace sketch_tools_testing {
namespace {

// In an edition with the solver each frame solves the sketch for the new
// value and regenerates what it drives: a rectangle whose width is the
// animated dimension and twenty extrusions of it. Every frame shows the
// extrusions at the frame's width; the stop gives back the first body.
TEST_F(DimensionAnimationTest, TheFeaturesASketchDrivesFollowEveryFrame)
{
    ASSERT_EQ(rtiMgr.PushRuntimeFlavor(rtiKestro), 1);
    Pt3D n(0, 0, 1), x(1, 0, 0);
    EntData* plane = nullptr;
    SolidClass* part = Create2DSketchEntity(Pt3D(0, 0, 5), n, x, &plane);
    ASSERT_NE(part, nullptr);
    const Pt3D c[4] = {Pt3D(0, 0, 5), Pt3D(2, 0, 5), Pt3D(2, 1, 5), Pt3D(0, 1, 5)};
    LineClass* sides[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The remainder brings the last side back to corner 0, which closes the rectangle.
        sides[i] = line(c[i], c[(i + 1) % 4]);
        LINK_AddPCLink(sides[i], part, LINK_SKETCH, 0, 2);
    }
    // Ties the end of each side, id -3 at parameter 1, to the start of the next, id -1. Without
    // these joints a new width would move one side and leave its neighbours behind.
    for (int i = 0; i < 4; ++i) {
        auto* meet = new DCMClass(DCM_COINCIDENT);
        meet->pointId1 = -3;
        meet->pointId2 = -1;
        meet->param1 = 1.0;
        DCM_InsertConstraint(meet, {sides[i], sides[(i + 1) % 4]});
    }
    // Sides 0 and 2 are horizontal, 1 and 3 vertical. The height has no dimension, so the volume
    // checks below also expect it to stay 1 while the width changes.
    for (int i : {0, 2}) DCM_InsertConstraint(new DCMClass(DCM_HORIZONTAL), {sides[i]});
    for (int i : {1, 3}) DCM_InsertConstraint(new DCMClass(DCM_VERTICAL), {sides[i]});
    // The width, as the solver's driving dimensions are tied to a curve.
    auto* width = new DimenClass();
    width->m_flags.subType = DIMKIND_Parallel;
    width->Settings().dimFlags |= DIMFLAG_Driving;
    ASSERT_NE(width->SetTextStr(DIMEN_ItemValue, "2"), nullptr);
    width->Settings().autoText = 0;  // a typed value
    // The dimension is tied to the bottom side through the LINK_DIM_TEXT class, unlike the
    // fixture's dimension, which uses LINK_DIMENSION.
    LINK_AddPCLink(sides[0], width, LINK_DIM_TEXT, 0, 1);
    thelist->Insert(width);
    constexpr int kFeatures = 20;
    std::vector<SolidClass*> features;
    for (int k = 0; k < kFeatures; ++k) {
        auto* f = new SolidClass();
        f->m_flags.SetSubType(4);
        // The depths run from 1.0 to 2.9 in steps of 0.1, so every feature has a volume of its
        // own.
        f->data.values[0] = 1.0 + 0.1 * k;  // depth
        f->data.values[6] = 1.0;            // along +z
        f->data.options[0] = f->data.options[1] = 1;
        thelist->Insert(f);
        // The sketch is the parent of each extrusion; through this link a solved sketch reaches
        // the features it drives.
        LINK_AddPCLink(part, f, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_ORDINARY);
        features.push_back(f);
    }
    // The sketch is solved before the features are regenerated, as they are built from its curves.
    ASSERT_EQ(DCM_SketchRegen(part, 1), 1);
    for (SolidClass* f : features) ASSERT_EQ(f->Regen(), 1);
    // Gives -1 when the body has no closed volume, a value that no expected volume can match.
    const auto volumeOf = [](SolidClass* f) {
        double v = -1;
        return GEI_ClosedVolume(f, &v) == 1 ? v : -1.0;
    };
    ASSERT_NEAR(volumeOf(features[0]), 2.0, 1e-9) << "2 by 1, 1 deep";

    // Four steps from 1 to 3 give the widths 1, 1.5, 2, 2.5 and 3.
    settings(1, 3, 4, 0.1);
    Open open(width);
    Vcr& vcr = open.vcr;
    ASSERT_EQ(vcr.State(), Vcr::ePlay);
    std::vector<double> frameMs;
    // The checks come before the advance, so the first frame, on show since the dialog opened, is
    // covered too. The fifth pass ends in the stop.
    do {
        const double w = vcr.CurrentValue();
        EXPECT_NEAR((sides[0]->GetPts(1) - sides[0]->GetPts(0)).length(), w, 1e-9) << "the width at " << w;
        // Checks the shallowest and the deepest feature: at width 1.5 they hold 1.5 and 1.5 * 2.9
        // = 4.35.
        for (int k : {0, kFeatures - 1})
            EXPECT_NEAR(volumeOf(features[k]), w * (1.0 + 0.1 * k), 1e-6) << "feature " << k << " at " << w;
        // Measures real time, while the dialog runs on the test clock. The longest frame is
        // reported at the end but not asserted, so a slow machine does not fail the test.
        const auto before = std::chrono::steady_clock::now();
        // 0.1 seconds at 60 ticks a second is 6 ticks.
        ASSERT_EQ(nextFrame(vcr), 6) << "a tenth of a second apart";
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    } while (vcr.State() == Vcr::ePlay);
    EXPECT_EQ(frameMs.size(), 5u) << "five frames from 1 to 3";
    EXPECT_NEAR(volumeOf(features[0]), 2.0, 1e-9) << "the stop gives back the first body";
    double longest = 0;
    for (double ms : frameMs) longest = std::max(longest, ms);
    RecordProperty("longest_frame_ms", std::to_string(longest));
    std::printf("frames of %d features: longest %.1f ms against a delay of 100 ms\n", kFeatures, longest);
}

// A length that the dimension tool makes and places on a sketch's curve,
// with dimensions constrained as in Sketch Mode, drives: the Equations
// window lists its variable among the sketch's distances, and Animate plays
// it as a driving dimension, the curve following each frame, and puts it
// back at the stop.
TEST_F(DimensionAnimationTest, ADimensionMadeOnTheSketchIsListedByTheEquationsAndAnimated)
{
    // The hooks and the setting are global. They are saved here and put back as soon as the
    // dimension is placed.
    const DimensionHooks savedHooks = DIMEN_Hooks();
    const uint8_t savedConstrain = globals->constrainDimensions;
    // With this hook and the setting below, placing the dimension makes it a driving one with a
    // variable, as the checks after it show.
    DIMEN_Hooks().distantConstraint = DCM_DistantConstraint;
    globals->constrainDimensions = 1;
    constexpr unsigned kUndoLength = 463;
    // A curve of its own, which the fixture's dimension does not hold.
    LineClass* curve = line(Pt3D(0, 5, 0), Pt3D(4, 8, 0));
    LINK_AddPCLink(curve, sketch, LINK_SKETCH, 0, 2);
    DimenClass* made = DIMTOOLS_MakeLength(curve, curve->GetPts(0), curve->GetPts(1));
    ASSERT_NE(made, nullptr);
    DIMTOOLS_Place(made, kUndoLength);
    DIMEN_Hooks() = savedHooks;
    globals->constrainDimensions = savedConstrain;
    EXPECT_NE(made->Settings().dimFlags & DIMFLAG_Driving, 0) << "it drives";
    ASSERT_NE(made->StoredName(), nullptr);
    // The dimension and its variable are matched by the stored name, so the name is checked for
    // null first.
    VarEquation* variable = DCM_FindVariable(made->StoredName());
    ASSERT_NE(variable, nullptr) << "the variable of its name";
    EXPECT_EQ(variable->varKind, VAR_KIND_DISTANCE);
    EXPECT_NEAR(variable->value, (curve->GetPts(1) - curve->GetPts(0)).length(), 1e-6);
    EXPECT_TRUE(_VarIsDisplayed(variable, sketch, 1, 0)) << "listed with the sketch's distances";
    // Window > Equations shows it in its grid.
    DLG_Equation(-2);
    ASSERT_NE(_pEquationDlg, nullptr);
    ASSERT_NE(_pEquationDlg->grid, nullptr);
    // A negative index would mean that the grid has no row of that name.
    EXPECT_GE(_pEquationDlg->grid->NameToIndex(made->StoredName(), 0), 0) << "a row of the Equations window";
    DLG_Equation(0);

    // Two steps from 2 to 4 show 2, 3 and 4. Opening shows 2, so the first advance must bring 3.
    settings(2, 4, 2, 0.1);
    // Taken before the dialog opens, because its first frame already changes the curve's length
    // from 5 to 2.
    const Pt3D start = curve->GetPts(0), end = curve->GetPts(1);
    Open open(made);
    Vcr& vcr = open.vcr;
    ASSERT_EQ(vcr.State(), Vcr::ePlay) << "Animate takes it as a driving dimension of the sketch";
    ASSERT_GT(nextFrame(vcr), 0);
    EXPECT_NEAR(valueOf(made), 3, 1e-9);
    EXPECT_NEAR((curve->GetPts(1) - curve->GetPts(0)).length(), 3, 1e-6) << "the curve follows the frame";
    // Plays the remaining frames. It also ends when nextFrame gives up with -1, so an animation
    // that hangs fails the check below instead of looping for ever.
    while (vcr.State() == Vcr::ePlay && nextFrame(vcr) > 0) {
    }
    EXPECT_EQ(vcr.State(), Vcr::eStop);
    EXPECT_TRUE((curve->GetPts(0) - start).length() < 1e-12 && (curve->GetPts(1) - end).length() < 1e-12)
        << "the curve put back";
}

}  // namespace
}  // namespace sketch_tools_testing
