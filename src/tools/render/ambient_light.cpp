/*
 * Edits the colour and intensity of the document's ambient light through a modal dialog, and
 * creates that light on the first accepted use. The menu command copies the light's values into
 * locals, the dialog works on those, and only OK writes them back; the command then changes or
 * inserts the light inside one undo list and repaints. Within the dialog m_colour holds the
 * working colour, and fields, sliders, name list and swatch are all brought into line with it. The
 * intensity has no member of its own: its text field holds the value that OK reads. The
 * m_sliderEcho flags keep a field that the program fills from being taken for typing.
 */
#include "tools/render/ambient_light.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>

#include "base/international_strings.h"
#include "display/render_options.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list.h"
#include "platform/g2d.h"
#include "render/light.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Strings-file texts.
constexpr unsigned kOk = 128, kCancel = 129, kTitle = 2752, kColourGroup = 2336, kIntensityLabel = 2418,
                   kUndoName = 3325;
// This array and the two below run parallel, in the order red, green, blue; the index is the same
// one that component() and the shared handlers take.
constexpr unsigned kComponentLabels[3] = {548, 549, 550};

constexpr unsigned kFields[3] = {qozLightSourcePropsDlgC::kRedId, qozLightSourcePropsDlgC::kGreenId,
                                 qozLightSourcePropsDlgC::kBlueId};
constexpr unsigned kSliders[3] = {qozLightSourcePropsDlgC::kRedSlider, qozLightSourcePropsDlgC::kGreenSlider,
                                  qozLightSourcePropsDlgC::kBlueSlider};
// The slot of the intensity's echo flag.
constexpr int kIntensity = 3;
// The wireframe render mode, which shows no lighting.
constexpr unsigned char kWireframeMode = 1;

// The colour table's colour names ordered byte by byte.
std::vector<int> namesInOrder()
{
    // Maps a position in the sorted list to an index in the colour table: if entry 7 has the
    // lowest name, order[0] is 7. Without a table it is still 256 long, in plain index order.
    std::vector<int> order(256);
    std::iota(order.begin(), order.end(), 0);
    if (rgbTable != nullptr)
        std::stable_sort(order.begin(), order.end(), [](int a, int b) {
            // The comparison is by byte, so capitals come before small letters; the stable sort
            // keeps equal names in table order.
            return std::strcmp(rgbTable->Entry(a).name, rgbTable->Entry(b).name) < 0;
        });
    return order;
}

// A component typed into a field: its magnitude (unreadable text is 0),
// kept within what a component can hold.
uint8_t typedComponent(const char* text)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // end equals text when no number could be read. An overflowing entry such as "1e999" reads as
    // infinity and also gives 0.
    if (end == text || !std::isfinite(value)) return 0;
    // The limit is applied before the cast, which drops the fraction: "-40.9" gives 40 and "300"
    // gives 255.
    return static_cast<uint8_t>(std::min(std::fabs(value), 255.0));
}

qozSliderControl* slider(const qozDialog& d, unsigned id)
{
    return dynamic_cast<qozSliderControl*>(d.FindControl(id));
}

} // namespace

// The caller's variables must outlive the dialog, as only their addresses are kept. m_names starts
// filled with -1, which _SyncDropDown skips, until the init event puts in the real order.
qozLightSourcePropsDlgC::qozLightSourcePropsDlgC(RGB8* colour, double* intensity, unsigned a, unsigned b)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitle).c_str(), {50, 50, 444, 207}, b, a,
                "Ambient Light Settings"),
      m_callerColour(colour), m_callerIntensity(intensity), m_names(256, -1)
{
    AddControl(
        new qozGroupControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kColourGroup).c_str(), {4, 3, 302, 153}));
    AddControl(new qozDropDownControl(this, kNamesId, 0, {11, 22, 294, 195}));
    constexpr short kTops[3] = {48, 72, 95};
    constexpr qozRect kFieldRects[3] = {{68, 45, 115, 64}, {68, 69, 115, 89}, {68, 92, 115, 111}};
    for (int i = 0; i < 3; ++i) {
        AddControl(new qozTextControl(this, kFields[i] - 1, 0, ISTR_Text(kComponentLabels[i]).c_str(),
                                      {11, kTops[i], 59, short(kTops[i] + 13)}));
        AddControl(new qozEditControl(this, kFields[i], 0, "", kFieldRects[i]));
        auto* s = new qozSliderControl(this, kSliders[i], 0, {121, kTops[i], 224, short(kTops[i] + 18)});
        AddControl(s);
        // The casts select the whole-number setters; the intensity slider below uses the
        // floating-point ones.
        s->SetMinMax(static_cast<unsigned short>(0), static_cast<unsigned short>(255));
        s->SetStepIncr(static_cast<unsigned short>(4));
        s->SetPageIncr(static_cast<unsigned short>(32));
    }
    AddControl(new qozBoxControl(this, SYS_OID_DONTCARE, 2, {4, 118, 302, 120}));
    AddControl(new qozTextControl(this, 111, 0, ISTR_Text(kIntensityLabel).c_str(), {11, 129, 67, 142}));
    AddControl(new qozFloatControl(this, kIntensityId, 0, 0.0, {68, 126, 115, 145}));
    auto* s = new qozSliderControl(this, kIntensitySlider, 0, {121, 129, 294, 147});
    AddControl(s);
    s->SetMinMax(0.0, 1.0, 100);
    s->SetStepIncr(0.05);
    s->SetPageIncr(0.2);
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOk).c_str(), {315, 9, 390, 32}));
    AddControl(
        new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancel).c_str(), {315, 40, 390, 63}));
    RestorePosition(QOZ_REF_SCREEN, 0);
}

qozLightSourcePropsDlgC::~qozLightSourcePropsDlgC()
{
    // Paired with RestorePosition at the end of the constructor; being in the destructor, it runs
    // after Cancel as well as after OK.
    SavePosition();
}

// Routes each event by control id. The three component fields share one handler and so do their
// sliders, told apart by the index 0, 1 or 2; an id not listed is left unhandled.
void qozLightSourcePropsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_OK:
        evtSYS_OID_OK(id, event);
        return;
    case SYS_OID_CANCEL:
        evtSYS_OID_CANCEL(id, event);
        return;
    case SYS_OID_DIALOG:
        evtDLG_LightSourceProps(id, event);
        return;
    case kNamesId:
        evtDD_ColorNames(id, event);
        return;
    case kRedId:
        evtES_Component(id, event, 0);
        return;
    case kGreenId:
        evtES_Component(id, event, 1);
        return;
    case kBlueId:
        evtES_Component(id, event, 2);
        return;
    case kRedSlider:
        evtSLD_Component(id, event, 0);
        return;
    case kGreenSlider:
        evtSLD_Component(id, event, 1);
        return;
    case kBlueSlider:
        evtSLD_Component(id, event, 2);
        return;
    case kIntensityId:
        evtES_Intensity(id, event);
        return;
    case kIntensitySlider:
        evtSLD_Intensity(id, event);
        return;
    default:
        return;
    }
}

uint8_t& qozLightSourcePropsDlgC::component(int which)
{
    // Returns a reference into m_colour, so callers use it both to read and to assign. Any index
    // other than 0 or 1 means blue.
    return which == 0 ? m_colour.red : which == 1 ? m_colour.green : m_colour.blue;
}

void qozLightSourcePropsDlgC::showComponent(int which)
{
    // The flag is up while the text is set, so a change event raised by that call is recognised in
    // evtES_Component and not treated as typing. It is lowered again here in case no event came to
    // clear it.
    m_sliderEcho[which] = true;
    // uint8_t is a character type, so the cast makes sure that a number is passed.
    SetControlText(kFields[which], unsigned(component(which)));
    m_sliderEcho[which] = false;
}

void qozLightSourcePropsDlgC::redrawSwatch()
{
    // There is nothing to invalidate before the window exists. The swatch itself is painted in the
    // draw branch of evtDLG_LightSourceProps.
    if (handle != 0) SYS_InvalidateRect(handle, 1);
}

void qozLightSourcePropsDlgC::_SyncDropDown()
{
    auto* names = dynamic_cast<qozDropDownControl*>(FindControl(kNamesId));
    if (names == nullptr) return;
    char name[64] = "";
    if (rgbTable != nullptr) RGBTableClass::RGBToName(m_colour, name, sizeof name, 0);
    // Looks for the current colour's name among the sorted entries and stops at the first match,
    // so of equal names the first in the list is chosen. When none matches, found stays
    // QOZ_LIST_NONE and no name is selected.
    unsigned found = QOZ_LIST_NONE;
    for (size_t i = 0; rgbTable != nullptr && i < m_names.size() && found == QOZ_LIST_NONE; ++i)
        if (m_names[i] >= 0 && std::strcmp(rgbTable->Entry(m_names[i]).name, name) == 0) found = unsigned(i);
    names->SetCurItem(found);
}

void qozLightSourcePropsDlgC::evtDLG_LightSourceProps(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG) return;
    if (event.reason == EVT_DLG_INIT) {
        // Without both caller variables there is nothing to edit or write back, so the dialog ends
        // with the same result as Cancel.
        if (m_callerColour == nullptr || m_callerIntensity == nullptr) {
            Terminate(0);
            return;
        }
        m_colour = *m_callerColour;
        showComponent(1);
        showComponent(2);
        m_sliderEcho[kIntensity] = true;
        SetControlText(kIntensityId, *m_callerIntensity, 2);
        m_sliderEcho[kIntensity] = false;
        if (qozSliderControl* s = slider(*this, kIntensitySlider)) s->SetValue(*m_callerIntensity);
        for (int i = 0; i < 3; ++i)
            if (qozSliderControl* s = slider(*this, kSliders[i]))
                s->SetValue(static_cast<unsigned short>(component(i)));
        // The order must be in place before the list is filled and synchronised: items are added
        // in this sequence, so an item's position in the list is also its position in m_names.
        m_names = namesInOrder();
        if (auto* names = dynamic_cast<qozDropDownControl*>(FindControl(kNamesId));
            names != nullptr && rgbTable)
            for (int index : m_names)
                names->AddItem(rgbTable->Entry(index).name);
        _SyncDropDown();
        showComponent(0);
        if (auto* red = dynamic_cast<qozEditControl*>(FindControl(kRedId))) {
            red->SetFocus(true);
            red->SelectAll();
        }
        redrawSwatch();
        event.handled = 1;
    } else if (event.reason == EVT_DLG_DRAW && handle != 0) {
        qozDialogPort port(handle);
        // The colour is read from m_colour at each draw, so a handler that changes it has only to
        // call redrawSwatch.
        G2D_setRGBcolor(m_colour);
        G2D_rect(2, m_swatch.left, m_swatch.top, m_swatch.right, m_swatch.bottom, 0);
        G2D_setRGBcolor(RGB8{0, 0, 0});
        G2D_rect(1, m_swatch.left, m_swatch.top, m_swatch.right, m_swatch.bottom, 0);
    }
}

void qozLightSourcePropsDlgC::evtSLD_Component(unsigned id, qozEvent& event, int which)
{
    // The test relies on the slider reasons being consecutive, from EVT_SLIDER_VALCHANGE to
    // EVT_SLIDER_VAL_MIN.
    if (event.group != EVTGRP_SLIDER || event.reason < EVT_SLIDER_VALCHANGE ||
        event.reason > EVT_SLIDER_VAL_MIN)
        return;
    // This reason only brings the name list up to date; the colour is left as the earlier slider
    // events set it.
    if (event.reason == EVT_SLIDER_PAGE_VALDROP) {
        _SyncDropDown();
        return;
    }
    qozSliderControl* s = slider(*this, id);
    if (s == nullptr) return;
    unsigned short value = 0;
    s->GetValue(value);
    component(which) = static_cast<uint8_t>(std::min<unsigned short>(value, 255));
    showComponent(which);
    event.handled = 1;
    // For the other reasons the field and swatch follow the slider but the name list is not
    // searched again.
    if (event.reason == EVT_SLIDER_VALCHANGE) _SyncDropDown();
    redrawSwatch();
}

void qozLightSourcePropsDlgC::evtES_Component(unsigned id, qozEvent& event, int which)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE) return;
    event.handled = 1;
    auto* field = dynamic_cast<qozEditControl*>(FindControl(id));
    // A change that the program made (the slider's echo) goes no further.
    if (m_sliderEcho[which] || (field != nullptr && field->QryAPISetText())) {
        m_sliderEcho[which] = false;
        return;
    }
    char text[64] = "";
    GetControlText(id, text, short(sizeof text));
    // From here the change flows to the slider, swatch and name list. This handler does not
    // rewrite the field, so typing is not interrupted: after "300" the component and slider are at
    // 255.
    component(which) = typedComponent(text);
    if (qozSliderControl* s = slider(*this, kSliders[which]))
        s->SetValue(static_cast<unsigned short>(component(which)));
    redrawSwatch();
    _SyncDropDown();
}

void qozLightSourcePropsDlgC::evtDD_ColorNames(unsigned id, qozEvent& event)
{
    if (event.group != EVTGRP_LIST || event.reason != EVT_LIST_SELCHANGE) return;
    auto* names = dynamic_cast<qozDropDownControl*>(FindControl(id));
    unsigned position = QOZ_LIST_NONE;
    if (names == nullptr || rgbTable == nullptr || !names->GetCurItem(&position) ||
        position >= m_names.size())
        return;
    short ok = 0;
    // The list is sorted, so its position has to go through m_names to reach the table index. If
    // the table reports failure, the working colour and the controls stay unchanged.
    const RGB8 colour = rgbTable->IndexToRGB(m_names[position], &ok);
    if (ok == 0) return;
    m_colour = colour;
    for (int i = 0; i < 3; ++i) {
        // Setting the field through showComponent marks the change as an echo, so the three fields
        // do not each start a new name search while only part of the colour has been shown.
        showComponent(i);
        if (qozSliderControl* s = slider(*this, kSliders[i]))
            s->SetValue(static_cast<unsigned short>(component(i)));
    }
    redrawSwatch();
    event.handled = 1;
}

void qozLightSourcePropsDlgC::evtSLD_Intensity(unsigned id, qozEvent& event)
{
    if (event.group != EVTGRP_SLIDER || event.reason < EVT_SLIDER_VALCHANGE ||
        event.reason > EVT_SLIDER_VAL_MIN)
        return;
    qozSliderControl* s = slider(*this, id);
    if (s == nullptr) return;
    double value = 0;
    s->GetValue(value);
    // The same guard as in showComponent, with the fourth flag: without it the new text would go
    // back through evtES_Intensity into the slider being moved.
    m_sliderEcho[kIntensity] = true;
    SetControlText(kIntensityId, value, 2);
    m_sliderEcho[kIntensity] = false;
}

void qozLightSourcePropsDlgC::evtES_Intensity(unsigned id, qozEvent& event)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE) return;
    auto* field = dynamic_cast<qozEditControl*>(FindControl(id));
    if (m_sliderEcho[kIntensity] || (field != nullptr && field->QryAPISetText())) {
        m_sliderEcho[kIntensity] = false;
        return;
    }
    double value = 0;
    // GetControlText fills value before it is tested; unreadable or non-finite text counts as 0,
    // the same rule that OK applies.
    if (GetControlText(id, &value) == 0 || !std::isfinite(value)) value = 0;
    if (qozSliderControl* s = slider(*this, kIntensitySlider)) s->SetValue(value);
}

void qozLightSourcePropsDlgC::evtSYS_OID_OK(unsigned, qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    // The one place where the caller's variables are written, which is why leaving by Cancel
    // changes nothing.
    if (m_callerColour != nullptr && m_callerIntensity != nullptr) {
        *m_callerColour = m_colour;
        double value = 0;
        // The field, not the slider, supplies the accepted intensity.
        if (GetControlText(kIntensityId, &value) == 0 || !std::isfinite(value)) value = 0;
        *m_callerIntensity = value;
    }
    Terminate(1);
    event.handled = 1;
}

void qozLightSourcePropsDlgC::evtSYS_OID_CANCEL(unsigned, qozEvent& event)
{
    DLG_EndOnPush(*this, event, 0);
}

// ---- the command

LightClass* _FindAmbLight()
{
    if (thelist == nullptr) return nullptr;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        EntData* entity = e->Data();
        // Deleted entities can still be in the list with their flag set; without this test the
        // command could edit a light that the user has removed.
        if (entity == nullptr || entity->m_flags.type != ENT_LIGHT || entity->m_flags.deleted != 0) continue;
        auto* light = dynamic_cast<LightClass*>(entity);
        // The first ambient light in list order wins, and later ones are not looked at.
        if (light != nullptr && light->Kind() == LIGHT_AMBIENT) return light;
    }
    return nullptr;
}

short LIGHTUIO_MenuAmbLightSettingsCB(unsigned, unsigned)
{
    LightClass* light = _FindAmbLight();
    // With no ambient light in the document the dialog starts from white and the default
    // intensity. Both values are copies, so the light itself is untouched while the dialog is
    // open.
    RGB8 colour = light != nullptr ? light->m_flags.pen.GetRGB() : RGB8{255, 255, 255};
    double intensity = light != nullptr ? light->Data().intensity : LightClass::LIGHT_DefAmbientIntensity;
    {
        // The inner scope destroys the dialog, and so saves its position, before the light changes
        // and the view repaints. A zero result leaves before an undo list is opened.
        qozLightSourcePropsDlgC dialog(&colour, &intensity, 0, 1);
        if (dialog.Manage() == 0) return 1;
    }
    if (undo != nullptr) undo->InitList(ISTR_Text(kUndoName).c_str(), 1);
    if (light != nullptr) {
        // The light's data and pen as they were, before they change: the
        // edit undoes as one command.
        light->Undo(UNDO_MISC_DATA, 0);
        light->Undo(UNDO_FLAGS, 0);
        light->EditData().intensity = intensity;
        light->Color(colour);
    } else {
        // This form of new gives null when memory runs out, so the code can go on to close the
        // undo list before it returns.
        light = new (std::nothrow) LightClass(LIGHT_AMBIENT, Pt3D(0, 0, 0), Pt3D(0, 0, 1), intensity);
        if (light != nullptr) {
            // Hidden: neither drawn nor picked, yet it lights the scene.
            light->m_flags.shown = 0;
            light->Color(colour);
            if (thelist != nullptr) thelist->Insert(light);
            // Recorded once the light is in the list: undoing a creation means removing the
            // entity, where the branch above restores old values.
            light->Undo(UNDO_REMOVE, 0);
        }
    }
    if (undo != nullptr) undo->CloseList();
    // Tested only after CloseList, so that a failed allocation does not leave the undo list open.
    if (light == nullptr) return 1;
    light->Regen();
    // In wireframe mode the picture would not change, so the repaint is skipped. The light is
    // already updated by then, whether or not a view is there to show it.
    if (RenderOptions != nullptr && RenderOptions->staticMode != kWireframeMode && curDrawView != nullptr)
        curDrawView->Repaint(RenderOptions->staticMode, 1, 1, nullptr);
    return 1;
}
