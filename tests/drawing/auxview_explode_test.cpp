// Exploding and flattening drawing views, and the picture of a
// photo-rendered view: sheet entities at the view's scale, everything a
// flattened view owned retired with it, and image sizes at a resolution.
#include <cmath>
#include <iterator>
#include <vector>

#include "annotation/picture.h"
#include "annotation/text.h"
#include "base/globals.h"
#include "render/render_image.h"
#include "drawing/auxview_regen.h"
#include "document/undo.h"
#include "drawing_fixture.h"
#include "display/entity_facets.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/face_list.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"

using drawing_testing::DrawingTest;

namespace {

// A flat square of one facet facing +z, of its own colour: what the render
// of a view shades.
class ExplodeFacetSquare : public EntData {
public:
    // The square is centred on the origin in the plane z = 0, and half is half its side: 20 gives
    // corners from (-20, -20) to (20, 20). The four vertices go round counter-clockwise seen from
    // +z, which agrees with the normal (0, 0, 1).
    ExplodeFacetSquare(double half, RGB8 colour) : m_colour(colour)
    {
        m_flags.SetType(ENT_SOLID);
        faces.Init(1, 0, 0, 0);
        faces.AddVertex(1, -half, -half, 0), faces.AddVertex(1, half, -half, 0);
        faces.AddVertex(1, half, half, 0), faces.AddVertex(1, -half, half, 0);
        const DPt3D up(0, 0, 1);
        faces.AddNormal(1, &up);
        faces.AddFacet(1, 0, 1, 2, 3, 0, 0, 0, 0);
        // The definition points are just two opposite corners; the full outline is held in faces.
        Pt3D corners[2] = {Pt3D(-half, -half, 0), Pt3D(half, half, 0)};
        AssignPts(corners, 2);
    }
    RGB8 Color() const override { return m_colour; }
    // The faceList hook hands out a pointer to this member, so the entity has to stay alive for as
    // long as a render uses its facets.
    FaceListClass faces;

private:
    RGB8 m_colour;
};

// Adds the curve hooks and the LFM table to what DrawingTest prepares, and a helper for the
// entities that ExplodeView hands out.
class ExplodeViewTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        CURVE_InstallHooks();
        LFM_InitTable();
    }
    // Deletes the entities that out refers to and then empties it. ExplodeView leaves its results
    // to the caller, so a test that explodes a view calls this at its end. The entities go first,
    // because after Reset nothing in the test could reach them.
    static void freeAll(qozList& out)
    {
        for (long i = 0; i < out.Count(); ++i) delete LINK_ListEntity(&out, i);
        out.Reset();
    }
};

}  // namespace

TEST_F(ExplodeViewTest, AViewAtScaleTwoExplodesIntoSheetCurvesTwiceTheirSizeWithOneNameLabel)
{
    AuxViewClass* v = topView(2.0);
    v->SetName("A");
    v->DrawName(1);
    // The line lies five units above the sheet plane and parallel to it, so seen from the top it
    // keeps its length of 10. At scale two the copy must measure 20 and lie at z = 0.
    LineClass* model = childLine(v, Pt3D(0, 0, 5), Pt3D(10, 0, 5));
    // The pen sizes are lengths on paper and follow the scale: 0.25 becomes 0.5, 0.1 becomes 0.2
    // and the pattern scale 1.5 becomes 3.
    model->m_flags.pen.SetArrowLength(0.25f);
    model->m_flags.pen.SetArrowWidth(0.1f);
    model->m_flags.pen.SetScale(1.5f);
    qozList out;
    v->ExplodeView(&out, 1);
    int texts = 0, lines = 0;
    for (long i = 0; i < out.Count(); ++i) {
        EntData* e = LINK_ListEntity(&out, i);
        EXPECT_EQ(e->m_flags.owningViewId, 0) << "sheet entities belong to no view";
        EXPECT_EQ(LINK_CountLinks(e), 0);
        // The name label is the only text expected. Its height is checked here, and the checks of
        // length and pen below are for the line alone.
        if (auto* text = dynamic_cast<TextClass*>(e)) {
            ++texts;
            EXPECT_NEAR(text->GetPts(0).z, 0, 1e-9);
            continue;
        }
        auto* line = dynamic_cast<LineClass*>(e);
        ASSERT_NE(line, nullptr);
        ++lines;
        Pt3D a, b;
        // Parameters 0 and 1 give the two ends. Only the distance between them is compared, so the
        // test does not depend on where the view sits on the sheet.
        ASSERT_TRUE(line->CalcOnePoint(1, 0, &a, nullptr));
        ASSERT_TRUE(line->CalcOnePoint(1, 1, &b, nullptr));
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 20, 1e-6) << "twice the projected length";
        EXPECT_NEAR(a.z, 0, 1e-9);
        EXPECT_NEAR(b.z, 0, 1e-9);
        EXPECT_FLOAT_EQ(line->m_flags.pen.GetArrowLength(), 0.5f);
        EXPECT_FLOAT_EQ(line->m_flags.pen.GetArrowWidth(), 0.2f);
        EXPECT_FLOAT_EQ(line->m_flags.pen.GetScale(), 3.0f);
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(model->m_flags.deleted, 0) << "exploding leaves the view's content";
    freeAll(out);
}

TEST_F(ExplodeViewTest, AtScaleOneThePensStayAsTheyAre)
{
    AuxViewClass* v = topView(1.0);
    LineClass* model = childLine(v, Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    model->m_flags.pen.SetArrowLength(0.25f);
    qozList out;
    v->ExplodeView(&out, 1);
    // No name is drawn here, so the copy of the line is the only result.
    ASSERT_EQ(out.Count(), 1);
    EXPECT_FLOAT_EQ(LINK_ListEntity(&out, 0)->m_flags.pen.GetArrowLength(), 0.25f);
    freeAll(out);
}

// AUXVIEW_FlattenFile is called directly, without an undo list set up by the test. The view's
// three lines are then turned into sheet lines themselves, while its text is replaced by a copy.
// In the undo test below the lines are retired and new ones take their place.
TEST_F(ExplodeViewTest, FlatteningRetiresEverythingTheViewOwnedAndKeepsEmptyViews)
{
    AuxViewClass* full = topView(1.0);
    LineClass* curve = childLine(full, Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // The three lines hang on the view by three different link kinds, so each kind has to be
    // released by the flattening.
    LineClass* placed = childLine(full, Pt3D(0, 5, 0), Pt3D(10, 5, 0), LINK_AUXVIEW_VIEWDEPEND);
    LineClass* copy = childLine(full, Pt3D(0, 9, 0), Pt3D(10, 9, 0), LINK_AUXVIEW_COPY);
    auto* upright = new TextClass(Pt3D(1, 1, 0), "note");
    // The text is made part of the view by hand: it gets the view's id and a link from the view,
    // the two ties that no live entity may have after flattening.
    upright->m_flags.owningViewId = full->m_flags.id;
    list.Insert(upright);
    LINK_AddPCLink(full, upright, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    // A view that owns nothing has nothing to leave on the sheet, so it has to survive.
    AuxViewClass* empty = topView(1.0);
    EXPECT_FALSE(AUXVIEW_IsEmty(full));
    EXPECT_TRUE(AUXVIEW_IsEmty(empty));
    AUXVIEW_FlattenFile();
    EXPECT_EQ(full->m_flags.deleted, 2);
    EXPECT_EQ(full->Links(), nullptr);
    EXPECT_EQ(empty->m_flags.deleted, 0);
    EXPECT_NE(upright->m_flags.deleted, 0) << "a text is copied to the sheet and goes";
    // Nothing live stays owned by the deleted view: its lines, which nobody
    // can bring back, are the sheet's lines now.
    int sheetLines = 0, sheetTexts = 0;
    // Walks the whole list and not just the known pointers, so that entities added by the
    // flattening are checked too.
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || e->m_flags.deleted != 0) continue;
        EXPECT_EQ(e->m_flags.owningViewId, 0);
        EXPECT_EQ(LINK_CountLinks(e), 0);
        if (e->m_flags.type == ENT_TEXT) ++sheetTexts;
        if (e->m_flags.type == ENT_LINE) {
            ++sheetLines;
            EXPECT_EQ(e->m_flags.ChkBitFlag(FLAG_DrawingViewCurve, 1), 0);
        }
    }
    // The three original objects are still live. With a total of three live lines, this means that
    // no line was copied.
    for (LineClass* l : {curve, placed, copy}) EXPECT_EQ(l->m_flags.deleted, 0);
    EXPECT_EQ(sheetLines, 3);
    EXPECT_EQ(sheetTexts, 1);
}

// A view's own line made its sheet line lies where the line's copy would,
// with the copy's pen, layer and display, at scales one and two, on and off
// the sheet plane.
TEST_F(ExplodeViewTest, AFlattenedViewsOwnLinesLieWhereTheirCopiesWould)
{
    struct Case {
        double scale;
        Pt3D a, b;
    };
    // The second and third lines also slope in z, from 5 to 9 and from -2 to 6, so the comparison
    // covers lines that are not parallel to the sheet.
    for (const Case& c : {Case{1.0, Pt3D(0, 0, 0), Pt3D(10, 0, 0)}, Case{2.0, Pt3D(1, 2, 5), Pt3D(7, -3, 9)},
                          Case{0.5, Pt3D(-4, 3, -2), Pt3D(4, 3, 6)}}) {
        SCOPED_TRACE(c.scale);
        // Each case starts with an empty list. The line flattened by the previous case would
        // otherwise still be in it.
        list.FreeList(1);
        AuxViewClass* v = topView(c.scale);
        LineClass* own = childLine(v, c.a, c.b);
        // The flag, edge id, pen sizes and layer are set so that the line and its copy can be
        // compared in more than their points.
        own->m_flags.SetBitFlag(FLAG_DrawingViewCurve);
        own->SetEdgeId(12);
        own->m_flags.pen.SetArrowLength(0.25f);
        own->m_flags.pen.SetScale(1.5f);
        own->SetLayerId(3);
        qozList copies;
        // The copy has to be made before the flattening, which takes the view away. Exploding
        // leaves the view's content as it is, so the same line can be flattened afterwards.
        v->ExplodeView(&copies, 1);
        ASSERT_EQ(copies.Count(), 1);
        auto* copy = dynamic_cast<LineClass*>(LINK_ListEntity(&copies, 0));
        ASSERT_NE(copy, nullptr);
        AUXVIEW_FlattenFile();
        ASSERT_EQ(own->m_flags.deleted, 0);
        ASSERT_EQ(own->GetNumDefPts(), copy->GetNumDefPts());
        for (long k = 0; k < own->GetNumDefPts(); ++k) {
            EXPECT_NEAR(own->GetPts(k).x, copy->GetPts(k).x, 1e-9) << k;
            EXPECT_NEAR(own->GetPts(k).y, copy->GetPts(k).y, 1e-9) << k;
            EXPECT_NEAR(own->GetPts(k).z, copy->GetPts(k).z, 1e-9) << k;
        }
        EXPECT_EQ(own->m_flags.layerId, copy->m_flags.layerId);
        EXPECT_EQ(own->m_flags.bitFlags, copy->m_flags.bitFlags);
        EXPECT_EQ(own->EdgeId(), copy->EdgeId());
        EXPECT_FLOAT_EQ(own->m_flags.pen.GetArrowLength(), copy->m_flags.pen.GetArrowLength());
        EXPECT_FLOAT_EQ(own->m_flags.pen.GetScale(), copy->m_flags.pen.GetScale());
        // Extents left over from before the flattening would still be in the model's coordinates.
        // The lowest x has to be that of the leftmost end on the sheet.
        ASSERT_NE(own->Extents(), nullptr);
        EXPECT_NEAR(own->Extents()->modelMin.x, std::min(copy->GetPts(0).x, copy->GetPts(1).x), 1e-9)
            << "the extents follow the new points";
        // The copies are not freed with the document's list, so each case frees its own.
        freeAll(copies);
    }
}

// Flattening as a command records one undo command: undo gives back the
// views, the curves, dimensions and copies they owned and their links, and
// takes the sheet entities away; redo flattens again.
TEST_F(ExplodeViewTest, FlatteningViewsIsOneUndoCommandThatGivesBackTheViewsAndTheirCurves)
{
    // Supplies the undo list that the command records into. It has to exist before the views are
    // flattened.
    drawing_testing::DrawingUndoScope scope;
    UndoList& undoList = scope.list;
    AuxViewClass* first = topView(1.0);
    AuxViewClass* second = topView(1.0);
    LineClass* curve = childLine(first, Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* placed = childLine(first, Pt3D(0, 5, 0), Pt3D(10, 5, 0), LINK_AUXVIEW_VIEWDEPEND);
    LineClass* copy = childLine(second, Pt3D(0, 9, 0), Pt3D(10, 9, 0), LINK_AUXVIEW_COPY);
    // A sheet line that the second view shows but does not own: the link runs from the line to the
    // view. It is left out of the owned entities, since flattening must not retire it.
    auto* model = new LineClass(Pt3D(0, 9, 0), Pt3D(10, 9, 0));
    list.Insert(model);
    LINK_AddPCLink(model, second, LINK_AUXVIEW_PARENT, 0, 2);
    const std::vector<EntData*> owned = {curve, placed, copy};
    // The second view shows a model line: given back, it is due and
    // regenerates, which adds its copy of the line; the rest keep their
    // links exactly.
    const long linksBefore[] = {LINK_CountLinks(first), LINK_CountLinks(curve), LINK_CountLinks(placed),
                                LINK_CountLinks(copy)};
    // Counts the live lines that belong to no view. The model line is one of these too and is
    // skipped, so that the count is 0 before flattening and 3 after it, one for each owned line.
    auto liveSheetLines = [&] {
        int n = 0;
        for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
            if (EntData* e = el->Data(); e != model && e->m_flags.deleted == 0 && e->m_flags.type == ENT_LINE &&
                                         e->m_flags.owningViewId == 0)
                ++n;
        return n;
    };

    // The result is the number of views flattened, here both.
    ASSERT_EQ(AUXVIEW_FlattenViewsCommand(nullptr), 2);
    EXPECT_EQ(undoList.UndoCount(), 1) << "one undo command";
    EXPECT_EQ(first->m_flags.deleted, 2);
    EXPECT_EQ(second->m_flags.deleted, 2);
    // With undo recorded the owned lines are retired and not changed in place, so that undo can
    // bring back the same objects.
    for (EntData* e : owned) EXPECT_NE(e->m_flags.deleted, 0);
    EXPECT_EQ(liveSheetLines(), 3);

    UNDO_UndoCmd(0);
    EXPECT_EQ(first->m_flags.deleted, 0);
    EXPECT_EQ(second->m_flags.deleted, 0);
    for (EntData* e : owned) EXPECT_EQ(e->m_flags.deleted, 0);
    const long linksAfter[] = {LINK_CountLinks(first), LINK_CountLinks(curve), LINK_CountLinks(placed),
                               LINK_CountLinks(copy)};
    for (size_t i = 0; i < std::size(linksBefore); ++i) EXPECT_EQ(linksAfter[i], linksBefore[i]) << "entity " << i;
    // Starts as null, so a link that is not found cannot pass the comparison with the model line.
    EntData* shownModel = nullptr;
    EXPECT_TRUE(LINK_GetPLink(second->Links(), LINK_AUXVIEW_PARENT, 1, &shownModel));
    EXPECT_EQ(shownModel, model) << "the second view shows its model line again";
    EntData* keptCopy = nullptr;
    EXPECT_TRUE(LINK_GetCLink(second->Links(), LINK_AUXVIEW_COPY, 1, &keptCopy));
    EXPECT_EQ(keptCopy, copy) << "and owns its linked copy again";
    EntData* back = nullptr;
    EXPECT_TRUE(LINK_GetCLink(first->Links(), LINK_AUXVIEW_CHILD, 1, &back));
    EXPECT_EQ(back, curve) << "the view's curve is its child again";
    EXPECT_FALSE(AUXVIEW_IsEmty(first));
    EXPECT_EQ(liveSheetLines(), 0) << "the sheet entities are gone";

    // Redo has to reach the state that followed the command: the views and their lines retired,
    // and three sheet lines again.
    UNDO_RedoCmd(0);
    EXPECT_EQ(first->m_flags.deleted, 2);
    for (EntData* e : owned) EXPECT_NE(e->m_flags.deleted, 0);
    EXPECT_EQ(liveSheetLines(), 3);

}

// The first frame has left and right both at 200, the second top and bottom both at 500.
TEST_F(ExplodeViewTest, AFrameWithoutWidthOrHeightHasNoImageSize)
{
    struct Case {
        const char* name;
        double left, top, right, bottom;
    } cases[] = {
        {"no width", 200, 700, 200, 300},
        {"no height", 100, 500, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuxViewClass* v = frame(c.left, c.top, c.right, c.bottom);
        // Starting at 7 shows that the call itself writes the zeros, even when it reports failure.
        unsigned w = 7, h = 7;
        EXPECT_EQ(v->CalculateSizeDueToDPI(400, 400, 300, w, h), 0);
        EXPECT_EQ(w, 0u);
        EXPECT_EQ(h, 0u);
        // The next test gets a picture in this same mode, so the missing picture here is due to
        // the empty frame and not to the mode.
        v->shadeMode = 17;
        v->RenderImage();
        EXPECT_EQ(v->image, nullptr) << "no picture is made";
    }
}

TEST_F(ExplodeViewTest, APhotoRenderedViewGetsAPictureOfItsSizeAtTheResolution)
{
    AuxViewClass* v = topView(1.0);
    v->shadeMode = 17;
    v->imageResolution = 144;
    unsigned w = 0, h = 0;
    const short width = static_cast<short>(v->view->data.sMaxX - v->view->data.sMinX);
    const short height = static_cast<short>(v->view->data.sMaxY - v->view->data.sMinY);
    // The size is returned in unsigned numbers because it can exceed what a short holds: 400 units
    // at 144 come to 57600, above 32767.
    ASSERT_EQ(v->CalculateSizeDueToDPI(width, height, 144, w, h), 1);
    // One pixel per sheet unit: 400 pixels over 400 units at 144 dpi.
    EXPECT_EQ(w, 57600u);
    // At a resolution of 1 the size is the window's own, 400 by 400. The value stays on the view
    // for the two renders below, where it decides the print image but not the screen picture.
    v->imageResolution = 1;
    ASSERT_EQ(v->CalculateSizeDueToDPI(width, height, 1, w, h), 1);
    EXPECT_EQ(w, 400u);
    EXPECT_EQ(h, 400u);
    // Rendering may work on another list through the global pointer, and code that runs later
    // relies on finding the document's list there.
    EntListClass* before = thelist;
    v->RenderImage();
    EXPECT_EQ(thelist, before) << "the document's list is back";
    // On screen at 150 dpi: 60000 pixels a side, held by a picture as its
    // largest side.
    ASSERT_NE(v->image, nullptr);
    EXPECT_EQ(v->image->width, PICT_MaxSide);
    EXPECT_EQ(v->image->height, PICT_MaxSide);
    EXPECT_EQ(v->imageValid, 1);
    // In print at the view's print resolution.
    globals->printing = 1;
    v->RenderImage();
    // The flag is global, so it is cleared before the next ASSERT, which would leave the test at
    // once on failure.
    globals->printing = 0;
    ASSERT_NE(v->renderImage, nullptr);
    EXPECT_EQ(v->renderImage->Width(), 400u);
    EXPECT_EQ(v->renderImage->Height(), 400u);
}

// The print image of a photo-rendered view is rendered from its content,
// which is the view's again afterwards; the image's corners are white.
TEST_F(ExplodeViewTest, APhotoRenderedViewsPrintImageIsRenderedFromItsContentOnWhite)
{
    // The hooks are one global table and h refers to it directly, so a full copy is kept here and
    // put back right after the render, ahead of the assertions.
    const FacetDrawHooks savedFacets = RND_FacetHooks();
    FacetDrawHooks& h = RND_FacetHooks();
    // Only the test's square counts as a solid; 0 is returned for all other entities.
    h.kind = [](EntData* e) -> short { return dynamic_cast<ExplodeFacetSquare*>(e) != nullptr ? kFacetSolid : 0; };
    h.faceList = [](EntData* e) -> FaceListClass* {
        auto* s = dynamic_cast<ExplodeFacetSquare*>(e);
        return s != nullptr ? &s->faces : nullptr;
    };
    // The square's facets are complete from its constructor, so no update step is installed.
    h.updateFacets = nullptr;
    AuxViewClass* v = topView(1.0);
    v->shadeMode = 17;
    v->imageResolution = 1;  // one picture pixel per window pixel
    auto* square = new ExplodeFacetSquare(20, RGB8{0, 0, 255});
    // The square needs both the view's id and the child link to be the view's content. The id is
    // checked again after the render.
    square->m_flags.owningViewId = v->m_flags.id;
    list.Insert(square);
    LINK_AddPCLink(v, square, LINK_AUXVIEW_CHILD, 0, 1);
    globals->printing = 1;
    v->RenderImage();
    globals->printing = 0;
    RND_FacetHooks() = savedFacets;
    ASSERT_NE(v->renderImage, nullptr);
    ASSERT_EQ(v->renderImage->Width(), 400u);
    ASSERT_EQ(v->renderImage->Height(), 400u);
    // Both start black, so a pixel that GetRGB did not write could not pass as white. The points
    // are three pixels in from opposite corners, as 399 - 3 = 396. They are 393 pixels apart, and
    // the square is only 40 units wide in an image of one pixel per unit, so it cannot cover both.
    RGB8 corner{0, 0, 0}, farCorner{0, 0, 0};
    v->renderImage->GetRGB(3, 3, corner);
    v->renderImage->GetRGB(396, 396, farCorner);
    EXPECT_TRUE((corner == RGB8{255, 255, 255}));
    EXPECT_TRUE((farCorner == RGB8{255, 255, 255}));
    EXPECT_EQ(square->m_flags.owningViewId, v->m_flags.id) << "the content is the view's again";
}

TEST_F(ExplodeViewTest, AnEntityOnTheSheetPlaneIsNotMoved)
{
    // The flat line is compared exactly, since an entity already at z = 0 must be left untouched.
    // The raised one is really moved, by -7 in z, so it is compared within a tolerance.
    LineClass flat(Pt3D(1, 2, 0), Pt3D(3, 4, 0));
    LineClass raised(Pt3D(1, 2, 7), Pt3D(3, 4, 7));
    TranslateZZero(&flat, nullptr);
    TranslateZZero(&raised, nullptr);
    EXPECT_EQ(flat.GetPts(0), Pt3D(1, 2, 0));
    EXPECT_NEAR(raised.GetPts(0).z, 0, 1e-9);
    EXPECT_NEAR(raised.GetPts(0).x, 1, 1e-9);
}
