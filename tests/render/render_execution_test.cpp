// A render of the world: its lights, primitive lists, camera and clipping
// on the library, the image file name and type, the refinement object, the
// movie texts, and the four targets (an image, a dialog's rectangle, the
// window with and without the picture building up, image files read back by
// other programs), with the callbacks, window clip and prompt line put back
// however the render ends and the outcome in the log.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annotation/picture.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "commands/prompt.h"
#include "display/view_upcalls.h"
#include "entities/core/entity_list.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/port.h"
#include "host/screen.h"
#include "host/windows.h"
#include "image_readback.h"
#include "input/input_hooks.h"
#include "library_testing.h"
#include "platform/controls.h"
#include "platform/draw_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "render/light.h"
#include "render/render_image.h"
#include "render/render_progress.h"
#include "render/render_style.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/shader_ranges.h"
#include "render/wireframe_settings.h"
#include "render_engine/render_engine.h"
#include "render_testing.h"
#include "support/log_capture.h"
#include "support/temp_home.h"
#include "ui/dialog.h"
#include "support/escape_key.h"

using namespace render_testing;

namespace {

constexpr unsigned kRenderTimeText = 3778;
constexpr unsigned kInterruptedText = 3779;
// The background of every render here, and its bytes.
const float kSky[3] = {0.2f, 0.4f, 0.6f};
// The three components of kSky times 255 are 51, 102 and 153, that is 0x33, 0x66 and 0x99. Nearly
// all picture checks below compare with this value: a pixel that has it was rendered, and one that
// has not was left alone.
const uint32_t kSkyPixel = 0x336699;

// Filled by the hooks that SetUp installs, which capture nothing and so need a static to write to.
// With nested set, the hook starts a second render from inside the first. nestedResult starts at
// -1, which neither a refused nor a completed render returns.
struct Seen {
    std::vector<std::string> prompts;   // information lines, in order
    std::vector<short> dialogModes;     // what the object dialog was told
    std::vector<std::string> menuItems; // "menu.item on"
    qozRenderWorld* nested = nullptr;   // renders again as the object dialog hears of a render
    short nestedResult = -1;
};
Seen& seen()
{
    static Seen s;
    return s;
}

// These two do nothing; only their addresses matter. They are registered before a render and
// looked up after it, to show that the render put back the callbacks it found.
void sentinelProgress(uint32_t, const engine::Value&) {}
uint32_t sentinelInterrupt()
{
    return 0;
}

// Renders without a real window on the desktop, against a clock that stands still unless it is
// moved, with a plain background and a scene that starts empty. What SetUp replaces it also
// remembers, so TearDown can put back the former strings, globals and hooks.
class RenderExecution : public testing::Test {
  protected:
    void SetUp() override
    {
        savedStrings = SS;
        SS = &library_testing::shippedStrings();
        host::setClock(&clock);
        clock.advanceTicks(1000);
        seen() = Seen{};
        savedPrompt = DLGC_Hooks().promptMessage;
        DLGC_Hooks().promptMessage = [](short kind, short, const char* text) {
            if (kind == kPromptInformation) seen().prompts.push_back(text != nullptr ? text : "");
        };
        savedEdit = INPUT_Hooks().editEntity;
        INPUT_Hooks().editEntity = [](short mode) {
            seen().dialogModes.push_back(mode);
            // The object dialog is told -5 as a render starts, so the inner render is asked for
            // while the outer one is running. It uses an image of its own, which keeps the outer
            // picture out of its reach.
            if (mode == -5 && seen().nested != nullptr) {
                qozRenderImage inner(4, 4);
                seen().nestedResult = seen().nested->RenderToImage(inner, nullptr);
            }
        };
        savedEnable = VIEW_Upcalls().enableMenuItem;
        VIEW_Upcalls().enableMenuItem = [](short menu, short item, bool on) {
            seen().menuItems.push_back(std::to_string(menu) + "." + std::to_string(item) +
                                       (on ? " on" : " off"));
        };
        host::ScreenOptions options;
        options.sdlWindow = false;
        ASSERT_TRUE(screen.open(options));
        platform::useScreen(&screen);
        savedGlobals = globals;
        globals = &g;
        SYS_InitWindows();
        RND2_InstallImageReader();
        RND2_InstallImageWriters();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        world = std::make_unique<qozRenderWorld>();
        world->_RenderMode = 11; // simple shaded: the settings stay the world's
        // With use_clip on, the library chooses the clipping distances itself, so tests that are
        // not about the camera need no near and far values that suit their scene. The camera test
        // sets this field for each of its rows.
        world->_Settings->use_clip = 1;
        setSky();
        CurPass = 0;
        MaxPass = 1;
        bShowProgress = 0;
    }
    void TearDown() override
    {
        // tempFile notes each path as it is handed out, so this also tries files that a test
        // expected not to be written. Removing a file that doesn't exist merely fails, and the
        // result is not looked at.
        for (const std::string& f : files)
            std::remove(f.c_str());
        // The window driver keeps the window's last picture for a refresh.
        engine::Driver* car = engine::driverFind("lidrvcar");
        engine::driverReset(car);
        // The driver has to forget the window before the next line destroys it, or it would keep a
        // pointer to a window that is gone.
        engine::driverSetControl(car, engine::kDriverWindow, engine::Value::ofPointer(nullptr));
        if (window.id >= 0 && window.id < kMaxWindowIds) SYS_destroywindow(window.id);
        // The world goes first, then the background and the shader modes, and after them the
        // readers and writers. The count of live images at the end can only be 0 if the world and
        // the driver have let go of their pictures by then.
        world.reset();
        engine::backgroundSet(nullptr);
        modes.reset();
        engine::setImageReader(nullptr);
        engine::setWindowWriter(nullptr);
        for (uint32_t type : {12u, 19u, 20u, 21u, 22u, 69u})
            engine::setImageFileWriter(type, nullptr);
        PICT_Hooks() = PictHooks{};
        globals = savedGlobals;
        screen.events().flush();
        platform::useScreen(nullptr);
        INPUT_Hooks().editEntity = savedEdit;
        VIEW_Upcalls().enableMenuItem = savedEnable;
        DLGC_Hooks().promptMessage = savedPrompt;
        host::setClock(nullptr);
        SS = savedStrings;
        CurPass = 0;
        MaxPass = 1;
        bShowProgress = 0;
        // Makes every test that uses this fixture a test for leaked images as well.
        EXPECT_EQ(engine::liveImageCount(), 0) << "every image is released";
    }

    static void setSky()
    {
        engine::Shader* plain = engine::shaderCreate(engine::kBackgroundClass, "plain");
        ASSERT_NE(plain, nullptr);
        engine::shaderSetArg(plain, "colour", engine::Value::ofColour(kSky[0], kSky[1], kSky[2]));
        engine::backgroundSet(plain);
        // The shader is destroyed here, yet the renders go on showing its colour: the background
        // set on the line before does not depend on this handle.
        engine::shaderDestroy(plain);
    }
    // The current drawing window of 200 x 150 pixels, painted white.
    host::Port& openWindow()
    {
        window.kind = kPlainBoxKind;
        // From 100 to 300 and from 100 to 250, which is 200 by 150. The window tests take 15 off
        // each way and expect a picture of 185 by 135, so a new size here means new numbers there.
        window.left = 100, window.top = 100, window.right = 300, window.bottom = 250;
        EXPECT_EQ(SYS_CreateWindow(&window), 1);
        SYS_SetCurrentWindow(window.id, 0);
        // The current window is held in two places, by the window system and in the program's
        // globals. Both are set so that they name the same window.
        g.curWindowId = window.id;
        long ref = 0;
        SYS_GetOSWinId(window.id, ref);
        return reinterpret_cast<WindowRef>(ref)->port();
    }
    std::string tempFile(const std::string& name)
    {
        // The process id in the name keeps two runs of the tests at the same time from writing to
        // each other's files. The path is stored before anything is written, so it is cleaned up
        // even if the test fails straight after.
        files.push_back(testing::TempDir() + "/" + std::to_string(getpid()) + "-exec-" + name);
        return files.back();
    }
    // Puts the key into the event queue before the render begins, and the render finds it once it
    // runs. A test that renders again afterwards has to flush the queue first, in case the key is
    // still waiting.
    void pressEscape() { testing_support::postEscape(screen.events()); }
    static uint32_t rgbOf(const qozRenderImage& image, unsigned x, unsigned y)
    {
        RGB8 c;
        // All bits set can't be the colour of a pixel, as a colour fills only the low 24 bits. A
        // failed read therefore matches neither the sky nor black.
        if (image.GetRGB(x, y, c) == 0) return 0xFFFFFFFF;
        return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
    }
    static double intensityOf(const qozShader& light)
    {
        engine::Value v;
        engine::shaderGetArg(static_cast<engine::Shader*>(light.GetShPtr()), "intensity", v);
        return v.sf;
    }
    static engine::ViewInfo view()
    {
        engine::ViewInfo v;
        engine::viewEnquire(0, v);
        return v;
    }

    testing_support::TempHome home;
    host::ManualClock clock;
    host::Screen screen;
    GlobalClass g;
    GlobalClass* savedGlobals = nullptr;
    struct Window : SysWindowRecord {
    } window;
    std::unique_ptr<ShaderModes> modes;
    std::unique_ptr<qozRenderWorld> world;
    std::vector<std::string> files;
    InternationalString* savedStrings = nullptr;
    void (*savedPrompt)(short, short, const char*) = nullptr;
    void (*savedEdit)(short) = nullptr;
    void (*savedEnable)(short, short, bool) = nullptr;
};

TEST_F(RenderExecution, EachRenderModeRendersThroughItsStyleOrThePreview)
{
    const std::string styleFile = tempFile("style.ini");
    std::ofstream(styleFile) << "[Settings]\nClass=RenderStyle\nType=lines and shadow\n";
    IniFile ini(styleFile, false);
    const qozRenderStyle given(ini);
    ASSERT_NE(given.GetShPtr(), nullptr);
    // code and style are what the library reports about its last execution. The table shows the
    // grouping: 1 and 2 run the preview and no style, 3 and 6 the photorealistic style, 7 and 10
    // the refinement, 11 and 13 the simple shading, 14 and 15 the style passed in. A mode of -1 is
    // treated as photorealistic.
    struct Case {
        int mode;
        const qozRenderStyle* style;
        short result;
        uint32_t code;
        const char* prototype;
    };
    const Case cases[] = {
        {1, nullptr, 1, engine::kExecutePreview, ""},
        {2, nullptr, 1, engine::kExecutePreview, ""},
        {3, nullptr, 1, 0, "photorealistic"},
        {6, nullptr, 1, 0, "photorealistic"},
        {7, nullptr, 1, 0, "IIR"},
        {10, nullptr, 1, 0, "IIR"},
        {11, nullptr, 1, 0, "simple shaded"},
        {13, nullptr, 1, 0, "simple shaded"},
        {14, &given, 1, 0, "lines and shadow"},
        {15, &given, 1, 0, "lines and shadow"},
        {-1, nullptr, 1, 0, "photorealistic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        world->_RenderMode = c.mode;
        qozRenderImage image(4, 4);
        EXPECT_EQ(world->RenderToImage(image, c.style), c.result);
        engine::ExecutionInfo info;
        ASSERT_EQ(engine::executionEnquire(info), engine::kOk);
        EXPECT_EQ(info.code, c.code);
        EXPECT_EQ(info.style, c.prototype);
        // Shadows are expected from every row that renders through a style, except the two of
        // simple shading. In the preview rows the code is not 0, which makes the expected value
        // false.
        EXPECT_EQ(info.shadows, c.code == 0 && c.mode != 11 && c.mode != 13);
    }
    // The world must not hold on to the caller's shader: given belongs to this test and goes out
    // of scope with it.
    EXPECT_NE(world->_RenderStyle, given.GetShPtr()) << "the world renders with its own copy";
    // A mode of no style renders nothing.
    world->_RenderMode = 99;
    // The count is taken just before the render, so an equal count afterwards shows that mode 99
    // was refused before the library was asked to run anything.
    const int executions = engine::executionCount();
    qozRenderImage image(4, 4);
    EXPECT_EQ(world->RenderToImage(image, nullptr), 0);
    EXPECT_EQ(engine::executionCount(), executions);
}

TEST_F(RenderExecution, AWorldWithoutLightsTakesTheDefaultLightsOfTheFixUpFileOrThreeDistantAndTheAmbient)
{
    const std::string bare = tempFile("NoDefaultLights.ini");
    std::ofstream(bare) << "[PreviewLights]\n";
    struct Case {
        std::string fixFile;
        std::vector<std::string> types;
    };
    // The second file has the section but no lights in it, which is what brings in the built-in
    // set. The order counts as well: the ambient light comes first from the one file and last from
    // the built-in set.
    const Case cases[] = {
        {kFixFile, {"ambient", "distant", "distant"}},
        {bare, {"distant", "distant", "distant", "ambient"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixFile);
        SHADER_SetFixFilePath(c.fixFile);
        // Takes away the lights that the previous round's render added. A world that still had
        // them would not be without lights, and the default ones would not be looked for again.
        world->ResetWorldLights();
        qozRenderImage image(8, 8);
        ASSERT_EQ(world->RenderToImage(image, nullptr), 1);
        std::vector<std::string> types;
        for (const auto& light : world->Lights()) {
            char type[64] = {};
            light->GetTypeName(type, sizeof type);
            types.push_back(type);
        }
        EXPECT_EQ(types, c.types);
        engine::ExecutionInfo info;
        ASSERT_EQ(engine::executionEnquire(info), engine::kOk);
        EXPECT_EQ(info.lights, c.types.size()) << "the render lights with them";
    }
    // The lights of the missing section: 0.4 white from the three corners,
    // and the ambient light of 0.2.
    const auto& lights = world->Lights();
    // These are the lights of the last row, the file without any, since nothing has reset them
    // after the loop. The size is asserted first because the checks below index up to 3.
    ASSERT_EQ(lights.size(), 4u);
    const Pt3D corners[3] = {{9, 0.5, 9}, {0.5, 9, 9}, {-9, -9, 9}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(intensityOf(*lights[i]), 0.4, 1e-6);
        engine::Value v;
        ASSERT_EQ(engine::shaderGetArg(static_cast<engine::Shader*>(lights[i]->GetShPtr()), "location", v),
                  engine::kOk);
        EXPECT_NEAR(v.vec[0], corners[i].x, 1e-6);
        EXPECT_NEAR(v.vec[1], corners[i].y, 1e-6);
        EXPECT_NEAR(v.vec[2], corners[i].z, 1e-6);
    }
    EXPECT_NEAR(intensityOf(*lights[3]), 0.2, 1e-6);
    // The path is a setting of the process, not of the world, so the usual one is put back for the
    // tests that follow.
    SHADER_SetFixFilePath(kFixFile);
}

TEST_F(RenderExecution, ShadowCastersComeFirstOnlyWhenShadowsAreAllowed)
{
    // A backdrop, a sphere that casts no shadow, then a caster.
    ASSERT_EQ(world->AddPrimSphere({0, 0, 0}, 1.0, nullptr, 1, 1, 0, 1), 1);
    ASSERT_EQ(world->AddPrimSphere({0, 0, 0}, 2.0, nullptr, 0, 1, 0, 0), 1);
    ASSERT_EQ(world->AddPrimSphere({0, 0, 0}, 3.0, nullptr, 1, 1, 0, 0), 1);
    // A copy in the order of adding: 0 is the backdrop, 1 the sphere that casts no shadow, 2 the
    // caster. The expected orders are indices into it, and it stays as it is whatever a render
    // does to its own list.
    const std::vector<engine::Primitive*> added = world->Primitives();
    struct Case {
        short shadows;
        std::vector<int> order; // of the spheres added
    };
    // Without shadows the library gets the list as it was added. With them, the caster at index 2
    // must come to the front.
    const Case cases[] = {{0, {0, 1, 2}}, {1, {2, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shadows);
        world->_Settings->allow_shadows = c.shadows;
        qozRenderImage image(4, 4);
        ASSERT_EQ(world->RenderToImage(image, nullptr), 1);
        engine::PrimitiveReference* list = engine::primitiveListGet();
        ASSERT_EQ(engine::primitiveReferenceCount(list), 3u) << "every primitive renders";
        for (size_t i = 0; i < c.order.size(); ++i) {
            engine::Primitive* expected = added[size_t(c.order[i])];
            // The sort keeps casters first but not their order among
            // themselves or among the others.
            if (c.shadows != 0 && i > 0) {
                // With shadows on, only the first place is fixed. For the other two it is enough
                // that neither holds the caster, since the two that cast nothing may come in
                // either order.
                EXPECT_NE(engine::primitiveReferenceGet(list, uint32_t(i)), added[2]);
            } else {
                EXPECT_EQ(engine::primitiveReferenceGet(list, uint32_t(i)), expected) << i;
            }
        }
    }
}

TEST_F(RenderExecution, TheCameraTakesDefaultFieldsOfViewAndClipsAsTheProjectionAllows)
{
    struct Case {
        const char* what;
        unsigned short projection;
        double field;
        short useClip;
        double nearD, farD;
        uint32_t kind;
        double usedField;
        bool automatic;
    };
    // A field of 0 or less is replaced, by 65 for perspective and by 12 for parallel. Clipping
    // becomes automatic if it is asked for, if near lies beyond far, or if a perspective camera
    // has its near distance below 1. The parallel camera keeps a near distance of 0.5.
    const Case cases[] = {
        {"perspective, near below 1", 1, 0.0, 0, 0.5, 100.0, engine::kPerspectiveCamera, 65.0, true},
        {"parallel, near 0.5", 2, -1.0, 0, 0.5, 100.0, engine::kOrthographicCamera, 12.0, false},
        {"perspective, near 2", 1, 30.0, 0, 2.0, 50.0, engine::kPerspectiveCamera, 30.0, false},
        {"automatic clipping asked for", 2, 5.0, 1, 0.5, 100.0, engine::kOrthographicCamera, 5.0, true},
        {"near beyond far", 2, 5.0, 0, 10.0, 5.0, engine::kOrthographicCamera, 5.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->_Projection = c.projection;
        // Both fields get the same number, so the result depends on the projection alone: 0 gives
        // 65 through the perspective row, and a parallel row could not pass by reading the other
        // field.
        world->_PerspFieldOfView = world->_OrthoFieldOfView = c.field;
        world->_Settings->use_clip = c.useClip;
        world->_Settings->clip_near = c.nearD;
        world->_Settings->clip_far = c.farD;
        qozRenderImage image(6, 4);
        ASSERT_EQ(world->RenderToImage(image, nullptr), 1);
        const engine::ViewInfo v = view();
        EXPECT_EQ(v.cameraKind, c.kind);
        EXPECT_DOUBLE_EQ(v.fieldOfView, c.usedField);
        EXPECT_EQ(v.width, 6u);
        EXPECT_EQ(v.height, 4u);
        EXPECT_EQ(v.autoClipping, c.automatic);
        if (!c.automatic) {
            EXPECT_DOUBLE_EQ(v.nearDistance, c.nearD);
            EXPECT_DOUBLE_EQ(v.farDistance, c.farD);
        }
        // The render may fall back to automatic clipping, but it must do so without writing to the
        // settings, which the next render reads again.
        EXPECT_EQ(world->_Settings->clip_near, c.nearD) << "the world's settings stay";
    }
    // A camera the library refuses ends the render before anything runs.
    world->_Eye = world->_Ref;
    // The eye was just put on the reference point, so the camera has no direction to look in. The
    // count shows that the refusal comes before any execution.
    const int before = engine::executionCount();
    qozRenderImage image(6, 4);
    EXPECT_EQ(world->RenderToImage(image, nullptr), 0);
    EXPECT_EQ(engine::executionCount(), before);
}

TEST_F(RenderExecution, ImageTypesNamesAndCropInsets)
{
    struct Case {
        unsigned short type;
        short accepted;
        const char* driver;
    };
    // The driver name and the acceptance are separate questions. 28 and 29 are accepted as types
    // and named with the JPEG driver, although a render to a file of these types is refused. 25
    // and 0 are not accepted, but still give the name of the bitmap driver.
    const Case cases[] = {
        {12, 1, "lidrvps"},  {19, 1, "lidrvbmp"}, {20, 1, "lidrvtga"}, {21, 1, "lidrvtif"},
        {22, 1, "lidrvjpg"}, {23, 1, "lidrvlwi"}, {28, 1, "lidrvjpg"}, {29, 1, "lidrvjpg"},
        {69, 1, "lidrvpng"}, {25, 0, "lidrvbmp"}, {0, 0, "lidrvbmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // 21 is set before each call, so a refused type can be seen to leave it there.
        world->_ImgType = 21;
        EXPECT_EQ(world->SetImgType(c.type), c.accepted);
        EXPECT_EQ(world->_ImgType, c.accepted != 0 ? c.type : 21) << "a refused type leaves the type";
        // The buffer is filled with x beforehand, so a name that was copied without its closing
        // zero would show trailing x's.
        char buf[16] = "xxxxxxxxxxxxxxx";
        EXPECT_STREQ(qozRenderWorld::_ImgTypeToDrvName(c.type, buf, sizeof buf), c.driver);
    }
    // Four bytes hold three characters and the closing zero, so "lidrvbmp" is cut to "lid" instead
    // of running past the buffer.
    char small[4];
    EXPECT_STREQ(qozRenderWorld::_ImgTypeToDrvName(19, small, sizeof small), "lid");

    EXPECT_EQ(world->SetImgFileName(nullptr), 0);
    const std::string longName(300, 'n');
    EXPECT_EQ(world->SetImgFileName(longName.c_str()), 1);
    // A name of 300 characters is accepted but kept at 255. With a buffer of 8 the caller gets 7
    // characters and a zero, and with no buffer at all it gets the whole kept name.
    EXPECT_EQ(std::strlen(world->GetImgFileName(nullptr, 0)), 255u);
    char name[8];
    EXPECT_STREQ(world->GetImgFileName(name, sizeof name), "nnnnnnn");

    const unsigned insets[4] = {1, 2, 3, 4};
    unsigned back[4] = {};
    EXPECT_EQ(world->SetImageCrop(insets), 1);
    EXPECT_EQ(world->GetImageCrop(back), 1);
    EXPECT_EQ(std::vector<unsigned>(back, back + 4), std::vector<unsigned>(insets, insets + 4));
    // A null pointer turns the crop off. After that GetImageCrop returns 0, and it may itself be
    // called with null when only the answer is wanted.
    world->SetImageCrop(nullptr);
    EXPECT_EQ(world->GetImageCrop(nullptr), 0);
}

TEST_F(RenderExecution, OneRefinementObjectAKeyAndItRefinesTheLastStyle)
{
    // Counts are compared with this one rather than with 0, so refinement objects that are alive
    // for other reasons don't matter.
    const int before = engine::liveRefinementObjectCount();
    EXPECT_EQ(world->ClearIIR(), 0) << "none to clear";
    EXPECT_EQ(world->CreateIIR(7), 1);
    void* first = world->_IIRObject;
    EXPECT_EQ(world->CreateIIR(7), 0) << "the same key keeps its object";
    EXPECT_EQ(world->_IIRObject, first);
    EXPECT_EQ(engine::liveRefinementObjectCount(), before + 1);
    // A new key replaces the object rather than adding one: the count stays one above the start,
    // and the pointer held in first must not be used from here on.
    EXPECT_EQ(world->CreateIIR(8), 1);
    EXPECT_EQ(engine::liveRefinementObjectCount(), before + 1) << "another key destroys the first";
    auto* current = static_cast<engine::RefinementObject*>(world->_IIRObject);
    EXPECT_EQ(engine::refinementObjectGet(), current);

    world->_RenderMode = 7; // the refinement style
    qozRenderImage image(4, 4);
    ASSERT_EQ(world->RenderToImage(image, nullptr), 1);
    EXPECT_EQ(engine::refinementObjectPasses(current), 1u);
    // Adds a pass to the same object, from 1 to 2. It can only refine what an earlier render left,
    // which is why a render in mode 7 comes first.
    EXPECT_EQ(world->IIRRegenerate(), 1);
    EXPECT_EQ(engine::refinementObjectPasses(current), 2u);
    EXPECT_EQ(world->ClearIIR(), 1);
    EXPECT_EQ(engine::liveRefinementObjectCount(), before);
    EXPECT_EQ(engine::refinementObjectGet(), nullptr);
}

TEST_F(RenderExecution, MovieTextsReadBackWhole64CharactersOrTheBuffersLength)
{
    const std::string text(100, 'd');
    ASSERT_EQ(world->SetMovieDesc(text.c_str()), 1);
    ASSERT_EQ(world->SetMovieCopyright("(c) us"), 1);
    struct Case {
        bool description;
        short length; // 0: the static buffer
        std::string expected;
    };
    // The description has 100 characters. Read without a buffer it comes back as 64, and with a
    // length of 10 as 9 characters and the closing zero. The short text comes back whole, or as
    // "(c)" when the length is 4.
    const Case cases[] = {
        {true, 0, std::string(64, 'd')},
        {true, 10, std::string(9, 'd')},
        {false, 0, "(c) us"},
        {false, 4, "(c)"},
    };
    for (const Case& c : cases) {
        char buf[128];
        // A length of 0 in the table stands for a call without a buffer, where the text comes from
        // storage that is not the caller's. When a buffer is given, the returned pointer must be
        // that buffer.
        char* given = c.length != 0 ? buf : nullptr;
        const char* got =
            c.description ? world->GetMovieDesc(given, c.length) : world->GetMovieCopyright(given, c.length);
        EXPECT_EQ(std::string(got), c.expected);
        if (given != nullptr) {
            EXPECT_EQ(got, buf);
        }
    }
}

TEST_F(RenderExecution, TheDocumentsEdgeOverlayDrawsTheSolidsEdgesInItsColourAndWeight)
{
    EntListClass doc;
    // The overlay's settings are read from the document, and thelist is the current one. The empty
    // document on the stack takes its place for this test and has to be taken out again before it
    // goes out of scope.
    EntListClass* savedList = thelist;
    thelist = &doc;
    WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(1);
    ASSERT_NE(w, nullptr);
    w->isOn = 1;
    w->edgesIsOn = 1;
    w->edgesColour = RGB8{255, 128, 0};
    w->edgesLineWeight = 2.5f;
    w->visibleEdges = 1;
    w->silhouetteEdges = 1;
    w->hiddenEdges = 0;
    ASSERT_EQ(world->AddPrimSphere({0, 0, 0}, 1.0, nullptr, 1, 1, 0, 0), 1);
    struct Case {
        short on, edgesOn;
        bool overlay;
    };
    // Both switches must be on for the overlay to run: the one for wireframe geometry as a whole
    // and the one for its edges.
    const Case cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << c.edgesOn);
        w->isOn = c.on;
        w->edgesIsOn = c.edgesOn;
        qozRenderImage image(8, 8);
        ASSERT_EQ(world->RenderToImage(image, nullptr), 1);
        engine::ExecutionInfo info;
        ASSERT_EQ(engine::executionEnquire(info), engine::kOk);
        // The overlay is an execution of its own after the picture, so the last execution has the
        // style "vector" when it ran and the picture's style when it did not.
        EXPECT_EQ(info.style == "vector", c.overlay) << info.style;
        EXPECT_EQ(rgbOf(image, 4, 4), kSkyPixel) << "the overlay keeps the picture under its edges";
        if (!c.overlay) continue;
        EXPECT_FLOAT_EQ(info.lineColour[0], 1.0f);
        // The colour's 128 of 255 reaches the library as about 0.502.
        EXPECT_NEAR(info.lineColour[1], 0.502f, 0.001f);
        EXPECT_FLOAT_EQ(info.lineColour[2], 0.0f);
        // The two kinds of edge that are switched on arrive together in one mask, as 8 and 4. The
        // hidden kind, switched off above, arrives as 16 in the mask of edges to ignore.
        EXPECT_EQ(info.visibleEdges, 8u | 4u);
        EXPECT_EQ(info.ignoreEdges, 16u);
        EXPECT_EQ(info.primitives, 1u) << "the surface and solid primitives";
        EXPECT_DOUBLE_EQ(engine::driverGetLineThickness(nullptr), 2.5);
    }
    // The world is emptied and the document's list freed while thelist still points at it; only
    // then is the former document put back.
    world->ResetWorld();
    doc.FreeList(1);
    thelist = savedList;
}

TEST_F(RenderExecution, AWindowRenderEnablesTheLastImageItemsAndEveryOtherTargetDisablesThem)
{
    openWindow();
    qozDialog dialog(100, "Preview", {120, 100, 319, 259}, 0, 0, "Preview");
    ASSERT_EQ(dialog.Manage(), 1);
    world->_ImgWidth = world->_ImgHeight = 8;
    world->SetImgFileName(tempFile("items.bmp").c_str());
    world->SetImgType(19);
    struct Case {
        const char* target;
        short (*render)(qozRenderWorld&, qozDialog&);
        const char* state;
    };
    // Each of the other targets comes right after a window render, so its "off" is a real change
    // from "on" and can't pass on a state left from the start.
    const Case cases[] = {
        {"window", [](qozRenderWorld& w, qozDialog&) { return w.RenderToWin(); }, "on"},
        {"image",
         [](qozRenderWorld& w, qozDialog&) {
             qozRenderImage i(4, 4);
             return w.RenderToImage(i, nullptr);
         },
         "off"},
        {"window again", [](qozRenderWorld& w, qozDialog&) { return w.RenderToWin(); }, "on"},
        {"file", [](qozRenderWorld& w, qozDialog&) { return w.RenderToFile(); }, "off"},
        {"window once more", [](qozRenderWorld& w, qozDialog&) { return w.RenderToWin(); }, "on"},
        {"dialog",
         [](qozRenderWorld& w, qozDialog& d) {
             return w.RenderToDlg(d, {0, 0, 9, 9});
         },
         "off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        seen().menuItems.clear();
        ASSERT_EQ(c.render(*world, dialog), 1);
        // Asserted before the subtraction below: with fewer than two entries, n - 2 would wrap
        // round to a huge index.
        ASSERT_GE(seen().menuItems.size(), 2u);
        const size_t n = seen().menuItems.size();
        // Only the last two entries count, as these are the state the user is left with. A render
        // may switch the items on its way.
        EXPECT_EQ(seen().menuItems[n - 2], std::string("139.11 ") + c.state);
        EXPECT_EQ(seen().menuItems[n - 1], std::string("139.12 ") + c.state);
    }
    dialog.Unmanage();
}

TEST_F(RenderExecution, ARenderAskedForWhileOneRunsIsRefusedAndTheRunningOneEndsWell)
{
    seen().nested = world.get();
    qozRenderImage image(6, 6);
    EXPECT_EQ(world->RenderToImage(image, nullptr), 1);
    // The inner call must have been made and must have returned 0; a result still at -1 would mean
    // the hook never asked. The outer render has to finish with a whole picture all the same.
    EXPECT_EQ(seen().nestedResult, 0) << "the render inside the render";
    EXPECT_EQ(rgbOf(image, 3, 3), kSkyPixel);
    // Cleared so that the next render is an ordinary one. It shows that refusing the inner call
    // left no mark that would block later renders.
    seen().nested = nullptr;
    qozRenderImage after(6, 6);
    EXPECT_EQ(world->RenderToImage(after, nullptr), 1) << "the next render runs";
}

TEST_F(RenderExecution, FeatureFollowingRendersIntoAScreenBufferAndAntiAliasesUnlessStopped)
{
    world->_FeatureFollow = 1;
    world->_RenderMode = 3;
    struct Case {
        bool escape;
        short result;
        uint32_t lastCode; // of the last execution
    };
    // Without Escape the last execution is the second pass, the post-processing one. With Escape
    // the render stops in its first pass, an ordinary execution with the code 0, and the second
    // never starts.
    const Case cases[] = {{false, 1, engine::kExecutePostProcess}, {true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escape);
        if (c.escape) pressEscape();
        seen().prompts.clear();
        qozRenderImage image(30, 30);
        EXPECT_EQ(world->RenderToImage(image, nullptr), c.result);
        // The number of passes is settled at the start, so it is 2 for the stopped render too.
        // Only the prompt lines tell whether the second pass was reached.
        EXPECT_EQ(MaxPass, 2);
        engine::ExecutionInfo info;
        ASSERT_EQ(engine::executionEnquire(info), engine::kOk);
        EXPECT_EQ(info.code, c.lastCode);
        if (!c.escape) {
            EXPECT_EQ(info.postProcessShaders, 2u) << "the seed and the propagator";
            EXPECT_EQ(rgbOf(image, 29, 29), kSkyPixel) << "the buffer's picture reaches the image";
        }
        // The second pass is announced only when it runs.
        bool second = false;
        for (const std::string& line : seen().prompts)
            second = second || line.find(" 2/2") != std::string::npos;
        EXPECT_EQ(second, !c.escape);
        // The screen buffer and the list of post-process shaders belong to a single render. Both
        // have to be gone after the stopped one as well as after the completed one.
        EXPECT_EQ(engine::liveScreenBufferCount(), 0);
        EXPECT_EQ(engine::postprocessListGet(), nullptr);
        // An Escape still in the queue would stop the next render, so it is emptied after each
        // row.
        screen.events().flush();
    }
    // Render after render, the styles and the pass's shaders go.
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
        qozRenderImage image(4, 4);
        ASSERT_EQ(world->RenderToImage(image, nullptr), 1);
        // The first render's count is the yardstick, since shaders that live on from setup are in
        // it too. A shader left behind by each render would make the second and third counts
        // climb.
        counts.push_back(engine::liveShaderCount());
    }
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(counts[2], counts[0]);
}

TEST_F(RenderExecution, TheLastPictureIsRefreshedFromTheWindowDriverOrNotAtAll)
{
    // Nothing rendered yet: nothing to show.
    engine::driverReset(engine::driverFind("lidrvcar"));
    // The driver is reset and made the current one, so RefreshImage has a driver to ask and fails
    // for want of a picture. A picture from an earlier test would make it succeed.
    engine::driverSet(engine::driverFind("lidrvcar"));
    EXPECT_EQ(world->RefreshImage(), 0);
    EXPECT_EQ(bDisplayLastImage, 0);
    EXPECT_EQ(world->RenderToWin(), 0) << "no window to render into";

    host::Port& port = openWindow();
    // With progress shown, the picture is built up in the window itself, so the pixel can be read
    // from the port as soon as the render returns.
    bShowProgress = 1;
    ASSERT_EQ(world->RenderToWin(), 1);
    ASSERT_EQ(port.pixel(40, 40), kSkyPixel);
    port.setForeColor({0xFFFF, 0xFFFF, 0xFFFF});
    port.paintRect({0, 0, 100, 100});
    // Makes sure that the white paint really covered the picture. Otherwise the check after the
    // refresh would pass without RefreshImage having drawn anything.
    ASSERT_NE(port.pixel(40, 40), kSkyPixel);
    EXPECT_EQ(world->RefreshImage(), 1);
    EXPECT_EQ(port.pixel(40, 40), kSkyPixel) << "the window shows the picture again";
}

TEST_F(RenderExecution, AnImageRendersAtItsSizeAndTellsTheObjectDialog)
{
    qozRenderImage image(20, 10);
    ASSERT_EQ(world->RenderToImage(image, nullptr), 1);
    EXPECT_EQ(image.Width(), 20u);
    EXPECT_EQ(image.Height(), 10u);
    // The two opposite corners and the middle. (19, 9) is the last pixel of an image of 20 by 10,
    // so a picture that is one row or column short fails here.
    for (const auto& [x, y] : {std::pair{0u, 0u}, {19u, 9u}, {10u, 5u}})
        EXPECT_EQ(rgbOf(image, x, y), kSkyPixel);
    // The render to an image changes the type for its own use, so the value that a later render to
    // a file would read must be back.
    EXPECT_EQ(world->_ImgType, 19) << "the type is back";
    EXPECT_EQ(seen().dialogModes, (std::vector<short>{-5, -4}))
        << "the object dialog hears of the start and the end";
    qozRenderImage none;
    EXPECT_EQ(world->RenderToImage(none, nullptr), 0) << "an image without pixels";
}

TEST_F(RenderExecution, ADialogsRectangleTakesThePictureAndNothingAround)
{
    qozDialog dialog(100, "Preview", {120, 100, 319, 259}, 0, 0, "Preview");
    ASSERT_EQ(dialog.Manage(), 1);
    WindowRef port = SYS_GetDialogPort(dialog.GetSysObj());
    ASSERT_NE(port, nullptr);
    // Right and bottom are inclusive: the rectangle is 40 by 20 pixels, (49, 39) still belongs to
    // it, and (50, 39) and (49, 40) do not.
    const qozRect rect{10, 20, 49, 39};
    ASSERT_EQ(world->RenderToDlg(dialog, rect), 1);
    // Sampled well away from the rectangle. It is asserted to differ from the sky, or the points
    // just outside could not be told from those inside.
    const uint32_t around = port->port().pixel(150, 120);
    ASSERT_NE(around, kSkyPixel);
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{10, 20, true},  {49, 39, true},  {30, 30, true}, {9, 20, false},
                          {50, 39, false}, {10, 19, false}, {49, 40, false}};
    for (const Case& c : cases)
        EXPECT_EQ(port->port().pixel(c.x, c.y), c.inside ? kSkyPixel : around) << c.x << "," << c.y;
    EXPECT_EQ(world->RenderToDlg(dialog, {10, 10, 5, 5}), 0) << "an empty rectangle";
    // Without a current window a crop clips no other port.
    host::Port* current = &port->port();
    // A port with a clip of its own is current while no window is. A crop clips the window it
    // renders for, so this clip must come through the render unchanged.
    DRAW_SetCurrentPort(current);
    current->setClip({5, 5, 60, 60});
    const unsigned insets[4] = {1, 1, 1, 1};
    world->SetImageCrop(insets);
    qozRenderImage image(8, 8);
    ASSERT_EQ(world->RenderToImage(image, nullptr), 1);
    EXPECT_EQ(current->clip(), (host::Rect{5, 5, 60, 60}));
    EXPECT_EQ(rgbOf(image, 1, 1), kSkyPixel);
    // The insets of 1 on an 8 by 8 image leave the 6 by 6 in the middle: (1, 1) is its first
    // pixel, and (0, 0) lies in the inset and is not rendered.
    EXPECT_NE(rgbOf(image, 0, 0), kSkyPixel) << "the inset stays";
    dialog.Unmanage();
}

TEST_F(RenderExecution, TheWindowRendersLessItsMarginsIntoTheLastImageOrAsItBuildsUpInsideTheCrop)
{
    host::Port& port = openWindow();
    const uint32_t white = port.pixel(50, 50);
    // Into the last image: the window less 15 pixels each way.
    ASSERT_EQ(world->RenderToWin(), 1);
    ASSERT_NE(world->LastImage(), nullptr);
    EXPECT_EQ(world->LastImage()->width, 185);
    EXPECT_EQ(world->LastImage()->height, 135);

    struct Case {
        int x, y;
        bool drawn;
    };
    // The corners follow from the insets and the picture's 185 by 135: left is 10, right is 184 -
    // 20 = 164, top is 5 and bottom is 134 - 15 = 119. Each undrawn point lies one pixel beyond
    // one of these edges.
    const Case cases[] = {
        {10, 5, true},  {164, 119, true}, {80, 60, true}, // the corners of the crop and its middle
        {9, 50, false}, {165, 50, false},                 // left and right insets
        {80, 4, false}, {80, 120, false},                 // top and bottom insets
    };
    const unsigned insets[4] = {10, 20, 5, 15}; // left, right, top, bottom
    world->SetImageCrop(insets);
    // A cropped render into the last image, as the preview mode renders an
    // area: the window's size, the picture inside the crop only. Its rows
    // are kept from the bottom, four bytes a pixel.
    world->_RenderMode = 1;
    ASSERT_EQ(world->RenderToWin(), 1);
    const PictClass* last = world->LastImage();
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->width, 185);
    ASSERT_EQ(last->height, 135);
    for (const Case& c : cases) {
        // Row y counted from the top is row height - 1 - y in memory. Pixels outside the crop must
        // be black here, because the last image is a picture of its own and has no window drawing
        // beneath it.
        const uint8_t* p = last->pixels.get() + (size_t(last->height - 1 - c.y) * last->width + c.x) * 4;
        EXPECT_EQ(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2], c.drawn ? kSkyPixel : 0u) << c.x << "," << c.y;
    }

    // Building up in the window, inside the crop insets.
    world->_RenderMode = 11;
    bShowProgress = 1;
    ASSERT_EQ(world->RenderToWin(), 1);
    for (const Case& c : cases)
        EXPECT_EQ(port.pixel(c.x, c.y), c.drawn ? kSkyPixel : white) << c.x << "," << c.y;
    // The render narrows the window's clip to the crop and must widen it again afterwards. What
    // remains is the window less 15 pixels at the right and at the bottom.
    const host::Rect b = port.bounds();
    EXPECT_EQ(port.clip(), (host::Rect{b.left, b.top, b.right - 15, b.bottom - 15}))
        << "the crop's clip is gone";
}

// The last picture shown again over what the window drew since: from the
// window's top left, one pixel a pixel, up to the margin, whichever way the
// render went; of an area render only the area, the window's drawing kept
// around it.
TEST_F(RenderExecution, TheLastPictureShownAgainLiesAtTheWindowsTopLeftAndCoversOnlyWhatTheRenderMade)
{
    host::Port& port = openWindow();
    const host::Rect b = port.bounds();
    struct Case {
        const char* what;
        short progress;
        bool area;
    };
    const unsigned insets[4] = {10, 20, 5, 15}; // left, right, top, bottom
    for (const Case c : {Case{"into the last image", 0, false}, Case{"building up in the window", 1, false},
                         Case{"an area into the last image", 0, true}, Case{"an area building up", 1, true}}) {
        SCOPED_TRACE(c.what);
        bShowProgress = c.progress;
        // Null takes away the insets of an earlier round, so a whole render can't come out
        // cropped.
        world->SetImageCrop(c.area ? insets : nullptr);
        port.setForeColor({0xFFFF, 0xFFFF, 0xFFFF});
        port.paintRect(b);
        ASSERT_EQ(world->RenderToWin(), 1);
        // The window draws its view again, in another colour.
        port.setForeColor({0x1111, 0x2222, 0x3333});
        port.paintRect(b);
        struct Point {
            int x, y;
            bool inWhole, inArea;
        };
        // Each point carries both answers. For instance, (9, 50) belongs to the whole picture but
        // lies one pixel left of the area, so it turns to sky after a whole render and keeps the
        // window's colour after an area render. The points in the margin keep it in both cases.
        const Point points[] = {
            {0, 0, true, false},     {184, 134, true, false}, // the picture's corners
            {10, 5, true, true},     {164, 119, true, true},  // the area's corners
            {80, 60, true, true},                             // the middle
            {9, 50, true, false},    {80, 120, true, false},  // just outside the area
            {185, 60, false, false}, {80, 135, false, false}, // the margin's strips
        };
        std::vector<uint32_t> drawn;
        // Read before the refresh, because these are the colours that the points outside the
        // picture must still have afterwards.
        for (const Point& p : points) drawn.push_back(port.pixel(p.x, p.y));
        ASSERT_EQ(world->RefreshImage(), 1);
        for (size_t i = 0; i < std::size(points); ++i) {
            const Point& p = points[i];
            ASSERT_NE(drawn[i], kSkyPixel);
            EXPECT_EQ(port.pixel(p.x, p.y), (c.area ? p.inArea : p.inWhole) ? kSkyPixel : drawn[i])
                << p.x << "," << p.y;
        }
    }
    bShowProgress = 0;
}

TEST_F(RenderExecution, FilesOfEveryTypeReadBackAtTheAskedSize)
{
    struct Case {
        unsigned short type;
        const char* name;
        bool eps;
    };
    // Type 23 is read back by the program's own reader in the loop below, the others through
    // readBack. The eps flag tells readBack which kind of file it is given.
    const Case cases[] = {
        {19, "out.bmp", false}, {20, "out.tga", false}, {21, "out.tif", false},
        {22, "out.jpg", false}, {23, "out.lwi", false}, {12, "out.eps", true}, {69, "out.png", false},
    };
    world->_ImgWidth = 24;
    world->_ImgHeight = 16;
    // A driver left at a low quality by an earlier save: the render writes
    // at the world's quality.
    engine::driverSetControl(engine::driverFind("lidrvjpg"), engine::kDriverJpegQuality,
                             engine::Value::ofUInt32(10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tempFile(c.name);
        ASSERT_EQ(world->SetImgType(c.type), 1);
        ASSERT_EQ(world->SetImgFileName(path.c_str()), 1);
        ASSERT_EQ(world->RenderToFile(), 1);
        ASSERT_TRUE(std::filesystem::exists(path));
        if (c.type == 23) {
            qozRenderImage back;
            ASSERT_EQ(back.ReadFromFile(path.c_str()), 1);
            EXPECT_EQ(back.Width(), 24u);
            EXPECT_EQ(back.Height(), 16u);
            EXPECT_EQ(rgbOf(back, 12, 8), kSkyPixel);
            continue;
        }
        // The size is asserted before pixels are looked up, since the points below reach to (23,
        // 15), the last one of 24 by 16.
        const Pixels p = readBack(path, c.eps);
        ASSERT_EQ(p.width, 24);
        ASSERT_EQ(p.height, 16);
        for (const auto& [x, y] : {std::pair{0, 0}, {23, 15}, {12, 8}}) {
            const uint8_t* px = p.at(x, y);
            // JPEG's loss stays within a few levels on a plain colour.
            EXPECT_NEAR(px[0], 0x33, 3);
            EXPECT_NEAR(px[1], 0x66, 3);
            EXPECT_NEAR(px[2], 0x99, 3);
        }
    }
    EXPECT_EQ(world->SetImgFileName(""), 1);
    // An empty name is taken by SetImgFileName, so the refusal has to come from the render. The
    // same goes for a path in a folder that isn't there: it is found out only when the file is
    // opened.
    EXPECT_EQ(world->RenderToFile(), 0) << "no file name";
    world->SetImgType(19);
    EXPECT_EQ(world->SetImgFileName("/no/such/folder/out.bmp"), 1);
    EXPECT_EQ(world->RenderToFile(), 0) << "a file that does not open";
    // A render stopped half way leaves no half-written file.
    world->_ImgWidth = world->_ImgHeight = 40;
    const std::string stopped = tempFile("stopped.bmp");
    ASSERT_EQ(world->SetImgFileName(stopped.c_str()), 1);
    // The key is waiting before the render starts, and the image was made larger, 40 by 40, for a
    // render that is stopped on its way. Afterwards not even the part already written may remain
    // on disk.
    pressEscape();
    EXPECT_EQ(world->RenderToFile(), 0);
    EXPECT_FALSE(std::filesystem::exists(stopped));
}

TEST_F(RenderExecution, MovieTypesAreRefusedWithAMessageAndNoFile)
{
    for (const unsigned short type : {28, 29}) {
        SCOPED_TRACE(type);
        const std::string path = tempFile("movie" + std::to_string(type) + ".mov");
        testing_support::LogCapture log;
        // Setting the type succeeds; it is the render that refuses it. The refusal comes before
        // the file is opened and before the library runs, and the log names the type, so a user
        // can find out why there is no file.
        ASSERT_EQ(world->SetImgType(type), 1);
        ASSERT_EQ(world->SetImgFileName(path.c_str()), 1);
        const int executions = engine::executionCount();
        EXPECT_EQ(world->RenderToFile(), 0);
        EXPECT_FALSE(std::filesystem::exists(path)) << "no file opened";
        EXPECT_EQ(engine::executionCount(), executions) << "nothing rendered";
        EXPECT_TRUE(log.contains("image type " + std::to_string(type))) << log.all();
        EXPECT_TRUE(log.contains("QuickTime VR")) << log.all();
    }
}

TEST_F(RenderExecution, EveryOutcomePutsBackTheCallbacksTheClipAndThePromptAndLogsIt)
{
    host::Port& port = openWindow();
    // Registered in place of the program's usual callbacks, so that finding these two addresses
    // after a render proves they were put back, and not merely cleared.
    engine::callbackSet(engine::kProgressCallback, reinterpret_cast<engine::Callback>(&sentinelProgress));
    engine::callbackSet(engine::kInterruptCallback, reinterpret_cast<engine::Callback>(&sentinelInterrupt));
    const unsigned insets[4] = {2, 2, 2, 2};
    struct Case {
        const char* what;
        int mode;
        bool escape;
        short result;
        std::string logged; // a line that says so
        std::string notLogged;
    };
    const std::string took = ISTR_Text(kRenderTimeText), stopped = ISTR_Text(kInterruptedText);
    ASSERT_FALSE(took.empty());
    ASSERT_FALSE(stopped.empty());
    // The clock stands still during the render, so the time logged is exactly 00:00:00. Each row
    // also names the text that must not appear: a finished render logs no interruption, and a
    // stopped or refused one logs no time.
    const Case cases[] = {
        {"done", 11, false, 1, took + ": 00:00:00", stopped},
        {"stopped by Escape", 11, true, 0, stopped, took},
        {"a mode of no style", 99, false, 0, "", took},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->_RenderMode = c.mode;
        world->SetImageCrop(insets);
        seen().prompts.clear();
        if (c.escape) pressEscape();
        // Made anew in each round, so a line logged by the row before can't satisfy or spoil this
        // one.
        testing_support::LogCapture log;
        qozRenderImage image(40, 40);
        EXPECT_EQ(world->RenderToImage(image, nullptr), c.result);
        engine::Callback progress = nullptr, interrupt = nullptr;
        engine::callbackGet(engine::kProgressCallback, progress);
        engine::callbackGet(engine::kInterruptCallback, interrupt);
        EXPECT_EQ(progress, reinterpret_cast<engine::Callback>(&sentinelProgress));
        EXPECT_EQ(interrupt, reinterpret_cast<engine::Callback>(&sentinelInterrupt));
        ASSERT_FALSE(seen().prompts.empty());
        // Only the last line is looked at: a render may announce its passes and progress before
        // it, but must end with an empty prompt, also when it was refused or stopped.
        EXPECT_EQ(seen().prompts.back(), "") << "the prompt line is cleared";
        const host::Rect b = port.bounds();
        EXPECT_EQ(port.clip(), (host::Rect{b.left, b.top, b.right - 15, b.bottom - 15}));
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.contains(c.logged)) << log.all();
        }
        EXPECT_FALSE(log.contains(c.notLogged)) << log.all();
        if (c.escape) {
            // Only the interruption is logged, and the rows done stay.
            int lines = 0;
            for (const std::string& line : log.lines())
                if (line.find(stopped) != std::string::npos) ++lines;
            EXPECT_EQ(lines, 1) << log.all();
            EXPECT_FALSE(log.contains("Renderer error")) << log.all();
            // The Escape is noticed while the rows are being made, so the image holds the finished
            // ones: row 2 has the sky and row 37 of 40 does not.
            EXPECT_EQ(rgbOf(image, 20, 2), kSkyPixel) << "the first rows were done";
            EXPECT_NE(rgbOf(image, 20, 37), kSkyPixel) << "the last ones were not";
        }
        screen.events().flush();
    }
    // The callbacks belong to the library and outlive the fixture, so the two sentinels are taken
    // out before the next test renders.
    engine::callbackSet(engine::kProgressCallback, nullptr);
    engine::callbackSet(engine::kInterruptCallback, nullptr);
}

} // namespace
