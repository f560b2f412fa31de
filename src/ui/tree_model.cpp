/*
 * Keeps the rows of a tree as alternating levels and items: a level owns its items, an item may
 * own one level below it, and both point back up. Changes that alter what is selected in a branch
 * go through Add, Remove, Reset, SetSubTree and setSelectedFlag, which pass the difference to the
 * levels above. Two counters tell a control when a kept layout or a measured label width has
 * expired. Iterate and FindItem share one depth-first walk, visit. Hooks of derived items run in
 * the middle of several operations, so the order of the state changes around them matters.
 */
#include "ui/tree_model.h"

#include <cstring>
#include <utility>
#include <functional>

namespace {

unsigned long g_shapeStamp = 1;
// Starts at 1 because 0 in an item's labelWdEpoch means "not measured" and must not match a live
// epoch.
unsigned long g_labelEpoch = 1;
// One double click is handled at a time.
bool g_dblClickBusy = false;

// Which items of a walk to visit: the open branches, or all.
bool descends(const qozTreeItem& item, short recursive, short includeClosed)
{
    // The HasChildren test also guarantees a non-null subTree, which visit follows without
    // checking. With recursive 0 the walk stays on one level, whatever includeClosed says.
    return recursive && item.HasChildren() && (item.IsOpen() || includeClosed);
}

// Ends the walk at the first item whose data pointer equals the wanted one. Addresses are
// compared, not contents, so a search for null finds the first item without data.
class FindByDataIter : public qozIter {
public:
    explicit FindByDataIter(const void* d) : data(d) {}
    bool Item(void* item, void*) override
    {
        auto* it = static_cast<qozTreeItem*>(item);
        if (it->GetItemData() == data) {
            found = it;
            return false;
        }
        return true;
    }
    const void* data;
    qozTreeItem* found = nullptr;
};

} // namespace

namespace {
// The item whose opening or closing made the shape stamp what it is; null
// when the last change was of another kind.
const qozTreeItem* g_toggledItem = nullptr;
}  // namespace

unsigned long TREE_ShapeStamp() { return g_shapeStamp; }
// Forgets the toggled item as it raises the stamp. Remove and Reset end here, so a pointer to an
// item that may be deleted is not handed out later.
void TREE_TouchShape()
{
    ++g_shapeStamp;
    g_toggledItem = nullptr;
}
void TREE_TouchShapeToggled(const qozTreeItem* item)
{
    ++g_shapeStamp;
    g_toggledItem = item;
}
// The item is known for the current stamp alone: if a toggle made the stamp 8 and another change
// made it 9, asking for either 8 or 9 gives null.
const qozTreeItem* TREE_ToggledItem(unsigned long stamp)
{
    return stamp == g_shapeStamp ? g_toggledItem : nullptr;
}
unsigned long TREE_LabelEpoch() { return g_labelEpoch; }

namespace {

// Bold and italic change label widths, and the bits that choose where an
// item reads them.
constexpr unsigned kLabelFontBits = TREE_STYLE_OWN | TREE_STYLE_BOLD | TREE_STYLE_ITALIC;

// The epoch makes measured widths stale and the shape stamp makes controls lay out their rows
// again; a change of font style needs both.
void labelFontChanged()
{
    ++g_labelEpoch;
    TREE_TouchShape();
}

} // namespace

// ------------------------------------------------------------ levels

qozTree::qozTree(long openedImg, long closedImg) : defOpenedImg(openedImg), defClosedImg(closedImg)
{
    // Levels of many thousand rows: grow by doubling, not in small steps.
    SetIncr(-1);
}

qozTree::~qozTree() { Reset(); }

// Sets the link upward and the default images only. The owner's subTree pointer and the selection
// counts above are left to the caller; AddToSubTree uses it on a level that is still empty.
void qozTree::_qozTree(qozTreeItem* ownerItem, long openedImg, long closedImg)
{
    owner = ownerItem;
    defOpenedImg = openedImg;
    defClosedImg = closedImg;
}

qozTreeItem* qozTree::Add(qozTreeItem* item, short deleteOnFail)
{
    if (!item)
        return nullptr;
    long index = 0;
    if (!qozList::Add(item, &index)) {
        if (deleteOnFail)
            delete item;
        return nullptr;
    }
    item->parentTree = this;
    item->indexHint = index;
    // The item may arrive with a branch of its own: if it is selected and two items below it are,
    // 3 is added here and to each level above.
    addSelected(item->branchSelected());
    TREE_TouchShape();
    return item;
}

// Afterwards the caller owns the item together with its subtree, and the levels above no longer
// count its selections.
short qozTree::Remove(qozTreeItem* item)
{
    long index = 0;
    if (!item || !FindIndex(item, index))
        return 0;
    addSelected(-item->branchSelected());
    qozList::Delete(index);
    item->parentTree = nullptr;
    item->indexHint = -1;
    TREE_TouchShape();
    return 1;
}

void qozTree::Reset()
{
    for (long i = Count() - 1; i >= 0; --i) {
        qozTreeItem* item = Data(i);
        qozList::Delete(i);
        if (item) {
            addSelected(-item->branchSelected());
            // Must come before the delete. The item's destructor deletes its subtree, whose own
            // Reset subtracts selections upward again; with parentTree null that climb ends at the
            // item, and the levels above do not lose the same count twice.
            item->parentTree = nullptr;
            delete item;
        }
    }
    TREE_TouchShape();
}

bool qozTree::FindIndex(const qozTreeItem* item, long& index) const
{
    if (!item)
        return false;
    // The item remembers where it was found last; most lookups end there.
    if (item->parentTree == this && item->indexHint >= 0 && Data(item->indexHint) == item) {
        index = item->indexHint;
        return true;
    }
    // The hint is stale after a neighbour was removed or moved, so the list is searched and the
    // hint renewed. The hint is mutable, which lets this const lookup store it.
    if (!Find(item, &index))
        return false;
    item->indexHint = index;
    return true;
}

long qozTree::Qty(short openOnly) const
{
    long n = Count();
    if (!openOnly)
        return n;
    // Three items, one of them open with four closed children, give 3 + 4 = 7. A closed item hides
    // its whole branch, even where items further down are still marked open.
    for (long i = 0; i < Count(); ++i) {
        const qozTreeItem* item = Data(i);
        if (item && item->IsOpen() && item->HasChildren())
            n += item->subTree->Qty(1);
    }
    return n;
}

bool qozTree::OpenSubTrees(short openIt, short recursive)
{
    bool changed = false;
    for (long i = 0; i < Count(); ++i) {
        qozTreeItem* item = Data(i);
        // Items with an empty subtree are passed over, so their open flag stays as it is and
        // _OnExpand is not called for them.
        if (!item || !item->HasChildren())
            continue;
        short c = 0;
        item->OpenSubTree(openIt, recursive, &c);
        changed = changed || c;
    }
    return changed;
}

bool qozTree::ClrSelect(qozList* cleared, short stopAtFirst)
{
    bool any = false;
    // SetSelected(0) lowers selectedCount through setSelectedFlag, so the loop ends as soon as
    // this level and its branches hold no selection, without reading the remaining rows.
    for (long i = 0; i < Count() && selectedCount > 0; ++i) {
        qozTreeItem* item = Data(i);
        if (!item)
            continue;
        if (item->selected) {
            item->SetSelected(0);
            if (cleared)
                cleared->Add(item);
            any = true;
            if (stopAtFirst)
                return true;
        } else if (item->subTree && item->subTree->selectedCount > 0) {
            if (item->subTree->ClrSelect(cleared, stopAtFirst)) {
                any = true;
                if (stopAtFirst)
                    return true;
            }
        }
    }
    return any;
}

// Visits an item before its branch. The flag go is shared by reference through the recursion, so a
// refusal deep down ends the loops of the levels above too.
bool qozTree::visit(qozIter& iter, void* user, short recursive, short includeClosed, bool& go)
{
    for (long i = 0; i < Count() && go; ++i) {
        qozTreeItem* item = Data(i);
        if (!item)
            continue;
        if (!iter.Item(item, user)) {
            go = false;
            break;
        }
        // The item is read again after the callback, so a callback that returns true must leave it
        // alive.
        if (descends(*item, recursive, includeClosed))
            item->subTree->visit(iter, user, recursive, includeClosed, go);
    }
    return go;
}

bool qozTree::Iterate(qozIter& iter, void* user, short recursive, short includeClosed)
{
    // Pre can refuse the walk; Post runs in either case and supplies the result.
    if (iter.Pre(Qty(recursive), user)) {
        bool go = true;
        visit(iter, user, recursive, includeClosed, go);
    }
    return iter.Post(user);
}

qozTreeItem* qozTree::FindItem(const void* wanted, short recursive, short includeClosed, short fromRoot)
{
    qozTree* start = fromRoot ? GetRootTree() : this;
    FindByDataIter iter(wanted);
    bool go = true;
    // Calls visit directly, so the Pre and Post steps of Iterate are skipped.
    start->visit(iter, nullptr, recursive, includeClosed, go);
    return iter.found;
}

qozTree* qozTree::GetRootTree()
{
    qozTree* level = this;
    while (level->owner && level->owner->parentTree)
        level = level->owner->parentTree;
    return level;
}

short qozTree::MoveItemUp(const qozTreeItem* item, short, short)
{
    long index = 0;
    if (!FindIndex(item, index) || index == 0)
        return 0;
    void* prev = qozList::Data(index - 1);
    // The two entries swap places while the items keep their old index hints; FindIndex compares a
    // hint with the list before using it and so notices.
    Set(index - 1, item);
    Set(index, prev);
    TREE_TouchShape();
    return 0;
}

short qozTree::MoveItemDown(const qozTreeItem* item, short, short)
{
    long index = 0;
    if (!FindIndex(item, index) || index + 1 >= Count())
        return 0;
    void* next = qozList::Data(index + 1);
    Set(index + 1, item);
    Set(index, next);
    TREE_TouchShape();
    return 0;
}

void qozTree::SetLabelFGColor(const RGB8& colour, short recursive)
{
    for (long i = 0; i < Count(); ++i)
        if (qozTreeItem* item = Data(i))
            item->SetLabelFGColor(colour, recursive);
}

void qozTree::SetLabelFGColor(char r, char g, char b, short recursive)
{
    // Where char is signed, a component of 200 arrives as -56; the cast to uint8_t turns it back
    // into 200.
    SetLabelFGColor(RGB8{uint8_t(r), uint8_t(g), uint8_t(b)}, recursive);
}

long qozTree::SetDefOpenedImgId(long id)
{
    return std::exchange(defOpenedImg, id);
}

long qozTree::SetDefClosedImgId(long id)
{
    return std::exchange(defClosedImg, id);
}

void qozTree::SetStyle(unsigned bits)
{
    unsigned before = style;
    style |= bits;
    // Only bits that really flip count. Setting 0x14 on a level that has 0x4 flips 0x10, which is
    // outside the mask 0xD, so neither counter moves.
    if ((before ^ style) & kLabelFontBits)
        labelFontChanged();
}

void qozTree::ClrStyle(unsigned bits)
{
    unsigned before = style;
    style &= ~bits;
    if ((before ^ style) & kLabelFontBits)
        labelFontChanged();
}

bool qozTree::QryStyle(unsigned bits, short own) const
{
    // A level with TREE_STYLE_OWN, or one at the top, ends the climb. All the bits asked for must
    // be set: a query for 0xC on a style of 0x4 is false.
    if (own || (style & TREE_STYLE_OWN) || !owner || !owner->parentTree)
        return (style & bits) == bits;
    return owner->parentTree->QryStyle(bits, 0);
}

void qozTree::addSelected(long d)
{
    if (d == 0)
        return;
    // Climbs from level to owner to the owner's level, so that each count covers its whole branch.
    // ClrSelect relies on this when it skips branches with a count of 0.
    for (qozTree* level = this; level; level = level->owner ? level->owner->parentTree : nullptr)
        level->selectedCount += d;
}

// ------------------------------------------------------------ items

qozTreeItem::qozTreeItem(const char* text, const void* itemData, long opened, long closed)
    : data(itemData), openedImg(opened), closedImg(closed)
{
    // During construction a virtual call reaches this class's _SetLabel, not an override in a
    // derived class.
    if (text)
        _SetLabel(text);
}

// Frees the branch but does not take the item out of its level; code that deletes an item itself
// has to call Remove first.
qozTreeItem::~qozTreeItem() { delete subTree; }

void qozTreeItem::_ReloadTree()
{
    if (qozTree* root = GetRootTree())
        root->_ReloadTree();
}

bool qozTreeItem::_QrySelect(qozTreeNotifyFlags& flags, qozPoint&, qozRect&)
{
    // The mask drops the request bits that share the flag word, so the comparison sees the zone
    // alone. A click on the expander box or a margin does not select.
    unsigned zone = flags & (TREE_ZONE_LMARGIN | TREE_ZONE_BRANCHES | TREE_ZONE_BOX | TREE_ZONE_ICON |
                             TREE_ZONE_LABEL | TREE_ZONE_RMARGIN);
    return zone == TREE_ZONE_ICON || zone == TREE_ZONE_LABEL;
}

bool qozTreeItem::_QryPopup(qozTreeNotifyFlags&, qozPoint& p, qozRect& zone) { return zone.Contains(p); }

void qozTreeItem::_SetLabel(const char* text)
{
    // Keeps a null label apart from an empty one: GetLabel returns null for the first and "" for
    // the second.
    hasLabel = text != nullptr;
    label = text ? text : "";
    labelWdEpoch = 0;
    TREE_TouchShape();
}

const char* qozTreeItem::_GetToolTipTxt(qozTreeNotifyFlags&, qozRect&, qozPoint&) { return GetToolTipTxt(); }

short qozTreeItem::_DoEditApply(const char* text)
{
    // Any change of the text is a rename, a change of letter case too.
    const char* current = GetLabel();
    if (!text)
        return 1;
    // Unchanged text does not reach SetLabel, so the shape stamp stays and no control lays out
    // again for an edit that altered nothing.
    if (!current || std::strcmp(current, text) != 0)
        SetLabel(text);
    return 1;
}

short qozTreeItem::OnDblClick(qozTreeNotifyFlags& flags, qozPoint& p, qozRect& zone)
{
    // The flag is shared by the items of all trees. A hook that leads to another double click
    // before it returns gets 0 for the inner one.
    if (g_dblClickBusy)
        return 0;
    g_dblClickBusy = true;
    short result = _OnDblClick(flags, p, zone);
    g_dblClickBusy = false;
    return result;
}

void qozTreeItem::SetLabel(const char* text) { _SetLabel(text); }

qozTreeItem* qozTreeItem::AddToSubTree(qozTreeItem* child, short deleteOnFail)
{
    if (!child)
        return nullptr;
    bool created = false;
    if (!subTree) {
        // The owner is linked before the child is added, so that the child's selections climb to
        // the levels above this item.
        subTree = new qozTree(0, 0);
        subTree->_qozTree(this, 0, 0);
        created = true;
    }
    // The hook can refuse the child by returning null; otherwise its result is only tested, and
    // the child itself is added. Add gets 0 so that the decision to delete is made once, further
    // down.
    if (_AddToSubTree(child) && subTree->Add(child, 0))
        return child;
    // Removes only a level made by this call, so a refused first child leaves the item without a
    // subtree, as before.
    if (created) {
        delete subTree;
        subTree = nullptr;
    }
    if (deleteOnFail) {
        delete child;
        return nullptr;
    }
    return child;
}

void qozTreeItem::SetSubTree(qozTree* tree, short openIt)
{
    if (subTree) {
        // The old branch's selections leave the counts above, while the detached level keeps its
        // own count. From here the caller owns that level, and the item's destructor will delete
        // the new one.
        if (parentTree)
            parentTree->addSelected(-subTree->selectedCount);
        subTree->owner = nullptr;
    }
    subTree = tree;
    if (subTree) {
        subTree->owner = this;
        if (parentTree)
            parentTree->addSelected(subTree->selectedCount);
    }
    open = openIt;
    TREE_TouchShape();
}

qozTree* qozTreeItem::GetSubTree(short& isOpen) const
{
    if (!HasChildren()) {
        isOpen = 0;
        return nullptr;
    }
    isOpen = open;
    return subTree;
}

// A top-level item has depth 0, its grandchild depth 2.
short qozTreeItem::GetDepth() const
{
    short depth = 0;
    for (const qozTreeItem* p = GetParentItem(); p; p = p->GetParentItem())
        ++depth;
    return depth;
}

bool qozTreeItem::FindIndex(long& index) const { return parentTree && parentTree->FindIndex(this, index); }

qozTreeItem* qozTreeItem::GetPrevSibling() const
{
    long index = 0;
    if (!FindIndex(index) || index == 0)
        return nullptr;
    return parentTree->Data(index - 1);
}

qozTreeItem* qozTreeItem::GetNextSibling() const
{
    long index = 0;
    if (!FindIndex(index))
        return nullptr;
    return parentTree->Data(index + 1);
}

qozTreeItem* qozTreeItem::FindItem(const void* wanted, short recursive, short includeClosed, short fromRoot)
{
    return parentTree ? parentTree->FindItem(wanted, recursive, includeClosed, fromRoot) : nullptr;
}

bool qozTreeItem::Iterate(qozIter& iter, void* user, short includeSelf, short includeClosed)
{
    long count = (open && subTree ? subTree->Qty(1) : 0) + (includeSelf ? 1 : 0);
    if (iter.Pre(count, user)) {
        bool go = true;
        if (includeSelf && !iter.Item(this, user))
            go = false;
        if (go && subTree && (open || includeClosed))
            subTree->visit(iter, user, 1, includeClosed, go);
    }
    return iter.Post(user);
}

short qozTreeItem::OpenSubTree(short openIt, short recursive, short* changed)
{
    short previous = open;
    bool any = false;
    if (subTree) {
        // The hook runs while the item is still marked closed, which lets a derived class fill the
        // subtree before its rows are counted or shown.
        if (!open && openIt)
            _OnExpand();
        open = openIt ? 1 : 0;
        // Compared as truth values because SetSubTree stores its argument as given: going from 2
        // to 1 is open both times and no change.
        any = (previous != 0) != (open != 0);
        const bool self = any;
        if (recursive && subTree->OpenSubTrees(openIt, recursive))
            any = true;
        // A change of this item alone lets a control lay out its rows again
        // by splicing in or taking out the rows below it.
        if (any && self && !recursive)
            TREE_TouchShapeToggled(this);
        else if (any)
            TREE_TouchShape();
    } else {
        // Without a subtree the requested state is returned as the previous one, so a caller
        // comparing the two sees no change.
        previous = openIt;
    }
    if (changed)
        *changed = any ? 1 : 0;
    return previous;
}

void qozTreeItem::setSelectedFlag(short on)
{
    // Reduced to 0 or 1, and equal values return early, so that an item counts exactly once in
    // selectedCount however often it is selected.
    short value = on ? 1 : 0;
    if (value == selected)
        return;
    selected = value;
    if (parentTree)
        parentTree->addSelected(value ? 1 : -1);
}

long qozTreeItem::branchSelected() const { return (selected ? 1 : 0) + (subTree ? subTree->selectedCount : 0); }

short qozTreeItem::SetSelected(short on)
{
    short previous = selected;
    setSelectedFlag(on);
    // The hook runs after the flag and the counts are up to date, and only for a real change.
    if (previous != selected)
        _OnSelectChange();
    return previous;
}

void qozTreeItem::SetStyle(unsigned bits)
{
    unsigned before = style;
    style |= bits;
    touchIfLabelFontChanged(before);
}

void qozTreeItem::ClrStyle(unsigned bits)
{
    unsigned before = style;
    style &= ~bits;
    touchIfLabelFontChanged(before);
}

void qozTreeItem::touchIfLabelFontChanged(unsigned before)
{
    // The item's subtree may read its bits too.
    if ((before ^ style) & kLabelFontBits)
        labelFontChanged();
}

bool qozTreeItem::QryStyle(unsigned bits, short own) const
{
    if (own || (style & (TREE_STYLE_OWN | TREE_STYLE_ITALIC)))
        return (style & bits) == bits;
    // An item outside any level has nothing to inherit from; otherwise the level answers, and may
    // pass the question further up.
    if (!parentTree)
        return false;
    return parentTree->QryStyle(bits, 0);
}

// Without a buffer the result points into storage that the item or its hook owns, so it should not
// be kept across a change of the label.
const char* qozTreeItem::GetLabel(char* buf, unsigned len) const
{
    const char* text = _GetLabel();
    if (!text)
        text = hasLabel ? label.c_str() : nullptr;
    if (!buf)
        return text;
    // len is unsigned, so len - 1 would wrap to a huge size for 0; the buffer is returned
    // untouched.
    if (len == 0)
        return buf;
    // len counts the terminator: "folder" with len 5 becomes "fold". A null label is copied as an
    // empty string.
    std::strncpy(buf, text ? text : "", len - 1);
    buf[len - 1] = '\0';
    return buf;
}

std::string qozTreeItem::DisplayLabel() const
{
    const char* text = GetLabel();
    std::string shown = text ? text : "";
    if (!shown.empty() && (!prefix.empty() || !suffix.empty()))
        return prefix + shown + suffix;
    return shown;
}

void qozTreeItem::SetLabelPrefix(const char* text)
{
    prefix = text ? text : "";
    // The drawn text includes the prefix, so the measured width is void although the stored label
    // did not change.
    labelWdEpoch = 0;
    TREE_TouchShape();
}

void qozTreeItem::SetLabelSuffix(const char* text)
{
    suffix = text ? text : "";
    labelWdEpoch = 0;
    TREE_TouchShape();
}

void qozTreeItem::SetToolTipTxt(const char* text, unsigned id)
{
    // Null or empty text removes the tip and resets the id to 0, whatever id was passed.
    if (!text || !*text) {
        toolTip.clear();
        hasToolTip = false;
        toolTipId = 0;
        return;
    }
    toolTip = text;
    hasToolTip = true;
    toolTipId = id;
}

// Hands back the previous pointer. The item does not free its data, neither here nor in its
// destructor.
const void* qozTreeItem::SetItemData(const void* d)
{
    return std::exchange(data, d);
}

long qozTreeItem::SetOpenedImgId(long id)
{
    return std::exchange(openedImg, id);
}

long qozTreeItem::SetClosedImgId(long id)
{
    return std::exchange(closedImg, id);
}

// 0 stands for "no image". The nearest source wins: the item, its level's default, the owner item,
// then that item's level. With a level default of 0, an owner image of 7 is taken before a root
// default of 3.
long qozTreeItem::GetOpenedImgId(short inherit) const
{
    if (openedImg || !inherit)
        return openedImg;
    for (const qozTree* level = parentTree; level;) {
        if (level->GetDefOpenedImgId())
            return level->GetDefOpenedImgId();
        const qozTreeItem* ownerItem = level->GetOwner();
        if (!ownerItem)
            break;
        if (ownerItem->openedImg)
            return ownerItem->openedImg;
        level = ownerItem->parentTree;
    }
    return 0;
}

long qozTreeItem::GetClosedImgId(short inherit) const
{
    if (closedImg || !inherit)
        return closedImg;
    for (const qozTree* level = parentTree; level;) {
        if (level->GetDefClosedImgId())
            return level->GetDefClosedImgId();
        const qozTreeItem* ownerItem = level->GetOwner();
        if (!ownerItem)
            break;
        if (ownerItem->closedImg)
            return ownerItem->closedImg;
        level = ownerItem->parentTree;
    }
    return 0;
}

// Leaves the shape stamp alone, since a colour moves no row; redrawing is up to the caller. Levels
// and items call each other here to cover the branch.
RGB8 qozTreeItem::SetLabelFGColor(const RGB8& colour, short recursive)
{
    RGB8 previous = labelColour;
    labelColour = colour;
    if (recursive && subTree)
        subTree->SetLabelFGColor(colour, recursive);
    return previous;
}

RGB8 qozTreeItem::SetLabelFGColor(char r, char g, char b, short recursive)
{
    return SetLabelFGColor(RGB8{uint8_t(r), uint8_t(g), uint8_t(b)}, recursive);
}

// ------------------------------------------------------------ check items

namespace {

// Plain items are not changed, but the walk goes on through them to check items further down, in
// open and closed branches alike.
void checkBranch(qozTree* level, bool on)
{
    if (!level)
        return;
    for (long i = 0; i < level->Count(); ++i) {
        qozTreeItem* item = level->Data(i);
        if (!item)
            continue;
        if (auto* checkItem = dynamic_cast<qozTreeItemChecked*>(item))
            checkItem->SetCheckedFlag(on); // the flag alone: the spreading is this walk's
        checkBranch(item->GetSubTree(), on);
    }
}

// Ends at the first check item that differs; plain items are not compared, only searched below.
bool branchDiffers(const qozTree* level, bool on)
{
    if (!level)
        return false;
    for (long i = 0; i < level->Count(); ++i) {
        const qozTreeItem* item = level->Data(i);
        if (!item)
            continue;
        if (auto* c = dynamic_cast<const qozTreeItemChecked*>(item); c && c->IsChecked() != on)
            return true;
        if (branchDiffers(item->GetSubTree(), on))
            return true;
    }
    return false;
}

} // namespace

qozTreeItemChecked::qozTreeItemChecked(const char* text, bool isChecked, const void* itemData, long opened,
                                       long closed)
    : qozTreeItem(text, itemData, opened, closed), checked(isChecked)
{
}

void qozTreeItemChecked::SetChecked(bool on)
{
    checked = on;
    // An open item changes alone, since the rows below it can be checked one by one. A closed one
    // takes its whole branch along, after which IsMixed is false.
    if (!open)
        checkBranch(subTree, on);
}

// A closed, checked item with one unchecked grandchild is mixed; once opened it no longer is, as
// its rows then show their own state.
bool qozTreeItemChecked::IsMixed() const { return HasChildren() && !open && branchDiffers(subTree, checked); }

bool qozTreeItemChecked::AncestorUnchecked() const
{
    for (const qozTreeItem* p = GetParentItem(); p; p = p->GetParentItem())
        if (auto* c = dynamic_cast<const qozTreeItemChecked*>(p); c && !c->IsChecked())
            return true;
    return false;
}

short qozTreeItemChecked::_OnLMouseBtn(qozTreeNotifyFlags& flags, qozPoint&, short, short, qozRect&)
{
    // A click that already changed the shape, or one on the expander box, must not toggle the
    // check as well. A click in any other zone of the row does.
    if ((flags & TREE_NOTIFY_SHAPE_CHANGED) || (flags & TREE_ZONE_BOX))
        return 0;
    SetChecked(!checked);
    // Other rows may depend on this flag through AncestorUnchecked, and a closed branch has
    // changed with it, so repainting one row would not be enough.
    flags |= TREE_NOTIFY_REPAINT_ALL;
    return 1;
}
