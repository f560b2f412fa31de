// The environment map settings dialog: the controls each map type enables
// and names, which entries enable OK, the centre and size in the current
// length unit, the picture size check at OK and the hand-over to the
// document.
#include "render/dialogs/env_map_settings_dlg.h"

#include <algorithm>

#include "annotation/picture.h"
#include "base/folder_listing.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/units.h"
#include "display/drawing_windows.h"
#include "entities/core/entity_hooks.h"
#include "render/dialogs/add_env_map_dlg.h"
#include "render/env_map.h"
#include "render/render_utils.h"
#include "ui/edit_controls.h"
#include "ui/files_drop_down.h"
#include "ui/input_set.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

using Dlg = qozLwEnvMapSettingsDlgC;

constexpr const char* kSource = "render/dialogs/env_map_settings_dlg";
constexpr const char* kSection = "LWEnvMapSet";
// The drop-downs list this folder and the size check at OK looks the names up in it, so both must
// go on using the same constant.
constexpr short kTexturesFolder = 12;
// The current length unit of the unit preferences.
constexpr short kCurrentUnit = -1;
constexpr unsigned kCheckStyle = 0x10000000u;
// Six rows take the ids 105 to 116: row 5 has label 105 + 10 = 115 and list 106 + 10 = 116, just
// below kCentreGroup at 117. A seventh row would collide with that group.
constexpr int kRows = 6;

// Strings-file entries.
constexpr unsigned kOkText = 128, kCancelText = 129;
constexpr unsigned kTitleText = 5434, kOuterGroupText = 5435, kTypeLabelText = 5436, kImageGroupText = 5444,
                   kCentreGroupText = 5451, kSizeText = 5452, kAddToLibraryText = 5890;
constexpr unsigned kCentreLabels[3] = {2546, 2163, 2547};
// The image rows of a map of one picture.
constexpr unsigned kPictureRowLabels[kRows] = {5445, 5446, 5447, 5448, 5449, 5450};
// The message of pictures too large, in two lines before the names, and
// its title; the note of a document that refused the map.
constexpr unsigned kTooLargeText = 5788, kTooLargeHint = 5789, kTooLargeTitle = 5790;
constexpr unsigned kRefusedText = 6288;
// The image rows of a cube: its faces.
constexpr const char* kFaceLabels[kRows] = {"X+", "X-", "Y+", "Y-", "Z+", "Z-"};
constexpr const char* kAutoText = "Auto";
// The first item of a files drop-down names no file.
constexpr unsigned kNoFileItem = 0;

// The string comes back by value, so a pointer from text(n).c_str() lasts only until the end of
// the statement that uses it.
std::string text(unsigned n)
{
    return ISTR_Text(n);
}

qozRect rect(int left, int top, int right, int bottom)
{
    return {short(left), short(top), short(right), short(bottom)};
}

} // namespace

// Works on the map in place: name is a reference into imageNames, so clearing it empties the row.
// The result list doubles as the memory of files already found too large.
std::vector<std::string> ENVMAPDLG_DropOversizedImages(qozLwEnvMap& map)
{
    std::vector<std::string> dropped;
    qozFolder folder(kTexturesFolder, "", "", 1, 31);
    for (std::string& name : map.imageNames) {
        if (name.empty()) continue;
        // A file used by several rows is measured and reported once, yet cleared in each. With one
        // oversized picture on all six faces, the list holds one name and six rows end up empty.
        if (std::find(dropped.begin(), dropped.end(), name) != dropped.end()) {
            name.clear();
            continue;
        }
        std::string full;
        long width = 0, height = 0;
        if (!folder.GetFullName(name, full) || full.empty() || !PICT_ReadImageSize(full, &width, &height))
            continue;
        // One side over the limit is enough to drop the picture; a side of exactly ENVMAP_MaxSide
        // still passes.
        if (width <= ENVMAP_MaxSide && height <= ENVMAP_MaxSide) continue;
        // The name must be recorded before the clear, since both lines use the same string of the
        // map.
        dropped.push_back(name);
        name.clear();
    }
    return dropped;
}

// The working copy starts as a new map, so m_map can be dereferenced before SetEnvMap is called.
// The values themselves reach the controls only with the init event or UpdateCentreControls.
qozLwEnvMapSettingsDlgC::qozLwEnvMapSettingsDlgC(unsigned userData, unsigned flags)
    : qozDialog(kDialogId, text(kTitleText).c_str(), {0, 0, 400, 333}, flags, userData, kSection),
      m_map(std::make_unique<qozLwEnvMap>())
{
    AddControl(
        new qozGroupControl(this, kOuterGroup, 0, text(kOuterGroupText).c_str(), rect(6, 4, 394, 298)));
    AddControl(new qozTextControl(this, kTypeLabel, 0, text(kTypeLabelText).c_str(), rect(16, 20, 100, 36)));
    auto* types = new qozDropDownControl(this, kType, 0, rect(104, 18, 300, 38));
    AddControl(types);
    // The item index is used directly as the map type by the init and selection handlers, so the
    // items must follow the order of the types without a gap. Each type in this range also needs a
    // row, as the result is not tested here.
    for (short t = ENVMAP_CUBE; t <= ENVMAP_LATLONG; ++t)
        types->AddItem(text(ENVMAP_TypeRowOf(t)->item).c_str());
    AddControl(
        new qozGroupControl(this, kImageGroup, 0, text(kImageGroupText).c_str(), rect(14, 44, 386, 196)));
    for (int n = 0; n < kRows; ++n) {
        // Rows are 22 units apart: the last starts at 60 + 110 = 170 and ends at 190, inside the
        // image group, which ends at 196.
        const int top = 60 + 22 * n;
        AddControl(
            new qozTextControl(this, ImageLabel(n), 0, kFaceLabels[n], rect(22, top + 2, 96, top + 18)));
        AddControl(new qozFilesDropDownControl(this, Image(n), 0, rect(100, top, 378, top + 20), nullptr, 0,
                                               0, kTexturesFolder, ""));
    }
    AddControl(
        new qozGroupControl(this, kCentreGroup, 0, text(kCentreGroupText).c_str(), rect(14, 202, 386, 290)));
    const unsigned labels[3] = {kCentreXLabel, kCentreYLabel, kCentreZLabel};
    const unsigned fields[3] = {kCentreX, kCentreY, kCentreZ};
    for (int i = 0; i < 3; ++i) {
        const int left = 22 + 120 * i;
        AddControl(new qozTextControl(this, labels[i], 0, text(kCentreLabels[i]).c_str(),
                                      rect(left, 220, left + 16, 236)));
        // The pointer is kept besides being added, because the centre is read and written through
        // m_centre without a lookup by id.
        m_centre[i] = new qozFloatControl(this, fields[i], qozFloatControl::kNumericFlag, 0.0,
                                          rect(left + 18, 217, left + 110, 239));
        AddControl(m_centre[i]);
    }
    AddControl(new qozTextControl(this, kSizeLabel, 0, text(kSizeText).c_str(), rect(22, 256, 110, 272)));
    m_size = new qozFloatControl(this, kSize, qozFloatControl::kNumericFlag, 0.0, rect(112, 253, 224, 275));
    AddControl(m_size);
    AddControl(new qozCheckBtnControl(this, kAuto, kCheckStyle, kAutoText, rect(240, 256, 330, 272)));
    AddControl(new qozPushBtnControl(this, kAddToLibrary, 0, text(kAddToLibraryText).c_str(),
                                     rect(8, 305, 180, 327)));
    AddControl(
        new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(), rect(232, 305, 308, 327)));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkText).c_str(), rect(316, 305, 392, 327)));
    // A picked point fills the centre, and the set stays active for the
    // next pick.
    m_centreSet = std::make_unique<qozInputSetXYZ>(this, 1, 0, kCentreXLabel, kCentreX, kCentreYLabel,
                                                   kCentreY, kCentreZLabel, kCentreZ);
    m_centreSet->advanceAfterInput = 0;
    // The dialog receives a plain pointer; m_centreSet stays the owner of the set.
    AddInputSet(m_centreSet.get(), 0);
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
}

// Tied to the object's life and not to OK, so the position is saved after a cancel too.
qozLwEnvMapSettingsDlgC::~qozLwEnvMapSettingsDlgC()
{
    SavePosition();
}

// The new copy is complete before the old one is freed, so even the dialog's own map may be
// passed. The controls are not refreshed here.
void qozLwEnvMapSettingsDlgC::SetEnvMap(const qozLwEnvMap* map)
{
    m_map = map != nullptr ? std::make_unique<qozLwEnvMap>(*map) : std::make_unique<qozLwEnvMap>();
}

// A new map takes the place of the one handed out, because EnvMap() and the handlers dereference
// m_map without a test. After this call the dialog no longer holds the user's entries.
std::unique_ptr<qozLwEnvMap> qozLwEnvMapSettingsDlgC::TakeEnvMap()
{
    auto taken = std::move(m_map);
    m_map = std::make_unique<qozLwEnvMap>();
    return taken;
}

// The map keeps inches whatever unit is shown: with millimetres as the current unit, a size of 2
// appears as 50.8.
void qozLwEnvMapSettingsDlgC::UpdateCentreControls()
{
    const double centre[3] = {m_map->centre.x, m_map->centre.y, m_map->centre.z};
    for (int i = 0; i < 3; ++i)
        m_centre[i]->SetVal(UNIT_ConvertTo(centre[i], kCurrentUnit));
    m_size->SetVal(UNIT_ConvertTo(m_map->size, kCurrentUnit));
}

// Reduced to exactly 0 or 1, since the result is also stored in the map as its automatic flag. A
// missing check box counts as unchecked.
short qozLwEnvMapSettingsDlgC::autoChecked() const
{
    auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kAuto));
    return box != nullptr && box->IsChecked() != 0 ? 1 : 0;
}

// A type without a row counts as neither cube nor fixed: only the first image row stays enabled,
// and Auto, centre and size are off. The check box must already show the map's flag, because the
// centre and size depend on it.
void qozLwEnvMapSettingsDlgC::ProcessControlsDependingOnType()
{
    const ENVMAP_TypeRow* row = ENVMAP_TypeRowOf(m_map->mapType);
    const bool cube = row != nullptr && row->cube;
    const bool fixed = row != nullptr && row->fixed;
    for (int n = 0; n < kRows; ++n) {
        SetControlText(ImageLabel(n), cube ? kFaceLabels[n] : text(kPictureRowLabels[n]).c_str());
        // The first row is the picture of every type; the others only the
        // faces of a cube. Their names stay in the map either way.
        const short on = n == 0 || cube ? 1 : 0;
        EnableControl(ImageLabel(n), on);
        EnableControl(Image(n), on);
    }
    EnableControl(kAuto, fixed ? 1 : 0);
    ProcessSubcontrolsDependingOnType(fixed ? 1 : 0);
}

void qozLwEnvMapSettingsDlgC::ProcessSubcontrolsDependingOnType(short fixed)
{
    const short on = fixed != 0 && autoChecked() == 0 ? 1 : 0;
    // This relies on consecutive ids: 117 to 125 cover the centre group, its labels and fields,
    // and the size. kAuto is 126 and stays outside, so the user can still untick it. A new id
    // placed within the range would be switched along with them.
    for (unsigned id = kCentreGroup; id <= kSize; ++id)
        EnableControl(id, on);
}

// Judges the controls, not the map. A stored name that its list could not select shows as no file
// there, so it counts as missing although the map still holds it.
short qozLwEnvMapSettingsDlgC::_VerifyDlgData() const
{
    // A map of a type without a row is passed as complete, with no entry looked at.
    if (!m_map || ENVMAP_TypeRowOf(m_map->mapType) == nullptr) return 1;
    const ENVMAP_TypeRow& row = *ENVMAP_TypeRowOf(m_map->mapType);
    unsigned chosen[kRows] = {};
    for (int n = 0; n < kRows; ++n) {
        auto* list = dynamic_cast<qozFilesDropDownControl*>(FindControl(Image(n)));
        if (list == nullptr || list->GetCurItem(&chosen[n], nullptr, 0) == 0 || chosen[n] == QOZ_LIST_NONE)
            chosen[n] = kNoFileItem;
    }
    // A cube needs all six faces; every other type needs just the first row, whatever the disabled
    // rows still show.
    const int needed = row.cube ? kRows : 1;
    for (int n = 0; n < needed; ++n)
        if (chosen[n] == kNoFileItem) return 0;
    // The numbers count for the fixed kinds even while Auto sets them aside.
    double size = 0;
    if (row.fixed && m_size->GetText(&size) == 0) return 0;
    return 1;
}

// Routes the event by control id, then rechecks the entries. A handler takes part in this by
// calling SetHandled; one that returns early for another reason code leaves the buttons as they
// were.
void qozLwEnvMapSettingsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId:
        evtDLG_LwEnvMapSettings(event);
        break;
    case kType:
        evtDD_Type(event);
        break;
    case kCentreX:
    case kCentreY:
    case kCentreZ:
        evtES_Centre(event);
        break;
    case kSize:
        evtES_Size(event);
        break;
    case kAuto:
        evtCHK_Auto(event);
        break;
    case kAddToLibrary:
        evtPB_AddToRenLib(event);
        break;
    case SYS_OID_OK:
        evtSYS_OID_OK(event);
        break;
    default:
        // The list ids are every second number from 106 to 116; an id that matches none is
        // ignored.
        for (int n = 0; n < kRows; ++n)
            if (id == Image(n)) evtDD_Image(n, event);
        break;
    }
    // OK ends the dialog inside its handler, so the controls are left alone after that.
    if (event.IsHandled() && !IsTerminated()) {
        const short complete = _VerifyDlgData();
        EnableControl(SYS_OID_OK, complete);
        EnableControl(kAddToLibrary, complete);
    }
}

void qozLwEnvMapSettingsDlgC::evtDLG_LwEnvMapSettings(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    if (auto* types = dynamic_cast<qozDropDownControl*>(FindControl(kType)))
        types->SetCurItem(ENVMAP_TypeRowOf(m_map->mapType) != nullptr ? unsigned(m_map->mapType)
                                                                      : QOZ_LIST_NONE);
    // A name the list does not know is shown as no file but is not erased from the map; only a
    // selection by the user, or the size check at OK, changes it.
    for (int n = 0; n < kRows; ++n) {
        auto* list = dynamic_cast<qozFilesDropDownControl*>(FindControl(Image(n)));
        if (list == nullptr) continue;
        const std::string& name = m_map->imageNames[n];
        if (name.empty() || list->SetCurItem(name.c_str()) == 0) list->SetCurItem(kNoFileItem);
    }
    UpdateCentreControls();
    // The box has to be set before the next call, which reads it to decide on the centre and size.
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kAuto)))
        box->SetChecked(m_map->automatic != 0 ? 1 : 0);
    ProcessControlsDependingOnType();
    // Marking the event handled makes DispatchEvent run the check, so OK starts in the right
    // state.
    event.SetHandled();
}

void qozLwEnvMapSettingsDlgC::evtDD_Type(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    auto* types = dynamic_cast<qozDropDownControl*>(FindControl(kType));
    unsigned item = QOZ_LIST_NONE;
    // The item is tested before it is stored, so a selection never puts a type without a row into
    // the map.
    if (types == nullptr || types->GetCurItem(&item) == 0 || ENVMAP_TypeRowOf(short(item)) == nullptr) return;
    m_map->mapType = short(item);
    ProcessControlsDependingOnType();
    event.SetHandled();
}

void qozLwEnvMapSettingsDlgC::evtDD_Image(int row, qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    auto* list = dynamic_cast<qozFilesDropDownControl*>(FindControl(Image(row)));
    if (list == nullptr) return;
    unsigned item = QOZ_LIST_NONE;
    char name[256] = "";
    // The name whole: a shortened one would name another file, or none.
    if (list->GetCurItem(&item, name, sizeof name) == 0 || item == QOZ_LIST_NONE || item == kNoFileItem)
        m_map->imageNames[row].clear();
    else
        m_map->imageNames[row] = name;
    event.SetHandled();
}

void qozLwEnvMapSettingsDlgC::takeCentre()
{
    double* centre[3] = {&m_map->centre.x, &m_map->centre.y, &m_map->centre.z};
    for (int i = 0; i < 3; ++i) {
        double shown = 0;
        // Converting an untouched field back would lose digits: a third of an inch shown as 8.467
        // mm would return as about 0.333346.
        if (m_centre[i]->ValChanged(shown) != 0) *centre[i] = UNIT_ConvertFrom(shown, kCurrentUnit);
    }
}

void qozLwEnvMapSettingsDlgC::takeSize()
{
    double shown = 0;
    if (m_size->ValChanged(shown) != 0) m_map->size = UNIT_ConvertFrom(shown, kCurrentUnit);
}

void qozLwEnvMapSettingsDlgC::evtES_Centre(qozEvent& event)
{
    if (event.reason != EVT_EDIT_TEXTCHANGE) return;
    takeCentre();
    event.SetHandled();
}

void qozLwEnvMapSettingsDlgC::evtES_Size(qozEvent& event)
{
    if (event.reason != EVT_EDIT_TEXTCHANGE) return;
    takeSize();
    event.SetHandled();
}

void qozLwEnvMapSettingsDlgC::evtCHK_Auto(qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT) return;
    m_map->automatic = autoChecked();
    // Passing 1 is correct here because the box is enabled only for the fixed kinds.
    ProcessSubcontrolsDependingOnType(1);
    event.SetHandled();
}

// The dialog stays open, and the working copy remains in use after the library call.
void qozLwEnvMapSettingsDlgC::evtPB_AddToRenLib(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    event.SetHandled();
    takeCentre();
    takeSize();
    ENVMAPLIB_AddToLibrary(*this, *m_map);
}

void qozLwEnvMapSettingsDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    event.SetHandled();
    // Runs before the copy is handed over, and the dialog closes even if something was dropped: a
    // cube with one oversized face goes on with that row empty.
    const std::vector<std::string> dropped = ENVMAPDLG_DropOversizedImages(*m_map);
    if (!dropped.empty()) {
        std::string message = text(kTooLargeText) + '\r' + text(kTooLargeHint) + '\r';
        for (const std::string& name : dropped)
            message += name + '\r';
        ShowMsgBox(MSGBOX_OK, message.c_str(), text(kTooLargeTitle).c_str());
    }
    takeCentre();
    takeSize();
    // LWENVMAPSETDLGCB compares the result of Manage with this 1; any other result discards the
    // copy.
    Terminate(1);
}

short LWENVMAPSETDLGCB(unsigned, unsigned)
{
    qozLwEnvMapSettingsDlgC dialog(0, QOZ_DLG_MODAL);
    dialog.SetEnvMap(RENU_GetLwEnvMap(1));
    dialog.UpdateCentreControls();
    if (dialog.Manage() != 1) return 1;
    // One undo step; closing it marks the document changed, and only when
    // the document took the map.
    EntHooks& hooks = ENT_Hooks();
    if (hooks.undoInitList != nullptr) hooks.undoInitList(text(kTitleText).c_str());
    // release() gives up ownership with the call, so nothing in this function deletes the map
    // afterwards, whether or not it was taken.
    const short taken = RENU_SetLwEnvMap(dialog.TakeEnvMap().release(), 1);
    // The step is closed before the answer is examined, so a refusal does not leave it open.
    if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
    if (taken != 0) {
        WINDOW_SetFileChanged(1);
        return 1;
    }
    MSGLOG_AddErrorMsg("The document has no render settings to take the environment map", kSource, -1);
    dialog.ShowMsgBox(MSGBOX_OK, text(kRefusedText).c_str(), text(kTitleText).c_str());
    return 1;
}
