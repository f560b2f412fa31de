// The attributes page: what it shows of a selection, which of its controls
// a selection gets, and what Apply writes, and leaves alone.
#include "dialogs/edit_object/attributes_page.h"

#include <memory>

#include <algorithm>

#include <gtest/gtest.h>

#include "base/edition.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "entities/core/colour_table.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/surfaces/plane_surface.h"
#include "platform/control_utilities.h"
#include "platform/draw_hooks.h"
#include "ui/list_controls.h"
#include "edit_object_fixture.h"

using namespace edit_object_testing;

namespace {

using Page = qozEntDataEditPage;

// These tests drive the attributes page through the open edit dialog. A test puts objects in the
// document and selects them, which makes the page load their values into its controls. It then
// changes controls as a user would, calls apply(), and reads the objects back, in several tests
// again after an undo. SetUp() makes the colour table and the layers before the dialog opens, and
// TearDown() removes the dialog and the document's objects before them. Both are reached through
// globals, so the tests share them with the code under test.
class AttributesPageTest : public EditObjectTest {
protected:
    void SetUp() override
    {
        EditObjectTest::SetUp();
        rgbTable = new RGBTableClass();
        layers = std::make_unique<LayerClass>(1);
        layerlist = layers.get();
        walls = layers->AddLayerUser("Walls", 0, 0);
        // Passing walls makes Doors a sub-layer of Walls. The layer test relies on this nesting
        // for the order and the indentation of the list.
        doors = layers->AddLayerUser("Doors", walls, 0);
        roof = layers->AddLayerUser("Roof", 0, 0);
        // A copy of the hooks, so that a test can put in its own colour picker and TearDown() can
        // take it out again.
        savedDraw = PLATFORM_DrawHooks();
        open();
        // page() dereferences this pointer unchecked. A fatal failure here keeps the test body
        // from running without a page.
        ASSERT_NE(pTheEntEditDlg->CommonPage(), nullptr);
    }
    void TearDown() override
    {
        PLATFORM_DrawHooks() = savedDraw;
        DLG_EditEntity(0);
        // The objects go while the layers and the colour table they refer to still exist.
        doc.FreeList(1);
        // Cleared before its owner is reset, so the global never points at a destroyed layer list.
        layerlist = nullptr;
        layers.reset();
        delete rgbTable;
        rgbTable = nullptr;
        EditObjectTest::TearDown();
    }

    Page& page() const { return *pTheEntEditDlg->CommonPage(); }
    // The user picks an item of a list on the page the user looks at.
    void choose(unsigned id, unsigned index)
    {
        showAttributes(); // the page the user looks at gets the events
        EditObjectTest::choose(id, index);
    }
    // The id must belong to a control of the open dialog, as the pointer found is used without a
    // check.
    bool visible(unsigned id) const { return pTheEntEditDlg->FindControl(id)->IsVisible() != 0; }
    // The attributes tab is the one the user looks at.
    void showAttributes()
    {
        // The tab is found by its title, because its position depends on the selection: a block
        // puts a page of its own first.
        pTheEntEditDlg->getTabPageMgr()->SetCurTab(text(3990).c_str());
    }
    SurfClass* sectionPlane(unsigned char clipOn = 0)
    {
        auto* s = plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        // Set directly on the plane, not through the page, so a test can start with clipping on or
        // off.
        s->Plane().clipOn = clipOn;
        return s;
    }

    // Owns the layers; layerlist only borrows the pointer.
    std::unique_ptr<LayerClass> layers;
    uint16_t walls = 0, doors = 0, roof = 0;
    PlatformDrawHooks savedDraw;
};

TEST_F(AttributesPageTest, ObjectsOnTwoLayersShowNoLayerAndMoveTogetherOnlyWhenOneIsChosen)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* c = add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360));
    a->SetLayerId(walls);
    c->SetLayerId(doors);
    select({a, c});
    EXPECT_EQ(current(Page::kLayer), QOZ_LIST_NONE);
    // Finds an item by the layer id stored with it, since ids and list positions are different
    // numbers. It searches afresh on each call because Apply reloads the page.
    auto itemOf = [&](uint16_t layer) {
        unsigned index = QOZ_LIST_NONE;
        list(Page::kLayer).GetItemByUserData(layer, index);
        return index;
    };
    ASSERT_NE(itemOf(doors), QOZ_LIST_NONE);
    EXPECT_EQ(itemOf(doors), itemOf(walls) + 1) << "a sub-layer follows its parent";
    EXPECT_EQ(itemText(Page::kLayer, itemOf(doors)), "   Doors") << "indented one level";
    // Nothing is chosen in the layer list, so this Apply has to tell "no choice" from a layer to
    // write.
    apply();
    EXPECT_EQ(a->LayerId(), walls) << "left alone: neither moves";
    EXPECT_EQ(c->LayerId(), doors);
    choose(Page::kLayer, itemOf(roof));
    apply();
    EXPECT_EQ(a->LayerId(), roof);
    EXPECT_EQ(c->LayerId(), roof);
    EXPECT_EQ(current(Page::kLayer), itemOf(roof)) << "reloaded: both on Roof";
    // One undo has to return each object to its own former layer, not both to a common one.
    UNDO_UndoCmd(0);
    EXPECT_EQ(a->LayerId(), walls);
    EXPECT_EQ(c->LayerId(), doors);
}

TEST_F(AttributesPageTest, ASectionPlaneAloneGetsItsRowsInThePensPlaceAndWithACurveNeither)
{
    SurfClass* s = sectionPlane(1);
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    select({s});
    showAttributes();
    EXPECT_TRUE(visible(Page::kPlaneScale));
    EXPECT_TRUE(visible(Page::kSectionColour));
    EXPECT_TRUE(visible(Page::kUseAsCP));
    EXPECT_FALSE(visible(Page::kPattern)) << "a plane draws no line pattern";
    EXPECT_FALSE(visible(Page::kSelectedOnly)) << "never shown";
    // The same plane again, now with a line. Rows shown for the first selection must be hidden
    // once more, and the pen's rows must come back.
    select({s, l});
    showAttributes();
    EXPECT_FALSE(visible(Page::kPlaneScale));
    EXPECT_FALSE(visible(Page::kUseAsCP));
    EXPECT_TRUE(visible(Page::kPattern));
    EXPECT_FALSE(visible(Page::kSelectedOnly));
}

TEST_F(AttributesPageTest, UseAsClipPlaneMovesTheScaleBetweenItsFirstTwoItems)
{
    SurfClass* s = sectionPlane(0);
    select({s});
    showAttributes();
    ASSERT_EQ(current(Page::kPlaneScale), 0u);
    click(Page::kUseAsCP, 1);
    EXPECT_EQ(current(Page::kPlaneScale), 1u);
    click(Page::kUseAsCP, 0);
    EXPECT_EQ(current(Page::kPlaneScale), 0u);
    // The two clicks before cancel out, so the box is turned on once more to give Apply a change
    // to write.
    click(Page::kUseAsCP, 1);
    apply();
    EXPECT_EQ(s->Plane().clipOn, 1);
    // Item 1 of the scale list is stored as size mode 1, although the test never touched that list
    // itself.
    EXPECT_EQ(s->Plane().sizeMode, 1);
    EXPECT_NE(s->m_flags.displayFlags & DISPLAY_ShowPoints, 0) << "a clip plane shows its points";
}

TEST_F(AttributesPageTest, MixedBoxesLeftAloneChangeNothing)
{
    SurfClass* on = sectionPlane(1);
    SurfClass* off = sectionPlane(0);
    on->m_flags.locked = 1;
    select({on, off});
    EXPECT_EQ(box(Page::kUseAsCP).IsUnknown(), 1);
    EXPECT_EQ(box(Page::kLocked).IsUnknown(), 1);
    // The colour change gives Apply something real to write. Without it, the checks below would
    // also pass if Apply did nothing at all.
    choose(Page::kColour, 3);
    apply();
    EXPECT_EQ(on->Plane().clipOn, 1);
    EXPECT_EQ(off->Plane().clipOn, 0) << "a mixed clip box left alone clips nothing new";
    // Turning clipping on also sets this flag, so a clear flag shows that the clip step was passed
    // over for this plane.
    EXPECT_EQ(off->m_flags.displayFlags & DISPLAY_ShowPoints, 0);
    EXPECT_EQ(on->m_flags.locked, 1);
    EXPECT_EQ(off->m_flags.locked, 0);
    const RGB8 third = rgbTable->IndexToRGB(3, nullptr);
    EXPECT_EQ(off->Color().red, third.red) << "the colour chosen was written";
    EXPECT_EQ(off->Plane().sectionColorMode, 2) << "the section colour stays as it was";
}

TEST_F(AttributesPageTest, AWidthAndAResolutionWithoutItemsOfTheirOwnStayWhileTheColourChanges)
{
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    l->m_flags.pen.SetWidth(2.5f);
    l->m_flags.resolution = 0;
    select({l});
    EXPECT_EQ(current(Page::kResolution), 0u) << "shown on the nearest item";
    EXPECT_NE(current(Page::kWeight), QOZ_LIST_NONE);
    choose(Page::kColour, 2);
    apply();
    EXPECT_FLOAT_EQ(l->m_flags.pen.GetWidth(), 2.5f);
    EXPECT_EQ(l->m_flags.resolution, 0);
    EXPECT_EQ(l->Color().red, rgbTable->IndexToRGB(2, nullptr).red);
    choose(Page::kResolution, 3);
    apply();
    // Item 3 is stored as 2: the position in the list and the stored resolution are not the same
    // number.
    EXPECT_EQ(l->m_flags.resolution, 2) << "a chosen item is written";
}

// An Apply of the page repaints the drawing once it has written the
// objects, so that what changed shows.
TEST_F(AttributesPageTest, AnApplyRepaintsTheDrawingAfterWritingTheObjects)
{
    // Static because the hook below is a lambda without captures. Statics keep their values if the
    // test is repeated in one run, hence the resets that follow.
    static int repaints = 0;
    static LineClass* written = nullptr;
    static bool colouredFirst = false;
    repaints = 0;
    colouredFirst = false;
    written = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    ViewClass view;
    view.MakeView(3, 0);
    ViewClass* const saved = curDrawView;
    // The global now points at a local, so it must be put back before the test returns.
    curDrawView = &view;
    const ViewUpcalls upcalls = VIEW_Upcalls();
    VIEW_Upcalls().initSnapCursor = [] {
        // Only the first call looks at the colour. A later call would find it written even if the
        // first repaint had come too early.
        if (repaints++ == 0) colouredFirst = written->Color().red == rgbTable->IndexToRGB(2, nullptr).red;
    };
    select({written});
    choose(Page::kColour, 2);
    // Selecting and choosing may already have called the hook. Counting restarts here so that the
    // first call seen belongs to Apply.
    repaints = 0;
    apply();
    VIEW_Upcalls() = upcalls;
    curDrawView = saved;
    EXPECT_GE(repaints, 1);
    EXPECT_TRUE(colouredFirst) << "the repaint comes after the object is written";
}

TEST_F(AttributesPageTest, WeightsListMenuWeightsNearestZeroFirstThenWholeWidths)
{
    using W = Page::Weight;
    std::vector<W> weights = {{3, 2}, {3, -0.02f}, {6, 1}, {3, -0.005f}, {3, 4}, {3, -0.01f}};
    // _MyCmp gives a negative, zero or positive result, while the sort needs a strict "less than",
    // hence the test against zero.
    std::stable_sort(weights.begin(), weights.end(), [](const W& a, const W& b) { return Page::_MyCmp(a, b) < 0; });
    // A plain ascending sort would start with -0.02. Here the negative weights run away from zero,
    // and the positive ones follow in rising order.
    const float order[] = {-0.005f, -0.01f, -0.02f, 1, 2, 4};
    for (size_t i = 0; i < weights.size(); ++i)
        EXPECT_FLOAT_EQ(weights[i].weight, order[i]) << i;
    // Equal widths compare equal even when their kinds differ.
    EXPECT_EQ(Page::_MyCmp({3, 2}, {6, 2}), 0);
}

// Each colour and each weight of the selection without an item of its own
// joins its list once, in the order the objects meet them, the first
// object's included.
TEST_F(AttributesPageTest, TheSelectionsOwnColoursAndWeightsJoinTheirListsOnceEach)
{
    // Neither colour may be in the colour table, or its entry would have an index of 0 or more and
    // be missed by the count below.
    const RGB8 rust{183, 65, 14}, moss{138, 154, 91};
    const float fine = -0.0123f, coarse = -0.0456f;
    struct Line {
        RGB8 colour;
        float weight;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::vector<RGB8> colours;   // the colours joined, in order
        std::vector<float> weights;  // the weights joined, in order
    };
    // In the third case the colours met are rust, moss, rust, moss and the weights fine, coarse,
    // fine, fine. Comparing each object only with the one before would add rust and fine a second
    // time.
    const Case cases[] = {
        {"one line", {{rust, fine}}, {rust}, {fine}},
        {"two alike", {{rust, fine}, {rust, fine}}, {rust}, {fine}},
        {"the first comes back", {{rust, fine}, {moss, coarse}, {rust, fine}, {moss, fine}}, {rust, moss}, {fine, coarse}},
        {"the second differs", {{moss, coarse}, {rust, coarse}}, {moss, rust}, {coarse}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EntData*> lines;
        for (const Line& spec : c.lines) {
            LineClass* l = line(Pt3D(0, double(lines.size()), 0), Pt3D(1, double(lines.size()), 0));
            l->Color(spec.colour);
            l->m_flags.pen.SetWidth(spec.weight);
            lines.push_back(l);
        }
        // The lines are picked one by one and the dialog is updated once at the end, so the lists
        // are built from the whole selection. Lines of earlier cases stay in the document,
        // unselected.
        selection.DeSelect(0);
        for (EntData* e : lines)
            pick(e);
        DLG_EntEditUpdate(0);
        // The colours outside the colour table, the weights without an item.
        std::vector<RGB8> ownColours;
        for (const auto& entry : page().Colours())
            if (entry.index < 0) ownColours.push_back(entry.color);
        // Fatal, because the loop below indexes the expected colours by the number found.
        ASSERT_EQ(ownColours.size(), c.colours.size());
        for (size_t i = 0; i < ownColours.size(); ++i) {
            EXPECT_EQ(ownColours[i].red, c.colours[i].red) << i;
            EXPECT_EQ(ownColours[i].green, c.colours[i].green) << i;
            EXPECT_EQ(ownColours[i].blue, c.colours[i].blue) << i;
        }
        std::vector<float> ownWeights;
        for (const auto& entry : page().Weights())
            if (entry.kind == 6) ownWeights.push_back(entry.weight);
        // An exact comparison of floats: the weights must reach the list unrounded.
        EXPECT_EQ(ownWeights, c.weights);
    }
}

TEST_F(AttributesPageTest, ArrowheadKindsMapToListItemsAndBack)
{
    // Kinds 1 to 3 keep their number and 5 to 8 move down by one, so kind 5 is item 4. Kind 4, the
    // unlisted kind 9 and an arrowhead that is not shown all give item 0.
    const struct {
        unsigned char kind;
        bool shown;
        unsigned char item;
    } cases[] = {{1, true, 1}, {2, true, 2}, {3, true, 3}, {5, true, 4}, {6, true, 5},
                 {7, true, 6}, {8, true, 7}, {4, true, 0}, {9, true, 0}, {2, false, 0}};
    for (const auto& c : cases) {
        kxLineFont pen;
        pen.SetArrowStart(c.kind);
        pen.ShowArrowStart(c.shown);
        EXPECT_EQ(Page::MapArrow(pen, 1), c.item) << int(c.kind);
    }
    // Indexed by list item, the reverse of the table above: item 4 gives kind 5 again. Item 8 lies
    // past the last item and falls back to kind 4, as item 0 does.
    const unsigned char kinds[] = {4, 1, 2, 3, 5, 6, 7, 8, 4};
    for (unsigned char item = 0; item < 9; ++item) {
        kxLineFont pen;
        EXPECT_EQ(Page::UnmapArrow(pen, 0, item), kinds[item]);
        EXPECT_EQ(pen.GetArrowEnd(), kinds[item]);
        // Kind 4 also turns the arrowhead's display off; the other kinds turn it on.
        EXPECT_EQ(pen.QryShowArrowEnd(), kinds[item] != 4 ? 1 : 0);
    }
}

TEST_F(AttributesPageTest, ARecolouredGroupComesBackWithItsMembersOnUndo)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    qozList members;
    LINK_ListAdd(members, a);
    LINK_ListAdd(members, b);
    GroupClass* g = GROUP_CreateFromList(members);
    ASSERT_NE(g, nullptr);
    doc.Insert(g);
    // One colour taken beforehand serves for both members, as the two lines are made alike.
    const RGB8 before = a->Color();
    // Only the group is selected, so the members can change colour only through it.
    select({g});
    choose(Page::kColour, 5);
    apply();
    const RGB8 fifth = rgbTable->IndexToRGB(5, nullptr);
    EXPECT_EQ(a->Color().red, fifth.red);
    EXPECT_EQ(b->Color().green, fifth.green);
    UNDO_UndoCmd(0);
    EXPECT_EQ(a->Color().red, before.red) << "the members come back";
    EXPECT_EQ(b->Color().blue, before.blue);
}

TEST_F(AttributesPageTest, CurvesADrawingViewMadeKeepTheirPenControlsDisabled)
{
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    l->m_flags.SetBitFlag(FLAG_DrawingViewCurve);
    select({l});
    for (unsigned id : {unsigned(Page::kColour), unsigned(Page::kWeight), unsigned(Page::kPattern)})
        EXPECT_FALSE(controlEnabled(*pTheEntEditDlg, id)) << id;
    l->m_flags.ClrBitFlag(FLAG_DrawingViewCurve);
    // The flag was cleared behind the page's back; selecting again makes it look at the line anew.
    select({l});
    EXPECT_TRUE(controlEnabled(*pTheEntEditDlg, Page::kColour));
}

TEST_F(AttributesPageTest, ARefreshAddsNoObjectToTheDocument)
{
    rtiMgr.PushRuntimeFlavor(rtiKestro);
    SolidClass* s = block(Pt3D(0, 0, 0), 1, 1, 1);
    const long before = doc.Count();
    const long undos = undoList.UndoCount();
    select({s});
    // Selected twice, so that a refresh of an object already shown is covered too.
    select({s});
    EXPECT_EQ(doc.Count(), before) << "no history container made by looking";
    EXPECT_EQ(undoList.UndoCount(), undos);
    // Leaves out objects marked deleted, which doc.Count() is not asked to do. An object that undo
    // merely marks as deleted thus counts as gone.
    auto live = [&] {
        long n = 0;
        doc.ForEachData([&](EntData* e) { n += e->m_flags.deleted == 0 ? 1 : 0; });
        return n;
    };
    const long shown = live();
    // The block's own page comes first: the colour is on the attributes tab.
    const std::vector<std::string> names = tabs();
    const auto attributes = std::find(names.begin(), names.end(), text(3990));
    ASSERT_NE(attributes, names.end());
    chooseTab(long(attributes - names.begin()));
    choose(Page::kColour, 3);
    apply();
    // Whatever else the change creates, it must be a single undo step, so that one undo takes all
    // of it back.
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(live(), shown) << "what the change made goes with its undo";
    rtiMgr.PopRuntimeFlavor();
}

TEST_F(AttributesPageTest, APickedColourJoinsTheListAndACancelledPickKeepsTheChoice)
{
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    select({l});
    static bool confirm = true;
    PLATFORM_DrawHooks().pickColor = [](RGB8* c, const char*) {
        *c = RGB8{12, 34, 56};
        return confirm;
    };
    choose(Page::kColour, 4);
    const unsigned count = itemCount(Page::kColour);
    confirm = false;
    // The last item opens the colour picker instead of standing for a colour.
    choose(Page::kColour, count - 1);
    EXPECT_EQ(current(Page::kColour), 4u) << "cancelled: the choice before it";
    EXPECT_EQ(itemCount(Page::kColour), count);
    confirm = true;
    choose(Page::kColour, count - 1);
    EXPECT_EQ(itemCount(Page::kColour), count + 1) << "the picked colour joins the list";
    // The new colour takes the place before the picker item. With 10 items it lands at index 9,
    // and the picker moves to index 10.
    EXPECT_EQ(current(Page::kColour), count - 1) << "and is chosen";
    apply();
    EXPECT_EQ(l->Color().red, 12);
    EXPECT_EQ(l->Color().green, 34);
    EXPECT_EQ(l->Color().blue, 56);
}

TEST_F(AttributesPageTest, ARenameIsTakenBackByUndoAndMadeAgainByRedo)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    a->SetName("Rail");
    b->SetName("Post");
    select({a, b});
    EXPECT_EQ(field(*pTheEntEditDlg, Page::kName), "") << "the names differ";
    typeInto(Page::kName, "Beam");
    apply();
    auto nameOf = [](EntData* e) {
        // Starts empty, so an object without a name reads as an empty string and not as leftover
        // memory.
        char n[96] = "";
        e->GetName(n, sizeof n);
        return std::string(n);
    };
    EXPECT_EQ(nameOf(a), "Beam");
    EXPECT_EQ(nameOf(b), "Beam");
    // The names differed before, so undo must keep one for each object; a single shared old name
    // would fail here.
    UNDO_UndoCmd(0);
    EXPECT_EQ(nameOf(a), "Rail");
    EXPECT_EQ(nameOf(b), "Post");
    UNDO_RedoCmd(0);
    EXPECT_EQ(nameOf(a), "Beam");
    EXPECT_EQ(nameOf(b), "Beam");
}

} // namespace
