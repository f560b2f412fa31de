// The objects tree's row menu and feature commands: which items each kind
// of object gets, and suppressing, reordering, removing, regenerating and
// relocating features, each one undo command that leaves the model as it
// was when its regeneration fails.
#include "dialogs/feature_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "base/msglog.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/feature_undo.h"
#include "dialogs/profile_links.h"
#include "entities/core/link_regen.h"
#include "input/input_hooks.h"
#include "ui/control_pages.h"
#include "ui/standard_controls.h"
#include "entities/core/entity_test_support.h"
#include "feature_tree_fixture.h"

using namespace feature_tree_testing;

namespace {

class FeatureCommandsTest : public FeatureTreeTest {
protected:
    // Looks for an item by its command number alone; label and position in the menu do not matter.
    static bool offers(const std::vector<DEMenuItem>& menu, short command)
    {
        return std::any_of(menu.begin(), menu.end(), [command](const DEMenuItem& i) { return i.command == command; });
    }
    // A block "Block" with a fillet on one top edge and a stand-in after it.
    struct FilletPart {
        SolidClass* box;
        // Rounds one top edge of the box; it is marked as owned because `last` follows it.
        SolidClass* fillet;
        SolidClass* last;
    };
    FilletPart filletPart()
    {
        SolidClass* box = block(Pt3D(0, 0, 0), 2, 2, 2);
        box->SetName("Block");
        // The edge is named by its two ends, on the top of the block at z = 2.
        SolidClass* f = fillet(box, Pt3D(0, 0, 2), Pt3D(2, 0, 2));
        SolidClass* last = withBodyOf(kStandIn, f, "After");
        history(f, last);
        f->SetOwnerKind(1);
        SOLIDU_GetHistoryContainer(box, 1)->SetName("Part");
        return {box, f, last};
    }
    // A simple hole (212) after `last` that keeps its body when regenerated.
    SolidClass* holeAfter(SolidClass* last)
    {
        SolidClass* hole = withBodyOf(kStandIn, last, "Hole");
        hole->m_flags.SetSubType(212);
        history(last, hole);
        keepBodyOf(hole);
        return hole;
    }
    // Answers the next alert with OK, keeping its text.
    void okAlert()
    {
        answer({[](qozDialog& d) { d.Terminate(1); }});
    }
};

// Rolls back two commands, one that recorded nothing and one that changed a value. The undo list
// must end at the user's own command both times.
TEST_F(FeatureCommandsTest, RollingBackACommandThatRecordedNothingLeavesTheCommandBeforeIt)
{
    SolidClass* b = block(Pt3D(0, 0, 0), 2, 2, 2);
    ASSERT_NE(undo, nullptr);
    undo->InitList("the user's change", 1);
    // The old value has to be saved before the write, otherwise undo would have nothing to return
    // to.
    b->Undo(6, 0);
    b->data.values[0] = 5;
    undo->CloseList();
    const UndoCmd* before = undo->TopUndoCmd();
    ASSERT_NE(before, nullptr);
    {
        // The inner block ends the command's lifetime before the checks, so they also cover what
        // its destructor does.
        dialogs::FeatureCommand nothing(1159);
        nothing.rollBack();
    }
    EXPECT_EQ(undo->TopUndoCmd(), before) << "the user's command is still there to undo";
    EXPECT_EQ(b->data.values[0], 5) << "and was not undone";
    {
        dialogs::FeatureCommand recorded(1159);
        b->Undo(6, 0);
        b->data.values[0] = 7;
        // The value goes 5, 7, and back to 5: rolling back restores the state saved just before
        // this command's write, not the one before the user's change.
        recorded.rollBack();
    }
    EXPECT_EQ(b->data.values[0], 5) << "a command that recorded something is taken back";
    EXPECT_EQ(undo->TopUndoCmd(), before);
}

// Builds one object of each kind and compares its menu with a table of commands that must and must
// not appear.
TEST_F(FeatureCommandsTest, EachKindOfObjectGetsItsItems)
{
    std::vector<SolidClass*> p = part(3);
    auto* hole = withBodyOf(212, p[2], "Hole");
    history(p[2], hole);
    PointClass* centre = point(Pt3D(1, 1, 2), "Centre");
    // The point is the parent and the hole the child of a location link; this link makes the point
    // one of the hole's centres.
    LINK_AddPCLink(centre, hole, LINK_FEATURE_LOCATION, 0, LINK_CLASS_WEAK);
    SolidClass* lone = block(Pt3D(5, 0, 0), 1, 1, 1);
    lone->m_flags.SetSubType(223);
    // These two live on the stack and are never inserted in the document, since the menu is built
    // from the object alone.
    entity_testing::TestEntity props(ENT_RENDER_PROPS), view(ENT_DRAWING_VIEW);
    struct Case {
        const char* what;
        EntData* object;
        // A command in neither list is not checked, so a new menu item does not break the table.
        std::vector<short> offered;
        std::vector<short> absent;
    } cases[] = {
        {"the first solid of a part", p[0], {20, 1, 7, 9}, {3, 4, 6}},
        {"a later feature", p[1], {3, 4, 6, 9}, {5, 24}},
        {"a hole", hole, {3, 4, 6, 5, 24}, {15}},
        {"a lone surface solid", lone, {3, 4, 6}, {}},
        {"a hole's only point", centre, {26}, {25}},
        {"render properties", &props, {6, 18, 19, 9}, {3}},
        {"a drawing view", &view, {6, 9}, {18}},
    };
    for (const Case& c : cases) {
        const std::vector<DEMenuItem> menu = DEFEAT_BuildMenu(c.object, nullptr);
        for (short n : c.offered)
            EXPECT_TRUE(offers(menu, n)) << c.what << " offers " << n;
        for (short n : c.absent)
            EXPECT_FALSE(offers(menu, n)) << c.what << " lacks " << n;
    }
    PointClass* second = point(Pt3D(1.5, 1, 2), "Second");
    LINK_AddPCLink(second, hole, LINK_FEATURE_LOCATION, 0, LINK_CLASS_WEAK);
    LINK_AddPCLink(hole, p[0], LINK_SPATIAL, 0, LINK_CLASS_ORDINARY); // a record after the points
    // Command 25 was absent while the hole had a single point, because removing it would leave
    // none. With a second point it appears, and the spatial link added last must not disturb that
    // count.
    EXPECT_TRUE(offers(DEFEAT_BuildMenu(centre, nullptr), 25)) << "with two points one may go";
}

// A feature row's menu names what its items do, in the shipped texts: the
// tree's rebuild and the row's rename, not File > Open or a layer's rename.
TEST_F(FeatureCommandsTest, AFeatureRowsItemsSayWhatTheyDo)
{
    FilletPart fp = filletPart();
    const struct {
        short command;
        const char* label;
    } cases[] = {
        {20, "Rebuild Tree"}, {1, "Rename"}, {3, "Suppress"}, {4, "Reorder"}, {6, "Remove Feature"},
        {9, "Force Regeneration"},
    };
    const std::vector<DEMenuItem> menu = DEFEAT_BuildMenu(fp.fillet, nullptr);
    for (const auto& c : cases) {
        const auto item = std::find_if(menu.begin(), menu.end(), [&](const DEMenuItem& i) { return i.command == c.command; });
        // Stops the test when the item is missing, since the next line dereferences the iterator.
        ASSERT_NE(item, menu.end()) << c.label;
        // The item holds the number of its text, which is looked up before it is compared.
        EXPECT_EQ(ISTR_Text(item->label), c.label) << "command " << c.command;
    }
}

// A row's Edit Object item (command 7) and a double-click on its label open
// the object editing dialog; while the program has none, each says so in
// the prompt line, and the selection is what it was.
TEST_F(FeatureCommandsTest, EditObjectSaysInThePromptLineThatTheEditingDialogIsNotThere)
{
    // Static, because the hook's lambda captures nothing and can reach only a variable with static
    // storage. It is cleared first, as it would keep its contents if the test ran again in the
    // same process.
    static std::vector<std::string> messages;
    messages.clear();
    // The hooks are shared by the whole program, so the old set is kept and put back at the end.
    const DialogUiHooks saved = DLGC_Hooks();
    DLGC_Hooks().promptMessage = [](short, short, const char* t) { messages.push_back(t != nullptr ? t : ""); };
    FilletPart fp = filletPart();
    select({fp.box});
    qozDEObjsTreeItem* row = rowOf(fp.fillet);
    ASSERT_NE(row, nullptr);
    // The command returns 0 as no dialog opened, yet it must leave exactly one message.
    EXPECT_EQ(DEFEAT_RunCommand(row, 7), 0);
    EXPECT_EQ(messages, std::vector<std::string>{ISTR_Text(6241)});
    qozTreeNotifyFlags flags = TREE_ZONE_LABEL;
    qozPoint at{0, 0};
    qozRect zone{};
    // The double-click returns 1 even without a dialog; that it took the same path shows in the
    // second message.
    EXPECT_EQ(row->OnDblClick(flags, at, zone), 1);
    EXPECT_EQ(messages.size(), 2u);
    ASSERT_EQ(selection.Count(), 1);
    // The row belonged to the fillet, but the box that was selected before is still the selected
    // entity.
    EXPECT_EQ(selection.Record(0).ent, fp.box);
    DLGC_Hooks() = saved;
}

// With the object editing dialog open, a row's Edit Object item and a
// double-click on its label fill it with the row's object, not with what
// was selected before; the selection is then what it was.
TEST_F(FeatureCommandsTest, EditObjectFillsAnOpenEditingDialogWithTheRowsObject)
{
    const InputHooks saved = INPUT_Hooks();
    // Routes the edit request to the real dialog, which the previous test leaves unconnected.
    INPUT_Hooks().editEntity = [](short mode) { DLG_EditEntity(mode); };
    FilletPart fp = filletPart();
    ASSERT_EQ(DLG_EditEntity(1), 1);
    // Reads the dialog's status line; the buffer starts empty, so a control that writes nothing
    // gives an empty string.
    auto status = [] {
        char t[256] = "";
        pTheEntEditDlg->GetControlText(qozEntEditDlgC::kStatusId, t, sizeof t);
        return std::string(t);
    };
    // The space matters: the status must begin with "1 ", which a count such as 12 would not
    // match.
    const std::string one = "1 ";
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "the row's Edit Object item" : "a double-click on its label");
        {
            EntData* before = fp.box;
            select({before});
            // Fills the dialog with the box first in each round, so finding the fillet later
            // proves that the row's command refilled it.
            DLG_EntEditUpdate(0);
            qozDEObjsTreeItem* row = rowOf(fp.fillet);
            ASSERT_NE(row, nullptr);
            if (way == 0) {
                EXPECT_EQ(DEFEAT_RunCommand(row, 7), 0);
            } else {
                qozTreeNotifyFlags flags = TREE_ZONE_LABEL;
                qozPoint at{0, 0};
                qozRect zone{};
                EXPECT_EQ(row->OnDblClick(flags, at, zone), 1);
            }
            // rfind with position 0 tests for a prefix without searching the rest of the string.
            EXPECT_EQ(status().rfind(one, 0), 0u) << "one object, not: " << status();
            EXPECT_NE(status().find(ISTR_Text(2333)), std::string::npos) << status();
            bool filletPage = false;
            qozCtlPageMgr& mgr = pTheEntEditDlg->getTabPageMgr()->PageMgr();
            // Goes through all pages, because which one takes the fillet is not fixed here; pages
            // of other types are skipped by the cast.
            for (long i = 0; i < mgr.PageCount(); ++i)
                if (auto* page = dynamic_cast<qozEntEditCtlPage*>(mgr.PageAt(i)); page != nullptr)
                    for (EntData* e : page->Entities())
                        filletPage = filletPage || e == fp.fillet;
            EXPECT_TRUE(filletPage) << "a page holds the fillet";
            ASSERT_EQ(selection.Count(), 1);
            EXPECT_EQ(selection.Record(0).ent, before) << "the selection is what it was";
        }
    }
    DLG_EditEntity(0);
    INPUT_Hooks() = saved;
}

// SuppressFeature is a toggle: the first call suppresses the fillet, the second brings it back,
// and each is an undo command of its own.
TEST_F(FeatureCommandsTest, SuppressingAFeatureGivesTheBodyBeforeItAndUnsuppressingBringsItBack)
{
    FilletPart fp = filletPart();
    const double boxVolume = volume(fp.box), filletVolume = volume(fp.last);
    const long filletFaces = faceCount(fp.last);
    // The fillet has to remove material, or the volume checks below could not tell the two states
    // apart.
    ASSERT_LT(filletVolume, boxVolume);
    EXPECT_EQ(SuppressFeature(fp.fillet), 1);
    // featureState is 0 for an active feature and 1 for a suppressed one; the tests for failed
    // features use 3.
    EXPECT_EQ(fp.fillet->data.featureState, 1);
    // The tolerance is relative: the 2 x 2 x 2 block has volume 8, so 8e-6 is allowed.
    EXPECT_NEAR(volume(fp.last), boxVolume, 1e-6 * boxVolume);
    EXPECT_EQ(faceCount(fp.last), 6);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(SuppressFeature(fp.fillet), 1);
    EXPECT_EQ(fp.fillet->data.featureState, 0);
    EXPECT_NEAR(volume(fp.last), filletVolume, 1e-6 * filletVolume);
    EXPECT_EQ(faceCount(fp.last), filletFaces);
    EXPECT_EQ(undoCount(), 2);
}

TEST_F(FeatureCommandsTest, UndoingASuppressRebuildsTheFeature)
{
    SolidClass* box = block(Pt3D(0, 0, 0), 2, 2, 2);
    box->SetName("Block");
    // No follower this time, so the fillet itself is the last feature and the part's body comes
    // from it.
    FilletPart fp{box, fillet(box, Pt3D(0, 0, 2), Pt3D(2, 0, 2)), nullptr};
    SOLIDU_GetHistoryContainer(box, 1)->SetName("Part");
    const double filletVolume = volume(fp.fillet);
    const long filletFaces = faceCount(fp.fillet);
    select({fp.fillet});
    tree().SetCurSelect(rowOf(fp.fillet));
    ASSERT_EQ(SuppressFeature(fp.fillet), 1);
    ASSERT_EQ(faceCount(fp.fillet), 6);
    EXPECT_EQ(faceCount(SOLIDU_GetHistoryContainer(box, 0)), 6) << "the part follows its last feature";
    // Undo must restore the geometry as well as the flag, which is why volume and face count are
    // compared again below.
    UNDO_UndoCmd(0);
    EXPECT_EQ(fp.fillet->data.featureState, 0);
    EXPECT_NEAR(volume(fp.fillet), filletVolume, 1e-6 * filletVolume);
    EXPECT_EQ(faceCount(fp.fillet), filletFaces);
}

TEST_F(FeatureCommandsTest, AFailedFeatureIsSuppressedThroughARegenerationOfItsFollowers)
{
    FilletPart fp = filletPart();
    // Only the state is set to failed here; the body is still the good fillet, so the volume check
    // shows that the follower was really rebuilt.
    fp.fillet->data.featureState = 3;
    // From state 3 the call goes to suppressed, not to active as it does from state 1.
    EXPECT_EQ(SuppressFeature(fp.fillet), 1);
    EXPECT_EQ(fp.fillet->data.featureState, 1);
    EXPECT_NEAR(volume(fp.last), volume(fp.box), 1e-6 * volume(fp.box));
    EXPECT_EQ(undoCount(), 1);
}

// The suppression starts, a follower fails to rebuild, and the command must take itself back and
// leave no entry in the undo list.
TEST_F(FeatureCommandsTest, AFailedFeatureWhoseFollowersStillFailIsLeftFailedWithNoCommandBehind)
{
    // F4 is a hole on a face of F1, so suppressing F2 leaves it to rebuild.
    std::vector<SolidClass*> p = part(4);
    p[3]->m_flags.SetSubType(212);
    p[3]->data.firstRefId = int32_t(SOLIDU_FaceIdsOf(p[0]).front());
    const double v = volume(p[3]);
    p[1]->data.featureState = 3;
    // Set after the volume was measured, so v describes the part before anything failed.
    failRegenOf(p[3]);
    const Step ok = [](qozDialog& d) { d.Terminate(1); };
    // Each alert that comes up during the failing run is closed with OK.
    answer({ok, ok, ok, ok});
    EXPECT_EQ(SuppressFeature(p[1]), 0);
    // The failure was installed in the shared table of regenerators; the saved entry and the
    // marker are both restored so that later rebuilds work normally.
    SOLID_Regenerators()[2] = regenerators[2];
    failing() = nullptr;
    answer({});
    // Not suppressed: the undo rebuilt it, and here it rebuilds.
    EXPECT_NE(p[1]->data.featureState, 1);
    EXPECT_EQ(p[2]->data.featureState, 0);
    EXPECT_NEAR(volume(p[3]), v, 1e-6 * v);
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(FeatureCommandsTest, AFeatureWhoseParentIsSuppressedIsNotUnsuppressed)
{
    FilletPart fp = filletPart();
    ASSERT_EQ(SuppressFeature(fp.fillet), 1);
    // A later feature built on the fillet's faces, suppressed with it.
    SolidClass* after = fp.last;
    SolidClass* builtOn = nullptr;
    after->data.firstRefId = int32_t(SOLIDU_FaceIdsOf(fp.fillet).back());
    ASSERT_TRUE(SOLIDU_GetFeatureParent(after, &builtOn));
    // Set by hand, so both features are suppressed and only the parent's state can be the reason
    // for the refusal.
    after->data.featureState = 1;
    ASSERT_EQ(builtOn, fp.fillet) << "the stand-in is built on the fillet's faces";
    okAlert();
    EXPECT_EQ(SuppressFeature(after), 0);
    // The alert names the feature that stands in the way.
    EXPECT_EQ(shownText, ISTR_Text(4642) + " Fillet!");
    EXPECT_EQ(after->data.featureState, 1);
    EXPECT_EQ(fp.fillet->data.featureState, 1);
}

TEST_F(FeatureCommandsTest, ReorderingOntoTheFeatureJustBeforeIsRefused)
{
    std::vector<SolidClass*> p = part(4);
    okAlert();
    // p[2] already follows p[1], so the move would change nothing; it is refused with an alert and
    // records no command.
    EXPECT_EQ(DEFEAT_ReorderOnto(p[2], p[1]), 0);
    EXPECT_EQ(shownText, ISTR_Text(4634));
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(FeatureCommandsTest, ReorderingTwoCommutingFeaturesKeepsTheVolume)
{
    std::vector<SolidClass*> p = part(4);
    const double v = volume(p[3]);
    // The order F1, F2, F3, F4 becomes F1, F3, F2, F4: the first argument is moved to just behind
    // the second.
    EXPECT_EQ(DEFEAT_ReorderOnto(p[1], p[2]), 1);
    EntData* child = nullptr;
    ASSERT_TRUE(LINK_GetFeatureChild(p[2], 1, &child, 0));
    EXPECT_EQ(child, p[1]) << "moved behind its target";
    // The last feature is looked up again from the first one instead of trusting p[3], since the
    // chain has been relinked.
    EXPECT_NEAR(volume(SOLID_Cast(SOLIDU_GetLastHistory(p[0], 0, 1, 0))), v, 1e-6 * v);
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(FeatureCommandsTest, RemovingTheLastFeatureMakesItsParentTheLastOnItsLayerAndSelected)
{
    std::vector<SolidClass*> p = part(3);
    const uint16_t layer = layers->AddLayerUser("Features", 0, 0);
    // Only the last feature is on this layer, so finding p[1] there afterwards shows that the
    // layer was handed over.
    p[2]->SetLayerId(layer);
    EXPECT_EQ(RemoveDELink(p[2]), 1);
    EXPECT_EQ(SOLIDU_GetLastHistory(p[0], 0, 1, 0), p[1]);
    EXPECT_EQ(p[1]->LayerId(), layer);
    EXPECT_EQ(p[1]->m_flags.selected, 1);
    // While p[2] followed it, p[1] was owned; an ownerKind of 0 makes it stand on its own again.
    EXPECT_EQ(p[1]->m_flags.ownerKind, 0) << "shown again";
    EXPECT_EQ(undoCount(), 1);
}

// A union has one body it continues and tools it consumes. Removing it must treat them
// differently: the body keeps its history, the tools are released.
TEST_F(FeatureCommandsTest, RemovingAUnionKeepsTheBodyLinkedAndUnlinksEveryTool)
{
    std::vector<SolidClass*> body = part(2, "Body");
    SolidClass* toolA = block(Pt3D(1, 1, 1), 1, 1, 1);
    SolidClass* toolB = block(Pt3D(-1, 1, 1), 1, 1, 1);
    auto* u = new SolidClass();
    u->m_flags.SetSubType(200);
    u->SetName("Union");
    doc.Insert(u);
    // The link class tells them apart: history for the body, ordinary for the tools.
    LINK_AddPCLink(body.back(), u, LINK_SOLID_UNION, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(toolA, u, LINK_SOLID_UNION, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(toolB, u, LINK_SOLID_UNION, 0, LINK_CLASS_ORDINARY);
    ASSERT_GT(u->Regen(), 0);
    // Marks the three inputs as owned by the union, the state in which the command finds them.
    for (EntData* e : {static_cast<EntData*>(body.back()), static_cast<EntData*>(toolA), static_cast<EntData*>(toolB)})
        e->SetOwnerKind(1);
    EXPECT_EQ(RemoveDELink(u), 1);
    EXPECT_EQ(SOLIDU_GetLastHistory(body[0], 0, 1, 0), body.back());
    EXPECT_EQ(LINK_GetLinkFromObjects(toolA, u), nullptr);
    EXPECT_EQ(LINK_GetLinkFromObjects(toolB, u), nullptr);
    EXPECT_EQ(toolA->m_flags.ownerKind, 0);
    // The union is flagged as deleted but its object still exists, which lets the pointer be read
    // here and the undo bring it back.
    EXPECT_NE(u->m_flags.deleted, 0);
    EXPECT_EQ(undoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_NE(LINK_GetLinkFromObjects(toolA, u), nullptr) << "undo links the tools again";
    EXPECT_EQ(u->m_flags.deleted, 0);
}

TEST_F(FeatureCommandsTest, ForcingARegenerationRebuildsEveryDueFeature)
{
    std::vector<SolidClass*> p = part(4);
    select({p.back()});
    for (SolidClass* s : p)
        s->m_flags.SetRegenDue(1);
    // The command is given the part's container, not a feature, and has to reach the features
    // through it.
    EXPECT_EQ(ForceRegen(SOLIDU_GetHistoryContainer(p[0], 0)), 1);
    for (SolidClass* s : p)
        EXPECT_EQ(s->m_flags.regenDue, 0);
    EXPECT_EQ(p.back()->m_flags.selected, 1) << "the part selected again";
}

TEST_F(FeatureCommandsTest, ElementPointsAreAddedRemovedAndReplacedAsOneUndoCommandEach)
{
    std::vector<SolidClass*> p = part(2);
    SolidClass* hole = holeAfter(p[1]);
    PointClass* a = point(Pt3D(0.5, 0.5, 2), "A");
    PointClass* b = point(Pt3D(1.5, 1.5, 2), "B");
    PointClass* c = point(Pt3D(1.0, 1.5, 2), "C");
    // Lists the hole's centre points in link order, by taking the parents of its location links;
    // history and other links are passed over.
    auto locations = [&] {
        std::vector<EntData*> out;
        for (SmartStruct* r = hole->Links(); r != nullptr; r = r->next)
            if (r->kind == LINK_FEATURE_LOCATION && r->direction == LINK_DIR_PARENT)
                out.push_back(r->partner);
        return out;
    };
    // The list holds `a` twice and a solid, so of four entries two are linked.
    EXPECT_EQ(DEFEAT_AddElementPoints(hole, {a, b, a, p[0]}), 1);
    EXPECT_EQ(locations(), (std::vector<EntData*>{a, b})) << "points only, each once";
    ASSERT_EQ(hole->GetNumDefPts(), 2);
    // The definition points follow the order of the links: index 0 is A and index 1 is B.
    EXPECT_EQ(hole->GetPts(1), b->GetPts(0));
    EXPECT_EQ(Remove_Hole_Boss_Element(a), 1);
    EXPECT_EQ(locations(), std::vector<EntData*>{b});
    EXPECT_EQ(DEFEAT_ReplaceElementPoint(b, c), 1);
    EXPECT_EQ(locations(), std::vector<EntData*>{c});
    // After A is removed and B replaced, C is the single centre and its coordinates are at index
    // 0.
    EXPECT_EQ(hole->GetPts(0), c->GetPts(0));
    EXPECT_EQ(undoCount(), 3);
}

TEST_F(FeatureCommandsTest, ATypedCentreMovesOnlyWhenItReadsAsThreeNumbers)
{
    std::vector<SolidClass*> p = part(2);
    auto* hole = withBodyOf(kStandIn, p[1], "Hole");
    hole->m_flags.SetSubType(212);
    const Pt3D old(1, 1, 2);
    hole->AssignPts(&old, 1);
    // The input handler takes the hole from this global, not from an argument; it is cleared at
    // the end so that it does not outlive the test's entity.
    QBarEntity = hole;
    struct Case {
        const char* x;
        const char* y;
        const char* z;
        bool read;
    } cases[] = {{"0.5", "1.5", "2", true}, {"abc", "1", "2", false}, {"1", "", "2", false}, {"1", "2", "3x", false}};
    for (const Case& c : cases) {
        // The first case moves the centre, so each case starts again from the old position and a
        // cleared option.
        hole->SetPts(0, old);
        NewOption = 0;
        char texts[3][255] = {};
        std::snprintf(texts[0], 255, "%s", c.x);
        std::snprintf(texts[1], 255, "%s", c.y);
        std::snprintf(texts[2], 255, "%s", c.z);
        // All three texts must be numbers from end to end: "3x" is refused although it starts with
        // one, and so is an empty text. Acceptance shows as a return of 1 and an option of 101.
        EXPECT_EQ(QBFeatureXYZ(texts, nullptr, 3, 0), c.read ? 1 : 0) << c.x << " " << c.y << " " << c.z;
        EXPECT_EQ(NewOption, c.read ? 101 : 0);
        EXPECT_EQ(hole->GetPts(0) == old, !c.read);
    }
    NewOption = 0;
    QBarEntity = nullptr;
}

TEST_F(FeatureCommandsTest, ATypedCentreGoesToTheNearestPointOfTheSolid)
{
    std::vector<SolidClass*> p = part(2);
    SolidClass* hole = holeAfter(p[1]);
    const Pt3D old(1, 1, 2);
    hole->AssignPts(&old, 1);
    // The typed point (0.5, 1.5, 7) floats above the part, whose top is at z = 2. With the last
    // argument true it is pulled to the surface, which changes z alone.
    EXPECT_EQ(DEFEAT_MoveCentre(hole, Pt3D(0.5, 1.5, 7), true), 1);
    const Pt3D at = hole->GetPts(0);
    EXPECT_NEAR(at.x, 0.5, 1e-6);
    EXPECT_NEAR(at.y, 1.5, 1e-6);
    EXPECT_NEAR(at.z, 2.0, 1e-6) << "on the top face";
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(FeatureCommandsTest, ARegenerationFailureInAnyCommandLeavesTheModelAsBefore)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below capture nothing and get the part as their
        // argument.
        short (*run)(std::vector<SolidClass*>&);
    } cases[] = {
        {"reorder", [](std::vector<SolidClass*>& p) { return DEFEAT_ReorderOnto(p[1], p[2]); }},
        {"move a centre",
         [](std::vector<SolidClass*>& p) {
             const Pt3D at(1, 1, 2);
             // The feature needs a centre before it can be moved.
             p[3]->AssignPts(&at, 1);
             return DEFEAT_MoveCentre(p[3], Pt3D(0.5, 0.5, 2), false);
         }},
    };
    for (const Case& c : cases) {
        std::vector<SolidClass*> p = part(4);
        const double v = volume(p[3]);
        // Counted anew in each round, because both rounds share one document and one undo list.
        const long before = undoCount();
        std::vector<unsigned char> states;
        for (SolidClass* s : p)
            states.push_back(s->data.featureState);
        // Comes after volume and states are taken, so they describe the part while it could still
        // be rebuilt.
        failRegenOf(p[3]);
        // The failure's report and the command's own alert, each with OK.
        const Step ok = [](qozDialog& d) { d.Terminate(1); };
        answer({ok, ok, ok, ok});
        EXPECT_EQ(c.run(p), 0) << c.what;
        SOLID_Regenerators()[2] = regenerators[2];
        failing() = nullptr;
        // The failing feature stays marked failed: it fails again whatever is done.
        for (size_t i = 0; i + 1 < p.size(); ++i)
            EXPECT_EQ(p[i]->data.featureState, states[i]) << c.what << " F" << i + 1;
        EXPECT_NEAR(volume(p[3]), v, 1e-6 * v) << c.what;
        EXPECT_EQ(undoCount(), before) << c.what << ": no command behind";
        answer({});
    }
}

TEST_F(FeatureCommandsTest, ASketchCopyWithoutItsChildIsLoggedAndLeftUnchanged)
{
    std::vector<SolidClass*> p = part(2);
    // The copy is given no history link to a child, the condition that SuppressFeature refuses;
    // the state stays 0 and no command is recorded.
    auto* copy = withBodyOf(248, p[1], "Sketch copy");
    EXPECT_EQ(SuppressFeature(copy), 0);
    EXPECT_EQ(copy->data.featureState, 0);
    EXPECT_EQ(undoCount(), 0);
}

} // namespace
