// Sketch mode: entering from curves and for an existing sketch, the layers
// and the private undo list, the exit icon, and leaving.
#include <cstring>

#include "display/render_options.h"
#include "entities/core/construction_plane.h"
#include "entities/curves/circle.h"
#include "entities/solids/solid.h"
#include "input/snap_engine.h"
#include "platform/windows.h"
#include "sketch_fixture.h"

namespace sketch_testing {
namespace {

// Drives sketch mode through its entry calls and ExitSketchMode, then checks the process-wide
// state they change. A sketch is entered from selected curves, from a plane with
// EnableSketchDisplay, or from an existing solid with DCM_EditSketch. The outcome is read from the
// global sketchData, which holds the edited entity, its window and its layer ids. Entering also
// changes the layer list, the cursor and render settings and the global undo pointer, so tests set
// known values first and compare after leaving. Layer ids needed after leaving are copied out of
// sketchData beforehand.
class SketchModeTest : public SketchTest {
protected:
    // Two lines of the XY plane, selected, made into a sketch.
    SolidClass* sketchFromTwoLines()
    {
        // The lines share the corner (3, 1, 0) and run along x and y, so together they fix the
        // plane z = 0.
        LineClass* a = line(Pt3D(1, 1, 0), Pt3D(3, 1, 0));
        LineClass* b = line(Pt3D(3, 1, 0), Pt3D(3, 2, 0));
        select(a);
        select(b);
        // A failed entry is recorded but does not end the helper. The cast then gives null if
        // there is no sketch entity or it is not a solid, which is why callers that use the result
        // assert it first.
        EXPECT_EQ(SetSketchFromCurves(0), 1);
        return dynamic_cast<SolidClass*>(sketchData.sketchEnt);
    }
    std::string layer(uint16_t id) const { return layerlist->GetName(id); }
    void windowSize(short* w, short* h)
    {
        short l = 0, t = 0, r = 0, b = 0;
        // Only the differences of the edges are returned, so the size does not depend on where the
        // window lies.
        SYS_getwininfo(globals->curWindowId, &l, &t, &r, &b, 0);
        *w = static_cast<short>(r - l);
        *h = static_cast<short>(b - t);
    }
};

TEST_F(SketchModeTest, EnteringFromTwoCoplanarLinesSetsUpSketchMode)
{
    // With numbers 1 and 2 taken for the sketch layer, the new sketch gets 3. The other four
    // layers must get 3 as well, although no layer with their names was added here: the number
    // belongs to the sketch, not to each name.
    layerlist->AddLayerUser((text(4586) + " 1").c_str(), 0, 0);
    layerlist->AddLayerUser((text(4586) + " 2").c_str(), 0, 0);
    // These three settings start at values that differ from those of sketch mode, so the checks
    // below can only pass if entering changed them.
    SmartCursor->WorkPlaneOnly(0);
    SmartCursor->ProjectToWorkPlane(0);
    RenderOptions->staticMode = 6;
    SolidClass* s = sketchFromTwoLines();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(DCMUIO_IsSketchActive(), 1);
    EXPECT_EQ(s->m_flags.subType, 237);
    EXPECT_NEAR(cp->Record().normal.z, 1.0, 1e-12) << "the construction plane is the sketch plane";
    // The argument -1 asks for the current setting, while 0 above switched it off.
    EXPECT_EQ(SmartCursor->WorkPlaneOnly(-1), 1);
    EXPECT_EQ(SmartCursor->ProjectToWorkPlane(-1), 1);
    EXPECT_EQ(RenderOptions->staticMode, 1);
    EXPECT_EQ(layer(sketchData.sketchLayer), text(4586) + " 3");
    EXPECT_EQ(layer(sketchData.profileLayer), text(5022) + " 3");
    EXPECT_EQ(layer(sketchData.constraintLayer), text(4430) + " 3");
    EXPECT_EQ(layer(sketchData.auxLayer), text(2787) + " 3");
    EXPECT_EQ(layer(sketchData.constructionLayer), text(4236) + " 3");
    EXPECT_EQ(layerlist->GetWork(), sketchData.profileLayer) << "the profile layer is isolated";
    // Isolating the profile layer hides the layers that were there before, here the one added
    // first.
    EXPECT_FALSE(layerlist->IsVisible(layerlist->FindByNameUser((text(4586) + " 1").c_str(), 1, 0xFFFF)));
    // The global undo points at the list in use. Comparing it with the address of undoList tells
    // whether edits go to the document's list or to the sketch's own.
    EXPECT_NE(undo, &undoList) << "a private undo list";
    EXPECT_EQ(undoList.UndoCount(), 1) << "the new sketch's command is in the document's list";
    // The sketch entity carries its own layer ids, apart from sketchData. Index 0 is the profile
    // layer and index 3 the construction layer.
    const uint16_t* own = sketch::layerIds(s);
    EXPECT_EQ(own[0], sketchData.profileLayer);
    EXPECT_EQ(own[3], sketchData.constructionLayer);
    EXPECT_EQ(globals->workPlaneColoring, 1);
    EXPECT_EQ(globals->constrainDimensions, 1);
}

TEST_F(SketchModeTest, LinesInTwoPlanesGiveTheAlertAndASingleEntityNoPlaneTest)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // This line passes through (0, 0, 1) and (0, 1, 2), while the first lies on the x axis. The
    // two neither meet nor run parallel, so no plane holds both.
    LineClass* b = line(Pt3D(0, 0, 1), Pt3D(0, 1, 2));
    select(a);
    select(b);
    globals->isRepainting = 1;  // the alert is dismissed at once
    EXPECT_EQ(SetSketchFromCurves(0), 0);
    globals->isRepainting = 0;
    EXPECT_EQ(DCMUIO_IsSketchActive(), 0);
    EXPECT_EQ(sketchData.sketchEnt, nullptr);
    // Without this the two lines would still be selected, and the next call would see three
    // entities instead of one.
    gSelect->DeSelect(0);
    auto* arc = add(new CircleClass(Pt3D(0, 0, 1), 2.0, Pt3D(0, 1, 1)));
    select(arc);
    EXPECT_EQ(SetSketchFromCurves(0), 1) << "a single entity needs no plane test";
}

TEST_F(SketchModeTest, FreeSketchesOnThePrincipalPlanesFaceFixedDirections)
{
    const struct {
        Pt3D normal, wantNormal, wantX, wantY;
    } cases[] = {
        {Pt3D(0, 1, 0), Pt3D(0, -1, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1)},
        {Pt3D(0, -1, 0), Pt3D(0, -1, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1)},
        {Pt3D(-1, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
        {Pt3D(0, 0, -1), Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
    };
    for (const auto& c : cases) {
        Pt3D n = c.normal, x, y;
        // The normal is passed by address because it may be turned round. For example, (0, 1, 0)
        // comes back as (0, -1, 0) with x = (1, 0, 0) and y = (0, 0, 1), so that x cross y is the
        // returned normal.
        GetStetchAxis(&n, &x, &y);
        // The comparison is exact: on a principal plane the axes must be the unit vectors
        // themselves, with no rounding.
        EXPECT_EQ((n - c.wantNormal).length(), 0.0);
        EXPECT_EQ((x - c.wantX).length(), 0.0);
        EXPECT_EQ((y - c.wantY).length(), 0.0);
    }
}

TEST_F(SketchModeTest, ClicksNearTheCornerLeaveOnlyOnTheIcon)
{
    sketchFromTwoLines();
    short w = 0, h = 0;
    windowSize(&w, &h);
    // In a window of 800 by 600 the clicks are (700, 500), too far in from the corner, (801, 600),
    // beyond the right edge, and (750, 550), on the icon. The click that leaves must come last,
    // since each pass needs an active sketch.
    const struct {
        short x, y;
        bool leaves;
    } cases[] = {{short(w - 100), short(h - 100), false}, {short(w + 1), h, false}, {short(w - 50), short(h - 50), true}};
    for (const auto& c : cases) {
        ASSERT_EQ(DCMUIO_IsSketchActive(), 1);
        EXPECT_EQ(DCM_ExitSketchModeTest(c.x, c.y) != 0, c.leaves) << c.x << ", " << c.y;
    }
    EXPECT_EQ(DCMUIO_IsSketchActive(), 0);
}

TEST_F(SketchModeTest, TheExitIconIsDrawnOnlyInTheSketchsWindow)
{
    sketchFromTwoLines();
    EXPECT_EQ(sketchData.windowId, globals->curWindowId);
    const short other = static_cast<short>(sketchData.windowId + 1);
    // Only the recorded window id is changed, so no second window has to be opened.
    sketchData.windowId = other;
    EXPECT_EQ(DCM_ExitSketchModeTest(1000, 1000), 0) << "a click in another window leaves nothing";
    sketchData.windowId = globals->curWindowId;
}

TEST_F(SketchModeTest, LeavingAnEmptySketchDeletesItWithItsLayers)
{
    Pt3D n(0, 0, 1), p(0, 0, 0);
    // The null last argument goes with a sketch that has no curves yet, unlike one made from a
    // selection.
    EnableSketchDisplay(n, Pt3D(1, 0, 0), p, nullptr);
    EntData* s = sketchData.sketchEnt;
    ASSERT_NE(s, nullptr);
    const uint16_t profile = sketchData.profileLayer, sketchLayer = sketchData.sketchLayer;
    ExitSketchMode();
    // The entity is still read after its deletion: deleting sets a flag and leaves the object in
    // memory.
    EXPECT_NE(s->m_flags.deleted, 0);
    EXPECT_EQ(LINK_CountLinks(s), 0);
    EXPECT_FALSE(layerlist->LayerExists(profile));
    EXPECT_FALSE(layerlist->LayerExists(sketchLayer));
}

TEST_F(SketchModeTest, CurvesDrawnInANewSketchJoinItAndOutliveLeavingIt)
{
    // Made before the sketch is entered and never moved to the profile layer, this curve shows
    // that leaving does not gather up every curve in the document.
    LineClass* elsewhere = line(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    Pt3D n(0, 0, 1), p(0, 0, 0);
    EnableSketchDisplay(n, Pt3D(1, 0, 0), p, nullptr);
    EntData* s = sketchData.sketchEnt;
    ASSERT_NE(s, nullptr);
    const uint16_t profile = sketchData.profileLayer;
    // Drawn on the work layer, as the curve tools do in sketch mode.
    LineClass* drawn = line(Pt3D(1, 1, 0), Pt3D(3, 1, 0));
    drawn->SetLayerId(profile);
    LineClass* erased = line(Pt3D(1, 2, 0), Pt3D(3, 2, 0));
    erased->SetLayerId(profile);
    // The erased line is on the same layer as the drawn one, so the deleted flag alone must keep
    // it out.
    erased->SetDeleted(1);
    ExitSketchMode();
    EXPECT_EQ(s->m_flags.deleted, 0) << "a sketch with a drawn curve is not empty";
    EXPECT_EQ(drawn->m_flags.deleted, 0);
    EXPECT_EQ(LINK_FirstPartnerOfKind(drawn, LINK_DIR_CHILD, LINK_SKETCH), s);
    EXPECT_TRUE(layerlist->LayerExists(profile));
    EXPECT_EQ(LINK_FirstPartnerOfKind(erased, LINK_DIR_CHILD, LINK_SKETCH), nullptr) << "an erased curve stays out";
    EXPECT_EQ(LINK_FirstPartnerOfKind(elsewhere, LINK_DIR_CHILD, LINK_SKETCH), nullptr) << "another layer's curve";
    // The call returns how many curves it added. Leaving has already linked the drawn line, so a
    // second pass over the layer finds nothing new.
    EXPECT_EQ(SKETCH_AdoptDrawnCurves(s, profile), 0) << "members join once";
}

TEST_F(SketchModeTest, LeavingANewSketchHidesItsHelperLayersAndPutsEverythingBack)
{
    globals->inputWinShown[3] = 1;  // the solid palette
    // The value is set and remembered in one step. Entering turns the colouring to 1, so finding 0
    // afterwards proves it was put back.
    const short coloring = globals->workPlaneColoring = 0;
    RenderOptions->staticMode = 6;
    SmartCursor->WorkPlaneOnly(0);
    undoList.InitList("Before");
    undoList.CloseList();
    SolidClass* s = sketchFromTwoLines();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(globals->inputWinShown[3], 0) << "the solid palette is withdrawn";
    // The three helper layers must end up hidden and the profile layer visible, so all four ids
    // are kept for the checks after leaving.
    const uint16_t constraint = sketchData.constraintLayer, aux = sketchData.auxLayer,
                   construction = sketchData.constructionLayer, profile = sketchData.profileLayer;
    ExitSketchMode();
    EXPECT_EQ(s->m_flags.deleted, 0) << "a sketch with curves stays";
    EXPECT_FALSE(layerlist->IsVisible(constraint));
    EXPECT_FALSE(layerlist->IsVisible(aux));
    EXPECT_FALSE(layerlist->IsVisible(construction));
    EXPECT_TRUE(layerlist->IsVisible(profile));
    EXPECT_EQ(undo, &undoList) << "the document's undo list is back";
    // The undo label must contain the name of the newest command in the document's list, so the
    // menu text follows the list that is back in use.
    EXPECT_NE(undoList.UndoMenuLabel(0).find(undoList.TopUndoCmd()->Name()), std::string::npos);
    EXPECT_EQ(globals->inputWinShown[3], 1);
    EXPECT_EQ(globals->workPlaneColoring, coloring);
    EXPECT_EQ(globals->constrainDimensions, 0);
    EXPECT_EQ(RenderOptions->staticMode, 6);
    EXPECT_EQ(SmartCursor->WorkPlaneOnly(-1), 0);
    EXPECT_EQ(sketchData.windowId, -1);
}

TEST_F(SketchModeTest, LeavingAnExistingSketchLeavesLayersThatWereVisible)
{
    SolidClass* s = sketchFromTwoLines();
    const uint16_t constraint = sketchData.constraintLayer;
    ExitSketchMode();
    // The first leaving hid this layer. Showing it again by hand makes it visible before the
    // second entry, and that state has to survive the second leaving.
    layerlist->SetVisible(constraint, 1);
    ASSERT_EQ(DCM_EditSketch(s), 1);
    EXPECT_EQ(sketchData.sketchEnt, s);
    EXPECT_EQ(sketchData.existingSketch, 1);
    ExitSketchMode();
    EXPECT_TRUE(layerlist->IsVisible(constraint)) << "visible before, left alone";
}

TEST_F(SketchModeTest, EnteringASecondSketchLeavesTheFirstCleanly)
{
    SolidClass* first = sketchFromTwoLines();
    ASSERT_NE(first, nullptr);
    ExitSketchMode();
    gSelect->DeSelect(0);
    auto* c = add(new CircleClass(Pt3D(0, 0, 5), 1.0));
    select(c);
    ASSERT_EQ(SetSketchFromCurves(0), 1);
    SolidClass* second = dynamic_cast<SolidClass*>(sketchData.sketchEnt);
    ASSERT_NE(second, nullptr);
    // There is no ExitSketchMode before this call, so entering the first sketch has to close the
    // second by itself. The single exit below must then be enough to bring back the document's
    // undo list.
    ASSERT_EQ(DCM_EditSketch(first), 1) << "entered while the second is edited";
    EXPECT_EQ(sketchData.sketchEnt, first);
    ExitSketchMode();
    EXPECT_EQ(undo, &undoList) << "the document's own list, not a private one set aside twice";
    EXPECT_EQ(DCMUIO_IsSketchActive(), 0);
}

TEST_F(SketchModeTest, TheSketchOfAnEntityIsFoundThroughItsCurves)
{
    SolidClass* s = sketchFromTwoLines();
    ExitSketchMode();
    LineClass* member = nullptr;
    LINK_GetPLink(s->Links(), LINK_SKETCH, 2, reinterpret_cast<EntData**>(&member));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(DCM_GetSketchSurface(member), s);
    // The context hook must give the same answer as the direct call.
    EXPECT_EQ(CTX_Hooks().sketchOf(member, 0), s);
    // This line was never linked to a sketch, so the lookup gives null and editing through it is
    // refused with 0.
    LineClass* loose = line(Pt3D(9, 9, 9), Pt3D(8, 8, 8));
    EXPECT_EQ(DCM_GetSketchSurface(loose), nullptr);
    EXPECT_EQ(DCM_EditSketch(loose), 0);
}

}  // namespace
}  // namespace sketch_testing
