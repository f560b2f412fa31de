// The right-click: what it picks under the pointer and which menu it shows,
// the window menu's layout and kinds, the object menus of curves, a solid's
// edge, a group and several objects, and their choices replayed as a
// journal replays them.
#include "tools/context/context_menus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ctx_fixture.h"
#include "entities/core/group.h"
#include "entities/core/entity_utils.h"
#include "entities/curves/circle.h"
#include "input/input_hooks.h"
#include "base/edition.h"
#include "tools/context/attribute_menus.h"
#include "tools/context/context_install.h"
#include "tools/context/object_menu.h"
#include "tools/selection/selection_tool.h"

namespace {

using ctx_testing::CtxSolid;
using ctx_testing::CtxText;

// The hook lambdas capture nothing, so they count into a static reached through this function. Its
// value outlives a test, which is why SetUp zeroes it.
int& menuRefreshes()
{
    static int n = 0;
    return n;
}

std::string& pickLabel()
{
    static std::string label;
    return label;
}

class CtxContextMenuTest : public ctx_testing::CtxMenuTest {
protected:
    // The base SetUp must run first: it saves the select hooks that are then overridden here, and
    // its TearDown puts the saved ones back. The three lines lie well apart, so a click on the
    // middle of one cannot also hit another.
    void SetUp() override
    {
        CtxMenuTest::SetUp();
        menuRefreshes() = 0;
        pickLabel().clear();
        SELECT_Hooks().setMenus = [](short) { ++menuRefreshes(); };
        a = add(new LineClass(Pt3D(20, 20, 0), Pt3D(40, 20, 0)));
        b = add(new LineClass(Pt3D(60, 50, 0), Pt3D(80, 50, 0)));
        c = add(new LineClass(Pt3D(20, 70, 0), Pt3D(40, 70, 0)));
    }
    // Gives the window position of the line's middle, a point on the line away from both ends. For
    // line a, from (20, 20) to (40, 20), that is the model point (30, 20).
    std::pair<short, short> mid(const LineClass* l) const
    {
        const Pt3D p = l->GetPts(0), q = l->GetPts(1);
        return at(Pt3D((p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2));
    }
    // The pointer rests where it was clicked while the pick polls the
    // button.
    short rightClick(const LineClass* l)
    {
        const auto [x, y] = mid(l);
        for (int i = 0; i < 8; ++i) move(x, y);
        return SMARTPOP_HandleRightButton(x, y);
    }
    LineClass* a = nullptr;
    LineClass* b = nullptr;
    LineClass* c = nullptr;
};

TEST_F(CtxContextMenuTest, EmptySpaceClearsTheSelectionWithNoticeAndShowsTheWindowMenu)
{
    gSelect->SelectOne(a, 0, 1, 1);
    // Zeroed again after selecting, so that only refreshes made during the right-click count
    // towards the check below.
    menuRefreshes() = 0;
    // Deselect all is item 11 at position 18 of the window menu.
    replay({choice(SMARTPOP_WindowMenu, 18)});
    // The point (90, 10) is on none of the three lines: a lies at y 20, c at y 70, and b ends at x
    // 80.
    const auto [x, y] = at(Pt3D(90, 10, 0));
    EXPECT_EQ(SMARTPOP_HandleRightButton(x, y), 0);
    EXPECT_EQ(gSelect->Count(), 0);
    EXPECT_EQ(a->m_flags.selected, 0);
    EXPECT_GE(menuRefreshes(), 1) << "the cleared selection reached the menus";
    // A nest level of zero afterwards shows that no selection notice was left open by the
    // clearing.
    EXPECT_EQ(ENTSEL_NotifyNestLevel(), 0);
    EXPECT_EQ(NewOption, 1);
}

TEST_F(CtxContextMenuTest, TheWindowMenuHoldsItsItemsAndKindSubMenusInOrder)
{
    qozPopupMenu popup(SMARTPOP_WindowMenu);
    SMARTPOP_BuildWindowMenu(popup);
    // Replayed choices count every entry, separators and sub-menus included, while item numbers
    // count only plain entries. S(4929) is therefore position 18 here but the eleventh plain item,
    // and inserting an entry above it shifts the position that other tests replay.
    const std::vector<std::string> expected = {
        S(1586), "-", S(4452), S(1765), S(1766), S(1762), S(1763), S(1764), "-", S(2122), S(2123), S(2124), "-",
        ">" + S(1610), ">" + S(1771), "-", ">" + S(4198), S(4929), "-", ">" + S(4729), ">" + S(4736)};
    EXPECT_EQ(labels(popup.Menu()), expected);
    // Without constraints in the edition, only the show sub-menu offers
    // constraint entities.
    EXPECT_EQ(popup.Menu()->FindMenu(SMARTPOP_SelectKindMenu)->EntryCount(), 5);
    EXPECT_EQ(popup.Menu()->FindMenu(SMARTPOP_HideKindMenu)->EntryCount(), 5);
    EXPECT_EQ(popup.Menu()->FindMenu(SMARTPOP_ShowKindMenu)->EntryCount(), 6);
    EXPECT_EQ(popup.Menu()->FindMenu(SMARTPOP_ViewsMenu)->EntryCount(), 9);
}

TEST_F(CtxContextMenuTest, ThePlaneSubMenuFollowsTheViewAndListsTheStoredPlanes)
{
    // The three planes get the ids 100, 101 and 102 from the size of the vector before each push.
    // The current plane is matched to its stored entry by such an id.
    std::vector<CPClass*> stored;
    for (const char* name : {"Base", "Lid", "Side"}) {
        auto* p = add(new CPClass(0));
        p->m_flags.SetType(ENT_CONSTRUCTION_PLANE);
        p->m_flags.SetSubType(10);
        p->SetName(name);
        p->SetId(static_cast<int32_t>(100 + stored.size()));
        stored.push_back(p);
    }
    // The current plane is not created by this test, so its id is kept here and put back at the
    // end.
    const int32_t ownId = cp->m_flags.id;
    cp->SetId(stored[1]->m_flags.id);
    // The view's subtype and the plane's id are set before the menu is built, because the build
    // reads them. With subtype 2, entry 2 is enabled while entries 3 and 4 are not.
    curview->m_flags.SetSubType(2);
    qozPopupMenu popup(SMARTPOP_WindowMenu);
    SMARTPOP_BuildWindowMenu(popup);
    const qozMenu* planes = popup.Menu()->FindMenu(SMARTPOP_PlaneMenu);
    ASSERT_NE(planes, nullptr);
    EXPECT_TRUE(platformItemEnabled(planes, 2));
    EXPECT_FALSE(platformItemEnabled(planes, 3));
    EXPECT_FALSE(platformItemEnabled(planes, 4));
    ASSERT_EQ(planes->EntryCount(), 13);
    EXPECT_EQ(labels(planes)[9], "-");
    // Nine fixed entries and a separator come first, so the stored planes start at position 11.
    // The remainder by 256 leaves the item number within the menu: positions 11, 12 and 13 carry
    // items 18, 19 and 20. Position 12 is the plane with id 101, the one made current above.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(planes->ItemAt(11 + n)->Cmd() % 256, unsigned(18 + n));
    EXPECT_TRUE(planes->ItemAt(12)->IsChecked()) << "the current plane's stored entry";
    EXPECT_FALSE(planes->ItemAt(11)->IsChecked());

    // Choosing a stored plane copies it into the current one.
    stored[2]->cp_defconpln(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(5, 0, 0));
    // Position 13 is 11 + 2, the plane named Side. Its geometry was changed just before, so the
    // check of the normal shows that the plane's definition is copied along with its id.
    replay({choice(SMARTPOP_PlaneMenu, 13)});
    HandleWindowPopup(200, 200);
    EXPECT_EQ(cp->m_flags.id, stored[2]->m_flags.id);
    EXPECT_DOUBLE_EQ(cp->Record().normal.x, 1.0);
    cp->SetId(ownId);
}

TEST_F(CtxContextMenuTest, OneOfTwoSelectedOffersThePreviousSelectionFirstAndKeepsItWhenChosen)
{
    gSelect->SelectOne(a, 0, 1, 1);
    gSelect->SelectOne(b, 0, 1, 1);
    // Answers in place of the dialog and records the label it was offered. Returning false takes
    // the previous selection as a whole, so the Hide that follows must reach b although only a was
    // clicked.
    SELECT_Hooks().pickObjectDialog = [](const SelectStruct&, std::vector<EntData*>* group, const std::string& label) {
        pickLabel() = label;
        EXPECT_NE(group, nullptr);
        return false; // the group entry: no single candidate
    };
    // The several-objects menu: Hide for both.
    replay({choice(SMARTPOP_ObjectMenu, 1)});
    rightClick(a);
    EXPECT_EQ(pickLabel(), S(5709));
    EXPECT_EQ(a->m_flags.shown, 0);
    EXPECT_EQ(b->m_flags.shown, 0);
    EXPECT_EQ(c->m_flags.shown, 1);
    expectTableAgreesWithFlags();
    EXPECT_EQ(gSelect->Count(), 0);
}

TEST_F(CtxContextMenuTest, AnotherObjectThanTheOneSelectedIsPickedAloneAndItsChoiceActsOnIt)
{
    gSelect->SelectOne(a, 0, 1, 1);
    SELECT_Hooks().pickObjectDialog = [](const SelectStruct&, std::vector<EntData*>*, const std::string& label) {
        // An empty label is stored as "none", so an empty record afterwards can only mean that
        // this hook never ran.
        pickLabel() = label.empty() ? "none" : label;
        return true;
    };
    // Hide in the one-object menu.
    replay({choice(SMARTPOP_ObjectMenu, 1)});
    rightClick(b);
    EXPECT_TRUE(pickLabel().empty()) << "no dialog for a single candidate";
    EXPECT_EQ(b->m_flags.shown, 0);
    EXPECT_EQ(a->m_flags.shown, 1);
    expectTableAgreesWithFlags();
}

TEST_F(CtxContextMenuTest, ShowOnlyThenShowKeepsTheTableAndTheFlagsInAgreement)
{
    gSelect->SelectOne(a, 0, 1, 1);
    gSelect->SelectOne(c, 0, 1, 1);
    // Only b is to stay visible, while a and c are both selected and about to be hidden. This
    // exercises the rule that a hidden object may keep neither its table entry nor its selected
    // flag.
    std::vector<EntData*> only{b};
    HandleBlankOnOnly(only);
    EXPECT_EQ(a->m_flags.shown, 0);
    EXPECT_EQ(c->m_flags.shown, 0);
    EXPECT_EQ(b->m_flags.shown, 1);
    expectTableAgreesWithFlags();
    EXPECT_EQ(gSelect->Count(), 0) << "hidden objects leave the table";

    ShowAllTypes(1);
    EXPECT_EQ(a->m_flags.shown, 1);
    EXPECT_EQ(c->m_flags.shown, 1);
    expectTableAgreesWithFlags();
    // Both commands undo.
    UNDO_UndoCmd(0);
    // One undo takes back the show alone, so a returns to the hidden state that the command before
    // it had left.
    EXPECT_EQ(a->m_flags.shown, 0);
}

TEST_F(CtxContextMenuTest, HideByKindOfDimensionsAlsoHidesTextsAndSelectByKindDoesNot)
{
    CtxText* text = add(new CtxText(Pt3D(10, 10, 0), 1, 12, 0));
    auto* dim = add(new ctx_testing::CtxDimension(Pt3D(10, 30, 0)));
    // The text is selected before it is hidden, so the agreement check also covers an object that
    // has to leave the table.
    gSelect->SelectOne(text, 0, 1, 1);
    HideAllTypes(5);
    EXPECT_EQ(text->m_flags.shown, 0);
    EXPECT_EQ(dim->m_flags.shown, 0);
    EXPECT_EQ(a->m_flags.shown, 1);
    expectTableAgreesWithFlags();
    ShowAllTypes(5);
    EXPECT_EQ(text->m_flags.shown, 1);
    SelectAllTypes(5);
    // The text is visible again at this point, so its absence from the table comes from the kind
    // filter and not from being hidden.
    EXPECT_EQ(table(), std::vector<EntData*>{dim});
}

TEST_F(CtxContextMenuTest, ArcAndCircleMenusShowTheirMeasures)
{
    struct Case {
        double start, end;
        std::vector<unsigned> lines;
    };
    const Case cases[] = {
        {0, 90, {2119, 2117, 2118, 2120}}, // an arc: radius, start and end angles, length
        {0, 360, {378, 2114}},             // a circle: diameter and length
    };
    for (const Case& k : cases) {
        CircleClass circle(Pt3D(50, 40, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 10.0, k.start, k.end);
        qozPopupMenu popup(SMARTPOP_ObjectMenu);
        // The counter is passed by reference and moves on by one for each entry added, the leading
        // one included. Starting from 8, the arc's five entries bring it to 13 and the full
        // circle's three to 11.
        unsigned counter = 8;
        _AddEntMenuParameters(&circle, counter, &popup);
        const std::vector<std::string> shown = labels(popup.Menu());
        ASSERT_EQ(shown.size(), k.lines.size() + 1) << k.end;
        // Searching backwards from position 0 can match only at the start of the string, so each
        // line must begin with its label. Index 0 is the entry ahead of the measures, hence the
        // offset of one.
        for (size_t i = 0; i < k.lines.size(); ++i)
            EXPECT_EQ(shown[i + 1].rfind(S(k.lines[i]) + ": ", 0), 0u) << shown[i + 1];
        EXPECT_EQ(counter, 8 + shown.size());
    }
    CircleClass full(Pt3D(50, 40, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 10.0, 0, 360);
    qozPopupMenu popup(SMARTPOP_ObjectMenu);
    unsigned counter = 1;
    _AddEntMenuParameters(&full, counter, &popup);
    EXPECT_NE(labels(popup.Menu())[1].find("20"), std::string::npos) << "the diameter is twice the radius";
}

TEST_F(CtxContextMenuTest, ASolidsEdgeShowsTheEdgeWhileHideActsOnTheSolid)
{
    CtxSolid* solid = add(new CtxSolid(Pt3D(10, 10, 0), Pt3D(30, 30, 20)));
    ASSERT_GT(solid->edges.Count(), 0);
    auto* edge = static_cast<EntData*>(solid->edges.Data(2));
    ASSERT_NE(SMARTPOP_EdgeId(edge), 0);
    EXPECT_EQ(SMARTPOP_GetSolid(edge), solid);

    // The pick left an edge record of the solid.
    gSelect->SelectOne(solid, 1, 1, 1);
    // The record is turned into an edge pick by hand. The id buffer must exist and have room
    // before it is written, which the two assertions guarantee, and partCount then tells how many
    // ids are valid.
    SelectInfoStruct& rec = gSelect->Record(0);
    rec.kind = PICK_KIND_EDGE;
    ASSERT_NE(rec.partIds, nullptr);
    ASSERT_GT(rec.partCapacity, 0);
    rec.partIds[0] = SMARTPOP_EdgeId(edge);
    rec.partCount = 1;
    qozPopupMenu shown(SMARTPOP_ObjectMenu);
    SMARTPOP_BuildObjectMenu(solid, edge, shown);
    char name[512] = {};
    ENTU_GetUIName(*edge, name, sizeof name);
    const qozMenuItem* nameItem = shown.Menu()->FindItem(MENU_CommandNumber(SMARTPOP_ObjectMenu, 8));
    ASSERT_NE(nameItem, nullptr);
    EXPECT_EQ(std::string(nameItem->Label()), std::string(name));

    replay({choice(SMARTPOP_ObjectMenu, 1)});
    // The list holds the solid, not the edge. Hide therefore clears the solid's shown flag and
    // leaves the edge's own flag at 1.
    std::vector<EntData*> objects{solid};
    HandleEntSelectedPopup(objects, nullptr, nullptr, 200, 200);
    EXPECT_EQ(solid->m_flags.shown, 0);
    EXPECT_EQ(edge->m_flags.shown, 1);
}

TEST_F(CtxContextMenuTest, AGroupWithASolidOffersTransparencyAndSwitchesOnlyTheSolid)
{
    CtxSolid* solid = add(new CtxSolid(Pt3D(10, 10, 0), Pt3D(30, 30, 20)));
    auto* group = add(new GroupClass());
    for (EntData* m : {static_cast<EntData*>(a), static_cast<EntData*>(b), static_cast<EntData*>(solid)})
        GROUP_AddMember(group, m);
    EXPECT_EQ(isGroupedTrans(group), 1);
    qozPopupMenu shown(SMARTPOP_ObjectMenu);
    const ObjectMenuItems items = SMARTPOP_BuildObjectMenu(group, nullptr, shown);
    ASSERT_NE(items.transparency, 0u);
    // The builder returns an item number, but a replayed choice needs a position. The item is
    // found by its command number and then converted, so the test does not depend on where the
    // entry stands.
    const int position = shown.Menu()->IndexOf(shown.Menu()->FindItem(MENU_CommandNumber(34, items.transparency)));
    replay({choice(SMARTPOP_ObjectMenu, position)});
    HandleEntSelectedPopup(group, nullptr, nullptr, 200, 200);
    EXPECT_EQ(group->m_transparent, 1);
    EXPECT_EQ(solid->m_transparent, 1);
    EXPECT_EQ(a->m_transparent, 0);
    EXPECT_EQ(b->m_transparent, 0);

    // A group made up only of curves has nothing that can be made transparent, so the query gives
    // 0 where the group with one solid gave 1.
    auto* curves = add(new GroupClass());
    GROUP_AddMember(curves, c);
    EXPECT_EQ(isGroupedTrans(curves), 0);
}

TEST_F(CtxContextMenuTest, ThreeTextsAndALineSumUpAsFourObjects)
{
    std::vector<EntData*> objects;
    for (int i = 0; i < 3; ++i) objects.push_back(add(new CtxText(Pt3D(10, 10.0 * i, 0), 1, 12, 0)));
    objects.push_back(a);
    qozPopupMenu shown(SMARTPOP_ObjectMenu);
    SMARTPOP_BuildSeveralObjectsMenu(objects, shown);
    const std::vector<std::string> l = labels(shown.Menu());
    // Calling back() on an empty vector is undefined, so the test stops here if the menu has no
    // entries. The summary is expected as the last one.
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), "4 " + S(2334));
    // Three texts alone share their type name.
    objects.pop_back();
    qozPopupMenu texts(SMARTPOP_ObjectMenu);
    SMARTPOP_BuildSeveralObjectsMenu(objects, texts);
    char type[512] = {};
    ENTU_TypeToStr(ENT_TEXT, 0, type, sizeof type, 0);
    EXPECT_EQ(labels(texts.Menu()).back(), "3 " + std::string(type) + " " + S(2334));
}

TEST_F(CtxContextMenuTest, TheViewerEditionOffersOnlyHidingShowingAndTheMeasures)
{
    // The edition stays in force until it is popped at the end. The checks after this one are
    // EXPECTs, which do not leave the test when they fail, so the pop is still reached.
    ASSERT_EQ(rtiMgr.PushRuntimeFlavor(rtiShare), 1);
    qozPopupMenu shown(SMARTPOP_ObjectMenu);
    SMARTPOP_BuildObjectMenu(a, nullptr, shown);
    EXPECT_EQ(shown.Menu()->FindMenu(ATTRMENU_Colour), nullptr);
    EXPECT_EQ(shown.Menu()->FindMenu(ATTRMENU_Layer), nullptr);
    EXPECT_FALSE(shown.Menu()->ItemAt(4)->IsEnabled()) << "the editing dialog";
    // A replayed colour or edit choice changes nothing; Hide still works.
    const RGB8 before = a->Color();
    replay({choice(ATTRMENU_Colour, 3), choice(SMARTPOP_ObjectMenu, 4), choice(SMARTPOP_ObjectMenu, 1)});
    // Each menu shown consumes one replayed choice, so three calls use up the three choices in
    // order. The first two must have no effect and the third hides the line.
    for (int i = 0; i < 3; ++i) HandleEntSelectedPopup(a, nullptr, nullptr, 200, 200);
    EXPECT_EQ(a->Color(), before);
    EXPECT_EQ(a->m_flags.shown, 0);
    qozPopupMenu window(SMARTPOP_WindowMenu);
    SMARTPOP_BuildWindowMenu(window);
    EXPECT_EQ(window.Menu()->FindMenu(SMARTPOP_PlaneMenu), nullptr);
    rtiMgr.PopRuntimeFlavor();
}

TEST_F(CtxContextMenuTest, TheInstallReachesTheMenuFromThePumpAndTheEyeDropperFromTheSelectionTool)
{
    CTX_InstallHooks();
    ASSERT_NE(INPUT_Hooks().smartPopRightButton, nullptr);
    EXPECT_EQ(ENTSEL_SelectionToolHooks().eyeDrop, &ENTLIST_EyeDrop);
    // CtxMenuTest keeps no copy of the selection tool's hooks, so the test clears this one itself
    // to keep it from reaching later tests.
    ENTSEL_SelectionToolHooks().eyeDrop = nullptr;
    gSelect->SelectOne(a, 0, 1, 1);
    replay({choice(SMARTPOP_WindowMenu, 18)});
    const auto [x, y] = at(Pt3D(90, 10, 0));
    INPUT_Hooks().smartPopRightButton(x, y);
    EXPECT_EQ(gSelect->Count(), 0);

    // A Control-click that the pump reads opens the menu and never reaches
    // the tool; here the replayed choice hides the line clicked on.
    const auto [lx, ly] = mid(b);
    // Control is held only while the click is queued and let go before the resting moves. Those
    // moves follow the click because the menu's pick polls the pointer after reading it.
    hold(host::kModControl);
    click(lx, ly);
    hold(0);
    for (int i = 0; i < 8; ++i) move(lx, ly);
    // The Deselect all choice above leaves NewOption at 1, as the first test checks. It is cleared
    // so that the pump does not start with that leftover.
    NewOption = 0;
    replay({choice(SMARTPOP_ObjectMenu, 1)});
    const Pumped out = pump();
    EXPECT_NE(out.button, 1) << "the click was the menu's";
    EXPECT_EQ(b->m_flags.shown, 0);
    // The selection was cleared earlier, so the choice concerns only the line under the pointer,
    // and a must stay visible.
    EXPECT_EQ(a->m_flags.shown, 1);
}

} // namespace
