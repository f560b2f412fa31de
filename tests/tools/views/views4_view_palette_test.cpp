// Double-clicks on the view palette: on a render-mode item the mode set by
// the first click stays and the render options dialog opens; on the
// perspective item the view definition dialog opens and perspective ends as
// it was; on the environment-map item nothing more happens. The arcball's
// end marks the silhouettes of the solids out of date. A pan moves the
// window's view, or the drawing view being edited.
#include <string>
#include <vector>

#include "commands/palette.h"
#include "display/entity_facets.h"
#include "display/render_options.h"
#include "display/render_options_dialog.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "platform/event_pump.h"
#include "entities/core/entity_list.h"
#include "tools/curves/curve_tool_fixture.h"
#include "tools/views/arcball.h"
#include "tools/views/view_tools.h"
#include "tools/views/view_tools_install.h"
#include "ui/dialog.h"
#include "platform/quartz.h"
#include "ui/picture_resources.h"

namespace {

int gViews4RenderDialogs = 0;
int gViews4Definitions = 0;

// Cancels the render options dialog while it is up, counting it.
void views4CancelRenderOptions()
{
    if (qozRenderOptionsDlgC* d = DLG_RenderOptionsDialog(); d != nullptr && !d->IsTerminated()) {
        ++gViews4RenderDialogs;
        d->Terminate(0);
    }
}

class Views4PaletteTest : public linetool_testing::LineToolBase {
protected:
    void SetUp() override
    {
        LineToolBase::SetUp();
        // The window's own view, which the palette's tools make current.
        curDrawView = curview;
        RenderOptions = new RenderClass(false);
        RenderOptions->staticMode = 3;
        RenderOptions->userShadedStaticMode = 3;
        VIEWTOOLS_InstallHooks();
        // Built here, or by the palettes' start-up once the tools' builder
        // is known.
        if (POPUP_GetPopup(115, &palette) == 0) VIEWUIO_InitMenu();
        ASSERT_NE(POPUP_GetPopup(115, &palette), 0);
        gViews4RenderDialogs = gViews4Definitions = 0;
        VIEW_Upcalls().viewDefinition = [](short, ViewClass*) {
            ++gViews4Definitions;
            return false;
        };
        SYS_SetTickHook(views4CancelRenderOptions);
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        delete RenderOptions;
        RenderOptions = nullptr;
        VIEW_Upcalls() = ViewUpcalls{};
        LineToolBase::TearDown();
    }
    short itemOf(const char* name) const
    {
        for (short i = 0; i < palette->GetNumItems(); ++i)
            if (std::string(palette->GetItemStrInternal(i)) == name) return i;
        ADD_FAILURE() << "no item " << name;
        return 0;
    }
    // The first click of a double-click, then the second (the palette's
    // double-click flag set), while the pointer moves on for the dialogs.
    void doubleClick(const char* name)
    {
        const short item = itemOf(name);
        palette->SetCurOption(item, 0);
        VIEWUIO_UIO(0);
        for (int i = 0; i < 4; ++i) move(100, 100, 5);
        POPUP_ExecuteDblClick(reinterpret_cast<long*>(static_cast<WindowPalette*>(palette)));
    }
    PopUpClass* palette = nullptr;
};

} // namespace

// Every item of the palette draws a picture the program ships, at a
// button's size, so that the palette shows what each tool does.
TEST_F(Views4PaletteTest, EveryItemHasItsPicture)
{
    ASSERT_GT(palette->GetNumItems(), 0);
    for (short i = 0; i < palette->GetNumItems(); ++i) {
        const short id = palette->GetPType(i);
        PicHandle picture = PICTRES_Picture(id);
        ASSERT_NE(picture, nullptr) << palette->GetItemStrInternal(i) << ": " << PICTRES_FileOf(id);
        EXPECT_EQ(Q2D_PictureWidth(picture), 30) << id;
        EXPECT_EQ(Q2D_PictureHeight(picture), 24) << id;
    }
}

TEST_F(Views4PaletteTest, ADoubleClickedModeItemKeepsItsModeAndOpensTheRenderOptions)
{
    const struct {
        const char* item;
        unsigned char mode;
    } cases[] = {{"Wireframe", 1}, {"Hidden", 7}, {"Hidden with Dimmed", 8}, {"Shaded", 3}};
    for (const auto& c : cases) {
        RenderOptions->staticMode = c.mode == 3 ? 1 : 3;
        gViews4RenderDialogs = 0;
        doubleClick(c.item);
        EXPECT_EQ(RenderOptions->staticMode, c.mode) << c.item;
        EXPECT_EQ(gViews4RenderDialogs, 1) << c.item;
    }
    EXPECT_EQ(gViews4Definitions, 0);
}

TEST_F(Views4PaletteTest, ADoubleClickedPerspectiveShowsTheViewDefinitionAndLeavesPerspectiveAsItWas)
{
    ASSERT_NE(curview, nullptr);
    for (short before : {0, 1}) {
        curview->Perspective(before);
        gViews4Definitions = 0;
        doubleClick("Perspective");
        EXPECT_EQ(curview->Perspective(), before);
        EXPECT_EQ(gViews4Definitions, 1);
    }
    EXPECT_EQ(gViews4RenderDialogs, 0);
}

TEST_F(Views4PaletteTest, WithEveryWindowClosedTheViewToolsEndAtOnce)
{
    ViewClass* const view = curview;
    ViewClass* const drawView = curDrawView;
    curview = curDrawView = nullptr;
    for (const char* name : {"Zoom Up", "Dyn Pan", "Dyn Zoom", "Dyn Rotate"}) {
        NewOption = 0;
        palette->SetCurOption(itemOf(name), 0);
        VIEWUIO_UIO(0); // returns: no view to wait on
        EXPECT_EQ(NewOption, 0) << name;
    }
    curview = view;
    curDrawView = drawView;
}

TEST_F(Views4PaletteTest, ADoubleClickedEnvironmentMapIsToggledOnlyOnce)
{
    RenderOptions->staticMode = 3;
    RenderOptions->useEnvMap = false;
    doubleClick("Use EnvMap");
    EXPECT_TRUE(RenderOptions->useEnvMap);
    EXPECT_EQ(gViews4RenderDialogs + gViews4Definitions, 0);
}

// ---- The arcball's end ----

namespace {

std::vector<EntData*> gViews4Stale;

class Views4ArcballTest : public linetool_testing::LineToolBase {
protected:
    void SetUp() override
    {
        LineToolBase::SetUp();
        RenderOptions = new RenderClass(false);
        VIEWTOOLS_InstallHooks();
        ASSERT_NE(curview, nullptr);
        curview->MakeView(Pt3D(500, 500, 1000), Pt3D(500, 500, 0), Pt3D(0, 1, 0));
        curview->UpdateExtents(Pt3D(-500, -500, 0), Pt3D(500, 500, 0));
        gViews4Stale.clear();
        solid = new EntData;
        solid->m_flags.SetType(ENT_SOLID);
        Pt3D corner[2] = {Pt3D(0, 0, 0), Pt3D(100, 100, 100)};
        solid->AssignPts(corner, 2);
        thelist->Insert(solid);
        FacetDrawHooks& h = RND_FacetHooks();
        h.kind = [](EntData* e) -> short { return e->m_flags.IsType(ENT_SOLID) ? kFacetSolid : 0; };
        h.silhouettesStale = [](EntData* e) { gViews4Stale.push_back(e); };
    }
    void TearDown() override
    {
        RND_FacetHooks() = FacetDrawHooks{};
        delete RenderOptions;
        RenderOptions = nullptr;
        LineToolBase::TearDown();
    }
    EntData* solid = nullptr;
};

} // namespace

TEST_F(Views4ArcballTest, AnArcballTurnMarksTheSilhouettesOfTheSolidsOutOfDate)
{
    // A line of the document is no solid: only the solid's are marked.
    Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(50, 0, 0)};
    auto* line = new EntData;
    line->m_flags.SetType(ENT_LINE);
    line->AssignPts(ends, 2);
    thelist->Insert(line);
    press(200, 200);
    move(230, 200);
    release(230, 200);
    ARCBALL_uio(2);
    NewOption = 0;
    EXPECT_EQ(gViews4Stale, (std::vector<EntData*>{solid}));
}

// ---- Panning a drawing view being edited ----

namespace {

struct Views4Pan {
    void* drawingView;
    double dx, dy, width, height;
};
std::vector<Views4Pan> gViews4Pans;
int gViews4DrawingView = 0;

} // namespace

TEST_F(Views4PaletteTest, APanMovesTheDrawingViewBeingEditedAndNotTheWindowsView)
{
    ASSERT_NE(curview, nullptr);
    curview->MakeView(Pt3D(500, 500, 1000), Pt3D(500, 500, 0), Pt3D(0, 1, 0));
    curview->UpdateExtents(Pt3D(-500, -500, 0), Pt3D(500, 500, 0));
    gViews4Pans.clear();
    VIEW_Upcalls().panDrawingView = [](void* v, double dx, double dy, double w, double h) {
        gViews4Pans.push_back({v, dx, dy, w, h});
    };
    // Without a drawing view being edited the window's view moves.
    const ViewData before = curview->data;
    press(200, 200);
    move(220, 200);
    release(220, 200);
    VIEWUIO_Translate(2, 0, 0, -1, 0);
    NewOption = 0;
    EXPECT_TRUE(gViews4Pans.empty());
    EXPECT_NE(curview->data.viewMin.x, before.viewMin.x);

    VIEW_Upcalls().activeDrawingView = [] { return static_cast<void*>(&gViews4DrawingView); };
    const ViewData moved = curview->data;
    script.clear();
    press(200, 200);
    move(220, 200);
    release(220, 200);
    VIEWUIO_Translate(2, 0, 0, -1, 0);
    NewOption = 0;
    ASSERT_EQ(gViews4Pans.size(), 1u);
    EXPECT_EQ(gViews4Pans[0].drawingView, &gViews4DrawingView);
    // Twenty pixels to the right: the drawing view goes left in view units,
    // as the window's view did.
    EXPECT_NEAR(gViews4Pans[0].dx, moved.viewMin.x - before.viewMin.x, 1e-9);
    EXPECT_EQ(gViews4Pans[0].dy, 0);
    EXPECT_DOUBLE_EQ(gViews4Pans[0].width, moved.viewMax.x - moved.viewMin.x);
    EXPECT_DOUBLE_EQ(gViews4Pans[0].height, moved.viewMax.y - moved.viewMin.y);
    EXPECT_EQ(curview->data.viewMin.x, moved.viewMin.x) << "the window's view stays";
}
