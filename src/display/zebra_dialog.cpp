// The zebra settings dialog.
#include "display/zebra_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "platform/windows.h"
#include "base/qoz_list.h"
#include "display/render_options.h"
#include "display/surface_analysis.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list_ops.h"
#include "platform/controls.h"
#include "platform/g2d.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Strings-file entries.
constexpr unsigned kStripesLabel = 3598;
constexpr unsigned kAxisGroup = 3599;
// In the order X, Y, Z, the same order as the radio ids counted up from kAxisX, so the constructor
// pairs text i with button kAxisX + i.
constexpr unsigned kAxisTexts[3] = {2296, 2297, 2298};
constexpr unsigned kColourGroup = 3602;
constexpr unsigned kColourTexts[2] = {3600, 3601};
constexpr unsigned kComponentTexts[3] = {548, 549, 550};

// Fields, sliders and label texts are parallel arrays in the order red, green, blue. The same
// index goes to component() as `which`, so all of them must be reordered together.
constexpr unsigned kComponentFields[3] = {qozZebraSettingsDlgC::kRedId, qozZebraSettingsDlgC::kGreenId,
                                          qozZebraSettingsDlgC::kBlueId};
constexpr unsigned kComponentSliders[3] = {qozZebraSettingsDlgC::kRedSlider, qozZebraSettingsDlgC::kGreenSlider,
                                           qozZebraSettingsDlgC::kBlueSlider};

// The whole number of a field, by its absolute value; false for no number.
bool wholeNumber(const qozDialog& d, unsigned id, long& out)
{
    char text[64] = "";
    // On failure `out` is left untouched, so callers may use it only after a true result.
    if (d.GetControlText(id, text, short(sizeof text)) <= 0) return false;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // strtol leaves `end` at the start when it finds no digits. Text after the number is ignored:
    // "-12" gives 12, "12x" gives 12, and "x12" gives false.
    if (end == text) return false;
    out = std::labs(v);
    return true;
}

// Tells a text the program put into the field from one the user typed. The edit handlers ask this
// first, so that showing a value is not taken for a change to the plot. A missing control, or one
// that is not an edit control, counts as typed.
bool programSet(const qozDialog& d, unsigned id)
{
    auto* edit = dynamic_cast<qozEditControl*>(d.FindControl(id));
    return edit != nullptr && edit->QryAPISetText();
}

} // namespace

// Gives table indices sorted by colour name: element 0 is the index of the entry whose name comes
// first. Entries with equal names keep their table order, and empty names sort to the front.
// Without a colour table the result is plainly 0 to 255.
std::vector<int> RND_ColourOrderByName()
{
    std::vector<int> order(256);
    std::iota(order.begin(), order.end(), 0);
    if (rgbTable != nullptr)
        std::stable_sort(order.begin(), order.end(), [](int a, int b) {
            return std::strcmp(rgbTable->Entry(a).name, rgbTable->Entry(b).name) < 0;
        });
    return order;
}

// Finds the position in `order`, not the table index, of the first entry with exactly this colour.
// Unnamed entries are passed over, and when several names share a colour the first in the order
// wins. QOZ_LIST_NONE means that the colour has no name.
unsigned RND_ColourNamePosition(const std::vector<int>& order, const RGB8& colour)
{
    if (rgbTable == nullptr) return QOZ_LIST_NONE;
    for (size_t i = 0; i < order.size(); ++i) {
        const RGB_ENTRYtag& e = rgbTable->Entry(order[i]);
        if (e.colour == colour && e.name[0] != 0) return unsigned(i);
    }
    return QOZ_LIST_NONE;
}

// Adds three rows of label, edit field and slider, `step` apart from `top` down. With the values
// of this dialog (top 150, step 20) the rows start at 150, 170 and 190, and the last one ends at
// 208, just inside the group frame's bottom at 210.
void RND_AddColourRows(qozDialog& d, const unsigned texts[3], const unsigned fields[3], const unsigned sliders[3],
                       short left, short top, short step, short right)
{
    for (int i = 0; i < 3; ++i) {
        const short y = short(top + step * i);
        // The label takes the id just below its field's, so each id before a field id must be left
        // free by the dialog.
        d.AddControl(new qozTextControl(&d, fields[i] - 1, 0, ISTR_Text(texts[i]).c_str(),
                                        {left, short(y + 2), short(left + 38), short(y + 16)}));
        // The field as wide as "255" inside its frame.
        d.AddControl(new qozEditControl(&d, fields[i], 0, "", {short(left + 40), y, short(left + 88), short(y + 18)}));
        auto* slider = new qozSliderControl(&d, sliders[i], 0, {short(left + 92), y, right, short(y + 18)});
        d.AddControl(slider);
        // The range matches an 8-bit colour component.
        slider->SetMinMax(static_cast<unsigned short>(0), static_cast<unsigned short>(255));
        slider->SetStepIncr(static_cast<unsigned short>(4));
        slider->SetPageIncr(static_cast<unsigned short>(32));
    }
}

// Copies the plot's settings into the dialog's own members and builds the controls. The plot
// itself is written only in CheckForUpdate. An axis outside 0 to 2 is clamped, so 5 selects Z.
// Texts, checks and the colour list are filled in later, at EVT_DLG_INIT.
qozZebraSettingsDlgC::qozZebraSettingsDlgC(const char* title, CZebraPlotData& plot,
                                           const std::vector<EntData*>& list, unsigned flags)
    : qozUpdateTimerDlgC(SYS_OID_DIALOG, title, {50, 50, 280, 265}, 1, "ZebraNormPlotSettings", flags),
      numStripes(plot.numStripes), axisId(kAxisX + unsigned(std::clamp<short>(plot.axis, 0, 2))),
      radius(plot.radius), center(plot.center), ratio(plot.ratio), axisRadius{plot.radius, plot.radius, plot.radius},
      color1(plot.color1), color2(plot.color2), nameIndex(256, -1), plotData(&plot), entities(list)
{
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    AddControl(new qozTextControl(this, 101, 0, ISTR_Text(kStripesLabel).c_str(), {8, 10, 110, 26}));
    AddControl(new qozEditControl(this, kStripesId, 0, "", {114, 6, 170, 28}));
    AddControl(new qozGroupControl(this, 103, 0, ISTR_Text(kAxisGroup).c_str(), {6, 34, 224, 64}));
    for (int i = 0; i < 3; ++i)
        AddControl(new qozRadioBtnControl(this, kAxisX + unsigned(i), 0, ISTR_Text(kAxisTexts[i]).c_str(),
                                          {short(14 + 70 * i), 44, short(78 + 70 * i), 60}));
    AddControl(new qozGroupControl(this, 107, 0, ISTR_Text(kColourGroup).c_str(), {6, 70, 224, 210}));
    for (int i = 0; i < 2; ++i)
        AddControl(new qozRadioBtnControl(this, kColour1 + unsigned(i), 0, ISTR_Text(kColourTexts[i]).c_str(),
                                          {14, short(80 + 22 * i), 140, short(96 + 22 * i)}));
    // The colour swatches are not controls: EVT_DLG_DRAW paints them. Their tops, 80 and 102,
    // follow the two radio buttons above (80 + 22 * i) and must move with them.
    color1Rect = {150, 80, 170, 96};
    color2Rect = {150, 102, 170, 118};
    AddControl(new qozDropDownControl(this, kNamesId, 0, {14, 124, 216, 144}));
    RND_AddColourRows(*this, kComponentTexts, kComponentFields, kComponentSliders, 14, 150, 20, 216);

    // With entities given, the centre and the radius for each axis come from their extents.
    // Without them the plot's own centre and radius stay, the same radius for all three axes.
    if (!entities.empty()) {
        qozList list(sizeof(EntData*), 8);
        // The list's elements are pointers, hence the address of `e` and not `e` itself.
        for (EntData* e : entities) list.Add(&e);
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        ENTLIST_ListExtents(&list, 1, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
        // Extents that come back inverted on any axis are ignored, and the plot's values stay.
        if (hi[0] >= lo[0] && hi[1] >= lo[1] && hi[2] >= lo[2]) {
            center = Pt3D((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
            const double h[3] = {(hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2, (hi[2] - lo[2]) / 2};
            // Each radius is 1.5 times the half diagonal of the box seen along that axis, so the
            // axis's own length does not count. A box of 20 x 6 x 8 has halves 10, 3 and 4, which
            // gives 1.5 * 5 = 7.5 for X and 1.5 * sqrt(116), about 16.2, for Y.
            axisRadius[0] = 1.5 * std::sqrt(h[1] * h[1] + h[2] * h[2]);
            axisRadius[1] = 1.5 * std::sqrt(h[0] * h[0] + h[2] * h[2]);
            axisRadius[2] = 1.5 * std::sqrt(h[0] * h[0] + h[1] * h[1]);
        }
    }
}

// Counterpart of the RestorePosition call in the constructor.
qozZebraSettingsDlgC::~qozZebraSettingsDlgC() { SavePosition(); }

// Routes an event by control id to its handler; the colour handlers also get the component index,
// 0 to 2. An id not listed goes to the dialog's own handler and then on to the base class, under
// SYS_OID_DIALOG whatever the id was.
void qozZebraSettingsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kStripesId: evtES_NumStripes(id, event); return;
    case kAxisX:
    case kAxisY:
    case kAxisZ: evtStripeDir(id, event); return;
    case kColour1:
    case kColour2: evtColorMode(id, event); return;
    case kNamesId: evtDD_ColorNames(id, event); return;
    case kRedId: evtES_Component(id, event, 0); return;
    case kGreenId: evtES_Component(id, event, 1); return;
    case kBlueId: evtES_Component(id, event, 2); return;
    case kRedSlider: evtSLD_Component(id, event, 0); return;
    case kGreenSlider: evtSLD_Component(id, event, 1); return;
    case kBlueSlider: evtSLD_Component(id, event, 2); return;
    default:
        evtDLG_ZebraSettings(id, event);
        qozUpdateTimerDlgC::DispatchEvent(SYS_OID_DIALOG, event);
        return;
    }
}

// Writes the dialog's settings to the plot and has the drawing repainted. The control handlers
// only change the members and set `changed`; without that flag nothing is written or redrawn.
void qozZebraSettingsDlgC::CheckForUpdate(short)
{
    if (changed == 0 || plotData == nullptr) return;
    if (numStripes < 0) {
        // A negative count is read as a percentage for the ratio: -50 gives 0.5, and -250 is
        // capped at 1.0. The stripe count then returns to the plot's own, and the field shows it
        // again.
        ratio = std::min(1.0, -numStripes / 100.0);
        numStripes = plotData->numStripes;
        SetControlText(kStripesId, numStripes);
    } else {
        plotData->SetNumStripes(numStripes);
    }
    plotData->SetAxis(axisId == kAxisY ? 1 : axisId == kAxisZ ? 2 : 0);
    plotData->color1 = color1;
    plotData->color2 = color2;
    plotData->SetRadius(radius);
    plotData->center = center;
    plotData->SetRatio(ratio);
    // Ends the dynamic mode that the dialog handler switches to while the dialog is being moved.
    if (RenderOptions != nullptr) RenderOptions->drawMode = RenderOptions->staticMode;
    // The drawing window redraws with the new stripes.
    if (globals != nullptr && globals->curWindowId >= 0) {
        short l = 0, t = 0, w = 0, h = 0;
        WINDOW_GetDrawLimits(globals->curWindowId, &l, &t, &w, &h);
        // The limits arrive as left, top, width and height, while the rectangle wants right and
        // bottom. An empty drawing area is not invalidated.
        if (w > 0 && h > 0) SYS_InvalidRect(globals->curWindowId, l, t, short(l + w), short(t + h));
    }
    changed = 0;
}

void qozZebraSettingsDlgC::evtDLG_ZebraSettings(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG) return;
    switch (event.reason) {
    case EVT_DLG_INIT: {
        // The order must exist before _SetColorMode below, which looks the current colour up in
        // it. The names are added in the same order, so that a position in the list is also an
        // index into nameIndex.
        nameIndex = RND_ColourOrderByName();
        auto* names = static_cast<qozDropDownControl*>(FindControl(kNamesId));
        if (rgbTable != nullptr && names != nullptr)
            for (int index : nameIndex) names->AddItem(rgbTable->Entry(index).name);
        SetControlText(kStripesId, numStripes);
        for (unsigned id = kAxisX; id <= kAxisZ; ++id)
            if (auto* r = static_cast<qozRadioBtnControl*>(FindControl(id))) r->SetChecked(id == axisId);
        for (unsigned id = kColour1; id <= kColour2; ++id)
            if (auto* r = static_cast<qozRadioBtnControl*>(FindControl(id))) r->SetChecked(id == colorMode);
        // Replaces the plot's radius by the one worked out for the selected axis. `changed` is not
        // set here, so opening the dialog does not by itself mark the plot for writing.
        radius = axisRadius[axisId - kAxisX];
        // Id 0 keeps the current colour mode but sets curColor, which the list and the component
        // fields need.
        _SetColorMode(0);
        event.handled = 1;
        break;
    }
    case EVT_DLG_CLOSEBOX:
        Unmanage();
        NewOption = 1;
        event.handled = 1;
        break;
    case EVT_DLG_DRAW: {
        // Without a window handle there is nothing to draw into.
        if (handle == 0) break;
        qozDialogPort port(handle);
        for (int i = 0; i < 2; ++i) {
            const qozRect& r = i == 0 ? color1Rect : color2Rect;
            G2D_setRGBcolor(i == 0 ? color1 : color2);
            G2D_rect(2, r.left, r.top, r.right, r.bottom, 0);
            G2D_setRGBcolor(RGB8{0, 0, 0});
            G2D_rect(1, r.left, r.top, r.right, r.bottom, 0);
        }
        break;
    }
    case EVT_DLG_MOVING + 1:  // the framework's 264
        // Switches the drawing to the dynamic mode and asks for an update; CheckForUpdate brings
        // the static mode back. The timer is stopped while the state changes and started again
        // afterwards, as in the other handlers.
        Timer().Disable();
        if (RenderOptions != nullptr && RenderOptions->drawMode != RenderOptions->dynamicMode)
            RenderOptions->drawMode = RenderOptions->dynamicMode;
        changed = 1;
        Timer().Enable(1);
        break;
    default: break;
    }
}

// Takes a new stripe count from the field. Text without a number leaves the count as it was, and
// so does a typed 0, which a user may pass through while editing.
void qozZebraSettingsDlgC::evtES_NumStripes(unsigned id, qozEvent& event)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE) return;
    Timer().Disable();
    long typed = 0;
    if (wholeNumber(*this, id, typed)) {
        // Only the low 16 bits are kept, read as a signed value: 65537 becomes 1.
        const auto count = static_cast<short>(static_cast<uint16_t>(typed));
        if (programSet(*this, id)) {
            // A count the program wrote is taken over without asking for an update.
            numStripes = count;
        } else if (count != numStripes && count != 0) {
            numStripes = count;
            changed = 1;
        }
    }
    Timer().Enable(1);
    event.handled = 1;
}

void qozZebraSettingsDlgC::evtStripeDir(unsigned id, qozEvent& event)
{
    if (event.group != EVTGRP_RADIOBTN) return;
    Timer().Disable();
    // Choosing the axis that is already selected marks nothing as changed. A new axis brings its
    // own radius, since the extents across it differ.
    if (id != axisId) {
        axisId = id;
        radius = axisRadius[id - kAxisX];
        changed = 1;
    }
    Timer().Enable(1);
    event.handled = 1;
}

// Chooses which of the two colours the list, fields and sliders edit. The plot's colours stay the
// same, so `changed` is not set.
void qozZebraSettingsDlgC::evtColorMode(unsigned id, qozEvent& event)
{
    if (event.group != EVTGRP_RADIOBTN) return;
    if (id != colorMode) _SetColorMode(id);
    event.handled = 1;
}

// Points curColor at the chosen colour and refreshes the controls from it. An id other than the
// two colour ids keeps the present mode. curColor must be set first, because both calls below read
// through it.
void qozZebraSettingsDlgC::_SetColorMode(unsigned id)
{
    if (id == kColour1 || id == kColour2) colorMode = id;
    curColor = colorMode == kColour1 ? &color1 : &color2;
    _SyncDropDown();
    _ColorNameSelChange();
}

void qozZebraSettingsDlgC::_SyncDropDown()
{
    auto* names = static_cast<qozDropDownControl*>(FindControl(kNamesId));
    // Moves only the list's selection. A colour that matches no named entry passes QOZ_LIST_NONE.
    if (names != nullptr) names->SetCurItem(RND_ColourNamePosition(nameIndex, *curColor));
}

// Takes the colour of the selected name into the current colour, then shows its components.
// Without a usable selection the colour stays as it is, but the fields are still refreshed, which
// is how an unnamed colour gets shown.
void qozZebraSettingsDlgC::_ColorNameSelChange()
{
    auto* names = static_cast<qozDropDownControl*>(FindControl(kNamesId));
    unsigned item = QOZ_LIST_NONE;
    if (names != nullptr && rgbTable != nullptr && names->GetCurItem(&item) && item < nameIndex.size()) {
        short ok = 0;
        // The list position is turned back into a table index through nameIndex. A failed lookup
        // keeps the old colour.
        const RGB8 c = rgbTable->IndexToRGB(nameIndex[item], &ok);
        if (ok) *curColor = c;
        if (handle != 0) SYS_InvalidateRect(handle, 1);
    }
    _ShowComponents();
}

void qozZebraSettingsDlgC::_ShowComponents()
{
    for (int i = 0; i < 3; ++i) SetControlText(kComponentFields[i], unsigned(component(i)));
}

// Returns a reference into color1 or color2 through curColor, so assigning to the result changes
// the dialog's colour at once. _SetColorMode must have run before the first call.
uint8_t& qozZebraSettingsDlgC::component(int which)
{
    return which == 0 ? curColor->red : which == 1 ? curColor->green : curColor->blue;
}

void qozZebraSettingsDlgC::evtDD_ColorNames(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_LIST || event.reason != EVT_LIST_SELCHANGE) return;
    Timer().Disable();
    _ColorNameSelChange();
    changed = 1;
    Timer().Enable(1);
    event.handled = 1;
}

// Handles a text change in one component field and keeps the slider, the swatch and the name list
// in step with it.
void qozZebraSettingsDlgC::evtES_Component(unsigned id, qozEvent& event, int which)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE) return;
    Timer().Disable();
    long typed = 0;
    if (wholeNumber(*this, id, typed)) {
        auto* slider = static_cast<qozSliderControl*>(FindControl(kComponentSliders[which]));
        // Only the low 8 bits count: 300 is stored as 300 - 256 = 44.
        const auto value = static_cast<uint8_t>(typed & 0xff);
        if (programSet(*this, id)) {
            // The program wrote this text from a colour already stored, so only the slider has to
            // follow.
            if (slider != nullptr) slider->SetValue(static_cast<unsigned short>(value));
        } else if (value != component(which) || typed > 255) {
            // Typed values above 255 come here even when their low 8 bits equal the stored
            // component.
            component(which) = value;
            if (slider != nullptr) slider->SetValue(static_cast<unsigned short>(value));
            if (handle != 0) SYS_InvalidateRect(handle, 1);
            // Only the list's selection follows. _ColorNameSelChange would also write the fields,
            // replacing the text while the user is typing.
            _SyncDropDown();
            changed = 1;
        }
    }
    Timer().Enable(1);
    event.handled = 1;
}

// Handles a component slider. Value events store the component and show it in the field and
// swatch; the drop event only looks up the colour's name, as the value is already stored.
void qozZebraSettingsDlgC::evtSLD_Component(unsigned id, qozEvent& event, int which)
{
    if (event.group != EVTGRP_SLIDER) return;
    auto* slider = static_cast<qozSliderControl*>(FindControl(id));
    if (slider == nullptr) return;
    if (event.reason == EVT_SLIDER_PAGE_VALDROP) {
        Timer().Disable();
        _SyncDropDown();
        Timer().Enable(1);
        event.handled = 1;
        return;
    }
    // Relies on the value reasons being numbered in one run from EVT_SLIDER_VALCHANGE to
    // EVT_SLIDER_VAL_MIN.
    if (event.reason < EVT_SLIDER_VALCHANGE || event.reason > EVT_SLIDER_VAL_MIN) return;
    Timer().Disable();
    unsigned short value = 0;
    slider->GetValue(value);
    // Capped before the cast, which would otherwise turn 256 into 0.
    component(which) = static_cast<uint8_t>(std::min<unsigned short>(value, 255));
    SetControlText(kComponentFields[which], unsigned(component(which)));
    if (handle != 0) SYS_InvalidateRect(handle, 1);
    // Only this reason looks up the name and marks the plot for an update; the other value reasons
    // stop at the field and the swatch.
    if (event.reason == EVT_SLIDER_VALCHANGE) {
        _SyncDropDown();
        changed = 1;
        Timer().Enable(1);
    }
    event.handled = 1;
}
