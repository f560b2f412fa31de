// The objects page of the design explorer: the feature-history tree of the
// selected objects (a part's features newest first, under each feature what
// it was made from), its rows with their images, regeneration marks and link
// counts, the lazy refresh that follows the selection, and the highlight of
// the edges a feature made when its row is selected.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "dialogs/design_explorer.h"

class EntData;
class SolidClass;
class qozDEObjsTreeItem;

// A row of the objects tree; its item data is the object (null for a group
// row "Links").
class qozDEObjsTreeItem : public qozDETreeItem {
public:
    using SelectHook = void (*)(qozDEObjsTreeItem* row, short);
    using PopupHook = short (*)(qozDEObjsTreeItem* row, short x, short y);

    qozDEObjsTreeItem(const char* label, EntData* object, long image);
    ~qozDEObjsTreeItem() override;

    EntData* Object() const { return static_cast<EntData*>(GetItemData()); }
    qozDEObjsTreeItem* LogicalParent() const { return logicalParent; }
    void SetLogicalParent(qozDEObjsTreeItem* row) { logicalParent = row; }

    short _OnDblClick(qozTreeNotifyFlags& flags, qozPoint& p, qozRect& zone) override;
    short _OnPopup(qozTreeNotifyFlags& flags, short x, short y) override;
    void _OnExpand() override;
    void _OnSelectChange() override;
    void _SetLabel(const char* text) override;
    const char* _GetLabel() const override;
    short _QryAllowEdit(qozRect&) const override { return 1; }
    short _QryMaxLabel() const override { return 64; }
    short _DoEditApply(const char* text) override;

    SelectHook selectHook = nullptr;
    PopupHook popupHook = nullptr;
    bool outputsShown = false;

private:
    qozDEObjsTreeItem* logicalParent = nullptr;
    mutable std::string nameBuffer;
};

class qozDEObjectsCtlPgC : public qozDesignExplCtlPg {
public:
    static constexpr unsigned kTreeId = 0x10001;
    static constexpr unsigned kTreeStyle = 0x10000000;
    // Objects taken from the selection at most.
    static constexpr long kMaxObjects = 1350;

    qozDEObjectsCtlPgC(qozDialog* dialog, const qozRect& rect);
    ~qozDEObjectsCtlPgC() override;

    void Activate(short on, short setFocus) override;
    short Manage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void Resize(const qozRect& rect) override;

    // 0 rebuild, 1 refresh the rows' draw options, 2 empty the tree.
    void Update(short mode);
    qozTreeControl* GetTree() const { return tree; }
    bool RefreshPending() const { return refreshPending; }
    void MarkRefreshPending() { refreshPending = true; }

    // Building (public for the commands and tests).
    qozDEObjsTreeItem* AddNodeToSubTree(EntData* obj, qozDEObjsTreeItem* parent, const char* prefix);
    qozDEObjsTreeItem* ShowInputs(EntData* obj, qozDEObjsTreeItem* parent, EntData* caller, bool showAll);
    long ShowOutputs(EntData* obj, qozDEObjsTreeItem* row);
    long ShowOutputsRender(EntData* obj, qozDEObjsTreeItem* row);
    qozDEObjsTreeItem* BuildSolidHistoryTree(EntData* feature);

    // The rows made for an object (any number), and the top-level rows.
    std::vector<qozDEObjsTreeItem*> RowsOf(const EntData* obj) const;
    std::vector<qozDEObjsTreeItem*> TopRows() const;
    // Every indexed row.
    std::vector<qozDEObjsTreeItem*> IndexedRows() const;
    // A row leaves the index when it is deleted.
    void Unindex(qozDEObjsTreeItem* row);

private:
    void evtTREE_Objects(unsigned id, qozEvent& event);
    void emptyTree();
    void saveOpenStates();
    void restoreOpenStates();
    // Whether the row or one of its logical ancestors shows `obj`.
    static bool onBranch(const qozDEObjsTreeItem* row, const EntData* obj);

    qozTreeControl* tree = nullptr;
    bool refreshPending = true;
    std::unordered_multimap<const EntData*, qozDEObjsTreeItem*> index;
    // Whether each object's row was open, by object id, across rebuilds.
    std::unordered_map<int32_t, bool> openById;
};

// The objects page while it exists, else null.
extern qozDEObjectsCtlPgC* _pDEObjectsPg;

// The tree follows the selection: 0 rebuild, 1 draw options only, 2 empty.
short FEAT_SetFromSelections(short mode);
// The update request: marks the page and acts only while the explorer
// shows it (and never in the viewer edition or with the update flag clear).
short DEFeatTree_Update(short mode);
// Clears the highlight marks the tree put on solids; repaints when one was
// set and `repaint` is non-zero.
void DE_UpdateDExOpts(short repaint);

// A row's image by the object's kind; 6129 for anything unlisted.
long GetImageId(EntData* obj);
// 2 regeneration due, 3 suppressed, 4 failed, else 0.
short DE_DrawOption(EntData* obj);
void SetDrawState(EntData* obj, qozDEObjsTreeItem* row);
// The row suffix " [parents/children/history children]".
std::string DE_LinkSuffix(const EntData* obj);

// The select hook of object rows: the row's object becomes the selection.
void PostSelectItem(qozDEObjsTreeItem* row, short);

// The ids of `ids` that have no equal among `parentIds` (ids above 99,999
// equal their base id), found through one hash of the parent's base ids.
std::vector<long> FEAT_NewIds(const std::vector<long>& ids, const std::vector<long>& parentIds);
// Highlights on the part's last feature the edges that `feature` made;
// the count of highlighted edges.
long SolidSetSelectEdges(SolidClass* feature);
