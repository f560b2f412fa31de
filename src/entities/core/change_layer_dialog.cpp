/*
 * Runs a modal box in which a layer is picked from an indented drop-down or a new one is added
 * under the listed root. DLG_LayerChange builds the dialog on the stack and Manage runs it; the
 * init event fills the list, and DispatchEvent hands the button events to their handlers. Each row
 * carries its layer id as user data, so the choice is read from there and not from the row's text.
 * The caller's id is read at init and written only by OK, whose end code 1 becomes the true
 * result.
 */
#include "entities/core/change_layer_dialog.h"

#include <string>

#include "base/international_strings.h"
#include "ui/dialog_buttons.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kNewLayerText = 2157;
constexpr unsigned kOkText = 128;
constexpr unsigned kCancelText = 129;
constexpr unsigned kListFlags = 0x30000000u | QOZ_LIST_USERDATA;
constexpr unsigned kCancelFlags = 0x20000000u;
constexpr unsigned kIndentPerLevel = 3;

} // namespace

qozChangeLayerDlgC::qozChangeLayerDlgC(const char* title, uint16_t* layer, unsigned dialogFlags,
                                       ChangeLayerScope listed)
    : qozDialog(SYS_OID_DIALOG, title != nullptr ? title : "<null>", {300, 131, 570, 207}, dialogFlags,
                reinterpret_cast<uintptr_t>(layer), "Change Layer"),
      callerLayer(layer), scope(listed)
{
    layers = new qozDropDownControl(this, kLayerListId, kListFlags, {13, 12, 167, 205});
    AddControl(layers);
    AddControl(new qozPushBtnControl(this, kNewLayerId, 0, ISTR_Text(kNewLayerText).c_str(), {22, 43, 158, 63}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkText).c_str(), {185, 11, 260, 34}));
    AddControl(
        new qozPushBtnControl(this, SYS_OID_CANCEL, kCancelFlags, ISTR_Text(kCancelText).c_str(), {185, 42, 260, 64}));
    AddControl(new qozBoxControl(this, SYS_OID_DONTCARE, 2, {7, 6, 175, 69}));
    RestorePosition(QOZ_REF_SCREEN, 0);
}

qozChangeLayerDlgC::~qozChangeLayerDlgC()
{
    SavePosition();
}

void qozChangeLayerDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG: evtDLG_ChangeLayer(event); break;
    case SYS_OID_OK: evtSYS_OID_OK(event); break;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(event); break;
    case kNewLayerId: evtBTN_NewLayer(event); break;
    default: break;
    }
}

void qozChangeLayerDlgC::LoadSubLayers(qozDropDownControl* list, unsigned level, uint16_t parent, unsigned filter)
{
    if (list == nullptr || layerlist == nullptr) return;
    // A row is added before the call for its children, which keeps a sub-tree directly below its
    // parent; a row at level 2 gets 6 blanks. The recursion starts only from listed ids, so a
    // layer the filter leaves out takes its whole sub-tree with it.
    for (uint16_t id = layerlist->FindFirst(filter, 0, parent); id != LAYER_None;
         id = layerlist->FindNext(id, filter, 0, parent)) {
        std::string row(static_cast<size_t>(level) * kIndentPerLevel, ' ');
        const char* name = layerlist->GetName(id);
        row += name != nullptr ? name : "";
        // The blanks count towards the limit: at level 85 they fill all 255 bytes and nothing of
        // the name is left.
        if (row.size() > kMaxRowText) row.resize(kMaxRowText);
        list->AddItem(row.c_str(), id);
        LoadSubLayers(list, level + 1, id, filter);
    }
}

void qozChangeLayerDlgC::evtDLG_ChangeLayer(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    if (layers == nullptr || callerLayer == nullptr) {
        Terminate(0);
        return;
    }
    layers->Reset();
    if (layerlist != nullptr) LoadSubLayers(layers, 0, scope.root, scope.filter);
    unsigned index = 0;
    if (!layers->SetCurItemByUserData(*callerLayer, index)) layers->SetCurItem(0u);
}

void qozChangeLayerDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    unsigned value = 0, index = 0;
    // With no current row the dialog stays open and the caller's id is untouched, yet the push
    // still counts as handled.
    if (layers != nullptr && callerLayer != nullptr && layers->GetCurItemUserData(value, index)) {
        *callerLayer = static_cast<uint16_t>(value);
        Terminate(1);
    }
    event.handled = 1;
}

void qozChangeLayerDlgC::evtSYS_OID_CANCEL(qozEvent& event)
{
    DLG_EndOnPush(*this, event, 0);
}

void qozChangeLayerDlgC::evtBTN_NewLayer(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    if (layers == nullptr || layerlist == nullptr) return;
    // A layer of the listed root's kind; a user layer at the tree's root.
    const unsigned char type = scope.root == 0 ? LAYER_TypeUser : layerlist->GetType(scope.root);
    // The layer is made at once, not on OK.
    const uint16_t made = layerlist->AddLayer(type, nullptr, scope.root, 1, 0, nullptr, 0);
    if (made == LAYER_None) return;
    std::string row = layerlist->GetName(made) != nullptr ? layerlist->GetName(made) : "";
    if (row.size() > kMaxRowText) row.resize(kMaxRowText);
    // The row goes to the end without blanks, because a child of the listed root stands at level
    // 0.
    layers->AddItem(row.c_str(), made);
    unsigned index = 0;
    layers->SetCurItemByUserData(made, index);
}

bool DLG_LayerChange(const char* title, uint16_t* layer, ChangeLayerScope scope)
{
    if (layer == nullptr) return false;
    qozChangeLayerDlgC dialog(title, layer, QOZ_DLG_MODAL, scope);
    return dialog.Manage() == 1;
}
