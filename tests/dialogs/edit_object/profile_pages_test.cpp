// The extrude page and the profile feature pages of the object editing
// dialog: what they show of the selected features, and what each Apply
// rule stores and marks for regeneration.
#include "dialogs/edit_object/profile_pages.h"

#include <gtest/gtest.h>

#include "dialogs/edit_object/curve_pages.h"
#include "drawing/auxview.h"
#include "entities/core/links.h"
#include "sketch/constraint.h"
#include "solid_pages_fixture.h"

using namespace edit_object_testing;

namespace {

using Page = qozSolExtrudeEditPage;

// Checks what the extrude and profile pages show for features made directly from a subtype, values
// and options, and what they store from typed fields. Tests of a storing rule apply a single page
// and then ask due() whether the feature is marked for regeneration; the last test runs the whole
// Apply, because it needs a regeneration that fails. For extrusions, values[0] is the depth,
// values[1] the draft or, on a thin wall, the thickness, values[4] to values[6] the direction, and
// options[0] the thin wall's side. The dialog must be open before a page is fetched, and a
// selection made before its fields are read.
TEST_F(SolidPagesTest, TheExtrudePageShowsTheRowsOfEachKindOfExtrusion)
{
    open();
    auto* page = this->page<Page>();
    ASSERT_NE(page, nullptr);
    // Methods 1 to 3 have both a draft and a direction, method 4 only a draft, and method 0
    // neither. A thin wall shows its direction although its method is 0, and has thickness and
    // side in place of a draft.
    const struct {
        const char* what;
        unsigned char sub;
        short method;
        bool draft, direction, wall;
    } cases[] = {
        {"method 0", 4, 0, false, false, false},  {"method 1", 4, 1, true, true, false},
        {"method 2", 4, 2, true, true, false},    {"method 3", 4, 3, true, true, false},
        {"method 4", 4, 4, true, false, false},   {"a thin wall", 241, 0, false, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SolidClass* s = feature(k.sub, {10, 5, 0, 0, 0, 0, 5}, {1, k.method});
        select({s});
        ASSERT_TRUE(page->QryShowIt());
        chooseTab(0);
        EXPECT_TRUE(controlVisible(*pTheEntEditDlg, Page::kDistance));
        EXPECT_EQ(controlVisible(*pTheEntEditDlg, Page::kDraft), k.draft);
        EXPECT_EQ(controlVisible(*pTheEntEditDlg, Page::kDraftLabel), k.draft);
        EXPECT_EQ(controlVisible(*pTheEntEditDlg, Page::kZ), k.direction);
        EXPECT_EQ(controlVisible(*pTheEntEditDlg, Page::kXLabel), k.direction);
        EXPECT_EQ(controlVisible(*pTheEntEditDlg, Page::kThickness), k.wall);
        EXPECT_EQ(controlVisible(*pTheEntEditDlg, Page::kSide), k.wall);
        EXPECT_DOUBLE_EQ(value(Page::kDistance), 10);
        // The stored direction is (0, 0, 5), so a page showing the raw vector would give 5 here.
        if (k.direction)
            EXPECT_DOUBLE_EQ(value(Page::kZ), 1) << "the direction at unit length";
    }
    // With a line: no extrude tab.
    select({feature(4, {10}), line(Pt3D(0, 0, 0), Pt3D(1, 0, 0))});
    EXPECT_FALSE(page->QryShowIt());
}

TEST_F(SolidPagesTest, TheExtrudePageRefusesADraftOfNinetyDegreesAndWritesEachPartWhereItApplies)
{
    open();
    auto* page = this->page<Page>();
    // The tolerance around 90 degrees lies between 0.00005 and 0.0002: 89.99995 is refused and
    // 89.9998 is taken. -90 and 270 are refused as well, so the test covers each odd multiple of
    // 90 and not just the typed 90.
    const struct {
        const char* typed;
        bool refused;
    } drafts[] = {{"89.99995", true}, {"89.9998", false}, {"-90", true}, {"270", true}, {"0", false}};
    for (const auto& k : drafts) {
        SCOPED_TRACE(k.typed);
        SolidClass* s = feature(4, {10, 5, 0, 0, 0, 0, 5}, {1, 2});
        select({s});
        typeInto(Page::kDraft, k.typed);
        // A valid depth goes along with each draft to show that a refusal stops the whole page:
        // the depth stays 10. The primitive pages differ, as they still write the other fields.
        typeInto(Page::kDistance, "12");
        std::vector<std::string> notes;
        answer({readBox(notes)});
        applyOnly(page);
        answer({});
        EXPECT_EQ(!notes.empty(), k.refused);
        EXPECT_EQ(s->data.values[0], k.refused ? 10.0 : 12.0) << "a refused draft stops the page";
        EXPECT_EQ(due(s), !k.refused);
    }

    // A stored (0, 0, 5) shows (0, 0, 1); 2 typed into X stores (2, 0, 1).
    SolidClass* e = feature(4, {10, 5, 0, 0, 0, 0, 5}, {1, 2});
    SolidClass* thin = feature(241, {10, 0.5, 0, 0, 0, 0, 5}, {1, 0});
    select({e});
    EXPECT_DOUBLE_EQ(value(Page::kX), 0);
    EXPECT_DOUBLE_EQ(value(Page::kZ), 1);
    typeInto(Page::kX, "2");
    applyOnly(page);
    EXPECT_EQ(e->data.values[4], 2.0);
    EXPECT_EQ(e->data.values[5], 0.0);
    // The vector is stored as the fields show it, not brought back to unit length: z becomes 1 in
    // place of the former 5, although only x was typed.
    EXPECT_EQ(e->data.values[6], 1.0);

    // Both kinds: a draft to the extrusion, a thickness to the thin wall, a
    // direction to both.
    select({e, thin});
    // Draft and thickness share values[1], so each must go only to the kind it belongs to. Written
    // to both, one would overwrite the other.
    typeInto(Page::kDraft, "7");
    typeInto(Page::kThickness, "0.75");
    typeInto(Page::kY, "3");
    applyOnly(page);
    EXPECT_EQ(e->data.values[1], 7.0);
    EXPECT_EQ(thin->data.values[1], 0.75) << "the thin wall's thickness, not a draft";
    EXPECT_EQ(e->data.values[5], 3.0);
    EXPECT_EQ(thin->data.values[5], 3.0);
    EXPECT_TRUE(due(e));
    EXPECT_TRUE(due(thin));
}

TEST_F(SolidPagesTest, ThinWallsOfDifferingSidesShowNoSideAndAChosenSideMarksOnlyTheOneItChanged)
{
    open();
    auto* page = this->page<Page>();
    // The two walls differ only in options[0], the side: 1 against 2.
    SolidClass* a = feature(241, {10, 0.5, 0, 0, 0, 0, 1}, {1, 0});
    SolidClass* b = feature(241, {10, 0.5, 0, 0, 0, 0, 1}, {2, 0});
    select({a, b});
    EXPECT_EQ(page->MergedSide(), -1);
    EXPECT_EQ(current(Page::kSide), QOZ_LIST_NONE);
    choose(Page::kSide, 1); // one side: user data 2
    applyOnly(page);
    EXPECT_EQ(a->data.options[0], 2);
    EXPECT_EQ(b->data.options[0], 2);
    EXPECT_TRUE(due(a));
    EXPECT_FALSE(due(b)) << "its side did not change";
}

// The extrusion reached through what shows it: a curve of a drawing view
// of the part, or a face it made picked on the part's last solid.
TEST_F(SolidPagesTest, TheExtrudePageShowsAndWritesTheExtrusionThatACurveOfADrawingViewOrAPickedFaceShows)
{
    open();
    auto* page = this->page<Page>();
    auto* linePage = this->page<qozLineEditPage>();
    ASSERT_NE(linePage, nullptr);
    SolidClass* extrusion = feature(4, {10, 5, 0, 0, 0, 0, 5}, {1, 2});
    // The face and edge ids are given by hand, as tracing a pick to its feature compares ids and
    // this test needs no built body.
    extrusion->data.faceIds = {1, 2, 3, 4, 5, 6};
    extrusion->data.edgeIds = {10, 11, 12};
    // A fillet on the extrusion: its faces and one of its own.
    SolidClass* blend = feature(175, {1});
    LINK_AddPCLink(extrusion, blend, LINK_SOLID_FILLET, 0, LINK_CLASS_HISTORY);
    blend->data.faceIds = {1, 2, 3, 4, 5, 6, 70};
    blend->data.edgeIds = {10, 11, 12, 40000};
    auto* view = add(new AuxViewClass());
    view->m_flags.SetSubType(AUXVIEW_Standard);
    // The view hangs on the fillet, the last feature, so a curve's edge id has to be followed back
    // through the history link to the extrusion.
    LINK_AddPCLink(blend, view, LINK_AUXVIEW_PARENT, 0, LINK_CLASS_ORDINARY);
    // Makes a line that counts as projected: it carries the id of the solid's edge, the id of its
    // owning view, and a child link from that view. A plain line has none of these.
    auto viewCurve = [&](long edge) {
        LineClass* c = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        c->SetEdgeId(edge);
        c->m_flags.owningViewId = view->m_flags.id;
        LINK_AddPCLink(view, c, LINK_AUXVIEW_CHILD, 0, LINK_CLASS_ORDINARY);
        return c;
    };
    // Edges 11 and 12 are on the extrusion and on the fillet, so they lead to the extrusion. Edge
    // 40000 is on the fillet alone and must not.
    LineClass* extrusionEdge = viewCurve(11);
    LineClass* otherEdge = viewCurve(12);
    LineClass* blendEdge = viewCurve(40000);
    LineClass* loose = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));

    // A projected curve never opens the line page, and a model line beside it closes the extrude
    // page too, so the mixed selection shows neither.
    const struct {
        const char* what;
        std::vector<std::pair<EntData*, long>> picks; // a face id, or -1 for the whole object
        bool extrudeShown;
        bool lineShown;
    } cases[] = {
        {"a view curve of an extrusion edge", {{extrusionEdge, -1}}, true, false},
        {"two view curves of its edges", {{extrusionEdge, -1}, {otherEdge, -1}}, true, false},
        {"a face of the extrusion picked on the fillet", {{blend, 3}}, true, false},
        {"a view curve and a face of the same extrusion", {{extrusionEdge, -1}, {blend, 3}}, true, false},
        {"a view curve of an edge the fillet made", {{blendEdge, -1}}, false, false},
        {"a view curve with a line of the model", {{extrusionEdge, -1}, {loose, -1}}, false, false},
        {"a line of the model", {{loose, -1}}, false, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        selection.DeSelect(0);
        // A negative id picks the whole object, and any other picks that face of it.
        for (const auto& [e, face] : k.picks) {
            if (face < 0)
                pick(e);
            else
                pick(e, PICK_KIND_FACE, face);
        }
        DLG_EntEditUpdate(0);
        EXPECT_EQ(page->QryShowIt() != 0, k.extrudeShown);
        EXPECT_EQ(linePage->QryShowIt() != 0, k.lineShown) << "a projected curve is no line to edit";
        if (k.extrudeShown) {
            ASSERT_EQ(page->Entities().size(), 1u) << "the extrusion counts once";
            EXPECT_EQ(page->Entities()[0], extrusion);
        }
    }

    // Through the view curve the typed depth reaches the extrusion, and the
    // status line names it.
    select({extrusionEdge});
    char name[64] = "";
    extrusion->GetSubName(name, 64, 0);
    EXPECT_EQ(status(), std::string("1 ") + name + " " + text(2333));
    ASSERT_TRUE(page->QryShowIt());
    EXPECT_DOUBLE_EQ(value(Page::kDistance), 10);
    typeInto(Page::kDistance, "12");
    applyOnly(page);
    EXPECT_EQ(extrusion->data.values[0], 12.0);
    EXPECT_TRUE(due(extrusion));
}

TEST_F(SolidPagesTest, AProfileFeaturePageStoresByItsRule)
{
    open();
    // Lathes: 180 to both, the one at 180 not marked.
    SolidClass* l1 = feature(1, {90, 0});
    SolidClass* l2 = feature(1, {180, 0});
    // An axis, so that showing a lathe without its profile asks for nothing.
    const Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
    l1->AssignPts(axis, 2);
    l2->AssignPts(axis, 2);
    select({l1, l2});
    auto* lathe = page<qozSolLatheEditPage>();
    // The angles are 90 and 180, so the merged field is blank.
    EXPECT_EQ(shown(1800), "");
    typeInto(1800, "180");
    applyOnly(lathe);
    EXPECT_EQ(l1->data.values[0], 180.0);
    EXPECT_TRUE(due(l1));
    EXPECT_FALSE(due(l2));

    // Lofts: a new second weight to both, both marked.
    SolidClass* f1 = feature(226, {1, 2});
    SolidClass* f2 = feature(226, {1, 3});
    select({f1, f2});
    // Field 3702 is values[1], which is 2 on one loft and 3 on the other. Unlike the lathe page,
    // the loft page marks each loft it writes, even where the number is the same.
    typeInto(3702, "3");
    applyOnly(page<qozSolLoftEditPage>());
    EXPECT_EQ(f1->data.values[1], 3.0);
    EXPECT_EQ(f2->data.values[1], 3.0);
    EXPECT_TRUE(due(f1));
    EXPECT_TRUE(due(f2)) << "also the loft that had it";

    // A cut-out with an add-on: neither tab; two cut-outs: none.
    SolidClass* cut = feature(218, {1, 0, 0, 0, 0, 0, 3});
    SolidClass* boss = feature(219, {1, 0, 0, 0, 0, 0, 3});
    select({cut, boss});
    EXPECT_FALSE(page<qozSolCutoutEditPage>()->QryShowIt());
    EXPECT_FALSE(page<qozSolAddonEditPage>()->QryShowIt());
    select({cut, feature(218, {1})});
    EXPECT_FALSE(page<qozSolCutoutEditPage>()->QryShowIt());
    // (0, 0, 3): 0, 0, 1 on a cut-out, the length on an add-on.
    millimetres();
    select({cut});
    // A direction has no unit, so it shows 1 in a millimetre document too. The add-on's field is a
    // length: 3 * 25.4 = 76.2.
    EXPECT_DOUBLE_EQ(value(1704), 1);
    select({boss});
    EXPECT_DOUBLE_EQ(value(1754), 76.2);
    select({cut});
    // X = 1 joins the shown (0, 0, 1) to make (1, 0, 1), of length sqrt(2), so x and z are each
    // stored as about 0.7071. The extrude page would have kept (1, 0, 1).
    typeInto(1702, "1");
    applyOnly(page<qozSolCutoutEditPage>());
    EXPECT_NEAR(cut->data.values[4], 1 / std::sqrt(2.0), 1e-12) << "normalised";
    EXPECT_NEAR(cut->data.values[6], 1 / std::sqrt(2.0), 1e-12);
}

TEST_F(SolidPagesTest, ThePipePageReconcilesItsDiametersAndWall)
{
    open();
    // Radii 10 and 4 show as diameters 20 and 8 and a wall of 6. An inner diameter of 30 gives
    // radius 15, beyond the outer 10, and is dropped unmarked, as is an outer of 0. A wall of 12
    // exceeds the outer radius, so the inner radius stops at 0 and the pipe is solid. An outer of
    // 30 moves only the outer radius, to 15, leaving the inner at 4.
    const struct {
        const char* what;
        unsigned field;
        const char* typed;
        double outer, inner;
        bool marked;
    } cases[] = {
        {"inner 30 with the outer unchanged", 1951, "30", 10, 4, false},
        {"thickness 12", 1952, "12", 10, 0, true},
        {"outer 0", 1950, "0", 10, 4, false},
        {"outer 30", 1950, "30", 15, 4, true},
        {"inner 10", 1951, "10", 10, 5, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A new pipe for each case, so that no case starts from the radii another one wrote.
        SolidClass* pipe = feature(217, {10, 4});
        select({pipe});
        EXPECT_DOUBLE_EQ(value(1950), 20);
        EXPECT_DOUBLE_EQ(value(1951), 8);
        EXPECT_DOUBLE_EQ(value(1952), 6);
        typeInto(k.field, k.typed);
        applyOnly(page<qozSolPipeEditPage>());
        EXPECT_EQ(pipe->data.values[0], k.outer);
        EXPECT_EQ(pipe->data.values[1], k.inner);
        EXPECT_EQ(due(pipe), k.marked);
    }
}

TEST_F(SolidPagesTest, AnOffsetConstraintsChangeIsUndoneByOneUndoAndMarksItsSketchSurface)
{
    open();
    auto* offset = add(new DCMClass(qozDcmOffsetEditPage::kOffsetKind));
    offset->value = 2;
    auto* other = add(new DCMClass(5));
    select({offset});
    auto* page = this->page<qozDcmOffsetEditPage>();
    ASSERT_TRUE(page->QryShowIt());
    EXPECT_DOUBLE_EQ(value(4240), 2);
    typeInto(4240, "3");
    const long before = undoList.UndoCount();
    applyOnly(page);
    EXPECT_EQ(offset->value, 3.0);
    EXPECT_TRUE(due(offset));
    // Exactly one undo step must exist before the undo below, or that call would take back
    // something else.
    ASSERT_EQ(undoList.UndoCount(), before + 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(offset->value, 2.0) << "one undo brings the value back";
    select({offset, other});
    EXPECT_FALSE(page->QryShowIt()) << "another kind of constraint";
    select({feature(237, {0, 0, 1}), line(Pt3D(0, 0, 0), Pt3D(1, 0, 0))});
    EXPECT_FALSE(this->page<qozSolSketchEditPage>()->QryShowIt()) << "a sketch with another object";
}

} // namespace

namespace {

TEST_F(SolidPagesTest, ACutOutGivenTheZeroDirectionFailsToRegenerateAndTheApplyIsTakenBack)
{
    open();
    SolidClass* box = block(Pt3D(0, 0, 0), 4, 4, 4);
    SolidClass* cut = feature(218, {1, 0, 0, 0, 0, 0, 3});
    // The link puts the cut-out into the block's history, which ties the two bodies together when
    // the Apply regenerates.
    LINK_AddPCLink(box, cut, LINK_SOLID_HISTORY, 0, LINK_CLASS_HISTORY);
    select({cut});
    // The direction shows as (0, 0, 1), so a 0 in z leaves (0, 0, 0), which has no length to
    // normalise and gives the cut no direction.
    typeInto(1704, "0");
    const long before = undoList.UndoCount();
    std::vector<std::string> notes;
    // More readers than the one message expected, since other boxes may come up on the way; only
    // those with text 2332 are counted below.
    answer({readBox(notes), readBox(notes), readBox(notes)});
    apply();
    answer({});
    std::vector<std::string> failures;
    for (const std::string& n : notes)
        if (n == text(2332))
            failures.push_back(n);
    EXPECT_EQ(failures.size(), 1u) << "the dialog's message once";
    // 3 and not 1: the stored vector itself is restored, not the unit direction that the fields
    // showed.
    EXPECT_EQ(cut->data.values[6], 3.0) << "the cut-out as it was";
    EXPECT_EQ(cut->data.values[0], 1.0);
    EXPECT_EQ(undoList.UndoCount(), before);
    // The block measures 4 * 4 * 4 = 64, so the failed cut has left nothing behind in its body.
    EXPECT_NEAR(volume(box), 64, 1e-6) << "the block as it was";
}

} // namespace
