// The integer and real pages of the material editor.
#include "render/dialogs/number_pages.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/units.h"
#include "render/shader.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"

namespace {

// Where the pages lie: inside the editor's page group.
constexpr qozRect kFieldRect = {kArgPageLeft, 56, kArgPageRight, 76};
constexpr qozRect kSliderRect = {kArgPageLeft, 84, kArgPageRight, 100};

// The cast is unchecked, so the id must belong to a control of type T; a null from FindControl
// stays null, which is why callers test the result.
template <typename T> T* ctl(const qozDialog& d, unsigned id) { return static_cast<T*>(d.FindControl(id)); }

// The integer types' limits.
void typeLimits(unsigned type, long long& lo, long long& hi)
{
    // Works in long long because no 32-bit type holds both INT_MIN and UINT_MAX; type 34 takes the
    // default case.
    switch (type) {
    case 1: lo = INT_MIN, hi = INT_MAX; return;
    case 2: lo = 0, hi = UINT_MAX; return;
    case 33: lo = SHRT_MIN, hi = SHRT_MAX; return;
    default: lo = 0, hi = USHRT_MAX; return;
    }
}

bool isSigned(unsigned type) { return type == 1 || type == 33; }

} // namespace

// ---- Units of real sub-types

bool RMD_ConvertToSubType(double& value, unsigned subType)
{
    // Areas and volumes need conversions of their own because the factor is squared or cubed: 12
    // inches are 1 foot, but 144 square inches are 1 square foot. On false the value is left as it
    // was.
    switch (subType) {
    case kSubFloatNone: return true;
    case kSubFloatLength: value = UNIT_ConvertTo(value, -1); return true;
    case kSubFloatArea: value = UNIT_ConvertToArea(value, -1); return true;
    case kSubFloatVolume: value = UNIT_ConvertToVolume(value, -1); return true;
    default: return false;
    }
}

bool RMD_ConvertFromSubType(double& value, unsigned subType)
{
    // The inverse of RMD_ConvertToSubType; both must treat a sub-type alike, or a value shown and
    // then committed would change.
    switch (subType) {
    case kSubFloatNone: return true;
    case kSubFloatLength: value = UNIT_ConvertFrom(value, -1); return true;
    case kSubFloatArea: value = UNIT_ConvertFromArea(value, -1); return true;
    case kSubFloatVolume: value = UNIT_ConvertFromVolume(value, -1); return true;
    default: return false;
    }
}

// ---- Integer page

IntCtlPage::IntCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData) : ShArgCtlPage(dialog, userData)
{
    add(new qozEditControl(dialog, kField, 0, "", kFieldRect));
    add(new qozSliderControl(dialog, kSlider, 0, kSliderRect));
}

void IntCtlPage::SetMinMaxRange(long long minimum, long long maximum)
{
    auto* slider = ctl<qozSliderControl>(*m_editor, kSlider);
    if (slider == nullptr) return;
    // An inverted range counts as a span of 0. The divisions are whole-number ones, hence the
    // fallbacks: a span of 100 gives step 5 and page 20, a span of 4 gives 0 for both and so step
    // 1 and page 2.
    const long long span = maximum > minimum ? maximum - minimum : 0;
    const long long step = span / 20 != 0 ? span / 20 : 1;
    const long long page = span / 5 != 0 ? span / 5 : 2;
    // setSlider and sliderValue pick the double or the unsigned short overload by this flag, so it
    // has to match the SetMinMax form used below.
    m_mapped = minimum < 0 || maximum > 65535;
    if (!m_mapped) {
        slider->SetMinMax(static_cast<unsigned short>(minimum), static_cast<unsigned short>(maximum));
        slider->SetStepIncr(static_cast<unsigned short>(std::min<long long>(step, 65535)));
        slider->SetPageIncr(static_cast<unsigned short>(std::min<long long>(page, 65535)));
        return;
    }
    // A range beyond the slider's own: mapped onto its steps.
    const auto steps = static_cast<unsigned short>(std::clamp<long long>(span, 1, 65535));
    // The maximum is raised to at least minimum + 1 so that the slider never gets an empty range.
    // From -1000 to 1000 there are 2000 steps, one per integer; only spans above 65535 make a step
    // cover several values.
    slider->SetMinMax(double(minimum), double(std::max(maximum, minimum + 1)), steps);
    slider->SetStepIncr(double(step));
    slider->SetPageIncr(double(page));
}

void IntCtlPage::setSlider(long long value)
{
    auto* slider = ctl<qozSliderControl>(*m_editor, kSlider);
    if (slider == nullptr) return;
    // The argument's type selects the overload. In the raw form the value is clamped before the
    // narrowing cast: a typed 70000 puts the slider at 65535 instead of wrapping to 4464.
    if (m_mapped) slider->SetValue(double(value));
    else slider->SetValue(static_cast<unsigned short>(std::clamp<long long>(value, 0, 65535)));
}

long long IntCtlPage::sliderValue() const
{
    auto* slider = ctl<qozSliderControl>(*m_editor, kSlider);
    if (slider == nullptr) return 0;
    if (m_mapped) {
        double v = 0;
        slider->GetValue(v);
        // A mapped position can fall between integers, so it is rounded to the nearest one, halves
        // away from zero.
        return std::llround(v);
    }
    unsigned short raw = 0;
    slider->GetValue(raw);
    return raw;
}

void IntCtlPage::clampToRange(long long& value) const
{
    // Intersects the type's limits with the closed ends of the argument's range, so that the
    // narrowing casts in CommitChange keep the value. For type 34 with a minimum of 10 and an open
    // maximum, 3 becomes 10 and 70000 becomes 65535.
    long long lo = 0, hi = 0;
    typeLimits(m_argType, lo, hi);
    if (m_minOpen == 0) lo = std::max(lo, m_min);
    if (m_maxOpen == 0) hi = std::min(hi, m_max);
    // std::clamp is undefined when the lower bound exceeds the upper, so for such a range the
    // value is left alone.
    if (lo <= hi) value = std::clamp(value, lo, hi);
}

void IntCtlPage::Activate(short show, short setFocus)
{
    ShArgCtlPage::Activate(show, setFocus);
    if (show == 0 || Shader() == nullptr || !hasRange() || !readType({1, 2, 33, 34})) return;
    qozShader& shader = *Shader();
    long long lo = 0, hi = 0, value = 0;
    // Both ends start open: if GetArgRange fills nothing in, only the type's limits bound the
    // value.
    m_minOpen = m_maxOpen = 1;
    bool read = false;
    switch (m_argType) {
    // Each case reads through variables of the argument's own C++ type, which selects the matching
    // GetArgRange and GetArg overloads, and then widens to long long for the common code below.
    case 1: {
        int l = 0, h = 0, v = 0;
        shader.GetArgRange(m_argName, l, m_minOpen, h, m_maxOpen, 0);
        lo = l, hi = h;
        read = shader.GetArg(m_argName, v) != 0;
        value = v;
        break;
    }
    case 2: {
        unsigned l = 0, h = 0, v = 0;
        shader.GetArgRange(m_argName, l, m_minOpen, h, m_maxOpen, 0);
        lo = l, hi = h;
        read = shader.GetArg(m_argName, v) != 0;
        value = v;
        break;
    }
    case 33: {
        short l = 0, h = 0, v = 0;
        shader.GetArgRange(m_argName, l, m_minOpen, h, m_maxOpen, 0);
        lo = l, hi = h;
        read = shader.GetArg(m_argName, v) != 0;
        value = v;
        break;
    }
    default: {
        unsigned short l = 0, h = 0, v = 0;
        shader.GetArgRange(m_argName, l, m_minOpen, h, m_maxOpen, 0);
        lo = l, hi = h;
        read = shader.GetArg(m_argName, v) != 0;
        value = v;
        break;
    }
    }
    // Kept for clampToRange; the slider's ends worked out next are only for display and do not
    // limit a typed value.
    m_min = lo, m_max = hi;
    // The slider spans the bounded limits; an open end goes as far as the
    // type does, or a thousand from the other end.
    long long typeLo = 0, typeHi = 0;
    typeLimits(m_argType, typeLo, typeHi);
    // With both ends open an int gets -1000 to 1000 and an unsigned 0 to 2000. A closed minimum of
    // 10 with an open maximum gives 10 to 2010; an open minimum with a maximum of 50 gives -950 to
    // 50 for an int.
    const long long sliderLo = m_minOpen != 0 ? std::max(typeLo, (m_maxOpen != 0 ? 0 : hi) - 1000) : lo;
    const long long sliderHi = m_maxOpen != 0 ? std::min(typeHi, sliderLo + 2000) : hi;
    SetMinMaxRange(sliderLo, sliderHi);
    const bool signedForm = isSigned(m_argType);
    auto limit = [&](long long v, short open, bool isMax) {
        return RMD_FmtLimit(signedForm ? v : static_cast<long long>(static_cast<unsigned long long>(v)), open != 0,
                            isMax);
    };
    m_editor->SetHelpText(RMD_FmtMinMax(limit(lo, m_minOpen, false), limit(hi, m_maxOpen, true)).c_str(), "");
    if (!read) value = lo;
    // Cleared before the text is set, since a flag left over from an earlier slider movement would
    // swallow the next text change.
    m_sliderSet = 0;
    m_editor->SetControlText(kField, std::to_string(value).c_str());
    setSlider(value);
}

bool IntCtlPage::readField(long long& value) const
{
    auto* field = ctl<qozUserObj>(*m_editor, kField);
    if (field == nullptr) return false;
    // A short is read as an int too, so 40000 arrives whole and clampToRange brings it down to
    // 32767.
    if (isSigned(m_argType)) {
        int v = 0;
        if (!field->GetText(&v)) return false;
        value = v;
        return true;
    }
    unsigned v = 0;
    short negative = 0;
    if (!field->GetText(&v, 1, &negative)) return false;
    // The sign comes back apart from the magnitude; joining them lets a typed -5 reach
    // clampToRange as -5, which makes it 0 or the closed minimum, instead of being written as 5.
    value = negative != 0 ? -static_cast<long long>(v) : static_cast<long long>(v);
    return true;
}

void IntCtlPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kField && event.group == EVTGRP_EDIT && event.reason == EVT_EDIT_TEXTCHANGE) {
        event.handled = 1;
        // The echo of a slider movement.
        if (m_sliderSet != 0) {
            m_sliderSet = 0;
            return;
        }
        long long value = 0;
        // Text that does not read as a number leaves slider and argument as they are.
        if (!readField(value)) return;
        setSlider(value);
        CommitChange();
        return;
    }
    // The range test relies on the order of the slider's event constants. The drop is left out
    // because the movements before it have already committed.
    if (id == kSlider && event.group == EVTGRP_SLIDER && event.reason >= EVT_SLIDER_VALCHANGE &&
        event.reason <= EVT_SLIDER_VAL_MIN && event.reason != EVT_SLIDER_PAGE_VALDROP) {
        // The flag goes up before the text changes so that the resulting edit event does not move
        // the slider again. CommitChange reads the field, not the slider, so the text must be set
        // before it is called.
        m_sliderSet = 1;
        m_editor->SetControlText(kField, std::to_string(sliderValue()).c_str());
        CommitChange();
        event.handled = 1;
    }
}

void IntCtlPage::CommitChange()
{
    if (Shader() == nullptr) return;
    qozShader& shader = *Shader();
    // The value is clamped before it is compared with the old one: with a maximum of 100 already
    // stored, typing 200 writes nothing and sends no notice. The field keeps the text as typed.
    long long value = 0;
    if (!readField(value)) return;
    clampToRange(value);
    short wrote = 0;
    switch (m_argType) {
    case 1: {
        int old = 0;
        if (shader.GetArg(m_argName, old) && old == value) return;
        wrote = shader.SetArg(m_argName, static_cast<int>(value));
        break;
    }
    case 2: {
        unsigned old = 0;
        if (shader.GetArg(m_argName, old) && old == value) return;
        wrote = shader.SetArg(m_argName, static_cast<unsigned>(value));
        break;
    }
    case 33: {
        short old = 0;
        if (shader.GetArg(m_argName, old) && old == value) return;
        wrote = shader.SetArg(m_argName, static_cast<short>(value));
        break;
    }
    case 34: {
        unsigned short old = 0;
        if (shader.GetArg(m_argName, old) && old == value) return;
        wrote = shader.SetArg(m_argName, static_cast<unsigned short>(value));
        break;
    }
    default: return;
    }
    if (wrote != 0) m_editor->NotifyArgChanged();
}

// ---- Real page

FloatCtlPage::FloatCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData) : ShArgCtlPage(dialog, userData)
{
    add(new qozFloatControl(dialog, kField, 0, 0.0, kFieldRect));
    add(new qozSliderControl(dialog, kSlider, 0, kSliderRect));
}

void FloatCtlPage::SetMinMaxRange(double minimum, short minOpen, double maximum, short maxOpen)
{
    auto* slider = ctl<qozSliderControl>(*m_editor, kSlider);
    if (slider == nullptr) return;
    // Open ends are replaced in the unit shown, not in internal units. A range from 0 with an open
    // maximum runs to 1000, with an arrow step of 50 and a page of 200.
    if (minOpen != 0) minimum = -1000;
    if (maxOpen != 0) maximum = 1000;
    slider->SetMinMax(minimum, maximum, 140);
    slider->SetStepIncr((maximum - minimum) / 20);
    slider->SetPageIncr((maximum - minimum) / 5);
}

void FloatCtlPage::Activate(short show, short setFocus)
{
    ShArgCtlPage::Activate(show, setFocus);
    if (show == 0 || Shader() == nullptr || !hasRange() || !readType({3, 4})) return;
    qozShader& shader = *Shader();
    const bool hint = hasRange(1);
    // Set first so that values go unconverted if GetArgSubType supplies no sub-type.
    m_subType = kSubFloatNone;
    shader.GetArgSubType(m_argName, m_subType, kSubFloatNone, nullptr, 0);
    double lo = 0, hi = 0;
    m_minOpen = m_maxOpen = 1;
    shader.GetArgRange(m_argName, lo, m_minOpen, hi, m_maxOpen, 0);
    // Stored before the conversion below, because CommitChange clamps after converting back to
    // internal units. With feet as the unit, a maximum of 24 inches is shown as 2, and a typed 3
    // becomes 36 and is cut to 24.
    m_min = lo, m_max = hi;
    RMD_ConvertToSubType(lo, m_subType);
    RMD_ConvertToSubType(hi, m_subType);
    const std::string rangeText =
        RMD_FmtMinMax(RMD_FmtLimit(lo, m_minOpen != 0, false), RMD_FmtLimit(hi, m_maxOpen != 0, true));
    std::string hintText;
    short loOpen = m_minOpen, hiOpen = m_maxOpen;
    if (hint) {
        double hl = 0, hh = 0;
        short hlOpen = 1, hhOpen = 1;
        if (shader.GetArgRange(m_argName, hl, hlOpen, hh, hhOpen, 1)) {
            RMD_ConvertToSubType(hl, m_subType);
            RMD_ConvertToSubType(hh, m_subType);
            hintText = RMD_FmtMinMax(RMD_FmtLimit(hl, hlOpen != 0, false), RMD_FmtLimit(hh, hhOpen != 0, true));
            // The recommended range replaces only the local limits that set up the slider; m_min
            // and m_max still decide what is accepted. With an allowed range of 0 and up and a
            // recommended 0 to 1, a typed 5 is written as 5.
            lo = hl, hi = hh, loOpen = hlOpen, hiOpen = hhOpen;
        }
    }
    SetMinMaxRange(lo, loOpen, hi, hiOpen);
    m_editor->SetHelpText(rangeText.c_str(), hintText.c_str());
    double value = 0;
    if (shader.GetArg(m_argName, value)) RMD_ConvertToSubType(value, m_subType);
    else value = loOpen != 0 ? -1000 : lo;
    if (auto* field = ctl<qozFloatControl>(*m_editor, kField)) field->SetVal(value);
    if (auto* slider = ctl<qozSliderControl>(*m_editor, kSlider)) slider->SetValue(value);
}

void FloatCtlPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kField && event.group == EVTGRP_EDIT && event.reason == EVT_EDIT_TEXTCHANGE) {
        event.handled = 1;
        auto* field = ctl<qozFloatControl>(*m_editor, kField);
        // When QryAPISetText answers true, the change goes no further: the slider is not moved and
        // nothing is committed from here.
        if (field == nullptr || field->QryAPISetText()) return;
        double value = 0;
        if (!field->GetText(&value)) return;
        // Field and slider both hold the value in the shown unit, so none is converted here;
        // CommitChange does that.
        if (auto* slider = ctl<qozSliderControl>(*m_editor, kSlider)) slider->SetValue(value);
        CommitChange();
        return;
    }
    if (id != kSlider || event.group != EVTGRP_SLIDER) return;
    switch (event.reason) {
    case EVT_SLIDER_VALDRAG:
    case EVT_SLIDER_STEP_LEFTUP:
    case EVT_SLIDER_STEP_RIGHTDN:
    case EVT_SLIDER_PAGE_LEFTUP:
    case EVT_SLIDER_PAGE_RIGHTDN:
    case EVT_SLIDER_VAL_MAX:
    case EVT_SLIDER_VAL_MIN: {
        double value = 0;
        auto* slider = ctl<qozSliderControl>(*m_editor, kSlider);
        // This branch only copies the slider's value into the field; the commit for a drop is the
        // separate case below, which reads it back from there.
        if (slider != nullptr && slider->GetValue(value))
            if (auto* field = ctl<qozFloatControl>(*m_editor, kField)) field->SetText(value, static_cast<unsigned char>(255), static_cast<unsigned char>(255));
        event.handled = 1;
        return;
    }
    case EVT_SLIDER_PAGE_VALDROP:
        CommitChange();
        event.handled = 1;
        return;
    default: return;
    }
}

void FloatCtlPage::CommitChange()
{
    if (Shader() == nullptr || (m_argType != 3 && m_argType != 4)) return;
    auto* field = ctl<qozFloatControl>(*m_editor, kField);
    double value = 0;
    // NaN has to be stopped here, since its comparisons are false and it would pass through
    // std::max and std::min unchanged.
    if (field == nullptr || !field->GetText(&value) || !std::isfinite(value)) return;
    // Must come before the clamping, as the stored limits are in internal units.
    RMD_ConvertFromSubType(value, m_subType);
    // The value stays within the range the argument allows.
    if (m_minOpen == 0) value = std::max(value, m_min);
    if (m_maxOpen == 0) value = std::min(value, m_max);
    // The cast selects the float overload for type 3. Unlike the integer page, the old value is
    // not compared, so a commit of an unchanged value also writes and, when SetArg accepts it,
    // notifies the editor.
    const short wrote = m_argType == 3 ? Shader()->SetArg(m_argName, static_cast<float>(value))
                                       : Shader()->SetArg(m_argName, value);
    if (wrote != 0) m_editor->NotifyArgChanged();
}
