// The entity commands over a document of real curve entities, in a drawing
// window with its undo list and the menu bar: clipboard cut, copy and paste,
// the property commands, the drawing order, hiding and showing, and the
// menus that follow the selection. After every command the selection table
// and the selected flags must agree, and the menus be refreshed once per
// outermost selection bracket.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/scoped_prefs.h"
#include "base/app_folders.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/quickbar.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/entity_stream.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/property_commands.h"
#include "entities/core/select_records.h"
#include "entities/curves/circle.h"
#include "entities/curves/fill_polygons.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "host/picture.h"
#include "host/picture_clipboard.h"
#include "input/curve_document_fixture.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "platform/clipboard.h"
#include "platform/platform_hooks.h"
#include "tools/entities/clipboard.h"
#include "tools/entities/hiding.h"
#include "tools/entities/selection_menus.h"
#include "tools/entities/tools_entities_install.h"
#include "ui/dialog.h"

namespace {

// These counters, the answer and the notes sit at file scope because the hook lambdas capture
// nothing. SetUp sets them back, so a count read in one test holds nothing from the test before
// it.
int gEnt1MenuRefreshes = 0;
bool gEnt1ConfirmAnswer = false;
int gEnt1Questions = 0;
std::vector<std::string> gEnt1Notes;

class Ent1CommandsTest : public pump_testing::CurveDocumentTest {
protected:
    // The steps depend on their order: the base fixture makes the window, view and lists, the
    // install calls follow, and the slots replaced further down come last, so that no install call
    // can put its own function over the test's.
    void SetUp() override
    {
        CurveDocumentTest::SetUp();
        // A failed ASSERT in the base SetUp leaves that function alone, so the failure has to be
        // asked for here. Without this return the lines below would go on to use curview and the
        // clipboard list of a fixture that was not set up.
        if (HasFatalFailure()) return;
        // The views place the clipboard's picture in the window.
        VIEW_InstallHooks();
        TOOLSENT_InstallHooks();
        SYS_PasteboardCreate();
        MENUBAR_BuildMenus();
        // Every outermost bracket refreshes the menus through the slot.
        gEnt1MenuRefreshes = 0;
        // The slot counts and then passes the mode on to ENTLIST_SetMenus, so a test can read both
        // the number of refreshes and the real state of the menu items through enabled() and
        // checked().
        SELECT_Hooks().setMenus = [](short mode) {
            ++gEnt1MenuRefreshes;
            ENTLIST_SetMenus(mode);
        };
        gEnt1ConfirmAnswer = false;
        gEnt1Questions = 0;
        gEnt1Notes.clear();
        // Stands in for a question to the user: it counts the question and returns the answer the
        // test prepared. SetUp prepares false, so a test that wants the command to go ahead has to
        // say so.
        ENT_Hooks().confirm = [](const char*, const char*) {
            ++gEnt1Questions;
            return gEnt1ConfirmAnswer;
        };
        ENT_Hooks().alertNote = [](const char* text, const char*) { gEnt1Notes.push_back(text); };
        // Connects the entity code's change notice to the window code; the arrange test clears
        // drawing->Changed and expects it set again after a move.
        ENT_Hooks().setFileChanged = WINDOW_SetFileChanged;
        // The view must exist and have its extents before a test turns model points into pixels
        // with ModToWin. The extents run to 100 by 80 in x and y, so a click at (60, 40) lies
        // inside them.
        curview->MakeView(3, 0);
        curview->UpdateExtents(Pt3D(0, 0, -50), Pt3D(100, 80, 50));
        // The clipboard list and its placement belong to the program's shared state, not to the
        // fixture, so copies left by an earlier test would still be there to paste.
        ENT_State().clipboard->FreeList(1);
        CLIPBOARD_Placement() = ClipboardPlacement{};
    }
    // Goes back in the opposite direction: the copies and the menus go while the document still
    // exists, then the hook tables return to their default values, and the base fixture comes
    // last. A slot left in place would keep counting for tests of other fixtures.
    void TearDown() override
    {
        ENT_State().clipboard->FreeList(1);
        MENUBAR_DestroyMenus();
        SELECT_Hooks() = SelectHooks{};
        PLATFORM_Hooks() = PlatformHooks{};
        SYS_PasteboardCreate();
        CurveDocumentTest::TearDown();
    }

    // The new line goes into thelist, which follows the current window: after makeCurrent(windowB)
    // the same call would fill the other document. The pointer is for comparing and reading, and
    // no test deletes it.
    LineClass* line(double x0, double y0, double x1, double y1)
    {
        auto* e = new LineClass(Pt3D(x0, y0, 0), Pt3D(x1, y1, 0));
        thelist->Insert(e);
        return e;
    }
    // A new group of the entities, in the document.
    GroupClass* groupOf(const std::vector<EntData*>& ents)
    {
        // The list is a local that just hands the members over for the call; the group made from
        // it is what goes into the document.
        qozList members;
        for (EntData* e : ents) members.Add(e);
        // The result can be null, and then nothing is inserted. Callers that need the group
        // therefore assert the returned pointer before they use it.
        GroupClass* group = GROUP_CreateFromList(members);
        if (group != nullptr) thelist->Insert(group);
        return group;
    }
    // Adds to the selection and does not clear it first, so tests that pick again call DeSelect
    // before. The pair of notices, 1 before the loop and 2 after it, makes one bracket of all the
    // picks, so a hundred entities do not refresh the menus a hundred times.
    void select(const std::vector<EntData*>& ents)
    {
        ENTSEL_NotifySelect(1);
        for (EntData* e : ents) gSelect->SelectOne(e, 0, 1, 0);
        ENTSEL_NotifySelect(2);
    }
    // A deleted entity stays in the list with its deleted flag set, so that undo can bring it
    // back. Counting what the user still sees therefore needs this filter, while thelist->Count()
    // alone would include the deleted ones.
    std::vector<EntData*> live() const
    {
        std::vector<EntData*> out;
        thelist->ForEachData([&](EntData* e) {
            if (e->m_flags.deleted == 0) out.push_back(e);
        });
        return out;
    }
    // The raw sequence of the list, deleted entities included, which is the drawing order the
    // arrange commands change.
    std::vector<EntData*> order() const
    {
        std::vector<EntData*> out;
        thelist->ForEachData([&](EntData* e) { out.push_back(e); });
        return out;
    }
    // Every table record names a selected entity, and every selected entity
    // of the list has a record.
    void expectTableAgrees() const
    {
        // The check goes both ways: first from the table to the entities' flags, collecting the
        // entities met, then from the flags back to that set. It returns void because a failed
        // ASSERT_NE leaves by a plain return, which ends this helper and not the calling test.
        std::set<EntData*> inTable;
        for (long i = 0; i < gSelect->Count(); ++i) {
            EntData* e = gSelect->Record(i).ent;
            ASSERT_NE(e, nullptr);
            EXPECT_NE(e->m_flags.selected, 0) << "a record of an entity not selected";
            inTable.insert(e);
        }
        thelist->ForEachData([&](EntData* e) {
            if (e->m_flags.selected != 0) {
                EXPECT_EQ(inTable.count(e), 1u) << "a selected entity without a record";
            }
        });
    }
    static bool enabled(unsigned menu, unsigned item)
    {
        // A missing menu bar counts as not enabled, and so does an item that neither lookup below
        // finds.
        if (menuBar == nullptr) return false;
        // Items are looked up by one number made of menu and item: Paste, item 7 of menu 130, is
        // 130 * 256 + 7 = 33287. The item part has to stay below 256 or it would run into the next
        // menu.
        const qozMenuItem* it = menuBar->Menu()->FindItem(menu * 256 + item);
        // A submenu is enabled by its place in its menu.
        if (it == nullptr)
            if (const qozMenu* m = menuBar->Menu()->FindMenu(menu)) it = m->ItemAt(int(item));
        return it != nullptr && it->IsEnabled() != 0;
    }
    static bool checked(unsigned menu, unsigned item)
    {
        const qozMenuItem* it = menuBar != nullptr ? menuBar->Menu()->FindItem(menu * 256 + item) : nullptr;
        return it != nullptr && it->IsChecked() != 0;
    }

};

TEST_F(Ent1CommandsTest, CopyThenPasteInAnotherWindowKeepsTheGroupWithFreshIdsAsOneCommand)
{
    // Copies a group with its two members in one document and pastes into another. As the members
    // are selected beside their group, a paste that took each record by itself would bring them
    // twice, once through the group and once alone.
    LineClass* a = line(10, 10, 20, 10);
    LineClass* b = line(10, 20, 20, 20);
    GroupClass* group = groupOf({a, b});
    ASSERT_NE(group, nullptr);
    // The group and its members are picked together.
    select({group, a, b});
    ENTLIST_Copy(0);
    ASSERT_GT(ENT_State().clipboard->Count(), 0);
    EXPECT_TRUE(enabled(130, 7)) << "Paste follows the clipboard";

    // Window B, with a document of its own.
    program_windows::Document docB;
    qozWindowClass* windowB = makeDrawing(docB, kLeft + 20, kTop + 20, kLeft + kWidth, kTop + kHeight);
    UndoList undoB;
    // The second window gets an undo list of its own, so the paste is counted in undoB and the
    // fixture's undoList stays out of the numbers below.
    windowB->Undo = &undoB;
    makeCurrent(windowB);
    ASSERT_EQ(thelist, docB.entities.get());
    // One line that has nothing to do with the paste: it is what must be left when the paste is
    // undone, and it is not a group's member, so the member count passes over it.
    thelist->Insert(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
    // Read after that line was made and before the paste, so an entity whose id lies below this
    // value cannot have got a fresh one.
    const int32_t counterBefore = CurId;
    gSelect->DeSelect(0);
    gEnt1MenuRefreshes = 0;
    ENTLIST_Paste(1);
    EXPECT_EQ(undoB.UndoCount(), 1) << "one undo command";
    EXPECT_EQ(gEnt1MenuRefreshes, 1);
    std::vector<EntData*> pasted;
    thelist->ForEachData([&](EntData* e) {
        if (e->m_flags.IsType(ENT_GROUP) != ENT_NONE) pasted.push_back(e);
    });
    ASSERT_EQ(pasted.size(), 1u);
    auto* pastedGroup = static_cast<GroupClass*>(pasted[0]);
    long memberCount = 0;
    thelist->ForEachData([&](EntData* e) {
        // Owner kind 2 marks a line that belongs to a group; the plain line already in this
        // document is left out by it.
        if (e->m_flags.IsType(ENT_LINE) == ENT_NONE || e->m_flags.ownerKind != 2) return;
        ++memberCount;
        EXPECT_EQ(GROUP_OwnerOf(e), pastedGroup) << "the members belong to the pasted group";
        EXPECT_GE(e->m_flags.id, counterBefore);
    });
    EXPECT_EQ(memberCount, 2) << "members pasted once each";
    EXPECT_GE(pastedGroup->m_flags.id, counterBefore);
    EXPECT_NE(pastedGroup->m_flags.selected, 0);
    expectTableAgrees();
    // Undo takes the paste back as one.
    undoB.PerformUndo(0);
    // The undone copies are still in the list, marked deleted, so the count takes the flag into
    // account: 1 is the line that was there before the paste.
    long liveAfterUndo = 0;
    thelist->ForEachData([&](EntData* e) { liveAfterUndo += e->m_flags.deleted == 0 ? 1 : 0; });
    EXPECT_EQ(liveAfterUndo, 1);
    // The fixture's window becomes current again, and undoB lets go of its commands, while docB
    // still exists. Both are locals that end with this test, and the commands refer to entities of
    // docB.
    makeCurrent(drawing);
    undoB.Clear();
}

int gEnt1PicturesRecorded = 0;
// Keeps the installed recorder so that the counting replacement can still make the real picture.
// The slot takes a plain function, which cannot capture, so the original has to be reached through
// a global.
std::unique_ptr<host::Picture> (*gEnt1RecordPicture)() = nullptr;

// Select all, copy and paste of a drawing of many lines and a group, as a
// journal grows a drawing: the copy draws no picture (it is made when asked
// for), the paste gives every copy an id of its own, keeps the group whole
// and selects exactly the copies, and one undo takes it all back.
TEST_F(Ent1CommandsTest, SelectAllCopyPasteOfManyGivesFreshIdsKeepsTheGroupAndUndoesAsOne)
{
    constexpr int kLines = 300;
    for (int i = 0; i < kLines; ++i) line(i % 20 * 4, i / 20 * 4, i % 20 * 4 + 3, i / 20 * 4 + 1);
    LineClass* a = line(90, 10, 95, 10);
    LineClass* b = line(90, 20, 95, 20);
    ASSERT_NE(groupOf({a, b}), nullptr);
    gSelect->SelectAll(1, 0);
    const long sources = gSelect->Count();
    // A lower bound, for the 300 lines and the group. Whether the two members have records of
    // their own is left open here; the count after the paste is compared with the same number.
    ASSERT_GE(sources, kLines + 1);
    // 300 lines, two members and their group make 303 here.
    const long before = thelist->Count();
    gEnt1PicturesRecorded = 0;
    gEnt1RecordPicture = PLATFORM_Hooks().recordClipboardPicture;
    ASSERT_NE(gEnt1RecordPicture, nullptr);
    // Put in place before the copy, so a picture drawn at once by ENTLIST_Copy would show in the
    // count. It still returns the real picture, which the end of the test needs.
    PLATFORM_Hooks().recordClipboardPicture = [] {
        ++gEnt1PicturesRecorded;
        return gEnt1RecordPicture();
    };
    ENTLIST_Copy(0);
    EXPECT_EQ(gEnt1PicturesRecorded, 0) << "the copy drew its picture";
    EXPECT_TRUE(SYS_ClipboardHasPicture()) << "yet it is offered";

    const long commands = undoList.UndoCount();
    ENTLIST_Paste(1);
    EXPECT_EQ(undoList.UndoCount(), commands + 1) << "one undo command";
    // 303 sources must become 606 objects. Members pasted once with their group and once more by
    // themselves would give 608.
    EXPECT_EQ(thelist->Count(), 2 * before) << "each object pasted once";
    std::set<int32_t> ids;
    long groups = 0, members = 0;
    thelist->ForEachData([&](EntData* e) {
        // The set takes the ids of sources and copies alike, and insert tells in second whether
        // the id was new, so a copy that kept its source's id fails here.
        EXPECT_TRUE(ids.insert(e->m_flags.id).second) << "id " << e->m_flags.id << " twice";
        if (e->m_flags.IsType(ENT_GROUP) != ENT_NONE) ++groups;
        if (e->m_flags.ownerKind == 2) ++members;
    });
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(members, 4) << "the pasted group has its own two members";
    EXPECT_EQ(gSelect->Count(), sources) << "the copies, and only they, are selected";
    expectTableAgrees();
    EXPECT_EQ(gEnt1PicturesRecorded, 0);

    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Asking for the pixels is what finally runs the recorder, once, although the copy was made
    // long before and a paste has come in between.
    EXPECT_TRUE(SYS_ClipboardImage(rgba, width, height));
    EXPECT_EQ(gEnt1PicturesRecorded, 1) << "drawn when asked for";
    EXPECT_GT(width, 0);

    undoList.PerformUndo(0);
    // Counts with live(), since the undone copies may remain in the list as deleted entities.
    EXPECT_EQ(long(live().size()), before) << "undo takes the paste back";
}

// The clipboard holds the copies in the order of their sources, the members
// a group's copy makes before that copy, whether the group comes first,
// after other objects or last.
TEST_F(Ent1CommandsTest, CopyKeepsTheSourcesOrderWithEachGroupsMembersBeforeIt)
{
    LineClass* a1 = line(10, 10, 20, 10);
    LineClass* b1 = line(10, 20, 20, 20);
    GroupClass* first = groupOf({a1, b1});
    LineClass* l1 = line(30, 10, 40, 10);
    LineClass* l2 = line(30, 20, 40, 20);
    LineClass* a2 = line(50, 10, 60, 10);
    LineClass* b2 = line(50, 20, 60, 20);
    GroupClass* last = groupOf({a2, b2});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    gSelect->SelectAll(1, 0);
    ENTLIST_Copy(0);
    // What each copy is: a member, or the copy of the source of that id.
    std::vector<std::string> held;
    // A copy on the clipboard carries its source's id in m_workWord, which is how the order can be
    // checked after the copies got their own data. Members are noted just as members, so their
    // order within a group is not compared.
    ENT_State().clipboard->ForEachData([&](EntData* e) {
        held.push_back(e->m_flags.ownerKind != 0 ? std::string("member") : std::to_string(e->m_workWord));
    });
    // The id goes through uint32_t so that its text has the same form as the one made from
    // m_workWord.
    auto of = [](const EntData* e) { return std::to_string(uint32_t(e->m_flags.id)); };
    const std::vector<std::string> expected = {"member", "member", of(first), of(l1), of(l2),
                                               "member", "member", of(last)};
    EXPECT_EQ(held, expected);
}

TEST_F(Ent1CommandsTest, PastePlacesOverTheSourcesOrCentredOnTheLastClick)
{
    LineClass* a = line(10, 10, 30, 10);
    select({a});
    struct Case {
        const char* name;
        bool click;
    };
    // Both rounds copy the same line, but the second runs in a document that already holds the
    // first paste. Hence the counts are taken anew in each round.
    for (const Case c : {Case{"right after copy", false}, Case{"after a click", true}}) {
        SCOPED_TRACE(c.name);
        // The paste of the round before left its copy selected. Without this the second copy would
        // take two lines, and the paste would add two.
        gSelect->DeSelect(0);
        select({a});
        ENTLIST_Copy(0);
        short h = 0, v = 0;
        Pt3D target;
        if (c.click) {
            // The event reader records a press in the drawing window.
            curview->ModToWin(Pt3D(60, 40, 0), &h, &v);
            // The position is set after the copy because ENTLIST_Copy resets it to -1; set
            // earlier, it would be forgotten and the paste would land over the source.
            globals->pasteX = h;
            globals->pasteY = v;
            Pt3D model;
            // The target is worked back from the pixel and not taken as (60, 40): h and v are
            // whole numbers, so the clicked model point is a little off. ModToCon then brings it
            // into the construction plane's coordinates.
            curview->WinToMod(h, v, &model.x, &model.y, &model.z);
            cp->ModToCon(model, &target);
        }
        const long before = thelist->Count();
        const long commands = undoList.UndoCount();
        ENTLIST_Paste(1);
        ASSERT_EQ(thelist->Count(), before + 1);
        EXPECT_EQ(undoList.UndoCount(), commands + 1);
        // The paste puts its copy at the end of the list, so with one object pasted the last
        // entity is that copy.
        EntData* copy = thelist->GetLastData();
        const Pt3D p0 = copy->GetPts(0), p1 = copy->GetPts(1);
        if (!c.click) {
            EXPECT_NEAR(p0.x, 10, 1e-9);
            EXPECT_NEAR(p0.y, 10, 1e-9);
            EXPECT_NEAR(p1.x, 30, 1e-9);
        } else {
            EXPECT_NEAR((p0.x + p1.x) / 2, target.x, 1e-6);
            EXPECT_NEAR((p0.y + p1.y) / 2, target.y, 1e-6);
            EXPECT_NEAR((p0.z + p1.z) / 2, target.z, 1e-6);
            // The source runs from x = 10 to x = 30. Centring moves its middle, 20, to the target,
            // and the length of 20 has to come through unchanged.
            EXPECT_NEAR(p1.x - p0.x, 20, 1e-9) << "translated, not scaled";
        }
        EXPECT_NE(copy->m_flags.id, a->m_flags.id);
        expectTableAgrees();
    }
}

TEST_F(Ent1CommandsTest, CopiedEntitiesOutliveASwitchToAnotherProgramUntilItPutsNewContent)
{
    LineClass* a = line(10, 10, 30, 10);
    select({a});
    ENTLIST_Copy(0);
    ASSERT_EQ(ENT_State().clipboard->Count(), 1);
    ASSERT_TRUE(SYS_ClipboardHasPicture()) << "the copy put its picture on the desktop clipboard";
    // Back from another program that left the clipboard alone: the pump asks
    // the installed slot because a picture is there.
    ASSERT_NE(PLATFORM_Hooks().freeClipboardList, nullptr);
    // Called through the slot, as the event pump would. The name says free, yet the list has to
    // survive when the picture on the clipboard is the one our own copy put there.
    PLATFORM_Hooks().freeClipboardList();
    EXPECT_EQ(ENT_State().clipboard->Count(), 1) << "our own picture does not replace the entities";
    const long before = thelist->Count();
    ENTLIST_Paste(1);
    EXPECT_EQ(thelist->Count(), before + 1);
    EXPECT_EQ(thelist->GetLastData()->m_flags.type, ENT_LINE) << "the entities, not a bitmap";

    // Another program put a picture of its own there.
    std::vector<uint8_t> rgba(4 * 4 * 4, 200);
    // The picture, 4 by 4 pixels of four bytes each, goes in without ENTLIST_Copy, so it is not
    // tied to the entities held and the next call of the slot must drop them.
    ASSERT_TRUE(CopyCGImageToClipboard(rgba.data(), 4, 4));
    PLATFORM_Hooks().freeClipboardList();
    EXPECT_EQ(ENT_State().clipboard->Count(), 0) << "the newer picture wins";
}

TEST_F(Ent1CommandsTest, CutOfAnEntityAFeatureStillUsesAsksAndCancelChangesNothing)
{
    LineClass* profile = line(0, 0, 10, 0);
    LineClass* feature = line(0, 5, 10, 5);
    // The feature is the child and the profile its parent, linked in the history class. This link
    // is what makes cutting the profile a matter for a question.
    ASSERT_NE(LINK_AddPCLink(profile, feature, LINK_SPATIAL, 0, LINK_CLASS_HISTORY), 0);
    select({profile});
    const long commands = undoList.UndoCount();
    gEnt1MenuRefreshes = 0;
    gEnt1ConfirmAnswer = false;
    ENTLIST_Cut(1);
    // The count shows that the cut stopped at the question. What follows checks that the refusal
    // left the entity, its selection, the link, the undo list and the clipboard as they were.
    EXPECT_EQ(gEnt1Questions, 1);
    EXPECT_EQ(profile->m_flags.deleted, 0);
    EXPECT_NE(profile->m_flags.selected, 0);
    EXPECT_EQ(LINK_CountLinks(profile), 1) << "the link stays";
    EXPECT_EQ(undoList.UndoCount(), commands) << "the empty command is dropped";
    EXPECT_EQ(ENT_State().clipboard->Count(), 0) << "nothing copied";
    // The cancelled cut still closes its selection bracket, so the menus are refreshed once even
    // though nothing changed.
    EXPECT_EQ(gEnt1MenuRefreshes, 1);
    expectTableAgrees();

    // Confirmed: cut, deselected through the table, and undo brings it back.
    gEnt1ConfirmAnswer = true;
    ENTLIST_Cut(1);
    // The cut entity is marked and not freed: the pointer stays good, and the undo below clears
    // the mark again.
    EXPECT_EQ(profile->m_flags.deleted, 2);
    EXPECT_EQ(profile->m_flags.selected, 0);
    EXPECT_EQ(gSelect->Count(), 0);
    // The count of 1 is the profile alone; the feature that uses it is not copied along.
    EXPECT_EQ(ENT_State().clipboard->Count(), 1);
    EXPECT_EQ(undoList.UndoCount(), commands + 1);
    expectTableAgrees();
    undoList.PerformUndo(0);
    EXPECT_EQ(profile->m_flags.deleted, 0);
}

TEST_F(Ent1CommandsTest, CutWithNothingSelectedRecordsNothing)
{
    line(0, 0, 1, 1);
    ENTLIST_Cut(1);
    // A cut with an empty selection must not leave an empty command, which would cost the user an
    // Undo without effect.
    EXPECT_EQ(undoList.UndoCount(), 0);
    EXPECT_EQ(live().size(), 1u);
}

TEST_F(Ent1CommandsTest, HideThreeOfFiveThenShowPreviewsFadedAndBringsBackThePickedOne)
{
    std::vector<EntData*> five;
    const RGB8 colours[5] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}, {250, 250, 0}};
    for (int i = 0; i < 5; ++i) {
        LineClass* e = line(10, 10 + 10 * i, 30, 10 + 10 * i);
        e->Color(colours[i]);
        five.push_back(e);
    }
    select({five[0], five[1], five[2]});
    gEnt1MenuRefreshes = 0;
    BLANK_HideSelected();
    EXPECT_EQ(gEnt1MenuRefreshes, 1);
    EXPECT_EQ(gSelect->Count(), 0) << "the hidden ones left the table";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(five[i]->m_flags.shown, 0);
        EXPECT_EQ(five[i]->m_flags.selected, 0);
        // CheckFlags is the common gate for drawing and picking, so a hidden entity has to fail it
        // as well as have shown at 0.
        EXPECT_FALSE(five[i]->CheckFlags()) << "neither drawn nor picked";
    }
    expectTableAgrees();
    EXPECT_EQ(undoList.UndoCount(), 1);

    // With this colour black the faded colour is simply a fifth of the entity's own: red 255 gives
    // 51. Another colour here would change the numbers expected below.
    testing_support::ScopedColours black(RGB8{0, 0, 0});
    qozList listed;
    // The call with 1 starts the preview and returns how many hidden entities there are to choose
    // from; the call with 0 further down ends it. Between the two the hidden ones can be picked
    // although they are still hidden in the document.
    ASSERT_EQ(ShowHidden(listed, 1), 3);
    for (int i = 0; i < 3; ++i) {
        unsigned char faded[3];
        ASSERT_TRUE(BLANK_PreviewColour(five[i], faded));
        EXPECT_EQ(faded[0], static_cast<unsigned char>(colours[i].red * 0.2));
        EXPECT_EQ(five[i]->Color(), colours[i]) << "the preview does not recolour the entity";
        // While previewed, the entity draws in the faded colour.
        RGB8 drawn;
        ASSERT_NE(ENT_Hooks().previewColour, nullptr);
        EXPECT_TRUE(ENT_Hooks().previewColour(five[i], &drawn));
    }
    unsigned char none[3];
    // The fourth line was never hidden, so it has no preview colour and the function reports
    // false.
    EXPECT_FALSE(BLANK_PreviewColour(five[3], none));
    // The user picks the second hidden line.
    select({five[1]});
    // Show runs while the preview is still on, since the user's pick was made in it. Ending the
    // preview afterwards must leave the picked line shown and the other two hidden.
    BLANK_ShowSelected();
    ShowHidden(listed, 0);
    EXPECT_EQ(five[1]->m_flags.shown, 1) << "the picked one is back";
    EXPECT_EQ(five[0]->m_flags.shown, 0);
    EXPECT_EQ(five[2]->m_flags.shown, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(five[i]->Color(), colours[i]) << "colours intact " << i;
    EXPECT_FALSE(BLANK_PreviewColour(five[0], none)) << "the preview is over";
    // One command for the hide and one for the show. Starting and ending the preview adds none, so
    // Undo takes the user straight back through the two real changes.
    EXPECT_EQ(undoList.UndoCount(), 2);
    expectTableAgrees();
    // Undo of the show hides it again.
    gSelect->DeSelect(0);
    undoList.PerformUndo(0);
    EXPECT_EQ(five[1]->m_flags.shown, 0);
}

TEST_F(Ent1CommandsTest, ShowWithNothingHiddenOnVisibleLayersOnlyTellsSo)
{
    LineClass* a = line(0, 0, 1, 0);
    a->m_flags.shown = 0;
    const uint16_t layer = layerlist->AddLayerUser("Off", 0, 0);
    // The line is hidden and also on an invisible layer. Bringing it back would show nothing, so
    // it does not count as something to show: the result is 0, the user gets one note and the flag
    // stays as it was.
    a->SetLayerId(layer);
    layerlist->SetVisible(layer, 0);
    qozList listed;
    EXPECT_EQ(ShowHidden(listed, 1), 0);
    EXPECT_EQ(gEnt1Notes.size(), 1u);
    EXPECT_EQ(a->m_flags.shown, 0);
}

TEST_F(Ent1CommandsTest, InvertTwiceRestoresTheVisibility)
{
    LineClass* a = line(0, 0, 1, 0);
    LineClass* b = line(0, 1, 1, 1);
    b->m_flags.shown = 0;
    select({a});
    // Works on the whole document and not on the selection: b was never picked and still comes
    // into view. The selected a is hidden, so it must leave the selection table as well.
    BLANK_Invert();
    EXPECT_EQ(a->m_flags.shown, 0);
    EXPECT_EQ(b->m_flags.shown, 1);
    expectTableAgrees();
    BLANK_Invert();
    EXPECT_EQ(a->m_flags.shown, 1);
    EXPECT_EQ(b->m_flags.shown, 0);
}

TEST_F(Ent1CommandsTest, HideParentsReachesASharedAncestorOnce)
{
    LineClass* root = line(0, 0, 1, 0);
    LineClass* left = line(0, 1, 1, 1);
    LineClass* right = line(0, 2, 1, 2);
    LineClass* child = line(0, 3, 1, 3);
    // The links form a diamond: root is the parent of left and right, and both are parents of
    // child. Walking up from child therefore meets root twice.
    LINK_AddPCLink(root, left, LINK_SPATIAL, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(root, right, LINK_SPATIAL, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(left, child, LINK_SPATIAL, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(right, child, LINK_SPATIAL, 0, LINK_CLASS_ORDINARY);
    select({child});
    BLANK_HideParentsOfSelected();
    EXPECT_EQ(root->m_flags.shown, 0);
    EXPECT_EQ(left->m_flags.shown, 0);
    EXPECT_EQ(right->m_flags.shown, 0);
    EXPECT_EQ(child->m_flags.shown, 1) << "the entity itself stays";
    ASSERT_EQ(undoList.UndoCount(), 1);
    // Three actions for left, right and root. A walk that did not remember root would record four,
    // the last of them with root already hidden.
    EXPECT_EQ(undoList.TopUndoCmd()->ActionCount(), 3) << "each ancestor recorded once";
}

// Each field changes in one undo command on 100 selected entities; the
// other fields stay as they were.
TEST_F(Ent1CommandsTest, EachPenFieldOfAHundredSelectedIsOneUndoCommandAndLeavesTheOthers)
{
    std::vector<EntData*> ents;
    for (int i = 0; i < 100; ++i) ents.push_back(line(i, 0, i, 10));
    select(ents);
    // This is the program's own current pen, taken by reference, and the values set are ones the
    // new lines do not have. A field copied by mistake therefore shows up as a difference from the
    // pen saved before the command.
    kxLineFont& pen = ENT_State().linePen;
    pen.SetRGB(RGB8{12, 34, 56});
    pen.SetWidth(3.0f);
    pen.SetLineStyle(4);
    pen.SetScale(2.0f);
    pen.SetArrowStart(3);
    pen.SetArrowEnd(2);
    pen.SetArrowLength(0.5f);
    pen.SetArrowWidth(0.2f);
    // The switches pick parts of the line field, and the middle one is the width. With the outer
    // two off, line style and scale must stay although the pen holds other values for them.
    const short lineWidthOnly[3] = {0, 1, 0};
    struct Case {
        short field;
        const short* which;
        short changed; // lines have no fill: fields 1 and 3 change none
    };
    const Case cases[] = {{ENT_FIELD_COLOUR, nullptr, 100},
                          {ENT_FIELD_FILL_PATTERN, nullptr, 0},
                          {ENT_FIELD_LINE, lineWidthOnly, 100},
                          {ENT_FIELD_FILL_COLOUR, nullptr, 0},
                          {ENT_FIELD_ARROWS, nullptr, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::vector<FlagData> before;
        // Saved anew for each case, because the changes are not undone in between: the comparison
        // is with the state just before this command, not with the lines as they were drawn.
        for (EntData* e : ents) before.push_back(e->m_flags);
        const long commands = undoList.UndoCount();
        gEnt1MenuRefreshes = 0;
        // Returns how many entities really changed, which is not how many were recorded: a fill
        // command on lines gives 0, while its undo command still holds all 100.
        EXPECT_EQ(ENTLIST_ChangeField(c.field, c.which), c.changed);
        EXPECT_EQ(undoList.UndoCount(), commands + 1) << "one command, also when nothing changed";
        EXPECT_EQ(undoList.TopUndoCmd()->ActionCount(), 100) << "every selected entity recorded";
        EXPECT_EQ(gEnt1MenuRefreshes, 0) << "the selection did not change";
        for (size_t i = 0; i < ents.size(); ++i) {
            const kxLineFont& now = ents[i]->m_flags.pen;
            const kxLineFont& was = before[i].pen;
            const bool colour = c.field == ENT_FIELD_COLOUR, lineField = c.field == ENT_FIELD_LINE,
                       arrows = c.field == ENT_FIELD_ARROWS;
            EXPECT_EQ(now.GetRGB(), colour ? pen.GetRGB() : was.GetRGB());
            EXPECT_EQ(now.GetWidth(), lineField ? pen.GetWidth() : was.GetWidth());
            EXPECT_EQ(now.GetLineStyle(), was.GetLineStyle()) << "the pattern switch was off";
            EXPECT_EQ(now.GetScale(), was.GetScale());
            EXPECT_EQ(now.GetArrowStart(), arrows ? pen.GetArrowStart() : was.GetArrowStart());
            EXPECT_EQ(now.GetArrowEnd(), arrows ? pen.GetArrowEnd() : was.GetArrowEnd());
            EXPECT_EQ(now.GetArrowLength(), arrows ? pen.GetArrowLength() : was.GetArrowLength());
            EXPECT_EQ(ents[i]->m_flags.layerId, before[i].layerId);
            EXPECT_NE(ents[i]->m_flags.selected, 0);
        }
        expectTableAgrees();
    }
    // Undo of the colour command (third from the top after line and arrows
    // and fill colour): each command restores its own field.
    undoList.PerformUndo(0); // arrows
    // The arrows case ran last, so its command is on top. Undo takes the start arrow from the
    // pen's 3 back to the 1 the lines began with.
    EXPECT_EQ(ents[0]->m_flags.pen.GetArrowStart(), 1);
}

// A fill colour with one circle selected fills a polygon made from it:
// the polygon is one command, the fill another; the circle stays, deselected.
TEST_F(Ent1CommandsTest, FillColourWithOneCircleSelectedFillsAPolygonMadeFromIt)
{
    // These hooks are what lets a fill colour make a polygon from a curve. The fixture's TearDown
    // does not reset this table, so the test puts it back itself at its end.
    POLY_InstallPropertyHooks();
    auto* circle = new CircleClass(Pt3D(30, 30, 0), 5.0);
    thelist->Insert(circle);
    circle->Regen();
    select({circle});
    const RGB8 pen = circle->Color();
    globals->FillColor(RGB8{1, 2, 3});
    // The count is 1 for the polygon that took the fill, although the circle was the entity
    // selected when the command began.
    EXPECT_EQ(ENTLIST_ChangeField(ENT_FIELD_FILL_COLOUR, nullptr), 1);
    EXPECT_EQ(undoList.UndoCount(), 2) << "the polygon, then its fill";
    EXPECT_EQ(circle->Color(), pen) << "the line colour is not the fill";
    EXPECT_EQ(circle->m_flags.selected, 0);
    PolyClass* polygon = nullptr;
    thelist->ForEachData([&](EntData* e) {
        if (e->m_flags.type == ENT_POLYGON) polygon = static_cast<PolyClass*>(e);
    });
    ASSERT_NE(polygon, nullptr);
    EXPECT_NE(polygon->m_flags.selected, 0);
    // The parentheses are needed: the preprocessor does not see braces as a group and would split
    // the macro's arguments at the commas of the colour.
    EXPECT_EQ(polygon->Info().fillColor, (RGB8{1, 2, 3}));
    // Every seventh point is enough to see that the polygon follows the circle. Each must lie
    // within 0.01 of the radius 5 from the centre.
    for (long i = 0; i < polygon->GetNumDefPts(); i += 7)
        EXPECT_NEAR((polygon->GetPts(i) - Pt3D(30, 30, 0)).length(), 5.0, 0.01) << "on the circle, point " << i;
    expectTableAgrees();
    PROPERTY_Hooks() = PropertyHooks{};
}

TEST_F(Ent1CommandsTest, ArrangeMarksTheDocumentChangedAndUndoRestoresTheOrder)
{
    std::vector<EntData*> ents;
    for (int i = 0; i < 5; ++i) ents.push_back(line(i, 0, i, 1));
    // Both the picked numbers and the expected ones count places in this first order, so {0, 2, 4,
    // 1, 3} means that the lines made second and fourth are now last.
    const std::vector<EntData*> start = order();
    struct Case {
        short how;
        std::vector<int> picked;
        std::vector<int> after;
    };
    // The end of the list is the front. Bringing to front keeps the picked ones in their order,
    // but sending back puts them at the start one at a time: 1 gives 1 0 2 3 4, then 2 gives 2 1 0
    // 3 4, then 3 gives 3 2 1 0 4.
    const Case cases[] = {
        {ENT_ARRANGE_FRONT, {1, 3}, {0, 2, 4, 1, 3}},
        {ENT_ARRANGE_BACK, {1, 2, 3}, {3, 2, 1, 0, 4}},
        {ENT_ARRANGE_FORWARD, {1}, {0, 2, 1, 3, 4}},
        {ENT_ARRANGE_BACKWARD, {1}, {1, 0, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        gSelect->DeSelect(0);
        std::vector<EntData*> picked;
        for (int i : c.picked) picked.push_back(ents[size_t(i)]);
        select(picked);
        // Cleared for each case, since an earlier move has already set it and would hide a command
        // that fails to mark the document.
        drawing->Changed = 0;
        const long commands = undoList.UndoCount();
        EXPECT_GT(ENTLIST_Move(c.how), 0);
        std::vector<EntData*> want;
        for (int i : c.after) want.push_back(ents[size_t(i)]);
        EXPECT_EQ(order(), want);
        // The list's lookups follow the new order.
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(thelist->FindById(want[i]->m_flags.id), want[i]);
            EntListElement* next = thelist->SetCurrent(want[i]);
            EXPECT_EQ(next != nullptr ? next->Data() : nullptr, i + 1 < want.size() ? want[i + 1] : nullptr);
        }
        EXPECT_EQ(thelist->GetFirstData(), want.front());
        EXPECT_EQ(thelist->GetLastData(), want.back());
        std::vector<EntData*> backwards;
        // Walks the list from its end over the back links. A move that mended the forward links
        // alone would pass the order check above and fail here.
        for (EntListElement* el = thelist->GetLast(); el != nullptr; el = el->Prev()) backwards.push_back(el->Data());
        EXPECT_EQ(backwards, std::vector<EntData*>(want.rbegin(), want.rend()));
        EXPECT_NE(drawing->Changed, 0) << "closing the window asks to save";
        EXPECT_EQ(undoList.UndoCount(), commands + 1);
        // Compared with exactly 1 and not just with non-zero, because a move must not leave a mark
        // of its own in the selected byte.
        for (EntData* e : picked) EXPECT_EQ(e->m_flags.selected, 1) << "the selected byte stays 1";
        expectTableAgrees();
        undoList.PerformUndo(0);
        EXPECT_EQ(order(), start) << "undo restores the order";
        undoList.PerformRedo(0);
        EXPECT_EQ(order(), want) << "redo moves them again";
        // The second undo brings back the first order, on which the numbers of the next case rest.
        undoList.PerformUndo(0);
    }
    gSelect->DeSelect(0);
    EXPECT_EQ(ENTLIST_Move(ENT_ARRANGE_FRONT), 0) << "nothing selected";
    EXPECT_EQ(order(), start);
}

TEST_F(Ent1CommandsTest, ChangingTheLayerOfAGroupTakesItsMembersAlong)
{
    LineClass* a = line(0, 0, 1, 0);
    LineClass* b = line(0, 1, 1, 1);
    GroupClass* group = groupOf({a, b});
    ASSERT_NE(group, nullptr);
    const uint16_t target = layerlist->AddLayerUser("Parts", 0, 0);
    ASSERT_TRUE(layerlist->LayerExists(target));
    select({group});
    gEnt1MenuRefreshes = 0;
    // Returns 1, for the selected group: the two members move with it but are not counted, and all
    // of it goes into one undo command.
    EXPECT_EQ(ENTLIST_ChangeLayerOfSelected(target), 1);
    EXPECT_EQ(group->LayerId(), target);
    EXPECT_EQ(a->LayerId(), target);
    EXPECT_EQ(b->LayerId(), target);
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(gEnt1MenuRefreshes, 1);
    expectTableAgrees();
    undoList.PerformUndo(0);
    EXPECT_EQ(a->LayerId(), group->LayerId()) << "undo brings the members back with the group";
    EXPECT_NE(a->LayerId(), target);
    // An unknown layer id is refused before anything moves, so the entities do not end on a layer
    // the list does not have.
    EXPECT_EQ(ENTLIST_ChangeLayerOfSelected(9999), 0) << "a layer that does not exist";
    gSelect->DeSelect(0);
    select({group});

    // An invisible layer deselects what moves there.
    const uint16_t hidden = layerlist->AddLayerUser("Hidden", 0, 0);
    layerlist->SetVisible(hidden, 0);
    // The move itself succeeds. Since entities on an invisible layer cannot stay selected, the
    // group also leaves the table, and the selection ends empty.
    EXPECT_EQ(ENTLIST_ChangeLayerOfSelected(hidden), 1);
    EXPECT_EQ(group->m_flags.selected, 0);
    EXPECT_EQ(gSelect->Count(), 0);
    expectTableAgrees();
}

// The layer question of the change-layer commands, answered by the test.
struct LayerQuestion {
    int asked = 0;
    std::string title;
    uint16_t proposed = 0;
    // The test sets ok and answer before the command, and the stub fills in the other three. With
    // ok at false the stub behaves like the dialog's Cancel.
    bool ok = true;
    uint16_t answer = 0;
};
LayerQuestion gEnt1Layer;

class Ent1ChangeLayerTest : public Ent1CommandsTest {
protected:
    void SetUp() override
    {
        Ent1CommandsTest::SetUp();
        // Saved after the base SetUp, so the copy includes what that set up, and put back before
        // the base TearDown runs.
        savedLayer = LAYER_Hooks();
        gEnt1Layer = LayerQuestion{};
        // The layer pointer works both ways: on entry it holds the layer the command proposes, on
        // return the one chosen. After a Cancel it is left as it came, so a command that ignored
        // the false result would move things to the proposed layer.
        LAYER_Hooks().chooseLayer = [](const char* title, uint16_t* layer) {
            ++gEnt1Layer.asked;
            gEnt1Layer.title = title != nullptr ? title : "";
            gEnt1Layer.proposed = *layer;
            if (gEnt1Layer.ok) *layer = gEnt1Layer.answer;
            return gEnt1Layer.ok;
        };
        target = layerlist->AddLayerUser("Parts", 0, 0);
        gEnt1Layer.answer = target;
    }
    void TearDown() override
    {
        // Tests switch this shared flag on. Clearing it here covers a test that ends early, which
        // would otherwise leave the change-layer commands blocked for the tests after it.
        ENT_State().editingSymbol = false;
        LAYER_Hooks() = savedLayer;
        Ent1CommandsTest::TearDown();
    }
    LayerHooks savedLayer;
    uint16_t target = 0;
};

TEST_F(Ent1ChangeLayerTest, ChangeLayerProposesTheDefaultLayerAndMovesTheSelectionThere)
{
    LineClass* a = line(0, 0, 1, 0);
    LineClass* b = line(0, 1, 1, 1);
    const uint16_t home = a->LayerId();
    select({a});
    // Taken before the command, because it is compared with the layer the command proposed while
    // it ran.
    const uint16_t proposal = FindDefaultLayer();
    EXPECT_EQ(ENTLIST_ChangeLayer(), 1);
    EXPECT_EQ(gEnt1Layer.asked, 1);
    EXPECT_EQ(gEnt1Layer.title, ISTR_Text(3464));
    EXPECT_EQ(gEnt1Layer.proposed, proposal);
    EXPECT_EQ(a->LayerId(), target);
    EXPECT_EQ(b->LayerId(), home);
    EXPECT_EQ(undoList.UndoCount(), 1);
    undoList.PerformUndo(0);
    EXPECT_EQ(a->LayerId(), home);
    gSelect->DeSelect(0);
    select({a});

    // Cancel changes nothing; nothing selected or a symbol being edited
    // asks nothing.
    gEnt1Layer.ok = false;
    EXPECT_EQ(ENTLIST_ChangeLayer(), 0);
    EXPECT_EQ(a->LayerId(), home);
    gEnt1Layer.ok = true;
    ENT_State().editingSymbol = true;
    EXPECT_EQ(ENTLIST_ChangeLayer(), 0);
    ENT_State().editingSymbol = false;
    gSelect->DeSelect(0);
    EXPECT_EQ(ENTLIST_ChangeLayer(), 0);
    // The two questions are the first change and the cancelled one. The calls with a symbol being
    // edited and with nothing selected returned before asking.
    EXPECT_EQ(gEnt1Layer.asked, 2) << "asked only when there was something to move";
    EXPECT_EQ(undoList.UndoCount(), 0) << "the first command was undone, no other made";
}

TEST_F(Ent1ChangeLayerTest, ChangeLayerOfGivenObjectsMovesThemAndNotTheMembersOfAGroup)
{
    LineClass* a = line(0, 0, 1, 0);
    LineClass* b = line(0, 1, 1, 1);
    LineClass* c = line(0, 2, 1, 2);
    GroupClass* group = groupOf({a, b});
    ASSERT_NE(group, nullptr);
    const uint16_t home = c->LayerId();
    const std::vector<EntData*> chosen = {group, c};
    // This form takes the objects from its argument, so nothing is selected here. It counts the
    // group and c, and unlike the change of the selected group it leaves the group's members on
    // their own layer.
    EXPECT_EQ(ENTLIST_ChangeLayer(chosen), 2);
    EXPECT_EQ(gEnt1Layer.proposed, FindDefaultLayer());
    EXPECT_EQ(group->LayerId(), target);
    EXPECT_EQ(c->LayerId(), target);
    EXPECT_NE(a->LayerId(), target) << "the members keep their own layer";
    EXPECT_NE(b->LayerId(), target);
    EXPECT_EQ(undoList.UndoCount(), 1);
    undoList.PerformUndo(0);
    EXPECT_EQ(c->LayerId(), home);
    EXPECT_NE(group->LayerId(), target);

    EXPECT_EQ(ENTLIST_ChangeLayer(std::vector<EntData*>{}), 0);
    ENT_State().editingSymbol = true;
    EXPECT_EQ(ENTLIST_ChangeLayer(chosen), 0);
    // Still the one question of the first call: an empty list and a symbol being edited both end
    // the command before the dialog.
    EXPECT_EQ(gEnt1Layer.asked, 1);
}

TEST_F(Ent1CommandsTest, MenusFollowTheSelection)
{
    LineClass* a = line(0, 0, 1, 0);
    LineClass* b = line(0, 1, 1, 1);
    // No selection bracket has closed yet in this test, so the menus are brought up to date by
    // hand before the first look at them.
    ENTLIST_SetMenus(0);
    EXPECT_FALSE(enabled(130, 4));
    EXPECT_FALSE(enabled(130, 5));
    select({a});
    EXPECT_TRUE(enabled(130, 12));
    EXPECT_TRUE(enabled(130, 4));
    EXPECT_TRUE(enabled(130, 5));
    // Change Layer, Change Direction and Simplify follow the selection.
    EXPECT_TRUE(enabled(130, 17));
    EXPECT_TRUE(enabled(130, 15));
    EXPECT_TRUE(enabled(130, 19));
    // No bracket follows this call, so the checks below rely on DeSelect itself to bring the menus
    // up to date.
    gSelect->DeSelect(1);
    EXPECT_FALSE(enabled(130, 4));
    EXPECT_FALSE(enabled(130, 8)) << "the copy to the 2D product needs a selection";
    EXPECT_TRUE(enabled(130, 12)) << "chain select keeps its state";
    EXPECT_FALSE(enabled(130, 15));
    EXPECT_FALSE(enabled(130, 17)) << "nothing to move to a layer";
    select({a, b});
    EXPECT_TRUE(enabled(130, 5));
}

TEST_F(Ent1CommandsTest, ShowPointsSwitchesAllSelectedToTheOppositeOfTheFirst)
{
    LineClass* a = line(0, 0, 1, 0);
    LineClass* b = line(0, 1, 1, 1);
    // The two lines start out different. The first has its points shown, so the command switches
    // both off, and b stays as it was instead of being flipped on.
    a->m_flags.displayFlags |= DISPLAY_ShowPoints;
    select({a, b});
    ENTLIST_ShowPoints();
    EXPECT_EQ(a->m_flags.displayFlags & DISPLAY_ShowPoints, 0);
    EXPECT_EQ(b->m_flags.displayFlags & DISPLAY_ShowPoints, 0);
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_FALSE(checked(130, 21));

    gSelect->DeSelect(1);
    // With nothing selected the command changes the setting for new entities instead. That is no
    // change to the document, so the undo count stays at 1, and the menu's check mark follows the
    // setting.
    const short before = ENT_State().showPoints;
    ENTLIST_ShowPoints();
    EXPECT_NE(ENT_State().showPoints, before) << "the default of new entities flips";
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(checked(130, 21), ENT_State().showPoints != 0);
    // The setting is shared by the whole program and has no undo command, so the test puts it back
    // for those that follow.
    ENT_State().showPoints = before;
}

} // namespace

namespace {

// The numeric entry bar takes the one selected entity of a kind that has a
// bar; two selected, or a kind without one, leave it empty.
TEST_F(Ent1CommandsTest, TheEntryBarLoadsOnlyForTheOneSelectedEntity)
{
    gQBar = new QuickBarClass;
    LineClass* a = line(0, 0, 10, 0);
    LineClass* b = line(0, 5, 10, 5);
    struct Case {
        const char* name;
        std::vector<EntData*> selected;
        bool loaded;
    };
    // The order matters: the bar is loaded by the first case, so the two that follow also show
    // that ActivateQB empties a bar it had filled before.
    const Case cases[] = {{"one line", {a}, true}, {"two lines", {a, b}, false}, {"nothing", {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSelect->DeSelect(0);
        select(c.selected);
        ActivateQB();
        EXPECT_EQ(gQBar->callback != nullptr, c.loaded);
    }
    // The bar is a global made for this test alone; the pointer is set to null as well, so that
    // later code does not reach the deleted bar.
    delete gQBar;
    gQBar = nullptr;
}

} // namespace

namespace {

// The copy to the 2D product is offered with a selection when the user's own
// exchange folder exists, never by the machine-wide folder of the product.
TEST_F(Ent1CommandsTest, CopyToTheTwoDProductFollowsTheUsersOwnExchangeFolder)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps test programs running at the same time out of each other's
    // folders.
    const fs::path home = fs::temp_directory_path() / ("ent1-xdg-" + std::to_string(::getpid()));
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied into a string at once, because the setenv call that follows may change or free the
    // memory getenv pointed to.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_DATA_HOME", (home / "user").c_str(), 1);
    fs::create_directories(home / "user");
    std::string folder = FILE_ExchangeBufferFolder();
    // rfind from position 0 finding 0 means that the folder's path begins with the test's own
    // directory. This has to hold before create_directories below, which would otherwise make the
    // folder in the user's real data directory.
    ASSERT_EQ(folder.rfind((home / "user").string(), 0), 0u) << folder;
    LineClass* a = line(0, 0, 1, 0);
    select({a});
    EXPECT_FALSE(enabled(130, 8)) << "no exchange folder yet";
    fs::create_directories(folder);
    // Creating the folder does not refresh the menus. Deselecting and picking again does, and the
    // item's state is worked out anew with the folder present.
    gSelect->DeSelect(1);
    select({a});
    EXPECT_TRUE(enabled(130, 8)) << "offered with the folder and a selection";
    gSelect->DeSelect(1);
    EXPECT_FALSE(enabled(130, 8)) << "nothing selected";
    // A variable that was not set before is removed and not set to an empty string, so the
    // environment is again as the test found it.
    if (old != nullptr) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(home);
}

} // namespace

TEST_F(Ent1CommandsTest, CopyArmsThePastePlacementAndAPositionWithoutItPastesInPlace)
{
    LineClass* a = line(10, 10, 30, 10);
    select({a});
    // Starts from values the copy must change: a count of 0 and a position that is not -1.
    // Otherwise the checks below could pass without the copy doing anything.
    globals->pasteCount = 0;
    globals->pasteX = 5;
    globals->pasteY = 6;
    ENTLIST_Copy(0);
    EXPECT_EQ(globals->pasteCount, 1) << "every copy arms the placement";
    EXPECT_EQ(globals->pasteX, -1) << "and forgets the position";
    EXPECT_EQ(globals->pasteY, -1);

    short h = 0, v = 0;
    curview->ModToWin(Pt3D(60, 40, 0), &h, &v);
    globals->pasteX = h;
    globals->pasteY = v;
    // The position is a good one, the pixel of (60, 40), but the count is put back to 0. So the
    // paste must decide by the count: the copy lies at x 10 to 30, over its source, and is not
    // centred on the click.
    globals->pasteCount = 0;
    ENTLIST_Paste(1);
    EntData* copy = thelist->GetLastData();
    // Makes sure the paste added something. Without it the last entity would be the source itself,
    // and the position checks below would pass on that.
    ASSERT_NE(copy, a);
    EXPECT_NEAR(copy->GetPts(0).x, 10, 1e-9) << "a disarmed placement pastes over the source";
    EXPECT_NEAR(copy->GetPts(1).x, 30, 1e-9);
}
