// The environment map dialog and its command.
#include "display/env_map_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "display/surface_analysis.h"
#include "display/zebra_dialog.h"
#include "entities/core/colour_table.h"
#include "platform/controls.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// Strings-file entries.
constexpr unsigned kTitle = 5519;
constexpr unsigned kPreviewLabel = 2839;
constexpr unsigned kPreviewItem = 5537;
constexpr unsigned kTypesGroup = 2840;
constexpr unsigned kUseObjectText = 4803;
constexpr unsigned kAttributesGroup = 2841;
constexpr unsigned kPageGroupText = 2842;
constexpr unsigned kPreviewGroup = 2843;
constexpr unsigned kPreviewItems[] = {2844, 2845, 2846, 5261, 2848, 2849};
constexpr unsigned kAutoUpdateText = 2850;
constexpr unsigned kUpdateText = 2837;
// Indexed by shaderType: 0 opens the image page, 1 the colour page, 2 the stripe pages. The order
// must match the 0 to 2 tests in _AttribSelChange and the commit methods.
constexpr unsigned kTypeTexts[] = {5520, 5521, 5522};
// Entries 0 and 1 are the single attribute of types 0 and 1; entries 2 and 3 both belong to type
// 2. _AttributesLoadList relies on this layout when it indexes by type.
constexpr unsigned kAttributeTexts[] = {5523, 5524, 5525, 5526};
constexpr unsigned kNoAttributeText = 2854;
constexpr unsigned kComponentTexts[] = {2860, 2861, 2862};
constexpr unsigned kThicknessTexts[] = {5527, 5528, 5529, 5530, 5531};
constexpr unsigned kOrientationTexts[] = {5532, 5533};
constexpr unsigned kFileHelp = 2878;
constexpr unsigned kThicknessHelp = 5536;
constexpr unsigned kOrientationHelp = 5538;
constexpr unsigned kLoadFailed = 5555;
constexpr unsigned kFailedName = 1877;  // "None": the map then names no image
constexpr unsigned kOkText = 128;
constexpr unsigned kCancelText = 129;

// Both arrays run red, green, blue, so one index reaches the field and slider of the same
// component. evtPage picks the member of colour by that index too, so a reordering has to be made
// in all of these places.
constexpr unsigned kComponentFields[3] = {qozEnvMapDlg::kRedId, qozEnvMapDlg::kGreenId, qozEnvMapDlg::kBlueId};
constexpr unsigned kComponentSliders[3] = {qozEnvMapDlg::kRedSlider, qozEnvMapDlg::kGreenSlider,
                                           qozEnvMapDlg::kBlueSlider};

// Set by the constructor and cleared by the destructor; the dialog is not owned through this
// pointer.
qozEnvMapDlg* gOpenDialog = nullptr;

// The cast is unchecked: the caller must name the type the control was created with. A null from
// FindControl stays null, which is why several callers test the result.
template <typename T> T* control(const qozDialog& d, unsigned id) { return static_cast<T*>(d.FindControl(id)); }

} // namespace

// ---- Dialog

qozEnvMapDlg::qozEnvMapDlg(const EnvMap& edited, qozDialog* parent, unsigned flags)
    : qozDialog(parent, kDialogId, ISTR_Text(kTitle).c_str(), {400, 400, 846, 704}, flags, 0,
                "Environment Map Settings"),
      map(edited), nameIndex(256, -1),
      timer(std::make_unique<qozCountdownTimer>(
          [this](int left) {
              SetControlText(kUpdateButton, DLG_CountdownText(ISTR_Text(kUpdateText), left).c_str());
          },
          nullptr))
{
    // Working copy that the colour page edits. It reaches the map when _CommitColour copies it
    // back.
    colour = {map.red, map.green, map.blue};
    gOpenDialog = this;
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    // The order matters: the controls must exist before the lists are filled, the attribute list
    // depends on the selected type, and _AttribSelChange reads both selections to open a page.
    // Opening the page also commits it, so the map's picture is rebuilt before the first event
    // arrives.
    _CreateCommonControls();
    _CreatePageControls();
    _PropTypesLoadList();
    _AttributesLoadList();
    _AttribSelChange();
}

qozEnvMapDlg::~qozEnvMapDlg()
{
    // The countdown's callback writes to the Update button through this object, so the timer is
    // disabled before teardown goes on.
    timer->Disable();
    SavePosition();
    // If a second dialog was built meanwhile, the pointer belongs to that one and must stay.
    if (gOpenDialog == this) gOpenDialog = nullptr;
}

qozEnvMapDlg* DLG_EnvMapDialog() { return gOpenDialog; }

void qozEnvMapDlg::_CreateCommonControls()
{
    AddControl(new qozTextControl(this, 1003, 0, ISTR_Text(kPreviewLabel).c_str(), {8, 8, 120, 24}));
    auto* geometry = new qozDropDownControl(this, 1004, 0, {124, 6, 300, 26});
    AddControl(geometry);
    geometry->AddItem(ISTR_Text(kPreviewItem).c_str());
    AddControl(new qozGroupControl(this, 1006, 0, ISTR_Text(kTypesGroup).c_str(), {6, 32, 150, 200}));
    auto* useObject = new qozCheckBtnControl(this, kUseObjectColour, 0, ISTR_Text(kUseObjectText).c_str(),
                                             {12, 176, 146, 194});
    AddControl(useObject);
    // The box has to start in step with the map, because its event handler flips
    // map.useObjectColor rather than reading the box.
    useObject->SetChecked(map.useObjectColor ? 1 : 0);
    useObject->Hide();
    AddControl(new qozListControl(this, kTypesId, 0, {12, 48, 144, 120}));
    AddControl(new qozGroupControl(this, 1008, 0, ISTR_Text(kAttributesGroup).c_str(), {156, 32, 300, 200}));
    AddControl(new qozListControl(this, kAttributesId, 0, {162, 48, 294, 120}));
    AddControl(new qozGroupControl(this, kPageGroup, 0, ISTR_Text(kPageGroupText).c_str(), {306, 32, 440, 200}));
    AddControl(new qozGroupControl(this, 1012, 0, ISTR_Text(kPreviewGroup).c_str(), {6, 204, 440, 246}));
    auto* previews = new qozDropDownControl(this, kPreviewGeom, 0, {12, 220, 120, 240});
    AddControl(previews);
    for (unsigned item : kPreviewItems) previews->AddItem(ISTR_Text(item).c_str());
    AddControl(new qozCheckBtnControl(this, kAutoUpdate, 0, ISTR_Text(kAutoUpdateText).c_str(),
                                      {128, 222, 300, 238}));
    AddControl(
        new qozPushBtnControl(this, kUpdateButton, 0, ISTR_Text(kUpdateText).c_str(), {306, 220, 390, 240}));
    AddControl(new qozTextControl(this, kHelpLine, 0, "Help text goes here", {6, 252, 440, 268}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkText).c_str(), {300, 274, 366, 296}));
    AddControl(
        new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelText).c_str(), {370, 274, 436, 296}));
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
}

void qozEnvMapDlg::_CreatePageControls()
{
    // The string page: the folder's images.
    auto* fileList = new qozDropDownControl(this, kFilesId, 0, {312, 48, 434, 68});
    AddControl(fileList);
    // Item n of the drop-down stands for files[n]. _CommitString removes a failing image from
    // both, so that the numbering stays common.
    files = RND_EnvMapFiles();
    for (const std::string& f : files) fileList->AddItem(f.c_str());
    // The colour page.
    auto* names = new qozDropDownControl(this, kColourNames, 0, {312, 48, 434, 68});
    AddControl(names);
    // Maps a position in the name list to an index in the colour table: if nameIndex[3] is 17, the
    // fourth name is table entry 17. Without a table no names are added, and the components can
    // still be edited.
    nameIndex = RND_ColourOrderByName();
    if (rgbTable != nullptr)
        for (int index : nameIndex) names->AddItem(rgbTable->Entry(index).name);
    RND_AddColourRows(*this, kComponentTexts, kComponentFields, kComponentSliders, 312, 74, 24, 434);
    // The thickness page: five levels, and the two orientations in the
    // places of the first two.
    for (int i = 0; i < 5; ++i)
        AddControl(new qozRadioBtnControl(this, kFirstThickness + unsigned(i), 0,
                                          ISTR_Text(kThicknessTexts[i]).c_str(),
                                          {312, short(48 + 20 * i), 434, short(64 + 20 * i)}));
    // These overlap the first two thickness buttons (tops at 48 and 68), so the two sets must not
    // be visible together. _ActivatePage hides both sets before it shows one.
    for (int i = 0; i < 2; ++i)
        AddControl(new qozRadioBtnControl(this, kHorizontal + unsigned(i), 0, ISTR_Text(kOrientationTexts[i]).c_str(),
                                          {312, short(48 + 20 * i), 434, short(64 + 20 * i)}));
    // Each page starts hidden. The orientation page needs no turn of its own, since hiding the
    // thickness page covers its two buttons as well.
    for (Page p : {kStringPage, kColourPage, kThicknessPage}) _ActivatePage(p, false);
}

void qozEnvMapDlg::_PropTypesLoadList()
{
    auto* types = control<qozListControl>(*this, kTypesId);
    for (unsigned text : kTypeTexts) types->AddItem(ISTR_Text(text).c_str());
    // An out-of-range type still selects a row: -1 gives row 0 and 7 gives row 2. The map's own
    // value is not altered here.
    types->SetCurItem(unsigned(std::clamp(map.shaderType, 0, 2)));
}

// Refills the attribute list for the selected type. Types 0 and 1 have one attribute, which is
// selected at once; type 2 has two, and map.attributeNum decides between them. Without a valid
// type the list stays empty and disabled, which leads _AttribSelChange to kNoPage.
void qozEnvMapDlg::_AttributesLoadList()
{
    auto* attributes = control<qozListControl>(*this, kAttributesId);
    attributes->Reset();
    unsigned type = QOZ_LIST_NONE;
    if (!control<qozListControl>(*this, kTypesId)->GetCurItem(&type) || type > 2) {
        DisableControl(1008);
        DisableControl(kAttributesId);
        return;
    }
    EnableControl(1008);
    EnableControl(kAttributesId);
    if (type == 2) {
        attributes->AddItem(ISTR_Text(kAttributeTexts[2]).c_str());
        attributes->AddItem(ISTR_Text(kAttributeTexts[3]).c_str());
        attributes->SetCurItem(unsigned(std::clamp(map.attributeNum, 0, 1)));
    } else {
        attributes->AddItem(ISTR_Text(kAttributeTexts[type]).c_str());
        attributes->SetCurItem(0u);
    }
}

// Turns the two list selections into a page. Type 0 gives the image page and type 1 the colour
// page whatever the attribute; type 2 gives orientation for attribute 1 and thickness otherwise.
// If either selection is missing, no page is opened.
void qozEnvMapDlg::_AttribSelChange()
{
    unsigned type = QOZ_LIST_NONE, attribute = QOZ_LIST_NONE;
    const bool haveType = control<qozListControl>(*this, kTypesId)->GetCurItem(&type) && type <= 2;
    const bool haveAttribute = control<qozListControl>(*this, kAttributesId)->GetCurItem(&attribute);
    if (!haveType || !haveAttribute) {
        _SetAttribControls(kNoPage);
        return;
    }
    Page page = type == 0 ? kStringPage : type == 1 ? kColourPage : attribute == 1 ? kOrientationPage : kThicknessPage;
    _SetAttribControls(page);
}

// Switches pages: the old one is hidden, then the new one is filled, shown and committed.
// Reopening the current page is allowed and simply refreshes its controls from the map.
void qozEnvMapDlg::_SetAttribControls(Page page)
{
    if (curPage != kNoPage) _ActivatePage(curPage, false);
    if (page == kNoPage) {
        auto* attributes = control<qozListControl>(*this, kAttributesId);
        attributes->Reset();
        attributes->AddItem(ISTR_Text(kNoAttributeText).c_str());
        SetControlText(kPageGroup, ISTR_Text(kPageGroupText).c_str());
        SetControlText(kHelpLine, ISTR_Text(kNoAttributeText).c_str());
        // curPage still names the old page here, so its values are committed before the page is
        // given up. Setting curPage first would make this call do nothing.
        _CommitPage();
        curPage = kNoPage;
        for (unsigned id : {1008u, kAttributesId, kPageGroup}) DisableControl(id);
        return;
    }
    for (unsigned id : {1008u, kAttributesId, kPageGroup}) EnableControl(id);
    // Remembered so that _AttributesLoadList selects the same attribute when the user leaves the
    // stripe type and comes back to it.
    if (page == kThicknessPage) map.attributeNum = 0;
    if (page == kOrientationPage) map.attributeNum = 1;
    curPage = page;
    // Filling a page changes selections by program. While this flag is set, the handlers that test
    // it do not mark the map as needing an update; it does not keep them from committing.
    activating = true;
    _ActivatePage(page, true);
    activating = false;
    // Has to follow the assignment of curPage, which selects the commit method. Merely opening a
    // page therefore applies its type: choosing the colour type builds a colour picture without a
    // further click.
    _CommitPage();
}

void qozEnvMapDlg::_ActivatePage(Page page, bool show)
{
    const short on = show ? 1 : 0;
    switch (page) {
    case kStringPage:
        ShowControl(kFilesId, on);
        if (show) {
            SetControlText(kHelpLine, ISTR_Text(kFileHelp).c_str());
            auto* list = control<qozDropDownControl>(*this, kFilesId);
            // The stored name is the choice when the folder lists it.
            auto found = std::find(files.begin(), files.end(), map.fileName);
            // With files a, b, c and a stored name of c, item 2 is selected. If the name is not
            // listed, the stored index serves when it lies within the list; failing that, the
            // selection is left alone.
            if (found != files.end()) list->SetCurItem(unsigned(found - files.begin()));
            else if (map.fileIndex >= 0 && size_t(map.fileIndex) < files.size()) list->SetCurItem(unsigned(map.fileIndex));
        }
        return;
    case kColourPage:
        ShowControl(kColourNames, on);
        for (int i = 0; i < 3; ++i) {
            // Each colour row uses three consecutive ids: for red, 1028 just below the field, the
            // field 1029 and the slider 1030. A new id scheme must keep the one below the field
            // for that row.
            ShowControl(kComponentFields[i] - 1, on);
            ShowControl(kComponentFields[i], on);
            ShowControl(kComponentSliders[i], on);
        }
        if (show) {
            SetControlText(kHelpLine, "Color. Range: [0, 0, 0] to [255, 255, 255]");
            _ShowColour();
            _SyncColourName();
        }
        return;
    case kThicknessPage:
    case kOrientationPage: {
        const bool thickness = page == kThicknessPage;
        // Covers all seven radio buttons, 1053 to 1059, so the ids must stay contiguous. Hiding
        // and unchecking them first clears whatever the other stripe page left in the shared
        // places.
        for (unsigned id = kFirstThickness; id <= kVertical; ++id) {
            ShowControl(id, 0);
            if (auto* r = control<qozRadioBtnControl>(*this, id)) r->SetChecked(0);
        }
        if (!show) return;
        if (thickness) {
            SetControlText(kHelpLine, ISTR_Text(kThicknessHelp).c_str());
            // The level is added to a control id below, so it must lie in 0 to 4. Level 2 checks
            // button 1055; a stored 9 is replaced by 2 in the map itself.
            if (map.thickness < 0 || map.thickness > 4) map.thickness = 2;
            for (unsigned id = kFirstThickness; id <= kLastThickness; ++id) ShowControl(id, 1);
            control<qozRadioBtnControl>(*this, kFirstThickness + unsigned(map.thickness))->SetChecked(1);
        } else {
            SetControlText(kHelpLine, ISTR_Text(kOrientationHelp).c_str());
            // The stored value runs against the button order: 1 is kHorizontal, the first button,
            // and 0 is kVertical, the second. evtPage uses the same mapping when a button is
            // clicked.
            if (map.stripeOrientation < 0 || map.stripeOrientation > 1) map.stripeOrientation = 1;
            ShowControl(kHorizontal, 1);
            ShowControl(kVertical, 1);
            control<qozRadioBtnControl>(*this, map.stripeOrientation == 1 ? kHorizontal : kVertical)->SetChecked(1);
        }
        return;
    }
    default: return;
    }
}

void qozEnvMapDlg::_CommitPage()
{
    switch (curPage) {
    case kStringPage: _CommitString(); return;
    case kColourPage: _CommitColour(); return;
    case kThicknessPage:
    case kOrientationPage: _CommitThickness(); return;
    default: return;
    }
}

// Loads the selected image into the map. With no selection or an empty name, the map gets an empty
// picture, index 0 and the name "None". Otherwise the load is tried on a copy, and the map takes
// the copy only if a picture results.
void qozEnvMapDlg::_CommitString()
{
    auto* list = control<qozDropDownControl>(*this, kFilesId);
    unsigned item = QOZ_LIST_NONE;
    char name[256] = "";
    if (list == nullptr || !list->GetCurItem(&item, name, short(sizeof name)) || name[0] == 0) {
        map.picture = EnvMapPicture{};
        map.shaderType = 0;
        map.fileIndex = 0;
        map.fileName = "None";
        return;
    }
    EnvMap tried = map;
    tried.shaderType = 0;
    tried.fileName = name;
    tried.FileSettingsToProgramSettings();
    // A load counts as failed if the conversion changed the type away from 0 or left no picture;
    // neither result reaches the map.
    if (tried.shaderType != 0 || tried.picture.empty()) {
        ShowMsgBox(MSGBOX_OK, ISTR_Text(kLoadFailed).c_str(), "Error");
        // The bad entry leaves the drop-down and files together. If b of a, b, c fails, both
        // become a, c, and item 1 means c in each. Dropping it from just one would shift every
        // later choice.
        list->DeleteItem(item);
        if (item < files.size()) files.erase(files.begin() + item);
        list->SetCurItem(0u);
        map.picture = EnvMapPicture{};
        map.fileIndex = 0;
        map.fileName = ISTR_Text(kFailedName);
        return;
    }
    map = tried;
    // Set after the copy, which would otherwise bring along its own index in place of the item
    // just chosen.
    map.fileIndex = int(item);
}

// Writes the working colour into the map and rebuilds the picture from it. The component values
// must be in place before FileSettingsToProgramSettings runs.
void qozEnvMapDlg::_CommitColour()
{
    map.shaderType = 1;
    map.red = colour.red, map.green = colour.green, map.blue = colour.blue;
    auto* names = control<qozDropDownControl>(*this, kColourNames);
    unsigned item = QOZ_LIST_NONE;
    // This is the position in the name list, not the table index found through nameIndex. With no
    // valid selection the earlier value stays.
    if (names != nullptr && names->GetCurItem(&item) && item < nameIndex.size()) map.colorIndex = int(item);
    map.FileSettingsToProgramSettings();
}

// Builds the stripe picture on a copy. When no file name exists for the thickness and orientation,
// or no picture comes out, the map keeps the picture it had; the thickness and orientation were
// already stored in it by the caller.
void qozEnvMapDlg::_CommitThickness()
{
    const std::string name = RND_ZebraFileName(map.thickness, map.stripeOrientation);
    EnvMap tried = map;
    tried.shaderType = 2;
    tried.FileSettingsToProgramSettings();
    if (name.empty() || tried.picture.empty()) return;
    map = tried;
}

// Pushes the working colour into the three fields and sliders. The text changes this causes are
// told apart from typing by QryAPISetText in evtPage.
void qozEnvMapDlg::_ShowColour()
{
    const uint8_t parts[3] = {colour.red, colour.green, colour.blue};
    for (int i = 0; i < 3; ++i) {
        SetControlText(kComponentFields[i], unsigned(parts[i]));
        if (auto* s = control<qozSliderControl>(*this, kComponentSliders[i])) s->SetValue(static_cast<unsigned short>(parts[i]));
    }
}

void qozEnvMapDlg::_SyncColourName()
{
    auto* names = control<qozDropDownControl>(*this, kColourNames);
    if (names != nullptr) names->SetCurItem(RND_ColourNamePosition(nameIndex, colour));
}

// Records whether an update is due and enables the Update button to match. With automatic updating
// checked, a nonzero flag stops the countdown and starts it again, so it runs from the latest
// change.
void qozEnvMapDlg::_SetNeedsUpdate(short flag)
{
    needsUpdate = flag;
    EnableControl(kUpdateButton, flag);
    auto* autoBox = control<qozCheckBtnControl>(*this, kAutoUpdate);
    if (flag != 0 && autoBox != nullptr && autoBox->IsChecked()) {
        timer->Disable();
        timer->StartIt();
    }
}

// Handles the buttons, the two lists and the options common to all pages. An event that is still
// unhandled afterwards goes to evtPage, so a case that leaves event.handled alone also passes
// through there.
void qozEnvMapDlg::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_OK:
        if (DLG_IsPush(event)) {
            // The page is committed before the dialog ends, because EnvMapSettings reads Map()
            // once Manage returns 1.
            _CommitPage();
            Terminate(1);
            event.handled = 1;
        }
        break;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); break;
    case kDialogId:
    case SYS_OID_DIALOG: evtDLG_EnvMap(id, event); break;
    case kUseObjectColour:
        if (event.group == EVTGRP_CHECKBTN) {
            map.useObjectColor = !map.useObjectColor;
            _SetNeedsUpdate(1);
            event.handled = 1;
        }
        break;
    case kTypesId:
        if (event.group == EVTGRP_LIST && event.reason == EVT_LIST_SELCHANGE) {
            unsigned type = QOZ_LIST_NONE;
            // The attribute list must be rebuilt before _AttribSelChange, which would otherwise
            // combine the new type with the old type's attribute. Going from type 2 with attribute
            // 1 to type 0, for instance, leaves a single attribute at row 0.
            if (control<qozListControl>(*this, kTypesId)->GetCurItem(&type) && type <= 2) map.shaderType = int(type);
            _AttributesLoadList();
            _AttribSelChange();
            _SetNeedsUpdate(1);
            event.handled = 1;
        }
        break;
    case kAttributesId:
        if (event.group == EVTGRP_LIST && event.reason == EVT_LIST_SELCHANGE) {
            _AttribSelChange();
            event.handled = 1;
        }
        break;
    case kAutoUpdate:
        if (event.group == EVTGRP_CHECKBTN) {
            auto* box = control<qozCheckBtnControl>(*this, kAutoUpdate);
            // Unchecking halts a running countdown; checking starts one if a change is already
            // waiting.
            if (box != nullptr && !box->IsChecked()) timer->StopIt();
            else if (needsUpdate != 0) timer->StartIt();
            event.handled = 1;
        }
        break;
    case kUpdateButton:
        if (DLG_IsPush(event)) event.handled = 1;
        break;
    case kPreviewGeom:
        if (event.group == EVTGRP_LIST && event.reason == EVT_LIST_SELCHANGE && !activating) _SetNeedsUpdate(1);
        break;
    default: break;
    }
    if (!event.IsHandled()) evtPage(id, event);
}

void qozEnvMapDlg::evtDLG_EnvMap(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG) return;
    if (event.reason == EVT_DLG_INIT) {
        // Selects the first entry of both geometry lists and marks an update as due, so the Update
        // button starts out enabled.
        if (auto* g = control<qozDropDownControl>(*this, 1004)) g->SetCurItem(0u);
        if (auto* g = control<qozDropDownControl>(*this, kPreviewGeom)) g->SetCurItem(0u);
        _SetNeedsUpdate(1);
    } else if (event.reason == EVT_DLG_CLOSEBOX) {
        // The close box ends with 0, which EnvMapSettings treats like Cancel.
        Terminate(0);
        event.handled = 1;
    }
}

// Answers events from the open page's controls. The switch on curPage means that an id belonging
// to a hidden page is ignored, even if its control raises an event.
void qozEnvMapDlg::evtPage(unsigned id, qozEvent& event)
{
    switch (curPage) {
    case kStringPage:
        if (id == kFilesId && event.group == EVTGRP_LIST && event.reason == EVT_LIST_SELCHANGE) {
            _CommitString();
            if (!activating) _SetNeedsUpdate(1);
            event.handled = 1;
        }
        return;
    case kColourPage: {
        if (id == kColourNames && event.group == EVTGRP_LIST && event.reason == EVT_LIST_SELCHANGE) {
            unsigned item = QOZ_LIST_NONE;
            // The list position goes through nameIndex to the table entry. If the table reports no
            // colour for it, the working colour is kept, and the fields are redrawn from that.
            if (rgbTable != nullptr && control<qozDropDownControl>(*this, kColourNames)->GetCurItem(&item) &&
                item < nameIndex.size()) {
                short ok = 0;
                const RGB8 c = rgbTable->IndexToRGB(nameIndex[item], &ok);
                if (ok) colour = c;
            }
            _ShowColour();
            _CommitColour();
            event.handled = 1;
            return;
        }
        for (int i = 0; i < 3; ++i) {
            // A reference into colour, so the assignments below change the working colour
            // directly.
            uint8_t& part = i == 0 ? colour.red : i == 1 ? colour.green : colour.blue;
            if (id == kComponentFields[i] && event.group == EVTGRP_EDIT && event.reason == EVT_EDIT_TEXTCHANGE) {
                auto* edit = control<qozEditControl>(*this, id);
                char text[32] = "";
                // Text written by the program, as by _ShowColour or a moving slider, is skipped;
                // otherwise it would be parsed and committed again. An emptied field has no length
                // and leaves the component as it was.
                if (edit != nullptr && !edit->QryAPISetText() && GetControlText(id, text, short(sizeof text)) > 0) {
                    // Drops the sign and keeps the low eight bits: -20 gives 20, 300 gives 44, and
                    // text without a number gives 0. The slider branch below limits to 255
                    // instead.
                    part = static_cast<uint8_t>(std::labs(std::strtol(text, nullptr, 10)) & 0xff);
                    if (auto* s = control<qozSliderControl>(*this, kComponentSliders[i]))
                        s->SetValue(static_cast<unsigned short>(part));
                    _SyncColourName();
                    _CommitColour();
                }
                event.handled = 1;
                return;
            }
            if (id == kComponentSliders[i] && event.group == EVTGRP_SLIDER) {
                unsigned short value = 0;
                control<qozSliderControl>(*this, id)->GetValue(value);
                part = static_cast<uint8_t>(std::min<unsigned short>(value, 255));
                SetControlText(kComponentFields[i], unsigned(part));
                // Other slider events, such as those during a drag, update just the field and the
                // working colour. The name lookup and the picture rebuild wait for a drop or a
                // value change.
                if (event.reason == EVT_SLIDER_PAGE_VALDROP || event.reason == EVT_SLIDER_VALCHANGE) {
                    _SyncColourName();
                    _CommitColour();
                }
                event.handled = 1;
                return;
            }
        }
        return;
    }
    case kThicknessPage:
    case kOrientationPage:
        if (event.group != EVTGRP_RADIOBTN) return;
        // The level is the offset from the first button: 1056 gives 3. A radio button outside both
        // sets returns unhandled, without a commit.
        if (id >= kFirstThickness && id <= kLastThickness) map.thickness = int(id - kFirstThickness);
        else if (id == kHorizontal) map.stripeOrientation = 1;
        else if (id == kVertical) map.stripeOrientation = 0;
        else return;
        _CommitThickness();
        if (!activating) _SetNeedsUpdate(1);
        event.handled = 1;
        return;
    default: return;
    }
}

// ---- Command

void EnvMapSettings()
{
    qozWindowClass* window = nullptr;
    // Without a current drawing window there are no settings to edit, so the command ends
    // silently.
    if (WINDOW_CurDrawWinClass(&window) == 0 || window == nullptr) return;
    SurfAnalClass* settings = window->GetSurfAnals();
    // The dialog copies the map it is given, so the window's settings stay as they are until the
    // assignment after OK.
    qozEnvMapDlg dialog(settings->envMap, nullptr, QOZ_DLG_MODAL);
    if (dialog.Manage() != 1) return;
    settings->envMap = dialog.Map();
    if (RenderOptions != nullptr) RenderOptions->envMap = dialog.Map();
    WINDOW_SetFileChanged(1);
}

// ---- The page of two numbers ----

qozFloatCtrlEMPage::qozFloatCtrlEMPage(qozDialog* owner, const char* name) : dialog(owner)
{
    // At most 64 characters are kept; a null name gives an empty string.
    argument = name != nullptr ? std::string(name).substr(0, 64) : std::string();
    // Without a dialog the page has no controls. The other methods test the same pointer, so they
    // can still be called and do nothing to controls.
    if (dialog == nullptr) return;
    dialog->AddControl(new qozTextControl(dialog, kFirstText, 0, "", {320, 60, 420, 76}));
    dialog->AddControl(new qozEditControl(dialog, kFirstEdit, 0, "", {424, 58, 484, 78}));
    dialog->AddControl(new qozSliderControl(dialog, kFirstSlider, 0, {488, 58, 600, 78}));
    dialog->AddControl(new qozTextControl(dialog, kSecondText, 0, "", {320, 90, 420, 106}));
    dialog->AddControl(new qozEditControl(dialog, kSecondEdit, 0, "", {424, 88, 484, 108}));
    dialog->AddControl(new qozSliderControl(dialog, kSecondSlider, 0, {488, 88, 600, 108}));
    Show(false);
}

void qozFloatCtrlEMPage::SetMinMaxRange(double minimum, short noMinimum, double maximum, short noMaximum)
{
    // The flags override the numbers passed in. A range of 0 to 100 gives a step of 5 and a page
    // of 20; with both flags set the range is 2000, the step 100 and the page 400. Both are stored
    // even when the slider is not found.
    if (noMinimum != 0) minimum = -1000;
    if (noMaximum != 0) maximum = 1000;
    step = (maximum - minimum) / 20;
    page = (maximum - minimum) / 5;
    auto* slider = dialog != nullptr ? dynamic_cast<qozSliderControl*>(dialog->FindControl(kFirstSlider)) : nullptr;
    if (slider == nullptr) return;
    // Fine positions, so that a typed value stays as typed on the slider.
    slider->SetMinMax(minimum, maximum, 20000);
    slider->SetStepIncr(step);
    slider->SetPageIncr(page);
}

void qozFloatCtrlEMPage::Show(bool show)
{
    if (dialog == nullptr) return;
    for (unsigned id : {kFirstText, kFirstEdit, kFirstSlider, kSecondText, kSecondEdit, kSecondSlider})
        dialog->ShowControl(id, show ? 1 : 0);
}

bool qozFloatCtrlEMPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (dialog == nullptr) return false;
    // An id that is neither of the first pair falls to the second pair here. That does no harm, as
    // both branches below test the exact id before using these values.
    const bool first = id == kFirstEdit || id == kFirstSlider;
    const unsigned edit = first ? kFirstEdit : kSecondEdit, sliderId = first ? kFirstSlider : kSecondSlider;
    if ((id == kFirstEdit || id == kSecondEdit) && event.group == EVTGRP_EDIT && event.reason == EVT_EDIT_TEXTCHANGE) {
        auto* field = dynamic_cast<qozEditControl*>(dialog->FindControl(id));
        char text[64] = "";
        // Text the slider branch writes into the edit is skipped here, so a slider move does not
        // come back as a typed change and commit.
        if (field != nullptr && !field->QryAPISetText() && dialog->GetControlText(id, text, short(sizeof text)) > 0) {
            char* end = nullptr;
            const double value = std::strtod(text, &end);
            // Text with no leading number, such as abc, is rejected, and so are inf and nan; 12x
            // is read as 12. Rejected text moves no slider and commits nothing, but the event
            // still counts as handled.
            if (end != text && std::isfinite(value)) {
                if (auto* s = dynamic_cast<qozSliderControl*>(dialog->FindControl(sliderId))) s->SetValue(value);
                CommitChange();
            }
        }
        event.handled = 1;
        return true;
    }
    // The range test depends on the numeric order of the slider reasons. A drop commits; the other
    // reasons in the range copy the slider's value into its edit.
    if ((id == kFirstSlider || id == kSecondSlider) && event.group == EVTGRP_SLIDER &&
        event.reason >= EVT_SLIDER_VALDRAG && event.reason <= EVT_SLIDER_VAL_MIN) {
        if (event.reason == EVT_SLIDER_PAGE_VALDROP) {
            CommitChange();
        } else if (auto* s = dynamic_cast<qozSliderControl*>(dialog->FindControl(id))) {
            double value = 0;
            s->GetValue(value);
            dialog->SetControlText(edit, value, 2);
        }
        event.handled = 1;
        return true;
    }
    return false;
}
