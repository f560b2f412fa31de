// The wireframe geometry settings dialog.
#include "render/dialogs/wireframe_settings_dlg.h"

#include <cstdio>

#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "platform/g2d.h"
#include "render/dialogs/colour_lists.h"
#include "render/render_utils.h"
#include "render/wireframe_settings.h"
#include "ui/dialog_buttons.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

using Dlg = qozWireframeGeometrySettingsDlgC;

// Lets the user edit a copy of the wireframe record in a modal dialog and writes it back on OK.
// CopyFrom fills the dialog's members, the init event shows them in the controls, and each later
// check or list event updates the matching member, so CopyTo needs no look at the controls.
// CopyFrom must therefore run before Manage. Each colour drop-down is backed by its own list of
// colours, and an item's number serves as the index into that list.
constexpr unsigned kTitleText = 5884, kRenderWireframeText = 5673, kUseCommonWeightText = 5674,
                   kUseCommonColourText = 5676, kShadowCastText = 5678, kShadowReceiveText = 5679,
                   kRenderEdgesText = 5680, kEdgesWeightText = 5671, kEdgesColourText = 5681,
                   kVisibleEdgesText = 5682, kSilhouetteEdgesText = 5683, kHiddenEdgesText = 5684,
                   kPixelsText = 2354, kOkText = 128, kCancelText = 129;
constexpr unsigned kCheckStyle = 0x10000000u;
// The fixed entries of the colour table every colour list starts with.
constexpr long kFixedColours = 9;

std::string text(unsigned n) { return ISTR_Text(n); }

// Takes int and casts, because a braced initializer does not accept a narrowing from a
// non-constant int to short.
qozRect rect(int left, int top, int right, int bottom)
{
    return {short(left), short(top), short(right), short(bottom)};
}

// Gives exactly 0 or 1, also 0 when the id is missing or belongs to another kind of control.
short checked(qozDialog& d, unsigned id)
{
    auto* box = dynamic_cast<qozCheckBtnControl*>(d.FindControl(id));
    return box != nullptr && box->IsChecked() != 0 ? 1 : 0;
}

void show(qozDialog& d, unsigned id, uint8_t on)
{
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(d.FindControl(id))) box->SetChecked(on != 0 ? 1 : 0);
}

// The fixed colour-table entries, then the current colour when not among them.
void buildColourList(qozList& list, const RGB8& current)
{
    // Emptied first, so filling the list again does not repeat its entries.
    list.Reset();
    for (long i = 0; i < kFixedColours; ++i) _AppendColor(list, i);
    _AppendColor(list, current);
}

} // namespace

// Builds the controls without any values; those follow with the init event. Both colour lists are
// created with the size of _COLORDATAtag because evtColour casts their entries to that type.
qozWireframeGeometrySettingsDlgC::qozWireframeGeometrySettingsDlgC(unsigned userData, unsigned flags)
    : qozDialog(kDialogId, text(kTitleText).c_str(), {0, 0, 425, 220}, flags, userData, "WireframeGeometrySet"),
      commonColours(sizeof(_COLORDATAtag), kColourListStep),
      edgeColours(sizeof(_COLORDATAtag), kColourListStep)
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    // The wire options on the left.
    AddControl(new qozGroupControl(this, kWireGroupId, 0, "", rect(8, 6, 208, 180)));
    AddControl(new qozCheckBtnControl(this, kRenderWireframeId, kCheckStyle, text(kRenderWireframeText).c_str(),
                                      rect(16, 14, 200, 30)));
    AddControl(new qozCheckBtnControl(this, kUseCommonLineWeightId, kCheckStyle,
                                      text(kUseCommonWeightText).c_str(), rect(16, 36, 200, 52)));
    AddControl(new qozDropDownControl(this, kCommonLineWeightId, 0, rect(32, 54, 200, 250)));
    AddControl(new qozCheckBtnControl(this, kUseCommonLineColourId, kCheckStyle,
                                      text(kUseCommonColourText).c_str(), rect(16, 82, 200, 98)));
    AddControl(new qozDropDownControl(this, kCommonLineColourId, 0, rect(32, 100, 200, 296)));
    AddControl(new qozCheckBtnControl(this, kShadowCastId, kCheckStyle, text(kShadowCastText).c_str(),
                                      rect(16, 130, 200, 146)));
    AddControl(new qozCheckBtnControl(this, kShadowReceiveId, kCheckStyle, text(kShadowReceiveText).c_str(),
                                      rect(16, 152, 200, 168)));
    // The edge pass on the right.
    AddControl(new qozGroupControl(this, kEdgesGroupId, 0, "", rect(216, 6, 417, 180)));
    AddControl(new qozCheckBtnControl(this, kRenderEdgesId, kCheckStyle, text(kRenderEdgesText).c_str(),
                                      rect(224, 14, 410, 30)));
    AddControl(new qozTextControl(this, kEdgesWeightLabelId, 0, text(kEdgesWeightText).c_str(),
                                  rect(224, 38, 318, 54)));
    AddControl(new qozDropDownControl(this, kEdgesLineWeightId, 0, rect(322, 36, 410, 232)));
    AddControl(new qozTextControl(this, kEdgesColourLabelId, 0, text(kEdgesColourText).c_str(),
                                  rect(224, 66, 318, 82)));
    AddControl(new qozDropDownControl(this, kEdgesColourId, 0, rect(322, 64, 410, 260)));
    AddControl(new qozCheckBtnControl(this, kVisibleEdgesId, kCheckStyle, text(kVisibleEdgesText).c_str(),
                                      rect(224, 100, 410, 116)));
    AddControl(new qozCheckBtnControl(this, kSilhouetteEdgesId, kCheckStyle, text(kSilhouetteEdgesText).c_str(),
                                      rect(224, 122, 410, 138)));
    AddControl(new qozCheckBtnControl(this, kHiddenEdgesId, kCheckStyle, text(kHiddenEdgesText).c_str(),
                                      rect(224, 144, 410, 160)));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkText).c_str(), rect(337, 188, 417, 212)));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(), rect(249, 188, 329, 212)));
}

qozWireframeGeometrySettingsDlgC::~qozWireframeGeometrySettingsDlgC() { SavePosition(); }

// Flags are reduced to 0 or 1 on the way in, while weights and colours are taken unchanged. A new
// setting has to be added here and in CopyTo alike, or OK would write back a value that was never
// loaded.
void qozWireframeGeometrySettingsDlgC::CopyFrom(const WireframeGeometryRenderProperties& r)
{
    wireframeIsOn = r.wireframeIsOn != 0;
    useCommonLineWeight = r.useCommonLineWeight != 0;
    commonLineWeight = r.commonLineWeight;
    useCommonLineColour = r.useCommonLineColour != 0;
    commonLineColour = r.commonLineColour;
    shadowCast = r.shadowCast != 0;
    shadowReceive = r.shadowReceive != 0;
    edgesIsOn = r.edgesIsOn != 0;
    edgesColour = r.edgesColour;
    visibleEdges = r.visibleEdges != 0;
    silhouetteEdges = r.silhouetteEdges != 0;
    hiddenEdges = r.hiddenEdges != 0;
    edgesLineWeight = r.edgesLineWeight;
}

// Writes the members back as they stand, including values the user never touched.
void qozWireframeGeometrySettingsDlgC::CopyTo(WireframeGeometryRenderProperties& r) const
{
    r.wireframeIsOn = wireframeIsOn;
    r.useCommonLineWeight = useCommonLineWeight;
    r.commonLineWeight = commonLineWeight;
    r.useCommonLineColour = useCommonLineColour;
    r.commonLineColour = commonLineColour;
    r.shadowCast = shadowCast;
    r.shadowReceive = shadowReceive;
    r.edgesIsOn = edgesIsOn;
    r.edgesColour = edgesColour;
    r.visibleEdges = visibleEdges;
    r.silhouetteEdges = silhouetteEdges;
    r.hiddenEdges = hiddenEdges;
    r.edgesLineWeight = edgesLineWeight;
}

// Null when the id is missing or is not a drop-down; the handlers test for this before they use
// the list.
qozDropDownControl* qozWireframeGeometrySettingsDlgC::dropDown(unsigned id) const
{
    return dynamic_cast<qozDropDownControl*>(FindControl(id));
}

// Routes events by control id. OK ends the dialog without a validity check, since the settings
// come from check boxes, lists and the colour picker and no free text has to be parsed. The
// handlers themselves filter out the kinds of event they do not react to.
void qozWireframeGeometrySettingsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_OK: DLG_EndOnPush(*this, event, 1); break;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); break;
    case kDialogId: evtDLG_WireframeGeometrySettings(event); break;
    case kRenderWireframeId:
    case kUseCommonLineWeightId:
    case kUseCommonLineColourId:
    case kShadowCastId:
    case kShadowReceiveId:
    case kRenderEdgesId:
    case kVisibleEdgesId:
    case kSilhouetteEdgesId:
    case kHiddenEdgesId: evtCheck(id, event); break;
    case kCommonLineWeightId:
    case kEdgesLineWeightId: evtWeight(id, event); break;
    case kCommonLineColourId:
    case kEdgesColourId: evtColour(id, event); break;
    default: break;
    }
}

// Fills a weight list with the items "1" to kWeightCount, followed by the unit text, and selects
// the one for the given weight. Item numbers start at 0, so width 3 is item 2; evtWeight reverses
// this shift.
void qozWireframeGeometrySettingsDlgC::_SetWeights(unsigned id, float weight)
{
    qozDropDownControl* list = dropDown(id);
    if (list == nullptr) return;
    list->Reset();
    const std::string pixels = text(kPixelsText);
    for (unsigned width = 1; width <= kWeightCount; ++width) {
        char item[64];
        std::snprintf(item, sizeof item, "%u %s", width, pixels.c_str());
        list->AddItem(item);
    }
    // The item of the weight's whole part; a weight outside the items
    // selects none and is kept until the user picks one.
    const long whole = long(weight);
    // A weight of 2.5 selects the item for 2, yet the member keeps 2.5 unless the user picks an
    // item. 0.5 has the whole part 0 and selects none.
    list->SetCurItem(whole >= 1 && whole <= long(kWeightCount) ? unsigned(whole - 1) : QOZ_LIST_NONE);
}

// Shows the members in the controls once, when the dialog opens. Other dialog events are left
// unhandled.
void qozWireframeGeometrySettingsDlgC::evtDLG_WireframeGeometrySettings(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    show(*this, kUseCommonLineWeightId, useCommonLineWeight);
    _SetWeights(kCommonLineWeightId, commonLineWeight);
    show(*this, kUseCommonLineColourId, useCommonLineColour);
    buildColourList(commonColours, commonLineColour);
    // The last argument receives the number of the selected item. evtColour goes back to it when
    // the colour picker is cancelled, so it must be set before the user can open the list.
    _LoadColorList(commonColours, dropDown(kCommonLineColourId), commonLineColour, &commonColourItem);
    show(*this, kShadowCastId, shadowCast);
    show(*this, kShadowReceiveId, shadowReceive);
    show(*this, kRenderWireframeId, wireframeIsOn);
    // Reads useCommonLineWeight and useCommonLineColour besides its argument; both already hold
    // the record's values from CopyFrom.
    _EnableWireframeControls(wireframeIsOn != 0);

    buildColourList(edgeColours, edgesColour);
    _LoadColorList(edgeColours, dropDown(kEdgesColourId), edgesColour, &edgeColourItem);
    show(*this, kVisibleEdgesId, visibleEdges);
    show(*this, kSilhouetteEdgesId, silhouetteEdges);
    show(*this, kHiddenEdgesId, hiddenEdges);
    show(*this, kRenderEdgesId, edgesIsOn);
    _SetWeights(kEdgesLineWeightId, edgesLineWeight);
    _EnableEdgesControls(edgesIsOn != 0);
    event.handled = 1;
}

// The two drop-downs depend on two switches. With the wireframe on and the common weight off, the
// weight's check box is enabled but its list is not; with the wireframe off, both are disabled
// while their members keep their values.
void qozWireframeGeometrySettingsDlgC::_EnableWireframeControls(bool on)
{
    for (unsigned id : {kUseCommonLineWeightId, kUseCommonLineColourId, kShadowCastId, kShadowReceiveId})
        EnableControl(id, on ? 1 : 0);
    EnableControl(kCommonLineWeightId, on && useCommonLineWeight != 0 ? 1 : 0);
    EnableControl(kCommonLineColourId, on && useCommonLineColour != 0 ? 1 : 0);
}

void qozWireframeGeometrySettingsDlgC::_EnableEdgesControls(bool on)
{
    // Walks through the ids as numbers, so this relies on the controls of the edge group being
    // numbered without gaps between these two. A control given an id in this range is switched
    // along with them; the check box for the edges themselves must stay outside it, or it could
    // not be turned on again.
    for (unsigned id = kEdgesColourLabelId; id <= kEdgesLineWeightId; ++id) EnableControl(id, on ? 1 : 0);
}

// Stores the new state of the box that was hit and updates the controls that depend on it. An id
// without a case returns before handled is set.
void qozWireframeGeometrySettingsDlgC::evtCheck(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT) return;
    const uint8_t on = uint8_t(checked(*this, id));
    switch (id) {
    case kRenderWireframeId:
        wireframeIsOn = on;
        _EnableWireframeControls(on != 0);
        break;
    case kUseCommonLineWeightId:
        useCommonLineWeight = on;
        // wireframeIsOn needs no test here: this check box is itself disabled while the wireframe
        // is off, so a hit implies that it is on. The same holds for the colour below.
        EnableControl(kCommonLineWeightId, on);
        break;
    case kUseCommonLineColourId:
        useCommonLineColour = on;
        EnableControl(kCommonLineColourId, on);
        break;
    case kShadowCastId: shadowCast = on; break;
    case kShadowReceiveId: shadowReceive = on; break;
    case kRenderEdgesId:
        edgesIsOn = on;
        _EnableEdgesControls(on != 0);
        break;
    case kVisibleEdgesId: visibleEdges = on; break;
    case kSilhouetteEdgesId: silhouetteEdges = on; break;
    case kHiddenEdgesId: hiddenEdges = on; break;
    default: return;
    }
    event.handled = 1;
}

void qozWireframeGeometrySettingsDlgC::evtWeight(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    qozDropDownControl* list = dropDown(id);
    unsigned item = QOZ_LIST_NONE;
    // With no selection or an item outside the weights, the member keeps its value and the event
    // stays unhandled.
    if (list == nullptr || list->GetCurItem(&item) == 0 || item == QOZ_LIST_NONE || item >= kWeightCount) return;
    (id == kCommonLineWeightId ? commonLineWeight : edgesLineWeight) = float(item + 1);
    event.handled = 1;
}

// One body serves both colour drop-downs: the references select the list, the member and the
// remembered item that belong together. A listed colour is taken over directly; the item behind
// the colours opens the picker.
void qozWireframeGeometrySettingsDlgC::evtColour(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    qozDropDownControl* list = dropDown(id);
    unsigned item = QOZ_LIST_NONE;
    if (list == nullptr || list->GetCurItem(&item) == 0 || item == QOZ_LIST_NONE) return;
    const bool common = id == kCommonLineColourId;
    qozList& colours = common ? commonColours : edgeColours;
    RGB8& colour = common ? commonLineColour : edgesColour;
    unsigned& chosen = common ? commonColourItem : edgeColourItem;
    // Set before the branches, so a cancelled picker also counts as handled.
    event.handled = 1;
    // The drop-down has one item more than the list has colours. With 10 colours, items 0 to 9 are
    // colours and item 10 opens the picker; without this test that item would be read past the end
    // of the list.
    if (item >= unsigned(colours.Count())) {
        // The last item: another colour from the system picker.
        short index = -1;
        // The picker works on a copy, so cancelling leaves the member's colour alone.
        RGB8 picked = colour;
        if (G2D_PickColor(&index, &picked, 0, this) == 1) {
            colour = picked;
            _AppendColor(colours, picked);
            // The drop-down is filled again so that its items match the extended list, and the
            // remembered item moves to the picked colour.
            _LoadColorList(colours, list, picked, &chosen);
        } else {
            // The selection already stands on the picker's item; this puts it back on the colour
            // still in force.
            list->SetCurItem(chosen);
        }
        return;
    }
    // The index is in range here, because items at or beyond Count have returned above.
    colour = static_cast<const _COLORDATAtag*>(colours.Data(long(item)))->colour;
    chosen = item;
}

// Answers 1 in each case, also without a record or after Cancel, so the result does not tell
// whether anything changed. The record is edited in place, and only after OK; OK marks the
// document changed even when the values are the same.
short WIREFRAMEGEOMETRYSETDLG(unsigned, unsigned)
{
    WireframeGeometryRenderProperties* record = RENU_GetWireframeGeometryRenderProperties(1);
    if (record == nullptr) return 1;
    qozWireframeGeometrySettingsDlgC dialog(0, QOZ_DLG_MODAL);
    dialog.CopyFrom(*record);
    if (dialog.Manage() == 1) {
        WINDOW_SetFileChanged(1);
        dialog.CopyTo(*record);
    }
    return 1;
}
