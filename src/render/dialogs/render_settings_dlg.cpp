// The advanced render settings dialog and its presets.
#include "render/dialogs/render_settings_dlg.h"

#include <algorithm>
#include <list>
#include <strings.h>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/units.h"
#include "commands/menus_more.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "display/render_options.h"
#include "platform/g2d.h"
#include "render/dialogs/colour_lists.h"
#include "render/dialogs/save_preset_dlg.h"
#include "render/dialogs/sun_light_settings_dlg.h"
#include "render/dialogs/wireframe_settings_dlg.h"
#include "render/env_map.h"
#include "render/light.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/sun_settings.h"
#include "render/wireframe_settings.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kTitleText = 2883, kGeneralText = 5350, kRayText = 5351, kLowQualityText = 5358,
                   kHighQualityText = 5359, kSunGroupText = 5396, kUseSunText = 5428, kEnvGroupText = 5435,
                   kUseEnvText = 5455, kWireText = 5456, kEditText = 2867, kCustomText = 5739,
                   kPresetText = 5740, kSaveText = 5741, kRenameText = 5742, kDeleteText = 5743,
                   kWriteFailedText = 5752, kOkText = 128, kCancelText = 129;
constexpr unsigned kCheckStyle = 0x10000000u;
constexpr const char* kDefaultName = "Default";
constexpr const char* kSource = "dialogs/rensettingsdlg";
constexpr short kSettingsKind = 2, kPresetsIni = 32;
constexpr unsigned kRenderMenu = 139, kSunItem = 14, kEnvMapItem = 15, kWireframeItem = 16;
constexpr long kFixedColours = 9;
constexpr short kNameLength = 256;

std::string text(unsigned number) { return SS != nullptr ? ISTR_Text(number) : std::string(); }

qozRect rect(int left, int top, int right, int bottom) { return {short(left), short(top), short(right), short(bottom)}; }

std::string presetsPath() { return FILE_BuildIniFile(kSettingsKind, kPresetsIni); }

// Where the control of a row sits: its label on the left, the control on
// the right (a check box spans both).
struct Place {
    RPK_Key key;
    int left, top, right;  // of the control; a label ends 4 pixels before it
    int labelLeft;
};

constexpr int kRow = 24;
constexpr int G0 = 80;   // first row of the general settings
constexpr int R0 = 300;  // first row of the ray-tracing settings

const Place kPlaces[] = {
    {RPK_GlobalMaxReflections, 250, G0, 330, 16},
    {RPK_SampleCutoff, 250, G0 + kRow, 330, 16},
    {RPK_FeatureFollow, 16, G0 + 2 * kRow, 206, 0},
    {RPK_TransparentShadows, 214, G0 + 2 * kRow, 405, 0},
    {RPK_UseClip, 16, G0 + 3 * kRow, 405, 0},
    {RPK_ClipNear, 110, G0 + 4 * kRow, 206, 32},
    {RPK_ClipFar, 300, G0 + 4 * kRow, 405, 214},
    {RPK_UseMaterials, 16, G0 + 5 * kRow, 405, 0},
    {RPK_UseAmbientLight, 16, G0 + 6 * kRow, 405, 0},
    {RPK_AmbientLightIntensity, 110, G0 + 7 * kRow, 206, 32},
    {RPK_AmbientLightColor, 270, G0 + 7 * kRow, 405, 214},
    {RPK_AllowShadows, 16, R0, 206, 0},
    {RPK_AntiAliasing, 214, R0, 405, 0},
    {RPK_AntiAliasEdges, 32, R0 + kRow, 206, 0},
    {RPK_AntiAliasShadows, 214, R0 + kRow, 405, 0},
    {RPK_AntiAliasReflections, 32, R0 + 2 * kRow, 206, 0},
    {RPK_TextureQuality, 250, R0 + 3 * kRow, 405, 32},
    {RPK_OversamplingLevel, 250, R0 + 4 * kRow, 330, 32},
    {RPK_Transparency, 16, R0 + 5 * kRow, 206, 0},
    {RPK_Reflections, 214, R0 + 5 * kRow, 405, 0},
    {RPK_MaxRayBounces, 250, R0 + 6 * kRow, 330, 16},
    {RPK_MinRayContribution, 250, R0 + 7 * kRow, 330, 16},
    {RPK_OverrideGlobalBounces, 16, R0 + 8 * kRow, 405, 0},
    {RPK_MaxReflections, 250, R0 + 9 * kRow, 330, 32},
    {RPK_MaxRefractions, 250, R0 + 10 * kRow, 330, 32},
};

// The controls each switch enables, by id range.
struct Dependants {
    RPK_Key key;
    unsigned first, last;
};
const Dependants kDependants[] = {
    {RPK_UseClip, 110, 113},
    {RPK_UseAmbientLight, 116, 119},
    {RPK_AntiAliasing, 124, 130},
    {RPK_OverrideGlobalBounces, 138, 141},
};

// A number typed into a field that does not read leaves this value.
double fallbackOf(const RenderPresetKey& row)
{
    switch (row.id) {
    case RPK_SampleCutoff:
    case RPK_GlobalMaxReflections: return 0.0;
    case RPK_ClipNear:
    case RPK_ClipFar: return -1e20;
    default: return row.defaultValue;
    }
}

const RenderPresetKey* rowOfControl(unsigned id)
{
    for (const RenderPresetKey& row : RPK_Keys)
        if (row.controlId == id) return &row;
    return nullptr;
}

void checkMenu(unsigned item, bool on)
{
    if (DLGC_Hooks().checkMenuItem != nullptr) DLGC_Hooks().checkMenuItem(kRenderMenu, item, on);
}

}  // namespace

std::string qozRenSettingsDlgC::CustomName() { return text(kCustomText); }

qozRenSettingsDlgC::qozRenSettingsDlgC(unsigned userData, unsigned flags)
    : qozDialog(kDialogId, text(kTitleText).c_str(), rect(50, 50, 50 + kWidth, 50 + kHeight), flags, userData,
                "PhRealRenderSet"),
      runNameDialog([](qozDialog& d) { return d.Manage(); }),
      perspectiveView([] { return curDrawView != nullptr && curDrawView->Perspective(); }),
      ambientColours(sizeof(_COLORDATAtag), kColourListStep)
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    // The presets.
    AddControl(new qozTextControl(this, kPresetLabel, 0, text(kPresetText).c_str(), rect(12, 11, 70, 27)));
    AddControl(new qozDropDownControl(this, kPresetList, 0, rect(74, 8, 409, 30)));
    AddControl(new qozPushBtnControl(this, kSavePreset, 0, text(kSaveText).c_str(), rect(74, 34, 184, 56)));
    AddControl(new qozPushBtnControl(this, kRenamePreset, 0, text(kRenameText).c_str(), rect(188, 34, 298, 56)));
    AddControl(new qozPushBtnControl(this, kDeletePreset, 0, text(kDeleteText).c_str(), rect(302, 34, 409, 56)));

    AddControl(new qozGroupControl(this, kGeneralGroup, 0, text(kGeneralText).c_str(), rect(8, 62, 413, 276)));
    AddControl(new qozGroupControl(this, kRayGroup, 0, text(kRayText).c_str(), rect(8, 282, 413, 568)));
    for (const Place& place : kPlaces) {
        const RenderPresetKey& row = RPK_Row(place.key);
        const int top = place.top;
        switch (row.control) {
        case RPK_Control::Check:
            AddControl(new qozCheckBtnControl(this, row.controlId, kCheckStyle, text(row.textId).c_str(),
                                              rect(place.left, top + 2, place.right, top + 18)));
            break;
        case RPK_Control::Edit:
            AddControl(new qozTextControl(this, row.labelId, 0, text(row.textId).c_str(),
                                          rect(place.labelLeft, top + 3, place.left - 4, top + 19)));
            AddControl(new qozEditControl(this, row.controlId, 0, "", rect(place.left, top, place.right, top + 22)));
            break;
        case RPK_Control::DropDown:
            AddControl(new qozTextControl(this, row.labelId, 0, text(row.textId).c_str(),
                                          rect(place.labelLeft, top + 3, place.left - 4, top + 19)));
            AddControl(new qozDropDownControl(this, row.controlId, 0, rect(place.left, top, place.right, top + 22)));
            break;
        }
    }
    AddControl(new qozSliderControl(this, kCutoffSlider, 0, rect(336, G0 + kRow + 2, 405, G0 + kRow + 20)));

    // The document switches.
    struct Switch {
        unsigned group, box, button, groupText, boxText;
        int left, top;
    };
    const Switch switches[] = {
        {kSunGroup, kUseSunlight, kSunlightButton, kSunGroupText, kUseSunText, 8, 574},
        {kEnvMapGroup, kUseEnvMap, kEnvMapButton, kEnvGroupText, kUseEnvText, 213, 574},
    };
    for (const Switch& s : switches) {
        AddControl(new qozGroupControl(this, s.group, 0, text(s.groupText).c_str(),
                                       rect(s.left, s.top, s.left + 200, s.top + 66)));
        AddControl(new qozCheckBtnControl(this, s.box, kCheckStyle, text(s.boxText).c_str(),
                                          rect(s.left + 8, s.top + 18, s.left + 194, s.top + 34)));
        AddControl(new qozPushBtnControl(this, s.button, 0, text(kEditText).c_str(),
                                         rect(s.left + 8, s.top + 38, s.left + 98, s.top + 60)));
    }
    // The wireframe's longer texts get the whole width, its button beside
    // its box.
    AddControl(new qozGroupControl(this, kWireframeGroup, 0, text(kWireText).c_str(), rect(8, 644, 413, 694)));
    AddControl(new qozCheckBtnControl(this, kUseWireframe, kCheckStyle, text(kWireText).c_str(),
                                      rect(16, 666, 310, 682)));
    AddControl(new qozPushBtnControl(this, kWireframeButton, 0, text(kEditText).c_str(), rect(315, 663, 405, 685)));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(), rect(241, 704, 321, 728)));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkText).c_str(), rect(329, 704, 409, 728)));

    if (auto* quality = dynamic_cast<qozDropDownControl*>(FindControl(RPK_Row(RPK_TextureQuality).controlId))) {
        quality->AddItem(text(kLowQualityText).c_str());
        quality->AddItem(text(kHighQualityText).c_str());
    }
    LoadRenderPresets();
}

qozRenSettingsDlgC::~qozRenSettingsDlgC() { SavePosition(); }

bool qozRenSettingsDlgC::isCustom() const { return SPD_SameName(presetName.c_str(), CustomName().c_str()); }

// ---- Presets

void qozRenSettingsDlgC::LoadDefaults()
{
    RPK_ReadFactoryDefaults(values);
    values[RPK_UseAmbientLight] = 0;
    values[RPK_AmbientLightIntensity] = 0.2;
    values.colour = LightClass::AmbLightColor;
}

bool qozRenSettingsDlgC::WriteRenderPreset(const char* name)
{
    const std::string path = presetsPath();
    if (path.empty() || name == nullptr || !SPD_NameIsWellFormed(name)) return false;
    IniFile ini(path, true);
    if (!RPK_Write(ini, name, values)) return false;
    std::string why;
    if (ini.Write(&why)) return true;
    MSGLOG_AddErrorMsg(("Could not write file: " + path + ": " + why).c_str(), kSource, __LINE__);
    ShowMsgBox(MSGBOX_OK, (text(kWriteFailedText) + "\n" + path).c_str(), text(kTitleText).c_str());
    return false;
}

void qozRenSettingsDlgC::ApplyRenderPreset(const char* name)
{
    const std::string path = presetsPath();
    if (path.empty() || name == nullptr) return;
    const IniFile ini(path, false);
    RPK_Read(ini, name, values);
}

void qozRenSettingsDlgC::LoadRenderPresets()
{
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kPresetList));
    if (list == nullptr) return;
    list->Reset();
    const std::string path = presetsPath();
    if (path.empty()) return;
    IniFile ini(path, false);
    ini.SortSections(true);
    std::list<std::string> sections;
    ini.GetSections(sections);
    // The custom entry is always offered, stored or not yet, so that the
    // list shows what is current from the first opening on.
    const std::string custom = CustomName();
    if (std::none_of(sections.begin(), sections.end(),
                     [&](const std::string& s) { return SPD_SameName(s.c_str(), custom.c_str()); })) {
        auto at = std::find_if(sections.begin(), sections.end(),
                               [&](const std::string& s) { return strcasecmp(s.c_str(), custom.c_str()) > 0; });
        sections.insert(at, custom);
    }
    for (const std::string& section : sections) list->AddItem(section.c_str());
}

void qozRenSettingsDlgC::selectPreset(const std::string& name)
{
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kPresetList));
    if (list == nullptr) return;
    unsigned shown = QOZ_LIST_NONE, count = 0;
    if (list->GetCurItem(&shown) == 0) shown = QOZ_LIST_NONE;
    list->GetItemCount(&count);
    for (unsigned i = 0; i < count; ++i) {
        list->SetCurItem(i);
        if (SPD_SameName(shownPreset().c_str(), name.c_str())) return;
    }
    // The list lacks it (no custom section yet): the shown item stays.
    list->SetCurItem(shown);
}

std::string qozRenSettingsDlgC::shownPreset() const
{
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kPresetList));
    char name[kNameLength] = "";
    unsigned item = QOZ_LIST_NONE;
    if (list == nullptr || list->GetCurItem(&item, name, kNameLength) == 0 || item == QOZ_LIST_NONE) return {};
    return name;
}

void qozRenSettingsDlgC::makeCustomCurrent()
{
    presetName = CustomName();
    selectPreset(presetName);
}

// ---- Controls

void qozRenSettingsDlgC::RenewDialogsControlsFromInternalVars()
{
    m_refreshing = true;
    for (const RenderPresetKey& row : RPK_Keys) {
        qozControl* control = FindControl(row.controlId);
        if (control == nullptr) continue;
        const double v = values[row.id];
        switch (row.type) {
        case RPK_Type::Flag:
            if (auto* box = dynamic_cast<qozCheckBtnControl*>(control)) box->SetChecked(v != 0.0 ? 1 : 0);
            break;
        case RPK_Type::UInt16:
        case RPK_Type::UInt32:
            if (row.control == RPK_Control::DropDown) {
                if (auto* list = dynamic_cast<qozDropDownControl*>(control)) list->SetCurItem(unsigned(v));
            } else {
                control->SetText(unsigned(v));
            }
            break;
        case RPK_Type::Double: control->SetText(v, 0, 16); break;
        case RPK_Type::Length: control->SetText(UNIT_ConvertTo(v, -1), 0, 16); break;
        case RPK_Type::Colour: break;
        }
    }
    if (auto* slider = dynamic_cast<qozSliderControl*>(FindControl(kCutoffSlider))) {
        slider->SetMinMax(0.0, 1.0, 20);
        slider->SetStepIncr(static_cast<unsigned short>(1));
        slider->SetPageIncr(static_cast<unsigned short>(4));
        slider->SetValue(values[RPK_SampleCutoff]);
    }
    ambientColours.Reset();
    for (long i = 0; i < kFixedColours; ++i) _AppendColor(ambientColours, i);
    _AppendColor(ambientColours, values.colour);
    _LoadColorList(ambientColours, dynamic_cast<qozDropDownControl*>(FindControl(RPK_Row(RPK_AmbientLightColor).controlId)),
                   values.colour, &ambientItem);
    const std::pair<unsigned, short> switches[] = {
        {kUseSunlight, useSunlight}, {kUseEnvMap, useEnvMap}, {kUseWireframe, renderWireframe}};
    for (const auto& [id, on] : switches)
        if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id))) box->SetChecked(on != 0 ? 1 : 0);
    enableDependants();
    m_refreshing = false;
}

void qozRenSettingsDlgC::enableDependants()
{
    for (const Dependants& d : kDependants)
        for (unsigned id = d.first; id <= d.last; ++id) EnableControl(id, values.flag(d.key) ? 1 : 0);
}

void qozRenSettingsDlgC::updatePresetButtons()
{
    const std::string shown = shownPreset();
    const bool isDefault = shown == kDefaultName;
    // Nothing shown: the custom entry, whose section the file lacks yet.
    const bool custom = shown.empty() || SPD_SameName(shown.c_str(), CustomName().c_str());
    EnableControl(kSavePreset, isDefault ? 0 : 1);
    EnableControl(kRenamePreset, isDefault || custom ? 0 : 1);
    EnableControl(kDeletePreset, isDefault || custom ? 0 : 1);
}

void qozRenSettingsDlgC::verify()
{
    EnableControl(SYS_OID_OK, RPK_AllAccepted(values, perspectiveView && perspectiveView()) ? 1 : 0);
}

// ---- Events

void qozRenSettingsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (const RenderPresetKey* row = rowOfControl(id)) {
        switch (row->id) {
        case RPK_TextureQuality: evtDD_TextureQuality(event); break;
        case RPK_AmbientLightColor: evtDD_AmbientLightColor(event); break;
        default:
            if (row->control == RPK_Control::Edit)
                evtEdit(*row, event);
            else
                evtCheck(*row, event);
            break;
        }
    } else {
        switch (id) {
        case kDialogId: evtDLG_RenSettings(event); break;
        case SYS_OID_OK: evtSYS_OID_OK(event); break;
        case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); break;
        case kCutoffSlider: evtSLD_SampleCutoff(event); break;
        case kUseSunlight:
        case kUseEnvMap:
        case kUseWireframe: evtCHK_DocumentSwitch(id, event); break;
        case kSunlightButton:
        case kEnvMapButton:
        case kWireframeButton: evtBTN_Edit(id, event); break;
        case kPresetList: evtDD_CurrentPreset(event); break;
        case kSavePreset: evtBTN_SavePreset(event); break;
        case kRenamePreset: evtBTN_RenamePreset(event); break;
        case kDeletePreset: evtBTN_DeletePreset(event); break;
        default: break;
        }
    }
    if (event.IsHandled() && GetSysObj() != 0) {
        updatePresetButtons();
        verify();
    }
}

void qozRenSettingsDlgC::evtDLG_RenSettings(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    if (presetName.empty()) presetName = CustomName();
    ApplyRenderPreset(presetName.c_str());
    RenewDialogsControlsFromInternalVars();
    selectPreset(presetName);
    event.handled = 1;
}

void qozRenSettingsDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    if (isCustom()) WriteRenderPreset(CustomName().c_str());
    Terminate(1);
    event.handled = 1;
}

void qozRenSettingsDlgC::evtEdit(const RenderPresetKey& row, qozEvent& event)
{
    if (event.reason != EVT_EDIT_TEXTCHANGE || m_refreshing) return;
    qozControl* field = FindControl(row.controlId);
    if (field == nullptr) return;
    double value = fallbackOf(row);
    if (row.type == RPK_Type::UInt16 || row.type == RPK_Type::UInt32) {
        unsigned number = unsigned(value);
        if (field->GetText(&number, 1, nullptr) != 0) value = number;
        if (row.type == RPK_Type::UInt16 && value > 65535) value = 65535;
    } else {
        double number = 0.0;
        if (field->GetText(&number) != 0) value = row.type == RPK_Type::Length ? UNIT_ConvertFrom(number, -1) : number;
    }
    values[row.id] = value;
    if (row.id == RPK_SampleCutoff)
        if (auto* slider = dynamic_cast<qozSliderControl*>(FindControl(kCutoffSlider))) slider->SetValue(value);
    makeCustomCurrent();
    event.handled = 1;
}

void qozRenSettingsDlgC::evtCheck(const RenderPresetKey& row, qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT || m_refreshing) return;
    auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(row.controlId));
    if (box == nullptr) return;
    values[row.id] = box->IsChecked() != 0 ? 1 : 0;
    enableDependants();
    makeCustomCurrent();
    event.handled = 1;
}

void qozRenSettingsDlgC::evtSLD_SampleCutoff(qozEvent& event)
{
    if (event.reason < EVT_SLIDER_VALCHANGE || event.reason > EVT_SLIDER_PAGE_RIGHTDN || m_refreshing) return;
    auto* slider = dynamic_cast<qozSliderControl*>(FindControl(kCutoffSlider));
    double value = 0.0;
    if (slider == nullptr || slider->GetValue(value) == 0) return;
    values[RPK_SampleCutoff] = value;
    m_refreshing = true;
    if (qozControl* field = FindControl(RPK_Row(RPK_SampleCutoff).controlId)) field->SetText(value, 0, 16);
    m_refreshing = false;
    makeCustomCurrent();
    event.handled = 1;
}

void qozRenSettingsDlgC::evtDD_TextureQuality(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE || m_refreshing) return;
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(RPK_Row(RPK_TextureQuality).controlId));
    unsigned item = QOZ_LIST_NONE;
    if (list == nullptr || list->GetCurItem(&item) == 0 || item == QOZ_LIST_NONE) return;
    values[RPK_TextureQuality] = item;
    makeCustomCurrent();
    event.handled = 1;
}

void qozRenSettingsDlgC::evtDD_AmbientLightColor(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE || m_refreshing) return;
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(RPK_Row(RPK_AmbientLightColor).controlId));
    unsigned item = QOZ_LIST_NONE, count = 0;
    if (list == nullptr || list->GetCurItem(&item) == 0 || item == QOZ_LIST_NONE || list->GetItemCount(&count) == 0)
        return;
    event.handled = 1;
    if (item + 1 == count) {
        // The last item: another colour from the system picker.
        short index = -1;
        RGB8 picked = values.colour;
        if (G2D_PickColor(&index, &picked, 0, this) == 1) {
            values.colour = picked;
            _AppendColor(ambientColours, picked);
            _LoadColorList(ambientColours, list, picked, &ambientItem);
        } else {
            list->SetCurItem(ambientItem);
            return;
        }
    } else {
        values.colour = static_cast<const _COLORDATAtag*>(ambientColours.Data(long(item)))->colour;
        ambientItem = item;
    }
    makeCustomCurrent();
}

void qozRenSettingsDlgC::evtCHK_DocumentSwitch(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT || m_refreshing) return;
    auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id));
    if (box == nullptr) return;
    const short on = box->IsChecked() != 0 ? 1 : 0;
    switch (id) {
    case kUseSunlight:
        useSunlight = on;
        if (SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1)) sun->on = on;
        checkMenu(kSunItem, on != 0);
        break;
    case kUseEnvMap:
        useEnvMap = on;
        if (qozLwEnvMap* map = RENU_GetLwEnvMap(1)) map->on = on;
        checkMenu(kEnvMapItem, on != 0);
        break;
    default:
        renderWireframe = on;
        if (WireframeGeometryRenderProperties* wire = RENU_GetWireframeGeometryRenderProperties(1)) wire->isOn = on;
        checkMenu(kWireframeItem, on != 0);
        break;
    }
    WINDOW_SetFileChanged(1);
    makeCustomCurrent();
    event.handled = 1;
}

void qozRenSettingsDlgC::evtBTN_Edit(unsigned id, qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    switch (id) {
    case kSunlightButton: SUNLIGHTSETDLG(0, 0); break;
    case kEnvMapButton:
        if (MENU_CallbackHooks().envMapSettings != nullptr) MENU_CallbackHooks().envMapSettings(0, 0);
        break;
    default: WIREFRAMEGEOMETRYSETDLG(0, 0); break;
    }
}

void qozRenSettingsDlgC::evtDD_CurrentPreset(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE || m_refreshing) return;
    const std::string chosen = shownPreset();
    if (chosen.empty()) return;
    event.handled = 1;
    if (!SPD_SameName(chosen.c_str(), CustomName().c_str())) {
        // The custom values are kept, so that choosing the entry again
        // brings them back.
        if (isCustom() && WriteRenderPreset(CustomName().c_str())) {
            LoadRenderPresets();
            selectPreset(chosen);
        }
        presetName = chosen;
    } else {
        presetName = CustomName();
    }
    ApplyRenderPreset(presetName.c_str());
    RenewDialogsControlsFromInternalVars();
    selectPreset(presetName);
}

bool qozRenSettingsDlgC::askName(const char* initial, std::string& name)
{
    qozSaveRenderPresetDlgC dialog;
    return SPD_AskName(dialog, initial, runNameDialog, name);
}

void qozRenSettingsDlgC::evtBTN_SavePreset(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    const std::string shown = shownPreset();
    std::string name;
    const bool custom = shown.empty() || SPD_SameName(shown.c_str(), CustomName().c_str());
    if (!askName(custom ? nullptr : shown.c_str(), name)) return;
    if (!WriteRenderPreset(name.c_str())) return;
    LoadRenderPresets();
    presetName = name;
    selectPreset(presetName);
}

void qozRenSettingsDlgC::evtBTN_RenamePreset(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    if (isCustom() || presetName == kDefaultName) return;
    std::string name;
    if (!askName(presetName.c_str(), name) || name == presetName) return;
    const std::string path = presetsPath();
    if (path.empty()) return;
    // The stored values come back, and the section is copied whole (keys
    // that other readers use included) before the old one goes.
    ApplyRenderPreset(presetName.c_str());
    {
        IniFile ini(path, true);
        std::list<std::string> keys;
        ini.GetSectionLVals(presetName.c_str(), keys);
        std::list<std::pair<std::string, std::string>> entries;
        for (const std::string& key : keys) {
            char value[1024] = "";
            ini.GetStr(presetName.c_str(), key.c_str(), "", value, sizeof value);
            entries.emplace_back(key, value);
        }
        const bool sameSection = SPD_SameName(name.c_str(), presetName.c_str());
        ini.PurgeSection(name.c_str());
        if (!sameSection) ini.PurgeSection(presetName.c_str());
        for (const auto& [key, value] : entries) ini.PutStr(name.c_str(), key.c_str(), value.c_str());
        std::string why;
        if (!ini.Write(&why)) {
            MSGLOG_AddErrorMsg(("Could not write file: " + path + ": " + why).c_str(), kSource, __LINE__);
            ShowMsgBox(MSGBOX_OK, (text(kWriteFailedText) + "\n" + path).c_str(), text(kTitleText).c_str());
        }
    }
    LoadRenderPresets();
    presetName = name;
    RenewDialogsControlsFromInternalVars();
    selectPreset(presetName);
}

void qozRenSettingsDlgC::evtBTN_DeletePreset(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    if (isCustom() || presetName == kDefaultName) return;
    if (const std::string path = presetsPath(); !path.empty()) {
        IniFile ini(path, true);
        ini.PurgeSection(presetName.c_str());
        ini.Write();
    }
    LoadRenderPresets();
    // The factory settings under the custom entry (a custom section read
    // over them would put the table's defaults in their place); the
    // document's switches are the document's and stay as they are.
    LoadDefaults();
    presetName = CustomName();
    RenewDialogsControlsFromInternalVars();
    selectPreset(presetName);
}

// ---- The menu item

short RENSETDLG_MenuAdvSettingsCB(unsigned, unsigned)
{
    qozRenderWorld* world = REN2_pRenderWorld;
    qozRenSettingsDlgC dialog(0, QOZ_DLG_MODAL);
    if (world != nullptr) {
        dialog.values = RPK_FromWorld(*world);
        dialog.presetName = world->_CurrentRenderPreset;
    }
    if (dialog.presetName.empty()) dialog.presetName = qozRenSettingsDlgC::CustomName();
    // Reading the switches makes no settings in the document: one without
    // them has all three off until a switch is turned.
    if (const SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(0)) dialog.useSunlight = sun->on;
    if (const qozLwEnvMap* map = RENU_GetLwEnvMap(0)) dialog.useEnvMap = map->on;
    if (const WireframeGeometryRenderProperties* wire = RENU_GetWireframeGeometryRenderProperties(0))
        dialog.renderWireframe = wire->isOn;
    if (dialog.Manage() == 0 || world == nullptr) return 1;
    WINDOW_SetFileChanged(1);
    RPK_ToWorld(dialog.values, *world);
    world->_CurrentRenderPreset = dialog.presetName;
    if (RenderOptions != nullptr) RenderOptions->renderPreset = dialog.presetName;
    // The confirmed preset is the next run's too, whatever ends this one.
    world->SaveUserSettings();
    return 1;
}
