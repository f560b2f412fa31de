/*
 * Exercises the tree control inside a dialog: its layout, painting, mouse and keyboard handling,
 * renaming, box menu and tooltips. A test builds its items with top() and child(), shows the
 * dialog, and then reads row rectangles and pixels or sends events. The dialog owns the tree and
 * the tree its items, so the raw pointers here are good only while the dialog lives. Rows are 23
 * pixels apart, and each level is indented by 22. The last two tests open and close branches step
 * by step and compare the result with a complete new layout.
 */
#include "ui/tree_control.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "base/international_strings.h"
#include "platform/draw_hooks.h"
#include "platform/g2d.h"
#include "ui/controls_fixture.h"

using namespace kestro_test;

namespace {

// An item the user may rename.
class TreeRenamableItem : public qozTreeItem {
public:
    using qozTreeItem::qozTreeItem;
    short _QryAllowEdit(qozRect&) const override { return 1; }
    short _QryMaxLabel() const override { return 64; }
};

class TreeControlTest : public ControlsTest {
protected:
    static constexpr qozRect kBounds{20, 20, 319, 259};

    qozTreeControl* tree()
    {
        // Made on first use and kept in control; the dialog takes it over, so nothing here deletes
        // it.
        if (!control)
            control = add(new qozTreeControl(dialog.get(), 101, 0, kBounds));
        return control;
    }
    qozTreeItem* top(const char* label, qozTreeItem* item = nullptr)
    {
        // The label counts only when no item is passed in; a test with an item class of its own
        // builds the item with its label.
        return tree()->Add(item ? item : new TreeRenamableItem(label));
    }
    static qozTreeItem* child(qozTreeItem* parent, const char* label)
    {
        return parent->AddToSubTree(new TreeRenamableItem(label));
    }
    qozRect client()
    {
        qozRect r;
        EXPECT_TRUE(tree()->GetClientBounds(r));
        return r;
    }
    qozRect row(const qozTreeItem* item)
    {
        qozRect r;
        EXPECT_TRUE(tree()->GetItemBounds(item, r));
        return r;
    }
    // Points of a row: its own expander box and its label.
    qozPoint boxOf(const qozTreeItem* item)
    {
        qozRect r = row(item);
        // Each level takes 22 pixels and the box sits in the next 22, so adding 11 hits its
        // middle. For a child at depth 1 the x is left + 22 + 11 = left + 33.
        return {short(r.left + 22 * item->GetDepth() + 11), short(r.top + 11)};
    }
    qozPoint labelOf(const qozTreeItem* item)
    {
        qozRect r = row(item);
        // The box and one more column of 22 come between the indent and the label, which makes 44,
        // and 8 more land inside the text. At depth 0 that is left + 52.
        return {short(r.left + 22 * item->GetDepth() + 44 + 8), short(r.top + 11)};
    }
    void doubleClick(qozPoint local)
    {
        // Two seconds of rest keep the first press from pairing with an earlier click; the 2 ticks
        // further down are short enough to make the two presses a double click.
        clock.advanceTicks(120);
        qozPoint p = onScreen(dialog->GetSysObj(), local);
        events().post(event(host::kMouseDown, p.x, p.y, 0, 0));
        events().post(event(host::kMouseUp, p.x, p.y));
        drain();
        clock.advanceTicks(2);
        events().post(event(host::kMouseDown, p.x, p.y, 0, 0));
        events().post(event(host::kMouseUp, p.x, p.y));
        drain();
    }
    void key(unsigned char code)
    {
        // Hands the event straight to the dialog's dispatcher instead of the queue, with the tree
        // as its source, so there is nothing to drain afterwards.
        qozEvent e(EVT_KEYDOWN, EVTGRP_MOUSEKEY);
        e.key = static_cast<char>(code);
        e.source = tree()->GetSysObj();
        dialog->SysDispatchEvent(dialog.get(), tree()->GetId(), e);
    }
    void settle()
    {
        tree()->UpdateScrollBars(1);
        tree()->InvalidateRect(1);
    }
    // The mask drops the top byte and the rest is compared as one 0xRRGGBB number, so red weighs
    // most: pure blue 0x0000FF counts as dark, grey 0x404040 does not.
    bool dark(qozPoint p) { return (pixel(*dialog, p.x, p.y) & 0xFFFFFF) < 0x404040; }
    void press(qozPoint local, unsigned modifiers)
    {
        qozEvent e(EVT_MOUSEBTN, EVTGRP_MOUSEKEY);
        e.modifiers = modifiers;
        e.position = onScreen(dialog->GetSysObj(), local);
        e.source = tree()->GetSysObj();
        dialog->SysDispatchEvent(dialog.get(), tree()->GetId(), e);
    }
    void wheel(unsigned modifiers)
    {
        qozEvent e(EVT_MOUSEWHEEL, EVTGRP_MOUSEKEY);
        e.modifiers = modifiers;
        e.source = tree()->GetSysObj();
        dialog->SysDispatchEvent(dialog.get(), tree()->GetId(), e);
    }
    void SetUp() override
    {
        ControlsTest::SetUp();
        // A colour screen: the tree's greys and its blue are drawn as they are.
        PLATFORM_DrawHooks().screenDepth = [] { return short(32); };
    }
    void TearDown() override
    {
        PLATFORM_DrawHooks().screenDepth = nullptr;
        // The hooks are global, so one left in place would act on the next test.
        TREE_Hooks() = TreeControlHooks{};
        SS = nullptr;
        ControlsTest::TearDown();
    }

    // Not owned. A test that destroys or replaces the dialog has to set this to null, or tree()
    // would hand out the deleted control.
    qozTreeControl* control = nullptr;
};

TEST_F(TreeControlTest, DefaultMetricsLayEightRowsAtATwentyThreePixelPitch)
{
    std::vector<qozTreeItem*> children;
    for (const char* label : {"Walls", "Doors"}) {
        qozTreeItem* item = top(label);
        for (const char* c : {"North", "South", "East wing annex"})
            children.push_back(child(item, c));
        item->OpenSubTree(1);
    }
    show();
    settle();
    EXPECT_EQ(tree()->RowCount(), 8);
    int width = 0, height = 0, pitch = 0;
    tree()->CalcCanvasSize(width, height, pitch);
    EXPECT_EQ(height, 184);
    EXPECT_EQ(pitch, 23);
    // The widest row decides the width: indent 22, box 22, one more column of 22, then the label
    // of East wing annex.
    EXPECT_EQ(width, 22 + 22 + 22 + children[2]->QryMinLabelWd());
    EXPECT_GT(children[2]->QryMinLabelWd(), children[0]->QryMinLabelWd());
    qozRect c = client();
    for (long n = 0; n < 8; ++n) {
        qozRect r = row(tree()->GetNthItem(unsigned(n)));
        EXPECT_EQ(r.top, c.top + 23 * n);
        EXPECT_EQ(r.bottom, r.top + 22);
    }
    EXPECT_EQ(tree()->GetNextItem(tree()->GetNthItem(7)), nullptr);
    EXPECT_EQ(tree()->GetPrevItem(tree()->GetNthItem(0)), nullptr);
    EXPECT_FALSE(*tree()->GUIFlags() & OD_VSCROLL_NEEDED) << "184 rows of pixels fit the view";

    // The painted rows: an open box shows a minus and no vertical stroke,
    // the label's text lies in its zone.
    qozTreeItem* walls = tree()->GetNthItem(0);
    // The minus passes through the middle of the box, so it takes the point 2 pixels above to tell
    // plus from minus.
    qozPoint box = boxOf(walls);
    EXPECT_TRUE(dark({box.x, box.y}));
    EXPECT_FALSE(dark({box.x, short(box.y - 2)})) << "an open box has no plus stroke";
    walls->OpenSubTree(0);
    settle();
    EXPECT_TRUE(dark({box.x, short(box.y - 2)})) << "a closed box has";
    bool ink = false;
    qozRect r = row(walls);
    // Starts 3 pixels into the label zone (44 + 3) and leaves out 4 lines at the top and bottom,
    // so a mark at the edge of the row does not count as text.
    for (short x = short(r.left + 47); x < r.left + 80 && !ink; ++x)
        for (short y = short(r.top + 4); y < r.bottom - 4 && !ink; ++y)
            ink = dark({x, y});
    EXPECT_TRUE(ink) << "the label is written";
}

TEST_F(TreeControlTest, BoldLabelsAndRenamesWidenTheCanvas)
{
    qozTreeItem* item = top("Foundation");
    show();
    settle();
    int plain = 0, bold = 0, renamed = 0, height = 0, pitch = 0;
    tree()->CalcCanvasSize(plain, height, pitch);
    tree()->TreeCtrlData().SetStyle(TREE_STYLE_BOLD);
    tree()->CalcCanvasSize(bold, height, pitch);
    EXPECT_GT(bold, plain) << "the level's bold style reaches its items' labels";
    item->SetLabel("Foundation and footings");
    tree()->CalcCanvasSize(renamed, height, pitch);
    EXPECT_GT(renamed, bold);
    // TREE_STYLE_OWN cuts the item off from the level's bits, so the longer name is measured in
    // plain type again.
    item->SetStyle(TREE_STYLE_OWN);
    int own = 0;
    tree()->CalcCanvasSize(own, height, pitch);
    EXPECT_LT(own, renamed) << "an item answering from its own bits is not bold";
}

TEST_F(TreeControlTest, TheDimensionLayersLabelIsWrittenInBlue)
{
    TREE_Hooks().dimensionLayerName = [] { return "Dimensions"; };
    qozTreeItem* dims = top("Dimensions");
    qozTreeItem* walls = top("Walls");
    show();
    settle();
    auto hasBlue = [&](const qozTreeItem* item) {
        qozRect r = row(item);
        for (short x = short(r.left + 47); x < r.left + 120; ++x)
            for (short y = r.top; y <= r.bottom; ++y)
                if (pixel(*dialog, x, y) == 0x0000FFu)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasBlue(dims));
    EXPECT_FALSE(hasBlue(walls));
    EXPECT_EQ(dims->GetDimLayerColor(), (RGB8{0, 0, 255}));
    EXPECT_EQ(walls->GetDimLayerColor(), G2D_GetShadeColor(3));
}

TEST_F(TreeControlTest, ClicksOnBoxAndLabelOpenSelectAndRename)
{
    qozTreeItem* walls = top("Walls");
    std::vector<qozTreeItem*> kids;
    for (const char* c : {"North", "South", "East"})
        kids.push_back(child(walls, c));
    qozTreeItem* doors = top("Doors");
    qozTreeItem* inner = child(doors, "Inner");
    child(inner, "Left");
    child(child(doors, "Outer"), "Right");
    show();
    settle();

    // The box of a closed item: opens, the selection stays.
    ASSERT_TRUE(tree()->SetCurSelect(doors));
    click(boxOf(walls));
    EXPECT_TRUE(walls->IsOpen());
    EXPECT_EQ(tree()->GetCurSelect(), doors);
    EXPECT_FALSE(walls->IsSelected());
    EXPECT_EQ(seen(EVT_TREE_SELCHANGE), 0);
    EXPECT_EQ(tree()->RowCount(), 5);

    // Its label: selected alone, one event.
    click(labelOf(walls));
    EXPECT_EQ(tree()->GetCurSelect(), walls);
    EXPECT_FALSE(doors->IsSelected());
    EXPECT_EQ(seen(EVT_TREE_SELCHANGE), 1);
    EXPECT_FALSE(tree()->InPlaceEditIsActive());

    // The label again: renaming opens after the edit delay.
    click(labelOf(walls));
    EXPECT_EQ(seen(EVT_TREE_SELCHANGE), 1);
    // The click only starts the wait; the field opens when the pump next runs after 12 ticks.
    clock.advanceTicks(12);
    pumpOnce();
    ASSERT_TRUE(tree()->InPlaceEditIsActive());
    qozEditControl* field = tree()->GetInPlaceEditCtrl();
    char text[64] = {};
    field->GetText(text, sizeof text);
    EXPECT_STREQ(text, "Walls");
    field->SetText("walls");
    tree()->EndInPlaceEdit(1);
    EXPECT_STREQ(walls->GetLabel(), "walls") << "a change of letter case is a rename";

    // A double click on the box of a closed item opens its whole branch.
    doubleClick(boxOf(doors));
    EXPECT_TRUE(doors->IsOpen());
    EXPECT_TRUE(inner->IsOpen());
    EXPECT_TRUE(doors->GetSubTree()->Data(1)->IsOpen());
    EXPECT_EQ(tree()->RowCount(), 4 + 5);

    // Left on a closed child selects its parent.
    ASSERT_TRUE(tree()->SetCurSelect(kids[1]));
    key(TREE_KEY_LEFT);
    EXPECT_EQ(tree()->GetCurSelect(), walls);
    EXPECT_FALSE(kids[1]->IsSelected());
    // And left on the open parent closes it.
    key(TREE_KEY_LEFT);
    EXPECT_FALSE(walls->IsOpen());
    EXPECT_EQ(tree()->RowCount(), 1 + 5);
}

TEST_F(TreeControlTest, ArrowKeysWalkTheRowsAndScrollTheSelectionIntoView)
{
    std::vector<qozTreeItem*> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(top(("Layer " + std::to_string(i)).c_str()));
    show();
    ASSERT_NE(tree()->VScrollBar(), nullptr) << "the bars are made when the dialog opens";
    EXPECT_TRUE(tree()->VScrollBar()->IsVisible());
    // Nothing is selected yet, so the first press takes the first row instead of moving on from
    // one.
    key(TREE_KEY_DOWN);
    EXPECT_EQ(tree()->GetCurSelect(), items[0]);
    key(TREE_KEY_END);
    EXPECT_EQ(tree()->GetCurSelect(), items[39]);
    EXPECT_TRUE(tree()->ItemIsVisible(items[39]));
    EXPECT_EQ(tree()->GetBottomItem(), items[39]);
    key(TREE_KEY_DOWN);
    EXPECT_EQ(tree()->GetCurSelect(), items[39]) << "no row after the last";
    key(TREE_KEY_HOME);
    EXPECT_EQ(tree()->GetCurSelect(), items[0]);
    EXPECT_EQ(tree()->GetTopItem(), items[0]);
    EXPECT_EQ(tree()->GetVScroll(), 0);
    for (int i = 0; i < 12; ++i)
        key(TREE_KEY_DOWN);
    EXPECT_EQ(tree()->GetCurSelect(), items[12]);
    EXPECT_TRUE(tree()->ItemIsVisible(items[12]));
    // The view holds ten rows, so row 12 needs a scroll, and it goes just far enough to make that
    // row the last one shown.
    EXPECT_EQ(tree()->GetBottomItem(), items[12]);
}

TEST_F(TreeControlTest, CheckItemsToggleByTheirRowAndDrawTheirMark)
{
    // The check mark is drawn in the left margin, which has to be made wide enough first: 22
    // pixels, with the middle at 11.
    tree()->SetLeftMargin(22);
    auto* a = static_cast<qozTreeItemChecked*>(top("", new qozTreeItemChecked("Layer A", false)));
    auto* b = static_cast<qozTreeItemChecked*>(top("", new qozTreeItemChecked("Layer B", true)));
    show();
    settle();
    qozRect ra = row(a), rb = row(b);
    // The mark fills the box inside the margin of a checked row.
    qozPoint markA{short(ra.left + 11), short(ra.top + 11)};
    qozPoint markB{short(rb.left + 11), short(rb.top + 11)};
    EXPECT_FALSE(dark(markA));
    EXPECT_TRUE(dark(markB));
    click(markA);
    EXPECT_TRUE(a->IsChecked());
    EXPECT_TRUE(dark(markA));
    // The label zone and the margin start where they did: every row aligned.
    EXPECT_EQ(tree()->CalcItemZoneRects(*a, ra).label.left, tree()->CalcItemZoneRects(*b, rb).label.left);
}

TEST_F(TreeControlTest, TheLastOfAHundredThousandOpenRowsScrollsIntoViewAndTakesAClick)
{
    for (int i = 0; i < 1000; ++i) {
        qozTreeItem* group = top(("Group " + std::to_string(i)).c_str());
        for (int j = 0; j < 99; ++j)
            group->AddToSubTree(new qozTreeItem("Object"));
        group->OpenSubTree(1);
    }
    show();
    settle();
    // 1000 groups with 99 children each: 1000 * (1 + 99) = 100000 rows, 2300000 pixels high, where
    // a signed 16-bit coordinate ends at 32767.
    ASSERT_EQ(tree()->RowCount(), 100000);
    int width = 0, height = 0, pitch = 0;
    tree()->CalcCanvasSize(width, height, pitch);
    EXPECT_EQ(height, 100000 * 23) << "the canvas is not cut at 16-bit coordinates";

    // Far past the end on purpose: the control has to limit the offset to the last full view.
    tree()->SetVScroll(INT_MAX);
    qozTreeItem* last = tree()->GetNthItem(99999);
    EXPECT_EQ(tree()->GetBottomItem(), last);
    ASSERT_TRUE(tree()->ItemIsVisible(last));
    qozRect r = row(last);
    EXPECT_EQ(r.bottom, client().bottom) << "flush with the foot of the client area";
    click(labelOf(last));
    EXPECT_EQ(tree()->GetCurSelect(), last);
    EXPECT_EQ(seen(EVT_TREE_SELCHANGE), 1);
    // The selected label is drawn inverted.
    EXPECT_TRUE(dark({short(r.left + 44 + 22 + 4), short(r.top + 4)}));
    EXPECT_EQ(tree()->GetItemNdx(last), 99999);
}

// What the box menu was shown with, and what it answers.
struct TreeMenuScript {
    // Static, because menu is a static function with no object to store in. The labels and flags
    // are copied, so the test can read them after the menu call has returned.
    static inline std::vector<std::string> labels;
    static inline std::vector<bool> enabled;
    static inline short answer = 0;
    static short menu(qozDialog*, qozPoint, const char* const l[6], const bool e[6])
    {
        labels.assign(l, l + 6);
        enabled.assign(e, e + 6);
        return answer;
    }
};

TEST_F(TreeControlTest, TheBoxMenuOffersOpeningAndClosingByItem_BranchAndTree)
{
    InternationalString shipped;
    ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
    SS = &shipped;
    TREE_Hooks().boxMenu = TreeMenuScript::menu;
    struct Case {
        // Choices count from 1 while the arrays count from 0: choice 1 is labels[0] and opens the
        // item, 3 opens its branch, 5 the whole tree, and 0 changes nothing.
        short choice;
        bool a, b, d;
    };
    // a holds b, which holds c; d holds e. All closed to begin with.
    for (const Case& c : {Case{1, true, false, false}, Case{3, true, true, false}, Case{5, true, true, true},
                          Case{0, false, false, false}}) {
        SCOPED_TRACE(c.choice);
        // A new dialog in each round gives closed items again. The old tree goes with the old
        // dialog, so control must be cleared before top() calls tree().
        dialog = std::make_unique<TestDialog>(0, "Controls", "Controls", qozRect{100, 100, 499, 399});
        control = nullptr;
        qozTreeItem* a = top("a");
        qozTreeItem* b = child(a, "b");
        child(b, "c");
        qozTreeItem* d = top("d");
        child(d, "e");
        show();
        settle();
        TreeMenuScript::answer = c.choice;
        // Emptied so that the size check below fails if the menu is not shown in this round.
        TreeMenuScript::enabled.clear();
        press(boxOf(a), EVTMOD_SECONDARY_DOWN);
        ASSERT_EQ(TreeMenuScript::enabled.size(), 6u);
        EXPECT_TRUE(TreeMenuScript::enabled[0]) << "open, for a closed item";
        EXPECT_FALSE(TreeMenuScript::enabled[1]);
        EXPECT_EQ(TreeMenuScript::labels[0], "Open");
        EXPECT_EQ(TreeMenuScript::labels[5], "Close All");
        EXPECT_EQ(a->IsOpen(), c.a);
        EXPECT_EQ(b->IsOpen(), c.b);
        EXPECT_EQ(d->IsOpen(), c.d);
        // Each of the three items has one child, so each open one adds one row. For choice 3, a
        // shows b and b shows c: 2 + 1 + 1 = 4.
        EXPECT_EQ(tree()->RowCount(), 2 + (c.a ? 1 : 0) + (c.b ? 1 : 0) + (c.d ? 1 : 0));
    }
    // On an open item the other entry is the enabled one.
    qozTreeItem* open = tree()->GetNthItem(0);
    open->OpenSubTree(1);
    settle();
    press(boxOf(open), EVTMOD_SECONDARY_DOWN);
    EXPECT_FALSE(TreeMenuScript::enabled[0]);
    EXPECT_TRUE(TreeMenuScript::enabled[1]);
}

TEST_F(TreeControlTest, TooltipsNameWhatAClickOnTheBoxOrTheLabelDoes)
{
    InternationalString shipped;
    ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
    SS = &shipped;
    qozTreeItem* walls = top("Walls");
    child(walls, "North");
    qozTreeItem* leaf = top("Roof");
    show();
    settle();
    auto tip = [&](qozPoint local) {
        qozPoint p = onScreen(dialog->GetSysObj(), local);
        const char* t = tree()->_GetToolTipTxt(p.x, p.y);
        return std::string(t ? t : "(none)");
    };
    const std::string how = ISTR_Text(3219);
    // Text 3221 goes with a closed box, 3220 with an open one and 3218 with a label already
    // selected; 3219 follows each of them and stands alone on a label that is not selected.
    EXPECT_EQ(tip(boxOf(walls)), ISTR_Text(3221) + " / " + how);
    walls->OpenSubTree(1);
    settle();
    EXPECT_EQ(tip(boxOf(walls)), ISTR_Text(3220) + " / " + how);
    EXPECT_EQ(tip(labelOf(leaf)), how);
    tree()->SetCurSelect(leaf);
    EXPECT_EQ(tip(labelOf(leaf)), ISTR_Text(3218) + " / " + how);
    EXPECT_EQ(tip(boxOf(leaf)), "(none)") << "the box of a leaf";
    EXPECT_EQ(tip({short(kBounds.left + 10), short(kBounds.bottom - 10)}), "(none)") << "below the rows";
    EXPECT_FALSE(how.empty());
}

TEST_F(TreeControlTest, PagesWheelAndPlusMinusMoveByTheRowsShown)
{
    std::vector<qozTreeItem*> items;
    for (int i = 0; i < 40; ++i) {
        items.push_back(top(("Layer " + std::to_string(i)).c_str()));
        child(items.back(), "part");
    }
    show();
    settle();
    // The client area holds ten whole rows.
    ASSERT_EQ(tree()->GetBottomItem(), items[9]);
    tree()->SetCurSelect(items[0]);
    // The first press moves to the last whole row in view, item 9. The next makes that row the top
    // one and selects the new last row, 9 + 9 = 18, so one row stays in view from page to page.
    key(TREE_KEY_PAGEDOWN);
    EXPECT_EQ(tree()->GetCurSelect(), items[9]);
    key(TREE_KEY_PAGEDOWN);
    EXPECT_EQ(tree()->GetTopItem(), items[9]);
    EXPECT_EQ(tree()->GetCurSelect(), items[18]);
    key(TREE_KEY_PAGEUP);
    EXPECT_EQ(tree()->GetCurSelect(), items[9]);

    // One wheel event moves the view by one row and leaves the selection: top 9 becomes 10. Two
    // the other way make it 8, and ten rows from 8 end at 17.
    wheel(0x8000);
    EXPECT_EQ(tree()->GetTopItem(), items[10]);
    wheel(0x4000);
    wheel(0x4000);
    EXPECT_EQ(tree()->GetBottomItem(), items[17]);

    // Acts on the selected row, which is still item 9 after the wheel; its one child makes 41
    // rows.
    key('+');
    EXPECT_TRUE(items[9]->IsOpen());
    EXPECT_EQ(tree()->RowCount(), 41);
    key('-');
    EXPECT_FALSE(items[9]->IsOpen());
    EXPECT_EQ(tree()->RowCount(), 40);
}

TEST_F(TreeControlTest, AnItemCanAskToBeRemovedByItsClick)
{
    struct TreeVanishingItem : qozTreeItem {
        TreeVanishingItem(const char* l, bool* gone) : qozTreeItem(l), gone(gone) {}
        ~TreeVanishingItem() override { *gone = true; }
        // Only raises a flag; the tree deletes the item once the call is back, so the item is not
        // destroyed inside its own method.
        short _OnLMouseBtn(qozTreeNotifyFlags& f, qozPoint&, short, short, qozRect&) override
        {
            f |= TREE_NOTIFY_DELETE_ITEM;
            return 1;
        }
        bool* gone;
    };
    bool gone = false;
    top("keep");
    qozTreeItem* vanishing = top("", new TreeVanishingItem("vanish", &gone));
    show();
    settle();
    click(labelOf(vanishing));
    EXPECT_TRUE(gone);
    EXPECT_EQ(tree()->RowCount(), 1);
    EXPECT_EQ(tree()->GetCurSelect(), nullptr);
}

TEST_F(TreeControlTest, ADialogClosedDuringARenameDropsTheRename)
{
    struct TreeWatchedItem : qozTreeItem {
        TreeWatchedItem(const char* l, std::string* applied) : qozTreeItem(l), applied(applied) {}
        // Called with the new text when a rename is applied; recording it shows whether that
        // happened.
        short _DoEditApply(const char* text) override
        {
            *applied = text;
            return 1;
        }
        std::string* applied;
    };
    // Outlives the dialog, which is destroyed inside the test, so the item's pointer to it stays
    // valid to the end.
    std::string applied = "(none)";
    qozTreeItem* item = top("", new TreeWatchedItem("Walls", &applied));
    show();
    settle();
    tree()->SetCurSelect(item);
    ASSERT_TRUE(tree()->BeginInPlaceEdit(0));
    tree()->GetInPlaceEditCtrl()->SetText("typed");
    // The dialog deletes its controls last added first: the field before the tree.
    dialog.reset();
    control = nullptr;
    EXPECT_EQ(applied, "(none)");
}

TEST_F(TreeControlTest, ResetAppliesAnOpenRenameFirst)
{
    qozTreeItem* walls = top("Walls");
    show();
    settle();
    tree()->SetCurSelect(walls);
    ASSERT_TRUE(tree()->BeginInPlaceEdit(0));
    tree()->GetInPlaceEditCtrl()->SetText("Wall");
    ASSERT_TRUE(tree()->EndInPlaceEdit(1));
    EXPECT_STREQ(walls->GetLabel(), "Wall");
    // This second rename is left open, so Reset has to end it as well as empty the tree.
    ASSERT_TRUE(tree()->BeginInPlaceEdit(0));
    tree()->Reset();
    EXPECT_FALSE(tree()->InPlaceEditIsActive());
    EXPECT_EQ(tree()->RowCount(), 0);
    EXPECT_EQ(tree()->GetCurSelect(), nullptr);
}

} // namespace

namespace {

// What a control shows of its rows: each row's item and rectangle, and the
// canvas.
struct TreeShape {
    std::vector<const qozTreeItem*> items;
    std::vector<qozRect> rects;
    int width = 0, height = 0, pitch = 0;
    // Items are compared by address, so two shapes with rows match only for the same tree. The
    // sizes are checked before the loop, which indexes both lists by one count.
    bool operator==(const TreeShape& o) const
    {
        if (items != o.items || width != o.width || height != o.height || pitch != o.pitch ||
            rects.size() != o.rects.size())
            return false;
        for (size_t i = 0; i < rects.size(); ++i)
            if (rects[i].left != o.rects[i].left || rects[i].top != o.rects[i].top ||
                rects[i].right != o.rects[i].right || rects[i].bottom != o.rects[i].bottom)
                return false;
        return true;
    }
};

} // namespace

// Opening or closing one branch lays out only the rows below it: after each
// step of a walk through nested branches (under closed ones too, the widest
// row among them, the last row), the rows, their places and the canvas are
// those a fresh layout gives.
TEST_F(TreeControlTest, OpeningAndClosingABranchLaysTheRowsOutAsAFreshLayoutDoes)
{
    std::vector<qozTreeItem*> tops, middles;
    for (int g = 0; g < 3; ++g) {
        qozTreeItem* t = top(("Group " + std::to_string(g)).c_str());
        tops.push_back(t);
        for (int m = 0; m < 3; ++m) {
            // Part m of group g is middles[3 * g + m]; middles[5] holds the widest leaf, and the
            // leaves of middles[8] are the last rows.
            qozTreeItem* mid = child(t, ("Part " + std::to_string(m)).c_str());
            middles.push_back(mid);
            for (int l = 0; l < 2; ++l)
                child(mid, g == 1 && m == 2 && l == 1 ? "A leaf with a much longer label than the others" : "Leaf");
        }
        t->OpenSubTree(1);
    }
    show();
    settle();
    auto shape = [&] {
        TreeShape s;
        const long n = tree()->RowCount();
        for (long i = 0; i < n; ++i) {
            const qozTreeItem* item = tree()->GetNthItem(unsigned(i));
            s.items.push_back(item);
            s.rects.push_back(row(item));
        }
        tree()->CalcCanvasSize(s.width, s.height, s.pitch);
        return s;
    };
    struct Step {
        qozTreeItem* item;
        short open;
    };
    // Starts from 12 rows: 3 groups and 9 parts. Opening middles[5] and middles[0] gives 16,
    // closing tops[1] hides 5 and leaves 11, middles[4] opens unseen beneath it, and opening
    // tops[1] brings back 3 parts and 4 leaves: 18.
    const Step steps[] = {
        {middles[5], 1}, {middles[0], 1}, {tops[1], 0}, {middles[4], 1}, {tops[1], 1}, {middles[5], 0},
        {tops[2], 0},    {tops[2], 1},    {middles[8], 1}, {tops[0], 0}, {middles[5], 1}, {tops[1], 0},
    };
    for (size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE(testing::Message() << "step " << k);
        steps[k].item->OpenSubTree(steps[k].open);
        // Taken before the margin call, while the rows still stand as the partial update left
        // them.
        const TreeShape spliced = shape();
        // The same margin again: the control lays every row out anew.
        tree()->SetLeftMargin(tree()->SetLeftMargin(0));
        EXPECT_TRUE(spliced == shape());
        for (size_t i = 0; i + 1 < spliced.items.size(); ++i)
            EXPECT_EQ(tree()->GetNextItem(spliced.items[i]), spliced.items[i + 1]);
    }
}

// The same over a tree of a few thousand rows, which the control keeps in
// many blocks: branches at the start and the end, one of 700 rows reaching
// over several blocks, nested ones, each opened and closed; after each step
// the rows, their places, the row found at points down the canvas and the
// canvas are those a fresh layout gives.
TEST_F(TreeControlTest, BranchesOfAManyThousandRowTreeOpenAndCloseAsAFreshLayoutLaysThemOut)
{
    std::vector<qozTreeItem*> groups, nested;
    for (int g = 0; g < 40; ++g) {
        qozTreeItem* t = top(("Group " + std::to_string(g)).c_str());
        groups.push_back(t);
        // The other groups have 40 to 79 leaves, 2323 together; with 700 in group 17 the tree
        // starts with 40 + 700 + 2323 = 3063 rows.
        const int leaves = g == 17 ? 700 : 40 + g;
        for (int l = 0; l < leaves; ++l) {
            qozTreeItem* leaf = child(t, g == 33 && l == 5 ? "A leaf whose label is the widest of all of them" : "Leaf");
            // Leaves 3, 28, 53 and so on get 12 rows of their own, left closed here so that the
            // steps can open them.
            if (l % 25 == 3) {
                nested.push_back(leaf);
                for (int n = 0; n < 12; ++n)
                    child(leaf, "Inner");
            }
        }
        t->OpenSubTree(1);
    }
    show();
    settle();
    // Rows far down lie beyond a 16-bit rectangle: their places in full.
    using Place = std::tuple<const qozTreeItem*, int, int, int, int>;
    auto shape = [&] {
        std::vector<Place> places;
        const long n = tree()->RowCount();
        for (long i = 0; i < n; ++i) {
            const qozTreeItem* item = tree()->GetNthItem(unsigned(i));
            // Row 1425 begins at least 1425 * 23 = 32775 pixels down, past what a signed 16-bit
            // number can hold.
            qozTreeRowRect r;
            EXPECT_TRUE(tree()->GetItemBounds(item, r));
            places.emplace_back(item, r.left, r.top, r.right, r.bottom);
        }
        int width = 0, height = 0, pitch = 0;
        tree()->CalcCanvasSize(width, height, pitch);
        // The canvas travels as one last entry with a null item, so a single comparison covers it
        // too.
        places.emplace_back(nullptr, width, height, pitch, 0);
        return places;
    };
    struct Step {
        qozTreeItem* item;
        short open;
    };
    // Group 17 is closed first with 700 rows and later, with nested[40] and nested[41] open in it,
    // with 724. Closing groups[33] takes away the widest label, so the canvas must shrink and then
    // grow again with it.
    const Step steps[] = {
        {groups[17], 0}, {nested[3], 1},  {groups[0], 0},   {groups[39], 0}, {groups[17], 1}, {nested[40], 1},
        {nested[41], 1}, {groups[33], 0}, {groups[16], 0},  {groups[39], 1}, {groups[0], 1},  {groups[33], 1},
        {nested[3], 0},  {groups[17], 0}, {nested[90], 1},  {groups[16], 1}, {groups[17], 1},
    };
    for (size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE(testing::Message() << "step " << k);
        steps[k].item->OpenSubTree(steps[k].open);
        const std::vector<Place> spliced = shape();
        // The row found at the top of the view, scrolled down the canvas.
        for (size_t i = 0; i + 1 < spliced.size(); i += 97) {
            // The loop stops one short of the end because the last entry is the canvas with its
            // null item.
            qozTreeItem* item = const_cast<qozTreeItem*>(std::get<0>(spliced[i]));
            tree()->SetTopItem(item);
            EXPECT_EQ(tree()->GetTopItem(0), item) << i;
        }
        // Row bounds are relative to the view, so the tree is scrolled back to the top, where
        // spliced was taken, before the shapes are compared.
        tree()->SetTopItem(const_cast<qozTreeItem*>(std::get<0>(spliced.front())));
        tree()->SetLeftMargin(tree()->SetLeftMargin(0));
        EXPECT_TRUE(spliced == shape());
    }
}
