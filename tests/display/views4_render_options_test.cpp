// The render options command: the dialog run on the stored options, what OK
// stores and when it repaints, and Cancel taking back the sliders' preview.
#include "views3_dialog_fixture.h"

#include "display/gl_drawing.h"
#include "display/shaded_display.h"

using namespace views3_testing;

namespace {

// The upcalls below are lambdas without captures, so what they record has to live at namespace
// scope and be cleared before each test.
int gViews4PerspectiveRefreshes = 0;
std::vector<std::string> gViews4LoadedPresets;

class Views4SetOptionsTest : public Views3RenderOptionsTest {
protected:
    void SetUp() override
    {
        Views3RenderOptionsTest::SetUp();
        gViews4PerspectiveRefreshes = 0;
        gViews4LoadedPresets.clear();
        VIEW_Upcalls().updatePerspectiveTool = [] { ++gViews4PerspectiveRefreshes; };
        VIEW_Upcalls().loadRenderPreset = [](const char* name) { gViews4LoadedPresets.emplace_back(name); };
        // Known starting values, chosen so that a change shows: the static mode 1 differs from the
        // remembered shaded mode 6, and the flags are a mix of true and false, so a toggle is seen
        // in both directions.
        RenderClass& r = *RenderOptions;
        r.staticMode = 1, r.dynamicMode = 1, r.nowMode = 3, r.userShadedStaticMode = 6;
        r.flipNormals = true, r.antiAlias = false, r.zBufCurves = false, r.eyeClip = true, r.facetEdges = false;
        r.useTransparency = false, r.useClipPlanes = false, r.useEnvMap = false;
        r.transparencyIntensity = 20, r.cpTransparencyIntensity = 80;
        globals->cullBackFaces = 0;
        // The system's factor is set to the same 20 as the stored intensity, so the preview and
        // its undoing start from agreeing values.
        SYS_SetTransparencyFactor(20);
    }
};

} // namespace

TEST_F(Views4SetOptionsTest, OkStoresEveryValueAndAShadedStaticModeBecomesTheUsersShadedMode)
{
    using D = qozRenderOptionsDlgC;
    // The script has to be in place before RND_SetOptions, which runs the dialog to its end before
    // it returns; the stored options are looked at after that.
    script<D>([&](qozDialog& d) {
        choose(d, D::kStaticListId, 2);  // Gouraud
        choose(d, D::kDynamicListId, 1); // flat
        choose(d, D::kNowListId, 16);    // the preset "Studio"
        // Eight consecutive check boxes, toggled rather than set, so each stored flag must come
        // out inverted: flipNormals and eyeClip go to false, the other five to true, and
        // cullBackFaces from 0 to 1.
        for (unsigned id = D::kFirstCheckId; id <= D::kFirstCheckId + 7; ++id) toggle(d, id);
        slide(d, D::kIntensityId, 60);
        push(d, SYS_OID_OK);
    });
    RND_SetOptions();
    const RenderClass& r = *RenderOptions;
    // The stored mode is one more than the chosen row here: row 2 gives 3, and row 1 gives 2 for
    // the dynamic mode. The preset's row 16 does not follow that and gives 27.
    EXPECT_EQ(r.staticMode, 3);
    EXPECT_EQ(r.dynamicMode, 2);
    EXPECT_EQ(r.nowMode, 27);
    EXPECT_EQ(r.userShadedStaticMode, 3);
    EXPECT_FALSE(r.flipNormals);
    EXPECT_TRUE(r.antiAlias && r.zBufCurves && r.facetEdges && r.useTransparency && r.useClipPlanes);
    EXPECT_FALSE(r.eyeClip);
    EXPECT_EQ(globals->cullBackFaces, 1);
    EXPECT_FLOAT_EQ(r.transparencyIntensity, 60);
    EXPECT_EQ(r.renderPreset, "Studio");
    EXPECT_EQ(gViews4LoadedPresets, (std::vector<std::string>{"Studio"}));
    EXPECT_EQ(gViews4PerspectiveRefreshes, 1);
}

TEST_F(Views4SetOptionsTest, TheDynamicAndNowModesAloneChangeNothingShownAndAWireStaticModeIsNotRemembered)
{
    using D = qozRenderOptionsDlgC;
    RenderOptions->renderPreset = "Studio";
    script<D>([&](qozDialog& d) {
        choose(d, D::kDynamicListId, 2);
        choose(d, D::kNowListId, 4);
        push(d, SYS_OID_OK);
    });
    RND_SetOptions();
    const RenderClass& r = *RenderOptions;
    EXPECT_EQ(r.dynamicMode, 3);
    EXPECT_EQ(r.nowMode, 5);
    // Not the User Preset: no preset name kept, none loaded.
    EXPECT_EQ(r.renderPreset, "");
    EXPECT_TRUE(gViews4LoadedPresets.empty());
    EXPECT_EQ(gViews4PerspectiveRefreshes, 0);
    // The static mode stayed at 1, which is not a shaded one, so the remembered 6 survives. In the
    // test above the static mode became 3 and replaced it.
    EXPECT_EQ(r.userShadedStaticMode, 6);
}

TEST_F(Views4SetOptionsTest, CancelTakesBackTheSlidersPreviewAndStoresNothing)
{
    using D = qozRenderOptionsDlgC;
    // Read before the dialog runs and compared with itself later, because the factor comes back as
    // a byte whose scale need not be that of the intensity.
    const uint8_t stored = SYS_UseTransparencyFactor();
    script<D>([&](qozDialog& d) {
        toggle(d, D::kFirstCheckId);
        slide(d, D::kIntensityId, 70);
        EXPECT_NE(SYS_UseTransparencyFactor(), stored) << "the preview shows at once";
        push(d, SYS_OID_CANCEL);
    });
    RND_SetOptions();
    EXPECT_EQ(SYS_UseTransparencyFactor(), stored);
    EXPECT_TRUE(RenderOptions->flipNormals);
    EXPECT_FLOAT_EQ(RenderOptions->transparencyIntensity, 20);
    EXPECT_EQ(gViews4PerspectiveRefreshes, 0);
}

TEST_F(Views4SetOptionsTest, CancelPutsBackTheShadedFacetingSettingAndOkKeepsIt)
{
    using D = qozRenderOptionsDlgC;
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        // Set again on each pass, since the OK pass leaves 4 behind. For Cancel to return to 1,
        // the command must have kept the value from before the dialog ran.
        globals->shadedDisplayOption = 1;
        script<D>([&](qozDialog& d) {
            globals->shadedDisplayOption = 4; // what the dialog edits
            push(d, confirm ? SYS_OID_OK : SYS_OID_CANCEL);
        });
        RND_SetOptions();
        EXPECT_EQ(globals->shadedDisplayOption, confirm ? 4 : 1);
    }
}
