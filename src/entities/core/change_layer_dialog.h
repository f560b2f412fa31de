// The change-layer dialog: one layer chosen from an indented drop-down of
// the layer tree, or a new layer made on the spot. The change-layer
// command, isolating a layer, the dimension layer and the platform's layer
// question all ask it.
#pragma once

#include <cstdint>

#include "entities/core/layers.h"
#include "ui/dialog.h"

class qozDropDownControl;

// The part of the tree the dialog lists: the children of `root` whose type
// matches `filter`, and theirs. The whole tree of user layers by default.
struct ChangeLayerScope {
    uint16_t root = 0;
    unsigned filter = LAYER_TypeUser;
};

class qozChangeLayerDlgC : public qozDialog {
public:
    enum : unsigned { kLayerListId = 101, kNewLayerId = 102 };
    // The longest row text kept, in bytes; deeper or longer rows are cut.
    static constexpr size_t kMaxRowText = 255;

    // `layer` is the caller's id: read when the dialog opens, written on OK.
    qozChangeLayerDlgC(const char* title, uint16_t* layer, unsigned flags, ChangeLayerScope scope = {});
    ~qozChangeLayerDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // Appends the rows of the sub-tree under `parent`, in pre-order, three
    // blanks more per level, each with its layer id as user value.
    void LoadSubLayers(qozDropDownControl* list, unsigned level, uint16_t parent, unsigned filter);
    qozDropDownControl* LayerList() const { return layers; }

private:
    void evtDLG_ChangeLayer(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
    void evtSYS_OID_CANCEL(qozEvent& event);
    void evtBTN_NewLayer(qozEvent& event);

    uint16_t* callerLayer = nullptr;
    ChangeLayerScope scope;
    qozDropDownControl* layers = nullptr;
};

// Asks for a layer under the title (a null title shows "<null>"); the list
// starts on the caller's layer, else on its first row. True on OK with the
// chosen id in `layer`; false on cancel with `layer` unchanged, and at once
// for a null `layer`.
bool DLG_LayerChange(const char* title, uint16_t* layer, ChangeLayerScope scope = {});
