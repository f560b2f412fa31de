/*
 * Shows the render options in a modal dialog and carries the user's choices back to the
 * process-wide options. RND_SetOptions copies the options into local values, DLG_RenderOptions
 * turns mode ids into zero-based list indices and runs the dialog, and on OK the results travel
 * back the same way, followed by a repaint if the picture is affected. _Init fills the controls
 * from the dialog's fields and _Ok reads them back, so both must agree on the order of list items
 * and check boxes. The two sliders act on the drawing layer while they move, which is why a
 * cancelled dialog has to push the stored factors out again.
 */
#include "display/render_options_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>

#include "base/app_folders.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/string_utils.h"
#include "display/gl_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view_upcalls.h"
#include "display/view.h"
#include "platform/windows.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kOkText = 128;
constexpr unsigned kCancelText = 129;
constexpr unsigned kTitleText = 2533;
constexpr unsigned kListLabels[3] = {2534, 2535, 2536};
// Position i here labels the switch kept in checks[i]. _Init and _Ok find that switch as
// kFirstCheckId + i, so the texts, the control ids and the order of checks have to change
// together.
constexpr unsigned kCheckTexts[8] = {2538, 3193, 3194, 3592, 4737, 4738, 5099, 5100};
constexpr unsigned kClipLabelText = 2428;
constexpr unsigned kEnvMapText = 5455;
constexpr const char* kSection = "Shade Options";
constexpr short kPresetsFileId = 32;
// The now list: modes 1 to 8, then 21 to 26 (items 8 to 13), then presets.
constexpr unsigned kFirstPresetItem = 14;

// The layout, from the standard height of an edit field.
constexpr short kH = qozEditControl::StdHt;
constexpr short kWidth = 385;
// The rows laid out in the constructor end at 3 * kH + 153, which leaves kH - 15 below the
// buttons. A new row needs this raised by the row's height.
constexpr short kHeight = 4 * kH + 138;
constexpr short kRow = kH + 3;

// The names come from a RenderClass member, so without the process's instance a temporary one is
// made. It is built with persist false, so neither its construction nor its destruction touches
// the ini files. The buffer has the size of a table name.
std::string modeName(unsigned char id)
{
    char name[32] = {};
    if (RenderOptions != nullptr) return RenderOptions->GetRenderStr(id, name, sizeof name);
    const RenderClass table(false);
    return table.GetRenderStr(id, name, sizeof name);
}

// Repaints in the stored static mode, not in the one selected in the dialog, so a caller that
// changes the mode must write it to RenderOptions first. Without options the mode is 1, wireframe;
// without a current view nothing happens.
void repaintStatic()
{
    if (curview == nullptr) return;
    if (globals != nullptr) SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
    curview->Repaint(RenderOptions != nullptr ? RenderOptions->staticMode : 1, 1, 1, nullptr);
}

// Stored now index to list item: 0..7 stay, 20..25 are items 8..13.
unsigned nowItemOf(short index)
{
    // Indices are mode ids less one, and the ids jump from 8 to 21. Mode 22 has index 21 and
    // becomes item 9. An index in neither range shows the first item; the preset index is handled
    // by the caller.
    if (index >= 20 && index <= 25) return unsigned(index - 12);
    if (index >= 0 && index <= 7) return unsigned(index);
    return 0;
}

// A missing slider or one that gives no value reads as 0, and anything else is brought into 0 to
// 100.
float sliderValue(qozDialog& d, unsigned id)
{
    auto* slider = dynamic_cast<qozSliderControl*>(d.FindControl(id));
    double v = 0;
    if (slider == nullptr || slider->GetValue(v) == 0) return 0;
    return static_cast<float>(std::clamp(v, 0.0, 100.0));
}

void showValue(qozDialog& d, unsigned id, float value, const char* format)
{
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    d.SetControlText(id, text);
}

} // namespace

// Each section name of the presets file is taken as a preset's name. The names are sorted, so
// their order in the list does not depend on their order in the file. An unresolved path gives an
// empty list.
std::vector<std::string> RND_PresetNames()
{
    std::vector<std::string> names;
    const std::string path = FILE_BuildIniFile(2, kPresetsFileId);
    if (path.empty()) return names;
    const IniFile ini(path, false);
    std::list<std::string> sections;
    ini.GetSections(sections);
    names.assign(sections.begin(), sections.end());
    std::sort(names.begin(), names.end());
    return names;
}

qozRenderOptionsDlgC::qozRenderOptionsDlgC(short staticIdx, short dynamicIdx, short nowIdx, short flip,
                                           short antiAlias, short zCurves, short eyeClip, short facetEdges,
                                           short transparency, short clipPlanes, float intens, short cull,
                                           short envMapOn, unsigned flags1, unsigned flags2, float clipIntens)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitleText).c_str(), {0, 0, kWidth, kHeight}, flags1, flags2, kSection),
      staticIndex(staticIdx), dynamicIndex(dynamicIdx), nowIndex(nowIdx),
      checks{flip, antiAlias, zCurves, eyeClip, facetEdges, transparency, clipPlanes, cull},
      intensity(intens), clipIntensity(clipIntens), useEnvMap(envMapOn)
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    // Read once here; _Init fills the list and looks for the current preset in this same copy.
    presetNames = RND_PresetNames();
    // Three list rows h + 3 apart, then rows of check boxes and sliders,
    // then back-face culling beside OK and Cancel.
    constexpr short kLine = 18;
    short y = 6;
    const unsigned listIds[3] = {kStaticListId, kDynamicListId, kNowListId};
    for (int i = 0; i < 3; ++i, y = short(y + kRow)) {
        AddControl(new qozTextControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kListLabels[i]).c_str(),
                                      {8, short(y + 3), 150, short(y + 18)}));
        AddControl(new qozDropDownControl(this, listIds[i], 0, {154, y, 377, short(y + 2 * kH + 122)}));
    }
    // The switches in two columns: 104, 106, 108 left, 105, 107, 109 right.
    for (unsigned i = 0; i < 6; ++i) {
        // Even positions go left, odd ones right, two to a row: position 3 lands in the right
        // column, 18 below the first row.
        const short x = i % 2 == 0 ? 8 : 196, row = short(y + kLine * short(i / 2));
        AddControl(new qozCheckBtnControl(this, kFirstCheckId + i, 0, ISTR_Text(kCheckTexts[i]).c_str(),
                                          {x, row, short(x + 180), short(row + 16)}));
    }
    y = short(y + 3 * kLine + 2);
    AddControl(new qozTextControl(this, kIntensityTextId, 0, "0", {8, short(y + 1), 50, short(y + 16)}));
    AddControl(new qozSliderControl(this, kIntensityId, 0, {54, y, 377, short(y + 16)}));
    y = short(y + kLine + 2);
    AddControl(new qozCheckBtnControl(this, kClipPlanesId, 0, ISTR_Text(kCheckTexts[6]).c_str(),
                                      {8, y, 188, short(y + 16)}));
    AddControl(new qozTextControl(this, kClipLabelId, 0, ISTR_Text(kClipLabelText).c_str(),
                                  {196, short(y + 1), 377, short(y + 16)}));
    y = short(y + kLine);
    AddControl(new qozTextControl(this, kClipTextId, 0, "0.0", {8, short(y + 1), 50, short(y + 16)}));
    AddControl(new qozSliderControl(this, kClipIntensityId, 0, {54, y, 377, short(y + 16)}));
    y = short(y + kLine + 4);
    AddControl(new qozCheckBtnControl(this, kFirstCheckId + 7, 0, ISTR_Text(kCheckTexts[7]).c_str(),
                                      {8, short(y + 3), 150, short(y + 19)}));
    // The environment map is edited through the surface analysis command:
    // its switch and button are built hidden.
    AddControl(new qozCheckBtnControl(this, kEnvMapId, 0, ISTR_Text(kEnvMapText).c_str(),
                                      {8, short(y + 3), 150, short(y + 19)}));
    HideControl(kEnvMapId);
    AddControl(new qozPushBtnControl(this, kEditId, 0, "Edit...", {154, y, 213, short(y + 22)}));
    HideControl(kEditId);
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkText).c_str(),
                                     {217, y, 295, short(y + 22)}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelText).c_str(),
                                     {299, y, 377, short(y + 22)}));
    for (unsigned id : {kIntensityId, kClipIntensityId}) {
        // Both sliders were added above, so the result is used without a null test. The range
        // matches the one sliderValue clamps to.
        auto* slider = static_cast<qozSliderControl*>(FindControl(id));
        slider->SetMinMax(0.0, 100.0, 100);
        slider->SetStepIncr(1.0);
        slider->SetPageIncr(20.0);
        slider->SetValue(static_cast<double>(id == kIntensityId ? intens : clipIntens));
    }
}

// The position is saved however the dialog ended, and the constructor restores it the next time.
qozRenderOptionsDlgC::~qozRenderOptionsDlgC() { SavePosition(); }

void qozRenderOptionsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG:
        if (event.reason == EVT_DLG_INIT) _Init();
        return;
    case kIntensityId:
    case kClipIntensityId: {
        // Only slider events are acted on; other events for these controls pass on without being
        // marked as handled.
        if (event.group != EVTGRP_SLIDER) return;
        const float value = sliderValue(*this, id);
        event.handled = 1;
        if (id == kIntensityId) {
            showValue(*this, kIntensityTextId, value, "%.0f");
            // The factor goes straight to the drawing layer so that the repaint below shows it.
            // The intensity field is not updated here; _Ok reads the slider once at the end.
            SYS_SetTransparencyFactor(value);
        } else {
            showValue(*this, kClipTextId, value, "%.1f");
            // Unlike the transparency value, this one is stored as the slider moves and _Ok does
            // not read it again. A slider that was never touched therefore returns exactly the
            // value the dialog opened with.
            clipIntensity = value;
            SYS_SetSPTransparencyFactor(value);
        }
        repaintStatic();
        return;
    }
    case kTransparencyId:
    case kClipPlanesId:
        if (event.reason == EVT_CHECKBTN_HIT) _EnableGroup(id);
        return;
    case kEnvMapId:
        if (event.reason == EVT_CHECKBTN_HIT) {
            auto* box = static_cast<qozCheckBtnControl*>(FindControl(kEnvMapId));
            EnableControl(kEditId, box != nullptr && box->IsChecked() != 0 ? 1 : 0);
        }
        return;
    case kEditId:
        // The environment map is edited through the surface analysis command.
        event.handled = 1;
        return;
    case SYS_OID_OK:
        if (event.reason != EVT_PUSHBTN_HIT) return;
        // The controls are read before the dialog is told to end. The 1 passed to Terminate is the
        // result DLG_RenderOptions takes as acceptance.
        _Ok();
        event.handled = 1;
        Terminate(1);
        return;
    case SYS_OID_CANCEL:
        if (event.reason != EVT_PUSHBTN_HIT) return;
        event.handled = 1;
        Terminate(0);
        return;
    default:
        return;
    }
}

void qozRenderOptionsDlgC::_Init()
{
    qozDropDownControl* const lists[3] = {dynamic_cast<qozDropDownControl*>(FindControl(kStaticListId)),
                                          dynamic_cast<qozDropDownControl*>(FindControl(kDynamicListId)),
                                          dynamic_cast<qozDropDownControl*>(FindControl(kNowListId))};
    // Without the lists or the first switch the dialog ends with 0, the same result as Cancel, so
    // no option is changed.
    if (lists[0] == nullptr || lists[1] == nullptr || lists[2] == nullptr || FindControl(kFirstCheckId) == nullptr) {
        Terminate(0);
        return;
    }
    // In all three lists item i stands for mode i + 1, and _Ok relies on that. The now list goes
    // on with modes 21 to 26 as items 8 to 13 and presets from item 14, so the order of these
    // loops must stay.
    for (unsigned char mode = 1; mode <= 8; ++mode)
        for (int i = 0; i < 3; ++i) lists[i]->AddItem(modeName(mode).c_str());
    for (unsigned char mode = 21; mode <= 26; ++mode) lists[2]->AddItem(modeName(mode).c_str());
    for (const std::string& name : presetNames) lists[2]->AddItem(name.c_str());
    // An index outside the eight items is clamped, so anything above 7 shows the last one, "Hidden
    // w/Dimmed".
    lists[0]->SetCurItem(unsigned(std::clamp<short>(staticIndex, 0, 7)));
    lists[1]->SetCurItem(unsigned(std::clamp<short>(dynamicIndex, 0, 7)));
    if (nowIndex == kPresetIndex) {
        // A preset that is no longer in the file shows as "Default".
        const bool known = std::find(presetNames.begin(), presetNames.end(), presetName) != presetNames.end();
        // When the list has no "Default" item either, the first item is selected.
        if (lists[2]->SetCurItem(known ? presetName : "Default") == 0) lists[2]->SetCurItem(0u);
    } else {
        lists[2]->SetCurItem(nowItemOf(nowIndex));
    }
    for (unsigned i = 0; i < 8; ++i)
        if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kFirstCheckId + i))) box->SetChecked(checks[i]);
    showValue(*this, kIntensityTextId, intensity, "%.0f");
    showValue(*this, kClipTextId, clipIntensity, "%.1f");
    // Runs after the boxes are set, since it reads their state to decide which sliders are usable.
    _EnableGroup(kTransparencyId);
    _EnableGroup(kClipPlanesId);
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kEnvMapId))) box->SetChecked(useEnvMap);
    EnableControl(kEditId, useEnvMap != 0 ? 1 : 0);
}

// Makes a slider and its texts follow their switch; a missing switch counts as off. An id other
// than the transparency one is treated as the clip plane switch.
void qozRenderOptionsDlgC::_EnableGroup(unsigned check)
{
    auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(check));
    const short on = box != nullptr && box->IsChecked() != 0 ? 1 : 0;
    if (check == kTransparencyId) {
        EnableControl(kIntensityTextId, on);
        EnableControl(kIntensityId, on);
    } else {
        EnableControl(kClipIntensityId, on);
        EnableControl(kClipTextId, on);
        EnableControl(kClipLabelId, on);
    }
}

void qozRenderOptionsDlgC::_Ok()
{
    auto* s = dynamic_cast<qozDropDownControl*>(FindControl(kStaticListId));
    auto* d = dynamic_cast<qozDropDownControl*>(FindControl(kDynamicListId));
    auto* n = dynamic_cast<qozDropDownControl*>(FindControl(kNowListId));
    unsigned si = 0, di = 0, ni = 0;
    char text[256] = {};
    // The three choices are taken together or not at all: if one list has no selection, all three
    // indices and the preset name keep the values the dialog opened with.
    if (s != nullptr && d != nullptr && n != nullptr && s->GetCurItem(&si) != 0 && d->GetCurItem(&di) != 0 &&
        n->GetCurItem(&ni, text, sizeof text) != 0) {
        staticIndex = short(si);
        // The dynamic list holds the same eight modes as the static one.
        dynamicIndex = short(di);
        if (ni < 8) {
            nowIndex = short(ni);
        } else if (ni < kFirstPresetItem) {
            // Reverses nowItemOf: item 9 becomes index 21, which the caller turns into mode 22,
            // "Preview Raytrace, Sh On".
            nowIndex = short(ni + 12);
        } else {
            nowIndex = kPresetIndex;
            // The list text is the preset's name, cut to the field's size if it is longer.
            STR_NZCopy(presetName, text, sizeof presetName);
        }
    }
    // A switch whose control is missing keeps its opening value.
    for (unsigned i = 0; i < 8; ++i)
        if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kFirstCheckId + i)))
            checks[i] = box->IsChecked() != 0 ? 1 : 0;
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kEnvMapId))) useEnvMap = box->IsChecked() != 0;
    intensity = sliderValue(*this, kIntensityId);
}

qozRenderOptionsDlgC* DLG_RenderOptionsDialog()
{
    qozList& live = DLGC_ActiveDialogList();
    // The list holds untyped pointers, so each is first cast to the dialog base class, which
    // dynamic_cast needs to test for this type. The first match is returned.
    for (long i = 0; i < live.Count(); ++i)
        if (auto* d = dynamic_cast<qozRenderOptionsDlgC*>(static_cast<qozDialog*>(live.Data(i)))) return d;
    return nullptr;
}

short DLG_RenderOptions(short& staticMode, short& dynamicMode, short& nowMode, short& flip, short& antiAlias,
                        short& zCurves, short& eyeClip, short& facetEdges, short& transparency,
                        short& clipPlanes, float& intensity, short& cull, short& envMap, EnvMap& map,
                        float& clipIntensity, std::string& preset)
{
    // The switches go in as plain 0 or 1, whatever non-zero value the caller used.
    auto bit = [](short v) { return short(v != 0 ? 1 : 0); };
    // Ids start at 1 and list indices at 0, hence the subtraction here and the addition on the way
    // out: mode 6 goes in as index 5.
    qozRenderOptionsDlgC dialog(short(staticMode - 1), short(dynamicMode - 1), short(nowMode - 1), bit(flip),
                                bit(antiAlias), bit(zCurves), bit(eyeClip), bit(facetEdges), bit(transparency),
                                bit(clipPlanes), intensity, bit(cull), bit(envMap), QOZ_DLG_MODAL, 0,
                                clipIntensity);
    // The constructor does not take the map and the preset name. They have to be set before
    // Manage, because _Init selects the preset by name.
    dialog.envMap = map;
    STR_NZCopy(dialog.presetName, preset.c_str(), sizeof dialog.presetName);
    const short result = dialog.Manage();
    // On any result but 1 the function returns before writing to its arguments, so the caller's
    // values stay as they were.
    if (result != 1) return 0;
    staticMode = short(dialog.staticIndex + 1);
    dynamicMode = short(dialog.dynamicIndex + 1);
    nowMode = short(dialog.nowIndex + 1);
    // The order must match the one in which the constructor fills checks, with back-face culling
    // last.
    short* outs[8] = {&flip, &antiAlias, &zCurves, &eyeClip, &facetEdges, &transparency, &clipPlanes, &cull};
    for (int i = 0; i < 8; ++i) *outs[i] = dialog.checks[i];
    intensity = dialog.intensity;
    clipIntensity = dialog.clipIntensity;
    envMap = dialog.useEnvMap;
    map = dialog.envMap;
    preset = dialog.presetName;
    return result;
}

void RND_SetOptions()
{
    if (RenderOptions == nullptr || globals == nullptr) return;
    RenderClass& r = *RenderOptions;
    // The dialog works on copies, so nothing reaches the stored options until it has been
    // accepted.
    short staticMode = r.staticMode, dynamicMode = r.dynamicMode, nowMode = r.nowMode;
    short flip = r.flipNormals, antiAlias = r.antiAlias, zCurves = r.zBufCurves, eyeClip = r.eyeClip;
    short facetEdges = r.facetEdges, transparency = r.useTransparency, clipPlanes = r.useClipPlanes;
    short cull = globals->cullBackFaces, envMap = r.useEnvMap;
    float intensity = r.transparencyIntensity, clipIntensity = r.cpTransparencyIntensity;
    EnvMap map = r.envMap;
    std::string preset = r.renderPreset;
    // What the dialog changes of the shaded faceting setting stays only on OK.
    const int16_t shadedOption = globals->shadedDisplayOption;
    if (DLG_RenderOptions(staticMode, dynamicMode, nowMode, flip, antiAlias, zCurves, eyeClip, facetEdges,
                          transparency, clipPlanes, intensity, cull, envMap, map, clipIntensity, preset) == 0) {
        globals->shadedDisplayOption = shadedOption;
        // The sliders may have changed both factors in the drawing layer while the dialog was
        // open. The stored options were not touched, so pushing them out and repainting brings the
        // earlier picture back.
        SYS_SetTransparencyFactor(r.transparencyIntensity);
        SYS_SetSPTransparencyFactor(r.cpTransparencyIntensity);
        repaintStatic();
        return;
    }
    auto differs = [](short edited, bool stored) { return (edited != 0) != stored; };
    // Collects what calls for a repaint. The dynamic mode, the now mode and the preset are left
    // out, so changing only those is stored without one.
    bool changed = staticMode != r.staticMode || differs(flip, r.flipNormals) || differs(zCurves, r.zBufCurves) ||
                   differs(eyeClip, r.eyeClip) || differs(antiAlias, r.antiAlias) ||
                   differs(facetEdges, r.facetEdges) || differs(transparency, r.useTransparency) ||
                   differs(clipPlanes, r.useClipPlanes) || differs(cull, globals->cullBackFaces != 0) ||
                   differs(envMap, r.useEnvMap);
    // The factor is sent again only when the accepted value differs from the stored one. The test
    // has to come before the assignments below, which make the two equal.
    if (intensity != r.transparencyIntensity) {
        SYS_SetTransparencyFactor(intensity);
        changed = true;
    }
    if (clipIntensity != r.cpTransparencyIntensity) {
        SYS_SetSPTransparencyFactor(clipIntensity);
        changed = true;
    }
    // The options are written before the repaint further down, because repaintStatic takes its
    // mode from RenderOptions.
    r.staticMode = static_cast<unsigned char>(staticMode);
    r.dynamicMode = static_cast<unsigned char>(dynamicMode);
    r.nowMode = static_cast<unsigned char>(nowMode);
    r.flipNormals = flip != 0, r.antiAlias = antiAlias != 0, r.zBufCurves = zCurves != 0, r.eyeClip = eyeClip != 0;
    r.facetEdges = facetEdges != 0, r.useTransparency = transparency != 0, r.useClipPlanes = clipPlanes != 0;
    r.transparencyIntensity = intensity, r.cpTransparencyIntensity = clipIntensity;
    globals->cullBackFaces = static_cast<uint8_t>(cull != 0 ? 1 : 0);
    r.useEnvMap = envMap != 0;
    r.envMap = map;
    // A preset name is kept only with mode 27. Choosing another now mode clears it, which also
    // skips the load below.
    r.renderPreset = nowMode == kRenderUserPreset ? preset : std::string();
    const ViewUpcalls& up = VIEW_Upcalls();
    // Runs on each accepted dialog with a preset, even if the same one was selected before. The
    // hook may be null, in which case the name is only stored.
    if (!r.renderPreset.empty() && up.loadRenderPreset != nullptr) up.loadRenderPreset(r.renderPreset.c_str());
    if (changed) {
        repaintStatic();
        if (up.updatePerspectiveTool != nullptr) up.updatePerspectiveTool();
    }
    // Remembers the last shaded choice. A mode that RND_ModeIsShaded turns down leaves the earlier
    // one in place.
    if (RND_ModeIsShaded(r.staticMode)) r.userShadedStaticMode = r.staticMode;
}
