// The rendered pictures of photo-rendered drawing views: their sizes on
// screen and in print, the background of each, the render mode by edition,
// and the main render world left as it was.
#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

#include <unistd.h>

#include "annotation/picture.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/upcalls.h"
#include "drawing/auxview.h"
#include "drawing/auxview_regen.h"
#include "drawing_fixture.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/core/line_patterns.h"
#include "display/entity_facets.h"
#include "display/shaded_display.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/solids/solid_regen.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/kernel.h"
#include "host/screen.h"
#include "host/windows.h"
#include "platform/launching.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "platform/printing.h"
#include "render/render_image.h"
#include "render/render_install.h"
#include "render/render_views.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/role_shaders.h"
#include "render/render_world.h"
#include "render_engine/render_engine.h"
#include "support/require.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

using drawing_testing::ModelDrawingTest;

namespace {

RGB8 pixel(const qozRenderImage& image, unsigned x, unsigned y)
{
    RGB8 c{0, 0, 0};
    image.GetRGB(x, y, c);
    return c;
}

RGB8 pixel(const PictClass& p, int x, int y)
{
    // Rows of the picture's pixels run from the bottom.
    const uint8_t* q = p.pixels.get() + (static_cast<size_t>(p.height - 1 - y) * p.width + x) * 4;
    return RGB8{q[0], q[1], q[2]};
}

class AuxViewRenderTest : public ModelDrawingTest {
protected:
    void SetUp() override
    {
        ModelDrawingTest::SetUp();
        m_hooks = ENT_Hooks();
        m_facets = RND_FacetHooks();
        m_rnd = RND_Hooks();
        m_kernelUp = KERNEL_EntityUpcalls();
        m_fields = KERNEL_FeatureFields();
        SOLIDS_InstallHooks();
        RENDER_InstallHooks();
        GEI_InitFacetter(1);
        m_upcalls = BASE_Upcalls();
        BASE_Upcalls().messageBox = [](const char* text, const char*, short) -> short {
            messages().push_back(text != nullptr ? text : "");
            return 1;
        };
        messages().clear();
        // A sheet of 10 x 10 units over 1000 x 1000 pixels: 100 pixels a unit.
        sheet.UpdateExtents(Pt3D(0, 0, -1000), Pt3D(10, 10, 1000));
    }
    void TearDown() override
    {
        globals->printing = 0;
        BASE_Upcalls() = m_upcalls;
        list.FreeList(1);
        GEI_InitFacetter(0);
        KERNEL_FeatureFields() = m_fields;
        KERNEL_EntityUpcalls() = m_kernelUp;
        RND_Hooks() = m_rnd;
        RND_FacetHooks() = m_facets;
        ENT_Hooks() = m_hooks;
        ModelDrawingTest::TearDown();
    }
    static std::vector<std::string>& messages()
    {
        static std::vector<std::string> m;
        return m;
    }

    // A box of 10 units at the origin, seen from above in a view framed by
    // the sheet corners (left, top) and (right, bottom).
    AuxViewClass* photoView(double left, double top, double right, double bottom, short kind = 17)
    {
        // A view at a fifth: 20 units of the model across its 4 sheet units.
        AuxViewClass* v = frame(left, top, right, bottom, 0.2);
        v->m_flags.SetSubType(AUXVIEW_Standard);
        v->view->MakeView(Pt3D(5, 5, 100), Pt3D(5, 5, 5), Pt3D(0, 1, 0));
        AUXVIEW_UpdateWindowFrame(v);
        v->shadeMode = kind;
        auto* s = new SolidClass();
        GEI_AssignBody(s, test_bodies::box(10, 10, 10), 0);
        s->m_flags.owningViewId = v->m_flags.id;
        list.Insert(s);
        LINK_AddPCLink(v, s, LINK_AUXVIEW_CHILD, 0, 1);
        return v;
    }

private:
    EntHooks m_hooks;
    FacetDrawHooks m_facets;
    std::remove_reference_t<decltype(RND_Hooks())> m_rnd;
    std::remove_reference_t<decltype(KERNEL_EntityUpcalls())> m_kernelUp;
    std::remove_reference_t<decltype(KERNEL_FeatureFields())> m_fields;
    BaseUpcalls m_upcalls;
};

}  // namespace

TEST(AuxViewRenderSizes, ScreenWindowsAreCappedAt1000PixelsAndPrintImagesAtTheBudget)
{
    struct Case {
        unsigned w, h, wantW, wantH;
    } screen[] = {
        {2000, 500, 1000, 250},
        {500, 2000, 250, 1000},
        {1000, 300, 1000, 300},
        {640, 480, 640, 480},
        {3000, 3000, 1000, 1000},
    };
    for (const Case& c : screen) {
        SCOPED_TRACE(c.w);
        unsigned w = c.w, h = c.h;
        RND2_CapAuxViewWindow(w, h);
        EXPECT_EQ(w, c.wantW);
        EXPECT_EQ(h, c.wantH);
    }
    // A large sheet at 600 dpi: 46 x 33 inches.
    unsigned w = 46 * 600, h = 33 * 600;
    EXPECT_EQ(RND2_CapPrintImage(w, h), 1);
    EXPECT_LE(double(w) * h, RND2_PrintPixelBudget);
    EXPECT_NEAR(double(w) / h, 46.0 / 33.0, 1e-3) << "the proportions are kept";
    unsigned small = 2000, smallH = 1000;
    EXPECT_EQ(RND2_CapPrintImage(small, smallH), 0);
    EXPECT_EQ(small, 2000u);
}

// A drawing view in the render scene is the rectangle of its frame on the
// sheet, covered with its picture, which it renders for the scene when it
// has none.
TEST_F(AuxViewRenderTest, ADrawingViewInTheSceneIsItsFrameCoveredWithItsPicture)
{
    const RenderSceneHooks saved = REN2_SceneHooks();
    REN2_SceneHooks().drawingViewPicture = AUXVIEW_RenderedPicture;
    AuxViewClass* v = photoView(1, 7, 5, 3);
    ASSERT_EQ(v->image, nullptr);
    qozRenderWorld world;
    ASSERT_EQ(world.AddPrimRect(v, nullptr, 0, 1, 1, 0), 1);
    ASSERT_NE(v->image, nullptr) << "rendered for the scene";
    ASSERT_EQ(world.Primitives().size(), 1u);
    engine::Primitive* p = world.Primitives()[0];
    engine::PrimitiveInfo info;
    ASSERT_EQ(engine::primitiveEnquire(p, info), engine::kOk);
    EXPECT_EQ(info.kind, engine::kPolygonPrimitive);
    ASSERT_EQ(info.vertexCount, 4u);
    const Pt3D a = v->GetPts(0), b = v->GetPts(1);
    const Pt3D corners[4] = {a, Pt3D(b.x, a.y, a.z), b, Pt3D(a.x, b.y, b.z)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(info.positions[3 * i], corners[i].x, 1e-5);
        EXPECT_NEAR(info.positions[3 * i + 1], corners[i].y, 1e-5);
        EXPECT_NEAR(info.positions[3 * i + 2], corners[i].z, 1e-5);
    }
    // The picture's pixels, top row first.
    engine::Shader* colour = engine::primitiveGetShader(p, engine::kColourClass);
    ASSERT_NE(colour, nullptr);
    engine::Value image;
    ASSERT_EQ(engine::shaderGetArg(colour, "image", image), engine::kOk);
    auto* pixels = static_cast<engine::Image*>(image.pointer);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(engine::imageWidth(pixels), v->image->width);
    EXPECT_EQ(engine::imageHeight(pixels), v->image->height);
    const int bytes = engine::imageBitsPerPixel(pixels) / 8;
    const uint8_t* at = engine::imageData(pixels) + size_t(450) * engine::imageBytesPerRow(pixels) + size_t(150) * bytes;
    EXPECT_TRUE((RGB8{at[0], at[1], at[2]} == pixel(*v->image, 150, 450))) << "the box where the picture shows it";
    // The rectangle is its caller's: a scene's own adding gives it to the
    // world, which destroys it at its reset.
    engine::primitiveDestroy(p);
    world.ResetWorld();
    REN2_SceneHooks() = saved;
}

// A photo-rendered view read back from a file has no picture: drawn on the
// screen for the first time, it renders its picture and shows it instead
// of the shaded display.
TEST_F(AuxViewRenderTest, APhotoRenderedViewWithoutAPictureRendersItWhenFirstDrawn)
{
    host::Screen screen;
    host::ScreenOptions options;
    options.sdlWindow = false;
    ASSERT_TRUE(screen.open(options));
    platform::useScreen(&screen);
    SYS_InitWindows();
    struct Window : SysWindowRecord {
    } window;
    window.kind = kPlainBoxKind;
    window.left = 0, window.top = 40, window.right = 1016, window.bottom = 1056;
    ASSERT_EQ(SYS_CreateWindow(&window), 1);
    SYS_SetCurrentWindow(window.id, 0);
    const int16_t savedWindow = globals->curWindowId;
    globals->curWindowId = window.id;

    AuxViewClass* v = photoView(1, 7, 5, 3);
    v->renderMode = v->shadeMode;  // the shaded pass of the sheet
    ASSERT_EQ(v->image, nullptr) << "as read back";
    v->Draw(1);
    ASSERT_NE(v->image, nullptr) << "the view rendered its picture";
    EXPECT_EQ(v->imageValid, 1);
    EXPECT_FALSE(pixel(*v->image, 150, 450) == pixel(*v->image, 2, 2)) << "the box shows in it";

    globals->curWindowId = savedWindow;
    SYS_destroywindow(window.id);
    platform::useScreen(nullptr);
}

// On screen the view's picture is rendered at 150 dpi on the light
// background; in print the print image at the print resolution on white,
// and the screen picture stays as it was.
TEST_F(AuxViewRenderTest, ScreenPicturesAt150DpiOnTheLightBackgroundAndPrintImagesOnWhite)
{
    AuxViewClass* v = photoView(1, 7, 5, 3);
    ASSERT_EQ(v->view->data.sMaxX - v->view->data.sMinX, 400);
    v->imageResolution = 50;
    v->RenderImage();
    ASSERT_NE(v->image, nullptr);
    EXPECT_EQ(v->image->width, 600) << "4 units at 150 dpi";
    EXPECT_EQ(v->image->height, 600);
    EXPECT_EQ(v->imageValid, 1);
    EXPECT_EQ(v->renderImage, nullptr) << "no print image off the printer";
    EXPECT_EQ(v->image->modelSpace, 0) << "laid over the view's window, not at its corners in the model";
    // The view looks at the model point (10, 10) across 20 units: the box
    // (0 to 10 each way) fills the picture's lower left quarter.
    const RGB8 corner = pixel(*v->image, 2, 2), box = pixel(*v->image, 150, 450);
    EXPECT_TRUE((corner == RGB8{251, 252, 253}));
    EXPECT_TRUE((pixel(*v->image, 450, 450) == RGB8{251, 252, 253}));
    EXPECT_FALSE(box == corner) << "the box shows";
    const PictClass* screen = v->image;

    globals->printing = 1;
    v->RenderImage();
    globals->printing = 0;
    ASSERT_NE(v->renderImage, nullptr);
    EXPECT_EQ(v->renderImage->Width(), 200u) << "4 units at the print resolution of 50 dpi";
    EXPECT_EQ(v->renderImage->Height(), 200u);
    EXPECT_TRUE((pixel(*v->renderImage, 1, 1) == RGB8{255, 255, 255}));
    EXPECT_FALSE((pixel(*v->renderImage, 50, 150) == RGB8{255, 255, 255})) << "the box shows";
    EXPECT_EQ(v->image, screen) << "the screen picture is kept";
    EXPECT_TRUE(messages().empty());
}

// A print image larger than the budget is rendered scaled down to it, with
// a message.
TEST_F(AuxViewRenderTest, APrintImageBeyondTheBudgetIsCappedWithAMessage)
{
    AuxViewClass* v = photoView(1, 7, 5, 3);
    v->imageResolution = 3000;  // 12000 x 12000 pixels
    globals->printing = 1;
    v->RenderImage();
    globals->printing = 0;
    ASSERT_NE(v->renderImage, nullptr);
    EXPECT_LE(double(v->renderImage->Width()) * v->renderImage->Height(), RND2_PrintPixelBudget);
    EXPECT_EQ(v->renderImage->Width(), v->renderImage->Height());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("x"), std::string::npos);
}

// The render mode of a view: in the Mirel edition by its render kind, in
// every other edition 3; each render leaves the main world alone.
TEST_F(AuxViewRenderTest, TheMirelEditionRendersKindFiveInModeElevenAndOthersInModeThree)
{
    struct Case {
        qozEdition edition;
        short kind;
        const char* style;
    } cases[] = {
        {qozEdition::Mirel, 5, "simple shaded"},
                {qozEdition::Kestro, 5, "photorealistic"},
        {qozEdition::Kestro, 2, "photorealistic"},
    };
    AuxViewClass* v = photoView(1, 7, 5, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        BASE_SetEdition(c.edition);
        v->shadeMode = c.kind;
        v->RenderImage();
        engine::ExecutionInfo info;
        ASSERT_EQ(engine::executionEnquire(info), engine::kOk);
        EXPECT_EQ(info.style, c.style);
        EXPECT_EQ(info.width, 600u);
    }
    while (!rtiMgr.Empty()) rtiMgr.PopRuntimeFlavor();
}

// The renderer's background, lights and primitive list are the process's:
// a window render after a view's render shows the main world's own scene.
TEST_F(AuxViewRenderTest, AWindowRenderAfterAViewsRenderShowsTheMainWorldsOwnScene)
{
    AuxViewClass* v = photoView(1, 7, 5, 3);
    qozRenderWorld main;
    main.ResetWorld();
    main._Projection = 2;
    main._Eye = Pt3D(5, 5, 100);
    main._Ref = Pt3D(5, 5, 5);
    main._Up = Pt3D(0, 1, 0);
    main._OrthoFieldOfView = 40;
    main.AddPrimCube(Pt3D(0, 0, 0), 10, 10, 10, nullptr, 1, 1, 1, 0);
    qozShaderBGround red("plain");
    red.SetArg("colour", RGB8{255, 0, 0});
    main.SetBackground(red);
    struct Seen {
        RGB8 corner, middle;
        uint32_t primitives, lights;
    };
    auto render = [&]() {
        qozRenderImage image(40, 40);
        EXPECT_EQ(main.RenderToImage(image, nullptr), 1);
        engine::ExecutionInfo info;
        EXPECT_EQ(engine::executionEnquire(info), engine::kOk);
        return Seen{pixel(image, 1, 1), pixel(image, 20, 20), info.primitives, info.lights};
    };
    const Seen before = render();
    EXPECT_TRUE((before.corner == RGB8{255, 0, 0}));
    v->RenderImage();
    ASSERT_NE(v->image, nullptr);
    const Seen after = render();
    EXPECT_TRUE(after.corner == before.corner) << "the main world's background";
    EXPECT_TRUE(after.middle == before.middle);
    EXPECT_EQ(after.primitives, before.primitives);
    EXPECT_EQ(after.lights, before.lights);
    main.ResetWorld();
}

// Objects with materials of their own keep them in a view of render kind
// 7 (or any kind but the neutral ones); in kinds 2 to 6 and 19 every object
// takes the neutral material.
TEST_F(AuxViewRenderTest, OwnMaterialsShowInKindSevenAndTheNeutralMaterialInKindsTwoToSixAndNineteen)
{
    AuxViewClass* v = photoView(1, 7, 5, 3);
    EntData* box = nullptr;
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.type == ENT_SOLID) box = el->Data();
    ASSERT_NE(box, nullptr);
    qozRenderMaterial green("");
    green.GetShader(SHADER_Color)->SetArg("colour", RGBFloat{0.05, 1.0, 0.05});
    green.SetUseEntityColor(0);
    ASSERT_EQ(RENU_SetEntMaterial(box, green, nullptr), 1);
    struct Case {
        short kind;
        bool own;
    } cases[] = {{7, true}, {17, true}, {2, false}, {4, false}, {6, false}, {19, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        v->shadeMode = c.kind;
        v->RenderImage();
        ASSERT_NE(v->image, nullptr);
        const RGB8 p = pixel(*v->image, 150, 450);
        if (c.own)
            EXPECT_GT(int(p.green), int(p.red) + 8) << "the box's own green";
        else
            EXPECT_LE(std::abs(int(p.green) - int(p.red)), 4) << "the neutral material";
    }
}

// A part whose history container carries a material, shown in a
// photo-rendered view and regenerated there: the view's copy has the
// material as its own, the document keeps one container with one set of
// render properties, and nothing is left waiting for a regeneration.
TEST_F(AuxViewRenderTest, AViewsCopyOfAPartWithAMaterialStaysTheViewsWithItsOwnMaterial)
{
    ENT_Hooks().copyRenderProps = [](EntData* from, EntData* to) { RENU_CopyRenderProps(from, to, 0); };
    rtiMgr.PushRuntimeFlavor(rtiKestro);
    auto* part = new SolidClass();
    GEI_AssignBody(part, test_bodies::box(10, 10, 10), 0);
    list.Insert(part);
    EntData* container = SOLIDU_GetHistoryContainer(part, 1);
    ASSERT_NE(container, nullptr);
    qozRenderMaterial green("");
    green.SetUseEntityColor(0);
    ASSERT_EQ(RENU_SetEntMaterial(container, green, nullptr), 1);
    AuxViewClass* v = frame(1, 7, 5, 3, 0.2);
    v->m_flags.SetSubType(AUXVIEW_Standard);
    v->view->MakeView(Pt3D(5, 5, 100), Pt3D(5, 5, 5), Pt3D(0, 1, 0));
    v->shadeMode = 17;
    LINK_AddPCLink(container, v, LINK_AUXVIEW_PARENT, 0, 2);
    qozList bodies;
    LINK_ListAdd(bodies, container);
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass == 1 ? "as made" : "regenerated");
        UpdateRenderView(v, bodies);
        int containers = 0, partProps = 0, viewProps = 0;
        for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) {
            const EntData* e = el->Data();
            if (e->m_flags.deleted != 0) continue;
            if (e->m_flags.type == ENT_SOLID && e->m_flags.subType == 53) ++containers;
            if (e->m_flags.type == ENT_RENDER_PROPS) ++(e->m_flags.owningViewId == v->m_flags.id ? viewProps : partProps);
        }
        EXPECT_EQ(containers, 1);
        EXPECT_EQ(partProps, 1);
        EXPECT_EQ(viewProps, 1) << "the replaced copy's material goes with it";
        qozList children;
        v->GetChildren(LINK_AUXVIEW_CHILD, &children);
        ASSERT_EQ(children.Count(), 1);
        EntData* copy = LINK_ListEntity(&children, 0);
        EXPECT_EQ(copy->m_flags.owningViewId, v->m_flags.id);
        EXPECT_EQ(SOLIDU_GetHistoryContainer(copy, 0), nullptr) << "the copy is no part of its own";
        qozRenderProps* own = nullptr;
        EXPECT_EQ(RENU_GetEntMainRenderProps(copy, &own, nullptr, nullptr), 1);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->m_flags.owningViewId, v->m_flags.id);
    }
    EXPECT_EQ(LINK_UpdateNeeded(nullptr), 0) << "nothing waits for a regeneration";
    rtiMgr.PopRuntimeFlavor();
}

// A sheet printed to PDF shows the photo-rendered view's solids: the box,
// dark on the page where the view shows it, and white around it.
TEST_F(AuxViewRenderTest, APhotoRenderedViewPrintedToPdfShowsItsSolidsOnThePage)
{
    const char* renderer = "/usr/bin/pdftoppm";
    if (access(renderer, X_OK) != 0) KESTRO_SKIP_UNLESS_REQUIRED("poppler-utils are not installed");
    testing_support::TempHome home;
    testing_support::ScopedEnvironment path;
    path.set("PATH", home.file("bin"));  // no lp: the page is saved as a PDF
    static std::string target;
    target = home.file("sheet.pdf");
    PRN_ResetPrinting();
    PLATFORM_PrintHooks() = PlatformPrintHooks{};
    PLATFORM_PrintHooks().choosePdfFile = [](const char*, std::string* chosen) {
        *chosen = target;
        return true;
    };
    CreateOrValidatePageFormat();
    SYS_GetPageFormat()->paperName = "A4";
    SYS_GetPageFormat()->paperWidth = 595;
    SYS_GetPageFormat()->paperHeight = 842;
    AuxViewClass* v = photoView(1, 7, 5, 3);
    v->imageResolution = 150;
    v->renderMode = v->shadeMode;  // the shaded pass of the sheet
    ASSERT_EQ(SYS_PrnDocBegin("job"), 1);
    ASSERT_TRUE(SYS_PrnPageBegin(0));
    globals->printing = 1;
    v->Draw(1);
    globals->printing = 0;
    ASSERT_TRUE(SYS_PrnPageEnd(0));
    ASSERT_TRUE(SYS_PrnDocEnd(0, 1));
    PRN_ResetPrinting();
    PLATFORM_PrintHooks() = PlatformPrintHooks{};
    ASSERT_NE(v->renderImage, nullptr);

    ASSERT_EQ(SYS_RunProgramAndWait({renderer, "-r", "72", "-gray", "--", target, home.file("page")}), 0);
    const std::string pgm = testing_support::readFile(home.file("page-1.pgm"));
    ASSERT_EQ(pgm.compare(0, 2, "P5"), 0);
    const size_t start = pgm.size() - 595 * 842;
    auto grey = [&](double dotX, double dotY) {
        // Dots of the 300 dpi page from its printable corner at 18 points.
        const int x = int(18 + dotX * 72 / 300), y = int(18 + dotY * 72 / 300);
        return int((unsigned char)pgm[start + size_t(y) * 595 + size_t(x)]);
    };
    // The view's frame spans dots 100 to 500 across and 300 to 700 down;
    // the box fills its lower left quarter.
    EXPECT_LT(grey(200, 600), 128) << "the box";
    EXPECT_LT(grey(120, 680), 128);
    EXPECT_GE(grey(400, 400), 250) << "the view's white background";
    EXPECT_GE(grey(700, 600), 250) << "the page beside the view";
}
