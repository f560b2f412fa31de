// Plane surfaces drawn into a drawing window's OpenGL frame, checked by its
// pixels: the square of constant screen size and the plane of a model size,
// the sketch plane's arrows, and clip planes that cut blocks open and fill
// their cut faces in the section colour.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/math/geometry_utils.h"
#include "entities/core/entity_stream.h"
#include "entities/entity_drawing_gl_fixture.h"
#include "entities/solids/primitive_data.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/plane_surface.h"
#include "entities/surfaces/surface_hooks.h"
#include "entities/surfaces/surface_install.h"
#include "solid_fixture.h"
#include "tools/context/context_menus.h"
#include "tools/entities/modify_tool.h"

using namespace frame_testing;

namespace {

const RGB8 kRed{255, 0, 0};
const RGB8 kBlue{0, 0, 255};
const RGB8 kPen{0, 0, 0};

bool close(RGB8 a, RGB8 b, int tolerance = 60)
{
    return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
           std::abs(a.blue - b.blue) < tolerance;
}

// The section colour blue, lit or not.
bool isBlue(RGB8 c) { return c.blue > 150 && c.blue > c.red + 100 && c.blue > c.green + 100; }

std::string text(RGB8 c)
{
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
}

bool sketching = false;

class PlaneSectionGLTest : public entity_drawing_testing::EntityDrawingGLTest {
protected:
    void SetUp() override
    {
        EntityDrawingGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        surfaceHooks = SURF_Hooks();
        context = CTX_Hooks();
        modify = MODIFY_Hooks();
        SOLIDS_InstallPrimitiveFields();
        SURF_InstallHooks();
        SOLIDS_InstallHooks();
        sketching = false;
        ENT_Hooks().sketchActive = [] { return sketching; };
        // The clip-plane bracket of each entity's drawing, as the program has it.
        ENT_Hooks().maxClipPlanes = [] { return int(SYS_GetMaxClipPlanes()); };
        ENT_Hooks().clipPlaneIsEnabled = [](int plane) { return SYS_ClipPlaneIsEnabled(plane) != 0; };
        ENT_Hooks().enableClipPlane = SYS_enableClipPlane;
        ENT_Hooks().disableClipPlane = SYS_disableClipPlane;
        ENT_State().linkRegenEnabled = 1;
        RenderOptions->useClipPlanes = true;
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            SURF_Hooks() = surfaceHooks;
            CTX_Hooks() = context;
            MODIFY_Hooks() = modify;
            ENT_RegisterKind(ENT_SURFACE, nullptr);
        }
        EntityDrawingGLTest::TearDown();
    }
    SolidClass* addBlock(Pt3D centre, double x, double y, double z, RGB8 colour)
    {
        // A one-point block (120) stands on the middle of its bottom face.
        auto* s = new SolidClass();
        s->m_flags.SetSubType(120);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        const Pt3D bottom = centre - Pt3D(0, 0, z / 2);
        s->AssignPts(&bottom, 1);
        s->data.values[0] = x, s->data.values[1] = y, s->data.values[2] = z;
        EXPECT_EQ(GEI_BlockSolid(s), 1);
        s->SetEdgeFaceIds(0);
        s->m_flags.pen.SetRGB(colour);
        // Its box, as a regenerated solid has it before its first frame.
        s->CalcExtents(17);
        doc.Insert(s);
        return s;
    }
    SurfClass* addPlane(Pt3D origin, Pt3D normal, unsigned char subKind = PSURF_PLANE)
    {
        auto* plane = new SurfClass();
        plane->m_flags.subType = subKind;
        SurfStruct& p = plane->Plane();
        p.planeNormal = p.homeNormal = normal.normal();
        GEOMU_AxisFromNormal(p.planeNormal, &p.homeXAxis, &p.homeYAxis);
        p.planeXAxis = p.homeXAxis, p.planeYAxis = p.homeYAxis;
        plane->AssignPts(&origin, 1);
        plane->m_flags.pen.SetRGB(kPen);
        doc.Insert(plane);
        return plane;
    }
    // A clip plane through z = 0 that cuts away what lies above it.
    SurfClass* addClipPlane(Pt3D origin, int colourMode, RGB8 colour = kBlue)
    {
        SurfClass* plane = addPlane(origin, Pt3D(0, 0, 1));
        plane->Plane().clipOn = 1;
        plane->setSectionColor(colourMode, colour);
        return plane;
    }
    RGB8 atPixel(int x, int y) { return imagePixel(first, x, y); }
    void shaded() { view->Repaint(5, 1, 0, nullptr); }
    // Whether the line colour lies on the pixel or next to it.
    bool lineNear(int x, int y, RGB8 colour, int tolerance = 60)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (close(imagePixel(first, x + dx, y + dy), colour, tolerance)) return true;
        return false;
    }
    // A view of the box from (0, 0) spanning `width` by three quarters of it.
    void zoomTo(double width)
    {
        view->UpdateExtents(Pt3D(0, 0, -100), Pt3D(width, width * 0.75, 100));
        curview = view.get();
    }
    SurfaceHooks surfaceHooks;
    ContextHooks context;
    ModifyToolHooks modify;
};

}  // namespace

TEST_F(PlaneSectionGLTest, APlaneOfSizeModeZeroKeepsItsTwentyPixelSquareAndModeTwoScalesWithTheZoom)
{
    SurfClass* plane = addPlane(Pt3D(400, 300, 0), Pt3D(0, 0, 1));
    for (double width : {800.0, 1600.0}) {
        zoomTo(width);
        shaded();
        short cx = 0, cy = 0;
        pixelOf(Pt3D(400, 300, 0), &cx, &cy);
        EXPECT_TRUE(lineNear(cx + 10, cy + 5, kPen)) << "the right side at zoom " << width;
        EXPECT_TRUE(lineNear(cx - 5, cy - 10, kPen)) << "the top side at zoom " << width;
        EXPECT_FALSE(lineNear(cx + 16, cy + 5, kPen)) << "nothing beyond the square at zoom " << width;
    }
    zoomTo(800);
    ASSERT_EQ(plane->Scale(2), 1);
    zoomTo(1600);
    shaded();
    short cx = 0, cy = 0;
    pixelOf(Pt3D(400, 300, 0), &cx, &cy);
    EXPECT_TRUE(lineNear(cx + 5, cy + 2, kPen)) << "half the model size at half the zoom";
    EXPECT_FALSE(lineNear(cx + 10, cy + 2, kPen, 20));
}

TEST_F(PlaneSectionGLTest, FittedToADocumentOfPlanesOnlyThePlaneIsThirtySquaresAndAnUnknownSizeChangesNothing)
{
    SurfClass* plane = addPlane(Pt3D(400, 300, 0), Pt3D(0, 0, 1));
    ASSERT_EQ(plane->Scale(1), 1);
    ASSERT_EQ(plane->GetNumDefPts(), 9);
    // One screen square is 20 pixels, one model unit a pixel here.
    EXPECT_NEAR(plane->GetPts(2).x - plane->GetPts(3).x, 30 * 20, 1e-6);
    const Pt3D corner = plane->GetPts(1);
    EXPECT_EQ(plane->Scale(6), 0);
    EXPECT_EQ(plane->Plane().sizeMode, 1);
    EXPECT_EQ(plane->GetPts(1).x, corner.x);
}

TEST_F(PlaneSectionGLTest, AClipPlaneFillsTheCutFaceInTheSectionColourAndModeZeroOnlyClips)
{
    addBlock(Pt3D(400, 300, 0), 200, 200, 100, kRed);
    SurfClass* plane = addClipPlane(Pt3D(400, 300, 0), 3);
    shaded();
    EXPECT_EQ(plane->Plane().clipSlot, 0);
    EXPECT_TRUE(isBlue(at(Pt3D(350, 250, 0)))) << "the cut face is filled: " << text(at(Pt3D(350, 250, 0)));
    EXPECT_TRUE(isBlue(at(Pt3D(460, 360, 0))));
    EXPECT_FALSE(isBlue(at(Pt3D(250, 250, 0)))) << "nothing outside the block";

    plane->setSectionColor(0, kBlue);
    shaded();
    EXPECT_FALSE(isBlue(at(Pt3D(350, 250, 0)))) << "clipped, not filled";
}

TEST_F(PlaneSectionGLTest, AClipPlaneForSelectedObjectsCapsOnlyTheSelectedBlock)
{
    SolidClass* chosen = addBlock(Pt3D(250, 300, 0), 200, 200, 100, kRed);
    addBlock(Pt3D(600, 300, 0), 200, 200, 100, kRed);
    SurfClass* plane = addClipPlane(Pt3D(400, 300, 0), 3);
    plane->Plane().clipSelectedOnly = true;
    chosen->m_flags.selected = 1;
    shaded();
    EXPECT_TRUE(isBlue(at(Pt3D(250, 300, 0)))) << "the selected block is capped";
    const RGB8 whole = at(Pt3D(600, 300, 0));
    EXPECT_FALSE(close(whole, kBlue)) << "the other is not";
    EXPECT_GT(whole.red, whole.blue) << "and shows its own top face";
}

TEST_F(PlaneSectionGLTest, ALongBlockIsCappedOverItsWholeSection)
{
    // 5,000 units along x; the plane's origin lies 2,000 units off the view.
    addBlock(Pt3D(400, 300, 0), 5000, 200, 100, kRed);
    addClipPlane(Pt3D(-1600, 300, 0), 3);
    shaded();
    for (double x : {20.0, 400.0, 780.0}) EXPECT_TRUE(isBlue(at(Pt3D(x, 300, 0)))) << "at x = " << x;
}

TEST_F(PlaneSectionGLTest, ASteepPlaneCapsItsWholeNarrowCutAndABlockCutOutsideTheWindowChangesNothing)
{
    // z = -2 (x - 400): seen from above, the cut face is the strip 375 < x
    // < 425 across the block; the block is kept left of it.
    addBlock(Pt3D(400, 300, 0), 200, 200, 100, kRed);
    // Cut too, but far outside the window: its cap is drawn nowhere.
    addBlock(Pt3D(400, 5000, 0), 200, 200, 100, kRed);
    SurfClass* plane = addPlane(Pt3D(400, 300, 0), Pt3D(2, 0, 1));
    plane->Plane().clipOn = 1;
    plane->setSectionColor(3, kBlue);
    shaded();
    // The sloping cut is lit more dimly than a level one.
    auto section = [](RGB8 c) { return c.blue > 60 && c.blue > c.red + 50 && c.blue > c.green + 50; };
    for (double x : {382.0, 400.0, 418.0})
        for (double y : {215.0, 300.0, 385.0})
            EXPECT_TRUE(section(at(Pt3D(x, y, 0))))
                << "the cut at " << x << ", " << y << ": " << text(at(Pt3D(x, y, 0)));
    const RGB8 kept = at(Pt3D(340, 300, 0));
    EXPECT_GT(kept.red, kept.blue) << "the top face left of the cut: " << text(kept);
    EXPECT_FALSE(section(at(Pt3D(470, 300, 0)))) << "nothing right of it: " << text(at(Pt3D(470, 300, 0)));
}

TEST_F(PlaneSectionGLTest, OfSevenClipPlanesSixGetSlotsAndTheSeventhCutsNothing)
{
    addBlock(Pt3D(400, 300, 0), 200, 200, 100, kRed);
    std::vector<SurfClass*> planes;
    // Six that keep the whole block, then one that would cut it at z = 0.
    for (int i = 0; i < 6; ++i) planes.push_back(addClipPlane(Pt3D(0, 0, 500 + i), 3));
    planes.push_back(addClipPlane(Pt3D(400, 300, 0), 3));
    shaded();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(planes[i]->Plane().clipSlot, i);
    EXPECT_EQ(planes[6]->Plane().clipSlot, -1);
    const RGB8 top = at(Pt3D(350, 250, 0));
    EXPECT_FALSE(close(top, kBlue)) << "no cap: the seventh does not cut";
    EXPECT_GT(top.red, top.blue);
}

TEST_F(PlaneSectionGLTest, TheSketchPlanesArrowsAreSixSquaresLongAndPureInSketchMode)
{
    SurfClass* sketch = addPlane(Pt3D(400, 300, 0), Pt3D(0, 0, 1), PSURF_SKETCH);
    const Pt3D pts[3] = {Pt3D(400, 300, 0), Pt3D(401, 300, 0), Pt3D(400, 301, 0)};
    sketch->AssignPts(pts, 3);
    short cx = 0, cy = 0;
    pixelOf(Pt3D(400, 300, 0), &cx, &cy);
    const struct {
        bool sketchMode;
        RGB8 x, y;
    } cases[] = {{false, {255, 100, 100}, {100, 255, 100}}, {true, {255, 0, 0}, {0, 255, 0}}};
    for (const auto& c : cases) {
        sketching = c.sketchMode;
        // Sketch mode is entered with a fresh frame: nothing kept is replayed.
        VIEW_DropKeptPasses();
        shaded();
        EXPECT_TRUE(lineNear(cx + 30, cy, c.x, 30)) << "X arrow, sketch mode " << c.sketchMode;
        EXPECT_TRUE(lineNear(cx, cy - 30, c.y, 30)) << "Y arrow, sketch mode " << c.sketchMode;
        EXPECT_TRUE(lineNear(cx + 56, cy, c.x, 30)) << "the X arrow reaches 60 pixels";
        EXPECT_FALSE(lineNear(cx + 66, cy, c.x, 30)) << "and ends there";
    }
}

TEST_F(PlaneSectionGLTest, APlaneWithoutInPlaneAxesTakesThemFromItsNormalOnItsFirstDrawAndKeepsThem)
{
    SurfClass* plane = addPlane(Pt3D(400, 300, 0), Pt3D(0, 1, 1));
    plane->Plane().planeXAxis = plane->Plane().planeYAxis = Pt3D(0, 0, 0);
    shaded();
    Pt3D x, y;
    GEOMU_AxisFromNormal(plane->Plane().planeNormal, &x, &y);
    const Pt3D first = plane->Plane().planeXAxis, second = plane->Plane().planeYAxis;
    EXPECT_NEAR((first - x).length(), 0, 1e-12);
    EXPECT_NEAR((second - y).length(), 0, 1e-12);
    shaded();
    EXPECT_EQ(plane->Plane().planeXAxis.x, first.x);
    EXPECT_EQ(plane->Plane().planeYAxis.z, second.z);
}
