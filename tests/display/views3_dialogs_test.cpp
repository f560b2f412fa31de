// The perspective distance dialog (validity of a typed distance, the live
// slider, Cancel putting the view back, the stored distance) and the render
// options dialog (lists and presets, the switches, the live transparency).
#include <cmath>

#include "views3_dialog_fixture.h"

using namespace views3_testing;

namespace {

// Drives the perspective distance, render options and view rotation dialogs by script and checks
// what they leave behind. A test stores its steps first, then makes the call that shows the
// dialog; the steps run during that call, and the checks after it see the values the dialog
// returned or stored. Checks inside the steps cover what must happen live, such as disabled
// buttons and previews, while those outside cover what OK keeps and Cancel puts back.
TEST_F(Views3DialogTest, ADistanceBelowTheLeastDisablesOkAndApplyUntilCorrected)
{
    using D = qozPerspectiveDistDlgC;
    // The stored value carries over from one row to the next: 0.001 enables the buttons again yet
    // leaves 0.5, and "abc" leaves the 0.0011 of the row before.
    const struct {
        const char* typed;
        bool buttons;
        double stored;
    } cases[] = {
        {"0.0009", false, 0.5}, // invalid: neither stored nor confirmable
        {"0.001", true, 0.5},   // the least itself: valid but not stored
        {"0.0011", true, 0.0011},
        {"abc", false, 0.0011}, // not a number
        {"2.5", true, 2.5},     // beyond the slider, still valid and stored
    };
    script<D>([&](qozDialog& d) {
        for (const auto& c : cases) {
            type(d, D::kDistanceId, c.typed);
            EXPECT_EQ(enabled(d, SYS_OID_OK), c.buttons) << c.typed;
            EXPECT_EQ(enabled(d, D::kApplyId), c.buttons) << c.typed;
            EXPECT_DOUBLE_EQ(VIEW_PerspectiveDistance(), c.stored) << c.typed;
        }
        // While invalid, OK does not end the dialog.
        type(d, D::kDistanceId, "0.0005");
        push(d, SYS_OID_OK);
        EXPECT_FALSE(d.IsTerminated());
        // A valid distance enables OK again, so the second push ends the dialog.
        type(d, D::kDistanceId, "0.75");
        push(d, SYS_OID_OK);
    });
    EXPECT_TRUE(VIEW_PerspectiveDistanceDialog());
    EXPECT_DOUBLE_EQ(VIEW_PerspectiveDistance(), 0.75);
}

TEST_F(Views3DialogTest, CancelPutsTheViewAndTheDistanceBack)
{
    using D = qozPerspectiveDistDlgC;
    // A copy, not a reference, because the view changes while the slider moves.
    const ViewData before = view->data;
    script<D>([&](qozDialog& d) {
        slide(d, D::kSliderId, 0.9);
        // The slider may land slightly off the value asked for, hence the tolerance.
        EXPECT_NEAR(VIEW_PerspectiveDistance(), 0.9, 0.01) << "the slider works live";
        EXPECT_NE(view->data.perspDist, before.perspDist) << "and the view in perspective follows it";
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_FALSE(VIEW_PerspectiveDistanceDialog());
    EXPECT_DOUBLE_EQ(VIEW_PerspectiveDistance(), 0.5);
    EXPECT_EQ(view->data.perspDist, before.perspDist);
    // The corners of the view must return as well as its distance.
    EXPECT_EQ(view->data.viewMin.x, before.viewMin.x);
    EXPECT_EQ(view->data.viewMax.y, before.viewMax.y);
}

TEST_F(Views3DialogTest, TheConfirmedDistancePersists)
{
    using D = qozPerspectiveDistDlgC;
    script<D>([&](qozDialog& d) {
        type(d, D::kDistanceId, "0.25");
        push(d, SYS_OID_OK);
    });
    ASSERT_TRUE(VIEW_PerspectiveDistanceDialog());
    // Replaces the value in memory, so 0.25 can come back only from what OK stored.
    VIEW_SetPerspectiveDistance(0.8);
    // Forces the settings to be read from the file again and not from the cached copy.
    IniFile::ForgetCopy(DLGC_DialogsIniPath());
    VIEW_RestorePerspectiveDistance();
    EXPECT_DOUBLE_EQ(VIEW_PerspectiveDistance(), 0.25);
}

TEST_F(Views3DialogTest, TheConfirmedFactorAndTheEyeDistanceMadeOfItAreKeptInTheGlobals)
{
    using D = qozPerspectiveDistDlgC;
    script<D>([&](qozDialog& d) {
        type(d, D::kDistanceId, "0.3");
        push(d, SYS_OID_OK);
    });
    ASSERT_TRUE(VIEW_PerspectiveDistanceDialog());
    EXPECT_DOUBLE_EQ(globals->perspectiveRatio, 0.3);
    ASSERT_TRUE(view->Perspective());
    // Checked first because two zeros would satisfy the comparison below.
    EXPECT_GT(globals->perspectiveDistance, 0);
    // The global holds the size of the distance without its sign.
    EXPECT_DOUBLE_EQ(globals->perspectiveDistance, std::fabs(view->data.perspDist)) << "the eye distance the view took";
}

TEST_F(Views3RenderOptionsTest, TheNowListGivesModesTwentyOneToTwentySixAndPresets)
{
    using D = qozRenderOptionsDlgC;
    // The names come sorted, not in the file's order of Studio, Default, Bright.
    EXPECT_EQ(RND_PresetNames(), (std::vector<std::string>{"Bright", "Default", "Studio"}));
    // Items 0 to 7 give modes 1 to 8, and items 8 to 13 give 21 to 26. From 14 on the mode is 27
    // and the item picks a sorted preset: 16 - 14 = 2 is Studio.
    const struct {
        unsigned item;
        short mode;
        const char* preset;
    } cases[] = {
        {0, 1, ""}, {7, 8, ""}, {8, 21, ""}, {13, 26, ""}, {14, 27, "Bright"}, {16, 27, "Studio"},
    };
    for (const auto& c : cases) {
        // The run before left its results in these members, so they are reset.
        preset.clear();
        nowMode = 3;
        EXPECT_EQ(run([&](qozDialog& d) {
                      choose(d, D::kNowListId, c.item);
                      // The static list counts from 0 and its modes from 1, so item 6 gives mode
                      // 7.
                      choose(d, D::kStaticListId, 6);
                      push(d, SYS_OID_OK);
                  }),
                  1);
        EXPECT_EQ(nowMode, c.mode) << c.item;
        EXPECT_EQ(staticMode, 7) << c.item;
        if (c.mode == 27) {
            EXPECT_EQ(preset, c.preset) << c.item;
        }
    }
}

TEST_F(Views3RenderOptionsTest, AForgottenPresetShowsAsDefault)
{
    using D = qozRenderOptionsDlgC;
    // "Gone" has no section in the presets file that SetUp writes.
    const struct {
        const char* kept;
        const char* shown;
    } cases[] = {{"Studio", "Studio"}, {"Gone", "Default"}};
    for (const auto& c : cases) {
        // Mode 27 is the one that goes with a preset name.
        nowMode = 27;
        preset = c.kept;
        std::string shown;
        run([&](qozDialog& d) {
            auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(D::kNowListId));
            char text[256] = {};
            unsigned item = 0;
            // A failure here leaves only the script; the tick hook then ends the dialog.
            ASSERT_NE(list->GetCurItem(&item, text, sizeof text), 0);
            shown = text;
            push(d, SYS_OID_OK);
        });
        EXPECT_EQ(shown, c.shown) << c.kept;
        EXPECT_EQ(nowMode, 27);
        EXPECT_EQ(preset, c.shown) << "OK keeps the preset shown";
    }
}

TEST_F(Views3RenderOptionsTest, SwitchesAreReturnedOnOkAndLeftOnCancel)
{
    using D = qozRenderOptionsDlgC;
    // Cancel after changing everything: nothing changes, the slider's live
    // preview stays with the display until the caller resets it.
    gl_layer::AlphaValue = 0;
    EXPECT_EQ(run([&](qozDialog& d) {
                  for (unsigned id = D::kFirstCheckId; id <= D::kFirstCheckId + 7; ++id) toggle(d, id);
                  slide(d, D::kIntensityId, 60);
                  EXPECT_NE(gl_layer::AlphaValue, 0) << "the transparency shows at once";
                  push(d, SYS_OID_CANCEL);
              }),
              0);
    // Cancel leaves the values untouched, so the second run below starts from the fixture's
    // defaults again.
    EXPECT_EQ(flip, 1);
    EXPECT_EQ(transparency, 1);
    EXPECT_EQ(intensity, 20);

    EXPECT_EQ(run([&](qozDialog& d) {
                  for (unsigned id = D::kFirstCheckId; id <= D::kFirstCheckId + 7; ++id) toggle(d, id);
                  // Unchecking transparency disables its slider and value, keeping them.
                  EXPECT_FALSE(enabled(d, D::kIntensityId));
                  EXPECT_FALSE(enabled(d, D::kIntensityTextId));
                  EXPECT_TRUE(enabled(d, D::kClipIntensityId)) << "clip planes were switched on";
                  slide(d, D::kClipIntensityId, 30);
                  push(d, SYS_OID_OK);
              }),
              1);
    // These are the defaults inverted, since the eight boxes were toggled once: flip goes from 1
    // to 0, antiAlias from 0 to 1, and so on in the order of the boxes.
    const short want[8] = {0, 1, 1, 0, 1, 0, 1, 1};
    const short got[8] = {flip, antiAlias, zCurves, eyeClip, edges, transparency, clipPlanes, cull};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << "switch " << 104 + i;
    EXPECT_EQ(intensity, 20) << "the disabled slider kept its value";
    EXPECT_FLOAT_EQ(clipIntensity, 30);
    // The mode lists were not touched, so OK returns the modes passed in.
    EXPECT_EQ(staticMode, 3);
    EXPECT_EQ(dynamicMode, 1);
}

} // namespace

namespace {

TEST_F(Views3DialogTest, TheRotationOptionsShowTheStepOnlyInStepMode)
{
    using D = qozViewRotationDlgC;
    const struct {
        unsigned mode;
        short typeAfter;
        double angleAfter;
    } cases[] = {
        {1, 2, 5.0},  // sphere mode: type and step neither shown nor changed
        {2, 1, 12.5}, // step mode: both taken from the controls
    };
    for (const auto& c : cases) {
        // The dialog starts with rotation type 2, origin kind 1, origin (1, 2, 3) and a step of 5,
        // the values it must keep where the controls do not count.
        D dialog(2, 1, Pt3D(1, 2, 3), 5.0, c.mode, QOZ_DLG_MODAL);
        // Starts as true, so the sphere case passes only if the script ran and found the step
        // hidden.
        bool stepShown = true;
        script<D>([&](qozDialog& d) {
            const ControlClass* rec = SYS_ControlRecord(d.FindControl(D::kStepId)->GetSysObj());
            stepShown = rec != nullptr && rec->control != nullptr && rec->control->visible;
            auto* model = dynamic_cast<qozRadioBtnControl*>(d.FindControl(D::kModelAxesId));
            auto* screen = dynamic_cast<qozRadioBtnControl*>(d.FindControl(D::kScreenAxesId));
            // Both buttons are set by hand, so that exactly one of the pair is checked.
            model->SetChecked(1);
            screen->SetChecked(0);
            // Typed in sphere mode too, where the hidden field must be ignored and the angle stay
            // at 5.
            type(d, D::kStepId, "12.5");
            type(d, D::kXId, "4");
            push(d, SYS_OID_OK);
        });
        ASSERT_EQ(dialog.Manage(), 1);
        EXPECT_EQ(stepShown, c.mode != 1) << c.mode;
        EXPECT_EQ(dialog.rotType, c.mode == 1 ? 2 : c.typeAfter) << c.mode;
        EXPECT_DOUBLE_EQ(dialog.angle, c.angleAfter) << c.mode;
        EXPECT_EQ(dialog.originKind, 1);
        // The origin is taken in both modes: x becomes the typed 4, while y keeps its 2.
        EXPECT_DOUBLE_EQ(dialog.origin.x, 4);
        EXPECT_DOUBLE_EQ(dialog.origin.y, 2);
    }
}

} // namespace
