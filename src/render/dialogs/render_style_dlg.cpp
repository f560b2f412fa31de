// The render-style dialog base, its countdown and its parameter pages.
#include "render/dialogs/render_style_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "base/file_system.h"
#include "base/folder_listing.h"
#include "base/log.h"
#include "platform/g2d.h"
#include "render/render_image.h"
#include "render/render_style.h"
#include "render/shader.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/timers.h"

namespace {

// Differences up to this count as zero when a span is tested for being whole and when a range's
// end is compared with 360.
constexpr double kTolerance = 0.0001;
constexpr double kMostSteps = 65535.0;

bool isStrokeType(const char* type) { return type != nullptr && strcasecmp(type, "lines and colour fill") == 0; }

// The clamp comes before the cast because the slider's step count is 16 bits wide: a span of 70000
// cast directly would wrap to 4464, here it becomes 65535. The lower bound keeps an empty or
// inverted range at one step instead of none.
unsigned short stepsOf(double n) { return static_cast<unsigned short>(std::clamp(n, 1.0, kMostSteps)); }

// True only when the shader knows the argument and its type code is one of those the calling page
// can show. The code is also handed back in type, which the integer page needs to tell signed from
// unsigned. Pages that get false leave their controls as they were.
bool readType(const qozShader& shader, const std::string& name, std::initializer_list<unsigned> types, unsigned& type)
{
    if (!shader.GetArgType(name.c_str(), type)) return false;
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

// Works out the slider's steps from the range alone. A whole span gets one step per unit: 0 to 100
// gives 100 steps, increment 1, page 20. A span with a fraction gets ten steps per unit and
// increment 0: 0 to 2.5 gives 25 steps and page 0.5.
RSD_Slider RSD_FloatSlider(double minimum, double maximum)
{
    RSD_Slider s;
    s.minimum = minimum;
    s.maximum = maximum;
    const double span = maximum - minimum;
    const double fraction = span - std::trunc(span);
    if (std::fabs(fraction) > kTolerance) {
        // Added before truncation, the tolerance keeps a product that lands just under a whole
        // number, such as 6.9999999, from losing a step.
        s.steps = stepsOf(std::trunc(10 * maximum - 10 * minimum + kTolerance));
        s.stepIncr = 0;
    } else {
        s.steps = stepsOf(std::trunc(span));
        s.stepIncr = 1;
    }
    s.pageIncr = span / 5;
    return s;
}

// The integer counterpart: one step per unit, an arrow increment of a twentieth and a page
// increment of a fifth of the span. For 0 to 100 that is 5 and 20. Integer division gives 0 for
// short spans, hence the floors of 1 and 2: a span of 4 would otherwise get increments that move
// nothing. An inverted range counts as span 0, which ends up as one step.
RSD_Slider RSD_IntSlider(long long minimum, long long maximum)
{
    RSD_Slider s;
    s.minimum = double(minimum);
    s.maximum = double(maximum);
    const long long span = maximum > minimum ? maximum - minimum : 0;
    s.steps = stepsOf(double(span));
    s.stepIncr = span / 20 != 0 ? double(span / 20) : 1.0;
    s.pageIncr = span / 5 != 0 ? double(span / 5) : 2.0;
    return s;
}

// The type name is compared without regard to case, but the argument name must match exactly. The
// float page asks this to decide whether an open range is replaced by 0 to 10, so a name added to
// the table changes the slider range of that argument.
bool RSD_IsStrokeArg(const char* type, const char* name)
{
    static const char* const kStrokeArgs[] = {"stroke contrast",        "stroke threshold", "stroke curve",
                                              "stroke length variance", "stroke variance",  "line erosion scale"};
    if (!isStrokeType(type) || name == nullptr) return false;
    for (const char* s : kStrokeArgs)
        if (std::strcmp(s, name) == 0) return true;
    return false;
}

// Adds a unit to the label at most once. The caller keeps marked between calls, so activating a
// page again does not append a second suffix. The 0 to 1 test is exact and expects the range as
// the style states it, before any scaling to 100; a range that fits neither case leaves the label
// and the flag alone.
std::string RSD_MarkLabel(const std::string& label, double minimum, double maximum, bool& marked)
{
    if (marked) return label;
    if (minimum == 0 && maximum == 1) {
        marked = true;
        return label + " (%)";
    }
    if (std::fabs(360 - maximum) < kTolerance) {
        marked = true;
        return label + " (\xA1)";
    }
    return label;
}

// ---- Parameter pages

RenderStyleParamCtlPage::RenderStyleParamCtlPage(qozRenderDlgC* dialog, unsigned id, const char* kind,
                                                 unsigned userData)
    : qozCtlPage(dialog, id, kind, userData), m_dialog(dialog), m_pageId(id)
{
}

// Asked for anew on each use instead of being stored, so a page follows the dialog when its style
// changes. Null while the dialog has no style, which callers have to check.
qozShader* RenderStyleParamCtlPage::shader() const { return m_dialog != nullptr ? m_dialog->GetShader() : nullptr; }

// Sends only the general notification. The pages for single parameters override this to write
// their value into the style first.
void RenderStyleParamCtlPage::CommitChange() { m_dialog->NotifyArgChanged(); }

// Shows one floating-point argument as a label, a field and a slider. The field holds the value
// that counts and the slider follows it or feeds it. Ids come from ControlId, and DispatchEvent
// tells the two controls apart by them.
FloatCtlRSPage::FloatCtlRSPage(qozRenderDlgC* dialog, unsigned id, const qozPoint& o, const char* label,
                               unsigned userData)
    : RenderStyleParamCtlPage(dialog, id, "Float", userData), m_label(label != nullptr ? label : "")
{
    const short x = o.x, y = o.y;
    m_labelControl = add(new qozTextControl(dialog, ControlId(1), 0, m_label.c_str(), {x, short(y + 3), short(x + 115), short(y + 16)}));
    m_field = add(new qozFloatControl(dialog, ControlId(2), 0, 0.0, {short(x + 120), y, short(x + 162), short(y + 22)}));
    m_slider = add(new qozSliderControl(dialog, ControlId(3), 0, {short(x + 167), short(y + 2), short(x + 257), short(y + 22)}));
    m_left = x;
    m_top = y;
    m_right = short(x + 140);
    m_bottom = short(y + 22);
}

// Loads the argument's range and value from the style when the page is shown. Without a style, a
// range or a type code of 3 or 4, the controls keep their contents and only the base page is
// switched. Hiding the page reads nothing.
void FloatCtlRSPage::Activate(short show, short how)
{
    qozShader* s = shader();
    unsigned type = 0;
    if (show != 0 && s != nullptr && s->HasRange(m_name.c_str(), 0) && readType(*s, m_name, {3, 4}, type)) {
        double minimum = 0, maximum = 0;
        short minOpen = 0, maxOpen = 0;
        s->GetArgRange(m_name.c_str(), minimum, minOpen, maximum, maxOpen, s->HasRange(m_name.c_str(), 1));
        char styleType[64] = "";
        s->GetTypeName(styleType, sizeof styleType);
        // Stroke arguments with an open end get a fixed range of 0 to 10, which RSD_FloatSlider
        // turns into 10 steps with increment 1 and page 2. Both ends are replaced even if only one
        // is open.
        if ((minOpen != 0 || maxOpen != 0) && RSD_IsStrokeArg(styleType, m_name.c_str())) {
            minimum = 0;
            maximum = 10;
        }
        // A 0 to 1 argument is shown as a percentage: a stored 0.35 appears as 35 on a slider of 0
        // to 100. m_scale stays with the page, and GetParameterValue divides by it, so the style
        // still receives 0.35.
        const bool percent = minimum == 0 && maximum == 1;
        if (percent) {
            m_scale = 100;
            maximum = 100;
        }
        const bool wasMarked = m_marked;
        // The unscaled maximum is passed for a percentage, since RSD_MarkLabel recognises that
        // case by 0 to 1 and would not match the 100 set above.
        m_label = RSD_MarkLabel(m_label, minimum, percent ? 1 : maximum, m_marked);
        if (m_marked != wasMarked) m_labelControl->SetText(m_label.c_str());
        // The range has to be in place before the slider is given its value below, as the value is
        // placed within it.
        SetMinMaxRange(minimum, minOpen, maximum, maxOpen);
        double v = minimum / m_scale;
        // When the style holds no value for the argument, the page shows the lower end of the
        // range. The style itself is not written here; that waits for a commit.
        if (!s->GetArg(m_name.c_str(), v)) v = minimum / m_scale;
        m_field->SetVal(v * m_scale);
        m_slider->SetValue(v * m_scale);
    }
    qozCtlPage::Activate(show, how);
}

// Takes the limits in display units, so 0 to 100 for a percentage. The open-end flags are accepted
// but have no influence on the slider, which needs two finite ends.
void FloatCtlRSPage::SetMinMaxRange(double minimum, short, double maximum, short)
{
    if (m_slider == nullptr) return;
    const RSD_Slider s = RSD_FloatSlider(minimum, maximum);
    m_slider->SetMinMax(s.minimum, s.maximum, s.steps);
    m_slider->SetStepIncr(static_cast<unsigned short>(s.stepIncr));
    m_slider->SetPageIncr(s.pageIncr);
}

// Reads the field and not the slider, because the slider has only a limited number of steps while
// the field can hold a value between them. The result is in the style's units: 35 in a percentage
// field gives 0.35.
double FloatCtlRSPage::GetParameterValue() const
{
    double v = 0;
    m_field->GetText(&v);
    return v / m_scale;
}

// Keeps field and slider in step. Typing moves the slider and commits at once; moving the slider
// rewrites the field, and the commit then takes its value from the field.
void FloatCtlRSPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == m_field->GetId()) {
        if (event.reason != EVT_EDIT_TEXTCHANGE) return;
        event.SetHandled();
        // Text set by the page itself also raises a change event. Without this return, a slider
        // move would write the field, which would set the slider again and commit in the middle of
        // a drag.
        if (m_field->QryAPISetText() != 0) return;
        double v = 0;
        // Text that does not read as a number ends here, so a half-typed entry changes neither the
        // slider nor the style.
        if (m_field->GetText(&v) == 0) return;
        m_slider->SetValue(v);
        CommitChange();
    } else if (id == m_slider->GetId()) {
        // Only the end of a thumb drag writes; arrow and page clicks move the field alone.
        if (event.reason == EVT_SLIDER_PAGE_VALDROP) {
            CommitChange();
            return;
        }
        if (event.reason < EVT_SLIDER_VALDRAG || event.reason > EVT_SLIDER_VAL_MIN) return;
        double v = 0;
        m_slider->GetValue(v);
        m_field->SetText(v, qozFloatControl::kKeep, qozFloatControl::kKeep);
        event.SetHandled();
    }
}

// The order matters: the overload taking the page stores the value in the style, and the general
// notification follows, so whatever that sets off finds the new value. The other parameter pages
// commit in the same two steps.
void FloatCtlRSPage::CommitChange()
{
    m_dialog->NotifyArgChanged(*this);
    m_dialog->NotifyArgChanged();
}

// Shows an integer argument as a field and a slider. The label argument is not used, so this page
// has no text of its own.
IntCtlRSPage::IntCtlRSPage(qozRenderDlgC* dialog, unsigned id, const qozPoint& o, const char*, unsigned userData)
    : RenderStyleParamCtlPage(dialog, id, "Integer", userData)
{
    const short x = o.x, y = o.y;
    m_field = add(new qozFloatControl(dialog, ControlId(1), 0, 0.0, {x, y, short(x + 42), short(y + 22)}));
    m_slider = add(new qozSliderControl(dialog, ControlId(2), 0, {short(x + 47), y, short(x + 140), short(y + 22)}));
    m_left = x;
    m_top = y;
    m_right = short(x + 140);
    m_bottom = short(y + 22);
}

void IntCtlRSPage::showValue(long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    m_field->SetText(text);
}

// Accepts type codes 1, 2, 33 and 34, of which 1 and 33 are read as signed. Both forms are widened
// to long long, so the rest of the page handles the full range of either without a sign problem.
void IntCtlRSPage::Activate(short show, short how)
{
    qozShader* s = shader();
    unsigned type = 0;
    if (show != 0 && s != nullptr && s->HasRange(m_name.c_str(), 0) && readType(*s, m_name, {1, 2, 33, 34}, type)) {
        const char* n = m_name.c_str();
        const short which = s->HasRange(n, 1);
        short minOpen = 0, maxOpen = 0;
        long long minimum = 0, maximum = 0, value = 0;
        m_signed = type == 1 || type == 33;
        // Each form of integer is read as what it is, so a negative value stays negative.
        if (m_signed) {
            int lo = 0, hi = 0, v = 0;
            s->GetArgRange(n, lo, minOpen, hi, maxOpen, which);
            minimum = lo;
            maximum = hi;
            // A missing value is shown as the lower limit, as on the float page.
            value = s->GetArg(n, v) ? v : lo;
        } else {
            unsigned lo = 0, hi = 0, v = 0;
            s->GetArgRange(n, lo, minOpen, hi, maxOpen, which);
            minimum = lo;
            maximum = hi;
            value = s->GetArg(n, v) ? v : lo;
        }
        // Must come before setSlider: it decides m_raw, which selects the form in which the slider
        // takes its value.
        SetMinMaxRange(minimum, maximum);
        showValue(value);
        setSlider(value);
    }
    qozCtlPage::Activate(show, how);
}

// Sets the limits, the increments and the mode that setSlider and sliderValue rely on. For
// example, 0 to 1000 runs raw with increments 50 and 200, while -10 to 10 is mapped onto 20 steps
// with increments 1 and 4.
void IntCtlRSPage::SetMinMaxRange(long long minimum, long long maximum)
{
    if (m_slider == nullptr) return;
    m_min = minimum;
    m_max = maximum;
    const RSD_Slider s = RSD_IntSlider(minimum, maximum);
    // A range within the slider's own 16 bits uses its raw steps; a wider
    // one (or a negative end) is mapped onto them.
    m_raw = minimum >= 0 && maximum <= 65535 && minimum <= maximum;
    if (m_raw) {
        m_slider->SetMinMax(static_cast<unsigned short>(minimum), static_cast<unsigned short>(maximum));
        m_slider->SetStepIncr(static_cast<unsigned short>(s.stepIncr));
        m_slider->SetPageIncr(static_cast<unsigned short>(s.pageIncr));
    } else {
        m_slider->SetMinMax(s.minimum, s.maximum, s.steps);
        m_slider->SetStepIncr(s.stepIncr);
        m_slider->SetPageIncr(s.pageIncr);
    }
}

void IntCtlRSPage::setSlider(long long value)
{
    if (!m_raw) {
        m_slider->SetValue(double(value));
        return;
    }
    // A typed number can lie outside 16 bits. Clamping first puts -1 at 0, where a bare cast would
    // turn it into 65535 and throw the thumb to the far end.
    m_slider->SetValue(static_cast<unsigned short>(std::clamp<long long>(value, 0, 65535)));
}

// Has to read in the same mode in which SetMinMaxRange set the slider up. In the mapped mode the
// position comes back as a floating-point number, so it is rounded to the nearest integer, not
// truncated.
long long IntCtlRSPage::sliderValue() const
{
    if (m_raw) {
        unsigned short raw = 0;
        m_slider->GetValue(raw);
        return raw;
    }
    double v = 0;
    m_slider->GetValue(v);
    return std::llround(v);
}

// The field accepts decimals, so the value is rounded here: 2.6 is committed as 3 although the
// field still shows what was typed.
long long IntCtlRSPage::GetParameterValue() const
{
    double v = 0;
    m_field->GetText(&v);
    return std::llround(v);
}

void IntCtlRSPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == m_field->GetId()) {
        if (event.reason != EVT_EDIT_TEXTCHANGE) return;
        event.SetHandled();
        // The program's own writes into the field tell the page too.
        if (m_field->QryAPISetText() != 0) return;
        if (m_ignoreNextField != 0) {
            m_ignoreNextField = 0;
            return;
        }
        double v = 0;
        if (m_field->GetText(&v) == 0) return;
        setSlider(std::llround(v));
        CommitChange();
    } else if (id == m_slider->GetId()) {
        event.SetHandled();
        // Unlike the float page, this one commits while the slider moves, so the drop at the end
        // of a drag is left out. The event is already marked handled, even for the reasons ignored
        // here.
        if (event.reason == EVT_SLIDER_PAGE_VALDROP || event.reason < EVT_SLIDER_VALCHANGE ||
            event.reason > EVT_SLIDER_VAL_MIN)
            return;
        m_ignoreNextField = 1;
        // The field is written before the commit because GetParameterValue reads the field; the
        // other way round the style would get the previous number.
        showValue(sliderValue());
        CommitChange();
    }
}

void IntCtlRSPage::CommitChange()
{
    m_dialog->NotifyArgChanged(*this);
    m_dialog->NotifyArgChanged();
}

BoolCtlRSPage::BoolCtlRSPage(qozRenderDlgC* dialog, unsigned id, const qozPoint& o, const char* label,
                             unsigned userData)
    : RenderStyleParamCtlPage(dialog, id, "Boolean", userData)
{
    m_check = add(new qozCheckBtnControl(dialog, ControlId(1), 0, label != nullptr ? label : "",
                                         {o.x, o.y, short(o.x + 140), short(o.y + 16)}));
    m_left = o.x;
    m_top = o.y;
    m_right = short(o.x + 140);
    m_bottom = short(o.y + 16);
}

// The check box is set from the style whether the page is being shown or hidden. If there is no
// style or it has no such switch, the box keeps its state.
void BoolCtlRSPage::Activate(short show, short how)
{
    short on = 0;
    if (qozShader* s = shader(); s != nullptr && s->GetBool(m_name.c_str(), on)) m_check->SetChecked(on != 0 ? 1 : 0);
    qozCtlPage::Activate(show, how);
}

void BoolCtlRSPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id != m_check->GetId() || event.reason != EVT_CHECKBTN_HIT) return;
    CommitChange();
    event.SetHandled();
}

bool BoolCtlRSPage::GetParameterValue() const { return m_check->IsChecked() != 0; }

void BoolCtlRSPage::CommitChange()
{
    m_dialog->NotifyArgChanged(*this);
    m_dialog->NotifyArgChanged();
}

ColorCtlRSPage::ColorCtlRSPage(qozRenderDlgC* dialog, unsigned id, const qozPoint& o, const char* label,
                               unsigned userData)
    : RenderStyleParamCtlPage(dialog, id, "Color", userData)
{
    const short x = o.x, y = o.y;
    add(new qozTextControl(dialog, unsigned(-1), 0, label != nullptr ? label : "", {x, short(y + 4), short(x + 115), short(y + 16)}));
    // The swatch is a bare rectangle in client coordinates, not a control. The page therefore has
    // to paint it and test for clicks on it itself, which DispatchEvent does.
    m_swatch = {short(x + 120), short(y + 1), short(x + 162), short(y + 19)};
    m_value = add(new qozTextControl(dialog, ControlId(1), 0, "", {short(x + 172), short(y + 4), short(x + 247), short(y + 17)}));
    m_left = x;
    m_top = y;
    m_right = short(x + 247);
    m_bottom = short(y + 20);
}

void ColorCtlRSPage::showValue()
{
    char text[32];
    std::snprintf(text, sizeof text, "%i, %i, %i", m_colour.red, m_colour.green, m_colour.blue);
    m_value->SetText(text);
}

// Does nothing while the dialog has no system handle, since there is no window to draw in yet.
// Whether the page is active selects what is drawn, so the active state must be up to date before
// the call.
void ColorCtlRSPage::drawSwatch()
{
    const unsigned handle = m_dialog->GetSysObj();
    if (handle == 0) return;
    qozDialogPort port(handle);
    if (IsActive() == 0) {
        G2D_rect(1, m_swatch.left, m_swatch.top, m_swatch.right, m_swatch.bottom, 0);
        return;
    }
    G2D_setRGBcolor(m_colour);
    G2D_rect(2, m_swatch.left, m_swatch.top, m_swatch.right, m_swatch.bottom, 0);
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_rect(5, m_swatch.left, m_swatch.top, m_swatch.right, m_swatch.bottom, 0);
}

void ColorCtlRSPage::Activate(short show, short how)
{
    // The base page is switched first here, unlike on the other parameter pages, because
    // drawSwatch at the end asks IsActive and would otherwise act on the old state.
    qozCtlPage::Activate(show, how);
    qozShader* s = shader();
    unsigned type = 0;
    if (show != 0 && s != nullptr && s->HasRange(m_name.c_str(), 0) && readType(*s, m_name, {7}, type)) {
        RGB8 low{}, high{};
        short lowOpen[3] = {}, highOpen[3] = {};
        s->GetArgRange(m_name.c_str(), low, lowOpen, high, highOpen, s->HasRange(m_name.c_str(), 1));
        // Falls back on the lower end of the colour range when the style has no value for the
        // argument.
        if (!s->GetArg(m_name.c_str(), m_colour)) m_colour = low;
        showValue();
    }
    drawSwatch();
}

// Ignores the control id, as the swatch has none. A hidden page returns at once, so a click at the
// same place on another page does not open the colour picker.
void ColorCtlRSPage::DispatchEvent(unsigned, qozEvent& event)
{
    if (IsActive() == 0) return;
    // The draw event is not marked handled: a page with several sub-pages stops at the first that
    // handles an event, and the swatches after this one would stay unpainted.
    if (event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_DRAW) {
        drawSwatch();
        return;
    }
    if (event.group != EVTGRP_MOUSEKEY || event.reason != EVT_MOUSEBTN) return;
    qozPoint p = event.position;
    // The mouse position arrives in screen coordinates and is converted before it is compared with
    // the swatch; if that fails, the click is ignored.
    if (!m_dialog->ScreenToClient(p)) return;
    if (p.x < m_swatch.left || p.x > m_swatch.right || p.y < m_swatch.top || p.y > m_swatch.bottom) return;
    // Marked before the picker opens, so the click is used up even when the user cancels. A
    // cancelled pick leaves the colour, the text and the style as they were.
    event.SetHandled();
    short index = -1;
    RGB8 chosen = m_colour;
    if (G2D_PickColor(&index, &chosen, 0, m_dialog) == 0) return;
    m_colour = chosen;
    showValue();
    CommitChange();
    drawSwatch();
}

void ColorCtlRSPage::CommitChange()
{
    m_dialog->NotifyArgChanged(*this);
    m_dialog->NotifyArgChanged();
}

EnumCtlRSPage::EnumCtlRSPage(qozRenderDlgC* dialog, unsigned id, const qozPoint& o, unsigned userData)
    : RenderStyleParamCtlPage(dialog, id, "Enum", userData)
{
    m_list = add(new qozDropDownControl(dialog, ControlId(1), 0, {o.x, o.y, short(o.x + 140), short(o.y + 22)}));
    m_left = o.x;
    m_top = o.y;
    m_right = short(o.x + 140);
    m_bottom = short(o.y + 22);
}

// Fills the list on the first activation that finds a usable argument of type 5, and on later ones
// only selects the current value. As long as no values were found, each activation tries again.
void EnumCtlRSPage::Activate(short show, short how)
{
    qozShader* s = shader();
    unsigned type = 0;
    if (s != nullptr && readType(*s, m_name, {5}, type)) {
        const char* n = m_name.c_str();
        // The list holds the names of the enumeration's values.
        if (m_values.empty()) {
            // Two passes: the call without a buffer gives the count, the second fills the array.
            // The array is then cut to what the second call reports, so no zeros are left at its
            // end as false values.
            const unsigned count = s->GetArgRange(n, 0, nullptr, 0);
            m_values.assign(count, 0u);
            if (count != 0) m_values.resize(s->GetArgRange(n, 0, m_values.data(), count));
            m_list->Reset();
            m_names.clear();
            for (unsigned value : m_values) {
                char text[64] = "";
                s->GetArgEnumItemStr(n, value, 1, text, sizeof text);
                m_names.emplace_back(text);
                // Rows are added in the order of m_values. GetParameterValue and the selection
                // below use the row index as an index into that array, so the two orders must stay
                // the same.
                m_list->AddItem(text, value);
            }
        }
        unsigned current = 0;
        if (s->GetEnum(n, current)) {
            const auto at = std::find(m_values.begin(), m_values.end(), current);
            // A current value that is not among the listed ones leaves the selection unchanged.
            if (at != m_values.end()) m_list->SetCurItem(unsigned(at - m_values.begin()));
        }
    }
    qozCtlPage::Activate(show, how);
}

// Translates the selected row into the enumeration's value, which need not equal the row number.
// With no valid selection the first value is returned, and 0 when the list has none.
unsigned EnumCtlRSPage::GetParameterValue() const
{
    unsigned index = 0;
    if (m_list->_GetCurItem(&index, nullptr, 0) == 0 || index >= m_values.size()) return m_values.empty() ? 0 : m_values[0];
    return m_values[index];
}

void EnumCtlRSPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id != m_list->GetId() || event.reason != EVT_LIST_SELCHANGE) return;
    CommitChange();
    event.SetHandled();
}

void EnumCtlRSPage::CommitChange()
{
    m_dialog->NotifyArgChanged(*this);
    m_dialog->NotifyArgChanged();
}

RenderStyleMultiCtlPage::RenderStyleMultiCtlPage(qozRenderDlgC* dialog, unsigned id, unsigned)
    : qozCtlPage(dialog, id, nullptr, 0), m_dialog(dialog)
{
}

void RenderStyleMultiCtlPage::AddSubPage(RenderStyleParamCtlPage* page) { m_pages.emplace_back(page); }

// Switches the sub-pages together with this page, so several parameters appear and disappear as
// one.
void RenderStyleMultiCtlPage::Activate(short show, short how)
{
    for (auto& page : m_pages) page->Activate(show, how);
    qozCtlPage::Activate(show, how);
}

// Offers the event to the sub-pages in the order they were added and stops at the first that
// handles it. Events left unhandled, such as drawing, reach them all.
void RenderStyleMultiCtlPage::DispatchEvent(unsigned id, qozEvent& event)
{
    for (auto& page : m_pages) {
        page->DispatchEvent(id, event);
        if (event.IsHandled()) return;
    }
}

// Each sub-page commits for itself, so the dialog gets a general notification per parameter and
// not one for the whole group.
void RenderStyleMultiCtlPage::CommitChange()
{
    for (auto& page : m_pages) page->CommitChange();
}

// ---- Dialog

qozRenderDlgC::qozRenderDlgC(unsigned id, const char* title, const qozRect& rect, const char* iniSection,
                             unsigned flags, unsigned userData)
    : qozDialog(id, title, rect, flags, userData, iniSection),
      m_timer(std::make_unique<qozCountdownTimer>([this](int left) { SyncUpdateBtnText(unsigned(left)); },
                                                  [this] {
                                                      // When the countdown ends, the button text is set to
                                                      // zero seconds before the preview is started, so it
                                                      // no longer shows a remaining time while the preview
                                                      // runs.
                                                      SyncUpdateBtnText(0);
                                                      UpdatePreview(0);
                                                  }))
{
}

qozRenderDlgC::~qozRenderDlgC()
{
    // The timer goes first because its callbacks hold this dialog and must not run while it is
    // being taken apart. The current page is cleared before the list, so DispatchEvent cannot pass
    // an event to a page that has been removed.
    m_timer.reset();
    m_currentPage = nullptr;
    m_pages.clear();
}

qozShader* qozRenderDlgC::GetShader() const { return m_style.get(); }

void qozRenderDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    // The current page gets only events that nobody has handled so far, so a derived dialog can
    // keep its own controls' events from it by marking them.
    if (!event.IsHandled() && m_currentPage != nullptr) m_currentPage->DispatchEvent(id, event);
}

void qozRenderDlgC::NotifyArgChanged(const IntCtlRSPage& page)
{
    if (m_style) m_style->SetArg(page.GetParameterName().c_str(), static_cast<int>(page.GetParameterValue()));
}

// The page hands over the value already divided by its scale, so a percentage field showing 50
// stores 0.5. Without a style the change is dropped, as in the other overloads.
void qozRenderDlgC::NotifyArgChanged(const FloatCtlRSPage& page)
{
    if (m_style) m_style->SetArg(page.GetParameterName().c_str(), page.GetParameterValue());
}

void qozRenderDlgC::NotifyArgChanged(const BoolCtlRSPage& page)
{
    if (m_style) m_style->SetBool(page.GetParameterName().c_str(), page.GetParameterValue() ? 1 : 0);
}

void qozRenderDlgC::NotifyArgChanged(const ColorCtlRSPage& page)
{
    if (m_style) m_style->SetArg(page.GetParameterName().c_str(), page.GetParameterValue());
}

void qozRenderDlgC::NotifyArgChanged(const EnumCtlRSPage& page)
{
    if (m_style) m_style->SetEnum(page.GetParameterName().c_str(), page.GetParameterValue());
}

void qozRenderDlgC::_SetNeedsUpdate(short)
{
    if (m_needsUpdate != 0) m_timer->StartIt();
}

// A name longer than the buffer is cut off and still terminated; null gives an empty name.
void qozRenderDlgC::SetStyleName(const char* name)
{
    std::snprintf(m_styleName, sizeof m_styleName, "%s", name != nullptr ? name : "");
}

// Without a name it uses the style's own and makes sure, where it can, that the file exists: if it
// is missing, the one found by the folder search is copied to the path. With a name it just builds
// the path, whether or not there is such a file. An empty string means that no path could be
// built.
std::string qozRenderDlgC::_GetIniFileName(unsigned folderId, const char* name) const
{
    qozFolder folder(short(folderId), "", "kxs", 1, 31);
    const std::string fileName = std::string(name != nullptr ? name : m_styleName) + ".kxs";
    std::string path;
    if (!folder.BuildFullName(fileName, path)) return {};
    if (name != nullptr || SYS_FileExists(path.c_str(), nullptr)) return path;
    std::string found;
    // The comparison keeps a file from being copied onto itself. A failed copy is only logged and
    // the path is returned all the same, so the caller must be prepared for a file that is not
    // there.
    if (folder.GetFullName(fileName, found) && found != path && !SYS_FileCopy(found, path, true)) {
        Log::Context context("qozRenderDlgC::_GetIniFileName");
        context.Error("the copy of " + found + " into the user's folder failed");
    }
    return path;
}
