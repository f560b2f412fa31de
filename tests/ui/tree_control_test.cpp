#include "ui/tree_control.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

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
        if (!control)
            control = add(new qozTreeControl(dialog.get(), 101, 0, kBounds));
        return control;
    }
    qozTreeItem* top(const char* label, qozTreeItem* item = nullptr)
    {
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
        return {short(r.left + 22 * item->GetDepth() + 11), short(r.top + 11)};
    }
    qozPoint labelOf(const qozTreeItem* item)
    {
        qozRect r = row(item);
        return {short(r.left + 22 * item->GetDepth() + 44 + 8), short(r.top + 11)};
    }
    void doubleClick(qozPoint local)
    {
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
    bool dark(qozPoint p) { return (pixel(*dialog, p.x, p.y) & 0xFFFFFF) < 0x404040; }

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
    qozPoint box = boxOf(walls);
    EXPECT_TRUE(dark({box.x, box.y}));
    EXPECT_FALSE(dark({box.x, short(box.y - 2)})) << "an open box has no plus stroke";
    walls->OpenSubTree(0);
    settle();
    EXPECT_TRUE(dark({box.x, short(box.y - 2)})) << "a closed box has";
    bool ink = false;
    qozRect r = row(walls);
    for (short x = short(r.left + 47); x < r.left + 80 && !ink; ++x)
        for (short y = short(r.top + 4); y < r.bottom - 4 && !ink; ++y)
            ink = dark({x, y});
    EXPECT_TRUE(ink) << "the label is written";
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
    click(boxOf(walls));
    EXPECT_TRUE(walls->IsOpen());
    EXPECT_EQ(tree()->GetCurSelect(), nullptr);
    EXPECT_EQ(seen(EVT_TREE_SELCHANGE), 0);
    EXPECT_EQ(tree()->RowCount(), 5);

    // Its label: selected, one event.
    click(labelOf(walls));
    EXPECT_EQ(tree()->GetCurSelect(), walls);
    EXPECT_EQ(seen(EVT_TREE_SELCHANGE), 1);
    EXPECT_FALSE(tree()->InPlaceEditIsActive());

    // The label again: renaming opens after the edit delay.
    click(labelOf(walls));
    EXPECT_EQ(seen(EVT_TREE_SELCHANGE), 1);
    clock.advanceTicks(12);
    qozTimer::Timers().TickTock();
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
    settle();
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
    EXPECT_EQ(tree()->GetBottomItem(), items[12]);
}

TEST_F(TreeControlTest, CheckItemsToggleByTheirRowAndDrawTheirMark)
{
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
    ASSERT_EQ(tree()->RowCount(), 100000);
    int width = 0, height = 0, pitch = 0;
    tree()->CalcCanvasSize(width, height, pitch);
    EXPECT_EQ(height, 100000 * 23) << "the canvas is not cut at 16-bit coordinates";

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

} // namespace
