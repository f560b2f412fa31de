// The layer manager page: its controls, the building and refreshing of the
// layer tree, the layer buttons, the preset row and the procedural
// interface other folders reach the page through.
#include "dialogs/layer_manager.h"

#include <algorithm>
#include <utility>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "dialogs/layer_rows.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/standing_epoch.h"
#include "entities/core/layers.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "ui/input_dialogs.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

// Shows the document's layers as a tree of rows and keeps that tree, the preset list and the
// buttons in step with the global layer list. Rows carry just a layer id, so a refresh compares
// ids and depths with the list and either restyles the rows it has or builds them anew. Update is
// the centre of this: activation, Manage, changes of root or filter and the free functions at the
// end lead to it, and it puts off work while the page is hidden. Button and tree events come in
// through DispatchEvent, change the layer list first and the rows after. The free functions reach
// the page through this pointer and cope with it being null.
qozDELayerMgrCtlPgC* _pDELayerMgrPg = nullptr;

namespace {

constexpr unsigned kTabText = 3216;
constexpr unsigned kNewPresetText = 6047;
constexpr unsigned kDeletePresetText = 6048;
constexpr unsigned kRenamePresetText = 6049;
constexpr unsigned kSavePresetText = 6060;
constexpr unsigned kNewLayerTip = 3184;
constexpr unsigned kNewSubLayerTip = 3185;
constexpr unsigned kDeleteLayerTip = 3186;
constexpr unsigned kPresetPrompt = 6050;
constexpr unsigned kPresetTitle = 6051;
constexpr unsigned kAutomaticNotDeleted = 6052;
constexpr unsigned kEmptyPresetName = 6053;
constexpr unsigned kAutomaticPreset = 6054;
constexpr unsigned kPresetNameTaken = 6058;
constexpr unsigned kAutomaticNotRenamed = 6061;
constexpr const char* kErrorTitle = "Error";
constexpr const char* kDuplicatePreset = "This name is already used by another Preset";
// saveOpenStates writes this bit and UpdateAppendSubLayers reads it, so the open state of a row
// outlives the row itself when the tree is reset.
constexpr uint32_t kRowOpen = 0x1000000;
// The longest name in characters; the input buffer is one larger for the terminating zero.
constexpr int kPresetNameLength = 1024;
// The tree's look: full-row selection, margins for the row switches.
constexpr unsigned kTreeStyle = 16;
constexpr short kLeftMargin = 44;
constexpr short kRightMargin = 84;
constexpr uint8_t kTreeShade = 8;

bool viewerEdition()
{
    return rtiMgr == rtiShare;
}

// The inverse of layerOf: a layer id widened to a pointer value, used as the key when FindItem
// looks for a layer's row. It is never dereferenced, and layer 0 becomes a null pointer.
const void* dataOf(uint16_t id)
{
    return reinterpret_cast<const void*>(uintptr_t(id));
}

// A null row gives LAYER_None, so callers may pass the result of GetCurSelect or GetTopItem
// unchecked. Layer 0 is a real id and is not the same as having no row.
uint16_t layerOf(const qozTreeItem* row)
{
    return row != nullptr ? uint16_t(reinterpret_cast<uintptr_t>(row->GetItemData())) : LAYER_None;
}

// The direct children of a layer whose kind is in the filter, in tree order,
// read from the tree's own links (a search of the whole list per parent
// would make a rebuild of many layers quadratic).
std::vector<uint16_t> childrenShown(uint16_t parent, unsigned filter)
{
    std::vector<uint16_t> ids;
    const LayerItem* item = layerlist != nullptr ? layerlist->GetLayerItem(parent) : nullptr;
    // A layer without an item, or without children, gives an empty list. A child that fails the
    // filter is left out together with everything below it, because the callers descend only into
    // the ids returned here.
    for (const LayerItem* c = item != nullptr ? item->child : nullptr; c != nullptr; c = c->next)
        if ((c->Type() & filter) != 0)
            ids.push_back(c->id);
    return ids;
}

// Each row's open state into its layer's open bit.
void saveOpenStates(qozTree& level)
{
    for (long i = 0; i < level.Count(); ++i) {
        qozTreeItem* row = level.Data(i);
        if (row == nullptr)
            continue;
        uint16_t id = layerOf(row);
        if (id != LAYER_None)
            if (LayerItem* item = layerlist->GetLayerItem(id))
                item->SetBit(row->IsOpen() ? 1 : 0, kRowOpen);
        // Closed rows are descended into as well, so an open row under a closed parent keeps its
        // state.
        if (qozTree* sub = row->GetSubTree())
            saveOpenStates(*sub);
    }
}

std::string text(unsigned id)
{
    return ISTR_Text(id);
}

void errorBox(const std::string& message)
{
    DLG_MessageBox(message.c_str(), kErrorTitle, MSGBOX_OK);
}

// A preset name asked of the user; false when cancelled.
bool askPresetName(qozDialog* parent, std::string& name)
{
    char buffer[kPresetNameLength + 1] = "";
    // The field starts with the caller's name, cut to 1024 characters if it is longer. The
    // caller's string is written only after the dialog is confirmed, so a cancel leaves it as it
    // was.
    std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
    qozInputStrDlgC input(parent, text(kPresetPrompt).c_str(), buffer, kPresetNameLength, 0, QOZ_DLG_MODAL);
    input.SetTitle(text(kPresetTitle).c_str());
    if (input.Manage() != 1)
        return false;
    name = buffer;
    return true;
}

// A new name for a preset asked of the user: false when cancelled, or
// (with the error shown) when it is empty or another preset's, `taken`
// being the message for that.
bool askFreePresetName(qozDialog* parent, std::string& name, const std::string& taken)
{
    if (!askPresetName(parent, name))
        return false;
    if (name.empty()) {
        errorBox(text(kEmptyPresetName));
        return false;
    }
    // FindPreset gives an index, so 0 already means that the name is taken; a negative result
    // means that it is free.
    if (layerlist->FindPreset(name) >= 0) {
        errorBox(taken);
        return false;
    }
    return true;
}

// The row chosen in the preset list, when it names one of the document's
// presets.
bool chosenPreset(qozDropDownControl* list, unsigned* index)
{
    // The list index serves directly as the index into Presets(), which holds because _LoadPresets
    // fills the list in that order. The bounds check covers a list that is behind the document.
    // `index` may have been written even when the result is false.
    return layerlist != nullptr && list != nullptr && list->GetCurItem(index) && *index != QOZ_LIST_NONE &&
           *index < layerlist->Presets().size();
}

} // namespace

void DELayerMgr_RepaintDrawing()
{
    // The current window is set before curDrawView is read, so the repaint goes to the view that
    // belongs to that window. Without render options the draw mode falls back to 1.
    if (globals != nullptr && globals->curWindowId != -1)
        WINDOW_SetCurrentWindow(globals->curWindowId, 0);
    if (curDrawView != nullptr)
        curDrawView->Repaint(RenderOptions != nullptr ? RenderOptions->drawMode : 1, 1, 1, nullptr);
}

// ---------------------------------------------------------------- page

qozDELayerMgrCtlPgC::qozDELayerMgrCtlPgC(qozDialog* dialog, const qozRect& rect, unsigned)
    : qozDesignExplCtlPg(dialog, qozDesignExplorerDlgC::kLayerPageId, text(kTabText).c_str())
{
    _pDELayerMgrPg = this;
    // Resize creates the controls, so it has to run before _LoadPresets, which returns at once
    // while there is no preset list.
    Resize(rect);
    _LoadPresets();
}

qozDELayerMgrCtlPgC::~qozDELayerMgrCtlPgC()
{
    // The pointer is cleared only if it still names this page; a page created later keeps its
    // registration when this one is destroyed.
    if (_pDELayerMgrPg == this)
        _pDELayerMgrPg = nullptr;
}

// Lays out the page from its edges, creating the controls on the first call and moving them
// afterwards. The preset row hangs from the top right, the layer buttons from the bottom right,
// and the tree takes what lies between. With R = 500 the New preset button spans 261 to 291.
void qozDELayerMgrCtlPgC::Resize(const qozRect& rect)
{
    const short L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const bool viewer = viewerEdition();
    // Read before the tree is created further down; it decides at the end whether there is an
    // existing tree to repaint.
    const bool first = tree == nullptr;
    qozDialog* dialog = GetDialog();
    // Creates the control on the first call, moves it on later ones.
    auto place = [&](qozControl*& control, qozRect r, auto make) {
        if (control == nullptr) {
            control = make(r);
            AddControl(control, IsActive());
        } else {
            control->SetBounds(r);
        }
    };
    // `place` takes a reference to a qozControl pointer, which a member of a derived pointer type
    // cannot bind to. The list, and the tree below, therefore go through a local variable and are
    // cast back, which is sound because the lambda creates exactly that type.
    qozControl* list = presetList;
    place(presetGroup, {L, T, R, short(T + 36)},
          [&](const qozRect& r) { return new qozGroupControl(dialog, 0xFFFFFFFFu, 0, "", r); });
    // The drop-down's closed box; the platform opens its list below it.
    place(list, {short(L + 6), short(T + 8), std::min<short>(short(R - 250), short(L + 206)), short(T + 28)},
          [&](const qozRect& r) { return new qozDropDownControl(dialog, kPresetListId, 0, r); });
    presetList = static_cast<qozDropDownControl*>(list);
    // The viewer edition gets no preset or layer buttons. Their pointers stay null there, which is
    // why UpdatePresetBtns and DispatchEvent test them before use.
    if (!viewer) {
        struct Push {
            qozControl** control;
            unsigned id, label;
            short left, right;
        } const pushes[] = {
            {&newPreset, kNewPresetId, kNewPresetText, 239, 209},
            {&deletePreset, kDeletePresetId, kDeletePresetText, 198, 168},
            {&savePreset, kSavePresetId, kSavePresetText, 157, 87},
            {&renamePreset, kRenamePresetId, kRenamePresetText, 76, 6},
        };
        for (const Push& p : pushes)
            place(*p.control, {short(R - p.left), short(T + 8), short(R - p.right), short(T + 23)},
                  [&](const qozRect& r) {
                      return new qozPushBtnControl(dialog, p.id, 0, text(p.label).c_str(), r);
                  });
    }
    qozControl* treeControl = tree;
    // The tree starts 5 below the preset group, which ends at T + 36. It stops at B - 27 to leave
    // a gap of 5 above the buttons at B - 22, or runs down to B in the viewer edition, which has
    // no such buttons.
    place(treeControl, {L, short(T + 41), R, short(viewer ? B : B - 27)}, [&](const qozRect& r) {
        auto* t = new qozTreeControl(dialog, kTreeId, 0, r);
        t->SetStyle(kTreeStyle);
        t->SetLeftMargin(kLeftMargin);
        t->SetRightMargin(kRightMargin);
        t->SetBGrnd(G2D_GetShadeColor(kTreeShade));
        return t;
    });
    tree = static_cast<qozTreeControl*>(treeControl);
    if (!viewer) {
        struct Bitmap {
            qozControl** control;
            unsigned id;
            long picture;
            unsigned tip;
            short left, right;
        } const bitmaps[] = {
            {&newLayer, kNewLayerId, kBmpNewLayer, kNewLayerTip, 83, 61},
            {&newSubLayer, kNewSubLayerId, kBmpNewSubLayer, kNewSubLayerTip, 55, 33},
            {&deleteLayer, kDeleteLayerId, kBmpDeleteLayer, kDeleteLayerTip, 22, 0},
        };
        for (const Bitmap& b : bitmaps)
            place(*b.control, {short(R - b.left), short(B - 22), short(R - b.right), B}, [&](const qozRect& r) {
                auto* button = new qozBitmapBtnControl(dialog, b.id, b.picture, 0, r);
                button->SetToolTipTxt(text(b.tip).c_str(), b.tip);
                return button;
            });
    }
    if (!first)
        RepaintTree();
}

qozControl* qozDELayerMgrCtlPgC::Button(unsigned id) const
{
    switch (id) {
    case kNewLayerId: return newLayer;
    case kNewSubLayerId: return newSubLayer;
    case kDeleteLayerId: return deleteLayer;
    case kNewPresetId: return newPreset;
    case kDeletePresetId: return deletePreset;
    case kSavePresetId: return savePreset;
    case kRenamePresetId: return renamePreset;
    default: return nullptr;
    }
}

// The base class goes first, because Update(0) does nothing but count a pending request while
// IsActive() is false.
void qozDELayerMgrCtlPgC::Activate(short activating, short setFocus)
{
    qozDesignExplCtlPg::Activate(activating, setFocus);
    if (activating)
        Update(0);
}

short qozDELayerMgrCtlPgC::Manage()
{
    short result = qozDesignExplCtlPg::Manage();
    // Catches up on updates that were put off while the page was hidden. If Update has to put the
    // work off again, `pending` stays above zero and the next call tries once more.
    if (IsActive() && pending > 0)
        Update(0);
    return result;
}

void qozDELayerMgrCtlPgC::RepaintTree()
{
    if (tree == nullptr)
        return;
    tree->UpdateScrollBars(1);
    tree->InvalidateRect(1);
}

// Brings the tree in step with the layer list by the cheapest way that will do: empty it without a
// document, put the work off while hidden, leave the rows alone during a row's own action, restyle
// rows that still match, or else rebuild. A non-zero `force` lets a page that is not active
// update, but does not override the test of the explorer itself.
void qozDELayerMgrCtlPgC::Update(short force)
{
    if (tree == nullptr)
        return;
    if (layerlist == nullptr) {
        tree->Reset();
        RepaintTree();
        return;
    }
    if (DLG_DesExplorer(-3, 0) != 1 || !(force || IsActive())) {
        // Counts the requests put off; Manage looks only at whether there are any. The count
        // returns to zero once an update has run to its end.
        ++pending;
        return;
    }
    if (rowActions > 0) {
        // A row's own action asked for it: the rows it runs in stay, and
        // only their styles follow.
        restyleAfterAction = true;
        return;
    }
    // Selection and scroll position are remembered as layer ids and not as row pointers, since
    // Reset discards the rows and the new ones can be found only by id.
    uint16_t selected = layerOf(tree->GetCurSelect());
    uint16_t topRow = layerOf(tree->GetTopItem(0));
    // Has to come before Reset, while there are still rows to read the open states from.
    saveOpenStates(tree->TreeCtrlData());
    // Rows that already stand for the layers shown, in their order, are
    // kept: they read names and states from the layer list, so only their
    // styles follow, and a tree of hundreds of layers costs no more after a
    // change of the document than a repaint.
    if (builtFor == layerlist && rowsMatchLayers()) {
        RestyleRows();
        // The presets can change while the layers stay the same, so the list is refilled on this
        // path too.
        _LoadPresets();
        pending = 0;
        return;
    }
    // Matching ids do not prove that the rows belong to this document, since two lists can use the
    // same ids. The list the rows were built for is therefore remembered and compared as well.
    builtFor = layerlist;
    tree->Reset();
    for (uint16_t id : childrenShown(root, filter)) {
        auto* row = new qozDELayerTreeItem(id);
        if (tree->Add(row) == nullptr)
            continue;
        styleRow(row);
        UpdateAppendSubLayers(row, id, filter);
    }
    // A selected layer that was deleted or filtered out has no row any more; the first row is then
    // chosen, and none if the tree is empty.
    qozTreeItem* chosen = selected != LAYER_None ? tree->TreeCtrlData().FindItem(dataOf(selected), 1, 1, 1) : nullptr;
    if (chosen == nullptr)
        chosen = tree->TreeCtrlData().Data(0);
    if (chosen != nullptr)
        tree->SetCurSelect(chosen);
    // If the row that was at the top is gone, the view scrolls to the selected row instead.
    qozTreeItem* top = topRow != LAYER_None ? tree->TreeCtrlData().FindItem(dataOf(topRow), 1, 0, 1) : nullptr;
    if (top == nullptr)
        top = chosen;
    if (top != nullptr)
        tree->SetTopItem(top);
    _LoadPresets();
    RepaintTree();
    pending = 0;
}

namespace {

// The layers a rebuild shows below `parent`, in pre-order with their depth.
void shownLayers(uint16_t parent, unsigned filter, int depth, std::vector<std::pair<uint16_t, int>>& out)
{
    // With layers 1 and 2 at the top and 3 and 4 under 1, the result is (1,0), (3,1), (4,1),
    // (2,0). The depth is needed: without it, moving 3 and 4 up beside 1 would give the same
    // sequence of ids.
    for (uint16_t id : childrenShown(parent, filter)) {
        out.emplace_back(id, depth);
        // Mirrors UpdateAppendSubLayers, which adds nothing below layer 0. If the two differed,
        // the lists would not match and the tree would be rebuilt on each update.
        if (id != 0)
            shownLayers(id, filter, depth + 1, out);
    }
}

// The same pre-order walk over the rows that exist, closed branches included, so that the result
// can be compared directly with that of shownLayers.
void rowLayers(qozTree& level, int depth, std::vector<std::pair<uint16_t, int>>& out)
{
    for (long i = 0; i < level.Count(); ++i) {
        qozTreeItem* row = level.Data(i);
        if (row == nullptr)
            continue;
        out.emplace_back(layerOf(row), depth);
        if (qozTree* sub = row->GetSubTree())
            rowLayers(*sub, depth + 1, out);
    }
}

} // namespace

// A difference in id, order or depth makes the rows unusable. Names, styles and open states are
// not compared, as a change in them needs no new rows.
bool qozDELayerMgrCtlPgC::rowsMatchLayers() const
{
    std::vector<std::pair<uint16_t, int>> wanted, have;
    shownLayers(root, filter, 0, wanted);
    rowLayers(tree->TreeCtrlData(), 0, have);
    return wanted == have;
}

// Chooses the slot of _SetItemWork by the layer's work bit, so the same function sets the work
// style and takes it away again.
void qozDELayerMgrCtlPgC::styleRow(qozTreeItem* row) const
{
    if (layerlist != nullptr && layerlist->GetLayerBit(layerOf(row), LAYER_Work))
        _SetItemWork(row, nullptr, nullptr);
    else
        _SetItemWork(nullptr, row, nullptr);
}

void qozDELayerMgrCtlPgC::RestyleRows()
{
    if (tree == nullptr)
        return;
    struct Restyle : qozIter {
        const qozDELayerMgrCtlPgC* page;
        explicit Restyle(const qozDELayerMgrCtlPgC* p) : page(p) {}
        bool Item(void* item, void*) override
        {
            page->styleRow(static_cast<qozTreeItem*>(item));
            return true;
        }
    } restyle(this);
    tree->TreeCtrlData().Iterate(restyle, nullptr, 1, 1);
    // The rows keep their shape: the scroll bars stay as they are.
    tree->InvalidateRect(1);
}

// Each call must pair with an earlier increment of `rowActions`. With two actions nested, the
// first call brings the count from 2 to 1 and returns; the second reaches 0 and restyles, provided
// an Update was asked for in between. The flag is cleared before the restyling.
void qozDELayerMgrCtlPgC::EndRowAction()
{
    if (--rowActions > 0 || !restyleAfterAction)
        return;
    restyleAfterAction = false;
    RestyleRows();
}

// Adds rows for the shown layers below `layerId`, depth first. The row must be new or without
// sub-rows, since existing ones are not looked for and would be doubled.
void qozDELayerMgrCtlPgC::UpdateAppendSubLayers(qozTreeItem* row, uint16_t layerId, unsigned kindFilter)
{
    if (row == nullptr || layerId == 0 || layerlist == nullptr || !layerlist->LayerExists(layerId))
        return;
    for (uint16_t id : childrenShown(layerId, kindFilter)) {
        auto* sub = new qozDELayerTreeItem(id);
        if (row->AddToSubTree(sub) == nullptr)
            continue;
        styleRow(sub);
        UpdateAppendSubLayers(sub, id, kindFilter);
    }
    // Opening waits until the sub-rows are in place, because before that HasChildren() would be
    // false and the saved state would be lost.
    if (row->HasChildren() && layerlist->GetLayerBit(layerId, kRowOpen))
        row->OpenSubTree(1);
}

// Styles rows without touching the layer list: the work row bold, another row plain, either one
// italic when its layer's AssignStyle() is non-zero. Either row may be null. When `flags` is
// given, a repaint is asked for even if the style did not change.
void qozDELayerMgrCtlPgC::_SetItemWork(qozTreeItem* workRow, qozTreeItem* otherRow, qozTreeNotifyFlags* flags)
{
    auto assigned = [](const qozTreeItem* row) {
        LayerItem* item = layerlist != nullptr ? layerlist->GetLayerItem(layerOf(row)) : nullptr;
        return item != nullptr && item->AssignStyle() != 0;
    };
    // A row whose style stays is left alone: a change of bold or italic
    // makes the tree measure every label again.
    auto restyle = [flags](qozTreeItem* row, unsigned bits) {
        if (row->GetStyle() != bits) {
            // The old bits are cleared first, as SetStyle alone would leave the bold of a former
            // work row standing.
            row->ClrStyle(0xFFFFFFFFu);
            if (bits != 0)
                row->SetStyle(bits);
        }
        if (flags != nullptr)
            *flags |= TREE_NOTIFY_REPAINT_ALL;
    };
    if (workRow != nullptr)
        restyle(workRow, TREE_STYLE_FULL_ROW_SELECT | TREE_STYLE_BOLD | TREE_STYLE_OWN |
                             (assigned(workRow) ? unsigned(TREE_STYLE_ITALIC) : 0u));
    if (otherRow != nullptr)
        restyle(otherRow, assigned(otherRow) ? unsigned(TREE_STYLE_FULL_ROW_SELECT | TREE_STYLE_ITALIC) : 0u);
}

// Returns the root shown before, or LAYER_None with nothing changed when the new one does not
// exist. A changed root is passed to Update as forced, so it reaches a page that is not active;
// setting the same root again gives an ordinary refresh.
uint16_t qozDELayerMgrCtlPgC::SetDisplayRoot(uint16_t newRoot, short refresh)
{
    if (layerlist == nullptr || !layerlist->LayerExists(newRoot))
        return LAYER_None;
    uint16_t previous = root;
    root = newRoot;
    if (refresh)
        Update(previous != newRoot ? 1 : 0);
    return previous;
}

// The filter is a mask of layer kinds and is taken as it comes. With 0 no layer passes the test in
// childrenShown, so the tree becomes empty.
unsigned qozDELayerMgrCtlPgC::SetDisplayTypeFilter(unsigned newFilter, short refresh)
{
    unsigned previous = filter;
    filter = newFilter;
    if (refresh)
        Update(previous != newFilter ? 1 : 0);
    return previous;
}

qozTreeItem* qozDELayerMgrCtlPgC::AddTreeItem(qozTreeItem* item, short)
{
    return tree != nullptr ? tree->Add(item) : nullptr;
}

// ---------------------------------------------------------------- counts

void qozDELayerMgrCtlPgC::refreshCounts() const
{
    // The counts depend on which lists are current, on the entity list's stamp and on the standing
    // epoch. As long as these four are unchanged the cached vectors are used, so rows can ask for
    // their counts on every paint without another walk over the entities.
    CountKey key{layerlist, thelist, thelist != nullptr ? thelist->Stamp() : 0, ENT_StandingEpoch()};
    if (countsValid && key == countKey)
        return;
    totals.clear();
    owns.clear();
    if (layerlist != nullptr) {
        layerlist->GetEntityCounts(totals, &owns);
        ++countWalks;
    }
    countKey = key;
    countsValid = true;
}

// Both vectors are indexed by layer id. An id past their end counts as 0, as does any id when
// there is no document, since the vectors are then empty.
long qozDELayerMgrCtlPgC::LayerCount(uint16_t id, long* own) const
{
    refreshCounts();
    if (own != nullptr)
        *own = id < owns.size() ? owns[id] : 0;
    return id < totals.size() ? totals[id] : 0;
}

// ---------------------------------------------------------------- layers

short qozDELayerMgrCtlPgC::_NewUserLayer(uint16_t parent, qozTreeItem* parentRow, short openParent, uint16_t* made)
{
    if (tree == nullptr || layerlist == nullptr)
        return 0;
    // A parent row takes precedence over the `parent` argument, which keeps the new layer and the
    // new row under the same parent.
    if (parentRow != nullptr)
        parent = layerOf(parentRow);
    if (!layerlist->LayerExists(parent))
        return 0;
    // A sub-layer takes its parent's kind, so it passes the filter wherever the parent does. Below
    // layer 0 the new layer is a user layer.
    unsigned char kind = parent == 0 ? LAYER_TypeUser : layerlist->GetType(parent);
    uint16_t id = layerlist->AddLayer(kind, nullptr, parent, 1, 0, nullptr, 0);
    if (made != nullptr)
        *made = id;
    if (id == LAYER_None)
        return 0;
    auto* row = new qozDELayerTreeItem(id);
    qozTreeItem* added = parentRow != nullptr ? parentRow->AddToSubTree(row) : tree->Add(row);
    if (added == nullptr) {
        // The layer already exists at this point; it is taken out again so that no layer is left
        // behind without a row.
        layerlist->DeleteLayer(id, 0, 0);
        return 0;
    }
    styleRow(added);
    // Under a parent row the selection stays where it is, so several sub-layers can be added to
    // the same parent in turn. A layer added at the top level becomes the selection itself.
    if (parentRow != nullptr) {
        if (openParent)
            parentRow->OpenSubTree(1);
    } else {
        tree->SetCurSelect(added);
    }
    layerlist->UpdateCurrentPreset(true);
    return 1;
}

void qozDELayerMgrCtlPgC::afterNewLayer()
{
    // Goes through the free function and not the method, so that the current window is made
    // current again afterwards.
    DELayerMgr_UpdatePresetBtns(1);
    RepaintTree();
    tree->SetFocus(true);
}

// Layer 0, the work layer, a locked layer and the dimension layer are refused. The Delete button's
// state and DeleteRowLayer both use this test, so a deletion from the keyboard keeps to the same
// rule.
bool qozDELayerMgrCtlPgC::LayerDeletable(uint16_t id)
{
    if (layerlist == nullptr || !layerlist->LayerExists(id) || id == 0)
        return false;
    if (layerlist->IsWork(id) || layerlist->IsLocked(id))
        return false;
    return !layerlist->IsDimension(id, layerlist->GetDimLayer());
}

// Picks the layer to select after a deletion: the next sibling that passes the filter, else the
// nearest one before, else the parent. Of siblings 4, 5 and 6, deleting 5 gives 6 and deleting 6
// gives 5. It reads the layer's links, so it must be called before the layer is deleted.
uint16_t qozDELayerMgrCtlPgC::_GetNextSelect(const qozTreeItem* row) const
{
    uint16_t id = layerOf(row);
    if (layerlist == nullptr || row == nullptr)
        return LAYER_None;
    LayerItem* item = layerlist->GetLayerItem(id);
    if (item == nullptr)
        return LAYER_None;
    auto passes = [this](const LayerItem* it) { return (it->Type() & filter) != 0; };
    for (const LayerItem* it = item->next; it != nullptr; it = it->next)
        if (passes(it))
            return it->id;
    for (const LayerItem* it = item->prev; it != nullptr; it = it->prev)
        if (passes(it))
            return it->id;
    return item->parent != nullptr ? item->parent->id : LAYER_None;
}

void qozDELayerMgrCtlPgC::deleteLayerRow(qozTreeItem* row, uint16_t next)
{
    qozDialog* dialog = GetDialog();
    if (dialog != nullptr)
        dialog->Disable();
    // The layer goes first and the row follows only on success, so a refused deletion leaves the
    // tree as it was. The dialog is disabled for the duration and enabled again on either outcome.
    bool gone = layerlist->DeleteLayer(layerOf(row), 1, 1);
    if (gone) {
        // The row is detached before it is freed, so the tree holds no pointer to it when it
        // repaints.
        tree->Remove(row);
        delete row;
        RepaintTree();
        DELayerMgr_RepaintDrawing();
    }
    if (dialog != nullptr)
        dialog->Enable();
    // Layer 0 can be the answer when the last layer at the top level goes; it is not selected, and
    // the tree's own choice stands.
    if (gone && next != LAYER_None && next != 0)
        if (qozTreeItem* nextRow = tree->TreeCtrlData().FindItem(dataOf(next), 1, 1, 1))
            tree->SetCurSelect(nextRow);
}

bool qozDELayerMgrCtlPgC::DeleteRowLayer(qozTreeItem* row)
{
    if (row == nullptr || layerlist == nullptr)
        return false;
    // Has to be asked while the layer still has its neighbours; after the deletion there is no
    // item to start from.
    uint16_t next = _GetNextSelect(row);
    if (!LayerDeletable(layerOf(row))) {
        SYS_Beep(1);
        return false;
    }
    deleteLayerRow(row, next);
    return true;
}

void qozDELayerMgrCtlPgC::_DoDeleteLayer(bool keepPresetInStep)
{
    if (tree == nullptr || layerlist == nullptr)
        return;
    qozTreeItem* row = tree->GetCurSelect();
    if (row == nullptr)
        return;
    DeleteRowLayer(row);
    if (keepPresetInStep && layerlist != nullptr)
        layerlist->UpdateCurrentPreset(true);
}

void qozDELayerMgrCtlPgC::DispatchEvent(unsigned id, qozEvent& event)
{
    const bool hit = event.group == EVTGRP_PUSHBTN && event.reason == EVT_PUSHBTN_HIT;
    switch (id) {
    case kTreeId:
        if (event.group == EVTGRP_TREE && event.reason == EVT_TREE_SELCHANGE) {
            // The Delete button follows the selection: it is enabled only for a layer that may be
            // deleted. With no selection layerOf gives LAYER_None, and the button depends on
            // whether such a layer exists.
            if (deleteLayer != nullptr)
                deleteLayer->Enable(LayerDeletable(layerOf(tree->GetCurSelect())) ? 1 : 0);
        } else if (event.group == EVTGRP_MOUSEKEY && event.reason == EVT_KEYDOWN) {
            if (static_cast<unsigned char>(event.key) == 8)
                _DoDeleteLayer(false);
            // Any key pressed in the tree counts as handled, whether or not it deleted a layer.
            event.SetHandled();
        } else if (event.group == EVTGRP_MOUSEKEY && event.reason == EVT_MOUSEBTN && (event.modifiers & 0x3) != 0) {
            event.SetHandled();
        }
        return;
    case kNewLayerId:
    case kNewSubLayerId:
        if (hit) {
            // New sub-layer uses the selected row as parent. Without a selection, and for New
            // layer, the parent row is null and the layer goes under the display root.
            qozTreeItem* parentRow = id == kNewSubLayerId && tree != nullptr ? tree->GetCurSelect() : nullptr;
            if (_NewUserLayer(root, parentRow, 1, nullptr))
                afterNewLayer();
            event.SetHandled();
        }
        return;
    case kDeleteLayerId:
        if (hit) {
            _DoDeleteLayer(true);
            event.SetHandled();
        }
        return;
    case kNewPresetId:
        if (hit)
            evtBTN_NewPreset(id, event);
        return;
    case kDeletePresetId:
        if (hit)
            evtBTN_DeletePreset(id, event);
        return;
    case kSavePresetId:
        if (hit)
            evtBTN_SavePreset(id, event);
        return;
    case kRenamePresetId:
        if (hit)
            evtBTN_RenamePreset(id, event);
        return;
    case kPresetListId: evtDD_Presets(id, event); return;
    default: return;
    }
}

// ---------------------------------------------------------------- presets

void qozDELayerMgrCtlPgC::_LoadPresets()
{
    if (presetList == nullptr)
        return;
    // The list is refilled in the order of Presets(), so that an index in it is also a preset's
    // index; chosenPreset and ChoosePreset rely on this. The current preset is then selected by
    // name.
    presetList->Reset();
    if (layerlist != nullptr) {
        for (const LAYPreset& preset : layerlist->Presets())
            presetList->AddItem(preset.Name().c_str());
        presetList->SetCurItem(layerlist->CurrentPreset().c_str());
    }
    UpdatePresetBtns(0);
}

// `savePreset` stands for the whole group of buttons, which Resize creates together. On the
// automatic preset all three are off. On another preset Delete and Rename are on, and Save is on
// only when `changed` is non-zero.
void qozDELayerMgrCtlPgC::UpdatePresetBtns(short changed)
{
    if (viewerEdition() || savePreset == nullptr)
        return;
    const bool automatic = layerlist == nullptr || layerlist->CurrentPreset() == text(kAutomaticPreset);
    deletePreset->Enable(automatic ? 0 : 1);
    renamePreset->Enable(automatic ? 0 : 1);
    savePreset->Enable(!automatic && changed ? 1 : 0);
}

void qozDELayerMgrCtlPgC::ChoosePreset(unsigned index)
{
    if (layerlist == nullptr || index >= layerlist->Presets().size())
        return;
    const std::string name = layerlist->Presets()[index].Name();
    // Choosing the preset that is already current does nothing, so a selection event for it cannot
    // load it over the present layer states.
    if (name == layerlist->CurrentPreset())
        return;
    // The preset being left is updated before LoadPreset makes another one current; afterwards the
    // call would apply to the new one.
    layerlist->UpdateCurrentPreset(true);
    layerlist->LoadPreset(name, true);
    RepaintTree();
    if (tree != nullptr)
        tree->SetFocus(true);
    UpdatePresetBtns(0);
}

void qozDELayerMgrCtlPgC::evtDD_Presets(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_LIST || event.reason != EVT_LIST_SELCHANGE || presetList == nullptr)
        return;
    unsigned index = QOZ_LIST_NONE;
    if (presetList->GetCurItem(&index) && index != QOZ_LIST_NONE)
        ChoosePreset(index);
    event.SetHandled();
}

void qozDELayerMgrCtlPgC::evtBTN_NewPreset(unsigned, qozEvent& event)
{
    event.SetHandled();
    if (layerlist == nullptr)
        return;
    std::string name;
    if (!askFreePresetName(GetDialog(), name, kDuplicatePreset))
        return;
    LAYPreset preset(name.c_str());
    // The new preset takes the present state of the layers. It must be added before LoadPreset can
    // find it by name and make it current.
    layerlist->FillPreset(preset);
    layerlist->AddPreset(preset);
    layerlist->LoadPreset(name, true);
    _LoadPresets();
}

void qozDELayerMgrCtlPgC::evtBTN_DeletePreset(unsigned, qozEvent& event)
{
    event.SetHandled();
    unsigned index = QOZ_LIST_NONE;
    if (!chosenPreset(presetList, &index))
        return;
    if (index == 0) {
        errorBox(text(kAutomaticNotDeleted));
        return;
    }
    // A copy and not a reference, because DeletePreset changes the list that holds the name.
    const std::string name = layerlist->Presets()[index].Name();
    // The document moves to the automatic preset first, so that the current preset is never one
    // that has just been deleted.
    if (name == layerlist->CurrentPreset())
        layerlist->LoadPreset(text(kAutomaticPreset), true);
    layerlist->DeletePreset(name);
    RepaintTree();
    if (tree != nullptr)
        tree->SetFocus(true);
    _LoadPresets();
}

void qozDELayerMgrCtlPgC::evtBTN_SavePreset(unsigned, qozEvent& event)
{
    event.SetHandled();
    if (layerlist != nullptr)
        layerlist->UpdateCurrentPreset(false);
    if (savePreset != nullptr)
        savePreset->Enable(0);
}

void qozDELayerMgrCtlPgC::evtBTN_RenamePreset(unsigned, qozEvent& event)
{
    event.SetHandled();
    unsigned index = QOZ_LIST_NONE;
    if (!chosenPreset(presetList, &index))
        return;
    if (index == 0) {
        errorBox(text(kAutomaticNotRenamed));
        return;
    }
    // The old name is kept apart because the dialog overwrites `name`, and RenamePreset needs
    // both.
    const std::string old = layerlist->Presets()[index].Name();
    std::string name = old;
    // Any preset's name is refused, the renamed one's own included.
    if (!askFreePresetName(GetDialog(), name, text(kPresetNameTaken)))
        return;
    layerlist->RenamePreset(old, name.c_str());
    _LoadPresets();
}

// ---------------------------------------------------------------- procedural interface

namespace {

// The page's refreshes run with the current window made current again.
template <class F>
short guarded(F f)
{
    // The result tells whether the page exists, not whether `f` ran: without a current window the
    // answer is 1 and nothing is done.
    if (_pDELayerMgrPg == nullptr)
        return 0;
    if (globals == nullptr || globals->curWindowId == -1)
        return 1;
    // The id is saved before `f`, which may make another window current; that window is then
    // replaced by the saved one.
    short window = globals->curWindowId;
    f(*_pDELayerMgrPg);
    WINDOW_SetCurrentWindow(window, 0);
    return 1;
}

} // namespace

short DELayerMgr_Update(short force)
{
    return guarded([force](qozDELayerMgrCtlPgC& page) { page.Update(force); });
}

short DELayerMgr_UpdatePresetBtns(short changed)
{
    return guarded([changed](qozDELayerMgrCtlPgC& page) { page.UpdatePresetBtns(changed); });
}

unsigned DELayerMgr_SetDisplayTypeFilter(unsigned filter, short refresh)
{
    // Without a page the result is 0, which is also what a filter that shows nothing would give.
    return _pDELayerMgrPg != nullptr ? _pDELayerMgrPg->SetDisplayTypeFilter(filter, refresh) : 0;
}

unsigned DELayerMgr_GetDisplayTypeFilter()
{
    return _pDELayerMgrPg != nullptr ? _pDELayerMgrPg->GetDisplayTypeFilter() : 0;
}

uint16_t DELayerMgr_SetDisplayRoot(uint16_t root, short refresh)
{
    return _pDELayerMgrPg != nullptr ? _pDELayerMgrPg->SetDisplayRoot(root, refresh) : LAYER_None;
}

uint16_t DELayerMgr_GetDisplayRoot()
{
    return _pDELayerMgrPg != nullptr ? _pDELayerMgrPg->GetDisplayRoot() : LAYER_None;
}

uint16_t DELayerMgr_FirstDisplayed(short recursive, uint16_t root)
{
    if (_pDELayerMgrPg == nullptr || layerlist == nullptr)
        return LAYER_None;
    // A root of 0 means the page's display root: with the page at layer 12, passing 0 searches
    // below 12 and passing 7 below 7. The two functions that follow read it the same way, so a
    // walk from the first layer to the next should pass the same root and `recursive` throughout.
    uint16_t scope = root != 0 ? root : _pDELayerMgrPg->GetDisplayRoot();
    return layerlist->FindFirst(_pDELayerMgrPg->GetDisplayTypeFilter(), recursive, scope);
}

uint16_t DELayerMgr_NextDisplayed(uint16_t id, short recursive, uint16_t root)
{
    if (_pDELayerMgrPg == nullptr || layerlist == nullptr)
        return LAYER_None;
    uint16_t scope = root != 0 ? root : _pDELayerMgrPg->GetDisplayRoot();
    return layerlist->FindNext(id, _pDELayerMgrPg->GetDisplayTypeFilter(), recursive, scope);
}

long DELayerMgr_AllDisplayed(qozList& out, short recursive, uint16_t root)
{
    if (_pDELayerMgrPg == nullptr || layerlist == nullptr)
        return 0;
    uint16_t scope = root != 0 ? root : _pDELayerMgrPg->GetDisplayRoot();
    return layerlist->FindAll(out, _pDELayerMgrPg->GetDisplayTypeFilter(), recursive, scope);
}

// Either pointer may be null when that value is not wanted. Without a page the result is false and
// both are left untouched, so the caller must not read them then.
bool DELayerMgr_PageView(uint16_t* root, unsigned* filter)
{
    if (_pDELayerMgrPg == nullptr)
        return false;
    if (root != nullptr)
        *root = _pDELayerMgrPg->GetDisplayRoot();
    if (filter != nullptr)
        *filter = _pDELayerMgrPg->GetDisplayTypeFilter();
    return true;
}
