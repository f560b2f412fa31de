// The material and shader editor over the shipped shaders: the roles it
// offers per target, the page of each argument type, choosing types, and
// what OK and Cancel leave in the target.
#include "editor_testing.h"

#include "render/dialogs/material_preview.h"
#include "render/dialogs/shader_page.h"
#include "render/render_image.h"
#include "render/render_world.h"
#include "ui/timers.h"
#include "render/display_material.h"
#include "support/log_capture.h"

using namespace editor_testing;

namespace {

// Gives the class name as the role list shows it, so that the tests need not spell it out. The
// result is copied into a string before the local buffer goes away.
std::string className(unsigned id)
{
    char name[64] = "";
    return qozShader::GetClassIdName(id, name, sizeof name);
}

} // namespace

TEST(EditorPageRules, EachArgumentTypeHasItsPageWithAndWithoutARange)
{
    using K = ShArgPageKind;
    // One argument type with the page expected when the argument has a range and when it has none,
    // and the word used in the log. A null loggedAs means that a missing range is not logged.
    struct Case {
        unsigned type;
        K withRange;
        K withoutRange;
        const char* loggedAs;
    };
    // Most value types need a range to get a page. Bool, colour, string and shader have theirs
    // either way, and type 44 is the reverse case, with a page only when there is no range.
    const Case cases[] = {
        {1, K::Int, K::None, "UNKNOWN"},       {2, K::Int, K::None, "UNKNOWN"},
        {33, K::Int, K::None, "UNKNOWN"},      {34, K::Int, K::None, "UNKNOWN"},
        {3, K::Float, K::None, "UNKNOWN"},     {4, K::Float, K::None, "UNKNOWN"},
        {5, K::Enum, K::None, "UNKNOWN"},      {6, K::Bool, K::Bool, nullptr},
        {7, K::Color, K::Color, "COLOR"},      {8, K::Vector, K::None, "UNKNOWN"},
        {9, K::Point, K::None, "UNKNOWN"},     {10, K::String, K::String, "STRING"},
        {44, K::None, K::Bounds, "BOUNDS"},    {52, K::Shader, K::Shader, "SHADER"},
        {11, K::None, K::None, "UNKNOWN"},     {0, K::None, K::None, "UNKNOWN"},
        {999, K::None, K::None, "UNKNOWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(RMD_PageForArg(c.type, true), c.withRange);
        EXPECT_EQ(RMD_PageForArg(c.type, false), c.withoutRange);
        const char* logged = RMD_PageRule(c.type).logAs;
        // A string cannot be made from a null pointer, so null becomes "-" on both sides. For type
        // 6 both are null and the comparison is "-" with "-".
        EXPECT_EQ(logged == nullptr ? std::string("-") : std::string(logged),
                  c.loggedAs == nullptr ? std::string("-") : std::string(c.loggedAs));
    }
    const char* prototypes[] = {"plain", "constant", "none", "none", "auto axis", "none", "none", "point"};
    // Class numbers start at 1 and the array at 0, so class 5 is compared with prototypes[4],
    // "auto axis".
    for (unsigned id = 1; id <= 8; ++id) EXPECT_STREQ(RMD_DefaultPrototype(id), prototypes[id - 1]) << id;
    // The first number past the table gives null, not an empty name.
    EXPECT_EQ(RMD_DefaultPrototype(9), nullptr);
}

// Most tests here build a target, put an editor over it, call init and then work the controls
// through the helpers. Only the modal test goes through Manage. The target is declared before the
// editor because the editor refers to it until it is destroyed.
class EditorDialog : public EditorTest {};

TEST_F(EditorDialog, TheRolesAndPreviewsOfferedFollowTheTarget)
{
    struct Case {
        const char* what;
        int entityType;  // -1: no entity
        // In the order of the list; the first one is also the role the editor opens on.
        std::vector<unsigned> roles;
        // Whether the preview shapes include the object itself. This is separate from
        // startsOnObject: a decal offers the item but opens on the first sample shape.
        bool objectItem;
        bool startsOnObject;
        bool scenePreview;
    };
    const std::vector<unsigned> all = {SHADER_Color, SHADER_Displacement, SHADER_Reflectance, SHADER_Transparency,
                                       SHADER_TextureSpace};
    const Case cases[] = {
        {"an object", 1, all, true, true, true},
        {"a decal", 36, {SHADER_Displacement, SHADER_Reflectance}, true, false, true},
        {"render properties", 34, all, false, false, false},
        {"a light", 25, all, false, false, false},
        {"a library material", -1, all, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qozRenderMaterial material("");
        MaterialClass entity;
        // The entity exists in every case, but its type is set and its address passed only when
        // the case has one. The library material gets a null pointer instead.
        if (c.entityType >= 0) entity.m_flags.type = EntType(c.entityType);
        RMD d(&material, c.entityType >= 0 ? &entity : nullptr, nullptr, 1, 0);
        init(d);
        std::vector<std::string> roles;
        for (unsigned id : c.roles) roles.push_back(className(id));
        EXPECT_EQ(items(d, RMD::kClassList), roles);
        EXPECT_EQ(d.ClassId(), c.roles[0]) << "the first role is shown";
        std::vector<std::string> shapes = {text(2844), text(2845), text(2846), text(5261), text(2848)};
        // The object's own item comes after the five sample shapes, so their positions are the
        // same with and without it.
        if (c.objectItem) shapes.push_back(text(2847));
        EXPECT_EQ(items(d, RMD::kPreviewShape), shapes);
        EXPECT_EQ(current(d, RMD::kPreviewShape), c.startsOnObject ? text(2847) : text(2844))
            << "the object itself, else the first sample shape";
        EXPECT_EQ(enabled(d, RMD::kScenePreview), c.scenePreview);
        EXPECT_EQ(d.PreviewStyleKey(), 1u);
        EXPECT_FALSE(d.NeedsUpdate()) << "the editor opens with a current preview";
    }
}

TEST_F(EditorDialog, ReChoosingTheTypeKeepsTheValuesAndAnotherTypeTakesItsDefaults)
{
    qozRenderMaterial material("");
    RMD d(&material, nullptr, nullptr, 1, 0);
    init(d);
    // With neither type nor argument given, this only switches the role and leaves the shader as
    // it is.
    choose(d, SHADER_Reflectance, nullptr, nullptr);
    ASSERT_STREQ(d.TypeName(), "mirror");
    // Set on the working shader directly, without the argument page. The value must differ from
    // the default, or a reset to the defaults would go unnoticed below.
    d.GetWorkShader()->SetArg("diffuse factor", 0.3f);
    const std::vector<std::string> edited = shaderValues(d.GetWorkShader());
    // Choosing the type already in use must not build a new shader, since that would throw away
    // the 0.3.
    select(d, RMD::kTypesList, std::string("mirror"));
    EXPECT_EQ(shaderValues(d.GetWorkShader()), edited) << "the current type again keeps every value";

    select(d, RMD::kTypesList, std::string("plastic"));
    EXPECT_STREQ(d.TypeName(), "plastic");
    // A newly built shader of the same type serves as the reference for the defaults, so no
    // default values are written into the test.
    qozShaderRefl plastic("plastic");
    EXPECT_EQ(shaderValues(d.GetWorkShader()), shaderValues(&plastic));
    select(d, RMD::kTypesList, std::string("mirror"));
    qozShaderRefl mirror("mirror");
    // The 0.3 is not remembered: going to plastic and back yields a new mirror shader.
    EXPECT_EQ(shaderValues(d.GetWorkShader()), shaderValues(&mirror)) << "back to the prototype's defaults";
    // After the changes of type the working material has to hold the very shader being edited,
    // otherwise edits would go into an object that OK does not write back.
    EXPECT_EQ(d.WorkMaterial()->GetShader(SHADER_Reflectance), d.GetWorkShader());
    EXPECT_EQ(items(d, RMD::kArgsList).front(), "ambient factor");
}

TEST_F(EditorDialog, ARoleTheMaterialLacksIsMadeByChoosingItsType)
{
    qozRenderMaterial material("");
    // The test depends on a new material having no shader for this role.
    ASSERT_EQ(material.GetShader(SHADER_TextureSpace), nullptr);
    RMD d(&material, nullptr, nullptr, 1, 0);
    init(d);
    choose(d, SHADER_TextureSpace, nullptr, nullptr);
    // No shader is made by just looking at the role; it takes a choice in the type list.
    EXPECT_EQ(d.GetWorkShader(), nullptr);
    EXPECT_FALSE(items(d, RMD::kTypesList).empty()) << "its types are offered";
    EXPECT_TRUE(items(d, RMD::kArgsList).empty());
    EXPECT_FALSE(enabled(d, RMD::kArgsList));
    EXPECT_EQ(d.CurrentPage(), ShArgPageKind::None);
    // Read before the selection, so that the type made can be compared with what the list offered.
    const std::string first = items(d, RMD::kTypesList).front();
    select(d, RMD::kTypesList, 0u);
    ASSERT_NE(d.GetWorkShader(), nullptr);
    EXPECT_EQ(d.WorkMaterial()->GetShader(SHADER_TextureSpace), d.GetWorkShader());
    EXPECT_EQ(d.TypeName(), first);
    EXPECT_EQ(material.GetShader(SHADER_TextureSpace), nullptr) << "only the copy";
}

TEST_F(EditorDialog, OkWritesTheTypedNumberAndCancelLeavesTheMaterialAsItWas)
{
    for (short answer : {1, 0}) {
        SCOPED_TRACE(answer == 1 ? "OK" : "Cancel");
        qozRenderMaterial material("");
        // The reference values come from a copy, so the comparisons below also require that
        // copying a material keeps every value listed.
        const qozRenderMaterial before(material);
        const std::vector<std::string> was = materialValues(before);
        RMD d(&material, nullptr, nullptr, 1, 0);
        init(d);
        // Many changes over several roles.
        choose(d, SHADER_Reflectance, "plastic", nullptr);
        // Coming from plastic, this builds a mirror shader with default values, to which the typed
        // 0.6 is then applied.
        choose(d, SHADER_Reflectance, "mirror", "diffuse factor");
        // The number field typed into next belongs to this page, so the page has to be up first.
        ASSERT_EQ(d.CurrentPage(), ShArgPageKind::Float);
        type(d, 123, "0.6");
        choose(d, SHADER_Color, "checker", "scale");
        type(d, 123, "4");
        choose(d, SHADER_Transparency, nullptr, nullptr);
        // Takes the last type offered, whatever it is. The result is later compared with the
        // editor's copy and not with a fixed name.
        select(d, RMD::kTypesList, items(d, RMD::kTypesList).back());
        // No type is named, so the mirror shader and its 0.6 stay and only the argument shown
        // changes.
        choose(d, SHADER_Reflectance, nullptr, "mirror factor");
        // Typed, never reported: OK still writes it.
        typeSilently(d, 123, "0.25");
        // Stored before the shape is changed, for the comparison after Cancel.
        const std::string shapeWas = material.GetPreviewShapeType();
        select(d, RMD::kPreviewShape, text(2848));
        EXPECT_EQ(materialValues(material), was) << "nothing reaches the target before OK";
        push(d, answer == 1 ? SYS_OID_OK : SYS_OID_CANCEL);
        EXPECT_TRUE(d.IsTerminated());
        EXPECT_EQ(d.GetResult(), answer);
        if (answer == 0) {
            EXPECT_EQ(materialValues(material), was) << "argument by argument as before";
            EXPECT_EQ(material.GetPreviewShapeType(), shapeWas);
            continue;
        }
        EXPECT_EQ(material.GetPreviewShapeType(), "Sphere") << "the preview shape is kept with the material";
        // Starting from 0 makes the checks fail if an argument is not found, as none of the
        // expected values is 0.
        double mirror = 0, diffuse = 0, scale = 0;
        material.GetShader(SHADER_Reflectance)->GetArg("mirror factor", mirror);
        material.GetShader(SHADER_Reflectance)->GetArg("diffuse factor", diffuse);
        material.GetShader(SHADER_Color)->GetArg("scale", scale);
        EXPECT_NEAR(mirror, 0.25, 1e-6) << "typed right before OK";
        EXPECT_NEAR(diffuse, 0.6, 1e-6);
        EXPECT_NEAR(scale, 4, 1e-6);
        // The editor still holds its working material after OK, so it can serve as the reference
        // for what should have arrived.
        EXPECT_EQ(shaderValues(material.GetShader(SHADER_Transparency)), shaderValues(d.WorkMaterial()->GetShader(SHADER_Transparency)));
    }
}

TEST_F(EditorDialog, OkWithNoArgumentSelectedWritesTheCopyBack)
{
    qozRenderMaterial material("");
    RMD d(&material, nullptr, nullptr, 1, 0);
    init(d);
    choose(d, SHADER_Reflectance, "plastic", nullptr);
    // A new material has no shader for this role, so switching to it leaves no argument and no
    // page. Plastic, chosen just before, stays in the working material.
    choose(d, SHADER_TextureSpace, nullptr, nullptr);
    ASSERT_EQ(d.CurrentPage(), ShArgPageKind::None);
    const std::string shapeWas = material.GetPreviewShapeType();
    select(d, RMD::kPreviewShape, text(2848));
    push(d, SYS_OID_OK);
    EXPECT_EQ(material.GetPreviewShapeType(), shapeWas) << "no argument shown: the shape is not stored";
    EXPECT_EQ(d.GetResult(), 1);
    char type[64] = "";
    // Read from the target itself: the shader goes back even though the preview shape does not.
    material.GetShader(SHADER_Reflectance)->GetTypeName(type, sizeof type);
    EXPECT_STREQ(type, "plastic");
}

TEST_F(EditorDialog, TheShaderFormEditsACopyAndLeavesAShaderOfAnotherClassAlone)
{
    qozShaderBGround background("graduated");
    const std::vector<std::string> was = shaderValues(&background);
    {
        // The block destroys the editor before the values are compared, so closing it is covered
        // as well as Cancel.
        RMD d(&background, nullptr, 1, 0);
        init(d);
        EXPECT_EQ(items(d, RMD::kClassList), std::vector<std::string>{className(SHADER_Background)});
        // A lone shader has a fixed class, so the list shows it but offers no choice.
        EXPECT_FALSE(enabled(d, RMD::kClassList));
        EXPECT_TRUE(enabled(d, RMD::kScenePreview)) << "the document's background shows in the scene";
        EXPECT_EQ(d.PreviewStyleKey(), 3u);
        EXPECT_EQ(current(d, RMD::kPreviewQuality), text(4699));
        ASSERT_NE(d.GetWorkShader(), nullptr);
        // A different address shows that the edits go to a copy and cannot reach the target before
        // OK.
        EXPECT_NE(d.GetWorkShader(), &background);
        select(d, RMD::kTypesList, std::string("plain"));
        push(d, SYS_OID_CANCEL);
    }
    EXPECT_EQ(shaderValues(&background), was);
    {
        RMD d(&background, nullptr, 1, 0);
        init(d);
        select(d, RMD::kTypesList, std::string("plain"));
        push(d, SYS_OID_OK);
    }
    // A newly built shader gives the expected values: OK must bring over the type and all its
    // arguments, with nothing left of "graduated".
    qozShaderBGround plain("plain");
    EXPECT_EQ(shaderValues(&background), shaderValues(&plain));

    // A tone shader (class 12): nothing to edit, and OK changes nothing.
    qozShaderTone tone("linear");
    const std::vector<std::string> toneWas = shaderValues(&tone);
    RMD d(&tone, nullptr, 1, 0);
    init(d);
    // Without a working shader OK has nothing to copy back, and it must still close the editor
    // with result 1.
    EXPECT_EQ(d.GetWorkShader(), nullptr);
    EXPECT_EQ(items(d, RMD::kClassList).size(), 1u);
    EXPECT_TRUE(items(d, RMD::kTypesList).empty());
    EXPECT_TRUE(items(d, RMD::kArgsList).empty());
    push(d, SYS_OID_OK);
    EXPECT_EQ(d.GetResult(), 1);
    EXPECT_EQ(shaderValues(&tone), toneWas);
}

TEST_F(EditorDialog, ARangelessArgumentIsLoggedAndOnlySomeTypesGetAPage)
{
    qozRenderMaterial material("");
    RMD d(&material, nullptr, nullptr, 1, 0);
    init(d);
    // Set up before the choices below, as the messages are written while an argument is being
    // shown.
    testing_support::LogCapture log;
    choose(d, SHADER_Color, "checker", "checker colour");
    EXPECT_EQ(d.CurrentPage(), ShArgPageKind::Color) << "a colour without a range still has its page";
    // The message is made of class name, type and argument joined by dots, followed by the word
    // from the page rule, here COLOR.
    EXPECT_TRUE(log.contains(className(SHADER_Color) + ".checker.checker colour:COLOR arg without range")) << log.all();
    choose(d, SHADER_Color, "wrapped image", "repeat");
    EXPECT_EQ(d.CurrentPage(), ShArgPageKind::Bool);
    // This is the null logAs of type 6 in the page table, seen through the editor.
    EXPECT_FALSE(log.contains("repeat:")) << "booleans are not logged";
    choose(d, SHADER_TextureSpace, "arbitrary plane", "origin");
    EXPECT_EQ(d.CurrentPage(), ShArgPageKind::None) << "a point needs a range";
    // Without a page the argument still gets an explanation in the help field.
    EXPECT_EQ(help(d), text(2853));
    EXPECT_TRUE(log.contains("arbitrary plane.origin:UNKNOWN arg without range")) << log.all();
}

TEST_F(EditorDialog, TheEditorRunsModallyAndAnswersForTheButtonPushed)
{
    for (short result : {1, 0}) {
        SCOPED_TRACE(result);
        qozRenderMaterial material("");
        RMD d(&material, nullptr, nullptr, 1, 0x8000001);
        // The steps are handed over before Manage is called, because Manage does not return until
        // the dialog has ended.
        answer({[](qozDialog& dialog) {
                    auto& editor = static_cast<RMD&>(dialog);
                    choose(editor, SHADER_Reflectance, "mirror", "diffuse factor");
                    // Sends no change report, so the value can only arrive by OK reading the
                    // field.
                    typeSilently(editor, 123, "0.45");
                },
                clickOn(result == 1 ? SYS_OID_OK : SYS_OID_CANCEL)});
        EXPECT_EQ(d.Manage(), result);
        double diffuse = 0;
        material.GetShader(SHADER_Reflectance)->GetArg("diffuse factor", diffuse);
        // After Cancel the material keeps the default of 1.0, far enough from 0.45 to tell the two
        // apart.
        if (result == 1) EXPECT_NEAR(diffuse, 0.45, 1e-6);
        else EXPECT_NEAR(diffuse, 1.0, 1e-6);
    }
}

TEST_F(EditorDialog, ThePreviewRendersOnOpeningAndAChangeWaitsForUpdateOrTheCountdown)
{
    qozRenderMaterial material("");
    // A pure red makes the rendered shape recognisable by comparing two channels of one pixel,
    // without relying on exact shades.
    material.GetShader(SHADER_Color)->SetArg("colour", RGBFloat{1.0, 0.0, 0.0});
    RMD d(&material, nullptr, nullptr, 1, 0);
    init(d);
    qozRenderImage& image = d.Preview().Image();
    // Checked before the pixel is read, since an image not yet rendered has nothing at (60, 58).
    ASSERT_EQ(image.Width(), 120u) << "rendered at once on opening";
    RGB8 middle{};
    ASSERT_EQ(image.GetRGB(60, 58, middle), 1);
    EXPECT_GT(middle.red, middle.green) << "the red cone in the middle";
    // The preview is current after opening, so there is nothing to update.
    EXPECT_FALSE(enabled(d, RMD::kUpdateButton));

    // Without automatic update, a change only enables Update.
    choose(d, SHADER_Reflectance, "mirror", "diffuse factor");
    type(d, 123, "0.2");
    EXPECT_TRUE(d.NeedsUpdate());
    EXPECT_TRUE(enabled(d, RMD::kUpdateButton));
    EXPECT_EQ(fieldText(d, RMD::kUpdateButton), text(2837));
    push(d, RMD::kUpdateButton);
    EXPECT_FALSE(d.NeedsUpdate());
    EXPECT_FALSE(enabled(d, RMD::kUpdateButton));

    // With it, the button counts down to the render.
    auto* automatic = dynamic_cast<qozCheckBtnControl*>(d.FindControl(RMD::kAutoUpdate));
    // Setting the check mark is followed by its event, so that the editor reacts as it does to a
    // click.
    automatic->SetChecked(1);
    qozEvent check(EVT_CHECKBTN_HIT, EVTGRP_CHECKBTN, automatic);
    d.SysDispatchEvent(&d, RMD::kAutoUpdate, check);
    type(d, 123, "0.3");
    EXPECT_TRUE(d.NeedsUpdate());
    // The button's label gains the time left, starting at 1.0. No time passes in this test, so the
    // countdown stays there.
    EXPECT_EQ(fieldText(d, RMD::kUpdateButton), text(2837) + " 1.0");

    // The quality items choose the local preview's render style; the
    // drop-down shows the one it starts with.
    EXPECT_EQ(current(d, RMD::kPreviewQuality), text(3168));
    // The four items map to keys 1 to 4 in order, so position 0 gives key 1, the key a material
    // starts with.
    const unsigned keys[] = {1, 2, 3, 4};
    for (unsigned item = 0; item < 4; ++item) {
        select(d, RMD::kPreviewQuality, item);
        EXPECT_EQ(d.PreviewStyleKey(), keys[item]) << item;
    }
}

// The scene's refinement was made with shaders the editor lent and took
// back: a local preview by the Update button or by the countdown, and the
// editor's close, each drop it, so that the user's next render of the scene
// shows the document's own materials.
TEST_F(EditorDialog, ALocalPreviewTheCountdownAndTheCloseDropTheScenesRefinement)
{
    qozRenderWorld scene;
    // The editor reaches the scene through the global pointer, so the test puts its own world
    // there and keeps the old one to restore.
    qozRenderWorld* saved = REN2_pRenderWorld;
    REN2_pRenderWorld = &scene;
    qozRenderMaterial material("");
    {
        RMD d(&material, nullptr, nullptr, 1, 0);
        init(d);
        choose(d, SHADER_Reflectance, "mirror", "diffuse factor");

        // Each of the three triggers drops the refinement, so it is made anew before each one;
        // otherwise a later check would pass on what an earlier one did.
        ASSERT_EQ(scene.CreateIIR(9), 1);
        type(d, 123, "0.2");
        push(d, RMD::kUpdateButton);
        EXPECT_EQ(scene._IIRObject, nullptr) << "the Update button";

        auto* automatic = dynamic_cast<qozCheckBtnControl*>(d.FindControl(RMD::kAutoUpdate));
        automatic->SetChecked(1);
        qozEvent check(EVT_CHECKBTN_HIT, EVTGRP_CHECKBTN, automatic);
        d.SysDispatchEvent(&d, RMD::kAutoUpdate, check);
        ASSERT_EQ(scene.CreateIIR(9), 1);
        type(d, 123, "0.3");
        // Timers run here only when TickTock is called, so the clock is moved by one tick and the
        // timers are run in turn. The limit of 60 ends the loop if the countdown never fires, and
        // the check after it then reports this.
        for (int i = 0; i < 60 && d.NeedsUpdate(); ++i) {
            clock.advanceTicks(1);
            qozTimer::Timers().TickTock();
        }
        EXPECT_FALSE(d.NeedsUpdate()) << "the countdown fired";
        EXPECT_EQ(scene._IIRObject, nullptr) << "the countdown";

        // The editor is destroyed at the end of this block with the refinement still there, so the
        // check that follows tests the close alone.
        ASSERT_EQ(scene.CreateIIR(9), 1);
    }
    EXPECT_EQ(scene._IIRObject, nullptr) << "the close";
    // Put back before the local scene goes out of scope, so that the global does not point to a
    // destroyed world.
    REN2_pRenderWorld = saved;
}
