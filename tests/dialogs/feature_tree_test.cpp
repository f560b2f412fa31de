// The objects tree: its rows for the selection (parts with their features
// newest first, inputs under what they made), the rows' images, marks and
// link counts, the lazy refresh, renaming, and the highlight of the edges a
// feature made.
#include <string>

#include "dialogs/feature_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <fstream>
#include <unordered_set>

#include "dialogs/edit_object/edit_dialog.h"
#include "render/material_spec.h"
#include "render/shader_catalogue.h"
#include "render/shader_ranges.h"
#include "render_engine/render_engine.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "entities/core/entity_test_support.h"
#include "feature_tree_fixture.h"

using namespace feature_tree_testing;

namespace {

class FeatureTreeRowsTest : public FeatureTreeTest {};

TEST_F(FeatureTreeRowsTest, NothingSelectedGivesAnEmptyTree)
{
    // The part goes into the document but is not selected, so an empty tree shows that rows come
    // from the selection and not from what the document holds.
    part(3);
    select({});
    EXPECT_TRUE(rows().empty());
    // An empty selection counts as a finished refresh, unlike the requests that cannot be shown,
    // which leave the page marked.
    EXPECT_FALSE(page().RefreshPending());
}

TEST_F(FeatureTreeRowsTest, ASolidWithoutAHistoryGetsAContainerMadeOnTheSpotWithTheSolidItsOnlyChild)
{
    SolidClass* box = block(Pt3D(0, 0, 0), 2, 2, 2);
    box->SetName("Box");
    // Asked with 0, the lookup leaves a missing container missing. Asked with 1, as the fixture's
    // part() does, it would make one here and the test would prove nothing about the tree.
    ASSERT_EQ(SOLIDU_GetHistoryContainer(box, 0), nullptr);
    select({box});
    SolidClass* container = SOLIDU_GetHistoryContainer(box, 0);
    ASSERT_NE(container, nullptr) << "made while the tree was built";
    EXPECT_EQ(container->SubType(), 53);
    char name[64] = "";
    // The container's name is read back rather than written into the expectation, because the test
    // never names it.
    container->GetName(name, sizeof name);
    EXPECT_EQ(rows(), (std::vector<std::string>{name, "-Box"}));
}

TEST_F(FeatureTreeRowsTest, APartListsItsFeaturesNewestFirstUnderItsContainer)
{
    std::vector<SolidClass*> p = part(4);
    select({p.back()});
    EXPECT_EQ(rows(), (std::vector<std::string>{"Part", "-F4", "-F3", "-F2", "-F1"}));
}

TEST_F(FeatureTreeRowsTest, TwoSelectedObjectsAreTwoTopRowsInTheReverseOfTheirDocumentOrder)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), "A");
    LineClass* b = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0), "B");
    select({a, b});
    EXPECT_EQ(rows(), (std::vector<std::string>{"B", "A"}));
    // Only the second selection can tell the two orders apart: B was inserted after A, so B stays
    // on top whichever is picked first.
    select({b, a});
    EXPECT_EQ(rows(), (std::vector<std::string>{"B", "A"})) << "the document's order, not the selection's";
}

TEST_F(FeatureTreeRowsTest, AUnionShowsItsToolPartUnderItAndMarksTheToolsFeatureRow)
{
    std::vector<SolidClass*> body = part(2, "Body");
    std::vector<SolidClass*> tool = part(2, "Tool", Pt3D(1, 1, 0));
    // The union continues the body's part through a history link, so the body's F2 and F1 are its
    // siblings at one dash. The tool comes in through an ordinary link, so its container hangs
    // below the union at two dashes and its features at three.
    SolidClass* u = withBodyOf(200, body.back(), "Union");
    history(body.back(), u);
    LINK_AddPCLink(tool.back(), u, LINK_SOLID_UNION, 0, LINK_CLASS_ORDINARY);
    body.back()->SetOwnerKind(1);
    select({u});
    EXPECT_EQ(rows(), (std::vector<std::string>{"Body", "-Union", "--Tool", "---F2", "---F1", "-F2", "-F1"}));
    qozDEObjsTreeItem* toolRow = nullptr;
    // The last row found for the tool's solid is kept. With no row the pointer stays null, and the
    // assertion stops the test before it is used.
    for (qozDEObjsTreeItem* r : page().RowsOf(tool.back()))
        toolRow = r;
    ASSERT_NE(toolRow, nullptr);
    EXPECT_TRUE(toolRow->QryStyle(TREE_STYLE_CONNECT_PARENT, 1)) << "drawn with style 0x40";
    EXPECT_TRUE(toolRow->GetParentItem()->QryStyle(TREE_STYLE_NO_RIGHT_WHEN_OPEN, 1));
}

TEST_F(FeatureTreeRowsTest, AnObjectReachedTwiceAlongOneBranchIsALeafTheSecondTime)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), "A");
    LineClass* b = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0), "B");
    // The two links form a cycle, each line being the parent of the other. A build that followed
    // parents without remembering the branch would never end; here B leads to A, A leads back to
    // B, and that second B gets no children.
    LINK_AddPCLink(a, b, LINK_SPATIAL, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(b, a, LINK_SPATIAL, 0, LINK_CLASS_ORDINARY);
    select({b});
    EXPECT_EQ(rows(), (std::vector<std::string>{"B", "-A", "--B"}));
}

TEST_F(FeatureTreeRowsTest, ARowCollapsedByTheUserStaysCollapsedAcrossASelectionChange)
{
    std::vector<SolidClass*> p = part(3);
    LineClass* other = line(Pt3D(5, 0, 0), Pt3D(6, 0, 0), "Other");
    select({p.back()});
    qozTreeItem* top = tree().TreeCtrlData().Data(0);
    ASSERT_TRUE(top->IsOpen());
    top->OpenSubTree(0);
    // Selecting the other line replaces the part's rows, so the collapsed state has to outlive the
    // row it was set on. The row is fetched again afterwards instead of using the old pointer.
    select({other});
    select({p.back()});
    ASSERT_EQ(rows().front(), "Part");
    // The labels are listed whether a row is open or not, so rows() cannot show the collapse and
    // the row itself has to be asked.
    EXPECT_FALSE(tree().TreeCtrlData().Data(0)->IsOpen());
}

TEST_F(FeatureTreeRowsTest, EachRowCarriesTheImageDrawOptionAndLinkCountsOfItsObject)
{
    std::vector<SolidClass*> p = part(4);
    // The states are set before the selection, so they are in place when the rows are built. State
    // 1 is expected to give draw option 3, state 3 option 4, and a due regeneration option 2.
    p[1]->data.featureState = 1;
    p[2]->data.featureState = 3;
    p[3]->m_flags.SetRegenDue(1);
    select({p.back()});
    struct Case {
        EntData* object;
        long image;
        short option;
        const char* suffix;
    } cases[] = {
        {SOLIDU_GetHistoryContainer(p[0], 0), 297, 0, " [1/0/0]"},
        {p[3], 6129, 2, " [1/0/0]"}, // due
        {p[2], 6129, 4, " [1/1/1]"}, // failed
        {p[1], 6129, 3, " [1/1/1]"}, // suppressed
        {p[0], 5020, 0, " [0/2/1]"}, // the block, with its container
    };
    // The first two counts follow the links. F4 has the parent F3 and no child, giving 1/0; F2 and
    // F3 sit inside the chain, giving 1/1; the block has no parent but two children, F2 and the
    // container, giving 0/2.
    for (const Case& c : cases) {
        qozDEObjsTreeItem* r = rowOf(c.object);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetClosedImgId(0), c.image) << r->GetLabel();
        EXPECT_EQ(r->GetDrawOption(), c.option) << r->GetLabel();
        EXPECT_EQ(r->DisplayLabel(), std::string(r->GetLabel()) + c.suffix);
    }
}

TEST_F(FeatureTreeRowsTest, ImagesFollowTheKindTable)
{
    // The sub-type refines the image of its type: a line of sub-type 7 gives 127, one of sub-type
    // 0 gives 400. Point 9 and solid 99 end at 6129, the image a null object gets too.
    struct Case {
        EntType type;
        unsigned char sub;
        long image;
    } cases[] = {
        {ENT_LINE, 7, 127},         {ENT_LINE, 0, 400},      {ENT_CIRCLE, 8, 7005},         {ENT_CIRCLE, 0, 7000},
        {ENT_POINT, 21, 148},       {ENT_POINT, 9, 6129},    {ENT_FREEFORM_SURFACE, 251, 904},
        {ENT_FREEFORM_SURFACE, 13, 903}, {ENT_DIMENSION, 86, 552}, {ENT_SOLID, 212, 1071}, {ENT_SOLID, 235, 1083},
        {ENT_SOLID, 220, 6134},     {ENT_SOLID, 99, 6129},   {ENT_GROUP, 0, 298},           {ENT_HATCH, 0, 259},
    };
    for (const Case& c : cases) {
        // The entity has just a type and a sub-type and is in no document, so the image can depend
        // on nothing else set here.
        entity_testing::TestEntity e(c.type);
        e.m_flags.SetSubType(c.sub);
        EXPECT_EQ(GetImageId(&e), c.image) << int(c.type) << "/" << int(c.sub);
    }
    EXPECT_EQ(GetImageId(nullptr), 6129);
}

TEST_F(FeatureTreeRowsTest, ANewNameTypedIntoARowReachesTheObjectAndTheEditingDialogAndTheSameNameChangesNothing)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), "Edge");
    select({a});
    qozDEObjsTreeItem* r = rowOf(a);
    ASSERT_NE(r, nullptr);
    // The editing dialog's status line tells whether it was refreshed.
    ASSERT_EQ(DLG_EditEntity(1), 1);
    auto refreshed = [] {
        char status[128] = "";
        pTheEntEditDlg->GetControlText(qozEntEditDlgC::kStatusId, status, sizeof status);
        return std::string(status) != "stale";
    };
    // The marker is planted once and serves both checks, so the unchanged name must be tried
    // first: after the rename has overwritten the marker, a needless refresh could no longer be
    // noticed.
    pTheEntEditDlg->SetControlText(qozEntEditDlgC::kStatusId, "stale");
    EXPECT_EQ(r->DoEditApply("Edge"), 0);
    EXPECT_FALSE(refreshed());
    EXPECT_EQ(r->DoEditApply("Rail"), 1);
    char name[64] = "";
    a->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Rail");
    EXPECT_STREQ(r->GetLabel(), "Rail");
    EXPECT_TRUE(refreshed());
    DLG_EditEntity(0);
}

TEST_F(FeatureTreeRowsTest, RequestsThatCannotBeShownOnlyMarkThePage)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), "A");
    LineClass* b = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0), "B");
    select({a});
    // The lambdas capture nothing and so convert to plain function pointers. Each reset undoes its
    // own set, so one case's obstacle does not carry over into the next.
    struct Case {
        const char* what;
        void (*set)();
        void (*reset)();
    } cases[] = {
        {"the explorer hidden", [] { DLG_DesExplorer(-1, 0); }, [] { DLG_DesExplorer(1, 1); }},
        {"the viewer edition", [] { rtiMgr.PushRuntimeFlavor(qozRTIShare()); }, [] { rtiMgr.PopRuntimeFlavor(); }},
        {"the update flag clear", [] { globals->featureTreeUpdates = 0; }, [] { globals->featureTreeUpdates = 1; }},
        {"the layer tab shown", [] { _pTheDesExplDlg->SetCurPage(2); }, [] { _pTheDesExplDlg->SetCurPage(1); }},
    };
    for (const Case& c : cases) {
        c.set();
        // The request for B arrives while the obstacle stands, so the tree must go on showing A
        // and remember that it is out of date.
        select({b});
        EXPECT_EQ(rows(), std::vector<std::string>{"A"}) << c.what;
        EXPECT_TRUE(page().RefreshPending()) << c.what;
        c.reset();
        // Brings the tree back to A once the obstacle is gone. Without it the next case would not
        // start from the row it expects to find unchanged.
        select({a});
    }
}

TEST_F(FeatureTreeRowsTest, ClosingTheDocumentsTreeEmptiesIt)
{
    std::vector<SolidClass*> p = part(2);
    select({p.back()});
    ASSERT_FALSE(rows().empty());
    // The part is still selected when this mode is passed, so the rows vanish because of the mode
    // and not because the selection became empty.
    FEAT_SetFromSelections(2);
    EXPECT_TRUE(rows().empty());
    // The index from objects to rows has to be emptied with the tree, or a lookup could return a
    // row that is no longer in it.
    EXPECT_TRUE(page().IndexedRows().empty());
}

// ---------------------------------------------------------------- highlight

TEST(FeatureNewIds, AnIdEqualsItsVariantsAsTheKernelComparesThem)
{
    // The samples include ids that differ by multiples of 100000, such as 17, 100017 and 300017,
    // or 99999 and 199999, besides plain matches, strangers and -1.
    const std::vector<long> parent = {5, 17, 300017, -1, 99999};
    const std::vector<long> ids = {5, 6, 17, 200005, 400006, 17 + 100000, 99999, 199999, -1, 7};
    std::vector<long> expected;
    // The expectation is worked out pair by pair with the kernel's own comparison, in the order of
    // the ids, so the result must agree in order as well as in content.
    for (long id : ids) {
        bool same = false;
        for (long p : parent)
            same = same || GEI_SameID(id, p, 1) != 0;
        if (!same)
            expected.push_back(id);
    }
    EXPECT_EQ(FEAT_NewIds(ids, parent), expected);
}

class FeatureHighlightTest : public FeatureTreeTest {};

TEST_F(FeatureHighlightTest, SelectingTheFilletsRowSelectsThePartAndHighlightsExactlyTheEdgesTheFilletMade)
{
    SolidClass* box = block(Pt3D(0, 0, 0), 2, 2, 2);
    box->SetName("Block");
    // edgeFromTo answers -1 when no edge joins the two points, and fillet() would pass that on as
    // an edge id, so the edge is checked first.
    ASSERT_GE(edgeFromTo(box, Pt3D(0, 0, 2), Pt3D(2, 0, 2)), 0);
    SolidClass* f = fillet(box, Pt3D(0, 0, 2), Pt3D(2, 0, 2));
    // A further feature after the fillet makes the finished part a different solid from the
    // selected one. It carries a copy of the fillet's body, so the edges the fillet made can be
    // found again on it.
    SolidClass* last = withBodyOf(kStandIn, f, "After");
    history(f, last);
    f->SetOwnerKind(1);
    SOLIDU_GetHistoryContainer(box, 1)->SetName("Part");
    select({last});
    qozDEObjsTreeItem* r = rowOf(f);
    ASSERT_NE(r, nullptr);
    tree().SetCurSelect(r);
    // What the fillet added: its edges that none of the block's equals.
    std::vector<long> made;
    for (long e : SOLIDU_EdgeIds(f)) {
        bool old = false;
        for (long b : SOLIDU_EdgeIds(box))
            old = old || GEI_SameID(e, b, 1);
        if (!old)
            made.push_back(e);
    }
    // With nothing made, the expected set would be empty and a highlight that showed nothing would
    // pass.
    ASSERT_FALSE(made.empty());
    std::unordered_set<long> expected;
    // The highlight is drawn on the finished part, so the expected ids are that solid's own,
    // matched to the fillet's by the kernel's comparison and not by plain equality.
    for (long e : SOLIDU_EdgeIds(last))
        for (long m : made)
            if (GEI_SameID(e, m, 1))
                expected.insert(e);
    std::unordered_set<long> shown;
    for (long i = 0; i < last->SelectPIdCount(); ++i)
        shown.insert(last->SelectPIds()[i].id);
    // Compared as sets, so neither the order nor a repeated id matters.
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(last->m_flags.selected, 1) << "the part marked to draw the edges";
    ASSERT_EQ(selection.Count(), 1) << "the selection holds the fillet alone, not the finished part too";
    EXPECT_EQ(selection.Record(0).ent, f);
    EXPECT_EQ(selection.Record(0).kind, PICK_KIND_EXTENTS);
    EXPECT_EQ(selection.RecordsOfType(ENT_SOLID), 1);
    EXPECT_EQ(selection.faceIdsValid, 1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Part", "-After", "-Fillet", "-Block"})) << "the tree kept";
    // A deselection takes the mark off the part with the selection.
    selection.DeSelect(0);
    EXPECT_EQ(last->m_flags.selected, 0);
    EXPECT_EQ(last->SelectPIdCount(), 0);
}

} // namespace

// A render properties row shows whether its material is the object's own
// (not built from a library entry) and whether it was edited since.
TEST(FeatureTreeImages, RenderPropertiesByTheirMaterialAndItsEdits)
{
    engine::setRegistryPath(KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini");
    SHADER_SetFixFilePath(KESTRO_RESOURCES "/RenderFix.ini");
    // Held in a named string because the cases keep only its c_str() pointer, which must stay
    // valid through the loop.
    const std::string library = KESTRO_RESOURCES "/PhotoRender/Materials/MetalsGold.kxm";
    struct Case {
        const char* specFile;  // null: no material
        short changed;
        long image;
    };
    // The edit mark moves the image from 6138 to 6147 for an object's own material and from 6149
    // to 6150 for a library one. Having no material gives 6149, the same as an unedited library
    // material.
    const Case cases[] = {
        {"", 0, 6138}, {"", 1, 6147}, {library.c_str(), 0, 6149}, {library.c_str(), 1, 6150}, {nullptr, 0, 6149},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.specFile != nullptr ? c.specFile : "none") << " " << c.changed);
        qozRenderProps props(c.specFile != nullptr ? new qozRenderMaterial(qozMaterialSpec(c.specFile)) : nullptr, -1);
        props.changedMaterial = c.changed;
        EXPECT_EQ(GetImageId(&props), c.image);
    }
    SHADER_SetFixFilePath("");
}
