// The colour page of the material editor.
#include "render/dialogs/colour_page.h"

#include <algorithm>

#include "display/zebra_dialog.h"
#include "platform/g2d.h"
#include "ui/dialog_port.h"
#include "entities/core/colour_table.h"
#include "render/shader.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Edits one colour argument of a shader through a name list, three number fields, three sliders
// and a swatch, which share m_colour. Activate loads the argument and its limits; DispatchEvent
// then turns a change in one control into a new m_colour, brings the other controls into line and
// calls CommitChange. Slider movement refreshes the display first and is committed on the drop
// event. CommitChange clamps a copy to the limits and writes it to the shader if it differs. Red,
// green and blue are components 0, 1 and 2, so the id arrays must keep that order.
constexpr unsigned kComponentTexts[3] = {2860, 2861, 2862};
constexpr unsigned kFields[3] = {ColorCtlPage::kRedField, ColorCtlPage::kGreenField, ColorCtlPage::kBlueField};
constexpr unsigned kSliders[3] = {ColorCtlPage::kRedSlider, ColorCtlPage::kGreenSlider, ColorCtlPage::kBlueSlider};

// The swatch of the colour, beside the sliders.
constexpr qozRect kSwatch = {kArgPageLeft + 1, 158, kArgPageRight, 202};

// The cast is unchecked: T must be the control's own class or a base of it. An id that finds
// nothing gives null.
template <typename T> T* ctl(const qozDialog& d, unsigned id) { return static_cast<T*>(d.FindControl(id)); }

// An index other than 0 or 1 means blue, so callers keep i within 0 to 2. This overload gives a
// reference to write through, the next one a copy.
uint8_t& part(RGB8& c, int i) { return i == 0 ? c.red : i == 1 ? c.green : c.blue; }
uint8_t part(const RGB8& c, int i) { return i == 0 ? c.red : i == 1 ? c.green : c.blue; }

// A null `open` treats the three limits as closed; otherwise a nonzero flag marks that component's
// limit as open.
std::string fmtColour(const RGB8& c, const short* open, bool isMaximum)
{
    std::string parts[3];
    for (int i = 0; i < 3; ++i) parts[i] = RMD_FmtLimit(static_cast<long long>(part(c, i)), open != nullptr && open[i] != 0, isMaximum);
    return RMD_FmtTriple(parts[0], parts[1], parts[2]);
}

} // namespace

ColorCtlPage::ColorCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData) : ShArgCtlPage(dialog, userData)
{
    auto* names = add(new qozDropDownControl(dialog, kNames, 0, {kArgPageLeft, 56, kArgPageRight, 76}));
    // Items are added in this order, so a list position is an index into m_order, and m_order
    // holds the index into the colour table. The list must not be sorted on its own.
    m_order = RND_ColourOrderByName();
    if (rgbTable != nullptr)
        for (int index : m_order) names->AddItem(rgbTable->Entry(index).name);
    RND_AddColourRows(*dialog, kComponentTexts, kFields, kSliders, kArgPageLeft, 82, 24, kArgPageRight);
    // The rows were created on the dialog, so they are looked up again to join the page. A row's
    // label has the field's id less one, such as 126 for the red field 127.
    for (int i = 0; i < 3; ++i)
        for (unsigned id : {kFields[i] - 1, kFields[i], kSliders[i]}) add(dialog->FindControl(id));
}

void ColorCtlPage::showColour()
{
    for (int i = 0; i < 3; ++i) {
        m_editor->SetControlText(kFields[i], unsigned(part(m_colour, i)));
        if (auto* s = ctl<qozSliderControl>(*m_editor, kSliders[i])) s->SetValue(static_cast<unsigned short>(part(m_colour, i)));
    }
}

void ColorCtlPage::drawSwatch()
{
    const unsigned handle = m_editor->GetSysObj();
    if (handle == 0) return;
    qozDialogPort port(handle);
    if (IsActive() == 0) {
        G2D_rect(1, kSwatch.left, kSwatch.top, kSwatch.right, kSwatch.bottom, 0);
        return;
    }
    G2D_setRGBcolor(m_colour);
    G2D_rect(2, kSwatch.left, kSwatch.top, kSwatch.right, kSwatch.bottom, 0);
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_rect(5, kSwatch.left, kSwatch.top, kSwatch.right, kSwatch.bottom, 0);
}

void ColorCtlPage::Deactivate()
{
    // The base class goes first so that drawSwatch finds the page inactive and erases the swatch
    // instead of painting it.
    ShArgCtlPage::Deactivate();
    drawSwatch();
}

void ColorCtlPage::syncNames()
{
    // A colour without a name selects none.
    if (auto* names = ctl<qozDropDownControl>(*m_editor, kNames))
        names->SetCurItem(RND_ColourNamePosition(m_order, m_colour));
}

void ColorCtlPage::Activate(short show, short setFocus)
{
    ShArgCtlPage::Activate(show, setFocus);
    if (show == 0 || Shader() == nullptr || !readType({7})) return;
    qozShader& shader = *Shader();
    m_min = {0, 0, 0}, m_max = {255, 255, 255};
    // The limits start as open, so an argument without a readable range ends up with the full 0 to
    // 255.
    short minOpen[3] = {1, 1, 1}, maxOpen[3] = {1, 1, 1};
    if (hasRange() && shader.GetArgRange(m_argName, m_min, minOpen, m_max, maxOpen, 0)) {
        m_editor->SetHelpText(RMD_FmtMinMax(fmtColour(m_min, minOpen, false), fmtColour(m_max, maxOpen, true)).c_str(),
                              "");
    }
    for (int i = 0; i < 3; ++i) {
        // An open limit is replaced by the end of the byte range, which lets CommitChange clamp
        // without looking at flags. A minimum of 10, 20, 30 with only green open becomes 10, 0,
        // 30.
        if (minOpen[i] != 0) part(m_min, i) = 0;
        if (maxOpen[i] != 0) part(m_max, i) = 255;
    }
    // An argument without a readable value starts at the minimum, which lies within its limits.
    if (shader.GetArg(m_argName, m_colour) == 0) m_colour = m_min;
    showColour();
    syncNames();
    drawSwatch();
}

// Returns 0, 1 or 2 for red, green or blue, and -1 for an id that is not one of the fields, or of
// the sliders when `slider` is set.
int ColorCtlPage::componentOf(unsigned id, bool slider) const
{
    for (int i = 0; i < 3; ++i)
        if ((slider ? kSliders[i] : kFields[i]) == id) return i;
    return -1;
}

void ColorCtlPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == qozRenderMaterialDlgC::kDialogId && event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_DRAW) {
        drawSwatch();
        event.handled = 1;
        return;
    }
    if (id == kNames && event.group == EVTGRP_LIST && event.reason == EVT_LIST_SELCHANGE) {
        unsigned item = QOZ_LIST_NONE;
        auto* names = ctl<qozDropDownControl>(*m_editor, kNames);
        if (names->GetCurItem(&item) && item < m_order.size() && rgbTable != nullptr) {
            short valid = 0;
            const RGB8 named = rgbTable->IndexToRGB(m_order[item], &valid);
            // An entry the table calls invalid leaves the colour and the shader as they were.
            if (valid != 0) {
                m_colour = named;
                showColour();
                drawSwatch();
                CommitChange();
            }
        }
        event.handled = 1;
        return;
    }
    if (const int i = componentOf(id, false); i >= 0 && event.group == EVTGRP_EDIT && event.reason == EVT_EDIT_TEXTCHANGE) {
        event.handled = 1;
        auto* field = ctl<qozUserObj>(*m_editor, id);
        // The program's own texts (the slider's echo, a colour shown).
        if (field == nullptr || field->QryAPISetText()) return;
        unsigned typed = 0;
        short negative = 0;
        // A component outside 0 to 255 is refused, not wrapped.
        if (!field->GetText(&typed, 1, &negative) || negative != 0 || typed > 255) return;
        // The test above makes this cast lossless; a typed 300 would otherwise be stored as 44.
        part(m_colour, i) = uint8_t(typed);
        if (auto* s = ctl<qozSliderControl>(*m_editor, kSliders[i])) s->SetValue(static_cast<unsigned short>(typed));
        drawSwatch();
        syncNames();
        CommitChange();
        return;
    }
    if (const int i = componentOf(id, true); i >= 0 && event.group == EVTGRP_SLIDER) {
        event.handled = 1;
        // The drop does not read the slider again; it commits the colour stored by the value
        // events before it.
        if (event.reason == EVT_SLIDER_PAGE_VALDROP) {
            syncNames();
            CommitChange();
            return;
        }
        if (event.reason < EVT_SLIDER_VALCHANGE || event.reason > EVT_SLIDER_VAL_MIN) return;
        unsigned short raw = 0;
        if (auto* s = ctl<qozSliderControl>(*m_editor, id)) s->GetValue(raw);
        part(m_colour, i) = uint8_t(std::min<unsigned short>(raw, 255));
        m_editor->SetControlText(kFields[i], unsigned(part(m_colour, i)));
        drawSwatch();
    }
}

void ColorCtlPage::CommitChange()
{
    if (Shader() == nullptr || m_argType != 7) return;
    RGB8 value = m_colour;
    // The clamp works on a copy, so m_colour and the fields keep what was entered. With a maximum
    // of 200, a typed 250 stays on show while the shader gets 200.
    for (int i = 0; i < 3; ++i) part(value, i) = std::clamp(part(value, i), part(m_min, i), part(m_max, i));
    RGB8 current{};
    // An unchanged value is not written again, so the editor is not told of a change that did not
    // happen.
    if (Shader()->GetArg(m_argName, current) != 0 && current.red == value.red && current.green == value.green &&
        current.blue == value.blue)
        return;
    if (Shader()->SetArg(m_argName, value) != 0) m_editor->NotifyArgChanged();
}
