// The sun light settings dialog and its two entry points.
#include "render/dialogs/sun_light_settings_dlg.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "base/edition.h"
#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/colour_table.h"
#include "platform/g2d.h"
#include "render/dialogs/sun_date_time.h"
#include "render/dialogs/sun_location_dlgs.h"
#include "render/render_utils.h"
#include "render_engine/render_engine.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"

namespace {

using Dlg = qozSunLightSettingsDlgC;

// Some of these numbers start a run: the months, the presets, the units and the sky parameters are
// read as first number plus row. The twelve months take 5408 to 5419, right up to kDayText, so a
// run cannot grow without moving its neighbours.
constexpr unsigned kTitleText = 5396, kLocationText = 5397, kCityText = 5398, kAddCityText = 5399,
                   kRemoveCityText = 5400, kLatLongText = 5401, kTimeZoneText = 5402, kDateTimeText = 5403,
                   kStartText = 5404, kDateText = 5405, kYearText = 5406, kMonthText = 5407, kFirstMonthText = 5408,
                   kDayText = 5420, kTimeText = 5421, kHourText = 5422, kMinuteText = 5423, kSecondText = 5424,
                   kNowText = 5425, kUseTimeLineText = 5426, kEndText = 5486, kSceneLightsText = 5507,
                   kCompassText = 5594, kFirstPresetText = 5615, kColourText = 5627, kAutomaticText = 5628,
                   kCustomColourText = 5629, kTemperatureSourceText = 5631, kTemperatureGroupText = 5632,
                   kPresetText = 5633, kIntensityText = 5634, kAutomaticIntensityText = 5635,
                   kCustomIntensityText = 5636, kIntensityValueText = 5637, kUnitsText = 5638,
                   kFirstUnitsText = 5639, kSkyTypeText = 5642, kSkyParametersText = 5643, kSkyListText = 5644,
                   kFirstSkyText = 5645, kSkyValueText = 5649, kSkyCaptionText = 5654, kPickText = 2597,
                   kOkText = 128, kCancelText = 129;
// Row 0 of the city list. The named cities follow from row 1, which is why a city index of 0 means
// the custom place throughout the dialog.
constexpr const char* kCustomCity = "Custom";
constexpr unsigned kCheckStyle = 0x10000000u;
constexpr short kPictureUnderSlider = 24001;
// What a year or day field counts as while its text is no whole number. Both are real values, so
// emptying the year field does not by itself make the date invalid; the other fields fall back to
// 0.
constexpr int32_t kYearFallback = 1984, kDayFallback = 1;
// The record holds the units as 5 to 7 while the list's rows count from 0, so row 2 is stored as
// 7.
constexpr short kFirstUnits = 5, kLastUnits = 7;
// The animation variant moves its lower groups down by 146 but is just 111 taller. The sky group
// ends at 644 of 691 in the plain dialog and at 790 of 802 in the other, so little room is left
// below it there.
constexpr short kWidth = 440, kHeight = 691, kAnimationWidth = 445, kAnimationHeight = 802, kAnimationDrop = 146;
constexpr unsigned short kSteps = 100;
// Placed at the origin, so that right and bottom serve as the width and height when _DrawSwatch
// moves it beside the list.
constexpr qozRect kSwatch{0, 0, 20, 20};
constexpr short kFieldChars = 64;

// The sky parameters: the range shown beside the caption, the labels under
// the slider and the slider's range.
struct SkyRow {
    // Appended straight to the caption text, hence the leading space.
    const char* range;
    unsigned labels[3];
    // The slider's ends. IsValid holds limits of its own for the same parameters, so a changed
    // range has to be changed there as well.
    double low, high;
};
// The rows follow the order of the sky list and of the switch in skyParameter: cloudiness,
// pressure, alpha, aod. A row moved in one place alone would show one parameter's range over
// another's value.
constexpr SkyRow kSkyRows[4] = {
    {" [0 - 0.999]", {5650, 5651, 5652}, 0.0, 0.999},
    {" [0 - 2500]", {5655, 5656, 5657}, 0.0, 2500.0},
    {" [0 - 2]", {5658, 5659, 5660}, 0.0, 2.0},
    {" [0 - 1]", {5661, 5662, 5663}, 0.0, 1.0},
};

// The result is a temporary: its c_str() lives until the end of the full expression, which is long
// enough for a call argument but not for a pointer kept in a variable.
std::string text(unsigned n) { return ISTR_Text(n); }

// Lets the layout be computed in int; the casts are needed because braces refuse to narrow an int
// to a short.
qozRect rect(int left, int top, int right, int bottom) { return {short(left), short(top), short(right), short(bottom)}; }

// Ten significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0.3. The text can
// therefore differ slightly from the value, which is one reason the dialog does not read its own
// texts back.
std::string numberText(double value)
{
    char out[kFieldChars] = "";
    // Negative zero compares equal to 0.0 and is replaced by it, so the field does not show "-0".
    std::snprintf(out, sizeof out, "%.10g", value == 0.0 ? 0.0 : value);
    return out;
}

// Null when the dialog has no control of the id or when it is of another class; the helpers and
// handlers test for that before they use the pointer.
template <class C> C* ctl(const qozDialog& d, unsigned id) { return dynamic_cast<C*>(d.FindControl(id)); }

bool checked(const qozDialog& d, unsigned id)
{
    auto* box = ctl<qozCheckBtnControl>(d, id);
    return box != nullptr && box->IsChecked() != 0;
}

void check(qozDialog& d, unsigned id, bool on)
{
    if (auto* box = ctl<qozCheckBtnControl>(d, id)) box->SetChecked(on ? 1 : 0);
}

// QOZ_LIST_NONE stands both for a missing list and for a list without a selected row, so a caller
// has one case to turn away.
unsigned currentItem(const qozDialog& d, unsigned id)
{
    auto* list = ctl<qozBaseListControl>(d, id);
    unsigned item = QOZ_LIST_NONE;
    if (list == nullptr || list->GetCurItem(&item) == 0) return QOZ_LIST_NONE;
    return item;
}

void selectItem(qozDialog& d, unsigned id, unsigned item)
{
    if (auto* list = ctl<qozBaseListControl>(d, id)) list->SetCurItem(item);
}

bool isSliderMove(const qozEvent& e)
{
    // A range test: it relies on the slider reasons from EVT_SLIDER_VALCHANGE to
    // EVT_SLIDER_VAL_MIN being numbered without a foreign reason between them.
    return e.group == EVTGRP_SLIDER && e.reason >= EVT_SLIDER_VALCHANGE && e.reason <= EVT_SLIDER_VAL_MIN;
}

bool isEdit(const qozEvent& e) { return e.group == EVTGRP_EDIT && e.reason == EVT_EDIT_TEXTCHANGE; }
// The group is not compared, unlike in the two tests above: the handlers that use this are reached
// by the id of a list.
bool isListChange(const qozEvent& e) { return e.reason == EVT_LIST_SELCHANGE; }

// A fraction of 0 to 1 as a byte (clamped).
uint8_t byteOf(float fraction)
{
    // Without the clamp a fraction of 1.2 would give 306, which wraps to 50 in a byte. Within the
    // range, 0.5 gives 127.5 and rounds to 128.
    const float f = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    return static_cast<uint8_t>(std::lround(f * 255.0f));
}

// The six fields of the start or the end date and time: year, month, day,
// hour, minute, second.
using Fields = std::array<int32_t*, 6>;
// The pointers lead into the record passed in, so writing through them changes it, and they must
// not outlive it. Both variants use the same order, so index 2 is the day of the start and of the
// end alike.
Fields fieldsOf(SunLightRenderProperties& r, bool end)
{
    if (end) return {&r.end[0], &r.end[1], &r.end[2], &r.end[3], &r.end[4], &r.end[5]};
    return {&r.year, &r.month, &r.day, &r.hour, &r.minute, &r.second};
}

SunDateTime dateTimeOf(const SunLightRenderProperties& r, bool end)
{
    // The cast serves to share fieldsOf with the writing callers; the record is read here and not
    // changed.
    const Fields f = fieldsOf(const_cast<SunLightRenderProperties&>(r), end);
    return SunDateTime{*f[0], *f[1], *f[2], *f[3], *f[4], *f[5]};
}

}  // namespace

// Creates the controls but fills in no settings: the entry points assign work after construction,
// and EVT_DLG_INIT carries its values into the controls. Nothing here may read work.
qozSunLightSettingsDlgC::qozSunLightSettingsDlgC(unsigned userData, unsigned flags, bool animation)
    : qozDialog(kDialogId, text(kTitleText).c_str(),
                animation ? qozRect{0, 0, kAnimationWidth, kAnimationHeight} : qozRect{0, 0, kWidth, kHeight}, flags,
                userData, "SunLightSet"),
      m_animation(animation)
{
    // Pairs with SavePosition in the destructor.
    RestorePosition(QOZ_REF_SCREEN, 0);
    const std::string ok = text(kOkText), cancel = text(kCancelText);
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ok.c_str(), rect(348, 10, 430, 33)));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, cancel.c_str(), rect(348, 40, 430, 63)));

    // The place.
    AddControl(new qozGroupControl(this, kLocationGroup, 0, text(kLocationText).c_str(), rect(8, 6, 338, 170)));
    AddControl(new qozTextControl(this, kCityLabel, 0, text(kCityText).c_str(), rect(18, 28, 118, 44)));
    AddControl(new qozDropDownControl(this, kCity, 0, rect(120, 24, 330, 46)));
    AddControl(new qozPushBtnControl(this, kAddCity, 0, text(kAddCityText).c_str(), rect(120, 52, 220, 74)));
    AddControl(new qozPushBtnControl(this, kRemoveCity, 0, text(kRemoveCityText).c_str(), rect(230, 52, 330, 74)));
    AddControl(new qozTextControl(this, kLatLongLabel, 0, text(kLatLongText).c_str(), rect(18, 86, 160, 102)));
    AddControl(new qozEditControl(this, kLatitude, 0, "", rect(162, 82, 240, 104)));
    AddControl(new qozTextControl(this, kSlash, 0, "/", rect(244, 86, 250, 102)));
    AddControl(new qozEditControl(this, kLongitude, 0, "", rect(252, 82, 330, 104)));
    AddControl(new qozTextControl(this, kTimeZoneLabel, 0, text(kTimeZoneText).c_str(), rect(18, 114, 160, 130)));
    AddControl(new qozEditControl(this, kTimeZone, 0, "", rect(162, 110, 240, 132)));
    AddControl(new qozCheckBtnControl(this, kDrawCompass, kCheckStyle, text(kCompassText).c_str(),
                                      rect(18, 142, 160, 158)));
    AddControl(new qozPushBtnControl(this, kOrientation, 0, "Orientation", rect(230, 138, 330, 160)));
    AddControl(new qozCheckBtnControl(this, kUseSceneLights, kCheckStyle, text(kSceneLightsText).c_str(),
                                      rect(18, 176, 330, 192)));

    // The date and time of the start, and in the animation variant the end.
    AddControl(new qozGroupControl(this, kDateTimeGroup, 0, text(animation ? kStartText : kDateTimeText).c_str(),
                                   rect(8, 198, 430, 300)));
    // Lays out one date and time block for either set of ids, with the rows measured from top.
    // Each caption takes the id just below its field's, so those ids must stay free in
    // DateTimeIds.
    const auto addDateTime = [this](const DateTimeIds& ids, int top) {
        AddControl(new qozGroupControl(this, ids.dateGroup, 0, text(kDateText).c_str(), rect(16, top, 218, top + 88)));
        AddControl(new qozTextControl(this, ids.year - 1, 0, text(kYearText).c_str(), rect(24, top + 20, 84, top + 36)));
        AddControl(new qozEditControl(this, ids.year, 0, "", rect(86, top + 16, 150, top + 38)));
        AddControl(new qozTextControl(this, ids.month - 1, 0, text(kMonthText).c_str(), rect(24, top + 44, 84, top + 60)));
        auto* months = new qozDropDownControl(this, ids.month, 0, rect(86, top + 40, 210, top + 62));
        AddControl(months);
        // The rows count from 0 and the record's months from 1; _ShowDateTime and evtDD_Month
        // convert between the two.
        for (unsigned m = 0; m < 12; ++m) months->AddItem(text(kFirstMonthText + m).c_str());
        AddControl(new qozTextControl(this, ids.day - 1, 0, text(kDayText).c_str(), rect(24, top + 68, 84, top + 84)));
        AddControl(new qozEditControl(this, ids.day, 0, "", rect(86, top + 64, 150, top + 86)));
        AddControl(new qozGroupControl(this, ids.timeGroup, 0, text(kTimeText).c_str(), rect(226, top, 422, top + 88)));
        const struct {
            unsigned id, label;
        } times[] = {{ids.hour, kHourText}, {ids.minute, kMinuteText}, {ids.second, kSecondText}};
        for (int i = 0; i < 3; ++i) {
            // Rows 24 apart: with the start's top of 214 the hour, minute and second fields begin
            // at 230, 254 and 278.
            const int y = top + 16 + 24 * i;
            AddControl(new qozTextControl(this, times[i].id - 1, 0, text(times[i].label).c_str(),
                                          rect(234, y + 4, 300, y + 20)));
            AddControl(new qozEditControl(this, times[i].id, 0, "", rect(302, y, 352, y + 22)));
        }
        AddControl(new qozPushBtnControl(this, ids.now, 0, text(kNowText).c_str(), rect(358, top + 40, 416, top + 62)));
    };
    addDateTime(kStart, 214);
    // Moves everything below the dates. It stays 0 in the plain dialog, where the colour group
    // starts at 308; in the animation variant the group starts at 454, and the intensity and sky
    // groups follow it.
    int drop = 0;
    if (animation) {
        AddControl(new qozCheckBtnControl(this, kUseTimeLine, kCheckStyle, text(kUseTimeLineText).c_str(),
                                          rect(16, 310, 300, 326)));
        // The end takes no more room than its date and time: with it the
        // dialog fits a screen 1000 pixels high with its title and the menu
        // bar.
        AddControl(new qozGroupControl(this, kEndGroup, 0, text(kEndText).c_str(), rect(8, 330, 430, 446)));
        addDateTime(kEnd, 346);
        drop = kAnimationDrop;
    }

    // The sun's colour.
    const int c = drop + 308;
    AddControl(new qozGroupControl(this, kColourGroup, 0, text(kColourText).c_str(), rect(8, c, 430, c + 128)));
    auto* sources = new qozDropDownControl(this, kColourSource, 0, rect(18, c + 20, 200, c + 42));
    AddControl(sources);
    // Row 0 is the automatic colour, row 1 the picked one and row 2 the temperature. The opening
    // code and evtDD_By translate these rows to two flags by number, so the order matters.
    for (unsigned n : {kAutomaticText, kCustomColourText, kTemperatureSourceText}) sources->AddItem(text(n).c_str());
    AddControl(new qozTextControl(this, kColourName, 0, "123", rect(240, c + 24, 330, c + 40)));
    AddControl(new qozPushBtnControl(this, kPickColour, 0, text(kPickText).c_str(), rect(336, c + 20, 422, c + 42)));
    AddControl(new qozGroupControl(this, kTemperatureGroup, 0, text(kTemperatureGroupText).c_str(),
                                   rect(16, c + 48, 422, c + 122)));
    AddControl(new qozTextControl(this, kPresetLabel, 0, text(kPresetText).c_str(), rect(24, c + 66, 100, c + 82)));
    auto* presets = new qozDropDownControl(this, kPresets, 0, rect(102, c + 62, 330, c + 84));
    AddControl(presets);
    // The row is also the index into kPresetKelvin. Row 0 is the custom entry, for which no
    // temperature is looked up.
    for (unsigned i = 0; i < kPresetCount; ++i) presets->AddItem(text(kFirstPresetText + i).c_str());
    auto* slider = new qozSliderControl(this, kTemperatureSlider, 0, rect(24, c + 88, 324, c + 104));
    AddControl(slider);
    // The slider works in kelvin, between the same ends that IsValid accepts. The upper end still
    // fits the short that evtSC_ColorTemperature casts the value to.
    slider->SetMinMax(static_cast<unsigned short>(150), static_cast<unsigned short>(20000));
    slider->SetStepIncr(static_cast<unsigned short>(10));
    slider->SetPageIncr(static_cast<unsigned short>(100));
    AddControl(new qozTextControl(this, kTemperatureText, 0, "", rect(336, c + 88, 416, c + 104)));
    AddControl(new qozBitmapControl(this, SYS_OID_DONTCARE, 0, rect(24, c + 106, 324, c + 116), kPictureUnderSlider));

    // The intensity.
    const int n = c + 134;
    AddControl(new qozGroupControl(this, kIntensityGroup, 0, text(kIntensityText).c_str(), rect(8, n, 430, n + 76)));
    auto* automatic = new qozRadioBtnControl(this, kAutomaticIntensity, 0, text(kAutomaticIntensityText).c_str(),
                                             rect(18, n + 18, 200, n + 34));
    auto* custom = new qozRadioBtnControl(this, kCustomIntensity, 0, text(kCustomIntensityText).c_str(),
                                          rect(210, n + 18, 420, n + 34));
    AddControl(automatic);
    AddControl(custom);
    // The handler of the two buttons does not switch the other one off itself; the shared group is
    // what links them.
    m_intensityRadios.AddRadioBtn(automatic);
    m_intensityRadios.AddRadioBtn(custom);
    AddControl(new qozTextControl(this, kIntensityLabel, 0, text(kIntensityValueText).c_str(), rect(36, n + 46, 110, n + 62)));
    AddControl(new qozEditControl(this, kIntensity, 0, "", rect(112, n + 42, 190, n + 64)));
    AddControl(new qozTextControl(this, kUnitsLabel, 0, text(kUnitsText).c_str(), rect(200, n + 46, 250, n + 62)));
    auto* units = new qozDropDownControl(this, kUnits, 0, rect(252, n + 42, 422, n + 64));
    AddControl(units);
    // Row i stands for the stored value kFirstUnits + i, so the three texts must keep the order of
    // those values.
    for (unsigned i = 0; i < 3; ++i) units->AddItem(text(kFirstUnitsText + i).c_str());

    // The sky.
    const int s = n + 82;
    AddControl(new qozCheckBtnControl(this, kUseSkyType, kCheckStyle, text(kSkyTypeText).c_str(), rect(16, s, 300, s + 16)));
    AddControl(new qozGroupControl(this, kSkyGroup, 0, text(kSkyParametersText).c_str(), rect(8, s + 20, 430, s + 120)));
    AddControl(new qozTextControl(this, kSkyListLabel, 0, text(kSkyListText).c_str(), rect(18, s + 36, 196, s + 52)));
    // The list as wide as its longest row ("Aerosol optical depth").
    auto* sky = new qozListControl(this, kSkyList, 0, rect(18, s + 54, 196, s + 114));
    AddControl(sky);
    for (unsigned i = 0; i < 4; ++i) sky->AddItem(text(kFirstSkyText + i).c_str());
    AddControl(new qozTextControl(this, kSkyCaption, 0, text(kSkyValueText).c_str(), rect(206, s + 36, 420, s + 52)));
    AddControl(new qozEditControl(this, kSkyValue, 0, "", rect(206, s + 54, 294, s + 76)));
    // Created without a range: _ShowSkyParameter sets one for the parameter selected in the list.
    AddControl(new qozSliderControl(this, kSkySlider, 0, rect(206, s + 80, 420, s + 96)));
    AddControl(new qozTextControl(this, kSkyLow, 0, "", rect(206, s + 98, 274, s + 114)));
    AddControl(new qozTextControl(this, kSkyMiddle, 0, "", rect(278, s + 98, 338, s + 114)));
    AddControl(new qozTextControl(this, kSkyHigh, 0, "", rect(342, s + 98, 420, s + 114)));
}

// The entry points hold the dialog as a local object, so the position is kept after OK and after
// Cancel alike.
qozSunLightSettingsDlgC::~qozSunLightSettingsDlgC() { SavePosition(); }

// ---- The colour ----

RGB8 qozSunLightSettingsDlgC::AutomaticColour() const
{
    // The preview knows no sky: only the place and the start time.
    engine::TimeDate* date = engine::timeDateCreate();
    // The engine's date object gets the zone together with the time, since the sun's height
    // depends on both. It belongs to this method from its creation to timeDateDestroy.
    engine::timeDateSetDate(date, work.year, work.month, work.day);
    engine::timeDateSetTime(date, work.hour, work.minute, work.second, work.timeZone);
    float altitude = 0.0f, azimuth = 0.0f, intensity = 0.0f, colour[3] = {0.0f, 0.0f, 0.0f};
    // Must come before the intensity, which takes the altitude found here as its input.
    engine::sunPosition(work.latitude, work.longitude, date, altitude, azimuth);
    engine::sunIntensity(altitude, date, nullptr, 6, intensity, colour);
    // Freed after the last call that reads it; the colour is already in a local array by then.
    engine::timeDateDestroy(date);
    return RGB8{byteOf(colour[0]), byteOf(colour[1]), byteOf(colour[2])};
}

// Brings the shown colour in line with work. Handlers call it after changing the place, the start
// time or the colour source, because each of these can change the automatic colour.
void qozSunLightSettingsDlgC::_UpdateColors()
{
    // Overwrites the picked colour while the automatic one is on. Switching to a picked colour
    // afterwards therefore starts from the sun's last computed colour.
    if (work.automaticColour != 0) work.customColour = AutomaticColour();
    // The name shows only beside a picked colour; the swatch is all the
    // automatic colour shows.
    if (work.automaticColour != 0 || work.byColour == 0) {
        _DrawSwatch();
        return;
    }
    char name[RGB_NameSize] = "";
    RGBTableClass::RGBToName(work.customColour, name, sizeof name, 0);
    // The text control repaints itself when given a text: only a new name.
    if (m_colourName != name) {
        // Remembered so that the next call can tell whether the text has changed; moving a value
        // without changing the colour's name then leaves the control alone.
        m_colourName = name;
        SetControlText(kColourName, name);
    }
    _DrawSwatch();
}

void qozSunLightSettingsDlgC::_DrawSwatch()
{
    const unsigned handle = GetSysObj();
    // Without a system object there is nothing to draw on. The swatch is drawn again when the
    // dialog gets its draw event.
    if (handle == 0) return;
    qozRect swatch;
    if (!GetControlBounds(kColourSource, swatch)) return;
    // Placed from the source list and not from fixed numbers, so it follows the list in both
    // variants. The list ends at 200, so the swatch spans 210 to 230 and stays clear of the colour
    // name at 240.
    const short left = short(swatch.right + 10), top = swatch.top;
    const qozRect r{left, top, short(left + kSwatch.right), short(top + kSwatch.bottom)};
    qozDialogPort port(handle);
    // The automatic colour gets a swatch just when IsPhotorenderEmulated gives 0; a picked colour
    // gets one either way.
    const bool automatic = work.automaticColour != 0 && rtiMgr.IsPhotorenderEmulated() == 0;
    const bool picked = work.automaticColour == 0 && work.byColour != 0;
    if (!automatic && !picked) {
        G2D_rect(1, r.left, r.top, r.right, r.bottom, 0);
        // The frame is gone with the swatch, so the next colour has to draw both again and not
        // merely the inside.
        m_swatchFramed = false;
        return;
    }
    // With automatic colour on, the custom colour holds the automatic one
    // since the last change of place or time. Once framed, a new colour
    // fills the inside only.
    G2D_setRGBcolor(work.customColour);
    if (m_swatchFramed) {
        // One pixel in on each side: 210 to 230 becomes 211 to 229, which leaves the black frame
        // standing.
        G2D_rect(2, short(r.left + 1), short(r.top + 1), short(r.right - 1), short(r.bottom - 1), 0);
        return;
    }
    G2D_rect(2, r.left, r.top, r.right, r.bottom, 0);
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_rect(5, r.left, r.top, r.right, r.bottom, 0);
    // Holds until the dialog is painted afresh or the swatch is removed; both clear the flag.
    m_swatchFramed = true;
}

void qozSunLightSettingsDlgC::_EnableColorControls()
{
    // The automatic colour outranks byColour, which may still hold an earlier choice. Just one of
    // the three modes is on at a time, and temperature is what remains when the other two are off.
    const bool automatic = work.automaticColour != 0, picked = !automatic && work.byColour != 0;
    const bool temperature = !automatic && !picked;
    for (unsigned id : {kTemperatureGroup, kPresetLabel, kPresets, kTemperatureSlider})
        EnableControl(id, temperature ? 1 : 0);
    EnableControl(kPickColour, picked ? 1 : 0);
    // The two texts are hidden and not greyed, since each belongs to one mode alone.
    ShowControl(kColourName, picked ? 1 : 0);
    ShowControl(kTemperatureText, temperature ? 1 : 0);
}

// Shows the temperature as a custom one: row 0 in the preset list and the number beside the
// slider, 5500 as "5500K". It reads work.colourTemperature, so a caller that changes it must do so
// first.
void qozSunLightSettingsDlgC::_UpdateCustomPreset()
{
    selectItem(*this, kPresets, 0);
    char kelvin[32] = "";
    std::snprintf(kelvin, sizeof kelvin, "%iK", int(work.colourTemperature));
    SetControlText(kTemperatureText, kelvin);
}

// ---- Opening ----

void qozSunLightSettingsDlgC::_SetCities()
{
    auto* list = ctl<qozDropDownControl>(*this, kCity);
    if (list == nullptr) return;
    // Emptied first because the list is built again after a city is added or removed.
    list->Reset();
    // Added before the names, so that name i lands on row i + 1. With three cities the valid
    // indices are 0 to 3.
    list->AddItem(kCustomCity);
    const std::vector<std::string> names = SUN_CityNames();
    for (const std::string& name : names) list->AddItem(name.c_str());
    // An index beyond the list reads as the custom place with its values.
    if (work.city > names.size()) work.city = 0;
    list->SetCurItem(work.city);
}

void qozSunLightSettingsDlgC::_HideControlsForPredefinedCities()
{
    // The custom place opens the coordinates and the zone for typing and closes the remove button;
    // a listed city does the reverse, as its values come from the city list.
    const short custom = work.city == 0 ? 1 : 0;
    for (unsigned id : {kLatLongLabel, kLatitude, kSlash, kLongitude, kTimeZoneLabel, kTimeZone}) EnableControl(id, custom);
    EnableControl(kRemoveCity, custom != 0 ? 0 : 1);
}

void qozSunLightSettingsDlgC::_ShowCity()
{
    // A listed city's values replace those in work. For the custom place work is shown as it
    // stands, so a caller switching to row 0 must restore the custom values first.
    if (work.city != 0) {
        SunCity city;
        SUN_GetCity(SUN_CityOfIndex(work.city, SUN_CityNames()), city);
        work.latitude = city.latitude;
        work.longitude = city.longitude;
        work.timeZone = city.timeZone;
    }
    // While this flag is set the edit handlers claim an event but store nothing. The rounded texts
    // written here thus cannot come back as typing and cost the values their last digits.
    m_showing = true;
    SetControlText(kLatitude, numberText(work.latitude).c_str());
    SetControlText(kLongitude, numberText(work.longitude).c_str());
    SetControlText(kTimeZone, int(work.timeZone));
    m_showing = false;
    _HideControlsForPredefinedCities();
}

void qozSunLightSettingsDlgC::_ShowDateTime(bool end)
{
    const DateTimeIds& ids = end ? kEnd : kStart;
    const SunDateTime t = dateTimeOf(work, end);
    m_showing = true;
    SetControlText(ids.year, int(t.year));
    // A month outside 1 to 12 leaves the list without a selection instead of showing a wrong
    // month; month 12 selects row 11.
    selectItem(*this, ids.month, t.month >= 1 && t.month <= 12 ? unsigned(t.month - 1) : QOZ_LIST_NONE);
    SetControlText(ids.day, int(t.day));
    SetControlText(ids.hour, int(t.hour));
    SetControlText(ids.minute, int(t.minute));
    SetControlText(ids.second, int(t.second));
    m_showing = false;
}

// Takes the clock's date, time and zone into the start or the end. The record has a single zone
// for both, so setting the end from the clock changes the zone of the start too.
void qozSunLightSettingsDlgC::_GetActualDateTime(bool end)
{
    int32_t zone = 0;
    const SunDateTime now = SUN_CurrentDateTime(&zone);
    const Fields f = fieldsOf(work, end);
    *f[0] = now.year, *f[1] = now.month, *f[2] = now.day, *f[3] = now.hour, *f[4] = now.minute, *f[5] = now.second;
    _ShowDateTime(end);
    // The fields just stored are local to the clock's zone; with the former zone they would name
    // another moment.
    work.timeZone = zone;
    m_showing = true;
    SetControlText(kTimeZone, int(zone));
    m_showing = false;
}

void qozSunLightSettingsDlgC::_HideControlsForUseTimeLine()
{
    const short on = work.useTimeLine != 0 ? 1 : 0;
    // Runs over ids, not over a list of controls: the end's group, captions, fields and button
    // must keep consecutive ids, and a new control of the end needs an id within this range.
    for (unsigned id = kEndGroup; id <= kEnd.now; ++id) EnableControl(id, on);
}

void qozSunLightSettingsDlgC::_EnableCustomIntensity()
{
    // The typed intensity and its units stay in work while the controls are off, and they return
    // unchanged when the custom button is chosen again.
    const short custom = work.automaticIntensity != 0 ? 0 : 1;
    for (unsigned id : {kIntensityLabel, kIntensity, kUnitsLabel, kUnits}) EnableControl(id, custom);
}

void qozSunLightSettingsDlgC::_EnableSkyTypeControls()
{
    const short on = work.useSkyType != 0 ? 1 : 0;
    EnableControl(kSkyGroup, on);
    // Depends on consecutive ids from the list's label to the slider's upper label, as in
    // _HideControlsForUseTimeLine.
    for (unsigned id = kSkyListLabel; id <= kSkyHigh; ++id) EnableControl(id, on);
}

// Gives the field of work that the value box and the slider edit at the moment. The pointer is
// right until m_skyItem changes, so it is fetched anew at each use and not kept.
double* qozSunLightSettingsDlgC::skyParameter()
{
    switch (m_skyItem) {
    case 0: return &work.cloudiness;
    case 1: return &work.pressure;
    case 2: return &work.alpha;
    default: return &work.aod;
    }
}

void qozSunLightSettingsDlgC::_ShowSkyParameter()
{
    // m_skyItem indexes the table unchecked here; it is set to 0 on opening and afterwards takes
    // list rows below 4.
    const SkyRow& row = kSkyRows[m_skyItem];
    SetControlText(kSkyCaption, (text(kSkyCaptionText) + row.range).c_str());
    // The low, middle and high labels have consecutive ids starting at kSkyLow.
    for (int i = 0; i < 3; ++i) SetControlText(kSkyLow + unsigned(i), text(row.labels[i]).c_str());
    m_showing = true;
    SetControlText(kSkyValue, numberText(*skyParameter()).c_str());
    m_showing = false;
    if (auto* slider = ctl<qozSliderControl>(*this, kSkySlider)) {
        // The range goes before the value: a pressure of 1000 set while the slider still had the
        // cloudiness range would lie far beyond its upper end of 0.999.
        slider->SetMinMax(row.low, row.high, kSteps);
        slider->SetValue(*skyParameter());
    }
}

void qozSunLightSettingsDlgC::evtDLG_SunLightSettings(qozEvent& event)
{
    // Two dialog events matter: a draw restores the swatch, which is no control and is not
    // repainted with them, and the init fills the controls from work. Others go on to the base
    // class.
    if (event.group != EVTGRP_DIALOG) return;
    if (event.reason == EVT_DLG_DRAW) {
        // The dialog is painted afresh: the frame too.
        m_swatchFramed = false;
        _DrawSwatch();
        event.handled = 1;
        return;
    }
    if (event.reason != EVT_DLG_INIT) return;
    // The record's index is one into the list of whoever saved it: the city
    // is the one at the record's place, and a place this list lacks reads as
    // the custom place with the record's values.
    work.city = SUN_CityOfRecord(work.city, work.latitude, work.longitude, SUN_CityNames());
    // Follows the lookup of the city, because it selects the row of work.city and so needs the
    // index in this list's terms.
    _SetCities();
    // Kept aside so that trying a listed city and returning to row 0 gives these values back.
    if (work.city == 0) m_customLatitude = work.latitude, m_customLongitude = work.longitude, m_customZone = work.timeZone;
    // Done before the clock is read: the other way round, a listed city's zone would replace the
    // zone that belongs to the clock's time.
    _ShowCity();
    check(*this, kDrawCompass, work.drawCompass != 0);
    check(*this, kUseSceneLights, work.useSceneLights != 0);
    // A start never set is the clock's now, in the clock's zone (a city's
    // zone included).
    if (work.year == 0) _GetActualDateTime(false);
    _ShowDateTime(false);
    if (m_animation) {
        check(*this, kUseTimeLine, work.useTimeLine != 0);
        _HideControlsForUseTimeLine();
        // A year of 0 marks an end that was not set, as it does for the start.
        if (work.end[0] == 0) _GetActualDateTime(true);
        _ShowDateTime(true);
    }

    // Reads the two flags as one row, with the automatic colour first; evtDD_By does the reverse.
    selectItem(*this, kColourSource, work.automaticColour != 0 ? 0u : (work.byColour != 0 ? 1u : 2u));
    if (auto* slider = ctl<qozSliderControl>(*this, kTemperatureSlider))
        slider->SetValue(static_cast<unsigned short>(work.colourTemperature));
    // The preset is kept by its name and found again without regard to case. A name that matches
    // no present text shows as the custom row, with the record's own temperature beside the
    // slider.
    unsigned preset = QOZ_LIST_NONE;
    for (unsigned i = 0; i < kPresetCount; ++i)
        if (::strcasecmp(text(kFirstPresetText + i).c_str(), work.preset.c_str()) == 0) {
            preset = i;
            break;
        }
    if (preset == QOZ_LIST_NONE) _UpdateCustomPreset();
    else selectItem(*this, kPresets, preset);
    _EnableColorControls();

    m_showing = true;
    SetControlText(kIntensity, numberText(work.intensity).c_str());
    m_showing = false;
    // Units outside 5 to 7 select no row and stay in work as they are, until the user picks one.
    if (work.intensityUnits >= kFirstUnits && work.intensityUnits <= kLastUnits)
        selectItem(*this, kUnits, unsigned(work.intensityUnits - kFirstUnits));
    if (auto* r = ctl<qozRadioBtnControl>(*this, work.automaticIntensity != 0 ? kAutomaticIntensity : kCustomIntensity))
        r->SetChecked(1);
    _EnableCustomIntensity();

    check(*this, kUseSkyType, work.useSkyType != 0);
    // Set together with the list's row, since _ShowSkyParameter goes by this index and does not
    // ask the list.
    m_skyItem = 0;
    selectItem(*this, kSkyList, 0);
    _ShowSkyParameter();
    _EnableSkyTypeControls();
    // Comes near the end because the automatic colour is computed from the place and the start
    // time, both of which may have been replaced above.
    _UpdateColors();
    event.handled = 1;
}

// ---- The place ----

void qozSunLightSettingsDlgC::evtDD_City(qozEvent& event)
{
    if (!isListChange(event)) return;
    const unsigned item = currentItem(*this, kCity);
    if (item == QOZ_LIST_NONE) return;
    // Saves the custom values on leaving row 0 and must precede the new index. With 10 and 20
    // typed, choosing a city and going back to row 0 shows 10 and 20 again.
    if (work.city == 0) m_customLatitude = work.latitude, m_customLongitude = work.longitude, m_customZone = work.timeZone;
    work.city = item;
    // The listed city's values are still in work here, so the custom ones are put back before
    // _ShowCity displays them.
    if (item == 0) work.latitude = m_customLatitude, work.longitude = m_customLongitude, work.timeZone = m_customZone;
    _ShowCity();
    _UpdateColors();
    event.handled = 1;
}

void qozSunLightSettingsDlgC::evtBTN_AddCity(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    const std::vector<std::string> before = SUN_CityNames();
    const std::string added = SUN_AddCityFromDialog(document);
    // An empty name means that no city was added; the place stays as it was.
    if (added.empty()) return;
    // Read again after the addition, because the new city may have shifted the rows of others.
    const std::vector<std::string> after = SUN_CityNames();
    if (work.city == 0) m_customLatitude = work.latitude, m_customLongitude = work.longitude, m_customZone = work.timeZone;
    work.city = 0;
    // Looks for the new city by name, without regard to case. Found at position 2 it becomes index
    // 3, as row 0 is the custom place; not found, the index stays 0.
    for (size_t i = 0; i < after.size(); ++i)
        if (::strcasecmp(after[i].c_str(), added.c_str()) == 0) work.city = uint32_t(i + 1);
    _SetCities();
    _ShowCity();
    _UpdateColors();
}

void qozSunLightSettingsDlgC::evtBTN_RemoveCity(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    // The index is turned into a name, which is what the removal works on. An empty name or a
    // refused removal leaves the dialog unchanged.
    const std::string name = SUN_CityOfIndex(work.city, SUN_CityNames());
    if (name.empty() || !SUN_RemoveCityOfRecord(name, document)) return;
    // The custom place takes the removed city's values.
    work.city = 0;
    m_customLatitude = work.latitude, m_customLongitude = work.longitude, m_customZone = work.timeZone;
    // The index must be 0 by now: the old one would select the city that moved up into the gap, or
    // lie past the end of the shorter list.
    _SetCities();
    _ShowCity();
    _UpdateColors();
}

void qozSunLightSettingsDlgC::evtBTN_Orientation(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    // Works on the record itself and not on the dialog's copy; copyPlaceAndColour carries no
    // orientation back on OK.
    if (document != nullptr) SUN_EditOrientation(*document);
}

void qozSunLightSettingsDlgC::evtES_Location(unsigned id, qozEvent& event)
{
    if (!isEdit(event)) return;
    // Claimed before the m_showing test, so an event caused by the dialog's own texts is not
    // passed on to the base class.
    event.handled = 1;
    if (m_showing) return;
    switch (id) {
    case kLatitude:
        // Cleared first, so that a text from which GetControlText stores nothing counts as 0 and
        // not as the latitude typed before.
        work.latitude = 0.0;
        GetControlText(id, &work.latitude);
        break;
    case kLongitude:
        work.longitude = 0.0;
        GetControlText(id, &work.longitude);
        break;
    default: {
        char typed[kFieldChars + 1] = "";
        GetControlText(id, typed, sizeof typed);
        // SUN_ReadWholeField leaves the value alone on failure, so the 0 has to be set first:
        // "5.5" gives zone 0, "-5" gives -5. Minus signs are allowed because zones run both ways.
        work.timeZone = 0;
        SUN_ReadWholeField(typed, true, work.timeZone);
        break;
    }
    }
    // Keeps the saved custom place in step with the typing, so row 0 brings back the latest
    // values.
    if (work.city == 0) m_customLatitude = work.latitude, m_customLongitude = work.longitude, m_customZone = work.timeZone;
    _UpdateColors();
}

void qozSunLightSettingsDlgC::evtES_DateTime(unsigned id, qozEvent& event)
{
    if (!isEdit(event)) return;
    event.handled = 1;
    if (m_showing) return;
    // Tells the two blocks apart by number: the end's ids must all lie above the start's.
    const bool end = id >= kEnd.dateGroup;
    const DateTimeIds& ids = end ? kEnd : kStart;
    const Fields f = fieldsOf(work, end);
    int32_t* field = nullptr;
    int32_t fallback = 0;
    if (id == ids.year) field = f[0], fallback = kYearFallback;
    else if (id == ids.day) field = f[2], fallback = kDayFallback;
    else if (id == ids.hour) field = f[3];
    else if (id == ids.minute) field = f[4];
    else if (id == ids.second) field = f[5];
    // The month has no branch above, since it is a list with a handler of its own.
    if (field == nullptr) return;
    // A text that is no number gives the fallback; a negative entry is kept
    // as it is, so that the checks refuse it.
    *field = fallback;
    char typed[kFieldChars + 1] = "";
    GetControlText(id, typed, sizeof typed);
    // For an hour, "7" stores 7, "7x" leaves the fallback of 0, and "-7" is stored as -7, which
    // SUN_IsRealTime turns down.
    SUN_ReadWholeField(typed, true, *field);
    _UpdateColors();
}

void qozSunLightSettingsDlgC::evtDD_Month(unsigned id, qozEvent& event)
{
    if (!isListChange(event)) return;
    const unsigned item = currentItem(*this, id);
    // Checked before the row is stored as a month, one higher: row 1 becomes month 2.
    if (item == QOZ_LIST_NONE || item >= 12) return;
    (id == kEnd.month ? work.end[1] : work.month) = int32_t(item + 1);
    _UpdateColors();
    event.handled = 1;
}

void qozSunLightSettingsDlgC::evtBTN_ActualDateTime(unsigned id, qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    // Changes the zone along with the fields, also when a listed city is selected.
    _GetActualDateTime(id == kEnd.now);
    _UpdateColors();
    event.handled = 1;
}

// Serves the four check boxes. The last branch tests no id and takes the sky box, so another box
// routed here would need a branch of its own before it.
void qozSunLightSettingsDlgC::evtCHK(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT) return;
    const char on = checked(*this, id) ? 1 : 0;
    if (id == kDrawCompass) work.drawCompass = on;
    else if (id == kUseSceneLights) work.useSceneLights = on;
    else if (id == kUseTimeLine) {
        work.useTimeLine = on;
        _HideControlsForUseTimeLine();
    } else {
        work.useSkyType = on;
        _EnableSkyTypeControls();
    }
    event.handled = 1;
}

// ---- The colour ----

void qozSunLightSettingsDlgC::evtDD_By(qozEvent& event)
{
    if (!isListChange(event)) return;
    const unsigned item = currentItem(*this, kColourSource);
    if (item > 2) return;
    work.automaticColour = item == 0 ? 1 : 0;
    // Left alone when the automatic colour is chosen, so the record still holds which of the two
    // other sources was used last.
    if (item != 0) work.byColour = item == 1 ? 1 : 0;
    // The colour's name is written before the next call makes its control visible.
    _UpdateColors();
    _EnableColorControls();
    event.handled = 1;
}

void qozSunLightSettingsDlgC::evtBTN_NewSunColor(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    short index = -1;
    // Starts the picker on the present colour; a result other than 1 leaves that colour in place.
    RGB8 picked = work.customColour;
    if (G2D_PickColor(&index, &picked, 0, this) != 1) return;
    work.customColour = picked;
    _UpdateColors();
}

void qozSunLightSettingsDlgC::evtDD_ColorTemperature(qozEvent& event)
{
    if (!isListChange(event)) return;
    const unsigned item = currentItem(*this, kPresets);
    if (item >= kPresetCount) return;
    event.handled = 1;
    char name[kFieldChars + 1] = "";
    if (auto* list = ctl<qozDropDownControl>(*this, kPresets)) list->GetCurItem(name, sizeof name);
    // Stored as the text of the row, since that is what the opening code looks for.
    work.preset = name;
    // The custom row brings no temperature of its own: the present one stays and is merely shown.
    if (item == 0) {
        _UpdateCustomPreset();
        return;
    }
    // Row and table index agree, so the presets' texts and kPresetKelvin must be kept in the same
    // order.
    work.colourTemperature = kPresetKelvin[item];
    if (auto* slider = ctl<qozSliderControl>(*this, kTemperatureSlider))
        slider->SetValue(static_cast<unsigned short>(work.colourTemperature));
}

void qozSunLightSettingsDlgC::evtSC_ColorTemperature(qozEvent& event)
{
    if (!isSliderMove(event)) return;
    unsigned short value = 0;
    // If the slider gives no value, the former temperature stays.
    if (auto* slider = ctl<qozSliderControl>(*this, kTemperatureSlider); slider != nullptr && slider->GetValue(value))
        work.colourTemperature = short(value);
    _UpdateCustomPreset();
    event.handled = 1;
}

// ---- Intensity and sky ----

void qozSunLightSettingsDlgC::evtRB_Intensity(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_RADIOBTN_HIT) return;
    work.automaticIntensity = id == kAutomaticIntensity ? 1 : 0;
    // Follows the stored flag, which decides whether the value and units can be edited.
    _EnableCustomIntensity();
    event.handled = 1;
}

void qozSunLightSettingsDlgC::evtES_Intensity(qozEvent& event)
{
    if (!isEdit(event)) return;
    event.handled = 1;
    // The typed number goes into work unchecked; IsValid judges it once the event returns to
    // DispatchEvent.
    if (!m_showing) GetControlText(kIntensity, &work.intensity);
}

void qozSunLightSettingsDlgC::evtDD_IntensityUnits(qozEvent& event)
{
    if (!isListChange(event)) return;
    const unsigned item = currentItem(*this, kUnits);
    // The list has rows 0 to 2; the test keeps a higher number from being stored as units that do
    // not exist here.
    if (item > unsigned(kLastUnits - kFirstUnits)) return;
    work.intensityUnits = short(kFirstUnits + item);
    event.handled = 1;
}

void qozSunLightSettingsDlgC::evtLB_SkyTypeParameters(qozEvent& event)
{
    if (!isListChange(event)) return;
    const unsigned item = currentItem(*this, kSkyList);
    if (item >= 4) return;
    // Set before the display is refreshed: the range, the labels and the field shown are all
    // picked by this index.
    m_skyItem = item;
    _ShowSkyParameter();
    event.handled = 1;
}

void qozSunLightSettingsDlgC::evtES_SkyParameter(qozEvent& event)
{
    if (!isEdit(event)) return;
    event.handled = 1;
    if (m_showing) return;
    // The number is not clamped to the slider's range. A cloudiness of 3 reaches work as 3, and
    // IsValid then refuses it, so the user sees what was typed.
    GetControlText(kSkyValue, skyParameter());
    if (auto* slider = ctl<qozSliderControl>(*this, kSkySlider)) slider->SetValue(*skyParameter());
}

void qozSunLightSettingsDlgC::evtSC_SkyParameter(qozEvent& event)
{
    if (!isSliderMove(event)) return;
    // The slider writes straight into the selected field of work.
    if (auto* slider = ctl<qozSliderControl>(*this, kSkySlider)) slider->GetValue(*skyParameter());
    // The text is rounded to ten digits, so reading it back as an edit would replace the slider's
    // exact value.
    m_showing = true;
    SetControlText(kSkyValue, numberText(*skyParameter()).c_str());
    m_showing = false;
    event.handled = 1;
}

// ---- Checks and routing ----

bool qozSunLightSettingsDlgC::IsValid() const
{
    const SunLightRenderProperties& w = work;
    // The poles and the 180th meridian themselves are accepted.
    if (w.latitude < -90.0 || w.latitude > 90.0 || w.longitude < -180.0 || w.longitude > 180.0) return false;
    if (!SUN_IsRealDateTime(dateTimeOf(w, false)) || !SUN_IsValidTimeZone(w.timeZone)) return false;
    // The end counts only in the animation variant with the time line on; otherwise its controls
    // are off or absent, and an unreal end must not block OK.
    if (m_animation && w.useTimeLine != 0 && !SUN_IsRealDateTime(dateTimeOf(w, true))) return false;
    if (w.colourTemperature < 150 || w.colourTemperature > 20000) return false;
    // Written as a negated comparison so that a NaN, which compares false with everything, is
    // refused too.
    if (!(w.intensity >= 0.0)) return false;
    // Tested even with the sky type off, because OK copies these values either way. Cloudiness
    // must stay below 1: the slider stops at 0.999, but a typed 0.9995 passes.
    return w.cloudiness >= 0.0 && w.cloudiness < 1.0 && w.pressure >= 0.0 && w.pressure <= 2500.0 &&
           w.alpha >= 0.0 && w.alpha <= 2.0 && w.aod >= 0.0 && w.aod <= 1.0;
}

void qozSunLightSettingsDlgC::_VerifyValidDlg()
{
    // The button repaints itself when switched: only a change.
    const int ok = IsValid() ? 1 : 0;
    if (ok == m_okShown) return;
    m_okShown = ok;
    EnableControl(SYS_OID_OK, short(ok));
}

// Routes an event by control id to its handler, which marks it handled if it was one to act on.
// Handlers change work, and the check of the whole dialog follows here in one place.
void qozSunLightSettingsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId: evtDLG_SunLightSettings(event); break;
    case SYS_OID_OK:
        if (IsValid()) DLG_EndOnPush(*this, event, 1);
        break;
    // Ends with 0, while OK ends with 1; the entry points copy work into the record for 1 alone.
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); break;
    case kCity: evtDD_City(event); break;
    case kAddCity: evtBTN_AddCity(event); break;
    case kRemoveCity: evtBTN_RemoveCity(event); break;
    case kOrientation: evtBTN_Orientation(event); break;
    case kLatitude:
    case kLongitude:
    case kTimeZone: evtES_Location(id, event); break;
    // The start's and end's ids share one handler, which works out from the id which of the two it
    // is.
    case kStart.year:
    case kStart.day:
    case kStart.hour:
    case kStart.minute:
    case kStart.second:
    case kEnd.year:
    case kEnd.day:
    case kEnd.hour:
    case kEnd.minute:
    case kEnd.second: evtES_DateTime(id, event); break;
    case kStart.month:
    case kEnd.month: evtDD_Month(id, event); break;
    case kStart.now:
    case kEnd.now: evtBTN_ActualDateTime(id, event); break;
    case kDrawCompass:
    case kUseSceneLights:
    case kUseTimeLine:
    case kUseSkyType: evtCHK(id, event); break;
    case kColourSource: evtDD_By(event); break;
    case kPickColour: evtBTN_NewSunColor(event); break;
    case kPresets: evtDD_ColorTemperature(event); break;
    case kTemperatureSlider: evtSC_ColorTemperature(event); break;
    case kAutomaticIntensity:
    case kCustomIntensity: evtRB_Intensity(id, event); break;
    case kIntensity: evtES_Intensity(event); break;
    case kUnits: evtDD_IntensityUnits(event); break;
    case kSkyList: evtLB_SkyTypeParameters(event); break;
    case kSkyValue: evtES_SkyParameter(event); break;
    case kSkySlider: evtSC_SkyParameter(event); break;
    default: break;
    }
    // A handler that changes work must set handled: that is what brings the OK button up to date,
    // and it also keeps the event from the base class.
    if (event.handled) _VerifyValidDlg();
    else qozDialog::DispatchEvent(id, event);
}

// ---- Entry points ----

namespace {

// Leaves out drawCompass, useSceneLights, useTimeLine and end: SUNLIGHTSETDLG copies the first two
// itself, SUNLIGHTANIMATIONSETDLG the last two. A setting added here belongs in samePlaceAndColour
// as well, or a change to it alone would not mark the file as changed.
void copyPlaceAndColour(const SunLightRenderProperties& from, SunLightRenderProperties& to)
{
    to.city = from.city;
    to.latitude = from.latitude;
    to.longitude = from.longitude;
    to.timeZone = from.timeZone;
    to.year = from.year, to.month = from.month, to.day = from.day;
    to.hour = from.hour, to.minute = from.minute, to.second = from.second;
    to.automaticColour = from.automaticColour;
    to.byColour = from.byColour;
    // The colour goes through the record's own setter and is not assigned like the other fields.
    to.SetCustomSunColor(from.customColour);
    to.colourTemperature = from.colourTemperature;
    to.preset = from.preset;
    to.automaticIntensity = from.automaticIntensity;
    to.intensity = from.intensity;
    to.intensityUnits = from.intensityUnits;
    to.useSkyType = from.useSkyType;
    to.cloudiness = from.cloudiness;
    to.pressure = from.pressure;
    to.alpha = from.alpha;
    to.aod = from.aod;
}

bool sameEnd(const SunLightRenderProperties& a, const SunLightRenderProperties& b)
{
    // Comparing bytes is exact here: the end is a plain array of integers, without padding between
    // them.
    return a.useTimeLine == b.useTimeLine && std::memcmp(a.end, b.end, sizeof a.end) == 0;
}

// Exact comparison of the floating-point values is intended to work on copies: a value the user
// did not touch is still bit for bit the record's, since shown texts are not read back.
bool samePlaceAndColour(const SunLightRenderProperties& a, const SunLightRenderProperties& b)
{
    return a.city == b.city && a.latitude == b.latitude && a.longitude == b.longitude && a.timeZone == b.timeZone &&
           a.year == b.year && a.month == b.month &&
           a.day == b.day && a.hour == b.hour && a.minute == b.minute && a.second == b.second && a.automaticColour == b.automaticColour &&
           a.byColour == b.byColour && a.customColour == b.customColour &&
           a.colourTemperature == b.colourTemperature && a.preset == b.preset &&
           a.automaticIntensity == b.automaticIntensity && a.intensity == b.intensity &&
           a.intensityUnits == b.intensityUnits && a.useSkyType == b.useSkyType && a.cloudiness == b.cloudiness &&
           a.pressure == b.pressure && a.alpha == b.alpha && a.aod == b.aod;
}

}  // namespace

// Returns 1 whether the user confirmed, cancelled or there was no record, so the result does not
// tell these apart.
short SUNLIGHTSETDLG(unsigned, unsigned)
{
    SunLightRenderProperties* record = RENU_GetSunLightRenderProperties(1);
    if (record == nullptr) return 1;
    qozSunLightSettingsDlgC dialog(0, QOZ_DLG_MODAL, false);
    // The dialog edits a copy, and Cancel simply drops it. The copy must be in place before
    // Manage, as the init event reads it.
    dialog.work = *record;
    // Cleared in the copy alone: the time line has no control in this variant, and the record's
    // own flag is not written back below.
    dialog.work.useTimeLine = 0;
    // The record itself, which the city and orientation commands are given in place of the copy.
    dialog.document = record;
    if (dialog.Manage() != 1) return 1;
    // Set on every OK, even with nothing changed; the animation entry compares first.
    WINDOW_SetFileChanged(1);
    copyPlaceAndColour(dialog.work, *record);
    record->drawCompass = dialog.work.drawCompass;
    record->useSceneLights = dialog.work.useSceneLights;
    qozWindowClass* window = nullptr;
    // There may be no drawing window, or one without a view. The repaint comes after the record is
    // filled, so that it shows the new settings.
    if (WINDOW_CurDrawWinClass(&window) != 0 && window != nullptr && window->CurView != nullptr)
        window->CurView->Repaint(RND_RepaintMode(), 1, 1, nullptr);
    return 1;
}

short SUNLIGHTANIMATIONSETDLG()
{
    SunLightRenderProperties* record = RENU_GetSunLightRenderProperties(1);
    if (record == nullptr) return 1;
    qozSunLightSettingsDlgC dialog(0, QOZ_DLG_MODAL, true);
    dialog.work = *record;
    dialog.document = record;
    if (dialog.Manage() != 1) return 1;
    // Must be taken before the copying below, after which the two would compare equal and the
    // change would go unnoticed.
    const bool same = samePlaceAndColour(dialog.work, *record) && sameEnd(dialog.work, *record);
    copyPlaceAndColour(dialog.work, *record);
    record->useTimeLine = dialog.work.useTimeLine;
    // Copies all six fields of the end at once, also while the time line is off, so that its dates
    // are there when it is switched on again.
    std::memcpy(record->end, dialog.work.end, sizeof record->end);
    // A changed record must not be lost on close.
    if (!same) WINDOW_SetFileChanged(1);
    return 1;
}
