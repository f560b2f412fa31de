// The size callout page of the GD&T dialog: the format chosen by its
// sample, the number fields the format needs arranged like the sample, the
// repeat count, the feature symbol and the words and marks after the size.
#include <cstdlib>

#include "base/international_strings.h"
#include "dimensions/gdt_dialog.h"
#include "ui/edit_controls.h"

namespace {

// Builds the size callout page, fills it from the record behind m_data and writes the user's
// choices back into it. The format, the suppress flag and the repeat count go into the record as
// their events arrive, while lengths, symbols, words and the reference mark wait until
// GetGDTDimData reads them. Filling the page, activating it and choosing a format lead to
// _HandleTolFmtChange, which places the three number fields. DispatchEvent tests ranges of these
// ids, so the format radios must stay within 105 to 110 and the samples within 111 to 114.
enum : unsigned {
    kSuppress = 104,
    kFormat1 = 105,
    kFormat13 = 107,
    kFormat2 = 108,
    kFormat5 = 109,
    kFormat6 = 110,
    kPlusSample = 111,
    kMinusSample = 112,
    kUpperSample = 113,
    kLowerSample = 114,
    kRepeat = 115,
    kTimes = 116,
    kFeature = 117,
    kValue = 118,
    kFirst = 119,
    kSecond = 120,
    kMinMaxAvg = 121,
    kTolType = 122,
    kReference = 123,
};

constexpr unsigned kPageId = 100;
constexpr unsigned kTabText = 3702;
constexpr unsigned kSuppressText = 3749;
constexpr unsigned kFormatsText = 3703;
constexpr unsigned kReferenceText = 3704;

// The radio of each format.
struct FormatRadio {
    unsigned radio;
    short format;
};
// Manage, chooseFormat and DispatchEvent go through this table to match radios and formats. A
// further format also needs a row in kArrangements, or its fields stay hidden, and its place in
// the wants test of GetGDTDimData.
constexpr FormatRadio kFormats[] = {{kFormat1, 1}, {kFormat13, 13}, {kFormat2, 2}, {kFormat5, 5}, {kFormat6, 6}};

// The arrangement of the three fields by format: which remembered bounds
// each field takes (-1 hidden), and how it is moved.
enum Place : short { Hidden, AsIs, RightHalf, LeftHalf, ValueRow, ValuePlace };
struct Arrangement {
    short format;
    Place value, first, second;
};
// Format 2 moves the first tolerance onto the value's row, beside it. Format 5 keeps the two
// tolerances stacked and shifts them left, and format 6 puts them side by side with the first in
// the value's place.
constexpr Arrangement kArrangements[] = {
    {1, RightHalf, Hidden, Hidden},
    {2, AsIs, ValueRow, Hidden},
    {5, Hidden, LeftHalf, LeftHalf},
    {6, Hidden, ValuePlace, ValueRow},
    {13, AsIs, AsIs, AsIs},
};

qozRect arranged(Place place, const qozRect& own, const qozRect& value)
{
    // Half the field's width, rounded up for odd widths. A value field from 122 to 184 is 62 wide,
    // so half is 31 and RightHalf moves it to 153 to 215. Adding the same amount to both edges
    // keeps the width.
    const short half = static_cast<short>((own.right - own.left + 1) / 2);
    qozRect r = own;
    switch (place) {
    case RightHalf: r.left += half, r.right += half; break;
    case LeftHalf: r.left -= half, r.right -= half; break;
    case ValueRow: r.top = value.top, r.bottom = value.bottom; break;
    case ValuePlace: r = value; break;
    default: break;
    }
    return r;
}

}  // namespace

qozGDTSizeCalloutCtlPage::qozGDTSizeCalloutCtlPage(qozDialog* d, unsigned)
    : qozGDTCtlPage(d, kPageId, ISTR_Text(kTabText).c_str()), m_dialog(d)
{
    AddControl(new qozCheckBtnControl(d, kSuppress, 0, ISTR_Text(kSuppressText).c_str(), {245, 3, 415, 19}), 1);
    AddControl(new qozGroupControl(d, SYS_OID_DONTCARE, 0, ISTR_Text(kFormatsText).c_str(), {2, 18, 415, 71}), 1);
    AddControl(new qozRadioBtnControl(d, kFormat1, 0, "32.00", {11, 42, 63, 58}), 1);
    AddControl(new qozRadioBtnControl(d, kFormat13, 0, "32.00", {65, 42, 113, 58}), 1);
    AddControl(new qozTextControl(d, kPlusSample, 0, "+0.01", {114, 36, 155, 49}), 1);
    AddControl(new qozTextControl(d, kMinusSample, 0, "-0.02", {114, 50, 155, 63}), 1);
    AddControl(new qozRadioBtnControl(d, kFormat2, 0, "32.00 +/- 0.02", {158, 42, 259, 58}), 1);
    AddControl(new qozRadioBtnControl(d, kFormat5, 0, "", {261, 42, 277, 58}), 1);
    AddControl(new qozTextControl(d, kUpperSample, 0, "32.01", {279, 36, 315, 49}), 1);
    AddControl(new qozTextControl(d, kLowerSample, 0, "31.08", {279, 50, 315, 63}), 1);
    AddControl(new qozRadioBtnControl(d, kFormat6, 0, "31.08 - 32.01", {318, 42, 413, 58}), 1);
    AddControl(new qozEditControl(d, kRepeat, 0, "", {20, 91, 53, 114}), 1);
    AddControl(new qozTextControl(d, kTimes, 0, "X", {59, 96, 71, 109}), 1);
    // The three symbol and word lists are also kept as members, because Manage and GetGDTDimData
    // use their current item directly instead of finding them by id.
    m_feature = GDT_NewFeature(d, kFeature, {73, 91, 118, 314});
    AddControl(m_feature, 1);
    AddControl(new qozEditControl(d, kValue, 0, "", {122, 91, 184, 114}), 1);
    AddControl(new qozEditControl(d, kFirst, 0, "", {188, 77, 250, 99}), 1);
    AddControl(new qozEditControl(d, kSecond, 0, "", {188, 103, 250, 125}), 1);
    m_minMaxAvg = GDT_NewMinMaxAvg(d, kMinMaxAvg, {255, 93, 310, 221});
    AddControl(m_minMaxAvg, 1);
    m_tolType = GDT_NewTolType(d, kTolType, {316, 91, 366, 314});
    AddControl(m_tolType, 1);
    AddControl(new qozCheckBtnControl(d, kReference, 0, ISTR_Text(kReferenceText).c_str(), {371, 95, 415, 111}), 1);
}

void qozGDTSizeCalloutCtlPage::Activate(short active, short setFocus)
{
    // The base class goes first, since _HandleTolFmtChange asks IsActive() before it shows a
    // field.
    qozGDTCtlPage::Activate(active, setFocus);
    if (active && m_data != nullptr) _HandleSupressChange();
}

short qozGDTSizeCalloutCtlPage::Manage()
{
    if (m_data == nullptr) return 0;
    qozDialog& d = *m_dialog;
    auto* suppress = static_cast<qozCheckBtnControl*>(d.FindControl(kSuppress));
    suppress->SetChecked(m_data->suppress != 0 ? 1 : 0);
    for (const FormatRadio& f : kFormats)
        GDT_Radio(d, f.radio)->SetChecked(f.format == m_data->tolFormat ? 1 : 0);
    // A count of 0 or 1 means no repetition and shows as an empty field; 4 shows as "4" with the X
    // enabled.
    if (m_data->repeatQty < 2) d.SetControlText(kRepeat, "");
    else d.SetControlText(kRepeat, m_data->repeatQty);
    m_feature->SetCurItem(m_data->feature);
    m_minMaxAvg->SetCurItem(m_data->minMaxAvg);
    m_tolType->SetCurItem(m_data->tolType);
    GDT_SetLengthField(d, kValue, m_data->value);
    GDT_SetLengthField(d, kFirst, m_data->tol1);
    GDT_SetLengthField(d, kSecond, m_data->tol2);
    static_cast<qozCheckBtnControl*>(d.FindControl(kReference))->SetChecked(m_data->reference != 0 ? 1 : 0);
    _HandleSupressChange();
    return 1;
}

// Does for a click on a sample what a hit on the radio does: it sets every format radio itself, so
// exactly one stays checked, then stores the format and rearranges the fields.
void qozGDTSizeCalloutCtlPage::chooseFormat(unsigned radio, short format)
{
    for (const FormatRadio& f : kFormats)
        GDT_Radio(*m_dialog, f.radio)->SetChecked(f.radio == radio ? 1 : 0);
    if (qozControl* c = m_dialog->FindControl(radio)) c->SetFocus(true);
    m_data->tolFormat = format;
    _HandleTolFmtChange();
}

void qozGDTSizeCalloutCtlPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (m_data == nullptr) return;
    if (id == kSuppress && event.reason == EVT_CHECKBTN_HIT) {
        m_data->suppress = static_cast<qozCheckBtnControl*>(m_dialog->FindControl(kSuppress))->IsChecked() != 0;
        _HandleSupressChange();
    } else if (id >= kFormat1 && id <= kFormat6) {
        if (event.reason != EVT_RADIOBTN_HIT) return;
        // The range also admits 106, which has no row here; the stored format then stays as it
        // was.
        for (const FormatRadio& f : kFormats)
            if (f.radio == id) m_data->tolFormat = f.format;
        _HandleTolFmtChange();
    } else if (id >= kPlusSample && id <= kLowerSample) {
        // A click on a sample chooses its format as the radio would.
        if (event.reason != EVT_MOUSEBTN || (event.modifiers & 1u) == 0 || (event.modifiers & 0x80000000u) != 0)
            return;
        if (id <= kMinusSample) chooseFormat(kFormat13, 13);
        else chooseFormat(kFormat5, 5);
    } else if (id == kRepeat && GDT_IsUserEdit(*m_dialog, id, event)) {
        // Text that cannot be read as a number counts as 0, the same as an empty field.
        short count = 0;
        if (m_dialog->GetControlText(kRepeat, &count) == 0) count = 0;
        m_data->repeatQty = count;
        m_dialog->EnableControl(kTimes, count > 1 ? 1 : 0);
    }
}

void qozGDTSizeCalloutCtlPage::_HandleTolFmtChange()
{
    qozDialog& d = *m_dialog;
    const unsigned fields[3] = {kValue, kFirst, kSecond};
    // The bounds are remembered once, before the first move. Reading them again later would add
    // one shift to another: a value field starting at 122 would go to 153, then to 184. They also
    // let format 13 return the fields to where they were built.
    if (!m_haveBounds) {
        for (int i = 0; i < 3; ++i) d.GetControlBounds(fields[i], m_bounds[i]);
        m_haveBounds = true;
    }
    const Arrangement* row = nullptr;
    for (const Arrangement& a : kArrangements)
        if (a.format == m_data->tolFormat) row = &a;
    // A format without a row hides all three fields.
    const Place places[3] = {row != nullptr ? row->value : Hidden, row != nullptr ? row->first : Hidden,
                             row != nullptr ? row->second : Hidden};
    for (int i = 0; i < 3; ++i) {
        const bool shown = places[i] != Hidden;
        if (shown) d.SetControlBounds(fields[i], arranged(places[i], m_bounds[i], m_bounds[0]));
        // A page behind another tab shows nothing: its activation runs this again.
        d.ShowControl(fields[i], shown && IsActive() != 0 ? 1 : 0);
        d.EnableControl(fields[i], shown ? 1 : 0);
    }
}

void qozGDTSizeCalloutCtlPage::_HandleSupressChange()
{
    m_dialog->EnableControl(kTimes, m_data->repeatQty > 1 ? 1 : 0);
    _HandleTolFmtChange();
}

// Returns 1 when the fields were taken and 0 when a length could not be read, with that field's id
// in failedId if the caller passed one. The record is written only after every needed length was
// read, so a failure leaves it unchanged here. Without a record there is nothing to read and the
// result is 1.
short qozGDTSizeCalloutCtlPage::GetGDTDimData(unsigned* failedId)
{
    if (m_data == nullptr) return 1;
    const short f = m_data->tolFormat;
    // In the order value, first, second: format 1 needs only the value, 2 the value and the first
    // tolerance, 13 all three, and 5 and 6 the two tolerances. This must agree with the fields
    // kArrangements shows, or a hidden field could stop the page.
    const bool wants[3] = {f != 5 && f != 6, f != 1, f != 1 && f != 2};
    const unsigned fields[3] = {kValue, kFirst, kSecond};
    double read[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (!wants[i]) continue;
        if (!GDT_ReadLengthField(*m_dialog, fields[i], &read[i])) {
            if (failedId != nullptr) *failedId = fields[i];
            return 0;
        }
    }
    // Formats 5 and 6 have no value, so it is cleared: 32.01 and 31.08 give value 0, tol1 32.01
    // and tol2 31.08. Tolerances the format does not need keep their earlier numbers instead.
    m_data->value = wants[0] ? read[0] : 0;
    if (wants[1]) m_data->tol1 = read[1];
    if (wants[2]) m_data->tol2 = read[2];
    m_data->feature = m_feature->GetCurItem();
    m_data->minMaxAvg = m_minMaxAvg->GetCurItem();
    m_data->tolType = m_tolType->GetCurItem();
    m_data->reference = static_cast<qozCheckBtnControl*>(m_dialog->FindControl(kReference))->IsChecked() != 0;
    return 1;
}
