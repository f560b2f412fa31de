/*
 * Builds small trees from alternating levels and items, a qozTree holding qozTreeItem rows and a
 * row holding a further qozTree once it has children, then checks the bookkeeping that ties them
 * together. Each case makes its own root on the stack and hangs items created with new under it
 * through Add and AddToSubTree. Open state, selection, check marks and images are set on one item
 * and read back from another place in the tree, since a change at one level has to show at its
 * parents or children. No screen or dialog fixture is needed.
 */
#include "ui/tree_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The labels of a walk, in the order visited.
class TreeLabelIter : public qozIter {
public:
    // Iterate hands over its second argument as the unnamed pointer, which is unused here. The
    // result is true for each row, and the walks below then reach the last expected label.
    bool Item(void* item, void*) override
    {
        labels.push_back(static_cast<qozTreeItem*>(item)->GetLabel());
        return true;
    }
    std::vector<std::string> labels;
};

// A root of two items, the first with three children (closed), the second
// with none.
struct TreeTwoItems {
    TreeTwoItems()
    {
        first = root.Add(new qozTreeItem("first"));
        // The order matters: the tests index children, so 0 is "a", 1 is "b" and 2 is "c".
        for (const char* label : {"a", "b", "c"})
            children.push_back(first->AddToSubTree(new qozTreeItem(label)));
        second = root.Add(new qozTreeItem("second"));
    }
    qozTree root;
    qozTreeItem* first;
    qozTreeItem* second;
    // Plain pointers for reaching the rows; nothing here deletes through them.
    std::vector<qozTreeItem*> children;
};

TEST(TreeModel, QtyCountsTheRowsOfOpenBranches)
{
    TreeTwoItems t;
    EXPECT_EQ(t.root.Qty(1), 2);
    EXPECT_EQ(t.root.Qty(0), 2);
    short changed = 0;
    // The return value is 0 although the branch does open. The change itself is reported through
    // the third argument.
    EXPECT_EQ(t.first->OpenSubTree(1, 0, &changed), 0);
    EXPECT_EQ(changed, 1);
    // With 1 the rows of open branches count too: 2 top items plus 3 children make 5. With 0 the
    // count stays at the 2 items of the level itself.
    EXPECT_EQ(t.root.Qty(1), 5);
    EXPECT_EQ(t.root.Qty(0), 2);
    EXPECT_EQ(t.children[0]->GetDepth(), 1);
    EXPECT_EQ(t.first->GetDepth(), 0);
}

TEST(TreeModel, WalksAreInDisplayOrderAndSkipClosedBranchesUnlessAsked)
{
    TreeTwoItems t;
    // "b" is opened while its parent "first" is still closed, so "b1" is hidden by the closed
    // ancestor and not by its own level.
    t.children[1]->AddToSubTree(new qozTreeItem("b1"));
    t.children[1]->OpenSubTree(1);
    struct Case {
        bool firstOpen;
        short includeClosed;
        std::vector<std::string> labels;
    };
    // A parent comes before its children, and these before the parent's next sibling. Including
    // closed branches gives the same six labels as opening "first".
    for (const Case& c : {Case{false, 0, {"first", "second"}},
                          Case{false, 1, {"first", "a", "b", "b1", "c", "second"}},
                          Case{true, 0, {"first", "a", "b", "b1", "c", "second"}}}) {
        t.first->OpenSubTree(c.firstOpen ? 1 : 0);
        TreeLabelIter iter;
        t.root.Iterate(iter, nullptr, 1, c.includeClosed);
        EXPECT_EQ(iter.labels, c.labels);
    }
    // FindItem looks for the item data pointer, so the address of this local serves as a unique
    // key; the value 7 plays no part.
    int b1 = 7;
    t.children[1]->GetSubTree()->Data(0)->SetItemData(&b1);
    // The last case of the loop left "first" open, so it must be closed again before the search
    // can meet a closed branch.
    t.first->OpenSubTree(0);
    EXPECT_EQ(t.root.FindItem(&b1, 1, 0, 0), nullptr) << "inside a closed branch";
    EXPECT_EQ(t.root.FindItem(&b1, 1, 1, 0), t.children[1]->GetSubTree()->Data(0));
}

TEST(TreeModel, CheckingAClosedParentChecksItsWholeBranchAnOpenOneOnlyItself)
{
    struct Case {
        bool open;
        bool childrenFollow;
    };
    // The open state at the moment of SetChecked decides how far the check mark spreads. That is
    // why the levels are opened or closed first.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.open);
        qozTree root;
        auto* parent = static_cast<qozTreeItemChecked*>(root.Add(new qozTreeItemChecked("parent")));
        auto* child = static_cast<qozTreeItemChecked*>(parent->AddToSubTree(new qozTreeItemChecked("child")));
        auto* grandchild = static_cast<qozTreeItemChecked*>(child->AddToSubTree(new qozTreeItemChecked("grandchild")));
        child->OpenSubTree(1); // a nested open level still follows a closed ancestor
        parent->OpenSubTree(c.open ? 1 : 0);
        parent->SetChecked(true);
        EXPECT_TRUE(parent->IsChecked());
        EXPECT_EQ(child->IsChecked(), c.childrenFollow);
        EXPECT_EQ(grandchild->IsChecked(), c.childrenFollow);
        // A closed parent whose branch differs is mixed.
        parent->OpenSubTree(0);
        // In the open case the parent is checked and its descendants are not, so closing it gives
        // a mixed state. In the closed case all three are checked and nothing differs.
        EXPECT_EQ(parent->IsMixed(), !c.childrenFollow);
    }
}

TEST(TreeModel, ARenameAppliesEveryChangeOfTheTextLetterCaseToo)
{
    struct Case {
        const char* typed;
        const char* label;
    };
    // Each case gets a fresh item named "Layer 2". The last one types the same text again, which
    // still returns 1 and leaves the label as it was.
    for (const Case& c : {Case{"layer 2", "layer 2"}, Case{"LAYER 2", "LAYER 2"}, Case{"Walls", "Walls"},
                          Case{"Layer 2", "Layer 2"}}) {
        qozTree root;
        qozTreeItem* item = root.Add(new qozTreeItem("Layer 2"));
        EXPECT_EQ(item->DoEditApply(c.typed), 1);
        EXPECT_STREQ(item->GetLabel(), c.label);
    }
}

TEST(TreeModel, ImagesComeFromTheItemItsLevelThenItsParents)
{
    // The level's defaults are 11 for opened and 12 for closed. An item's own id of 0 counts as
    // unset: "top" has 21 and 0, so its closed image falls through to 12.
    qozTree root(11, 12);
    qozTreeItem* top = root.Add(new qozTreeItem("top", nullptr, 21, 0));
    qozTreeItem* child = top->AddToSubTree(new qozTreeItem("child"));
    qozTreeItem* own = top->AddToSubTree(new qozTreeItem("own", nullptr, 31, 32));
    EXPECT_EQ(child->GetOpenedImgId(1), 21) << "the parent item's own image";
    EXPECT_EQ(child->GetClosedImgId(1), 12) << "the root level's default";
    // With 0 the search stops at the item itself, which has no image, so 21 from the parent is not
    // used.
    EXPECT_EQ(child->GetOpenedImgId(0), 0);
    EXPECT_EQ(own->GetOpenedImgId(1), 31);
    EXPECT_EQ(top->GetClosedImgId(1), 12);
}

TEST(TreeModel, MovingAndRemovingKeepTheLevelConsistent)
{
    TreeTwoItems t;
    EXPECT_EQ(t.root.MoveItemUp(t.first), 0);
    EXPECT_EQ(t.root.Data(0), t.first) << "the first item stays first";
    // The order becomes second, first, so the moved item now has a previous sibling and no next
    // one.
    t.root.MoveItemDown(t.first);
    EXPECT_EQ(t.root.Data(0), t.second);
    EXPECT_EQ(t.first->GetPrevSibling(), t.second);
    EXPECT_EQ(t.first->GetNextSibling(), nullptr);

    // The selection count follows a selected item out of its level.
    t.children[2]->SetSelected(1);
    EXPECT_EQ(t.root.SelectedCount(), 1);
    // Remove detaches the item without deleting it: the pointer is used again below, and the
    // caller has to attach or delete it.
    t.first->GetSubTree()->Remove(t.children[2]);
    EXPECT_EQ(t.root.SelectedCount(), 0);
    EXPECT_EQ(t.children[2]->GetParentTree(), nullptr);
    // The item kept its selected state while detached, so the root's count returns to 1 as soon as
    // it hangs under "second".
    t.second->AddToSubTree(t.children[2]);
    EXPECT_EQ(t.root.SelectedCount(), 1);
    EXPECT_EQ(t.children[2]->GetParentItem(), t.second);
}

TEST(TreeModel, ClearingTheSelectionReachesClosedBranchesAndTellsEachItem)
{
    struct TreeCountingItem : qozTreeItem {
        using qozTreeItem::qozTreeItem;
        // Counts the notifications, so the test can tell a silent change of the selected flag from
        // a reported one.
        void _OnSelectChange() override { ++changes; }
        int changes = 0;
    };
    qozTree root;
    auto* top = static_cast<TreeCountingItem*>(root.Add(new TreeCountingItem("top")));
    auto* hidden = static_cast<TreeCountingItem*>(top->AddToSubTree(new TreeCountingItem("hidden")));
    auto* other = static_cast<TreeCountingItem*>(root.Add(new TreeCountingItem("other")));
    hidden->SetSelected(1);
    other->SetSelected(1);
    qozList cleared;
    // The list receives the cleared items in tree order: "hidden" lies under "top" and so comes
    // before "other", although its branch was never opened.
    EXPECT_TRUE(root.ClrSelect(&cleared, 0));
    EXPECT_EQ(cleared.Count(), 2);
    EXPECT_EQ(cleared.Data(0), hidden);
    EXPECT_FALSE(hidden->IsSelected());
    // One notification came from SetSelected and one from the clearing.
    EXPECT_EQ(hidden->changes, 2);
    EXPECT_EQ(other->changes, 2);
    EXPECT_EQ(root.SelectedCount(), 0);
    // Nothing is selected any more, so the result is false; a null list is accepted.
    EXPECT_FALSE(root.ClrSelect(nullptr, 0));
}

TEST(TreeModel, ARefusedChildIsDeletedOrHandedBackUnattached)
{
    struct TreeRefusingItem : qozTreeItem {
        using qozTreeItem::qozTreeItem;
        // Returning null from this hook refuses the child. The last argument of AddToSubTree then
        // decides what becomes of it.
        qozTreeItem* _AddToSubTree(qozTreeItem*) override { return nullptr; }
    };
    qozTree root;
    qozTreeItem* parent = root.Add(new TreeRefusingItem("parent"));
    EXPECT_EQ(parent->AddToSubTree(new qozTreeItem("x"), 1), nullptr);
    auto* kept = new qozTreeItem("y");
    // With 0 the refused child comes back to the caller, who still owns it and must delete it, as
    // done below. With 1, as above, null comes back and the child must not be touched again.
    EXPECT_EQ(parent->AddToSubTree(kept, 0), kept);
    EXPECT_EQ(kept->GetParentTree(), nullptr);
    EXPECT_EQ(parent->GetSubTree(), nullptr) << "the level made for the child went again";
    delete kept;
    EXPECT_EQ(parent->AddToSubTree(nullptr), nullptr);
}

TEST(TreeModel, ADoubleClickInsideAnotherIsNotHandled)
{
    struct TreeNestingItem : qozTreeItem {
        using qozTreeItem::qozTreeItem;
        // Runs the other item's double click from inside this one's handler, which is how the
        // nested call arises.
        short _OnDblClick(qozTreeNotifyFlags& f, qozPoint& p, qozRect& z) override
        {
            ++calls;
            if (other)
                inner = other->OnDblClick(f, p, z);
            return 1;
        }
        TreeNestingItem* other = nullptr;
        int calls = 0;
        // Starts at -1 so that a nested call that returned 0 can be told from one that was never
        // made.
        short inner = -1;
    };
    qozTree root;
    auto* a = static_cast<TreeNestingItem*>(root.Add(new TreeNestingItem("a")));
    auto* b = static_cast<TreeNestingItem*>(root.Add(new TreeNestingItem("b")));
    a->other = b;
    qozTreeNotifyFlags flags = 0;
    qozPoint p{0, 0};
    qozRect zone;
    EXPECT_EQ(a->OnDblClick(flags, p, zone), 1);
    // The inner call goes to a different item and is still turned away, so the guard is shared
    // between items and not kept per item.
    EXPECT_EQ(a->inner, 0);
    EXPECT_EQ(b->calls, 0);
    EXPECT_EQ(b->OnDblClick(flags, p, zone), 1) << "the guard is down again";
}

TEST(TreeModel, AnAttachedLevelBecomesTheSubtreeAndTheOldOneIsOnlyDetached)
{
    TreeTwoItems t;
    // Fetched before the exchange, because afterwards the item leads to the new level only.
    qozTree* old = t.first->GetSubTree();
    auto* level = new qozTree(0, 0);
    level->Add(new qozTreeItem("x"));
    // The second argument opens the new level, so the root then counts 2 top items and "x", which
    // makes 3.
    t.first->SetSubTree(level, 1);
    short open = 0;
    EXPECT_EQ(t.first->GetSubTree(open), level);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(level->GetOwner(), t.first);
    EXPECT_EQ(level->Data(0)->GetParentItem(), t.first);
    EXPECT_EQ(t.root.Qty(1), 3);
    EXPECT_EQ(old->GetOwner(), nullptr);
    EXPECT_EQ(old->Count(), 3) << "its items stay with it";
    // The detached level has no owner, so the test has to delete it itself.
    delete old;
}

} // namespace
