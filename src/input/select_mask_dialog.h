// The selection mask dialog: three multiple-selection lists (object types,
// layers, colours) that decide which objects the user can pick, optionally
// limited to what the visible objects of the document use. The type and
// colour choices are the selection's default masks (gSelect->defaults); the
// layer choice is the dialog's own mask, kept apart from the layers' own
// selectable flags and combined with them when an object is picked. The
// masks act only while the dialog is shown.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "ui/dialog.h"

class LayerClass;
class SelectClass;
class qozCheckBtnControl;
class qozListControl;

class qozSelectMaskDlgC : public qozDialog {
public:
    static constexpr unsigned kTypeGroupId = 101;
    static constexpr unsigned kTypeListId = 102;
    static constexpr unsigned kLayerGroupId = 103;
    static constexpr unsigned kLayerListId = 104;
    static constexpr unsigned kColorGroupId = 105;
    static constexpr unsigned kColorListId = 106;
    static constexpr unsigned kUsedOnlyId = 107;
    static constexpr unsigned kSelectAllId = 108;
    static constexpr unsigned kClearAllId = 109;
    // Update flags.
    static constexpr unsigned kTypes = 1, kLayers = 2, kColors = 4, kForce = 8;

    qozSelectMaskDlgC(uintptr_t userData, unsigned flags);
    ~qozSelectMaskDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    // Refreshes the lists whose listed rows changed (all asked for with
    // kForce); nothing while hidden unless forced. The result is 1 when it
    // looked at the document.
    virtual short Update(unsigned flags);
    // Every type, layer and colour selectable again.
    virtual void SelectAll();

    // Whether the dialog's layer mask lets objects of the layer of the
    // current document be picked (the layer's own flag is the layer list's).
    bool LayerAllowed(uint16_t layer) const;
    // Whether every type, colour and layer is selectable already.
    bool AllSelectable() const;
    unsigned char TypesUntouched() const { return typesUntouched; }

private:
    void evtDLG_SelectMask(qozEvent& event);
    void evtLST_EntityType(qozEvent& event);
    void evtLST_EntityLayer(qozEvent& event);
    void evtLST_EntityColor(qozEvent& event);
    void evtCHK_ShowUsedOnly(qozEvent& event);
    void evtBTN_SelectAll(qozEvent& event);
    void evtBTN_ClearAll(qozEvent& event);

    void computeBounds();
    void scanEnts(unsigned flags);
    void loadTypeList();
    void loadLayerList();
    void loadColorList();
    void readTypeList();
    void readLayerList();
    void readColorList();
    void reloadAll();
    void setLayerAllowed(uint16_t layer, bool on);
    // The mask belongs to one document's layers: another document starts
    // with every layer allowed.
    void followDocument() const;

    short width = 440;
    short height = 180;
    short div1 = 110;
    short div2 = 286;
    qozRect bounds[9];
    qozListControl* typeList = nullptr;
    qozListControl* layerList = nullptr;
    qozListControl* colorList = nullptr;
    qozCheckBtnControl* usedOnlyBox = nullptr;
    unsigned char typesUntouched = 1;
    mutable const LayerClass* maskOwner = nullptr;
    mutable std::unordered_set<uint16_t> maskedLayers;
};

extern qozSelectMaskDlgC* pTheSelDlg;

// Non-null: creates the dialog on first use and shows or hides it (each
// call flips the shown byte of globals); null: deletes it (shutdown).
void DLG_SelectMask(SelectClass* sel);
// 0x10: reopen it when "DisplayAtStartup" says so; 0x20: record
// "DisplayAtStartup"; otherwise the dialog's Update(flags), 0 without it.
short DLG_SelectMaskUpdate(unsigned flags);
void DLG_SelectMaskOnScreen(short force);
// Makes everything selectable when the dialog exists and is hidden (or
// when forced): the main loop calls it with 0 at every turn.
void DLG_SelectMaskAll(short force);
// The dialog's share of the pick filter: whether its layer mask lets
// objects of the layer be picked (true without the dialog).
bool DLG_SelectMaskLayerPickable(uint16_t layer);

// Installs the dialog's refresh in the layers' hooks.
void SELMASKDLG_InstallHooks();
