// The layer manager page of the design explorer: the active document's
// layer tree as an owner-drawn tree whose rows carry their own switches,
// the buttons that add and delete layers, the preset row above the tree,
// and the page's procedural interface (DELayerMgr_...).
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/design_explorer.h"

class qozBaseListControl;
class qozDropDownControl;
class qozControl;
class qozList;
class qozDELayerTreeItem;

class qozDELayerMgrCtlPgC : public qozDesignExplCtlPg {
public:
    enum : unsigned {
        kTreeId = 0x20001,
        kNewLayerId = 0x20002,
        kNewSubLayerId = 0x20003,
        kDeleteLayerId = 0x20004,
        kNewPresetId = 0x20005,
        kDeletePresetId = 0x20006,
        kSavePresetId = 0x20007,
        kRenamePresetId = 0x20008,
        kPresetListId = 0x20009,
    };
    static constexpr unsigned kDefaultFilter = 6;

    qozDELayerMgrCtlPgC(qozDialog* dialog, const qozRect& rect, unsigned flags);
    ~qozDELayerMgrCtlPgC() override;

    void Activate(short activating, short setFocus) override;
    short Manage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void Resize(const qozRect& rect) override;

    unsigned GetDisplayTypeFilter() const { return filter; }
    uint16_t GetDisplayRoot() const { return root; }
    qozTreeControl* GetTreeLayers() const { return tree; }
    uint16_t SetDisplayRoot(uint16_t newRoot, short refresh);
    unsigned SetDisplayTypeFilter(unsigned newFilter, short refresh);
    qozTreeItem* AddTreeItem(qozTreeItem* item, short atEnd);
    void Update(short force);
    long PendingRefreshes() const { return pending; }

    // The row building and styling of a rebuild.
    void UpdateAppendSubLayers(qozTreeItem* row, uint16_t layerId, unsigned kindFilter);
    static void _SetItemWork(qozTreeItem* workRow, qozTreeItem* otherRow, qozTreeNotifyFlags* flags);
    // A new layer under `parent` (or the parent row's layer); 1 with its id.
    short _NewUserLayer(uint16_t parent, qozTreeItem* parentRow, short openParent, uint16_t* made);
    // Deletes the selected layer (the button and the Delete key). The
    // refusal test is the same for every way of deleting.
    void _DoDeleteLayer(bool keepPresetInStep);
    // Deletes the row's layer, its deletability checked first; the row menu's path.
    bool DeleteRowLayer(qozTreeItem* row);
    // The layer to select after the row's layer is gone.
    uint16_t _GetNextSelect(const qozTreeItem* row) const;
    // Whether a layer may be deleted: not work nor above it, not locked,
    // neither the dimension layer nor above it.
    static bool LayerDeletable(uint16_t id);

    // Presets.
    void _LoadPresets();
    void UpdatePresetBtns(short changed);
    void evtDD_Presets(unsigned id, qozEvent& event);
    void evtBTN_NewPreset(unsigned id, qozEvent& event);
    void evtBTN_DeletePreset(unsigned id, qozEvent& event);
    void evtBTN_SavePreset(unsigned id, qozEvent& event);
    void evtBTN_RenamePreset(unsigned id, qozEvent& event);
    // Applies the preset of that drop-down entry as choosing it would.
    void ChoosePreset(unsigned index);

    // The objects counted on a layer and below it (total) and on it alone,
    // from one walk of the document per change of it.
    long LayerCount(uint16_t id, long* own) const;
    // How many walks of the document the counts took so far.
    long CountWalks() const { return countWalks; }

    // Repaints the tree and updates its scroll bars.
    void RepaintTree();
    // The style of a row as its layer's work bit says.
    void styleRow(qozTreeItem* row) const;
    void RestyleRows();
    // A row's action runs: a refresh it causes restyles the rows instead of
    // rebuilding them (the row running the action must stay).
    void BeginRowAction() { ++rowActions; }
    void EndRowAction();
    qozControl* Button(unsigned id) const;
    qozDropDownControl* PresetList() const { return presetList; }

private:
    void refreshCounts() const;
    // Whether the rows stand for the layers a rebuild would show, in order.
    bool rowsMatchLayers() const;
    void deleteLayerRow(qozTreeItem* row, uint16_t next);
    void afterNewLayer();

    qozTreeControl* tree = nullptr;
    qozControl* newLayer = nullptr;
    qozControl* newSubLayer = nullptr;
    qozControl* deleteLayer = nullptr;
    qozDropDownControl* presetList = nullptr;
    qozControl* presetGroup = nullptr;
    qozControl* newPreset = nullptr;
    qozControl* deletePreset = nullptr;
    qozControl* savePreset = nullptr;
    qozControl* renamePreset = nullptr;
    unsigned filter = kDefaultFilter;
    uint16_t root = 0;
    long pending = 1;
    int rowActions = 0;
    // The layer list the rows were built for.
    const void* builtFor = nullptr;
    bool restyleAfterAction = false;

    // The counts and what they were taken from.
    struct CountKey {
        const void* layers = nullptr;
        const void* list = nullptr;
        uint64_t listStamp = 0;
        uint64_t standings = 0;
        bool operator==(const CountKey&) const = default;
    };
    mutable CountKey countKey;
    mutable bool countsValid = false;
    mutable std::vector<long> totals;
    mutable std::vector<long> owns;
    mutable long countWalks = 0;
};

extern qozDELayerMgrCtlPgC* _pDELayerMgrPg;

short DELayerMgr_Update(short force);
short DELayerMgr_UpdatePresetBtns(short changed);
unsigned DELayerMgr_SetDisplayTypeFilter(unsigned filter, short refresh);
unsigned DELayerMgr_GetDisplayTypeFilter();
uint16_t DELayerMgr_SetDisplayRoot(uint16_t root, short refresh);
uint16_t DELayerMgr_GetDisplayRoot();
uint16_t DELayerMgr_FirstDisplayed(short recursive, uint16_t root);
uint16_t DELayerMgr_NextDisplayed(uint16_t id, short recursive, uint16_t root);
long DELayerMgr_AllDisplayed(qozList& out, short recursive, uint16_t root);
// Makes the current window current again and repaints its drawing.
void DELayerMgr_RepaintDrawing();
// The page's display root and kind filter; false without a page.
bool DELayerMgr_PageView(uint16_t* root, unsigned* filter);
