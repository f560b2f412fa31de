// The material editor's previews: the countdown that makes a burst of
// changes one render, the local preview in a world of its own (sample
// shapes by item, quality keys, the edited background, the user's view and
// the document left alone) and the scene preview that lends the edited
// shaders for one render and takes them back on every path.
#include "render/dialogs/material_preview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "base/prefs.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/surfaces/mesh.h"
#include "input/input_hooks.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_testing.h"
#include "render/shipped_strings_support.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render_engine/render_engine.h"
#include "ui/standard_controls.h"
#include "ui/timers.h"
#include "ui/ui_fixture.h"

using namespace kestro_test;
using namespace shipped_files;

namespace {

// The dialog's button and the schedules under test share this control id, and the countdown text
// is built on the label that this string number gives.
constexpr unsigned kUpdateText = 2837, kUpdateButton = 116;

// A material without a colour shader, or a failed read, comes back as black. The tests give their
// materials other colours, so such a failure shows as a mismatch.
RGB8 colourOf(const qozRenderMaterial& material)
{
    RGB8 colour{0, 0, 0};
    if (const qozShader* shader = material.GetShader(SHADER_Color)) shader->GetArg("colour", colour);
    return colour;
}

// Exact match of all three channels, with no tolerance for rounding.
bool same(const RGB8& a, const RGB8& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Runs each preview against a document, a render world and shaders of the test's own. The program
// reaches its strings, entity list, view, render world and destroy hook through globals, so SetUp
// saves each before replacing it and TearDown puts each back. The base fixture is set up first and
// torn down last around all of this.
class MaterialPreviewTest : public UiTest {
  protected:
    void SetUp() override
    {
        UiTest::SetUp();
        savedStrings = SS;
        SS = &shipped();
        savedList = thelist;
        thelist = &doc;
        savedView = curview;
        // The objects previewed keep the primitive of their last render and
        // drop it when they go, as they do in the program.
        savedDestroy = ENT_Hooks().destroyRenderPrimitive;
        // The hook is a plain function pointer, so the lambda can capture nothing and just passes
        // the primitive on.
        ENT_Hooks().destroyRenderPrimitive = [](void* primitive) { REN2_DestroyPrim(primitive); };
        modes = std::make_unique<render_testing::ShaderModes>(render_testing::Mode::Library);
        savedWorld = REN2_pRenderWorld;
        mainWorld = std::make_unique<qozRenderWorld>();
        // The global render world is apart from the one the preview keeps for itself, which the
        // tests reach through World().
        REN2_pRenderWorld = mainWorld.get();
        preview = std::make_unique<RMD_MaterialPreview>();
    }
    void TearDown() override
    {
        // The preview goes first, while the render world, the shader modes and the document it
        // worked with still exist.
        preview.reset();
        // The global is put back before the test's world is deleted, so it does not point at a
        // deleted world in between.
        REN2_pRenderWorld = savedWorld;
        mainWorld.reset();
        modes.reset();
        // The entities are freed while the test's destroy hook is still installed, since the hook
        // is what drops their render primitives. Restoring the hook first would send them to the
        // saved one.
        doc.FreeList(1);
        ENT_Hooks().destroyRenderPrimitive = savedDestroy;
        thelist = savedList;
        curview = savedView;
        SS = savedStrings;
        UiTest::TearDown();
    }
    // Moves the clock one tick at a time and lets the timers run after each. One jump of many
    // ticks would not show on which tick a label changes or a render starts.
    void tick(unsigned ticks)
    {
        for (unsigned i = 0; i < ticks; ++i) {
            clock.advanceTicks(1);
            qozTimer::Timers().TickTock();
        }
    }
    // A material of the default shaders whose colour is the one given.
    static std::unique_ptr<qozRenderMaterial> material(RGB8 colour)
    {
        auto m = std::make_unique<qozRenderMaterial>("");
        // An ASSERT cannot be used in a function that returns a value, so the check records the
        // failure and the test of the pointer below keeps the code from going through a null one.
        EXPECT_NE(m->GetShader(SHADER_Color), nullptr);
        if (qozShader* shader = m->GetShader(SHADER_Color)) shader->SetArg("colour", colour);
        return m;
    }
    // A failed read is recorded as a test failure and gives black, so the caller still gets a
    // colour to compare.
    static RGB8 pixel(RMD_MaterialPreview& p, unsigned x, unsigned y)
    {
        RGB8 c{0, 0, 0};
        EXPECT_EQ(p.Image().GetRGB(x, y, c), 1);
        return c;
    }

    EntListClass doc;
    std::unique_ptr<render_testing::ShaderModes> modes;
    std::unique_ptr<qozRenderWorld> mainWorld;
    std::unique_ptr<RMD_MaterialPreview> preview;
    // The globals' values from before the test, held from SetUp to TearDown.
    InternationalString* savedStrings = nullptr;
    EntListClass* savedList = nullptr;
    ViewClass* savedView = nullptr;
    qozRenderWorld* savedWorld = nullptr;
    void (*savedDestroy)(void*) = nullptr;
};

// A dialog with the editor's Update button.
class PreviewDialog : public TestDialog {
  public:
    PreviewDialog() : TestDialog(0)
    {
        AddControl(
            new qozPushBtnControl(this, kUpdateButton, 0, ISTR_Text(kUpdateText).c_str(), {10, 10, 90, 30}));
    }
    // Reads the text back from the system's control, so a test sees what the button shows and not
    // what the schedule believes it has set.
    std::string label() const
    {
        char text[64] = {};
        SYS_GetText(FindControl(kUpdateButton)->GetSysObj(), text, sizeof text);
        return text;
    }
    // Asks the system's record of the button. A missing record or control counts as not enabled.
    bool updateEnabled() const
    {
        ControlClass* c = SYS_ControlRecord(FindControl(kUpdateButton)->GetSysObj());
        return c != nullptr && c->control != nullptr && c->control->enabled;
    }
};

} // namespace

TEST_F(MaterialPreviewTest, WithAutomaticUpdateTheButtonCountsDownAndTheLastChangeRendersOnce)
{
    PreviewDialog dialog;
    auto edited = material({200, 40, 40});
    int renders = 0;
    // Declared empty first and filled on the next line, because the render callback refers to the
    // schedule that it is being passed to.
    std::unique_ptr<RMD_PreviewSchedule> schedule;
    schedule = std::make_unique<RMD_PreviewSchedule>(&dialog, kUpdateButton, [&] {
        // RenderLocal answers 1 for a render and 0 when it does nothing, so the sum counts the
        // renders that were really made.
        renders += preview->RenderLocal({edited.get(), nullptr, nullptr}, 0, 1);
        // Reports the preview as current again, with automatic update still on.
        schedule->SetNeedsUpdate(0, true);
    });
    std::vector<std::string> labels;
    // Each change restarts the count, so the 15 ticks of this loop reach no render: the count is
    // never more than 3 ticks along when the next change comes.
    for (int change = 0; change < 5; ++change) {
        schedule->SetNeedsUpdate(1, true);
        EXPECT_TRUE(dialog.updateEnabled());
        tick(3);
    }
    // Three ticks after the last change one step has passed, so the first label is already 0.9 and
    // not 1.0.
    labels.push_back(dialog.label());
    // Nine more steps of 3 ticks complete the 30 ticks of the count. The last of them renders and
    // brings back the plain label, which makes ten labels in all.
    for (int step = 0; step < 9; ++step) {
        tick(3);
        labels.push_back(dialog.label());
    }
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Update 0.9", "Update 0.8", "Update 0.7", "Update 0.6", "Update 0.5",
                                        "Update 0.4", "Update 0.3", "Update 0.2", "Update 0.1", "Update"}));
    EXPECT_FALSE(dialog.updateEnabled()) << "a current preview has nothing to update";
}

TEST_F(MaterialPreviewTest, WithoutAutomaticUpdateAChangeOnlyEnablesTheButtonWhichRendersAtOnce)
{
    PreviewDialog dialog;
    auto edited = material({200, 40, 40});
    int renders = 0;
    std::unique_ptr<RMD_PreviewSchedule> schedule;
    schedule = std::make_unique<RMD_PreviewSchedule>(&dialog, kUpdateButton, [&] {
        renders += preview->RenderLocal({edited.get(), nullptr, nullptr}, 0, 1);
        // The second argument stays false here, so reporting the preview as current does not turn
        // automatic update on.
        schedule->SetNeedsUpdate(0, false);
    });
    schedule->SetNeedsUpdate(1, false);
    // Four times the length of a full count, so a countdown started by mistake would have rendered
    // by now.
    tick(120);
    EXPECT_EQ(renders, 0);
    EXPECT_TRUE(dialog.updateEnabled());
    EXPECT_EQ(dialog.label(), "Update");
    // Renders within the call: no tick passes before the next check.
    schedule->UpdateNow();
    EXPECT_EQ(renders, 1);
    EXPECT_FALSE(dialog.updateEnabled());
    // Switching automatic update on while out of date starts the count;
    // switching it off stops it.
    schedule->SetNeedsUpdate(1, false);
    // The change made above is still pending, so the count starts at once from its full second
    // without another change.
    schedule->SetAutomatic(true);
    EXPECT_EQ(dialog.label(), "Update 1.0");
    schedule->SetAutomatic(false);
    EXPECT_EQ(dialog.label(), "Update");
    // Long enough for the stopped count to have run out. The total stays at the one render asked
    // for by hand.
    tick(120);
    EXPECT_EQ(renders, 1);
}

TEST_F(MaterialPreviewTest, FiveQuickChangesGiveOneRenderThirtyTicksAfterTheLastWhileTheButtonCountsDown)
{
    auto edited = material({200, 40, 40});
    int renders = 0;
    std::vector<std::string> labels;
    // The timer is used here without a schedule or dialog. The first callback gets the count left
    // at each step and the second runs when the count ends.
    qozCountdownTimer countdown(
        [&](int left) { labels.push_back(DLG_CountdownText(ISTR_Text(kUpdateText), left)); },
        [&] {
            renders += preview->RenderLocal({edited.get(), nullptr, nullptr}, 0, 1);
        });
    // Starting a running countdown begins it again. With 2 ticks after each start, less than the 3
    // of a step, none of the first four counts gets past its first label.
    for (int change = 0; change < 5; ++change) {
        countdown.StartIt();
        tick(2);
    }
    EXPECT_EQ(renders, 0);
    // The last start already has 2 ticks behind it, so 27 more make 29, one short of the 30 at
    // which the render is due.
    tick(27);
    EXPECT_EQ(renders, 0) << "29 ticks after the last change";
    tick(1);
    EXPECT_EQ(renders, 1);
    // Two more full counts pass without a render: the timer does not start itself again.
    tick(60);
    EXPECT_EQ(renders, 1);
    // The count of the last change, from 1.0 down to 0.1, then the plain label.
    const std::vector<std::string> last(labels.end() - 11, labels.end());
    // Ten steps and the plain label make eleven entries. The restarts left labels of their own
    // before these, so the tail of the list is compared and not the whole.
    const std::vector<std::string> expected = {"Update 1.0", "Update 0.9", "Update 0.8", "Update 0.7",
                                               "Update 0.6", "Update 0.5", "Update 0.4", "Update 0.3",
                                               "Update 0.2", "Update 0.1", "Update"};
    EXPECT_EQ(last, expected);
}

TEST_F(MaterialPreviewTest, ShapesAreChosenByItemAndStoredByTheirEnglishNames)
{
    // Each row ties an item number to its stored name, its label's string number and its field of
    // view. The flat sample has a narrower field than the solid ones, 1.0 against 1.6.
    const struct {
        int item;
        const char* english;
        unsigned label;
        double field;
    } cases[] = {
        {0, "Cone", 2844, 1.6}, {1, "Cube", 2845, 1.6},   {2, "Cylinder", 2846, 1.6},
        {3, "Flat", 5261, 1.0}, {4, "Sphere", 2848, 1.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        // The name is followed both ways, from item to name and back, and the shown label must
        // translate to that same name. Otherwise a shape stored in a material could not be found
        // again.
        EXPECT_EQ(RMD_PreviewShape(c.item).labelId, c.label);
        EXPECT_EQ(RMD_PreviewShapeName(c.item), c.english);
        EXPECT_EQ(RMD_PreviewShapeItem(c.english), c.item);
        EXPECT_EQ(TranslateShapeToEnglish(ISTR_Text(c.label)), c.english);
        EXPECT_DOUBLE_EQ(RMD_PreviewShape(c.item).fieldOfView, c.field);
    }
    // The object item goes by its index, whatever its label says.
    EXPECT_EQ(RMD_PreviewShapeName(kPreviewShapeCount), "Object");
    EXPECT_EQ(RMD_PreviewShapeItem("Object"), kPreviewShapeCount);
    // Torus is no sample shape and gives -1, yet its label translates in the next check: the
    // translation knows names that the preview items do not.
    EXPECT_EQ(RMD_PreviewShapeItem("Torus"), -1);
    EXPECT_EQ(TranslateShapeToEnglish(ISTR_Text(2849)), "Torus");
    EXPECT_EQ(TranslateShapeToEnglish("Kegel"), "Kegel") << "a name that does not translate stays";
    EXPECT_EQ(std::string(RMD_PreviewShape(17).english), "Cube") << "any other item renders the cube";

    auto target = material({1, 2, 3});
    // Item 4 is stored as a name, not as a number. The -1 that follows must then leave that name
    // in place.
    StorePreviewShapeType(target.get(), 4);
    EXPECT_EQ(target->GetPreviewShapeType(), "Sphere");
    StorePreviewShapeType(target.get(), -1);
    EXPECT_EQ(target->GetPreviewShapeType(), "Sphere") << "no item stores nothing";
}

TEST_F(MaterialPreviewTest, QualityItemsGiveTheLocalStyleKeyAndTheSceneKey)
{
    // The local key is the item plus 1 in every row. The scene key is the item plus 9 for the
    // first four, so item 2 gives 3 and 11, but item 7 gives 7 and not 16.
    const struct {
        int item;
        unsigned local, scene;
    } cases[] = {{0, 1, 9}, {1, 2, 10}, {2, 3, 11}, {3, 4, 12}, {7, 8, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(RMD_LocalStyleKey(c.item), c.local);
        EXPECT_EQ(RMD_SceneRenderKey(c.item), c.scene);
    }
    EXPECT_EQ(kPreviewQualityLabels[2], 4699u);

    auto edited = material({10, 200, 10});
    // RenderLocal takes the style key itself, so the item is converted here. Item 2 becomes key 3,
    // which the preview world then holds as its render mode.
    ASSERT_EQ(preview->RenderLocal({edited.get(), nullptr, nullptr}, 0, RMD_LocalStyleKey(2)), 1);
    EXPECT_EQ(preview->World()._RenderMode, 3);
    EXPECT_EQ(preview->Image().Width(), 120u);
    EXPECT_EQ(preview->Image().Height(), 116u);

    std::vector<unsigned> keys;
    // Stands in for the full scene render: it notes the key it is called with and answers 1, a
    // completed render.
    preview->fullRender = [&](unsigned key) {
        keys.push_back(key);
        return short(1);
    };
    auto target = material({1, 1, 1});
    // Unlike RenderLocal, RenderScene takes the quality item and works out the key itself, so 2
    // arrives at the hook as 11.
    preview->RenderScene({target.get(), edited.get(), nullptr, nullptr, nullptr}, 2);
    EXPECT_EQ(keys, std::vector<unsigned>{11});
}

TEST_F(MaterialPreviewTest, TheLocalPreviewLightsComeFromTheFixUpFileOrTheDefaults)
{
    auto edited = material({10, 200, 10});
    ASSERT_EQ(preview->RenderLocal({edited.get(), nullptr, nullptr}, 4, 1), 1);
    // The shipped "PreviewLights": three distant lights and an ambient one.
    ASSERT_EQ(preview->World().Lights().size(), 4u);
    // The test writes no file of this name, so the lights have to come from the defaults.
    SHADER_SetFixFilePath(home.file("NoLights.ini"));
    ASSERT_EQ(preview->RenderLocal({edited.get(), nullptr, nullptr}, 4, 1), 1);
    std::vector<std::string> types;
    // The same preview has rendered twice by now. Exactly four types show that the lights are set
    // up anew for a render and not added to those of the last one.
    for (const auto& light : preview->World().Lights()) {
        char type[64] = {};
        light->GetTypeName(type, sizeof type);
        types.push_back(type);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"distant", "distant", "distant", "ambient"}));
    EXPECT_EQ(preview->World()._AllowSun, 1) << "the sun is off for the render only";
}

TEST_F(MaterialPreviewTest, AnEditedBackgroundShowsBehindTheConeAndTheDocumentKeepsItsOwn)
{
    qozShaderBGround edited("plain");
    ASSERT_EQ(edited.SetArg("colour", RGB8{255, 0, 0}), 1);
    // The shader form: no material; the background renders behind the cone.
    ASSERT_EQ(preview->RenderLocal({nullptr, &edited, nullptr}, 0, 1), 1);
    // The corner pixel lies outside the cone, so it shows the background alone.
    EXPECT_TRUE(same(pixel(*preview, 0, 0), {255, 0, 0}));

    // A document without a background is shown the preferences' colour and
    // is given none.
    ASSERT_EQ(preview->RenderLocal({material({5, 5, 5}).get(), nullptr, nullptr}, 0, 1), 1);
    // With 0 the call looks for the settings without making them. The later call with 1 makes
    // them, so this check has to come first.
    EXPECT_EQ(_FindModelRenProps(0), nullptr) << "the preview made no render settings in the document";
    EXPECT_TRUE(same(pixel(*preview, 0, 0), prefs != nullptr && prefs->colorGroup != nullptr
                                                ? prefs->colorGroup->GetBackground()
                                                : RGB8{255, 255, 255}));

    // A scene preview of the edited background lends it and gives the
    // document its own background and flags back.
    qozModelRenderProps* settings = _FindModelRenProps(1);
    ASSERT_NE(settings, nullptr);
    auto* own = new qozShaderBGround("plain");
    own->SetArg("colour", RGB8{0, 0, 255});
    settings->SetBackground(own);
    // The flag is set so that the loan has something to clear and to give back: it must read 0
    // during the render and 1 afterwards.
    settings->SetDefaultBackground(1);
    RGB8 during{0, 0, 0};
    // Neither value of the flag, so a hook that was never called fails the check below.
    short flagDuring = -1;
    // Looks at the document's settings in the middle of the render, the one moment when the edited
    // background is lent.
    preview->fullRender = [&](unsigned) {
        settings->GetBackground(0)->GetArg("colour", during);
        flagDuring = settings->IsDefaultBackground();
        return short(1);
    };
    // The two material places are empty, so this loan covers the background alone: the document's
    // own first, then the edited one to show in its place.
    preview->RenderScene({nullptr, nullptr, own, &edited, nullptr}, 0);
    EXPECT_TRUE(same(during, {255, 0, 0})) << "the scene rendered with the edited background";
    EXPECT_EQ(flagDuring, 0);
    RGB8 after{0, 0, 0};
    settings->GetBackground(0)->GetArg("colour", after);
    EXPECT_TRUE(same(after, {0, 0, 255}));
    EXPECT_EQ(settings->IsDefaultBackground(), 1);
    // Compares the pointers: a copy with the same blue would not pass.
    EXPECT_EQ(settings->GetBackground(0), own);
}

TEST_F(MaterialPreviewTest, TheFirstScenePreviewOfAQualityRendersFullyAndTheNextOnlyRefine)
{
    auto target = material({1, 1, 1});
    auto edited = material({10, 200, 10});
    int full = 0;
    // Counts full renders alone; a preview that refines does not come through this hook.
    preview->fullRender = [&](unsigned) {
        ++full;
        return short(1);
    };
    const SceneLoan loan{target.get(), edited.get(), nullptr, nullptr, nullptr};
    // Three previews at item 0 give one full render. Item 1 has not been rendered yet, so the
    // fourth preview brings the count to 2.
    preview->RenderScene(loan, 0);
    preview->RenderScene(loan, 0);
    preview->RenderScene(loan, 0);
    EXPECT_EQ(full, 1);
    preview->RenderScene(loan, 1);
    EXPECT_EQ(full, 2) << "another quality renders fully once";
    // The loan has been made and taken back four times by now, for refining renders as well as
    // full ones.
    EXPECT_TRUE(same(colourOf(*target), {1, 1, 1}));
}

TEST_F(MaterialPreviewTest, AnAbortedScenePreviewLeavesTheDocumentsMaterialAsItWasAndRendersFullyNextTime)
{
    auto target = material({1, 2, 3});
    auto edited = material({200, 100, 50});
    RGB8 during{0, 0, 0};
    int full = 0;
    preview->fullRender = [&](unsigned) {
        ++full;
        // Read while the loan is in force, so this should be the edited colour and not the
        // target's own.
        during = colourOf(*target);
        return short(0); // the user stopped the render
    };
    const SceneLoan loan{target.get(), edited.get(), nullptr, nullptr, nullptr};
    // The 0 from the hook is passed on to the caller.
    EXPECT_EQ(preview->RenderScene(loan, 0), 0);
    EXPECT_TRUE(same(during, {200, 100, 50})) << "the render saw the edited material";
    EXPECT_TRUE(same(colourOf(*target), {1, 2, 3}));
    // The edited material must keep its colour too; an exchange undone on one side alone would
    // show here.
    EXPECT_TRUE(same(colourOf(*edited), {200, 100, 50}));
    // The same loan and quality as before. After a completed render this call would just refine.
    preview->RenderScene(loan, 0);
    EXPECT_EQ(full, 2) << "an aborted render leaves nothing to refine";
}

TEST_F(MaterialPreviewTest, ThePreviewLeavesAPerspectiveViewInPerspectiveWithItsExtents)
{
    ViewClass view;
    view.MakeView({10, -10, 10}, {0, 0, 0}, {0, 0, 1});
    view.Perspective(1);
    view.SetViewLimits(-5, -4, -100, 5, 4, 100, 0);
    curview = &view;
    // Copied after the limits are set, so they hold the extents the view had just before the first
    // preview.
    const Pt3D lo = view.data.viewMin, hi = view.data.viewMax;
    auto edited = material({10, 200, 10});
    // Each sample shape is rendered in turn, since any of them could disturb the drawing's view
    // while setting up its own camera.
    for (int item = 0; item < kPreviewShapeCount; ++item)
        EXPECT_EQ(preview->RenderLocal({edited.get(), nullptr, nullptr}, item, 1), 1) << "item " << item;
    EXPECT_TRUE(view.Perspective());
    EXPECT_DOUBLE_EQ(view.data.viewMin.x, lo.x);
    EXPECT_DOUBLE_EQ(view.data.viewMax.y, hi.y);
    EXPECT_DOUBLE_EQ(view.data.viewMax.z, hi.z);
    EXPECT_EQ(preview->World()._Projection, 2) << "the preview world is orthographic";
}

TEST_F(MaterialPreviewTest, NoShapeRendersNothingAndKeepsTheImage)
{
    auto edited = material({10, 200, 10});
    ASSERT_EQ(preview->RenderLocal({edited.get(), nullptr, nullptr}, 0, 1), 1);
    // The middle of the 120 by 116 image.
    const RGB8 before = pixel(*preview, 60, 58);
    // An unchanged pixel could also come from rendering the same picture again. The engine's count
    // of executions shows that nothing ran.
    const int executions = engine::executionCount();
    EXPECT_EQ(preview->RenderLocal({edited.get(), nullptr, nullptr}, -1, 1), 0);
    EXPECT_EQ(engine::executionCount(), executions);
    EXPECT_TRUE(same(pixel(*preview, 60, 58), before));
}

TEST_F(MaterialPreviewTest, TheObjectIsSeenAlongTheDrawingViewCentredOnItsBox)
{
    // A quadrilateral 2 wide and 1 high at height 5, seen from above.
    const Pt3D corners[4] = {{10, 20, 5}, {12, 20, 5}, {12, 21, 5}, {10, 21, 5}};
    auto* object = new MeshClass(corners, 4);
    doc.Insert(object);
    ViewClass view;
    view.MakeView({11, 20.5, 50}, {11, 20.5, 0}, {0, 1, 0});
    auto edited = material({10, 200, 10});
    // The item after the sample shapes picks the object given in the request, and the view passed
    // last sets the direction it is seen from.
    ASSERT_EQ(preview->RenderLocal({edited.get(), nullptr, object}, kPreviewShapeCount, 1, &view), 1);
    Pt3D eye, ref, up;
    preview->World().GetViewCamera(eye, ref, up);
    // The box runs from 10 to 12 in x, from 20 to 21 in y and lies at 5 in z, so the camera must
    // look at its centre, (11, 20.5, 5).
    EXPECT_NEAR(ref.x, 11, 1e-9);
    EXPECT_NEAR(ref.y, 20.5, 1e-9);
    EXPECT_NEAR(ref.z, 5, 1e-9);
    // From the centre, the eye stands off by the reverse of the view's normal, which keeps the
    // drawing's direction of sight.
    EXPECT_NEAR(eye.x - ref.x, -view.data.viewNorm.x, 1e-9);
    EXPECT_NEAR(eye.z - ref.z, -view.data.viewNorm.z, 1e-9);
    EXPECT_NEAR(up.y, view.data.upPt.y, 1e-9);
    // The box is 2 wide and 1 high, and the field takes the larger so that the whole object fits.
    EXPECT_NEAR(preview->World()._OrthoFieldOfView, 2, 1e-9) << "the wider side of the box";
    // The primitive may be in either list, so the check fails just when both are empty.
    EXPECT_FALSE(preview->World().Primitives().empty() && preview->World().Primitives3D().empty())
        << "the object is in the preview world";
}

namespace {
// The preview asked for again from inside its render, and what it answered.
RMD_MaterialPreview* g_nested = nullptr;
// The hook below captures nothing, so what it needs and what it finds are kept here.
qozRenderMaterial* g_nestedMaterial = nullptr;
std::vector<short> g_nestedAnswers;
} // namespace

TEST_F(MaterialPreviewTest, APreviewAskedForWhileOneRendersIsIgnored)
{
    auto edited = material({10, 200, 10});
    g_nested = preview.get();
    g_nestedMaterial = edited.get();
    g_nestedAnswers.clear();
    const auto saved = INPUT_Hooks().editEntity;
    // The render tells the object dialog as it starts (-5): an event handled
    // then asks for another preview.
    INPUT_Hooks().editEntity = [](short mode) {
        // The hook is called with other modes too; those are let pass.
        if (mode == -5)
            g_nestedAnswers.push_back(g_nested->RenderLocal({g_nestedMaterial, nullptr, nullptr}, 3, 1));
    };
    EXPECT_EQ(preview->RenderLocal({edited.get(), nullptr, nullptr}, 0, 1), 1);
    // Put back before the checks. The render above is checked with EXPECT, which does not leave
    // the test on failure, so this line is still reached.
    INPUT_Hooks().editEntity = saved;
    // One entry, so the start was announced once, and the 0 says that the inner request was turned
    // away while the outer one still finished with 1.
    EXPECT_EQ(g_nestedAnswers, std::vector<short>{0});
    // The running render's world was left alone: it still looks at the cone,
    // not down on the slab that the second preview would have set up.
    Pt3D eye, ref, up;
    preview->World().GetViewCamera(eye, ref, up);
    EXPECT_DOUBLE_EQ(eye.z, 7);
    // The busy state must end with the render, or each later preview would be refused like the
    // nested one.
    EXPECT_FALSE(preview->Busy());
    EXPECT_EQ(preview->RenderLocal({edited.get(), nullptr, nullptr}, 4, 1), 1) << "the next preview renders";
}
